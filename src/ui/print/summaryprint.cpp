/*
 * Prints a one-page summary onto a QtPrintDevice. The caller's SummaryLines callback gets the left
 * columns that fit the page geometry and returns lines of text pieces. Each piece is placed at a
 * character column, in 10 pt Arial, or 12 pt bold for titles. A failure to read the geometry,
 * begin painting or end painting shows "Printer Error" and returns false. PrintSummaryToPdf runs
 * the same drawing into a scratch PDF beside the target and renames it over the target only when
 * drawing succeeded.
 */
#include "summaryprint.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QTemporaryFile>
#include <filesystem>
#include <system_error>

#include "base/appcontext.h"
#include "shell/messages.h"

namespace kaltor {

namespace {

QFont SummaryFont(bool title) {
    QFont font(QStringLiteral("Arial"));
    // The SansSerif hint lets Qt substitute a similar face when Arial is not installed.
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(title ? 12 : 10);
    font.setBold(title);
    return font;
}

void PrinterError(Platform& platform, const SessionState& session) {
    ShowError(platform, session, JoinLines({"Printer Error", "Is the default printer correctly setup?"}));
}

}  // namespace

bool PrintSummary(SessionState& session, Platform& platform, QtPrintDevice& device, const SummaryLines& lines) {
    std::optional<PageGeometry> geometry;
    try {
        geometry = device.Geometry();
    } catch (const PrintDeviceError&) {
    }
    // A missing callback gets the same "Printer Error" as a missing page.
    if (!geometry || !lines) {
        PrinterError(platform, session);
        return false;
    }
    const std::vector<SummaryLine> summary = lines(SummaryLeftColumns(*geometry));

    QPrinter& printer = device.Printer();
    // Full-page mode is set before painting begins, so it governs the coordinates the painter
    // works in.
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer)) {
        PrinterError(platform, session);
        return false;
    }
    // Twips from the page's corner to device pixels; (0, 0) is the corner of the printable area.
    const double perTwip = printer.resolution() / 1440.0;
    const double left = geometry->unprintableLeft * perTwip;
    double y = geometry->unprintableTop * perTwip;
    for (const SummaryLine& line : summary) {
        const QFont font = SummaryFont(line.title);
        const QFontMetricsF metrics(font, &printer);
        painter.setFont(font);
        // Columns are counted in the font's average character width, so a piece at column 20
        // starts twenty average widths right of the left edge.
        const double column = metrics.averageCharWidth();
        for (const SummaryPiece& piece : line.pieces)
            painter.drawText(QPointF(left + piece.column * column, y + metrics.ascent()), ToQt(piece.text));
        // Each line advances by its own font's height, so a title line takes more room than a body
        // line.
        y += metrics.height();
    }
    // A failure to finish the job is reported in the same way as a failure to start it.
    if (!painter.end()) {
        PrinterError(platform, session);
        return false;
    }
    return true;
}

PdfReportResult PrintSummaryToPdf(SessionState& session, Platform& platform, const std::string& path,
                                  const SummaryLines& lines) {
    PdfReportResult result;
    if (path.empty()) {
        result.error = "No PDF file name was given";
        return result;
    }
    const QFileInfo target(ToQt(path));
    QTemporaryFile scratch(target.absoluteDir().filePath(target.fileName() + ".XXXXXX"));
    // Auto-removal clears the scratch file on every early return.
    scratch.setAutoRemove(true);
    if (!scratch.open()) {
        result.error = "Cannot write " + path + ": " + FromQt(scratch.errorString());
        return result;
    }
    scratch.close();
    {
        std::unique_ptr<QtPrintDevice> device = QtPrintDevice::ForPdf(scratch.fileName(), ToQt(session.productName));
        // Returns with an empty error, because PrintSummary has already shown the message.
        if (!PrintSummary(session, platform, *device, lines)) return result;  // the message names the fault
    }
    // A scratch file is private to its owner; the finished PDF is an ordinary file.
    scratch.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                           QFileDevice::ReadOther);
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(scratch.fileName().toStdString()),
                            std::filesystem::path(target.absoluteFilePath().toStdString()), ec);
    if (ec) {
        result.error = "Cannot write " + path + ": " + ec.message();
        return result;
    }
    // Auto-removal is turned off once the file has taken the target's name.
    scratch.setAutoRemove(false);
    result.written = true;
    // The summary is drawn on a single page, so the count is set to one.
    result.pages = 1;
    return result;
}

}  // namespace kaltor

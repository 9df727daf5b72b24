#include "accrualprint.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include "base/appcontext.h"
#include "loans/compoundaccrual.h"
#include "shell/messages.h"

namespace kaltor {

namespace {

QFont SummaryFont(bool title) {
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(title ? 12 : 10);
    font.setBold(title);
    return font;
}

void PrinterError(Platform& platform, const SessionState& session) {
    ShowError(platform, session, JoinLines({"Printer Error", "Is the default printer correctly setup?"}));
}

}  // namespace

bool PrintCompoundAccrualSummary(const CompoundAccrualCase& accrual, SessionState& session, Platform& platform,
                                 QtPrintDevice& device) {
    std::optional<PageGeometry> geometry;
    try {
        geometry = device.Geometry();
    } catch (const PrintDeviceError&) {
    }
    if (!geometry) {
        PrinterError(platform, session);
        return false;
    }
    const std::vector<SummaryLine> lines =
        CompoundAccrualSummary(accrual, session.sessionDate, SummaryLeftColumns(*geometry));

    QPrinter& printer = device.Printer();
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
    for (const SummaryLine& line : lines) {
        const QFont font = SummaryFont(line.title);
        const QFontMetricsF metrics(font, &printer);
        painter.setFont(font);
        const double column = metrics.averageCharWidth();
        for (const SummaryPiece& piece : line.pieces)
            painter.drawText(QPointF(left + piece.column * column, y + metrics.ascent()), ToQt(piece.text));
        y += metrics.height();
    }
    if (!painter.end()) {
        PrinterError(platform, session);
        return false;
    }
    return true;
}

}  // namespace kaltor

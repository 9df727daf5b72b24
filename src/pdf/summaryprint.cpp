/*
 * Prints a one-page summary on a given PainterPrintDevice, or into a PDF through a SafeOutput.
 * PrintSummary reads the page geometry, asks the lines callback for lines fitted to the left
 * margin, and paints them below the top margin from the settings. PrintSummaryToPdf commits the
 * output only when PrintSummary succeeded.
 */
#include "pdf/summaryprint.h"

#include "pdf/pdfprintdevice.h"
#include "shell/codepage.h"
#include "shell/messages.h"
#include "shell/safeoutput.h"
#include "shell/startup.h"

namespace kaltor {

namespace {

// Every failure shows this one message.
void PrinterError(Platform& platform, const SessionState& session) {
    ShowError(platform, session, JoinLines({"Printer Error", "Is the default printer correctly setup?"}));
}

}  // namespace

bool PrintSummary(SessionState& session, Platform& platform, PainterPrintDevice& device, const SummaryLines& lines) {
    std::optional<PageGeometry> geometry;
    // A device that throws here is treated as having no page.
    try {
        geometry = device.Geometry();
    } catch (const PrintDeviceError&) {
    }
    // An empty lines callback is reported the same way as a missing printer.
    if (!geometry || !lines) {
        PrinterError(platform, session);
        return false;
    }
    // The top margin of printed reports keeps the title off the paper's edge.
    const double top = ReadPrintSettings(Settings(session), session.productName).wanted.top;
    // The callback is asked for lines fitted to the unprintable left margin, counted by
    // SummaryLeftColumns.
    if (!device.PaintSummary(lines(SummaryLeftColumns(*geometry)), *geometry, top)) {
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
    SafeOutput output;
    if (!output.Open(path)) {
        result.error = "Cannot write " + PathForMessage(path) + ": " + output.Error();
        return result;
    }
    {
        SafeOutputDevice file(output);
        PdfPrintDevice device(&file, ReportTextToQt(session.productName));
        // The error stays empty and pages stays 0, since the user has already been shown "Printer
        // Error".
        if (!PrintSummary(session, platform, device, lines)) return result;  // the message names the fault
    }
    if (!output.Commit()) {
        result.error = "Cannot write " + PathForMessage(path) + ": " + output.Error();
        return result;
    }
    result.written = true;
    result.pages = 1;
    return result;
}

}  // namespace kaltor

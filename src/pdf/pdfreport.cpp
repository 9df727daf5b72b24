/*
 * Prints a prepared report into a PDF through a SafeOutput that is committed only after layout,
 * engine and print run have all succeeded. The output is opened first, then a PdfPrintDevice is
 * placed over it. The page is laid out with the session's orientation choice cleared, the engine
 * opens, the report prints and the engine closes. Every early return leaves the output
 * uncommitted.
 */
#include "pdf/pdfreport.h"

#include <QIODevice>

#include "pdf/pdfprintdevice.h"
#include "report/printlayout.h"
#include "shell/codepage.h"
#include "shell/safeoutput.h"
#include "shell/startup.h"

namespace kaltor {

namespace {

std::string CannotWrite(const std::string& path, const std::string& reason) {
    return "Cannot write " + PathForMessage(path) + ": " + reason;
}

}  // namespace

PdfReportResult PrintReportToPdf(SessionState& session, Platform& platform, const std::string& path,
                                 const PreparedReport& report) {
    PdfReportResult result;
    if (path.empty()) {
        result.error = "No PDF file name was given";
        return result;
    }
    SafeOutput output;
    if (!output.Open(path)) {
        result.error = CannotWrite(path, output.Error());
        return result;
    }
    // Declared after output, so device and file are destroyed before it and the writer's last
    // bytes reach the output first.
    SafeOutputDevice file(output);
    PdfPrintDevice device(&file, ReportTextToQt(session.productName));
    PrintSettings settings = ReadPrintSettings(Settings(session), session.productName);
    // A PDF has no print setup dialog to ask with, and its page is always portrait.
    const int orientation = session.orientationChoice;
    // Cleared so the layout keeps the PDF's portrait page. It is restored as soon as the layout
    // returns.
    session.orientationChoice = 0;
    PrintLayout layout;
    LayoutOutcome outcome = LayOutPage(session, platform, device, settings, layout, report);
    session.orientationChoice = orientation;
    // A layout that is not ready returns with an empty error and no pages.
    if (outcome != LayoutOutcome::Ready) return result;

    ReportEngine engine(session, platform, report);
    engine.SetFailureMessages(false);
    if (!engine.OpenReport()) {
        // An EndDoc failure is ignored, since the open failure is the one reported.
        try {
            device.EndDoc();
        } catch (const PrintDeviceError&) {
        }
        result.error = CannotWrite(path, engine.Failed() ? engine.Failure() : "the report could not be started");
        return result;
    }
    PrintRunResult run = PrintReport(engine, device, layout, {});
    engine.CloseReport();
    result.pages = run.pages;
    if (run.failed) {
        result.error = CannotWrite(path, run.error);
        return result;
    }
    // Nothing replaces the target until this commit succeeds.
    if (!output.Commit()) {
        result.error = CannotWrite(path, output.Error());
        return result;
    }
    result.written = true;
    return result;
}

}  // namespace kaltor

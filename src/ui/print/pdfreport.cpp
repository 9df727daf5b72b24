/*
 * Writes a prepared report into a PDF file through QPrinter's PDF output. Pages go to a uniquely
 * named scratch file in the target's folder. The layout is computed with the session's orientation
 * choice set aside. The report engine streams the pages through PrintReport, and only a finished
 * run is renamed over the target. A failure before the rename returns with the scratch file still
 * on auto-removal and the target left as it was.
 */
#include "pdfreport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <filesystem>
#include <system_error>

#include "base/appcontext.h"
#include "desktop/nativepath.h"
#include "qtprintdevice.h"
#include "report/printlayout.h"
#include "shell/codepage.h"
#include "shell/startup.h"

namespace kaltor {

PdfReportResult PrintReportToPdf(SessionState& session, Platform& platform, const std::string& path,
                                 const PreparedReport& report) {
    PdfReportResult result;
    if (path.empty()) {
        result.error = "No PDF file name was given";
        return result;
    }
    const QFileInfo target(PathToQt(path));
    // The pages go to a scratch file beside the target, renamed over it at the end.
    QTemporaryFile scratch(target.absoluteDir().filePath(target.fileName() + ".XXXXXX"));
    // Auto-removal stays on until the rename succeeds, so every early return deletes the
    // half-written scratch file.
    scratch.setAutoRemove(true);
    if (!scratch.open()) {
        result.error = "Cannot write " + PathForMessage(path) + ": " + FromQt(scratch.errorString());
        return result;
    }
    // Closed at once: only its unique name is needed, and the PDF device is given that name to
    // write to.
    scratch.close();

    std::unique_ptr<QtPrintDevice> device = QtPrintDevice::ForPdf(scratch.fileName(), ToQt(session.productName));
    PrintSettings settings = ReadPrintSettings(Settings(session), session.productName);
    const int orientation = session.orientationChoice;
    // Zeroing orientationChoice for the layout keeps the PDF on ForPdf's portrait A4 page. The
    // saved value is put back right after, so the next printer run still sees it.
    session.orientationChoice = 0;
    PrintLayout layout;
    LayoutOutcome outcome = LayOutPage(session, platform, *device, settings, layout, report);
    session.orientationChoice = orientation;
    // A layout outcome other than Ready returns with an empty error, because the layout step has
    // already told the user.
    if (outcome != LayoutOutcome::Ready) return result;

    ReportEngine engine(session, platform, report);
    if (!engine.OpenReport()) {
        // The device's document is ended before giving up on a report that would not open.
        device->EndDoc();
        result.error = "The report could not be started (no room for its scratch file)";
        return result;
    }
    PrintRunResult run = PrintReport(engine, *device, layout, {});
    engine.CloseReport();
    result.pages = run.pages;
    if (run.failed) {
        result.error = "Cannot write " + PathForMessage(path) + ": " + run.error;
        return result;
    }
    // A scratch file is private to its owner; the finished PDF is an ordinary file.
    scratch.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                           QFileDevice::ReadOther);
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(PathFromQt(scratch.fileName())),
                            std::filesystem::path(PathFromQt(target.absoluteFilePath())), ec);
    if (ec) {
        result.error = "Cannot write " + PathForMessage(path) + ": " + ec.message();
        return result;
    }
    // Auto-removal is turned off once the file has taken the target's name.
    scratch.setAutoRemove(false);
    result.written = true;
    return result;
}

}  // namespace kaltor

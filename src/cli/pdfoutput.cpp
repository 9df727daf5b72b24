#include "pdfoutput.h"

#include <QGuiApplication>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "pdf/pdfreport.h"
#include "pdf/summaryprint.h"

namespace kaltor {

namespace {

// Qt's own chatter (missing runtime directory, font fallbacks) is no business of
// the user of a command line: a PDF that could not be written is reported by its own
// message, and only a fatal error of Qt is shown.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "kaltor-cli: %s\n", message.simplified().toLocal8Bit().constData());
    }
}

}  // namespace

bool WriteReportPdf(SessionState& session, HeadlessPlatform& platform, const PreparedReport& report,
                    const std::string& path, std::string& error) {
    // Fonts and page metrics need a Qt GUI application; a headless run has no display.
    std::unique_ptr<QGuiApplication> app;
    if (QCoreApplication::instance() == nullptr) {
        if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
        qInstallMessageHandler(QuietMessages);
        static int argc = 1;
        static char name[] = "kaltor-cli";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QGuiApplication>(argc, argv);
        std::setlocale(LC_NUMERIC, "C");  // Qt takes the user's locale; numbers stay "."
    }
    const std::size_t shown = platform.messages.size();
    PdfReportResult result = report.IsSummary() ? PrintSummaryToPdf(session, platform, path, report.summary)
                                                : PrintReportToPdf(session, platform, path, report);
    if (result.written) return true;
    if (!result.error.empty()) {
        error = result.error;
    } else if (platform.messages.size() > shown) {
        error = platform.messages.back().text;
    } else {
        error = "the PDF file " + path + " could not be written";
    }
    for (char& c : error) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return false;
}

}  // namespace kaltor

#include "pdfoutput.h"

#include <QApplication>
#include <clocale>
#include <cstdlib>
#include <memory>

#include "print/pdfreport.h"

namespace kaltor {

bool WriteReportPdf(SessionState& session, HeadlessPlatform& platform, const std::string& path, std::string& error) {
    // Fonts and page metrics need a Qt application; a headless run has no display.
    std::unique_ptr<QApplication> app;
    if (QCoreApplication::instance() == nullptr) {
        if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "kaltor-cli";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
        std::setlocale(LC_NUMERIC, "C");  // Qt takes the user's locale; numbers stay "."
    }
    const std::size_t shown = platform.messages.size();
    PdfReportResult result = PrintReportToPdf(session, platform, path);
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

#pragma once
#include <QPrinter>
#include <QString>
#include <memory>

#include "pdf/painterprintdevice.h"
#include "shell/platform.h"
#include "shell/session.h"

class QWidget;

namespace kaltor {

// A printer (a CUPS queue) seen through QPrinter and QPainter, with the print
// setup dialog. The drawing is the PDF module's, so a printed page and a PDF agree.
class QtPrintDevice : public PainterPrintDevice {
public:
    // The installed printer of that name; an empty or unknown name is no printer.
    // The PDF printer is not one of them: PrintOutput prints into a PDF file.
    QtPrintDevice(const QString& printerName, const QString& documentName, QWidget* dialogParent = nullptr);
    // QPrinter's own PDF output on A4 paper, with no unprintable margins.
    static std::unique_ptr<QtPrintDevice> ForPdf(const QString& path, const QString& documentName);
    ~QtPrintDevice() override { StopPainting(); }

    bool AskPrintSetup() override;

    QPrinter& Printer() { return *printer_; }

protected:
    void UseFullPage() override { printer_->setFullPage(true); }

private:
    QtPrintDevice() = default;

    std::unique_ptr<QPrinter> printer_;
    QWidget* dialogParent_ = nullptr;
};

// The printer reports go to: the application printer when it is installed,
// else the system default printer (empty when there is none).
std::string PrinterForReports(const SessionState& session, Platform& platform);

// The PDF file last chosen in this run (in the printer dialog or for a printout):
// the name offered when the next printout to kPdfPrinterName asks for its file.
void SetPdfPrinterFile(const QString& path);
QString PdfPrinterFile();

}  // namespace kaltor

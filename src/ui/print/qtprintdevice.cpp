/*
 * Adapts QPrinter to the PainterPrintDevice interface, for installed printers and for QPrinter's
 * own PDF output. It keeps the run's remembered PDF file name in a function-local static. It also
 * picks the printer reports go to by matching the application printer against the installed ones,
 * falling back to the system default.
 */
#include "qtprintdevice.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinterInfo>

#include "base/qtplatform.h"
#include "shell/numbers.h"

namespace kaltor {

namespace {

QString& PdfFileOfTheRun() {
    // Starts empty on first use, so PdfPrinterFile returns an empty string until a file has been
    // chosen in this run.
    static QString path;
    return path;
}

}  // namespace

void SetPdfPrinterFile(const QString& path) { PdfFileOfTheRun() = path; }

QString PdfPrinterFile() { return PdfFileOfTheRun(); }

QtPrintDevice::QtPrintDevice(const QString& printerName, const QString& documentName, QWidget* dialogParent)
    : dialogParent_(dialogParent) {
    // An empty or unknown name gives a null QPrinterInfo, which yields a default QPrinter and a
    // page marked not valid.
    QPrinterInfo info = printerName.isEmpty() ? QPrinterInfo() : QPrinterInfo::printerInfo(printerName);
    printer_ = info.isNull() ? std::make_unique<QPrinter>(QPrinter::HighResolution)
                             : std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    printer_->setDocName(documentName);
    printer_->setCopyCount(1);
    // The page counts as valid only when a named printer was found and QPrinter accepts it.
    SetPage(printer_.get(), !info.isNull() && printer_->isValid());
}

std::unique_ptr<QtPrintDevice> QtPrintDevice::ForPdf(const QString& path, const QString& documentName) {
    std::unique_ptr<QtPrintDevice> device(new QtPrintDevice());
    device->printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrinter& printer = *device->printer_;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setDocName(documentName);
    // Zero margins leave the page geometry entirely to the layout's own margins.
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    device->SetPage(device->printer_.get(), true);
    return device;
}

bool QtPrintDevice::AskPrintSetup() {
    QPrintDialog dialog(printer_.get(), dialogParent_);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    // The copy count is reset to one each time, before the dialog is shown.
    printer_->setCopyCount(1);
    if (dialog.exec() != QDialog::Accepted) return false;
    SetValid(printer_->isValid());
    return true;
}

std::string PrinterForReports(const SessionState& session, Platform& platform) {
    // Example: an application printer " Office " matches an installed "office" case-insensitively,
    // and the installed spelling is returned.
    const std::string wanted = ToLower(Trim(session.applicationPrinter));
    if (!wanted.empty()) {
        for (const std::string& name : platform.InstalledPrinters())
            if (ToLower(name) == wanted) return name;
    }
    // With no application printer, or no installed match, the trimmed system default name is
    // returned.
    return Trim(platform.DefaultPrinterName());
}

}  // namespace kaltor

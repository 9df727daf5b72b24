#pragma once
#include <QFont>
#include <QPainter>
#include <QPrinter>
#include <QString>
#include <memory>

#include "report/printlayout.h"

class QWidget;

namespace kaltor {

// A printer (a CUPS queue) or a PDF file seen through QPrinter and QPainter.
// Lengths cross the interface in twips; the painter works in device pixels.
class QtPrintDevice : public PrintDevice {
public:
    // The installed printer of that name; an empty or unknown name is no printer.
    // The PDF printer writes to PdfPrinterFile(), asked for first when there is none.
    QtPrintDevice(const QString& printerName, const QString& documentName, QWidget* dialogParent = nullptr);
    // A PDF file on A4 paper, with no unprintable margins.
    static std::unique_ptr<QtPrintDevice> ForPdf(const QString& path, const QString& documentName);
    ~QtPrintDevice() override;

    std::optional<PageGeometry> Geometry() override;
    bool AskPrintSetup() override;
    void SetOrientation(int choice) override;
    std::optional<std::string> FixedPitchFace() override;
    double ZeroWidthAt12(const std::string& face) override;
    void SetFont(const std::string& face, double points, bool bold) override;
    void SetPrintArea(const PrintArea& area) override;
    double LineHeight() override;
    void DrawText(double x, double y, const std::string& text) override;
    void NewPage() override;
    void EndDoc() override;

    QPrinter& Printer() { return *printer_; }
    const QFont& Font() const { return font_; }

private:
    QtPrintDevice() = default;
    double Resolution() const;
    double ToPixels(double twips) const { return twips * Resolution() / kTwipsPerInch; }
    double ToTwips(double pixels) const { return pixels * kTwipsPerInch / Resolution(); }

    std::unique_ptr<QPrinter> printer_;
    QPainter painter_;
    QFont font_;
    PrintArea area_;
    QWidget* dialogParent_ = nullptr;
    bool valid_ = false;
    bool ended_ = false;
};

// The printer reports go to: the application printer when it is installed,
// else the system default printer (empty when there is none).
std::string PrinterForReports(const SessionState& session, Platform& platform);

// The file the PDF printer (kPdfPrinterName) writes to for the rest of the run:
// the one chosen in the printer dialog, or asked for at the first printout.
void SetPdfPrinterFile(const QString& path);
QString PdfPrinterFile();

}  // namespace kaltor

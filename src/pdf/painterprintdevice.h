#pragma once
#include <QFont>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QString>
#include <string>

#include "report/printedsummary.h"
#include "report/printlayout.h"

namespace kaltor {

// The page of a printer or a PDF file seen through QPainter, with Qt's GUI module
// alone (no widgets), so that kaltor-cli can print into PDF files too. Lengths cross
// the interface in twips; the painter works in device pixels.
class PainterPrintDevice : public PrintDevice {
public:
    ~PainterPrintDevice() override;

    std::optional<PageGeometry> Geometry() override;
    bool AskPrintSetup() override { return false; }
    void SetOrientation(int choice) override;
    std::optional<std::string> FixedPitchFace() override;
    double ZeroWidthAt12(const std::string& face) override;
    void SetFont(const std::string& face, double points, bool bold) override;
    void SetPrintArea(const PrintArea& area) override;
    double LineHeight() override;
    void DrawText(double x, double y, const std::string& text) override;
    void NewPage() override;
    void EndDoc() override;

    const QFont& Font() const { return font_; }

    // A one-page summary drawn from the left of the printable area of `geometry` and from
    // `top` (twips from the paper's edge, or the printable area's top if lower), each
    // line in its font (Arial 12 point bold for the title, else 10 point) and each piece
    // at a character column of it, amounts ending on a common digit; the document is then
    // ended. False when the page refuses the painter.
    bool PaintSummary(const std::vector<SummaryLine>& lines, const PageGeometry& geometry, double top = 0);

protected:
    PainterPrintDevice() = default;
    // The device the pages go to; set by the subclass before any other call.
    void SetPage(QPagedPaintDevice* page, bool valid) {
        page_ = page;
        valid_ = valid;
    }
    void SetValid(bool valid) { valid_ = valid; }
    // Ends a painter still at work; a subclass calls it in its destructor, before the
    // device it owns goes.
    void StopPainting();
    // Called before the painter starts: the device is to be addressed from the
    // paper's corner, whatever its own margins.
    virtual void UseFullPage() {}

private:
    double Resolution() const;
    double ToPixels(double twips) const { return twips * Resolution() / kTwipsPerInch; }
    double ToTwips(double pixels) const { return pixels * kTwipsPerInch / Resolution(); }

    QPagedPaintDevice* page_ = nullptr;
    QPainter painter_;
    QFont font_;
    PrintArea area_;
    bool valid_ = false;
    bool ended_ = false;
};

// Report text (Windows-1252) as Qt draws it.
QString ReportTextToQt(const std::string& cp1252);

}  // namespace kaltor

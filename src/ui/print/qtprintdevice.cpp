#include "qtprintdevice.h"

#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinterInfo>

#include "base/appcontext.h"
#include "base/qtplatform.h"
#include "shell/numbers.h"

namespace kaltor {

namespace {

constexpr double kTwipsPerPoint = 20.0;
const char* const kPrinterFace = "Courier New";

QFont FixedFont(const QString& family) {
    QFont font(family);
    font.setStyleHint(QFont::TypeWriter, QFont::PreferMatch);
    font.setFixedPitch(true);
    font.setWeight(QFont::Normal);
    return font;
}

QString& PdfFileOfTheRun() {
    static QString path;
    return path;
}

QString AskForPdfFile(QWidget* parent) {
    const QString proposal = QDir::home().filePath(QStringLiteral("KALTOR.pdf"));
    return QFileDialog::getSaveFileName(parent, QString::fromLatin1(kPdfPrinterName), proposal,
                                        QStringLiteral("PDF files (*.pdf)"));
}

}  // namespace

void SetPdfPrinterFile(const QString& path) { PdfFileOfTheRun() = path; }

QString PdfPrinterFile() { return PdfFileOfTheRun(); }

QtPrintDevice::QtPrintDevice(const QString& printerName, const QString& documentName, QWidget* dialogParent)
    : dialogParent_(dialogParent) {
    if (printerName == QLatin1String(kPdfPrinterName)) {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setDocName(documentName);
        if (PdfPrinterFile().isEmpty()) SetPdfPrinterFile(AskForPdfFile(dialogParent));
        // No file chosen is no printer: the printout stops with the printer message.
        printer_->setOutputFileName(PdfPrinterFile());
        valid_ = !PdfPrinterFile().isEmpty();
        return;
    }
    QPrinterInfo info = printerName.isEmpty() ? QPrinterInfo() : QPrinterInfo::printerInfo(printerName);
    printer_ = info.isNull() ? std::make_unique<QPrinter>(QPrinter::HighResolution)
                             : std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    valid_ = !info.isNull() && printer_->isValid();
    printer_->setDocName(documentName);
    printer_->setCopyCount(1);
}

std::unique_ptr<QtPrintDevice> QtPrintDevice::ForPdf(const QString& path, const QString& documentName) {
    std::unique_ptr<QtPrintDevice> device(new QtPrintDevice());
    device->printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrinter& printer = *device->printer_;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setDocName(documentName);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    device->valid_ = true;
    return device;
}

QtPrintDevice::~QtPrintDevice() {
    if (painter_.isActive()) painter_.end();
}

double QtPrintDevice::Resolution() const {
    int dpi = printer_->resolution();
    return dpi > 0 ? dpi : 72.0;
}

std::optional<PageGeometry> QtPrintDevice::Geometry() {
    if (!valid_) return std::nullopt;
    QPageLayout layout = printer_->pageLayout();
    layout.setUnits(QPageLayout::Point);
    const QRectF page = layout.fullRect(QPageLayout::Point);
    if (page.width() <= 0 || page.height() <= 0) return std::nullopt;
    // The minimum margins are in portrait terms; turn them with the page.
    QMarginsF m = layout.minimumMargins();
    if (layout.orientation() == QPageLayout::Landscape) m = QMarginsF(m.top(), m.right(), m.bottom(), m.left());
    PageGeometry g;
    g.pageWidth = page.width() * kTwipsPerPoint;
    g.pageHeight = page.height() * kTwipsPerPoint;
    g.unprintableLeft = std::round(m.left() * kTwipsPerPoint);
    g.unprintableTop = std::round(m.top() * kTwipsPerPoint);
    g.unprintableRight = std::round(m.right() * kTwipsPerPoint);
    g.unprintableBottom = std::round(m.bottom() * kTwipsPerPoint);
    return g;
}

bool QtPrintDevice::AskPrintSetup() {
    QPrintDialog dialog(printer_.get(), dialogParent_);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    printer_->setCopyCount(1);
    if (dialog.exec() != QDialog::Accepted) return false;
    valid_ = printer_->isValid();
    return true;
}

void QtPrintDevice::SetOrientation(int choice) {
    if (!printer_->setPageOrientation(choice == 2 ? QPageLayout::Landscape : QPageLayout::Portrait))
        throw PrintDeviceError("The printer refused the page orientation");
}

std::optional<std::string> QtPrintDevice::FixedPitchFace() {
    QFontInfo named(FixedFont(kPrinterFace));
    if (named.fixedPitch()) return FromQt(named.family());
    QFontInfo system(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    if (system.fixedPitch()) return FromQt(system.family());
    return std::nullopt;
}

double QtPrintDevice::ZeroWidthAt12(const std::string& face) {
    QFont font = FixedFont(ToQt(face));
    font.setPointSizeF(kLargestPrintPoints);
    QFontMetricsF metrics(font, printer_.get());
    double width = metrics.horizontalAdvance(QLatin1Char('0'));
    if (!(width > 0)) throw PrintDeviceError("The printer font has no width");
    return ToTwips(width);
}

void QtPrintDevice::SetFont(const std::string& face, double points, bool bold) {
    if (!(points > 0)) throw PrintDeviceError("Invalid font size " + PlainNumber(points));
    font_ = FixedFont(ToQt(face));
    font_.setPointSizeF(points);
    font_.setBold(bold);
}

void QtPrintDevice::SetPrintArea(const PrintArea& area) {
    area_ = area;
    if (painter_.isActive()) return;
    printer_->setFullPage(true);
    if (!painter_.begin(printer_.get())) throw PrintDeviceError("The printer could not start the document");
    painter_.setFont(font_);
    painter_.setPen(QPen(Qt::black, 1, Qt::SolidLine));
}

double QtPrintDevice::LineHeight() {
    QFontMetricsF metrics(font_, printer_.get());
    return ToTwips(metrics.lineSpacing());
}

void QtPrintDevice::DrawText(double x, double y, const std::string& text) {
    if (!painter_.isActive()) throw PrintDeviceError("The printer document is not open");
    QFontMetricsF metrics(font_, printer_.get());
    QPointF baseline(ToPixels(area_.originX + x), ToPixels(area_.originY + y) + metrics.ascent());
    painter_.drawText(baseline, ToQt(text));
}

void QtPrintDevice::NewPage() {
    if (!printer_->newPage()) throw PrintDeviceError("The printer could not start a new page");
}

void QtPrintDevice::EndDoc() {
    if (ended_) return;
    ended_ = true;
    if (painter_.isActive() && !painter_.end()) throw PrintDeviceError("The printer could not finish the document");
}

std::string PrinterForReports(const SessionState& session, Platform& platform) {
    const std::string wanted = ToLower(Trim(session.applicationPrinter));
    if (!wanted.empty()) {
        for (const std::string& name : platform.InstalledPrinters())
            if (ToLower(name) == wanted) return name;
    }
    return Trim(platform.DefaultPrinterName());
}

}  // namespace kaltor

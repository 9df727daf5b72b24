/*
 * Implements PrintDevice on a QPagedPaintDevice that a subclass supplies, drawing with one
 * QPainter. Lengths arrive in twips and are converted through the device's vertical resolution.
 * The report path calls SetPrintArea, which begins the painter on its first call, then DrawText
 * and NewPage, and finally EndDoc. PaintSummary is a separate one-shot path: it begins and ends
 * the painter itself, and it refuses when the painter is already active.
 */
#include "pdf/painterprintdevice.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPen>
#include <algorithm>
#include <cmath>

#include "shell/codepage.h"
#include "shell/numbers.h"

namespace kaltor {

namespace {

// 20 twips per point, so 1440 twips per inch.
constexpr double kTwipsPerPoint = 20.0;
const char* const kPrinterFace = "Courier New";

// PreferMatch lets Qt substitute a typewriter-style face when the family is missing.
QFont FixedFont(const QString& family) {
    QFont font(family);
    font.setStyleHint(QFont::TypeWriter, QFont::PreferMatch);
    font.setFixedPitch(true);
    font.setWeight(QFont::Normal);
    return font;
}

}  // namespace

// Report strings are Windows-1252 bytes, so they go through UTF-8 to reach a QString.
QString ReportTextToQt(const std::string& cp1252) { return QString::fromStdString(Cp1252ToUtf8(cp1252)); }

PainterPrintDevice::~PainterPrintDevice() { StopPainting(); }

// Calling it again, or with no document open, does nothing.
void PainterPrintDevice::StopPainting() {
    if (painter_.isActive()) painter_.end();
}

// Falls back to 72 dpi when there is no page or it reports 0, so the conversions never divide by
// zero. At 1200 dpi, 1440 twips become 1200 pixels.
double PainterPrintDevice::Resolution() const {
    const int dpi = page_ != nullptr ? page_->logicalDpiY() : 0;
    return dpi > 0 ? dpi : 72.0;
}

// Page size comes from Qt in points and is multiplied by 20. For A4 (about 595 × 842 points), that
// gives about 11906 × 16838 twips. Only the margins are rounded.
std::optional<PageGeometry> PainterPrintDevice::Geometry() {
    if (!valid_ || page_ == nullptr) return std::nullopt;
    QPageLayout layout = page_->pageLayout();
    layout.setUnits(QPageLayout::Point);
    const QRectF page = layout.fullRect(QPageLayout::Point);
    if (page.width() <= 0 || page.height() <= 0) return std::nullopt;
    // The minimum margins are in portrait terms; turn them with the page.
    QMarginsF m = layout.minimumMargins();
    // QMarginsF takes left, top, right, bottom, so in landscape the new left is the old top, the
    // new top is the old right, and so on.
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

// Choice 2 means landscape, and any other value means portrait.
void PainterPrintDevice::SetOrientation(int choice) {
    if (page_ == nullptr || !page_->setPageOrientation(choice == 2 ? QPageLayout::Landscape : QPageLayout::Portrait))
        throw PrintDeviceError("The printer refused the page orientation");
}

// QFontInfo reports the font actually resolved, so a substituted family is what gets returned. The
// result is nullopt when neither the named font nor the system fixed font is fixed-pitch.
std::optional<std::string> PainterPrintDevice::FixedPitchFace() {
    QFontInfo named(FixedFont(kPrinterFace));
    if (named.fixedPitch()) return Utf8ToCp1252(named.family().toStdString());
    QFontInfo system(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    if (system.fixedPitch()) return Utf8ToCp1252(system.family().toStdString());
    return std::nullopt;
}

double PainterPrintDevice::ZeroWidthAt12(const std::string& face) {
    QFont font = FixedFont(ReportTextToQt(face));
    font.setPointSizeF(kLargestPrintPoints);
    // Metrics taken against the page give device pixels at the printer's resolution.
    QFontMetricsF metrics(font, page_);
    double width = metrics.horizontalAdvance(QLatin1Char('0'));
    // The negated test also rejects NaN.
    if (!(width > 0)) throw PrintDeviceError("The printer font has no width");
    return ToTwips(width);
}

// Only stores the font. LineHeight and DrawText measure with font_, and the painter takes it when
// SetPrintArea begins the document.
void PainterPrintDevice::SetFont(const std::string& face, double points, bool bold) {
    if (!(points > 0)) throw PrintDeviceError("Invalid font size " + PlainNumber(points));
    font_ = FixedFont(ReportTextToQt(face));
    font_.setPointSizeF(points);
    font_.setBold(bold);
}

// The area is replaced on every call, but the painter is begun only once. UseFullPage runs before
// begin, so the subclass can drop the device's margins first.
void PainterPrintDevice::SetPrintArea(const PrintArea& area) {
    area_ = area;
    if (painter_.isActive()) return;
    UseFullPage();
    if (page_ == nullptr || !painter_.begin(page_)) throw PrintDeviceError("The printer could not start the document");
    painter_.setFont(font_);
    painter_.setPen(QPen(Qt::black, 1, Qt::SolidLine));
}

double PainterPrintDevice::LineHeight() {
    QFontMetricsF metrics(font_, page_);
    return ToTwips(metrics.lineSpacing());
}

// y is the top of the line. drawText wants a baseline, so the ascent is added.
void PainterPrintDevice::DrawText(double x, double y, const std::string& text) {
    if (!painter_.isActive()) throw PrintDeviceError("The printer document is not open");
    QFontMetricsF metrics(font_, page_);
    QPointF baseline(ToPixels(area_.originX + x), ToPixels(area_.originY + y) + metrics.ascent());
    painter_.drawText(baseline, ReportTextToQt(text));
}

// Paints all lines and ends the document in one call, so nothing may be drawn on it before or
// after.
bool PainterPrintDevice::PaintSummary(const std::vector<SummaryLine>& lines, const PageGeometry& geometry, double top) {
    if (!valid_ || page_ == nullptr || painter_.isActive()) return false;
    UseFullPage();
    if (!painter_.begin(page_)) return false;
    const double left = ToPixels(geometry.unprintableLeft);
    // The start is whichever is lower: the requested top or the printable area's top.
    double y = ToPixels(std::max(top, geometry.unprintableTop));
    for (const SummaryLine& line : lines) {
        QFont font(QStringLiteral("Arial"));
        font.setStyleHint(QFont::SansSerif);
        font.setPointSizeF(line.title ? 12 : 10);
        font.setBold(line.title);
        const QFontMetricsF metrics(font, page_);
        painter_.setFont(font);
        // A piece's column counts average character widths of its own line's font.
        const double column = metrics.averageCharWidth();
        double digit = 0;
        // The widest digit is used as the unit, so amounts right-align even in a proportional
        // face.
        for (char d = '0'; d <= '9'; ++d) digit = std::max(digit, metrics.horizontalAdvance(QLatin1Char(d)));
        const double baseline = y + metrics.ascent();
        for (const SummaryPiece& piece : line.pieces) {
            const double x = left + piece.column * column;
            if (!piece.figures) {
                painter_.drawText(QPointF(x, baseline), ReportTextToQt(piece.text));
                continue;
            }
            // The padded width in digits; the blanks after the figures (a zero's "-") are
            // digits too, so every amount of a column ends on the same place value.
            const std::size_t end = piece.text.find_last_not_of(' ');
            // A figures piece made only of blanks draws nothing.
            if (end == std::string::npos) continue;
            const std::size_t start = piece.text.find_first_not_of(' ');
            const QString shown = ReportTextToQt(piece.text.substr(start, end + 1 - start));
            // The right edge sits (end + 1) digit widths from the piece's column. Leading blanks
            // are dropped and the text is right-aligned there. Example: "  12.50" has end 6, so it
            // ends 7 digits in.
            const double right = x + static_cast<double>(end + 1) * digit;
            painter_.drawText(QPointF(right - metrics.horizontalAdvance(shown), baseline), shown);
        }
        y += metrics.height();
    }
    // Set first, so a later EndDoc does nothing, whatever end returns.
    ended_ = true;
    return painter_.end();
}

void PainterPrintDevice::NewPage() {
    if (page_ == nullptr || !page_->newPage()) throw PrintDeviceError("The printer could not start a new page");
}

// Only the first call ends the document. A failing end throws, but the document still counts as
// ended.
void PainterPrintDevice::EndDoc() {
    if (ended_) return;
    ended_ = true;
    if (painter_.isActive() && !painter_.end()) throw PrintDeviceError("The printer could not finish the document");
}

}  // namespace kaltor

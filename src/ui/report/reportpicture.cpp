/*
 * Paints rows of text in one font on a white, boxed frame, baseline by baseline from the top of
 * the contents area. SetPageFont derives the character width from '0' and the line height and
 * ascent from the font. RowsVisible and CharsVisible use those to tell callers how much fits.
 * SetRows replaces the text and repaints.
 */
#include "reportpicture.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace kaltor {

ReportPicture::ReportPicture(QWidget* parent) : QFrame(parent) {
    setObjectName("Picture1");
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette page = palette();
    page.setColor(QPalette::Window, Qt::white);
    page.setColor(QPalette::WindowText, Qt::black);
    setPalette(page);
}

void ReportPicture::SetPageFont(const QFont& font) {
    font_ = font;
    QFontMetricsF metrics(font_, this);
    charWidth_ = metrics.horizontalAdvance(QLatin1Char('0'));
    // Width and line height are kept at least 1, so the divisions in RowsVisible and CharsVisible
    // never divide by zero.
    if (charWidth_ <= 0) charWidth_ = 1;
    lineHeight_ = std::max(1, static_cast<int>(std::ceil(metrics.lineSpacing())));
    ascent_ = static_cast<int>(std::ceil(metrics.ascent()));
    update();
}

int ReportPicture::RowsVisible() const { return std::max(0, contentsRect().height() / lineHeight_); }

int ReportPicture::CharsVisible() const {
    return std::max(0, static_cast<int>(std::floor(contentsRect().width() / charWidth_)));
}

void ReportPicture::SetRows(QStringList rows) {
    rows_ = std::move(rows);
    update();
}

void ReportPicture::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setFont(font_);
    painter.setPen(palette().color(QPalette::WindowText));
    const QRect area = contentsRect();
    painter.setClipRect(area);
    // The first baseline sits one ascent below the top. Rows past the area are clipped, not
    // skipped.
    int y = area.top() + ascent_;
    for (const auto& row : rows_) {
        painter.drawText(QPointF(area.left(), y), row);
        y += lineHeight_;
    }
}

}  // namespace kaltor

/*
 * A label for paths whose size hints are capped by multiples of the font's average character
 * width. It draws its own text, shortened in the middle to the width it is actually given. The
 * text and tooltip set by SetPath always stay whole; only paintEvent shortens what is drawn.
 */
#include "pathlabel.h"

#include <QPainter>
#include <QStyle>
#include <algorithm>

namespace kaltor {

namespace {

// A window opens wide enough for a usual path; a longer one shows in full once the
// window is made wider (or in the tooltip).
constexpr int kShortestShownCharacters = 30;
constexpr int kWidestHintCharacters = 50;

}  // namespace

PathLabel::PathLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void PathLabel::SetPath(const QString& path) {
    setText(path);
    setToolTip(path);
}

QSize PathLabel::sizeHint() const {
    QSize hint = QLabel::sizeHint();
    const int frame = 2 * frameWidth() + 2 * margin();
    // For example, with an average character width of 7 pixels and no frame or margin, sizeHint
    // asks for at most 350 pixels and minimumSizeHint for at most 210. A shorter path asks only
    // for its own width.
    hint.setWidth(std::min(hint.width(), fontMetrics().averageCharWidth() * kWidestHintCharacters + frame));
    return hint;
}

QSize PathLabel::minimumSizeHint() const {
    QSize hint = QLabel::minimumSizeHint();
    const int frame = 2 * frameWidth() + 2 * margin();
    hint.setWidth(std::min(hint.width(), fontMetrics().averageCharWidth() * kShortestShownCharacters + frame));
    return hint;
}

void PathLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawFrame(&painter);
    // A negative indent means Qt's default, so it is clamped to zero here rather than widening the
    // text area.
    const QRect room = contentsRect().adjusted(margin() + std::max(indent(), 0), margin(), -margin(), -margin());
    // The width is clamped at zero so that a label squeezed below its margins never passes a
    // negative width to the elider.
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideMiddle, std::max(room.width(), 0));
    style()->drawItemText(&painter, room, static_cast<int>(QStyle::visualAlignment(layoutDirection(), alignment())),
                          palette(), isEnabled(), shown, foregroundRole());
}

}  // namespace kaltor

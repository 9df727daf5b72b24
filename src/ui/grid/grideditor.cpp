/*
 * A cell's line edit, framed in the highlight colour. keyPressEvent marks any key that produces
 * text. focusInEvent clears that mark and queues a check: if typing has started and the whole text
 * is selected, the selection is dropped and the cursor goes to the end.
 */
#include "grideditor.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

namespace kaltor {

GridEditor::GridEditor(QWidget* parent) : QLineEdit(parent) {
    setFrame(false);
    setMaxLength(20);
}

void GridEditor::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    typedSinceFocus_ = false;
    // Queued behind any select-all that focus handlers queued before this point.
    QTimer::singleShot(0, this, [this] {
        if (typedSinceFocus_ && hasSelectedText() && selectedText() == text()) {
            deselect();
            end(false);
        }
    });
}

void GridEditor::keyPressEvent(QKeyEvent* event) {
    if (!event->text().isEmpty()) typedSinceFocus_ = true;
    QLineEdit::keyPressEvent(event);
}

void GridEditor::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.setBrush(Qt::NoBrush);
    // Inset by one pixel so the 2-pixel pen stays inside the widget.
    painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}

}  // namespace kaltor

#include "grideditor.h"

#include <QKeyEvent>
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

}  // namespace kaltor

/*
 * Small factories for named buttons and labels, plus a helper for a window's eventFilter.
 * PressedByEnter is given the window, the watched object and the event; it clicks the button and
 * returns true so that the caller can swallow the key.
 */
#include "plainbutton.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace kaltor {

QPushButton* MakePlainButton(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    // Both flags are cleared so that no button of a QDialog becomes the one it presses on Enter.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption, QWidget* buddy) {
    auto* label = new QLabel(caption, parent);
    if (name) label->setObjectName(QString::fromLatin1(name));
    if (buddy) label->setBuddy(buddy);
    return label;
}

bool PressedByEnter(QWidget* window, QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    // The keypad's Enter carries KeypadModifier, which is masked out so that it counts as Enter.
    // Any other modifier, such as Shift or Ctrl, leaves the key alone.
    if ((key->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier)) != Qt::NoModifier) return false;
    auto* button = qobject_cast<QPushButton*>(watched);
    // Buttons in other windows that the same filter may watch, and disabled buttons, are not
    // pressed.
    if (button == nullptr || button->window() != window || !button->isEnabled()) return false;
    // A button that is not a default button lets Qt ignore the key.
    button->click();
    return true;
}

}  // namespace kaltor

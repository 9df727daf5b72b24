#pragma once
// The buttons of the loan windows. None is a default button: Enter in a box follows the
// window's Enter chain, and Enter on an option button presses nothing (a default button
// would open Other Details). Enter on a button that has the focus presses that button.
class QEvent;
class QObject;
class QPushButton;
class QString;
class QWidget;

namespace kaltor {

QPushButton* MakePlainButton(QWidget* parent, const char* name, const QString& caption);
// Presses a push button of `window` on which Enter was pressed; true when it did.
bool PressedByEnter(QWidget* window, QObject* watched, QEvent* event);

}  // namespace kaltor

#pragma once
#include <QString>

// Named controls the calculator windows build by hand. No button is a default button:
// Enter in a box follows the window's Enter chain, and Enter on an option button presses
// nothing (a default button would, in the loan windows, open Other Details). Enter on a
// button that has the focus presses that button.
class QLabel;
class QEvent;
class QObject;
class QPushButton;
class QWidget;

namespace kaltor {

QPushButton* MakePlainButton(QWidget* parent, const char* name, const QString& caption);
// A label named `name` (no name when it is null); with a buddy, the caption's access key
// takes the focus to it.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption = {}, QWidget* buddy = nullptr);
// Presses a push button of `window` on which Enter was pressed; true when it did.
bool PressedByEnter(QWidget* window, QObject* watched, QEvent* event);

}  // namespace kaltor

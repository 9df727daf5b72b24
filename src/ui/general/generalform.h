#pragma once
// Building blocks the leave, pension, date and adding windows share.
#include <QString>

class QAction;
class QBoxLayout;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QLayout;
class QWidget;

namespace kaltor {

class KaltorDialog;
struct FieldSpec;

// A captioned box for a calculator's field on a row of a two-column grid, the caption
// named too (its access key shows in the caption and gives the box the focus).
QLineEdit* AddNamedFieldBox(QGridLayout* grid, int row, KaltorDialog* window, const char* boxName,
                            const char* labelName, const QString& caption, const FieldSpec& field);

// Text boxes as wide as `characters` of the window's font, at the least.
void SetMinimumCharacters(QWidget* widget, int characters);

// A frame holding one word-wrapped note label.
QGroupBox* MakeNoteFrame(QWidget* parent, const char* frameName, const char* labelName, const QString& text);

// The "&Reports" menu of a window: "&Display", "&Print", "&Text File" and "&Mode".
struct ReportsMenu {
    QMenuBar* bar = nullptr;
    QAction* display = nullptr;
    QAction* print = nullptr;
    QAction* textFile = nullptr;
    QAction* mode = nullptr;
};
ReportsMenu AddReportsMenu(QLayout* root, QWidget* parent);

}  // namespace kaltor

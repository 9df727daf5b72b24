#pragma once
// Building blocks the small calculator windows share.
#include <QString>

class QBoxLayout;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace kaltor {

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption);
// A captioned box on a row of a two-column grid.
QLineEdit* AddBox(QGridLayout* grid, int row, QWidget* parent, const char* name, const QString& caption,
                  int maxLength);
// A label whose text a calculation fills.
QLabel* MakeResultLabel(QWidget* parent, const char* name);
// "Currently Selected Printer" and lblprtname under it.
void AddPrinterRow(QBoxLayout* layout, QWidget* parent);
// The window's explanatory note.
QLabel* MakeNote(QWidget* parent, const QString& text);

}  // namespace kaltor

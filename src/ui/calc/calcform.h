#pragma once
// Building blocks the small calculator windows share.
#include <QString>

class QBoxLayout;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace kaltor {

class KaltorDialog;
struct FieldSpec;

// A command button that is never the default one; Enter pressed on it while it has the
// focus presses it, as Space does (the Enter chains end on such a button).
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption);
// The layout a calculator window puts its controls in: kept at its natural size and
// centred, so that a maximised window shows the same form in its middle.
QVBoxLayout* CentredFormLayout(QWidget* window);
// A captioned box on a row of a two-column grid, as wide as the characters it takes.
QLineEdit* AddBox(QGridLayout* grid, int row, QWidget* parent, const char* name, const QString& caption,
                  int maxLength);
// A captioned box for a calculator's field: its width and key kind from the field, and for
// a number, only what the field can hold (a key that would take it past its range beeps).
QLineEdit* AddFieldBox(QGridLayout* grid, int row, KaltorDialog* window, const char* name, const QString& caption,
                       const FieldSpec& field);
// A list exactly as tall as its items, so that it does not grow with the window.
void FitListToItems(QListWidget* list);
// A label whose text a calculation fills.
QLabel* MakeResultLabel(QWidget* parent, const char* name);
// "Currently Selected Printer" and lblprtname under it.
void AddPrinterRow(QBoxLayout* layout, QWidget* parent);

// The buttons of a window that writes a report.
struct ReportButtonRow {
    QPushButton* mode = nullptr;
    QPushButton* display = nullptr;  // only where the window offers the viewer
    QPushButton* print = nullptr;
    QPushButton* text = nullptr;
    QPushButton* exit = nullptr;
};
// cmdmode, cmddisplay, cmdprint, cmdtext and cmdcancel ("&Exit") in a row, then the printer row.
ReportButtonRow AddReportButtonRow(QBoxLayout* layout, QWidget* parent, bool withDisplay);
// The window's explanatory note.
QLabel* MakeNote(QWidget* parent, const QString& text);

}  // namespace kaltor

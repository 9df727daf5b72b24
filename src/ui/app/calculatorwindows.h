#pragma once
#include <QDialog>

#include <memory>
#include <vector>

#include "base/windowcatalog.h"

namespace kaltor {

// The window of a calculator of calculators/calculatorlist.h. The window catalogue, and
// the tests that go over every calculator window, are built from this table.
using WindowMaker = std::unique_ptr<QDialog> (*)(AppContext&, QWidget* parent);

struct CalculatorWindow {
    const char* calculator;  // the registered calculator's name, its case section
    const char* menuEntry;   // object name of the main menu's entry that opens it
    const char* window;      // object name of the window; its help page is found by it
    const char* caption;     // the window's title
    WindowMaker make;        // makes the window, not shown
    WindowOpener open;       // makes the window and shows it modally
};

// In the order of the main menu.
const std::vector<CalculatorWindow>& CalculatorWindows();

}  // namespace kaltor

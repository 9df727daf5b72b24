#pragma once

namespace kaltor {

class WindowCatalog;

// The one place that says which window each menu entry opens.
void InstallWindows(WindowCatalog& catalog);

// Everything the program offers: the report of every mode and the window of every
// menu entry. The program calls this once at start; tests call it to see the same.
void InstallProgram(WindowCatalog& catalog);

}  // namespace kaltor

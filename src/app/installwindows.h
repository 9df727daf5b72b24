#pragma once

namespace kaltor {

class WindowCatalog;

// The one place that says which window each menu entry opens.
void InstallWindows(WindowCatalog& catalog);

}  // namespace kaltor

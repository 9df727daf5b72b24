#pragma once

namespace kaltor {

class WindowCatalog;

// The start window's "Check Version" (mncv) and "Send an Email to &Us" (mnuer).
void InstallSupplierWindows(WindowCatalog& catalog);

}  // namespace kaltor

#pragma once

namespace kaltor {

class WindowCatalog;

// Adds the windows of the start window and main menu that this folder provides:
// "mnuenter" (main menu), "mnuabout", "mnusysut" (User Options), "mnusetdate".
// The main menu's opener refers to `catalog`, which must outlive every window.
void InstallShellWindows(WindowCatalog& catalog);

}  // namespace kaltor

#pragma once
#include <memory>

class QApplication;

namespace kaltor {

// KALTOR's windows need a desktop: an X11 or Wayland session. Started where there is
// none (over SSH, on a server), the program says so in one line on standard error and
// ends with this code, instead of letting the toolkit abort with a core dump.
inline constexpr int kNoDesktopExitCode = 1;

// Ends the program at once, with the line, when no desktop can be reached: no display
// named in the environment (unless a platform is chosen with QT_QPA_PLATFORM or
// -platform), or the display named cannot be opened. Otherwise returns the
// application, started.
std::unique_ptr<QApplication> StartOnDesktop(int& argc, char* argv[]);

}  // namespace kaltor

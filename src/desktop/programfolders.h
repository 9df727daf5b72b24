#pragma once
#include <filesystem>

#include "shell/startup.h"

namespace kaltor {

// The running program's own file: /proc/self/exe, else argv[0] made absolute.
std::filesystem::path CurrentExecutable(const char* argv0);

// The one routine with which kaltor and kaltor-cli find their folders:
// - the program directory: data/ beside the executable in a build tree, share/kaltor
//   beside its bin folder when installed, else kaltor/ in the system's data folders;
// - the settings folder: $XDG_CONFIG_HOME/kaltor (QStandardPaths), QUOREL.INI inside;
// - the user data folder: $XDG_DATA_HOME/kaltor/, where the user's copies of data files
//   are read first.
// It only looks; nothing is created. Needs QtCore only, no application object.
ProgramFolders FindProgramFolders(const std::filesystem::path& executable);

}  // namespace kaltor

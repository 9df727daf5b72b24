#pragma once
// kaltor-cli set-import-code: how the maker's staff set the access code of the column
// adder's import on a machine. The code is read from standard input (never from the
// command line, where the process list and the shell's history would keep it) and only
// its salted hash is written to the settings file.
#include <filesystem>

namespace kaltor {

// Reads one line from standard input (without echo at a terminal) and stores its hash in
// the settings file at `settingsPath`. The exit code: 0 done, 2 not a code, 5 the
// settings file could not be written.
int SetImportCode(const std::filesystem::path& settingsPath);

}  // namespace kaltor

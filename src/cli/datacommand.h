#pragma once
// kaltor-cli data: the tables the program reads, which file of each is used (shipped or
// the user's own copy), the years each covers with their sources; and
// data build-tax-scales, which turns a year's published withholding tables into the
// user's own copies of the tax-scale files.
#include <string>
#include <vector>

#include "shell/session.h"

namespace kaltor {

extern const char* const kDataHelp;

// `args` from "data" on; the exit code.
int DataCommand(const SessionState& session, const std::vector<std::string>& args);

}  // namespace kaltor

#pragma once
// kaltor-cli div7a-yearend FOLDER --year YYYY [--csv FILE] [--out FILE] [--pdf FILE]
// [--date dd/mm/yyyy]: the Division 7A year-end run of a work folder.
#include <string>
#include <vector>

#include "shell/session.h"

namespace kaltor {

extern const char* const kDiv7aYearEndHelp;

// Whether the command line asks for a PDF file (the work of kaltor-cli-full).
bool Div7aYearEndWantsPdf(const std::vector<std::string>& args);

// `args` from the command's name on; the exit code: 0 done, 2 a wrong command line, 3 when
// an entity file could not be read (the report lists it), 5 when the folder, the rate
// file or an output could not be read or written.
int Div7aYearEndCommand(const std::vector<std::string>& args, SessionState session);

}  // namespace kaltor

#pragma once
// kaltor-cli cgt-import: trades from a broker's CSV file into a stored capital gains
// register, without a window.
#include <string>
#include <vector>

#include "shell/session.h"

namespace kaltor {

// The help of the command (its usage line first), with the header names of each column.
std::string CgtImportHelp();

// `cgt-import TRADES.csv --register CODE.DCM [--method fifo|lifo|highest|minimise]
// [--dry-run]`; args are the words after the command. The exit code: 0 done, 2 wrong
// command line, 3 a line of the trades or the register file not understood, or a sale
// of more than is held (nothing is added), 5 a file could not be read or written.
int CgtImportCommand(const SessionState& session, const std::vector<std::string>& args);

}  // namespace kaltor

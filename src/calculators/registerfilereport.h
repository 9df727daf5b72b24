#pragma once
// The capital profits schedule of a stored register file (code + ".DCM"), as the capital
// gains module's report buttons give it once the file is retrieved: what
// `kaltor-cli report FILE.DCM` writes.
#include <filesystem>
#include <string>

#include "calculators/casefile.h"

namespace kaltor {

// A path whose extension is ".DCM" in any letter case.
bool IsRegisterFileName(const std::string& path);

// Reads the register at path into the run's capital gains record and hands over its
// schedule. A file that cannot be read fails with FileError, one that is not a register
// (it ends too soon, a field is not what it should hold) with BadCase; a CPI table that
// could not be read whole is a warning.
CaseOutcome PrepareRegisterFileReport(CaseContext& context, const std::filesystem::path& path,
                                      PreparedReport& report);

}  // namespace kaltor

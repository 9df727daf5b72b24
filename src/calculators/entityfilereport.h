#pragma once
// `kaltor-cli report FILE.D7M`: a stored Division 7A entity file reported as its window
// reports it once "&Open/Restore File" has read and calculated it.
#include <string>

#include "calculators/casefile.h"

namespace kaltor {

// Whether a path names a Division 7A entity file (extension "D7M" in any letter case).
bool IsDiv7aEntityFile(const std::string& path);

// Reads the file's bytes into the run's Div7aCase (the defaults of a new window first),
// calculates it and hands over its report. A file that is not an entity file is a bad
// case (its message names the line); a calculation problem fails as solve fails, except a
// remaining term of 0, which is told and reported.
CaseOutcome PrepareDiv7aFileReport(CaseContext& context, const std::string& bytes, const std::string& fileLabel,
                                   PreparedReport& report);

}  // namespace kaltor

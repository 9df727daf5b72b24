#pragma once
#include <string>

#include "pdf/summaryprint.h"
#include "print/qtprintdevice.h"
#include "shell/platform.h"
#include "shell/session.h"

namespace kaltor {

struct CompoundAccrualCase;

// The summary's lines, from a copy of the case.
SummaryLines CompoundAccrualLines(const CompoundAccrualCase& accrual, const std::string& sessionDate);

// Prints the summary of a compound accrual on the device's printer, or into its PDF
// file: the twelve lines from the top of the printable area, each piece at a character
// column of its line's font. False, after telling the user, when there is no printer or
// the printer refuses the document.
bool PrintCompoundAccrualSummary(const CompoundAccrualCase& accrual, SessionState& session, Platform& platform,
                                 QtPrintDevice& device);

}  // namespace kaltor

#pragma once
#include "report/reportengine.h"

namespace kaltor {

// Registers every report mode this build has, with its width and generator. The
// report library cannot reach the calculators, so nothing fills the table on its own:
// kaltor and kaltor-cli call InstallReportGenerators(ReportModeTable::Instance()) once
// at start, and tests call it on the table they use. Calling it again is harmless.
void InstallReportGenerators(ReportModeTable& table);

}  // namespace kaltor

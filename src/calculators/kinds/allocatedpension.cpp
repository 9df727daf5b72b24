#include "general/allocatedpensioncalculator.h"
#include "general/allocatedpension.h"
#include "calculators/calculatorkind.h"

KALTOR_CASE_KIND(AllocatedPension, AllocatedPensionRules(), kAllocatedPensionReportMode)

/*
 * Ties the AllocatedPension case kind to AllocatedPensionRules() and kAllocatedPensionReportMode.
 */
#include "general/allocatedpension.h"
#include "calculators/calculatorkind.h"
#include "general/allocatedpensioncalculator.h"

KALTOR_CASE_KIND(AllocatedPension, AllocatedPensionRules(), kAllocatedPensionReportMode)

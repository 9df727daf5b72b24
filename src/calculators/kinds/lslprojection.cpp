/*
 * Ties the LslProjection case kind to LslProjectionRules() and kLslProjectionReportMode.
 */
#include "general/lslprojection.h"
#include "calculators/calculatorkind.h"
#include "general/lslprojectioncalculator.h"

KALTOR_CASE_KIND(LslProjection, LslProjectionRules(), kLslProjectionReportMode)

/*
 * Ties the LslCalculation case kind to LslCalculationRules() and kLslCalculationReportMode.
 */
#include "general/lslcalculation.h"
#include "calculators/calculatorkind.h"
#include "general/lslcalculationcalculator.h"

KALTOR_CASE_KIND(LslCalculation, LslCalculationRules(), kLslCalculationReportMode)

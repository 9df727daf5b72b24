#include "general/lslcalculationcalculator.h"
#include "general/lslcalculation.h"
#include "calculators/calculatorkind.h"

KALTOR_CASE_KIND(LslCalculation, LslCalculationRules(), kLslCalculationReportMode)

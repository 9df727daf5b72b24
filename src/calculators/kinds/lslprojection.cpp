#include "general/lslprojectioncalculator.h"
#include "general/lslprojection.h"
#include "calculators/calculatorkind.h"

KALTOR_CASE_KIND(LslProjection, LslProjectionRules(), kLslProjectionReportMode)

#include "general/columnaddercalculator.h"
#include "general/columnadder.h"
#include "calculators/calculatorkind.h"

KALTOR_CASE_KIND(ColumnAdder, ColumnAdderRules(), kColumnAdderReportMode)

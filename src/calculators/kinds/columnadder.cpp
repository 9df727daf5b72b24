/*
 * Ties the ColumnAdder case kind to ColumnAdderRules() and kColumnAdderReportMode.
 */
#include "general/columnadder.h"
#include "calculators/calculatorkind.h"
#include "general/columnaddercalculator.h"

KALTOR_CASE_KIND(ColumnAdder, ColumnAdderRules(), kColumnAdderReportMode)

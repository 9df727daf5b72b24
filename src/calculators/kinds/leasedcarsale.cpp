#include "leasing/leasedcarsalecalculator.h"
#include "leasing/leasedcarsalereport.h"
#include "calculators/calculatorkind.h"

KALTOR_CASE_KIND(LeasedCarSale, LeasedCarSaleRules(), kLeasedCarSaleReportMode)

/*
 * Ties the LeasedCarSale case kind to LeasedCarSaleRules() and kLeasedCarSaleReportMode.
 */
#include "calculators/calculatorkind.h"
#include "leasing/leasedcarsalecalculator.h"
#include "leasing/leasedcarsalereport.h"

KALTOR_CASE_KIND(LeasedCarSale, LeasedCarSaleRules(), kLeasedCarSaleReportMode)

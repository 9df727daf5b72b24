/*
 * Ties the LeaseBuy case kind to LeaseBuyRules() and kLeaseBuyReportMode.
 */
#include "calculators/calculatorkind.h"
#include "leasing/leasebuycalculator.h"
#include "leasing/leasebuyreport.h"

KALTOR_CASE_KIND(LeaseBuy, LeaseBuyRules(), kLeaseBuyReportMode)

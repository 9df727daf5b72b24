#include "leasing/leasebuycalculator.h"
#include "leasing/leasebuyreport.h"
#include "calculators/calculatorkind.h"

KALTOR_CASE_KIND(LeaseBuy, LeaseBuyRules(), kLeaseBuyReportMode)

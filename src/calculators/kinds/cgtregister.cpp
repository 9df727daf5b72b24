#include "cgt/cgtregistercalculator.h"
#include "cgt/capitalprofitsschedule.h"
#include "calculators/calculatorkind.h"

KALTOR_CASE_KIND(CgtRegister, CgtRegisterRules(), kCgtReportMode)

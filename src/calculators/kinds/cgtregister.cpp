/*
 * Ties the CgtRegister case kind to CgtRegisterRules() and kCgtReportMode.
 */
#include "calculators/calculatorkind.h"
#include "cgt/capitalprofitsschedule.h"
#include "cgt/cgtregistercalculator.h"

KALTOR_CASE_KIND(CgtRegister, CgtRegisterRules(), kCgtReportMode)

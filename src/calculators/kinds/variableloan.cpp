/*
 * Ties the VariableLoan case kind to VariableLoanRules() and kVariableLoanReportMode.
 */
#include "loans/variableloan.h"
#include "calculators/calculatorkind.h"

KALTOR_CASE_KIND(VariableLoan, VariableLoanRules(), kVariableLoanReportMode)

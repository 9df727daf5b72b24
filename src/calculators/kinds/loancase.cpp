/*
 * Ties the LoanCase case kind to LoanRules() and kLoanReportMode.
 */
#include "calculators/calculatorkind.h"
#include "loans/loancalculator.h"
#include "loans/loanreport.h"

KALTOR_CASE_KIND(LoanCase, LoanRules(), kLoanReportMode)

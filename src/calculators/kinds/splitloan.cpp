/*
 * Ties the SplitLoan case kind to SplitLoanRules() and kSplitLoanReportMode.
 */
#include "loans/splitloan.h"
#include "calculators/calculatorkind.h"

KALTOR_CASE_KIND(SplitLoan, SplitLoanRules(), kSplitLoanReportMode)

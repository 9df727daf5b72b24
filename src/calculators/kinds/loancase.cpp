#include "loans/loancalculator.h"
#include "loans/loanreport.h"
#include "calculators/calculatorkind.h"

KALTOR_CASE_KIND(LoanCase, LoanRules(), kLoanReportMode)

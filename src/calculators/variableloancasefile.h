#pragma once
#include "calculators/casefile.h"

namespace kaltor {

// [VariableLoan]: the variable repayment loan window's table, solved as its Calculate
// solves it and reported as its report menu reports it (mode 2). Rows are given as
// row0 = 01/07/2010, 100000, 8 (date, loan balance, rate), up to row200; solve prints the
// rows in use with interest1 onwards (the interest of the period ending at that row's date)
// and totalInterest.
CaseKind VariableLoanCaseKind();

// [SplitLoan]: the split-balance window's table (report mode 15). Rows are
// row0 = 01/07/2010, 60000, 40000, 8 (date, balance A, balance B, rate); solve adds
// interestA1/interestB1 onwards and totalInterestA, totalInterestB and totalInterest.
CaseKind SplitLoanCaseKind();

}  // namespace kaltor

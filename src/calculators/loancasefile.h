#pragma once
#include "calculators/casefile.h"

namespace kaltor {

// [LoanCase]: the compound interest, simple interest and lease or hire-purchase
// windows' case, solved as their Calculate button solves it and reported as their
// Display, Print and File buttons report it (loan repayments report).
CaseKind LoanCaseKind();

// The total interest the loan windows show after Calculate, as plain decimal text.
std::string LoanTotalInterestText(const LoanCase& loan);

}  // namespace kaltor

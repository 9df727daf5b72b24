#pragma once
// Shared by the loan window tests: a session whose loan the windows share.

#include "loans/loancase.h"
#include "uitestkit.h"

namespace kaltor {

struct LoanTestSession : UiTestSession {
    // The loan the windows share, as the run's cases hold it.
    LoanCase& Loan() { return context.cases.Get<LoanCase>(); }
};

}  // namespace kaltor

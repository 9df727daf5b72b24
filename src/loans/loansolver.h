#pragma once
#include <optional>

#include "loans/loancase.h"
#include "shell/platform.h"

namespace kaltor {

struct SessionState;

// The level instalment a loan of the given kind needs: P principal, i periodic rate,
// n number of payments (any real number), R residual, k payments in advance.
// No value when the equation cannot be evaluated (rate 0, no payments, a power that
// leaves the range of doubles, ...).
std::optional<double> RequiredInstalment(short kind, double principal, double periodicRate, double n,
                                         double residual, short advance);

enum class SolveStatus { Solved, NoSolution, Overflow };

struct LoanSolveResult {
    SolveStatus status = SolveStatus::NoSolution;
    // The case after the call: solved and rounded, or with the unknown set to 0 and
    // noSolution 1. On Overflow it is the case as given (noSolution 0).
    LoanCase loan;
    // Trial values of the unknown evaluated by the search.
    int evaluations = 0;
};

// The bisection gives up after this many midpoints (it normally ends far earlier,
// when the midpoint can no longer be told apart from an end of the bracket).
constexpr int kMaxBisections = 2000;
// Classic run-time error number shown when the arithmetic overflows.
constexpr int kOverflowError = 6;
inline constexpr const char* kNoSolutionText = "No Solution Possible - Check Input Data";

// Finds the unknown (UnknownItem) of a loan of the given kind (LoanKind) without
// any message: the headless form of LoanSolver.
LoanSolveResult SolveLoan(const LoanCase& loan, short loanKind, short unknown);

// Whether Calculate has anything to work from: the figures the unknown is found from
// must not be 0 (the rate and the residual may be).
bool LoanCanCalculate(const LoanCase& loan);

// The interest over the whole loan: the payments, less the principal. For a lease a
// balloon takes the place of one payment, and the residual is still owed.
double LoanTotalInterest(const LoanCase& loan);
// The same as the loan windows show it: four decimals hide the binary noise of
// n x instalment - principal, and there is no "-0".
double ShownLoanTotalInterest(const LoanCase& loan);

// Solves session.loan in place and tells the user when there is no solution or the
// arithmetic failed.
void LoanSolver(SessionState& session, Platform& platform, short loanKind, short unknown);

}  // namespace kaltor

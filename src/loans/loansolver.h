#pragma once
// The loan solver behind the compound, simple and lease/HP calculators: finds the one
// unknown quantity of a loan so that the instalment the loan needs equals the one given.
#include <optional>

#include "loans/loancase.h"

namespace kaltor {

// The level instalment a loan of the given kind needs: P principal, i periodic rate,
// n number of payments (any real number), R residual, k payments in advance.
// No value when the equation cannot be evaluated (rate 0, no payments, a power that
// leaves the range of doubles, ...).
std::optional<double> RequiredInstalment(LoanKind kind, double principal, double periodicRate, double n,
                                         double residual, short advance);

enum class SolveStatus {
    Solved,
    NoSolution,   // the equation cannot be evaluated at a trial value, or no payment is left
    NoBracket,    // no figure the unknown's box can hold balances the loan
    BudgetSpent,  // the search used up its steps, or the numbers between its ends, short of the tolerance
    Overflow,     // the figures leave the range of numbers
};

// The statuses the user is told as "No Solution Possible".
inline bool IsNoSolution(SolveStatus status) {
    return status == SolveStatus::NoSolution || status == SolveStatus::NoBracket ||
           status == SolveStatus::BudgetSpent;
}

struct LoanSolveResult {
    SolveStatus status = SolveStatus::NoSolution;
    // The case after the call: solved and rounded, or with the unknown set to 0 when there
    // is no solution. On Overflow it is the case as given.
    LoanCase loan;
    // Trial values of the unknown evaluated by the search.
    int evaluations = 0;
};

// The widths of the loan windows' boxes. The largest figure a box holds is also as far
// as the search looks: an answer the box cannot show is none.
constexpr int kLoanAmountWidth = 15;
constexpr int kLoanRateWidth = 6;
constexpr int kLoanCountWidth = 4;

// The bisection gives up after this many midpoints (it normally ends far earlier, when
// the midpoint can no longer be told apart from an end of the range).
constexpr int kMaxBisections = 2000;
// How often the search range may be widened, up and down together, before the search
// gives up on a change of sign (a factor of 4 a time reaches the largest amount each way
// well within it).
constexpr int kMaxRangeWidenings = 64;
// Classic run-time error number shown when the arithmetic overflows.
constexpr int kOverflowError = 6;
inline constexpr const char* kNoSolutionText = "No Solution Possible - Check Input Data";

// Finds the case's unknown for its loan kind, without any message. With the rate known,
// the instalment comes straight from the instalment equation; every other unknown is
// found by bisection over a range that widens until it holds the answer, as far as the
// figures the unknown's box holds.
LoanSolveResult LoanSolver(const LoanCase& loan);

// LoanSolver on the case itself, which is left as LoanSolveResult::loan describes: the
// calculators solve this way, so that a solve costs no copy of the case and its texts.
struct LoanSolveOutcome {
    SolveStatus status = SolveStatus::NoSolution;
    int evaluations = 0;
};
LoanSolveOutcome SolveLoan(LoanCase& loan);

// Whether Calculate has anything to work from: the figures the unknown is found from
// must not be 0 (the rate and the residual may be).
bool LoanCanCalculate(const LoanCase& loan);

// The interest over the whole loan: the payments, less the principal. For a lease a
// balloon takes the place of one payment, and the residual is still owed.
double LoanTotalInterest(const LoanCase& loan);
// The same as the loan windows show it: four decimals hide the binary noise of
// n x instalment - principal, and there is no "-0".
double ShownLoanTotalInterest(const LoanCase& loan);

}  // namespace kaltor

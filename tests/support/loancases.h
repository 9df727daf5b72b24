#pragma once
// Loan cases with independently worked answers, shared by the window tests and
// the headless tests so that every way into the solver agrees on the same figures.
// Expected values come from the closed forms (instalment, residual and principal
// rearranged directly; counts and rates from logarithms or a separate root finder),
// then rounded as the solver stores them.
#include "loans/loancase.h"

namespace kaltor {

struct LoanTestCase {
    const char* name;
    short loanKind;        // LoanKind
    short contractKind;    // 1 lease, 2 hire purchase (lease/HP only)
    double principal;
    double annualRate;
    short paymentCount;
    double instalment;
    double residual;
    short paymentsPerYear;
    short advanceCount;
    double balloonAmount;  // 0: no balloon payment
    short unknown;         // UnknownItem
    double expected;       // the solved value as stored
    double tolerance;      // 0 for stored cents and counts; rates are stored unrounded
};

inline constexpr LoanTestCase kLoanTestCases[] = {
    // name, kind, contract, P, rate, n, A, R, m, k, balloon, unknown, expected, tolerance
    {"compound monthly instalment", kCompoundLoan, 2, 1200, 10, 12, 0, 0, 12, 0, 0, kUnknownInstalment, 105.50, 0},
    {"compound rate", kCompoundLoan, 2, 1200, 0, 12, 105.50, 0, 12, 0, 0, kUnknownRate, 10.0018, 0.0005},
    {"compound count", kCompoundLoan, 2, 1200, 10, 0, 105.50, 0, 12, 0, 0, kUnknownCount, 12, 0},
    {"compound principal", kCompoundLoan, 2, 0, 10, 12, 105.50, 0, 12, 0, 0, kUnknownPrincipal, 1200.01, 0},
    {"compound quarterly instalment", kCompoundLoan, 2, 50000, 7.5, 20, 0, 0, 4, 0, 0, kUnknownInstalment,
     3021.07, 0},
    {"simple monthly instalment", kSimpleLoan, 2, 1000, 12, 12, 0, 0, 12, 0, 0, kUnknownInstalment, 93.33, 0},
    {"simple count", kSimpleLoan, 2, 1000, 12, 0, 93.33, 0, 12, 0, 0, kUnknownCount, 12, 0},
    {"simple zero rate", kSimpleLoan, 2, 1200, 0, 12, 0, 0, 12, 0, 0, kUnknownInstalment, 100, 0},
    {"simple rate", kSimpleLoan, 2, 1000, 0, 12, 93.33, 0, 12, 0, 0, kUnknownRate, 11.9959, 0.0005},
    {"lease in advance instalment", kLeaseLoan, 1, 30000, 8, 36, 0, 5000, 12, 1, 0, kUnknownInstalment, 811.33, 0},
    {"lease in advance residual", kLeaseLoan, 1, 30000, 8, 36, 811.33, 0, 12, 1, 0, kUnknownResidual, 5000.15, 0},
    {"lease weekly in advance", kLeaseLoan, 1, 15000, 6.5, 156, 0, 1500, 52, 1, 0, kUnknownInstalment, 97.06, 0},
    {"hp arrears instalment", kLeaseLoan, 2, 20000, 9, 48, 0, 0, 12, 0, 0, kUnknownInstalment, 497.70, 0},
    {"hp arrears principal", kLeaseLoan, 2, 0, 9, 48, 497.70, 0, 12, 0, 0, kUnknownPrincipal, 19999.97, 0},
    {"balloon instalment", kLeaseLoan, 2, 10000, 8, 37, 0, 0, 12, 1, 2000, kUnknownInstalment, 250.69, 0},
    {"balloon count", kLeaseLoan, 2, 10000, 8, 0, 250, 0, 12, 1, 2000, kUnknownCount, 37, 0},
    {"balloon principal", kLeaseLoan, 2, 0, 8, 37, 250.69, 0, 12, 1, 2000, kUnknownPrincipal, 9999.97, 0},
};

// The solved field of a case.
inline double SolvedValue(const LoanCase& loan, short unknown) {
    switch (unknown) {
    case kUnknownPrincipal: return loan.principal;
    case kUnknownRate: return loan.annualRate;
    case kUnknownCount: return loan.paymentCount;
    case kUnknownInstalment: return loan.instalment;
    default: return loan.residual;
    }
}

}  // namespace kaltor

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
    LoanKind loanKind;
    ContractKind contractKind;  // leases only
    double principal;
    double annualRate;
    short paymentCount;
    double instalment;
    double residual;
    short paymentsPerYear;
    PaymentTiming advanceCount;
    double balloonAmount;  // 0: no balloon payment
    UnknownItem unknown;
    double expected;   // the solved value as stored
    double tolerance;  // 0 for stored cents and counts; rates are stored unrounded
};

namespace loancases {
inline constexpr LoanKind kC = LoanKind::Compound, kS = LoanKind::Simple, kL = LoanKind::Lease;
inline constexpr ContractKind kLease = ContractKind::Lease, kHp = ContractKind::HirePurchase;
inline constexpr PaymentTiming kArr = PaymentTiming::Arrears, kAdv = PaymentTiming::Advance;
inline constexpr UnknownItem kP = UnknownItem::Principal, kRate = UnknownItem::Rate, kN = UnknownItem::Count,
                             kA = UnknownItem::Instalment, kR = UnknownItem::Residual;

inline constexpr LoanTestCase kLoanTestCases[] = {
    // name, kind, contract, P, rate, n, A, R, m, timing, balloon, unknown, expected, tolerance
    {"compound monthly instalment", kC, kHp, 1200, 10, 12, 0, 0, 12, kArr, 0, kA, 105.50, 0},
    {"compound rate", kC, kHp, 1200, 0, 12, 105.50, 0, 12, kArr, 0, kRate, 10.0018, 0.0005},
    {"compound count", kC, kHp, 1200, 10, 0, 105.50, 0, 12, kArr, 0, kN, 12, 0},
    {"compound principal", kC, kHp, 0, 10, 12, 105.50, 0, 12, kArr, 0, kP, 1200.01, 0},
    {"compound quarterly instalment", kC, kHp, 50000, 7.5, 20, 0, 0, 4, kArr, 0, kA, 3021.07, 0},
    {"simple monthly instalment", kS, kHp, 1000, 12, 12, 0, 0, 12, kArr, 0, kA, 93.33, 0},
    {"simple count", kS, kHp, 1000, 12, 0, 93.33, 0, 12, kArr, 0, kN, 12, 0},
    {"simple zero rate", kS, kHp, 1200, 0, 12, 0, 0, 12, kArr, 0, kA, 100, 0},
    {"simple rate", kS, kHp, 1000, 0, 12, 93.33, 0, 12, kArr, 0, kRate, 11.9959, 0.0005},
    {"lease in advance instalment", kL, kLease, 30000, 8, 36, 0, 5000, 12, kAdv, 0, kA, 811.33, 0},
    {"lease in advance residual", kL, kLease, 30000, 8, 36, 811.33, 0, 12, kAdv, 0, kR, 5000.15, 0},
    {"lease weekly in advance", kL, kLease, 15000, 6.5, 156, 0, 1500, 52, kAdv, 0, kA, 97.06, 0},
    {"hp arrears instalment", kL, kHp, 20000, 9, 48, 0, 0, 12, kArr, 0, kA, 497.70, 0},
    {"hp arrears principal", kL, kHp, 0, 9, 48, 497.70, 0, 12, kArr, 0, kP, 19999.97, 0},
    {"balloon instalment", kL, kHp, 10000, 8, 37, 0, 0, 12, kAdv, 2000, kA, 250.69, 0},
    {"balloon count", kL, kHp, 10000, 8, 0, 250, 0, 12, kAdv, 2000, kN, 37, 0},
    {"balloon principal", kL, kHp, 0, 8, 37, 250.69, 0, 12, kAdv, 2000, kP, 9999.97, 0},
};
}  // namespace loancases

using loancases::kLoanTestCases;

// The solved field of a case.
inline double SolvedValue(const LoanCase& loan, UnknownItem unknown) {
    switch (unknown) {
    case UnknownItem::Principal: return loan.principal;
    case UnknownItem::Rate: return loan.annualRate;
    case UnknownItem::Count: return loan.paymentCount;
    case UnknownItem::Instalment: return loan.instalment;
    case UnknownItem::Residual: return loan.residual;
    }
    return 0;
}

}  // namespace kaltor

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "loancases.h"
#include "loans/loansolver.h"
#include "shell/numbers.h"

namespace kaltor {
namespace {

LoanCase Loan(LoanKind kind, double principal, double rate, short count, double instalment, short perYear = 12) {
    LoanCase loan;
    loan.loanKind = kind;
    loan.principal = principal;
    loan.annualRate = rate;
    loan.paymentCount = count;
    loan.instalment = instalment;
    loan.paymentsPerYear = perYear;
    loan.advanceCount = PaymentTiming::Arrears;
    return loan;
}

LoanSolveResult Solve(LoanCase loan, UnknownItem unknown) {
    loan.unknown = unknown;
    return LoanSolver(loan);
}

double Required(const LoanCase& loan, double n) {
    const double i = loan.annualRate * 0.01 / loan.paymentsPerYear;
    return *RequiredInstalment(loan.loanKind, loan.principal, i, n, loan.residual, AdvancePayments(loan));
}

// ---- the closed forms, written out here on their own ---------------------------------

// Present value of n level payments of 1 in arrears at the periodic rate i.
double AnnuityFactor(double i, double n) { return (1 - std::pow(1 + i, -n)) / i; }

// The level instalment of a loan: for a lease k payments are made in advance and the
// residual falls due a period after the last payment; the others pay in arrears.
double ClosedFormInstalment(LoanKind kind, double principal, double i, double n, double residual, int advance) {
    if (kind == LoanKind::Simple) return principal * (1 + i * n) / n;
    if (kind == LoanKind::Compound) return principal / AnnuityFactor(i, n);
    return (principal - residual * std::pow(1 + i, -n)) / (advance + AnnuityFactor(i, n - advance));
}

double ClosedFormInstalment(const LoanCase& loan) {
    const double i = loan.annualRate / 100 / loan.paymentsPerYear;
    return ClosedFormInstalment(loan.loanKind, loan.principal, i, loan.paymentCount, loan.residual,
                                loan.advanceCount == PaymentTiming::Advance ? 1 : 0);
}

bool WholeCents(double value) { return std::fabs(value * 100 - std::round(value * 100)) < 1e-6; }

// Expected instalments computed apart from the solver: each is the principal, less the
// residual discounted from a period after the last payment, divided by the sum of the
// discount factors of the payment dates taken one by one, in 40-digit decimal arithmetic
// (Python's decimal module); the fractional count through exp and ln at the same precision.
// $1,000 at 12% a year over 12 months ($88.85) is the usual textbook amortisation example.
TEST(RequiredInstalment, EquationsOfTheThreeKinds) {
    struct Case {
        const char* name;
        LoanKind kind;
        double principal, rate, n, residual;
        short advance;
        double expected;
    };
    const double i10 = 0.1 / 12;
    const double i8 = 0.08 / 12;
    const Case cases[] = {
        {"compound 1000 at 12% monthly", LoanKind::Compound, 1000, 0.01, 12, 0, 0, 88.848788678341707},
        {"compound 1200 at 10% monthly", LoanKind::Compound, 1200, i10, 12, 0, 0, 105.49906467601151},
        // Flat interest: 1000 x 1% x 12 = 120 added, the total repaid in 12 equal parts.
        {"simple 1000 at 12% monthly", LoanKind::Simple, 1000, 0.01, 12, 0, 0, 93.333333333333333},
        {"simple at rate 0 is P/n", LoanKind::Simple, 1200, 0, 12, 0, 0, 100},
        {"lease in advance with residual", LoanKind::Lease, 30000, i8, 36, 5000, 1, 811.33357934017011},
        {"lease in arrears equals compound", LoanKind::Lease, 1200, i10, 12, 0, 0, 105.49906467601151},
        {"count need not be whole", LoanKind::Compound, 1000, 0.01, 10.5, 0, 0, 100.80054556613485},
        {"any other kind is compound", static_cast<LoanKind>(7), 1200, i10, 12, 0, 0, 105.49906467601151},
    };
    for (const Case& c : cases) {
        const auto a = RequiredInstalment(c.kind, c.principal, c.rate, c.n, c.residual, c.advance);
        ASSERT_TRUE(a.has_value()) << c.name;
        EXPECT_NEAR(*a, c.expected, 1e-9) << c.name;
    }
}

TEST(RequiredInstalment, UndefinedCases) {
    struct Case {
        const char* name;
        LoanKind kind;
        double rate, n;
        short advance;
    };
    const Case cases[] = {
        {"compound rate 0", LoanKind::Compound, 0, 12, 0},
        {"compound no payments", LoanKind::Compound, 0.01, 0, 0},
        {"simple no payments", LoanKind::Simple, 0.01, 0, 0},
        {"lease rate 0", LoanKind::Lease, 0, 12, 1},
        {"lease denominator 0 (one payment, all in advance)", LoanKind::Lease, 0.01, 0, 0},
        {"rate of -100% per period", LoanKind::Compound, -1, 12, 0},
        {"lease power beyond doubles", LoanKind::Lease, -0.999999, 9999, 0},
        {"compound power beyond doubles", LoanKind::Compound, -0.9, 9999, 0},
        {"rate not a number (no payments a year)", LoanKind::Compound, std::nan(""), 12, 0},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(RequiredInstalment(c.kind, 1000, c.rate, c.n, 0, c.advance).has_value()) << c.name;
}

TEST(LoanSolver, SolvesEachUnknownToTheDesignedRounding) {
    LoanCase lease = Loan(LoanKind::Lease, 30000, 8, 36, 0);
    lease.residual = 5000;
    lease.advanceCount = PaymentTiming::Advance;

    LoanCase leaseForResidual = lease;
    leaseForResidual.instalment = 811.33;

    struct Case {
        const char* name;
        LoanCase loan;
        UnknownItem unknown;
        double LoanCase::*field;
        double expected;
        double tolerance;
    };
    const Case cases[] = {
        {"compound instalment 1200 at 10%", Loan(LoanKind::Compound, 1200, 10, 12, 0), UnknownItem::Instalment,
         &LoanCase::instalment, 105.50, 0},
        {"simple instalment 1000 at 12%", Loan(LoanKind::Simple, 1000, 12, 12, 0), UnknownItem::Instalment,
         &LoanCase::instalment, 93.33, 0},
        {"simple at rate 0 is P/n", Loan(LoanKind::Simple, 1200, 0, 12, 0), UnknownItem::Instalment,
         &LoanCase::instalment, 100, 0},
        {"lease in advance with residual", lease, UnknownItem::Instalment, &LoanCase::instalment, 811.33, 0},
        {"principal to the cent", Loan(LoanKind::Compound, 0, 10, 12, 105.50), UnknownItem::Principal,
         &LoanCase::principal, 1200.01, 0},
        {"rate unrounded", Loan(LoanKind::Compound, 1200, 0, 12, 105.50), UnknownItem::Rate, &LoanCase::annualRate,
         10.0, 0.005},
        {"lease residual to the cent", leaseForResidual, UnknownItem::Residual, &LoanCase::residual, 5000.15, 0.01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LoanSolveResult r = Solve(c.loan, c.unknown);
        ASSERT_EQ(r.status, SolveStatus::Solved);
        EXPECT_NEAR(r.loan.*c.field, c.expected, c.tolerance + 1e-9);
        // Money fields come back in whole cents.
        for (double v : {r.loan.principal, r.loan.instalment, r.loan.residual}) EXPECT_TRUE(WholeCents(v)) << v;
    }
    // The solved rate is kept in full, not to 0.001.
    const LoanSolveResult rate = Solve(Loan(LoanKind::Compound, 1200, 0, 12, 105.50), UnknownItem::Rate);
    EXPECT_NE(rate.loan.annualRate, std::round(rate.loan.annualRate * 1000) / 1000);
}

TEST(LoanSolver, InstalmentRoundedWhateverTheUnknown) {
    struct Case {
        const char* name;
        LoanCase loan;
        UnknownItem unknown;
    };
    const Case cases[] = {
        {"principal unknown", Loan(LoanKind::Compound, 0, 10, 12, 105.4987), UnknownItem::Principal},
        {"rate unknown", Loan(LoanKind::Compound, 1200, 0, 12, 105.4987), UnknownItem::Rate},
        {"count unknown", Loan(LoanKind::Compound, 1200, 10, 0, 105.4987), UnknownItem::Count},
    };
    for (const Case& c : cases) {
        const LoanSolveResult r = Solve(c.loan, c.unknown);
        EXPECT_EQ(r.status, SolveStatus::Solved) << c.name;
        EXPECT_DOUBLE_EQ(r.loan.instalment, 105.50) << c.name;
    }
}

// A solved instalment is rounded to the cent once: a second rounding, as the other
// unknowns get, would change nothing. Cents of its own result must be that result, bit
// for bit, across the magnitudes an instalment takes, the half cents above all.
TEST(LoanSolver, InstalmentRoundedOnceIsRoundedForGood) {
    std::mt19937_64 random(20240701);
    std::uniform_real_distribution<double> mantissa(1, 10);
    std::uniform_int_distribution<int> power(-3, 11);
    std::uniform_int_distribution<long long> cents(0, 99'999'999'999'999);
    for (int n = 0; n < 1'000'000; ++n) {
        const double x = n % 2 == 0 ? mantissa(random) * std::pow(10.0, power(random)) * (n % 4 == 0 ? -1 : 1)
                                    : (static_cast<double>(cents(random)) + 0.5) / 100;  // half a cent
        const double once = Cents(x);
        if (std::fabs(once) >= 1e12) continue;
        ASSERT_EQ(Cents(once), once) << std::hexfloat << x;
    }
    // Through the solver: an everyday payment, and one so large that the second rounding
    // moves it (37,437,430,619,807.8359 rounds to ...807.84375, and that to ...807.8516).
    const struct {
        double principal;
        double instalment;
    } cases[] = {{1200, 105.50}, {425'832'370'000'000, 37'437'430'619'807.851562}};
    for (const auto& c : cases) {
        const LoanSolveResult r = Solve(Loan(LoanKind::Compound, c.principal, 10, 12, 0), UnknownItem::Instalment);
        ASSERT_EQ(r.status, SolveStatus::Solved);
        EXPECT_EQ(r.loan.instalment, Cents(Cents(Required(r.loan, 12)))) << c.principal;
        EXPECT_NEAR(r.loan.instalment, c.instalment, 0.001) << c.principal;
    }
}

TEST(LoanSolver, CountRoundsHalfUp) {
    struct Case {
        double realCount;
        short expected;
    };
    const Case cases[] = {{35.45, 35}, {35.52, 36}, {36.3, 36}, {12.0, 12}};
    for (const Case& c : cases) {
        LoanCase loan = Loan(LoanKind::Compound, 10000, 12, 0, 0);
        loan.instalment = Required(loan, c.realCount);
        const LoanSolveResult r = Solve(loan, UnknownItem::Count);
        EXPECT_EQ(r.status, SolveStatus::Solved) << c.realCount;
        EXPECT_EQ(r.loan.paymentCount, c.expected) << c.realCount;
    }
}

TEST(LoanSolver, BalloonSearchesOnTheReducedLoan) {
    // 35 level payments in arrears on 10000 - 2000, the balloon first.
    LoanCase level = Loan(LoanKind::Lease, 8000, 9, 35, 0);
    const double instalment = std::round(Required(level, 35) * 100) / 100;

    LoanCase loan = Loan(LoanKind::Lease, 10000, 9, 0, instalment);
    loan.balloon = true;
    loan.balloonAmount = 2000;
    loan.advanceCount = PaymentTiming::Advance;  // ignored while there is a balloon
    LoanSolveResult r = Solve(loan, UnknownItem::Count);
    ASSERT_EQ(r.status, SolveStatus::Solved);
    EXPECT_EQ(r.loan.paymentCount, 36);
    EXPECT_DOUBLE_EQ(r.loan.principal, 10000);
    EXPECT_EQ(r.loan.advanceCount, PaymentTiming::Advance);

    loan.paymentCount = 36;
    loan.principal = 0;
    r = Solve(loan, UnknownItem::Principal);
    ASSERT_EQ(r.status, SolveStatus::Solved);
    const double i = 0.09 / 12;
    EXPECT_NEAR(r.loan.principal, 2000 + instalment * AnnuityFactor(i, 35), 0.01);
    EXPECT_EQ(r.loan.paymentCount, 36);

    loan.principal = 10000;
    loan.instalment = 0;
    r = Solve(loan, UnknownItem::Instalment);
    EXPECT_DOUBLE_EQ(r.loan.instalment, instalment);
}

// Loans over every frequency, paid in arrears or in advance, with and without a
// residual, up to n x i = 10: the search range of the instalment used to end short of
// the answer from n x i of about 5, and a stop short of the exact root put some
// instalments a cent out. Each answer is held to the closed form worked here.
TEST(LoanSolver, AgreesWithTheClosedFormUpToTenTimesTheRate) {
    struct Shape {
        const char* name;
        LoanKind kind;
        PaymentTiming timing;
        double residualShare;  // of the principal
    };
    const Shape shapes[] = {
        {"compound", LoanKind::Compound, PaymentTiming::Arrears, 0},
        {"lease in arrears", LoanKind::Lease, PaymentTiming::Arrears, 0},
        {"lease in advance", LoanKind::Lease, PaymentTiming::Advance, 0},
        {"lease in arrears with a residual", LoanKind::Lease, PaymentTiming::Arrears, 0.2},
        {"lease in advance with a residual", LoanKind::Lease, PaymentTiming::Advance, 0.35},
    };
    const short frequencies[] = {1, 2, 4, 12, 24, 26, 52, 365};
    const double rates[] = {6.5, 17, 20, 45};
    const double rateTimesCount[] = {0.5, 3, 5, 7.5, 10};
    int checked = 0;
    for (const Shape& shape : shapes) {
        for (short m : frequencies) {
            for (double rate : rates) {
                for (double target : rateTimesCount) {
                    const double i = rate / 100 / m;
                    const double n = std::round(target / i);
                    if (n < 2 || n > 9999) continue;
                    LoanCase loan = Loan(shape.kind, 250000, rate, static_cast<short>(n), 0, m);
                    loan.advanceCount = shape.timing;
                    loan.residual = std::round(250000 * shape.residualShare);
                    SCOPED_TRACE(testing::Message() << shape.name << ", " << m << " a year at " << rate << "%, n = "
                                                    << n);
                    const double exact = ClosedFormInstalment(loan);

                    const LoanSolveResult r = Solve(loan, UnknownItem::Instalment);
                    ASSERT_EQ(r.status, SolveStatus::Solved);
                    EXPECT_TRUE(WholeCents(r.loan.instalment)) << r.loan.instalment;
                    EXPECT_LE(std::fabs(r.loan.instalment - exact), 0.005 + 1e-9) << exact;
                    ++checked;

                    // The instalment, as the box holds it, brings back each other quantity.
                    LoanCase given = loan;
                    given.instalment = r.loan.instalment;
                    const double iGiven = given.annualRate / 100 / m;
                    const int k = AdvancePayments(given);
                    const auto needs = [&](double principal, double periodic, double count, double residual) {
                        return ClosedFormInstalment(shape.kind, principal, periodic, count, residual, k);
                    };
                    // The search stops within 0.0001 of the instalment, and the amount it finds is
                    // then kept to the cent, which moves the instalment by half a cent's worth.
                    const auto within = [](double slope) { return 0.0001 + 0.005 * std::fabs(slope) + 1e-9; };

                    const LoanSolveResult principal = Solve(given, UnknownItem::Principal);
                    ASSERT_EQ(principal.status, SolveStatus::Solved) << "principal";
                    EXPECT_NEAR(needs(principal.loan.principal, iGiven, n, given.residual), given.instalment,
                                within(needs(1, iGiven, n, 0)));

                    const LoanSolveResult solvedRate = Solve(given, UnknownItem::Rate);
                    ASSERT_EQ(solvedRate.status, SolveStatus::Solved) << "rate";
                    EXPECT_NEAR(needs(250000, solvedRate.loan.annualRate / 100 / m, n, given.residual),
                                given.instalment, within(0));

                    // A count is whatever whole number the real root rounds to.
                    const LoanSolveResult count = Solve(given, UnknownItem::Count);
                    ASSERT_EQ(count.status, SolveStatus::Solved) << "count";
                    const double below = needs(250000, iGiven, count.loan.paymentCount - 0.5, given.residual);
                    const double above = needs(250000, iGiven, count.loan.paymentCount + 0.5, given.residual);
                    EXPECT_LE(given.instalment, below + within(0)) << count.loan.paymentCount;
                    EXPECT_GE(given.instalment, above - within(0)) << count.loan.paymentCount;

                    if (shape.kind == LoanKind::Lease) {
                        const LoanSolveResult residual = Solve(given, UnknownItem::Residual);
                        ASSERT_EQ(residual.status, SolveStatus::Solved) << "residual";
                        EXPECT_NEAR(needs(250000, iGiven, n, residual.loan.residual), given.instalment,
                                    within(needs(0, iGiven, n, 1)));
                    }
                }
            }
        }
    }
    EXPECT_GT(checked, 400);
}

// The loans the search used to miss: the answer lay past the designed end of its range.
TEST(LoanSolver, FindsAnswersBeyondTheDesignedRange) {
    struct Case {
        const char* name;
        LoanCase loan;
        UnknownItem unknown;
        double expected;
        double tolerance;
    };
    // 30 years monthly at 17 %, 25 years at 20 %, 9,999 monthly payments at 6.5 %.
    const LoanCase thirtyYears = Loan(LoanKind::Compound, 300000, 17, 360, 0);
    const LoanCase twentyFiveYears = Loan(LoanKind::Compound, 300000, 20, 300, 0);
    const LoanCase longest = Loan(LoanKind::Compound, 300000, 6.5, 9999, 0);
    // A residual above five times the payments, and a principal below it.
    LoanCase largeResidual = Loan(LoanKind::Lease, 30000, 8, 36, 811.33, 1);
    largeResidual.advanceCount = PaymentTiming::Advance;
    LoanCase residualAbovePayments = Loan(LoanKind::Lease, 0, 8, 12, 100);
    residualAbovePayments.residual = 5000;
    // 3,000 weekly payments: past the 2,000 the count's range used to stop at.
    LoanCase manyPayments = Loan(LoanKind::Compound, 100000, 5, 0, 0, 52);
    manyPayments.instalment = std::round(ClosedFormInstalment(LoanKind::Compound, 100000, 0.05 / 52, 3000, 0, 0) * 100) / 100;

    const double i17 = 0.17 / 12, i20 = 0.20 / 12, i65 = 0.065 / 12;
    const Case cases[] = {
        {"30-year monthly loan at 17%", thirtyYears, UnknownItem::Instalment, 300000 / AnnuityFactor(i17, 360), 0.005},
        {"25-year monthly loan at 20%", twentyFiveYears, UnknownItem::Instalment, 300000 / AnnuityFactor(i20, 300),
         0.005},
        {"9,999 monthly payments at 6.5%", longest, UnknownItem::Instalment, 300000 / AnnuityFactor(i65, 9999), 0.005},
        // The search stops within 0.0001 of the instalment, which a residual 36 years off
        // moves by only 0.005 a dollar.
        {"residual beyond five times the payments", largeResidual, UnknownItem::Residual,
         (30000 - 811.33 * (1 + AnnuityFactor(0.08, 35))) * std::pow(1.08, 36), 0.03},
        {"principal with a residual above the payments", residualAbovePayments, UnknownItem::Principal,
         100 * AnnuityFactor(0.08 / 12, 12) + 5000 * std::pow(1 + 0.08 / 12, -12), 0.01},
        {"3,000 weekly payments", manyPayments, UnknownItem::Count, 3000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LoanSolveResult r = Solve(c.loan, c.unknown);
        ASSERT_EQ(r.status, SolveStatus::Solved);
        EXPECT_NEAR(SolvedValue(r.loan, c.unknown), c.expected, c.tolerance + 1e-9);
    }
}

TEST(LoanSolver, NoSolutionClearsTheUnknown) {
    LoanCase tooLittle = Loan(LoanKind::Compound, 1000, 0, 12, 80);  // 12 x 80 < 1000: no positive rate fits
    LoanCase beyondTheBox = Loan(LoanKind::Compound, 10000, 1.2, 0, 0);
    beyondTheBox.instalment = Required(beyondTheBox, 12000);  // more payments than the count box holds
    LoanCase residualOutsideLease = Loan(LoanKind::Compound, 1200, 10, 12, 105.50);
    residualOutsideLease.residual = 300;
    // The principal of 12.50 is gone before the first instalment of 604.47: no payment at all.
    const LoanCase noPayment = Loan(LoanKind::Compound, 12.50, 7.5, 0, 604.47);

    struct Case {
        const char* name;
        LoanCase loan;
        UnknownItem unknown;
        SolveStatus status;
    };
    const Case cases[] = {
        {"compound at rate 0", Loan(LoanKind::Compound, 1200, 0, 12, 55), UnknownItem::Instalment,
         SolveStatus::NoSolution},
        {"lease at rate 0", Loan(LoanKind::Lease, 1200, 0, 12, 55), UnknownItem::Instalment, SolveStatus::NoSolution},
        {"instalments below the principal", tooLittle, UnknownItem::Rate, SolveStatus::NoBracket},
        {"count beyond the box", beyondTheBox, UnknownItem::Count, SolveStatus::NoBracket},
        {"no payments", Loan(LoanKind::Compound, 1200, 10, 0, 55), UnknownItem::Principal, SolveStatus::NoSolution},
        {"residual outside the lease kind", residualOutsideLease, UnknownItem::Residual, SolveStatus::NoBracket},
        {"a count of 0", noPayment, UnknownItem::Count, SolveStatus::NoSolution},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoanCase loan = c.loan;
        if (c.unknown == UnknownItem::Count) loan.paymentCount = 25;  // left from an earlier case
        const LoanSolveResult r = Solve(loan, c.unknown);
        EXPECT_EQ(r.status, c.status);
        EXPECT_TRUE(IsNoSolution(r.status));
        EXPECT_EQ(SolvedValue(r.loan, c.unknown), 0);
    }
}

TEST(LoanSolver, NoSolutionKeepsTheOtherFields) {
    LoanCase loan = Loan(LoanKind::Lease, 10000, 0, 12, 700);
    loan.balloon = true;
    loan.balloonAmount = 1000;
    loan.residual = 50;
    const LoanSolveResult r = Solve(loan, UnknownItem::Instalment);
    EXPECT_EQ(r.status, SolveStatus::NoSolution);
    EXPECT_EQ(r.loan.instalment, 0);
    EXPECT_EQ(r.loan.principal, 10000);
    EXPECT_EQ(r.loan.paymentCount, 12);
    EXPECT_EQ(r.loan.residual, 50);

    loan.annualRate = 10;
    EXPECT_EQ(Solve(loan, UnknownItem::Instalment).status, SolveStatus::Solved);
}

TEST(LoanSolver, ArithmeticFailureKeepsTheCase) {
    struct Case {
        const char* name;
        LoanCase loan;
        UnknownItem unknown;
    };
    const Case cases[] = {
        {"instalment beyond single precision", Loan(LoanKind::Compound, 1e300, 10, 12, 0), UnknownItem::Instalment},
        {"range beyond doubles", Loan(LoanKind::Compound, 0, 10, 12, 1e308), UnknownItem::Principal},
        {"principal not a number", Loan(LoanKind::Compound, std::nan(""), 10, 12, 0), UnknownItem::Instalment},
        {"infinite instalment", Loan(LoanKind::Compound, 0, 10, 12, HUGE_VAL), UnknownItem::Principal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LoanSolveResult r = Solve(c.loan, c.unknown);
        EXPECT_EQ(r.status, SolveStatus::Overflow);
        EXPECT_EQ(r.loan.paymentCount, c.loan.paymentCount);
        EXPECT_EQ(r.loan.instalment, c.loan.instalment);
        EXPECT_EQ(std::isnan(r.loan.principal), std::isnan(c.loan.principal));
        if (!std::isnan(c.loan.principal)) {
            EXPECT_EQ(r.loan.principal, c.loan.principal);
        }
    }
}

// Whatever the boxes accept, the search ends with a sane case within its budget.
TEST(LoanSolver, EndsForExtremeInputs) {
    const double amounts[] = {1e14, -1e14, 0, 0.01, -250};
    const double rates[] = {999.999, 0.001, 0, -999.999, -10};
    const short counts[] = {9999, 1, 0, -12};
    const short frequencies[] = {365, 1};
    for (LoanKind kind : {LoanKind::Compound, LoanKind::Simple, LoanKind::Lease})
        for (int u = 1; u <= 5; ++u)
            for (double amount : amounts)
                for (double rate : rates)
                    for (short count : counts)
                        for (short perYear : frequencies) {
                            const auto unknown = static_cast<UnknownItem>(u);
                            LoanCase loan = Loan(kind, amount, rate, count, amount / 10, perYear);
                            loan.residual = amount / 100;
                            loan.advanceCount = kind == LoanKind::Lease ? PaymentTiming::Advance : PaymentTiming::Arrears;
                            const LoanSolveResult r = Solve(loan, unknown);
                            SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(kind) << " unknown " << u
                                                            << " amount " << amount << " rate " << rate
                                                            << " count " << count << " m " << perYear);
                            ASSERT_LE(r.evaluations, kMaxBisections + kMaxRangeWidenings + 2);
                            for (double v : {r.loan.principal, r.loan.annualRate, r.loan.instalment,
                                             r.loan.residual})
                                EXPECT_TRUE(std::isfinite(v));
                            if (r.status == SolveStatus::Solved && unknown == UnknownItem::Count) {
                                EXPECT_GE(r.loan.paymentCount, 1);
                                EXPECT_LE(r.loan.paymentCount, 9999);
                            }
                        }
}

// A search that closes in on an answer no figure can reach is told apart from a range
// that never held one: a loan of 10,000,000,000,000 repaid in one payment of
// 123,456,789,012,345 needs a rate of about 1,134.57 % a year, and the instalment it
// needs moves by more than a cent from one rate a double can hold to the next.
TEST(LoanSolver, BudgetSpentWhenNoFigureMeetsTheInstalment) {
    const LoanCase loan = Loan(LoanKind::Compound, 1e13, 0, 1, 123456789012345, 1);
    const double rate = 100 * (loan.instalment / loan.principal - 1);  // A = P (1 + i) for one payment
    const double instalmentPerPercent = loan.principal / 100;
    ASSERT_GT(instalmentPerPercent * (std::nextafter(rate, DBL_MAX) - rate), 0.01);

    const LoanSolveResult r = Solve(loan, UnknownItem::Rate);
    EXPECT_EQ(r.status, SolveStatus::BudgetSpent);
    EXPECT_TRUE(IsNoSolution(r.status));
    EXPECT_EQ(r.loan.annualRate, 0);
}

TEST(LoanSolver, LargeAmountsStillSolveWhereTheToleranceCanBeMet) {
    const LoanSolveResult r = Solve(Loan(LoanKind::Compound, 1e9, 7.5, 360, 0), UnknownItem::Instalment);
    ASSERT_EQ(r.status, SolveStatus::Solved);
    EXPECT_NEAR(r.loan.instalment, 1e9 / AnnuityFactor(7.5 * 0.01 / 12, 360), 0.005);
}

TEST(LoanCanCalculate, TheFiguresEachUnknownIsFoundFrom) {
    struct Case {
        const char* name;
        UnknownItem unknown;
        double principal;
        short count;
        double instalment;
        bool expected;
    };
    const Case cases[] = {
        {"principal from count and instalment", UnknownItem::Principal, 0, 12, 100, true},
        {"principal without a count", UnknownItem::Principal, 1000, 0, 100, false},
        {"principal without an instalment", UnknownItem::Principal, 1000, 12, 0, false},
        {"count from instalment and principal", UnknownItem::Count, 1000, 0, 100, true},
        {"count without an instalment", UnknownItem::Count, 1000, 12, 0, false},
        {"count without a principal", UnknownItem::Count, 0, 12, 100, false},
        {"instalment from principal and count", UnknownItem::Instalment, 1000, 12, 0, true},
        {"instalment without a principal", UnknownItem::Instalment, 0, 12, 100, false},
        {"instalment without a count", UnknownItem::Instalment, 1000, 0, 100, false},
        {"a negative principal still counts", UnknownItem::Instalment, -1000, 12, 0, true},
        {"the rate is always offered", UnknownItem::Rate, 0, 0, 0, true},
        {"the residual is always offered", UnknownItem::Residual, 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        LoanCase loan = Loan(LoanKind::Compound, c.principal, 10, c.count, c.instalment);
        loan.unknown = c.unknown;
        EXPECT_EQ(LoanCanCalculate(loan), c.expected) << c.name;
    }
}

TEST(LoanTotalInterest, PaymentsLessPrincipalWithTheLeaseExtras) {
    struct Case {
        const char* name;
        LoanKind kind;
        bool balloon;
        double balloonAmount, residual;
        double expected;
    };
    // 12 payments of 105.50 on 1200.
    const Case cases[] = {
        {"compound", LoanKind::Compound, false, 0, 0, 66},
        {"simple", LoanKind::Simple, false, 0, 0, 66},
        {"a compound loan ignores lease figures", LoanKind::Compound, true, 500, 300, 66},
        {"lease without extras", LoanKind::Lease, false, 0, 0, 66},
        {"lease residual is still owed", LoanKind::Lease, false, 0, 300, 366},
        {"lease balloon replaces one payment", LoanKind::Lease, true, 500, 0, 460.5},
        {"lease balloon and residual", LoanKind::Lease, true, 500, 300, 760.5},
    };
    for (const Case& c : cases) {
        LoanCase loan = Loan(c.kind, 1200, 10, 12, 105.50);
        loan.balloon = c.balloon;
        loan.balloonAmount = c.balloonAmount;
        loan.residual = c.residual;
        EXPECT_NEAR(LoanTotalInterest(loan), c.expected, 1e-9) << c.name;
        EXPECT_DOUBLE_EQ(ShownLoanTotalInterest(loan), c.expected) << c.name;
    }
}

TEST(ShownLoanTotalInterest, FourDecimalsAndNoNegativeZero) {
    struct Case {
        const char* name;
        double principal;
        short count;
        double instalment;
        double expected;
    };
    const Case cases[] = {
        {"binary noise above 0", 0.3, 3, 0.1, 0},
        {"a shortfall under half a ten-thousandth", 1000, 7, 142.857142, 0},
        {"kept to four decimals", 100, 3, 33.33337, 0.0001},
        {"a real loss stays negative", 1000, 7, 142.85, -0.05},
    };
    for (const Case& c : cases) {
        const LoanCase loan = Loan(LoanKind::Compound, c.principal, 10, c.count, c.instalment);
        const double shown = ShownLoanTotalInterest(loan);
        EXPECT_NEAR(shown, c.expected, 1e-12) << c.name;
        EXPECT_EQ(std::signbit(shown), c.expected < 0) << c.name;
    }
}

}  // namespace
}  // namespace kaltor

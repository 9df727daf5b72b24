#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "loans/loansolver.h"
#include "recordingplatform.h"
#include "shell/messages.h"
#include "shell/session.h"

namespace kaltor {
namespace {

LoanCase Loan(short kind, double principal, double rate, short count, double instalment, short perYear = 12) {
    LoanCase loan;
    loan.loanKind = kind;
    loan.principal = principal;
    loan.annualRate = rate;
    loan.paymentCount = count;
    loan.instalment = instalment;
    loan.paymentsPerYear = perYear;
    return loan;
}

double Required(short kind, const LoanCase& loan, double n) {
    const double i = loan.annualRate * 0.01 / loan.paymentsPerYear;
    return *RequiredInstalment(kind, loan.principal, i, n, loan.residual, loan.advanceCount);
}

TEST(RequiredInstalment, EquationsOfTheThreeKinds) {
    struct Case {
        const char* name;
        short kind;
        double principal, rate, n, residual;
        short advance;
        double expected;
    };
    const double i10 = 0.1 / 12;
    const double i8 = 0.08 / 12;
    const Case cases[] = {
        // Worked figures of the loan windows.
        {"compound 1200 at 10% monthly", kCompoundLoan, 1200, i10, 12, 0, 0,
         1200 * i10 / (1 - std::pow(1 + i10, -12))},
        {"simple 1000 at 12% monthly", kSimpleLoan, 1000, 0.01, 12, 0, 0, (1000 + 1000 * 0.01 * 12) / 12},
        {"simple at rate 0 is P/n", kSimpleLoan, 1200, 0, 12, 0, 0, 100},
        {"lease in advance with residual", kLeaseLoan, 30000, i8, 36, 5000, 1,
         (30000 - 5000 * std::pow(1 + i8, -36)) / (1 + (1 - std::pow(1 + i8, -35)) / i8)},
        {"lease in arrears equals compound", kLeaseLoan, 1200, i10, 12, 0, 0,
         1200 * i10 / (1 - std::pow(1 + i10, -12))},
        {"count need not be whole", kCompoundLoan, 1000, 0.01, 10.5, 0, 0,
         1000 * 0.01 / (1 - std::pow(1.01, -10.5))},
        {"any other kind is compound", 7, 1200, i10, 12, 0, 0, 1200 * i10 / (1 - std::pow(1 + i10, -12))},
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
        short kind;
        double rate, n;
        short advance;
    };
    const Case cases[] = {
        {"compound rate 0", kCompoundLoan, 0, 12, 0},
        {"compound no payments", kCompoundLoan, 0.01, 0, 0},
        {"simple no payments", kSimpleLoan, 0.01, 0, 0},
        {"lease rate 0", kLeaseLoan, 0, 12, 1},
        {"lease denominator 0 (one payment, all in advance)", kLeaseLoan, 0.01, 0, 0},
        {"rate of -100% per period", kCompoundLoan, -1, 12, 0},
        {"lease power beyond doubles", kLeaseLoan, -0.999999, 9999, 0},
        {"compound power beyond doubles", kCompoundLoan, -0.9, 9999, 0},
        {"rate not a number (no payments a year)", kCompoundLoan, std::nan(""), 12, 0},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(RequiredInstalment(c.kind, 1000, c.rate, c.n, 0, c.advance).has_value()) << c.name;
}

class LoanSolverTest : public ::testing::Test {
protected:
    SessionState session;
    RecordingPlatform platform;

    void Solve(const LoanCase& loan, short unknown) {
        session.loan = loan;
        LoanSolver(session, platform, loan.loanKind, unknown);
    }
    void ExpectSolvedQuietly() {
        EXPECT_EQ(session.loan.noSolution, 0);
        EXPECT_TRUE(platform.messages.empty());
        EXPECT_EQ(platform.beeps, 0);
    }
    void ExpectNoSolutionMessage() {
        EXPECT_EQ(session.loan.noSolution, 1);
        ASSERT_EQ(platform.messages.size(), 1u);
        EXPECT_EQ(platform.messages[0].kind, MessageKind::Warning);
        EXPECT_EQ(platform.messages[0].buttons, MessageButtons::Ok);
        EXPECT_EQ(platform.messages[0].title, "");  // the platform's default title, not MessageTitle
        EXPECT_EQ(platform.messages[0].text, "No Solution Possible - Check Input Data");
        EXPECT_EQ(platform.beeps, 1);
    }
};

TEST_F(LoanSolverTest, SolvesEachUnknownToTheDesignedRounding) {
    LoanCase lease = Loan(kLeaseLoan, 30000, 8, 36, 0);
    lease.residual = 5000;
    lease.advanceCount = 1;

    LoanCase leaseForResidual = lease;
    leaseForResidual.instalment = 811.33;

    struct Case {
        const char* name;
        LoanCase loan;
        short unknown;
        double LoanCase::*field;
        double expected;
        double tolerance;
    };
    const Case cases[] = {
        {"compound instalment 1200 at 10%", Loan(kCompoundLoan, 1200, 10, 12, 0), kUnknownInstalment,
         &LoanCase::instalment, 105.50, 0},
        {"simple instalment 1000 at 12%", Loan(kSimpleLoan, 1000, 12, 12, 0), kUnknownInstalment,
         &LoanCase::instalment, 93.33, 0},
        {"simple at rate 0 is P/n", Loan(kSimpleLoan, 1200, 0, 12, 0), kUnknownInstalment, &LoanCase::instalment,
         100, 0},
        {"lease in advance with residual", lease, kUnknownInstalment, &LoanCase::instalment, 811.33, 0},
        {"principal to the cent", Loan(kCompoundLoan, 0, 10, 12, 105.50), kUnknownPrincipal,
         &LoanCase::principal, 1200.01, 0},
        {"rate unrounded", Loan(kCompoundLoan, 1200, 0, 12, 105.50), kUnknownRate, &LoanCase::annualRate, 10.0,
         0.005},
        {"lease residual to the cent", leaseForResidual, kUnknownResidual, &LoanCase::residual, 5000.15, 0.01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform.Clear();
        Solve(c.loan, c.unknown);
        ExpectSolvedQuietly();
        EXPECT_NEAR(session.loan.*c.field, c.expected, c.tolerance + 1e-9);
        // Money fields come back in whole cents.
        for (double v : {session.loan.principal, session.loan.instalment, session.loan.residual})
            EXPECT_NEAR(v * 100, std::round(v * 100), 1e-6);
    }
    // The solved rate is kept in full, not to 0.001.
    Solve(Loan(kCompoundLoan, 1200, 0, 12, 105.50), kUnknownRate);
    EXPECT_NE(session.loan.annualRate, std::round(session.loan.annualRate * 1000) / 1000);
}

TEST_F(LoanSolverTest, InstalmentRoundedWhateverTheUnknown) {
    struct Case {
        const char* name;
        LoanCase loan;
        short unknown;
    };
    const Case cases[] = {
        {"principal unknown", Loan(kCompoundLoan, 0, 10, 12, 105.4987), kUnknownPrincipal},
        {"rate unknown", Loan(kCompoundLoan, 1200, 0, 12, 105.4987), kUnknownRate},
        {"count unknown", Loan(kCompoundLoan, 1200, 10, 0, 105.4987), kUnknownCount},
    };
    for (const Case& c : cases) {
        Solve(c.loan, c.unknown);
        EXPECT_EQ(session.loan.noSolution, 0) << c.name;
        EXPECT_DOUBLE_EQ(session.loan.instalment, 105.50) << c.name;
    }
}

TEST_F(LoanSolverTest, CountRoundsHalfUp) {
    struct Case {
        double realCount;
        short expected;
    };
    const Case cases[] = {{35.45, 35}, {35.52, 36}, {36.3, 36}, {12.0, 12}};
    for (const Case& c : cases) {
        LoanCase loan = Loan(kCompoundLoan, 10000, 12, 0, 0);
        loan.instalment = Required(kCompoundLoan, loan, c.realCount);
        Solve(loan, kUnknownCount);
        EXPECT_EQ(session.loan.paymentCount, c.expected) << c.realCount;
        EXPECT_EQ(session.loan.noSolution, 0) << c.realCount;
    }
}

TEST_F(LoanSolverTest, BalloonSearchesOnTheReducedLoan) {
    // 35 level payments in arrears on 10000 - 2000, the balloon first.
    LoanCase level = Loan(kLeaseLoan, 8000, 9, 35, 0);
    const double instalment = std::round(Required(kLeaseLoan, level, 35) * 100) / 100;

    LoanCase loan = Loan(kLeaseLoan, 10000, 9, 0, instalment);
    loan.balloon = "Y";
    loan.balloonAmount = 2000;
    loan.advanceCount = 1;  // ignored while there is a balloon
    Solve(loan, kUnknownCount);
    ExpectSolvedQuietly();
    EXPECT_EQ(session.loan.paymentCount, 36);
    EXPECT_DOUBLE_EQ(session.loan.principal, 10000);
    EXPECT_EQ(session.loan.advanceCount, 1);

    loan.paymentCount = 36;
    loan.principal = 0;
    Solve(loan, kUnknownPrincipal);
    ExpectSolvedQuietly();
    const double i = 0.09 / 12;
    EXPECT_NEAR(session.loan.principal, 2000 + instalment * (1 - std::pow(1 + i, -35)) / i, 0.01);
    EXPECT_EQ(session.loan.paymentCount, 36);

    loan.principal = 10000;
    loan.instalment = 0;
    Solve(loan, kUnknownInstalment);
    EXPECT_DOUBLE_EQ(session.loan.instalment, instalment);
}

TEST_F(LoanSolverTest, NoSolutionClearsTheUnknown) {
    LoanCase tooLittle = Loan(kCompoundLoan, 1000, 0, 12, 80);  // 12 x 80 < 1000: no positive rate fits
    LoanCase beyond2000 = Loan(kCompoundLoan, 10000, 1.2, 0, 0);
    beyond2000.instalment = Required(kCompoundLoan, beyond2000, 2500);
    LoanCase residualOutsideLease = Loan(kCompoundLoan, 1200, 10, 12, 105.50);
    residualOutsideLease.residual = 300;

    struct Case {
        const char* name;
        LoanCase loan;
        short unknown;
        double LoanCase::*field;  // null for the count
    };
    const Case cases[] = {
        {"compound at rate 0", Loan(kCompoundLoan, 1200, 0, 12, 55), kUnknownInstalment, &LoanCase::instalment},
        {"lease at rate 0", Loan(kLeaseLoan, 1200, 0, 12, 55), kUnknownInstalment, &LoanCase::instalment},
        {"instalments below the principal", tooLittle, kUnknownRate, &LoanCase::annualRate},
        {"count beyond 2000", beyond2000, kUnknownCount, nullptr},
        {"no payments", Loan(kCompoundLoan, 1200, 10, 0, 55), kUnknownPrincipal, &LoanCase::principal},
        {"residual outside the lease kind", residualOutsideLease, kUnknownResidual, &LoanCase::residual},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform.Clear();
        Solve(c.loan, c.unknown);
        ExpectNoSolutionMessage();
        if (c.field != nullptr)
            EXPECT_EQ(session.loan.*c.field, 0);
        else
            EXPECT_EQ(session.loan.paymentCount, 0);
    }
}

TEST_F(LoanSolverTest, NoSolutionKeepsTheOtherFields) {
    LoanCase loan = Loan(kLeaseLoan, 10000, 0, 12, 700);
    loan.balloon = "Y";
    loan.balloonAmount = 1000;
    loan.residual = 50;
    loan.noSolution = 1;  // left from an earlier call: cleared on entry
    Solve(loan, kUnknownInstalment);
    ExpectNoSolutionMessage();
    EXPECT_EQ(session.loan.instalment, 0);
    EXPECT_EQ(session.loan.principal, 10000);
    EXPECT_EQ(session.loan.paymentCount, 12);
    EXPECT_EQ(session.loan.residual, 50);

    loan.annualRate = 10;
    platform.Clear();
    Solve(loan, kUnknownInstalment);
    ExpectSolvedQuietly();
}

TEST_F(LoanSolverTest, ArithmeticFailureShowsTheErrorAndKeepsTheCase) {
    struct Case {
        const char* name;
        LoanCase loan;
        short unknown;
    };
    const Case cases[] = {
        {"difference beyond single precision", Loan(kCompoundLoan, 1e300, 10, 12, 0), kUnknownInstalment},
        {"bracket beyond doubles", Loan(kCompoundLoan, 1e308, 10, 12, 0), kUnknownInstalment},
        {"principal not a number", Loan(kCompoundLoan, std::nan(""), 10, 12, 0), kUnknownInstalment},
        {"infinite instalment", Loan(kCompoundLoan, 0, 10, 12, HUGE_VAL), kUnknownPrincipal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform.Clear();
        Solve(c.loan, c.unknown);
        ASSERT_EQ(platform.messages.size(), 1u);
        EXPECT_EQ(platform.messages[0].kind, MessageKind::Error);
        EXPECT_EQ(platform.messages[0].title, "KALTOR Message");
        EXPECT_EQ(platform.messages[0].text, ErrorOccurredText(6));
        EXPECT_EQ(platform.beeps, 1);
        EXPECT_EQ(session.loan.noSolution, 0);
        EXPECT_EQ(session.loan.paymentCount, c.loan.paymentCount);
        EXPECT_EQ(session.loan.instalment, c.loan.instalment);
        EXPECT_EQ(std::isnan(session.loan.principal), std::isnan(c.loan.principal));
        if (!std::isnan(c.loan.principal)) {
            EXPECT_EQ(session.loan.principal, c.loan.principal);
        }
    }
}

// Whatever the boxes accept, the search ends with a sane case: the bracket is halved
// until it cannot be halved any more, so it can never run away.
TEST(SolveLoan, EndsForExtremeInputs) {
    const double amounts[] = {1e14, -1e14, 0, 0.01, -250};
    const double rates[] = {999.999, 0.001, 0, -999.999, -10};
    const short counts[] = {9999, 1, 0, -12};
    const short frequencies[] = {365, 1};
    for (short kind : {kCompoundLoan, kSimpleLoan, kLeaseLoan})
        for (short unknown = kUnknownPrincipal; unknown <= kUnknownResidual; ++unknown)
            for (double amount : amounts)
                for (double rate : rates)
                    for (short count : counts)
                        for (short perYear : frequencies) {
                            LoanCase loan = Loan(kind, amount, rate, count, amount / 10, perYear);
                            loan.residual = amount / 100;
                            loan.advanceCount = kind == kLeaseLoan ? 1 : 0;
                            const LoanSolveResult r = SolveLoan(loan, kind, unknown);
                            SCOPED_TRACE(testing::Message() << "kind " << kind << " unknown " << unknown
                                                            << " amount " << amount << " rate " << rate
                                                            << " count " << count << " m " << perYear);
                            ASSERT_LE(r.evaluations, kMaxBisections + 2);
                            EXPECT_EQ(r.loan.noSolution, r.status == SolveStatus::NoSolution ? 1 : 0);
                            for (double v : {r.loan.principal, r.loan.annualRate, r.loan.instalment,
                                             r.loan.residual})
                                EXPECT_TRUE(std::isfinite(v));
                            if (r.status == SolveStatus::Solved && unknown == kUnknownCount) {
                                EXPECT_GE(r.loan.paymentCount, 0);
                                EXPECT_LE(r.loan.paymentCount, 2000);
                            }
                        }
}

TEST(SolveLoan, LargeAmountsStillSolveWhereTheToleranceCanBeMet) {
    const LoanSolveResult r = SolveLoan(Loan(kCompoundLoan, 1e9, 7.5, 360, 0), kCompoundLoan, kUnknownInstalment);
    ASSERT_EQ(r.status, SolveStatus::Solved);
    const double i = 7.5 * 0.01 / 12;
    EXPECT_NEAR(r.loan.instalment, 1e9 * i / (1 - std::pow(1 + i, -360)), 0.006);
}

TEST(SolveLoan, LeavesTheGivenCaseAlone) {
    const LoanCase loan = Loan(kCompoundLoan, 1200, 10, 12, 0);
    const LoanSolveResult r = SolveLoan(loan, kCompoundLoan, kUnknownInstalment);
    EXPECT_EQ(r.status, SolveStatus::Solved);
    EXPECT_EQ(loan.instalment, 0);
    EXPECT_DOUBLE_EQ(r.loan.instalment, 105.50);
}

TEST(LoanCanCalculate, TheFiguresEachUnknownIsFoundFrom) {
    struct Case {
        const char* name;
        short unknown;
        double principal;
        short count;
        double instalment;
        bool expected;
    };
    const Case cases[] = {
        {"principal from count and instalment", kUnknownPrincipal, 0, 12, 100, true},
        {"principal without a count", kUnknownPrincipal, 1000, 0, 100, false},
        {"principal without an instalment", kUnknownPrincipal, 1000, 12, 0, false},
        {"count from instalment and principal", kUnknownCount, 1000, 0, 100, true},
        {"count without an instalment", kUnknownCount, 1000, 12, 0, false},
        {"count without a principal", kUnknownCount, 0, 12, 100, false},
        {"instalment from principal and count", kUnknownInstalment, 1000, 12, 0, true},
        {"instalment without a principal", kUnknownInstalment, 0, 12, 100, false},
        {"instalment without a count", kUnknownInstalment, 1000, 0, 100, false},
        {"a negative principal still counts", kUnknownInstalment, -1000, 12, 0, true},
        {"the rate is always offered", kUnknownRate, 0, 0, 0, true},
        {"the residual is always offered", kUnknownResidual, 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        LoanCase loan = Loan(kCompoundLoan, c.principal, 10, c.count, c.instalment);
        loan.unknown = c.unknown;
        EXPECT_EQ(LoanCanCalculate(loan), c.expected) << c.name;
    }
}

TEST(LoanTotalInterest, PaymentsLessPrincipalWithTheLeaseExtras) {
    struct Case {
        const char* name;
        short kind;
        const char* balloon;
        double balloonAmount, residual;
        double expected;
    };
    // 12 payments of 105.50 on 1200.
    const Case cases[] = {
        {"compound", kCompoundLoan, "N", 0, 0, 66},
        {"simple", kSimpleLoan, "N", 0, 0, 66},
        {"a compound loan ignores lease figures", kCompoundLoan, "Y", 500, 300, 66},
        {"lease without extras", kLeaseLoan, "N", 0, 0, 66},
        {"lease residual is still owed", kLeaseLoan, "N", 0, 300, 366},
        {"lease balloon replaces one payment", kLeaseLoan, "Y", 500, 0, 460.5},
        {"lease balloon and residual", kLeaseLoan, "Y", 500, 300, 760.5},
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
        const LoanCase loan = Loan(kCompoundLoan, c.principal, 10, c.count, c.instalment);
        const double shown = ShownLoanTotalInterest(loan);
        EXPECT_NEAR(shown, c.expected, 1e-12) << c.name;
        EXPECT_EQ(std::signbit(shown), c.expected < 0) << c.name;
    }
}

}  // namespace
}  // namespace kaltor

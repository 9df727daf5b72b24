/*
 * Checks the cumulative investment calculator: the balance it works out for an opening sum and a
 * run of contributions or reductions, the text of that balance, and the report built from it. Each
 * case is built with Investment and passed to CalculateCumulativeInvestment or to
 * CumulativeInvestmentRules().PrepareReport. The report tests run the prepared report through
 * testing::RunReport with a recording platform, which must be left with no messages. A balance
 * that overflows the range of doubles must be refused by both PrepareReport and Calculate, and the
 * case must be left with a balance of 0.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calcreportkit.h"
#include "loans/cumulativeinvestment.h"
#include "shell/numbers.h"

namespace kaltor {
namespace {

// Short names for the timing and direction of a payment keep each row of the case tables on one
// line.
constexpr PaymentPoint kAtEnd = PaymentPoint::EndOfPeriod;
constexpr PaymentPoint kAtStart = PaymentPoint::StartOfPeriod;
constexpr PaymentType kIn = PaymentType::Contribution;
constexpr PaymentType kOut = PaymentType::Reduction;

// Arguments follow the columns of the tables below: opening balance, periodic payment, inflation
// %, annual return %, number of payments, payments a year, timing and direction.
CumulativeInvestmentCase Investment(double opening, double payment, short inflation, float rate, short count,
                                    short perYear, PaymentPoint point, PaymentType type) {
    CumulativeInvestmentCase c;
    c.openingBalance = opening;
    c.periodicPayment = payment;
    c.inflation = inflation;
    c.annualReturn = rate;
    c.paymentCount = count;
    c.paymentsPerYear = perYear;
    c.paymentAtEnd = point;
    c.paymentType = type;
    return c;
}

TEST(CumulativeInvestmentTest, Balance) {
    struct Case {
        const char* name;
        CumulativeInvestmentCase investment;
        double balance;
    };
    // With 1000 at 10 % over two yearly periods, the opening grows to 1210. Contributions at the
    // end add 100 × 1.1 + 100 = 210, giving 1420. At the start they add 121 + 110 = 231, giving
    // 1441. Reductions subtract the same amounts, giving 1000 and 979. Monthly rows run 12 % a
    // year as 1 % a period: 1000 × 1.01^12 = 1126.83, and 100 × (1.01^12 − 1) / 0.01 = 1268.25.
    const Case cases[] = {
        {"contribution at the end of each year", Investment(1000, 100, 0, 10, 2, 1, kAtEnd, kIn), 1420},
        {"contribution at the start of each year", Investment(1000, 100, 0, 10, 2, 1, kAtStart, kIn), 1441},
        {"reduction at the end", Investment(1000, 100, 0, 10, 2, 1, kAtEnd, kOut), 1000},
        {"reduction at the start", Investment(1000, 100, 0, 10, 2, 1, kAtStart, kOut), 979},
        {"no payments, at the end", Investment(1000, 100, 5, 10, 0, 1, kAtEnd, kIn), 1000},
        {"no payments, at the start", Investment(1000, 100, 5, 10, 0, 1, kAtStart, kIn), 1000},
        // The payment compounded longest carries the largest inflation uplift: 100 + 110 x 1.1.
        {"inflation, at the end", Investment(0, 100, 10, 10, 2, 1, kAtEnd, kIn), 221},
        {"inflation, at the start", Investment(0, 100, 10, 10, 2, 1, kAtStart, kIn), 121 + 146.41},
        {"inflation, no return", Investment(0, 100, 10, 0, 2, 1, kAtEnd, kIn), 210},
        {"monthly return on the opening balance", Investment(1000, 0, 0, 12, 12, 12, kAtEnd, kIn), 1126.83},
        {"monthly contributions", Investment(0, 100, 0, 12, 12, 12, kAtEnd, kIn), 1268.25},
    };
    // Each case is copied, because the calculation writes its result into the case's balance
    // field.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CumulativeInvestmentCase investment = c.investment;
        CalculateCumulativeInvestment(investment);
        // Both sides pass through PlainNumber, so the check compares the figures as PlainNumber
        // writes them.
        EXPECT_EQ(PlainNumber(investment.balance), PlainNumber(c.balance));
    }
}

// The plain balance text has a dollar sign and two decimals but no thousands separator, and it
// drops the leading zero of 0. A value too large to show fills the column with '#'.
TEST(CumulativeInvestmentTest, BalanceText) {
    const std::pair<double, const char*> cases[] = {
        {1420, "$1420.00"}, {1441, "$1441.00"}, {-12.5, "-$12.50"}, {0, "$.00"}, {HUGE_VAL, "##############"}};
    for (const auto& [balance, text] : cases) EXPECT_EQ(CumulativeBalanceText(balance), text) << balance;
}

// The session date gives the "Printed on" line of the heading, and the platform records any
// message the report would show.
class CumulativeInvestmentReportTest : public ::testing::Test {
protected:
    SessionState session;
    RecordingPlatform platform;

    void SetUp() override { session.sessionDate = "01/07/2024"; }
    testing::ReportRun Run(CumulativeInvestmentCase investment) {
        PreparedReport report;
        // An Outcome with no value means the report was prepared. The platform must stay silent,
        // so a report that raises a message fails the test.
        EXPECT_FALSE(CumulativeInvestmentRules().PrepareReport(investment, session, report).has_value());
        testing::ReportRun run = testing::RunReport(session, platform, report);
        EXPECT_TRUE(platform.messages.empty());
        return run;
    }
};

TEST_F(CumulativeInvestmentReportTest, Lines) {
    // With 3 % inflation, the balance is 1210 + 103 × 1.1 + 100 = 1423.30. In the report body the
    // figure has a thousands separator, unlike CumulativeBalanceText.
    testing::ReportRun run = Run(Investment(1000, 100, 3, 10, 2, 1, kAtEnd, kIn));
    EXPECT_EQ(run.width, 85);
    // The heading is 85 columns wide: a centred title, a centred date line and a blank line padded
    // to full width.
    EXPECT_EQ(run.heading, (std::vector<std::string>{CentredLine("Cumulative Investment", 85),
                                                     CentredLine("Printed on - 01/07/2024", 85),
                                                     std::string(85, ' ')}));
    const std::vector<std::string> expected = {
        "Opening Balance       -    1000.00",
        "Periodic Contribution -     100.00",
        "Annual Return [%]     -  10.00           Inflation Rate [%]     -   3.00",
        "Number of Payments    -    2  (Paid at End of Period)",
        "Payments made Yearly",
        " ",
        "ACCUMULATED BALANCE   -         $1,423.30",
    };
    EXPECT_EQ(run.body, expected);
}

TEST_F(CumulativeInvestmentReportTest, ReductionStartOfPeriodAndFrequencyWords) {
    struct Case {
        short perYear;
        const char* word;
    };
    const Case cases[] = {{365, "Daily"},  {52, "Weekly"},    {26, "Fortnightly"}, {24, "Bi-Monthly"},
                          {12, "Monthly"}, {4, "Quartery"},   {2, "Half Yearly"},  {1, "Yearly"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        testing::ReportRun run = Run(Investment(5000, 50, 0, 6, 24, c.perYear, kAtStart, kOut));
        ASSERT_EQ(run.body.size(), 7u);
        EXPECT_EQ(run.body[1], "Periodic Reduction    -      50.00");
        EXPECT_EQ(run.body[3], "Number of Payments    -   24  (Paid at Start of Period)");
        EXPECT_EQ(run.body[4], std::string("Payments made ") + c.word);
    }
}

TEST_F(CumulativeInvestmentReportTest, ReportPrintsItsOwnCopyOfTheCase) {
    // PrepareReport works out the balance in the caller's case (1420 here). After that,
    // overwriting the case must not change what the prepared report prints.
    CumulativeInvestmentCase investment = Investment(1000, 100, 0, 10, 2, 1, kAtEnd, kIn);
    PreparedReport report;
    ASSERT_FALSE(CumulativeInvestmentRules().PrepareReport(investment, session, report).has_value());
    EXPECT_EQ(report.mode, kCumulativeInvestmentReportMode);
    EXPECT_EQ(report.width, 85);
    EXPECT_EQ(investment.balance, 1420);  // calculated on the way
    investment = Investment(5, 5, 5, 5, 5, 12, kAtStart, kOut);
    const testing::ReportRun run = testing::RunReport(session, platform, report);
    ASSERT_EQ(run.body.size(), 7u);
    EXPECT_EQ(run.body[1], "Periodic Contribution -     100.00");
    EXPECT_EQ(run.body[6], "ACCUMULATED BALANCE   -         $1,420.00");
}

// A balance past the range of doubles is no answer: the report is refused as solve is,
// rather than printing a column of "#".
TEST(CumulativeInvestmentRulesTest, BalanceBeyondTheRangeOfNumbersIsRefused) {
    // A return of 999999 % over 9999 periods pushes the growth factor past the largest double.
    // Each row overflows in a different way: through the opening balance, through the payments,
    // through both with opposite signs, or towards negative infinity.
    const CumulativeInvestmentCase cases[] = {
        Investment(1e15, 0, 0, 999999, 9999, 1, kAtEnd, kIn),       // no payment against an overflowed factor
        Investment(0, 100, 0, 999999, 9999, 1, kAtEnd, kIn),        // no opening balance
        Investment(1e15, 1e15, 0, 999999, 9999, 1, kAtEnd, kOut),   // overflows in both directions
        Investment(-1e15, 0, 0, 999999, 9999, 1, kAtEnd, kIn),      // towards minus infinity
    };
    SessionState session;
    for (const CumulativeInvestmentCase& c : cases) {
        CumulativeInvestmentCase investment = c;
        PreparedReport report;
        const Outcome refused = CumulativeInvestmentRules().PrepareReport(investment, session, report);
        ASSERT_TRUE(refused.has_value());
        EXPECT_EQ(refused->kind, ProblemKind::Refused);
        EXPECT_EQ(refused->message, "the accumulated balance is beyond the range of numbers");
        // A refused report must not be left half prepared, and the case's balance must stay at 0.
        EXPECT_FALSE(report.Known());
        EXPECT_EQ(investment.balance, 0);  // never a figure that does not read back
        investment = c;
        // The case is restored first, so Calculate meets the same inputs and must refuse them too.
        EXPECT_TRUE(CumulativeInvestmentRules().Calculate(investment, session).has_value());
    }
    // A balance far past any column, but still a number, is an answer.
    CumulativeInvestmentCase large = Investment(9999999999, 9999999999, 0, 999, 100, 1, kAtEnd, kIn);
    EXPECT_FALSE(CumulativeInvestmentRules().Calculate(large, session).has_value());
    // A factor of 10.99^100 is about 1e104, so the balance passes 1e100 but stays a finite double.
    EXPECT_GT(large.balance, 1e100);
}

}  // namespace
}  // namespace kaltor

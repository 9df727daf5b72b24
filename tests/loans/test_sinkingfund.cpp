/*
 * Tests the sinking-fund calculation, checking its figures, its limits and its report. The helper
 * Fund builds a SinkingFundCase, and CalculateSinkingFund fills in the payment, the fund after the
 * counted payments and the present value. Figures are compared as PlainNumber text. Other tests
 * check the payment count against term times payments per year, the rate range and the money
 * picture. A report fixture runs the calculation first, then passes the filled case to
 * MakeSinkingFundReport through RunReport and checks the heading and body lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calcreportkit.h"
#include "loans/sinkingfund.h"
#include "shell/numbers.h"

namespace kaltor {
namespace {

// Arguments go in the order amount, annual rate in percent, term in years, payments per year,
// payments counted; the result fields keep their defaults until CalculateSinkingFund runs.
SinkingFundCase Fund(double amount, float rate, short term, short perYear, int counted) {
    SinkingFundCase fund;
    fund.amount = amount;
    fund.annualRate = rate;
    fund.termYears = term;
    fund.paymentsPerYear = perYear;
    fund.paymentsCounted = counted;
    return fund;
}

TEST(SinkingFundTest, PaymentFundAndPresentValue) {
    struct Case {
        const char* name;
        SinkingFundCase fund;
        double payment, fundAfter, presentValue;
    };
    // The yearly figures match 10000 x 0.06 / (1.06^5 - 1) = 1773.96 and 10000 / 1.06^5 = 7472.58;
    // after 3 payments the fund is 1773.96 x (1.06^3 - 1) / 0.06 = 5647.58. With no interest the
    // payment is 10000 / 5 = 2000, or 12000 / 60 = 200 monthly, so 30 payments give 6000.
    const Case cases[] = {
        {"yearly at 6 %", Fund(10000, 6, 5, 1, 5), 1773.96, 10000, 7472.58},
        {"three of five payments", Fund(10000, 6, 5, 1, 3), 1773.96, 5647.58, 7472.58},
        {"monthly at 6 %", Fund(10000, 6, 5, 12, 60), 143.33, 10000, 7413.72},
        {"no interest", Fund(10000, 0, 5, 1, 5), 2000, 10000, 10000},
        {"no interest, part of the term", Fund(12000, 0, 5, 12, 30), 200, 6000, 12000},
        {"no payments counted", Fund(10000, 6, 5, 1, 0), 1773.96, 0, 7472.58},
        {"no term", Fund(10000, 6, 0, 12, 0), 0, 0, 10000},
        // (1 + i)^N passes the range of doubles: the payment is nothing, never NaN.
        {"beyond the range of numbers", Fund(1000, 999999, 99, 1, 98), 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case calculates on its own copy, so the const table is never written.
        SinkingFundCase fund = c.fund;
        CalculateSinkingFund(fund);
        // Comparing PlainNumber text checks each figure as it is shown, not the exact double, so
        // rounding below the shown digits does not fail a case.
        EXPECT_EQ(PlainNumber(fund.payment), PlainNumber(c.payment));
        EXPECT_EQ(PlainNumber(fund.fundAfterPayments), PlainNumber(c.fundAfter));
        EXPECT_EQ(PlainNumber(fund.presentValue), PlainNumber(c.presentValue));
    }
}

TEST(SinkingFundTest, PaymentsCountedAgainstTheTerm) {
    struct Case {
        short term, perYear;
        int counted;
        bool tooMany;
    };
    // 99 years x 365 = 36135 payments, so 36135 counted is allowed and 36136 is too many; with a
    // term of 0 the limit is 0, so even one counted payment is too many.
    const Case cases[] = {{5, 12, 60, false}, {5, 12, 61, true}, {5, 1, 3, false}, {99, 365, 36135, false},
                          {99, 365, 36136, true}, {0, 12, 1, true}};
    for (const Case& c : cases) {
        SinkingFundCase fund = Fund(1000, 5, c.term, c.perYear, c.counted);
        EXPECT_EQ(TooManyPaymentsCounted(fund), c.tooMany) << c.term << " x " << c.perYear << " / " << c.counted;
    }
    // The total is term times payments per year and does not depend on paymentsCounted, which is 0
    // here.
    EXPECT_EQ(SinkingFundPayments(Fund(1000, 5, 99, 365, 0)), 36135);
    EXPECT_EQ(TooManyPaymentsText(60), "Must be less than or equal to total number of 60 payments");
}

TEST(SinkingFundTest, RateRange) {
    // Both bounds, 0 and 100, are accepted; a value even 0.01 past either bound is out of range.
    const std::pair<float, bool> cases[] = {{-0.01f, true}, {0, false}, {6.5f, false}, {100, false}, {100.01f, true}};
    for (const auto& [rate, out] : cases) EXPECT_EQ(SinkingFundRateOutOfRange(rate), out) << rate;
    EXPECT_STREQ(kSinkingFundRateWarning, "Rate must be not be less than 0% or greater then 100%");
}

TEST(SinkingFundTest, WindowPicture) {
    // The picture is 12 characters wide and right-aligned, with a dollar sign and no thousands
    // separator; zero prints as a dash instead of $0.00.
    EXPECT_EQ(SinkingFundMoney(1773.96), "    $1773.96");
    EXPECT_EQ(SinkingFundMoney(0), "         -  ");
    EXPECT_EQ(SinkingFundMoney(0.5), "        $.50");  // the picture has no required integer digit
}

class SinkingFundReportTest : public ::testing::Test {
protected:
    SessionState session;
    RecordingPlatform platform;

    // A fixed session date makes the "Printed on" heading line predictable.
    void SetUp() override { session.sessionDate = "01/07/2024"; }
    // Run calculates before building the report, and the lambda captures the filled case by value,
    // so the report shows the calculated figures; any platform message fails the test.
    testing::ReportRun Run(SinkingFundCase fund) {
        CalculateSinkingFund(fund);
        testing::ReportRun run = testing::RunReport(
            session, platform, PreparedReport{kSinkingFundReportMode, kSinkingFundReportWidth,
                                              [fund] { return MakeSinkingFundReport(fund); }});
        EXPECT_TRUE(platform.messages.empty());
        return run;
    }
};

TEST_F(SinkingFundReportTest, Lines) {
    testing::ReportRun run = Run(Fund(10000, 6, 5, 1, 3));
    EXPECT_EQ(run.width, 85);
    EXPECT_EQ(run.heading, (std::vector<std::string>{CentredLine("Sinking Fund & Present Value", 85),
                                                     CentredLine("Printed on - 01/07/2024", 85),
                                                     std::string(85, ' ')}));
    // The "Total of Fund after Payments" line shows the number of payments counted (3), while the
    // result lines show money with thousands separators.
    const std::vector<std::string> expected = {
        "Amount to Accumulate  -   10000.00",
        "Annual Interest [%]   -   6.00",
        "Term [Years]          -      5",
        "Payment Terms Yearly",
        "Total of Fund after Payments -    3",
        " ",
        "YEARLY PAYMENT              -        $1,773.96",
        "TOTAL AFTER    3 PAYMENTS   -        $5,647.58",
        "PRESENT VALUE               -        $7,472.58",
    };
    EXPECT_EQ(run.body, expected);
}

TEST_F(SinkingFundReportTest, FrequencyWordsWrittenOverThePaymentLine) {
    struct Case {
        short perYear;
        const char* terms;
        const char* paymentLine;
    };
    const Case cases[] = {
        {365, "Payment Terms Daily", "DAILY PAYMENT               -"},
        {52, "Payment Terms Weekly", "WEEKLY PAYMENT              -"},
        {26, "Payment Terms Fortnightly", "FORTNIGHTLY PAYMENT         -"},
        {24, "Payment Terms Bi-Monthly", "BI-MONTHLY PAYMENT          -"},
        {12, "Payment Terms Monthly", "MONTHLY PAYMENT             -"},
        {4, "Payment Terms Quartery", "QUARTERY PAYMENT            -"},
        {2, "Payment Terms Half Yearly", "HALF YEARLY PAYMENT         -"},
        {1, "Payment Terms Yearly", "YEARLY PAYMENT              -"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.terms);
        // Counting perYear x 5 payments puts every case exactly at the limit for a 5-year term, so
        // each is valid.
        testing::ReportRun run = Run(Fund(10000, 4, 5, c.perYear, c.perYear * 5));
        ASSERT_EQ(run.body.size(), 9u);
        EXPECT_EQ(run.body[3], c.terms);
        // The first 29 characters hold the frequency word and the padded label up to the dash; the
        // rest of the line is the amount.
        EXPECT_EQ(run.body[6].substr(0, 29), c.paymentLine);
        EXPECT_EQ(run.body[7].substr(0, 29), "TOTAL AFTER " + FormatFixed(c.perYear * 5, 4, 1) + " PAYMENTS   -");
    }
}

TEST_F(SinkingFundReportTest, FiguresBeyondTheirColumnsShowHashes) {
    // An extreme rate together with the largest valid count must print no NaN or infinity; the
    // count 36135 does not fit its four-character field and shows as hashes.
    testing::ReportRun run = Run(Fund(1000, 999999, 99, 365, 36135));
    for (const std::string& line : run.body) {
        EXPECT_EQ(line.find("nan"), std::string::npos) << line;
        EXPECT_EQ(line.find("inf"), std::string::npos) << line;
    }
    EXPECT_EQ(run.body[4], "Total of Fund after Payments - ####");
}

}  // namespace
}  // namespace kaltor

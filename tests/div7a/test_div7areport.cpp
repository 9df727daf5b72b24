/*
 * Checks the printed Division 7A minimum repayment report line by line. Each test calculates a
 * typed case, then RunDiv7aReport prints it under a fixed session and returns the page width, the
 * heading lines and the body lines for exact comparison. The tests cover the case figures, the
 * movement schedule's columns, the audit trail, the first-year note, rates marked as estimates,
 * the names of income years, how rates are formatted, and the reason printed for a loan past its
 * term.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "div7a/benchmarkrates.h"
#include "div7a/div7acalculation.h"
#include "div7a/div7acase.h"
#include "div7a/div7areport.h"
#include "div7areportkit.h"
#include "div7atestsupport.h"
#include "recordingplatform.h"
#include "shell/numbers.h"
#include "shell/session.h"

namespace kaltor {
namespace {

using testing::RunDiv7aReport;
using testing::ShippedRates;
using testing::TypedCase;

// Runs of spaces, used to build the fixed-column schedule lines.
std::string Blanks(std::size_t n) { return std::string(n, ' '); }

// The session date becomes the report's "Printed on" line, and the 'd' settings give the dates
// their day-first form.
SessionState Session() {
    SessionState session;
    session.dates = DateSettingsFor('d');
    session.sessionDate = "13/12/2026";
    return session;
}

// Takes the case by value and moves it into the calculation. It returns the result even when a
// problem was found, so a test that needs the problem calls CalculateDiv7a itself.
Div7aCase Calculated(Div7aCase entity, const BenchmarkRateTable& rates = ShippedRates()) {
    return CalculateDiv7a(std::move(entity), rates).result;
}

TEST(Div7aReport, PrintsTheCaseTheScheduleAndTheAuditTrailLineByLine) {
    Div7aCase entity = TypedCase(2013, 2016, 7, 10000);
    entity.clientName = "Smith Pty Ltd";
    entity.otherDetails = "Loan account 2";
    entity.auditTrail = true;
    SessionState session = Session();
    RecordingPlatform platform;
    const auto run = RunDiv7aReport(session, platform, Calculated(entity));

    // The heading lines are padded to the full 95 width, so their content is compared after Trim;
    // the third heading line is all blanks.
    EXPECT_EQ(run.width, 95);
    ASSERT_EQ(run.heading.size(), 3u);
    // The repayment is due in 2015-16, the year that ends on the current year end.
    EXPECT_EQ(Trim(run.heading[0]), "Division 7A - MINIMUM YEARLY PAYMENT CALCULATION for 2015/2016");
    EXPECT_EQ(Trim(run.heading[1]), "Printed on - 13/12/2026");
    EXPECT_EQ(run.heading[0].size(), 95u);
    EXPECT_EQ(run.heading[2], Blanks(95));

    // Columns of the schedule: the amount from 39, the principal from 55, the interest
    // from 69 and the balance from 81, each ten wide; the lines are 95 wide.
    const std::vector<std::string> expected = {
        "Client Name    : Smith Pty Ltd",
        "Other Details  : Loan account 2",
        " ",
        "Current Year End                      30th June 2016",
        "Benchmark Interest (Current Year)     5.45%",
        " ",
        "Previous Income Year                  30th June 2015",
        "Benchmark Interest (Previous Year)    5.95%",
        " ",
        "Year End for Loan Start               30th June 2013",
        "Original Term of Loan                 7 years",
        "Remaining Term of Loan                5 years",
        "Balance of Loan as at  1st July 2014  $  10000.00",
        "Balance of Loan as at 30th June 2015  $  10595.00",
        "Total Interest for 2014/15            $    595.00",
        " ",
        "MINIMUM DIV7A RE-PAYMENT for 2015/16  $   2477.70",
        " ",
        "LOAN MOVEMENT SCHEDULE for Previous Income Year for 2014/15(Benchmark Interest Rate 5.95%)",
        std::string(90, '='),
        " ",
        "DATE                                    AMOUNT (+/-)   PRINCIPAL      INTEREST     BALANCE",
        "01/07/2014 Opening Balance" + Blanks(54) + "  10000.00" + Blanks(5),
        "30/06/2015 Interest" + Blanks(19) + "       -  " + Blanks(6) + "       -  " + Blanks(4) + "    595.00" +
            Blanks(2) + "  10595.00" + Blanks(5),
        " ",
        " ",
        "CALCULATION AUDIT TRAIL",
        "=======================",
        " ",
        "Remaining Term of Loan Calculation",
        "==================================",
        " ",
        "Remaining Term of Loan = Original Term of Loan - ((Current Year End -1) - Start Year End)",
        "                       = 7 - ((2016 - 1) - 2013)",
        "                       = 5",
        " ",
        "Minimum yearly repayment due under Division 7A",
        "==============================================",
        " ",
        "          (Amt of loan not repaid by end of previous year) x (current benchmark interest rate)",
        "Min Pmt = ------------------------------------------------------------------------------------",
        "            (1 - (1/(1 + current bench mark interest rate)) ^ Remaining Term)",
        " ",
        "                      $10,595.00 x 0.0545",
        "        = -----------------------------------------",
        "                     (1 - (1/(1 + 0.0545)) ^ 5)",
        " ",
        "        = $2,477.70",
    };
    // The size is asserted first, so the loop below never indexes past the body.
    ASSERT_EQ(run.body.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(run.body[i], expected[i]) << "line " << i + 1;
}

TEST(Div7aReport, MovementLinesPaymentsRepaymentsAndTheFirstYearNote) {
    // First income year: no interest, so the zero row and the closing row print nothing.
    Div7aCase entity = TypedCase(2015, 2016, 7, 0,
                                 {{{2014, 9, 1}, 2000}, {{2014, 10, 1}, 0}, {{2014, 11, 1}, -1500}});
    // With a zero opening balance, the 5,000 committed to row 0 prints as a Payment, and the
    // principal starts from it.
    CommitAmount(entity, 0, 5000);
    SessionState session = Session();
    RecordingPlatform platform;
    const auto body = RunDiv7aReport(session, platform, Calculated(entity)).body;

    // Only the lines after the schedule's column heads are compared; the 1 October row with a zero
    // amount prints no line.
    const auto at = std::find(body.begin(), body.end(),
                              "DATE                                    AMOUNT (+/-)   PRINCIPAL      INTEREST     BALANCE");
    ASSERT_NE(at, body.end());
    const std::vector<std::string> rest(at + 1, body.end());
    const std::vector<std::string> expected = {
        // A zero opening balance with an amount in the opening row: a payment.
        "01/07/2014 Payment" + Blanks(20) + "   5000.00" + Blanks(32) + "   5000.00" + Blanks(5),
        "01/09/2014 Payment" + Blanks(20) + "   2000.00" + Blanks(6) + "   7000.00" + Blanks(4) + "       -  " +
            Blanks(2) + "   7000.00" + Blanks(5),
        "01/11/2014 Re-Payment" + Blanks(17) + "  -1500.00" + Blanks(6) + "   5500.00" + Blanks(4) + "       -  " +
            Blanks(2) + "   5500.00" + Blanks(5),
        " ",
        " ",
        "** No interest has been calculated as this is the first income year after the loan started",
        " ",
    };
    EXPECT_EQ(rest, expected);
    // 5,500 x 0.0545 / (1 - 1.0545^-7) = 966.07
    EXPECT_NE(std::find(body.begin(), body.end(), "MINIMUM DIV7A RE-PAYMENT for 2015/16  $    966.07"), body.end());
}

// The note belongs to the first income year only: a later year whose interest is nil (the
// loan stood at nil all year) calculated its interest and says nothing of the kind.
TEST(Div7aReport, TheFirstYearNoteOnlyInTheFirstYear) {
    SessionState session = Session();
    RecordingPlatform platform;
    // Both loans stand at nil, so both have nil interest. Only the one started in 2015, whose
    // previous year is its first income year, prints the note.
    for (const int start : {2015, 2013}) {
        SCOPED_TRACE(start);
        const Div7aCase calculated = Calculated(TypedCase(start, 2016, 7, 0, {}));
        EXPECT_EQ(calculated.totalInterest, 0);
        const auto body = RunDiv7aReport(session, platform, calculated).body;
        const bool noted = std::find(body.begin(), body.end(), std::string("** ") + kNoInterestNote) != body.end();
        EXPECT_EQ(noted, start == 2015);
    }
}

TEST(Div7aReport, ARateMarkedAsAnEstimateIsPrintedAsEstimated) {
    // A three-column table with source names, where only 2028 is marked as an estimate.
    const BenchmarkRatesLoad load = ParseBenchmarkRates(
        "year_end,rate_percent,estimated,source\n2026,8.37,no,ATO\n2027,8.77,no,ATO\n2028,9.10,yes,forecast\n",
        "test");
    ASSERT_TRUE(load.table);
    SessionState session = Session();
    RecordingPlatform platform;
    for (const int year : {2027, 2028}) {
        const Div7aCase calculated = Calculated(TypedCase(year - 1, year, 3, 1000, {}, *load.table), *load.table);
        // The estimated flag is passed to the report from the table; the printed rate drops the
        // trailing zero, so 9.10 prints as 9.1.
        const auto body = RunDiv7aReport(session, platform, calculated, load.table->IsEstimated(year)).body;
        ASSERT_GT(body.size(), 5u);
        EXPECT_EQ(body[4], year == 2028 ? "Benchmark Interest (Current Year)     9.1% Estimated"
                                        : "Benchmark Interest (Current Year)     8.77%");
        // 1,000 x 0.091 / (1 - 1.091^-3) = 395.76: the estimate is the rate worked with.
        if (year == 2028) {
            EXPECT_NEAR(calculated.minimumRepayment, 395.76, 1e-9);
        }
    }
}

TEST(Div7aReport, NamesTheIncomeYearOfTheRepaymentAndOfTheSchedule) {
    // The current year end CY closes the income year in which the repayment falls due; the
    // schedule and its interest are those of the year before, which ended on 30 June CY-1.
    struct YearCase {
        int currentYear;
        const char* heading;
        const char* repayment;
        const char* schedule;
    };
    const YearCase cases[] = {
        // The classic case: interest of 1/7/2014 to 30/6/2015, repayment due in 2015-16.
        {2016, "for 2015/2016", "MINIMUM DIV7A RE-PAYMENT for 2015/16  $", "for 2014/15"},
        // A repayment of 2026-27 worked out from the movements of 2025-26.
        {2027, "for 2026/2027", "MINIMUM DIV7A RE-PAYMENT for 2026/27  $", "for 2025/26"},
        // The short year after the century and the one after a decade keep their zero.
        {2000, "for 1999/2000", "MINIMUM DIV7A RE-PAYMENT for 1999/00  $", "for 1998/99"},
        {2010, "for 2009/2010", "MINIMUM DIV7A RE-PAYMENT for 2009/10  $", "for 2008/09"},
    };
    for (const YearCase& c : cases) {
        SCOPED_TRACE(c.currentYear);
        SessionState session = Session();
        RecordingPlatform platform;
        const auto run = RunDiv7aReport(session, platform,
                                        Calculated(TypedCase(c.currentYear - 3, c.currentYear, 7, 1000)));
        EXPECT_EQ(Trim(run.heading[0]), std::string("Division 7A - MINIMUM YEARLY PAYMENT CALCULATION ") + c.heading);
        ASSERT_GT(run.body.size(), 18u);
        // The two-digit end of an income year keeps its leading zero: 1999/00 and 2009/10.
        EXPECT_EQ(run.body[14].substr(0, 26), std::string("Total Interest ") + c.schedule);
        EXPECT_EQ(run.body[16].substr(0, 39), c.repayment);
        EXPECT_EQ(run.body[18].substr(0, 59),
                  std::string("LOAN MOVEMENT SCHEDULE for Previous Income Year ") + c.schedule);
    }
}

TEST(Div7aReport, AWholeRatePrintsItsDecimalPoint) {
    SessionState session = Session();
    RecordingPlatform platform;
    // For 1997 to 1999 the previous year's whole rate of 7 prints with a bare decimal point, while
    // 6.7 prints as it is.
    const auto body = RunDiv7aReport(session, platform, Calculated(TypedCase(1997, 1999, 5, 100))).body;
    EXPECT_EQ(body[7], "Benchmark Interest (Previous Year)    7.%");
    EXPECT_EQ(body[4], "Benchmark Interest (Current Year)     6.7%");
}

TEST(Div7aReport, ALoanPastItsTermPrintsTheReasonInsteadOfARepayment) {
    Div7aCase entity = TypedCase(2015, 2027, 7, 20000);
    entity.auditTrail = true;
    // The term has run out, so the calculation reports a problem, but its result is still what
    // gets printed.
    const Div7aCalculation out = CalculateDiv7a(entity, ShippedRates());
    ASSERT_TRUE(out.problem);
    SessionState session = Session();
    RecordingPlatform platform;
    const auto body = RunDiv7aReport(session, platform, out.result).body;

    // The remaining-term figure is left blank when the term has run out.
    EXPECT_EQ(body[11], "Remaining Term of Loan                 years");
    EXPECT_EQ(body[16].rfind("The loan's remaining term is 0 years: ", 0), 0u) << body[16];
    std::string reason;
    for (const std::string& line : body) {
        EXPECT_LE(line.size(), 95u) << line;
        EXPECT_EQ(line.find("MINIMUM DIV7A RE-PAYMENT"), std::string::npos);
        EXPECT_EQ(line.find("Error Message"), std::string::npos);
        if (line.rfind("The loan's", 0) == 0) reason = line;
    }
    // The audit trail ends with the reason too, not with a figure.
    EXPECT_NE(body.back().find("Check the original term and the two year ends."), std::string::npos) << body.back();
    // The reason appears twice: in place of the repayment line and at the end of the audit trail.
    EXPECT_EQ(std::count_if(body.begin(), body.end(),
                            [](const std::string& line) { return line.rfind("The loan's remaining term", 0) == 0; }),
              2);
    // The reason goes only into the report; nothing is sent to the platform's messages.
    EXPECT_EQ(platform.messages.size(), 0u);
}

}  // namespace
}  // namespace kaltor

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "div7a/benchmarkrates.h"
#include "div7a/div7acalculation.h"
#include "div7a/div7acase.h"
#include "div7atestsupport.h"

namespace kaltor {
namespace {

using testing::Movement;
using testing::ShippedRates;
using testing::TypedCase;

long Day(int year, int month, int day) { return Div7aDayNumber({year, month, day}); }

// ---- the schedule, the interest and the repayment ----------------------------------

struct ScheduleCase {
    const char* name;
    int startYear, currentYear, term;
    double opening;
    std::vector<Movement> movements;
    std::vector<double> interest;  // rows 1 to the closing row
    double closingBalance;
    int remainingTerm;
    double minimumRepayment;
    bool noInterest;
};

// Every figure is worked out by hand from the rate file's rates: interest is principal x
// rate x days / days in the year, to the cent, the last interval counting 30 June itself.
TEST(CalculateDiv7a, WorksOutTheScheduleAndTheMinimumRepayment) {
    const ScheduleCase cases[] = {
        // First income year after the loan's year: no interest; 10,000 x 0.0545 /
        // (1 - 1.0545^-7) = 1,756.49.
        {"first income year", 2015, 2016, 7, 10000, {}, {0.0}, 10000, 7, 1756.49, true},
        // 1/7/2014 to 30/6/2015 is 365 days: 10,000 x 5.95 % = 595.00; 10,595 x 0.0545 /
        // (1 - 1.0545^-5) = 2,477.70.
        {"one interval of 365 days", 2013, 2016, 7, 10000, {}, {595.00}, 10595.00, 5, 2477.70, false},
        // 2015-16 holds 29 February: 366 days, all of them charged: 36,600 x 5.45 % = 1,994.70;
        // 38,594.70 x 0.054 / (1 - 1.054^-6) = 7,701.37.
        {"a 366-day year in full", 2015, 2017, 7, 36600, {}, {1994.70}, 38594.70, 6, 7701.37, false},
        // 1/7/2015 to 29/2/2016 is 243 days, 29/2 to 30/6/2016 with 30 June 123 more, 366 in
        // all: 100,000 x 5.45 % x 243/366 = 3,618.44 and 90,000 x 5.45 % x 123/366 = 1,648.40;
        // 95,266.84 x 0.054 / (1 - 1.054^-6) = 19,010.01.
        {"a 366-day year in two intervals", 2015, 2017, 7, 100000, {{{2016, 2, 29}, -10000}},
         {3618.44, 1648.40}, 95266.84, 6, 19010.01, false},
        // A further advance and a repayment on the same day: 31 + 0 + 334 days.
        // 20,000 x 7.05 % x 31/365 = 119.75; 25,000 x 0 days = 0; 22,000 x 7.05 % x 334/365
        // = 1,419.27; 23,539.02 x 0.062 / (1 - 1.062^-3) = 8,838.78.
        {"movements on one day", 2011, 2014, 5, 20000, {{{2012, 8, 1}, 5000}, {{2012, 8, 1}, -3000}},
         {119.75, 0.00, 1419.27}, 23539.02, 3, 8838.78, false},
    };
    for (const ScheduleCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Div7aCalculation out =
            CalculateDiv7a(TypedCase(c.startYear, c.currentYear, c.term, c.opening, c.movements), ShippedRates());
        ASSERT_FALSE(out.problem) << out.problem->message;
        const Div7aCase& r = out.result;
        double total = 0;
        for (std::size_t i = 0; i < c.interest.size(); ++i) {
            ASSERT_TRUE(r.rows[i + 1].interest.has_value()) << "row " << i + 1;
            EXPECT_NEAR(*r.rows[i + 1].interest, c.interest[i], 1e-9) << "row " << i + 1;
            total += c.interest[i];
        }
        EXPECT_FALSE(r.rows[c.interest.size() + 1].interest.has_value()) << "nothing past the closing row";
        EXPECT_NEAR(r.totalInterest, total, 1e-9);
        EXPECT_NEAR(r.closingBalance, c.closingBalance, 1e-9);
        EXPECT_NEAR(r.rows[c.interest.size()].balance.value_or(0), c.closingBalance, 1e-9) << "closing row balance";
        EXPECT_EQ(r.remainingTerm, c.remainingTerm);
        EXPECT_NEAR(r.minimumRepayment, c.minimumRepayment, 1e-9);
        EXPECT_EQ(out.noInterestNote, c.noInterest);
        // The closing row is dated only while the calculation runs.
        const MovementRow& closing = r.rows[c.interest.size()];
        EXPECT_FALSE(closing.date.has_value());
        EXPECT_EQ(closing.amount, 0.0);
        EXPECT_EQ(closing.principal, 0.0);
        EXPECT_EQ(r.lastRowIndex, static_cast<int>(c.movements.size()));
    }
}

struct PublishedCase {
    const char* source;
    Div7aCase entity;
    double published;  // the minimum yearly repayment as the source prints it
    double step;       // 1 when the source prints whole dollars
    bool truncated;    // the source cut the cents off rather than rounding them
};

TEST(CalculateDiv7a, ReproducesPublishedMinimumRepayments) {
    const PublishedCase cases[] = {
        // ATO TD 98/22 para 6 Example 2, worked line as amended by TD 98/22A (14 April 1999):
        // $100,000 not repaid at 30 June 1998, five years remaining, 6.7 % (TD 98/21) for
        // 1998-99: minimum yearly repayment 24,193.
        {"TD 98/22A para 6", TypedCase(1998, 1999, 5, 100000), 24193, 1, false},
        // ATO Division 7A calculator, output recorded 7 Oct 2026 in ryanduguid/
        // australian-accounting docs/ato-calculator-comparison-2026-10-07.md (secondary):
        // $100,000 lent in 2025-26, 7 years, 2026-27: $19,715.97.
        {"ATO calculator 2026-27", TypedCase(2026, 2027, 7, 100000), 19715.97, 0.01, false},
        // Accountants Daily, "Division 7A loans a looming crisis" (secondary): $200,000 loan,
        // minimum payment for the 2023 financial year $34,276 (4.77 %, 7 years).
        {"Accountants Daily 2023", TypedCase(2022, 2023, 7, 200000), 34276, 1, false},
        // ATO fact sheet "Division 7A - loans by private companies", Example 8, as reworded
        // by houraney.com and eointecsolutions.com (secondary): $50,430 not repaid at 30 June
        // 2015, 2015-16 at 5.45 %, 6 years remaining: at least $10,079. The opening balance
        // of 1 July 2014 is chosen so that with 2014-15's 5.95 % the balance is 50,430.00.
        {"ATO fact sheet Example 8", TypedCase(2014, 2016, 7, 47597.92), 10079, 1, false},
        // Tellery Group, "Division 7A Loans and Minimum Repayments for 2023/24" (secondary):
        // $100,000 borrowed in 2019/20, $14,517 repaid 1 May 2021; the 2021-22 repayment
        // is $17,440.
        {"Tellery 2021-22", TypedCase(2020, 2022, 7, 100000, {{{2021, 5, 1}, -14517}}), 17440, 1, false},
        // Same source, next year: $89,893 (to the cent, 89,893.34) on 1 July 2021, $17,440
        // repaid 1 May 2022; the 2022-23 repayment is $17,531.
        {"Tellery 2022-23", TypedCase(2020, 2023, 7, 89893.34, {{{2022, 5, 1}, -17440}}), 17531, 1, false},
        // Fullstack, "Stay on Top of Minimum Yearly Repayments" (secondary): $50,000 lent
        // 9 May 2022, $8,569 paid for 2022-23; the 2023-24 repayment is $9,555 (cents cut).
        {"Fullstack 2023-24", TypedCase(2022, 2024, 7, 50000, {{{2023, 6, 30}, -8569}}), 9555, 1, true},
    };
    for (const PublishedCase& c : cases) {
        SCOPED_TRACE(c.source);
        const Div7aCalculation out = CalculateDiv7a(c.entity, ShippedRates());
        ASSERT_FALSE(out.problem) << out.problem->message;
        const double shown = c.truncated ? std::floor(out.result.minimumRepayment)
                                         : std::round(out.result.minimumRepayment / c.step) * c.step;
        EXPECT_NEAR(shown, c.published, 1e-6) << out.result.minimumRepayment;
    }
}

struct PublishedYear {
    const char* source;
    Div7aCase entity;
    double interest;  // the year's interest as published
    double closing;   // the balance at 30 June as published
    double step;
};

TEST(CalculateDiv7a, ReproducesPublishedInterestForPartYears) {
    const PublishedYear cases[] = {
        // Fullstack (secondary): $50,000 for 2022-23 with $8,569 paid on 30 June 2023 (that
        // day charged on the reduced balance): interest $2,383.88, principal $43,814.88.
        {"Fullstack 2022-23", TypedCase(2022, 2024, 7, 50000, {{{2023, 6, 30}, -8569}}), 2383.88, 43814.88, 0.01},
        // Tellery Group (secondary): repayments on 1 May, interest and closing balance in
        // whole dollars for 2020-21, 2021-22 and 2022-23.
        {"Tellery 2020-21", TypedCase(2020, 2022, 7, 100000, {{{2021, 5, 1}, -14517}}), 4410, 89893, 1},
        {"Tellery 2021-22", TypedCase(2020, 2023, 7, 89893.34, {{{2022, 5, 1}, -17440}}), 3931, 76385, 1},
        {"Tellery 2022-23", TypedCase(2020, 2024, 7, 76384.78, {{{2023, 5, 1}, -17531}}), 3504, 62358, 1},
    };
    for (const PublishedYear& c : cases) {
        SCOPED_TRACE(c.source);
        const Div7aCalculation out = CalculateDiv7a(c.entity, ShippedRates());
        ASSERT_FALSE(out.problem) << out.problem->message;
        EXPECT_NEAR(std::round(out.result.totalInterest / c.step) * c.step, c.interest, 1e-6);
        EXPECT_NEAR(std::round(out.result.closingBalance / c.step) * c.step, c.closing, 1e-6);
    }
}

TEST(CalculateDiv7a, UsesTheRowsUpToTheHighestDatedRowWhateverTheRowCountSaid) {
    for (const int stale : {0, 1, 400}) {
        Div7aCase entity = TypedCase(2013, 2016, 7, 10000, {{{2014, 10, 1}, -1000}, {{2015, 1, 1}, 2000}});
        entity.lastRowIndex = stale;
        const Div7aCalculation out = CalculateDiv7a(entity, ShippedRates());
        ASSERT_FALSE(out.problem);
        EXPECT_EQ(out.result.lastRowIndex, 2) << stale;
        // 10,000 x 5.95 % x 92/365 = 149.97; 9,000 x 92/365 = 134.975 -> 134.98 (halves up);
        // 11,000 x 181/365 = 324.5575 -> 324.56.
        EXPECT_NEAR(out.result.totalInterest, 149.97 + 134.98 + 324.56, 1e-9) << stale;
        EXPECT_NEAR(out.result.closingBalance, 11000 + 609.51, 1e-9) << stale;
    }
}

TEST(CalculateDiv7a, TakesTheRatesOfTheCurrentYearAndTheYearBefore) {
    Div7aCase entity = TypedCase(2025, 2027, 7, 1000);
    entity.currentRate = 0;  // refreshed from the table, whatever the window held
    const Div7aCalculation out = CalculateDiv7a(entity, ShippedRates());
    EXPECT_EQ(out.result.currentRate, 8.77f);
    EXPECT_EQ(out.result.previousRate, 8.37f);
}

// ---- what stops a calculation -------------------------------------------------------

struct RefusedCase {
    const char* name;
    Div7aCase entity;
    std::string message;
    std::string field;
    MessageKind kind;
    bool productNameTitle;
};

Div7aCase WithRow0Undated() {
    Div7aCase c = TypedCase(2013, 2016, 7, 10000, {{{2014, 9, 1}, 500}});
    c.rows[0].date.reset();
    return c;
}
Div7aCase WithBlankLine() {
    Div7aCase c = TypedCase(2013, 2016, 7, 10000, {{{2014, 9, 1}, 500}, {{2014, 10, 1}, 500}});
    c.rows[1].date.reset();
    return c;
}

TEST(CalculateDiv7a, RefusesWithTheMessageAndTheFieldToFix) {
    const std::string invalid = "Invalid Data\n\nCheck Input for ";
    const RefusedCase cases[] = {
        {"no term", TypedCase(2013, 2016, 0, 10000), "You must enter a non Zero original Term.\n", "originalTerm",
         MessageKind::Error, true},
        {"current year not after the start", TypedCase(2016, 2016, 7, 10000),
         "Please Ensure that Current Year end is 1 year or more ahead of Start Year end.\n", "currentYearIndex",
         MessageKind::Error, true},
        {"first line empty", WithRow0Undated(), "Invalid Data - First Line Empty", "rows", MessageKind::Warning,
         false},
        {"blank line", WithBlankLine(), invalid + "Blank Lines", "rows", MessageKind::Warning, false},
        {"dates out of sequence", TypedCase(2013, 2016, 7, 10000, {{{2014, 9, 1}, 500}, {{2014, 8, 1}, 500}}),
         invalid + "Dates out of Sequence", "rows", MessageKind::Warning, false},
        // A movement after the 30 June that closes the year would be charged negative days.
        {"movement after 30 June", TypedCase(2013, 2016, 7, 10000, {{{2015, 7, 2}, -500}}),
         invalid + "Dates out of Sequence", "rows", MessageKind::Warning, false},
        {"year without a rate", TypedCase(2027, 2028, 7, 10000),
         "There is no benchmark interest rate for the income year ended 30 June 2028.", "currentYearIndex",
         MessageKind::Warning, false},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Div7aCalculation out = CalculateDiv7a(c.entity, ShippedRates());
        ASSERT_TRUE(out.problem);
        EXPECT_EQ(out.problem->message, c.message);
        EXPECT_EQ(out.problem->field, c.field);
        EXPECT_EQ(out.problem->kind, c.kind);
        EXPECT_EQ(out.problem->productNameTitle, c.productNameTitle);
        EXPECT_EQ(out.result.minimumRepayment, 0.0);
        EXPECT_EQ(out.result.lastRowIndex, HighestDatedRow(c.entity));
    }
}

TEST(CalculateDiv7a, ALoanPastItsTermSaysSoInsteadOfDividingByZero) {
    // 2015 + 7 - 2023 + 1 = 0, and 2015 + 7 - 2027 + 1 = -4, which counts as 0.
    for (const int currentYear : {2023, 2027}) {
        SCOPED_TRACE(currentYear);
        const Div7aCalculation out = CalculateDiv7a(TypedCase(2015, currentYear, 7, 20000), ShippedRates());
        ASSERT_TRUE(out.problem);
        EXPECT_EQ(out.problem->message.rfind("The loan's remaining term is 0 years: ", 0), 0u) << out.problem->message;
        EXPECT_NE(out.problem->message.find("original term of 7 years from the year ended 30 June 2015 ran out with "
                                            "the year ended 30 June 2022, before the current year ending 30 June " +
                                            std::to_string(currentYear)),
                  std::string::npos)
            << out.problem->message;
        EXPECT_EQ(out.problem->message.find("Error Message"), std::string::npos);
        EXPECT_EQ(out.problem->field, "originalTerm");
        EXPECT_EQ(out.result.remainingTerm, 0);
        EXPECT_EQ(out.result.minimumRepayment, 0.0);
        // Everything up to the repayment is still worked out: a full year's interest.
        EXPECT_GT(out.result.totalInterest, 0.0);
        EXPECT_NEAR(out.result.closingBalance, 20000 + out.result.totalInterest, 1e-9);
        EXPECT_FALSE(out.result.rows[1].date.has_value());
    }
    EXPECT_EQ(MinimumYearlyRepayment(1000, 5.45f, 0), std::nullopt);
    EXPECT_EQ(MinimumYearlyRepayment(1000, 5.45f, -3), std::nullopt);
}

TEST(CalculateDiv7a, AnAmountBeyondTheRangeOfNumbersIsAnErrorNotAResult) {
    const Div7aCalculation out =
        CalculateDiv7a(TypedCase(2013, 2016, 7, 1e308, {{{2014, 9, 1}, 1e308}}), ShippedRates());
    ASSERT_TRUE(out.problem);
    EXPECT_EQ(out.problem->message, "An Error Has Occurred\n\nError Message 6");
    EXPECT_EQ(out.result.minimumRepayment, 0.0);
}

// ---- defaults and the year lists ------------------------------------------------------

TEST(Div7aDefaults, FollowTheIncomeYearOfTheSessionDate) {
    struct Case {
        CivilDate session;
        int start, current;
    };
    const Case cases[] = {
        {{2026, 12, 13}, 2026, 2027},  // the income year 2026-27
        {{2016, 3, 15}, 2015, 2016},   // 2015-16
        {{2026, 6, 30}, 2025, 2026},   // 30 June still belongs to the year it ends
        {{2026, 7, 1}, 2026, 2027},
        {{2031, 2, 1}, 2026, 2027},  // past the newest rate: the newest year there is
        {{1990, 1, 1}, 1997, 1998},  // before the oldest: the oldest pair
    };
    for (const Case& c : cases) {
        const Div7aYears years = DefaultDiv7aYears(c.session, ShippedRates());
        EXPECT_EQ(YearEndOfIndex(years.startYearIndex), c.start) << c.session.year << "-" << c.session.month;
        EXPECT_EQ(YearEndOfIndex(years.currentYearIndex), c.current) << c.session.year << "-" << c.session.month;
    }
}

TEST(Div7aDefaults, OpenTheCaseOnTheSessionsYearsWithAnOpeningRow) {
    const Div7aCase entity = DefaultDiv7aCase({2026, 12, 13}, ShippedRates());
    EXPECT_EQ(entity.StartYear(), 2026);
    EXPECT_EQ(entity.CurrentYear(), 2027);
    EXPECT_EQ(entity.startYearIndex, 29);
    EXPECT_EQ(entity.currentYearIndex, 30);
    EXPECT_EQ(entity.currentRate, 8.77f);
    EXPECT_EQ(entity.previousRate, 8.37f);
    EXPECT_EQ(entity.originalTerm, 7);
    EXPECT_EQ(entity.openingBalance, 0.0);
    EXPECT_TRUE(entity.clientName.empty() && entity.otherDetails.empty());
    EXPECT_FALSE(entity.auditTrail);
    EXPECT_EQ(entity.rows[0].date, Day(2025, 7, 1));
    EXPECT_EQ(entity.rows[0].amount, 0.0);
    EXPECT_EQ(entity.rows[0].principal, 0.0);
    for (std::size_t row = 1; row < entity.rows.size(); ++row) ASSERT_EQ(entity.rows[row], MovementRow{}) << row;
    EXPECT_EQ(entity.rows.size(), static_cast<std::size_t>(kDiv7aRowCount));
}

TEST(Div7aDefaults, YearIndexesCountFrom1997) {
    EXPECT_EQ(YearEndOfIndex(0), 1997);
    EXPECT_EQ(YearEndOfIndex(20), 2017);
    EXPECT_EQ(IndexOfYearEnd(2027), 30);
    // 1997 has no year before it and takes its own rate as the previous one.
    Div7aCase entity;
    SelectCurrentYear(entity, 0, ShippedRates());
    EXPECT_EQ(entity.previousRate, 7.0f);
    EXPECT_EQ(entity.rows[0].date, Day(1995, 7, 1));
}

TEST(Div7aDefaults, DayNumbersCountAsDayNumberDoes) {
    const DateSettings dates = DateSettingsFor('d');
    EXPECT_EQ(Div7aDayNumber({2014, 7, 1}), DayNumber("01/07/2014", dates));
    EXPECT_EQ(Div7aDateText(Div7aDayNumber({2016, 2, 29}), dates), "29/02/2016");
    EXPECT_EQ(Div7aDateText(Div7aDayNumber({2016, 2, 29}), DateSettingsFor('m')), "02/29/2016");
}

// ---- what the window shows and how its grid edits the case -----------------------------

TEST(Div7aWindowTexts, CaptionsAndRates) {
    const Div7aCase entity = TypedCase(2015, 2016, 7, 0);
    EXPECT_EQ(MovementScheduleCaption(entity), "Loan Movement Schedule 2014/2015  (BMI 5.95%)");
    EXPECT_EQ(OpeningBalanceCaption(entity, DateSettingsFor('d')), "Balance of Loan as at 01/07/2014");
    EXPECT_EQ(BenchmarkRateText(entity.currentRate), "5.45%");
    EXPECT_EQ(BenchmarkRateText(7.0f), "7.00%");
    EXPECT_EQ(RemainingTermPreview(entity), 7);
    EXPECT_EQ(RemainingTermPreview(TypedCase(2005, 2016, 7, 0)), std::nullopt);
    EXPECT_EQ(RemainingTermPreview(TypedCase(2008, 2016, 7, 0)), 0);
}

TEST(Div7aGridEditing, TheAmountSetsItsRowsPrincipal) {
    struct Case {
        double opening;
        double expectedRow0;
    };
    // Row 0 adds a positive opening balance, takes the amount alone at 0 and keeps its
    // principal when the balance is negative.
    for (const Case& c : {Case{1000, 1250}, Case{0, 250}, Case{-50, -50}}) {
        Div7aCase entity = TypedCase(2013, 2016, 7, c.opening);
        CommitAmount(entity, 0, 250);
        EXPECT_EQ(entity.rows[0].principal, c.expectedRow0) << c.opening;
        EXPECT_EQ(entity.rows[0].amount, 250.0);
    }
    Div7aCase entity = TypedCase(2013, 2016, 7, 1000);
    CommitAmount(entity, 1, -300);
    EXPECT_EQ(entity.rows[1].principal, 700.0);
    EXPECT_EQ(entity.rows[0].balance, 1000.0);
}

TEST(Div7aGridEditing, EnterGrowsTheScheduleOnlyFromItsLastRow) {
    Div7aCase entity;
    AdvanceAfterAmount(entity, 0);
    EXPECT_EQ(entity.lastRowIndex, 1);
    AdvanceAfterAmount(entity, 0);  // a row above the last changes nothing
    EXPECT_EQ(entity.lastRowIndex, 1);
    entity.lastRowIndex = kDiv7aLastRow;
    AdvanceAfterAmount(entity, kDiv7aLastRow);
    EXPECT_EQ(entity.lastRowIndex, kDiv7aLastRow);
}

TEST(Div7aGridEditing, DatesAreCheckedAndNormalised) {
    const DateSettings dates = DateSettingsFor('d');
    Div7aCase entity;
    EXPECT_FALSE(CommitDate(entity, 2, "311299", dates));
    EXPECT_EQ(entity.rows[2].date, Day(1999, 12, 31));
    EXPECT_FALSE(CommitDate(entity, 2, "", dates));  // empty keeps the date
    EXPECT_EQ(entity.rows[2].date, Day(1999, 12, 31));
    const auto problem = CommitDate(entity, 2, "31/02/2015", dates);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->message, "Invalid Date");
    EXPECT_EQ(problem->kind, MessageKind::Warning);
    EXPECT_TRUE(problem->beep);
    EXPECT_EQ(entity.rows[2].date, Day(1999, 12, 31));
}

TEST(Div7aGridEditing, InsertDeleteAndClear) {
    Div7aCase entity = TypedCase(2013, 2016, 7, 100, {{{2014, 8, 1}, 1}, {{2014, 9, 1}, 2}, {{2014, 10, 1}, 3}});
    ASSERT_EQ(entity.lastRowIndex, 3);
    const MovementRow second = entity.rows[2];
    EXPECT_TRUE(InsertMovementRow(entity, 2));
    EXPECT_EQ(entity.rows[2], MovementRow{});
    EXPECT_EQ(entity.rows[3], second);
    EXPECT_EQ(entity.lastRowIndex, 4);
    EXPECT_FALSE(InsertMovementRow(entity, 5));  // below the last row

    EXPECT_TRUE(DeleteMovementRow(entity, 2));
    EXPECT_EQ(entity.rows[2], second);
    EXPECT_EQ(entity.rows[4], MovementRow{});
    EXPECT_EQ(entity.lastRowIndex, 3);
    EXPECT_FALSE(DeleteMovementRow(entity, 4));

    entity.lastRowIndex = kDiv7aLastRow;
    EXPECT_FALSE(InsertMovementRow(entity, 0));  // the schedule is full

    entity.totalInterest = 5;
    ClearSchedule(entity);
    for (int row = 0; row <= kDiv7aLastRow; ++row) ASSERT_EQ(entity.rows[static_cast<std::size_t>(row)], MovementRow{});
    EXPECT_EQ(entity.totalInterest, 0.0);
    EXPECT_EQ(entity.lastRowIndex, 0);
}

// ---- whether a case changed since it was saved -------------------------------------

// The window offers to save only when a typed figure changed: a calculation alone changes
// nothing the user typed, while any typed field does.
TEST(SameTypedCase, OnlyTypedFiguresMakeACaseChanged) {
    const Div7aCase saved = TypedCase(2026, 2027, 7, 100000, {{{2026, 8, 15}, -5000}});
    EXPECT_TRUE(SameTypedCase(CalculateDiv7a(saved, ShippedRates()).result, saved));

    const std::vector<std::pair<const char*, std::function<void(Div7aCase&)>>> edits = {
        {"client", [](Div7aCase& c) { c.clientName = "Other Pty Ltd"; }},
        {"details", [](Div7aCase& c) { c.otherDetails = "Director"; }},
        {"start year", [](Div7aCase& c) { --c.startYearIndex; }},
        {"current year", [](Div7aCase& c) { ++c.currentYearIndex; }},
        {"term", [](Div7aCase& c) { c.originalTerm = 25; }},
        {"opening balance", [](Div7aCase& c) { c.openingBalance = 90000; }},
        {"a row's amount", [](Div7aCase& c) { c.rows[1].amount = -6000.0; }},
        {"a new row", [](Div7aCase& c) { c.rows[2].date = Day(2026, 9, 1); }},
        {"audit trail", [](Div7aCase& c) { c.auditTrail = !c.auditTrail; }},
        {"plan in the report", [](Div7aCase& c) { c.plan = !c.plan; }},
        {"a planned repayment", [](Div7aCase& c) { c.plannedRepayments[2028] = 30000; }},
        {"the surplus", [](Div7aCase& c) { c.distributableSurplus = 3000; }},
    };
    for (const auto& [name, edit] : edits) {
        Div7aCase changed = saved;
        edit(changed);
        EXPECT_FALSE(SameTypedCase(changed, saved)) << name;
    }
}

}  // namespace
}  // namespace kaltor

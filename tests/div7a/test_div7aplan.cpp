// The plan of a Division 7A loan to the end of its term, and the shortfall of the income
// year just ended.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "div7a/div7acalculation.h"
#include "div7a/div7aplan.h"
#include "div7atestsupport.h"

namespace kaltor {
namespace {

using testing::ShippedRates;
using testing::TypedCase;

// One expected plan year. The rate is left out because ExpectPlan checks every year against 8.77.
struct PlanRow {
    int yearEnd;
    bool estimated;
    double opening, interest, repayment, closing;
};

// The sizes are asserted first so the loop never indexes past either vector; an ASSERT here
// returns only from this helper. Amounts use EXPECT_DOUBLE_EQ, so the plan must round each figure
// to the cent to match these hand-worked values.
void ExpectPlan(const std::vector<Div7aPlanYear>& years, const std::vector<PlanRow>& expected) {
    ASSERT_EQ(years.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("year " + std::to_string(expected[i].yearEnd));
        EXPECT_EQ(years[i].yearEnd, expected[i].yearEnd);
        EXPECT_FLOAT_EQ(years[i].rate, 8.77f);
        EXPECT_EQ(years[i].estimated, expected[i].estimated);
        EXPECT_DOUBLE_EQ(years[i].opening, expected[i].opening);
        EXPECT_DOUBLE_EQ(years[i].interest, expected[i].interest);
        EXPECT_DOUBLE_EQ(years[i].repayment, expected[i].repayment);
        EXPECT_DOUBLE_EQ(years[i].closing, expected[i].closing);
    }
}

// $100,000 with 7 years remaining in 2026-27: the ATO calculator's $19,715.97 (recorded
// 7 Oct 2026, see data/DIV7ARATES.CSV). The rate file stops at 2026-27, so 8.77 % is
// carried forward and marked estimated from 2027-28. Each year's interest is a whole
// year's at 8.77 % on the opening balance; the figures were worked by hand to the cent.
TEST(Div7aPlan, PlansEveryYearToTheEndOfTheTerm) {
    // Worked for the first year: 100,000 x 0.0877 = 8,770; 100,000 + 8,770 - 19,715.97 =
    // 89,054.03. Each later year opens on the closing balance before it.
    Div7aCase entity = TypedCase(2026, 2027, 7, 100000);
    const Div7aCalculation calculated = CalculateDiv7a(entity, ShippedRates());
    ASSERT_FALSE(calculated.problem);
    EXPECT_DOUBLE_EQ(calculated.result.minimumRepayment, 19715.97);
    ExpectPlan(calculated.result.planYears, {
                                                {2027, false, 100000.00, 8770.00, 19715.97, 89054.03},
                                                {2028, true, 89054.03, 7810.04, 19715.97, 77148.10},
                                                {2029, true, 77148.10, 6765.89, 19715.97, 64198.02},
                                                {2030, true, 64198.02, 5630.17, 19715.97, 50112.22},
                                                {2031, true, 50112.22, 4394.84, 19715.97, 34791.09},
                                                {2032, true, 34791.09, 3051.18, 19715.97, 18126.30},
                                                // The last year repays the balance and its interest.
                                                {2033, true, 18126.30, 1589.68, 19715.98, 0.00},
                                            });
    // A plan that fits its term leaves planProblem empty.
    EXPECT_TRUE(calculated.planProblem.empty());
}

// $30,000 in 2027-28 leaves 66,864.07; the five years left then need 66,864.07 x 0.0877 /
// (1 - 1.0877^-5) = 17,087.78 each (the last one the balance: 17,087.79).
TEST(Div7aPlan, ATypedRepaymentLowersTheLaterYears) {
    Div7aCase entity = TypedCase(2026, 2027, 7, 100000);
    // plannedRepayments is keyed by the income year end; 2028 is the second plan year.
    entity.plannedRepayments[2028] = 30000;
    const Div7aCalculation calculated = CalculateDiv7a(entity, ShippedRates());
    ASSERT_FALSE(calculated.problem);
    ExpectPlan(calculated.result.planYears, {
                                                {2027, false, 100000.00, 8770.00, 19715.97, 89054.03},
                                                {2028, true, 89054.03, 7810.04, 30000.00, 66864.07},
                                                {2029, true, 66864.07, 5863.98, 17087.78, 55640.27},
                                                {2030, true, 55640.27, 4879.65, 17087.78, 43432.14},
                                                {2031, true, 43432.14, 3809.00, 17087.79, 30153.35},
                                                {2032, true, 30153.35, 2644.45, 17087.78, 15710.02},
                                                {2033, true, 15710.02, 1377.77, 17087.79, 0.00},
                                            });
    // The typed year is flagged and keeps its own minimum, 19,715.97. Its shortfall is 0 because
    // 30,000 exceeds that minimum.
    EXPECT_TRUE(calculated.result.planYears[1].typed);
    EXPECT_DOUBLE_EQ(calculated.result.planYears[1].minimum, 19715.97);
    EXPECT_DOUBLE_EQ(calculated.result.planYears[1].shortfall, 0);
}

TEST(Div7aPlan, ASmallerRepaymentShowsTheYearsShortfall) {
    // Arguments are balance, first year end, years remaining, rates and typed repayments. Worked:
    // 100,000 + 8,770 - 15,000 = 93,770 closing; 19,715.97 - 15,000 = 4,715.97 short.
    const Div7aPlanOutcome plan = PlanDiv7a(100000, 2027, 7, ShippedRates(), {{2027, 15000}});
    ASSERT_EQ(plan.years.size(), 7u);
    EXPECT_DOUBLE_EQ(plan.years[0].shortfall, 4715.97);
    EXPECT_DOUBLE_EQ(plan.years[0].closing, 93770.00);
    // The later minimums follow from the larger balance, and the loan still ends at 0.
    EXPECT_GT(plan.years[1].minimum, 19715.97);
    EXPECT_DOUBLE_EQ(plan.years.back().closing, 0);
}

TEST(Div7aPlan, RefusesWhatNoPlanCanHold) {
    // More than the balance with its interest.
    const Div7aPlanOutcome over = PlanDiv7a(1000, 2027, 2, ShippedRates(), {{2028, 5000}});
    EXPECT_EQ(over.years.size(), 1u);
    EXPECT_NE(over.problem.find("more than the loan's balance"), std::string::npos) << over.problem;
    // A year outside the plan is left aside and said so; the plan stands.
    const Div7aPlanOutcome outside = PlanDiv7a(1000, 2027, 2, ShippedRates(), {{2035, 5}});
    EXPECT_EQ(outside.years.size(), 2u);
    EXPECT_NE(outside.problem.find("2035 is left aside"), std::string::npos) << outside.problem;
    // A loan past its term has no plan.
    Div7aCase past = TypedCase(2015, 2023, 7, 20000);
    EXPECT_TRUE(CalculateDiv7a(past, ShippedRates()).result.planYears.empty());
}

TEST(Div7aPlan, ARateOfTheFileIsUsedAndAYearPastItCarriesTheNewestForward) {
    // Rows give year end, rate, the file's estimated marker and a source. A year inside the table
    // takes its own rate and marker; a year past it takes the newest rate and is always estimated.
    const BenchmarkRateTable rates({{2026, 8.37f, false, "ATO"}, {2027, 8.77f, true, "estimate"}});
    EXPECT_EQ(PlanRateOf(2026, rates).rate, 8.37f);
    EXPECT_FALSE(PlanRateOf(2026, rates).estimated);
    EXPECT_TRUE(PlanRateOf(2027, rates).estimated);  // the file's own marker
    EXPECT_EQ(PlanRateOf(2040, rates).rate, 8.77f);
    EXPECT_TRUE(PlanRateOf(2040, rates).estimated);
}

// 2024-25 at 8.77 % with 7 years remaining on $100,000: the same $19,715.97 minimum.
struct ShortfallCase {
    const char* name;
    std::vector<testing::Movement> movements;
    std::optional<double> surplus;
    // surplus is nullopt when no distributable surplus is given; the last three fields are the
    // expected repayments, shortfall and deemed dividend.
    double repayments, shortfall, deemedDividend;
};

TEST(Div7aShortfall, SetsThePreviousYearsRepaymentsAgainstItsMinimum) {
    // In the advances row only the negative movements count as repayments: 10,000 + 9,715.97 =
    // 19,715.97, which meets the minimum exactly, so the shortfall is 0.
    const ShortfallCase cases[] = {
        {"one repayment short", {{{2025, 6, 30}, -15000}}, std::nullopt, 15000, 4715.97, 4715.97},
        {"a surplus below the shortfall caps the dividend", {{{2025, 6, 30}, -15000}}, 3000, 15000, 4715.97, 3000},
        {"a surplus above it leaves the shortfall", {{{2025, 6, 30}, -15000}}, 9000, 15000, 4715.97, 4715.97},
        {"advances are not repayments",
         {{{2024, 12, 1}, 5000}, {{2025, 3, 1}, -10000}, {{2025, 6, 1}, -9715.97}},
         std::nullopt,
         19715.97,
         0,
         0},
        {"more than the minimum", {{{2025, 6, 30}, -25000}}, std::nullopt, 25000, 0, 0},
    };
    for (const ShortfallCase& c : cases) {
        SCOPED_TRACE(c.name);
        Div7aCase entity = TypedCase(2024, 2026, 7, 100000, c.movements);
        // The surplus caps the deemed dividend only when it is below the shortfall: 3,000 gives
        // 3,000, while 9,000 leaves 4,715.97.
        entity.distributableSurplus = c.surplus;
        const Div7aCalculation calculated = CalculateDiv7a(entity, ShippedRates());
        ASSERT_FALSE(calculated.problem) << calculated.problem->message;
        const Div7aCase& r = calculated.result;
        ASSERT_TRUE(r.previousMinimum.has_value());
        EXPECT_DOUBLE_EQ(*r.previousMinimum, 19715.97);
        EXPECT_DOUBLE_EQ(r.previousRepayments, c.repayments);
        EXPECT_DOUBLE_EQ(r.shortfall, c.shortfall);
        EXPECT_DOUBLE_EQ(r.deemedDividend, c.deemedDividend);
        // The note is empty exactly when there is no shortfall.
        EXPECT_EQ(ShortfallNote(r).empty(), c.shortfall == 0);
    }
    // The year the loan was made owes no minimum repayment.
    Div7aCase first = TypedCase(2025, 2026, 7, 100000, {{{2025, 6, 30}, -100}});
    const Div7aCase r = CalculateDiv7a(first, ShippedRates()).result;
    EXPECT_FALSE(r.previousMinimum.has_value());
    EXPECT_DOUBLE_EQ(r.previousRepayments, 100);
    EXPECT_DOUBLE_EQ(r.shortfall, 0);
}

TEST(Div7aShortfall, TheNoteNamesTheShortfallAndTheCap) {
    Div7aCase entity = TypedCase(2024, 2026, 7, 100000, {{{2025, 6, 30}, -15000}});
    entity.distributableSurplus = 3000;
    const Div7aCase r = CalculateDiv7a(entity, ShippedRates()).result;
    // Amounts in the note carry a dollar sign, a thousands separator and cents; the cap is named
    // only because a surplus is given.
    EXPECT_EQ(ShortfallNote(r),
              "The repayments of the year ended 30 June 2025 fall $4,715.97 short of its minimum yearly repayment "
              "of $19,715.97: the shortfall may be a deemed dividend, up to the company's distributable surplus "
              "($3,000.00 with the surplus given).");
}

TEST(Div7aPlan, TheReportPrintsThePlanAndMarksEstimatedYears) {
    Div7aCase entity = TypedCase(2026, 2027, 7, 100000);
    entity.plannedRepayments[2028] = 30000;
    const Div7aCase r = CalculateDiv7a(entity, ShippedRates()).result;
    const std::vector<std::string> lines = Div7aPlanReportLines(r);
    const std::vector<std::string> expected = {
        "PLAN TO THE END OF THE TERM for 2026/27 to 2032/33 (each year's repayment paid on 30 June)",
        std::string(90, '='),
        " ",
        "YEAR       RATE              OPENING   INTEREST    MINIMUM  REPAYMENT    CLOSING  SHORTFALL",
        "2026/27   8.77%            100000.00    8770.00   19715.97   19715.97   89054.03",
        "2027/28   8.77% Estimated   89054.03    7810.04   19715.97   30000.00*  66864.07",
    };
    ASSERT_GE(lines.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << i;
    // The last year repays its balance plus interest: 15,710.02 + 1,377.77 = 17,087.79.
    EXPECT_EQ(lines[10], "2032/33   8.77% Estimated   15710.02    1377.77   17087.79   17087.79       0.00");
    // Index 11 is skipped; the typed-repayment note and the estimated-rate note follow at indexes
    // 12 and 13.
    EXPECT_EQ(lines[12], "* a repayment typed for the year in place of its minimum");
    EXPECT_EQ(lines[13], kPlanEstimatedNote);
    // No plan line may be wider than 95 characters.
    for (const std::string& line : lines) EXPECT_LE(line.size(), 95u) << line;
}

}  // namespace
}  // namespace kaltor

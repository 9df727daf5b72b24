/*
 * Drives CalculateLslProjection over typed long service leave inputs and checks three things: the
 * service days and liability it writes back into the LslProjection, the problem it returns when an
 * input is refused, and the answer line and report built from the result. Each case runs with
 * day-first date settings and reads its results from the same object, so a refused case must leave
 * earlier values in place.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "general/lslprojection.h"
#include "generalreportkit.h"
#include "shell/messages.h"

namespace kaltor {
namespace {

// Fills every input box; serviceDays and liability are left alone so each test can see what the
// calculation writes there.
LslProjection Projection(double salary, int years, double weeks, const char* start, const char* asAt, int noDays) {
    LslProjection lsl;
    lsl.name = "Jane Citizen";
    lsl.salary = salary;
    lsl.qualifyingYears = years;
    lsl.entitlementWeeks = weeks;
    lsl.startDate = start;
    lsl.asAtDate = asAt;
    lsl.daysNoEntitlement = noDays;
    return lsl;
}

TEST(LslProjectionTest, Liabilities) {
    struct Case {
        const char* name;
        LslProjection lsl;
        long serviceDays;
        double liability;
    };
    // Service days run from the start to the as-at date, none when the two dates are equal, less
    // the days without entitlement and never below 0: 1 July to 1 August 2000 is 31 days, so
    // taking 40 off gives 0 and a liability of 0.
    const Case cases[] = {
        // 3652 x 13 x 52000 / (52 x 15 x 365.25) = 2468752000 / 284895 = 8665.4837...
        {"ten years of a fifteen-year period", Projection(52000, 15, 13, "01/07/2000", "01/07/2010", 0), 3652, 8665.48},
        // 3600 x 13 x 52000 / 284895 = 8542.0944...
        {"days without entitlement come off", Projection(52000, 15, 13, "01/07/2000", "01/07/2010", 52), 3600, 8542.09},
        {"more days without entitlement than served", Projection(52000, 15, 13, "01/07/2000", "01/08/2000", 40), 0, 0},
        {"as at the start date", Projection(52000, 15, 13, "01/07/2000", "01/07/2000", 0), 0, 0},
        {"digit-only dates", Projection(52000, 15, 13, "010700", "01072010", 0), 3652, 8665.48},
    };
    const DateSettings dates = DateSettingsFor('d');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LslProjection lsl = c.lsl;
        ASSERT_EQ(CalculateLslProjection(lsl, dates), std::nullopt);
        EXPECT_EQ(lsl.serviceDays, c.serviceDays);
        // The expected values have two decimals, so the stored liability is already rounded to
        // cents, 8665.4837 becoming 8665.48.
        EXPECT_DOUBLE_EQ(lsl.liability, c.liability);
    }
}

// WorkSafe Tasmania, "Calculation of pro rata leave" (worksafe.tas.gov.au): 9 years of
// continuous employment earn 9/10 x 8.667 weeks = 7.8 weeks. At $1,000 a week the
// liability, in weeks to the tenth the page prints, is the same.
TEST(LslProjectionTest, PublishedProRataLeave) {
    // A salary of 52000 is 1000 a week, so liability / 1000 is in weeks: 3287 days over 3652.5 is
    // 0.89993 of 8.667 weeks, or 7.7997, which rounds to 7.8.
    LslProjection lsl = Projection(52000, 10, 8.667, "01/07/2000", "01/07/2009", 0);
    ASSERT_EQ(CalculateLslProjection(lsl, DateSettingsFor('d')), std::nullopt);
    EXPECT_DOUBLE_EQ(std::round(lsl.liability / 1000 * 10) / 10, 7.8);
}

TEST(LslProjectionTest, ChecksInOrderAndKeepTheLastResults) {
    struct Case {
        const char* name;
        const char* start;
        const char* asAt;
        int years;
        GeneralProblem problem;
    };
    // The start date is checked before the as-at date, which is why an impossible start with an
    // empty as-at date reports the start box. The presets of 77 and 123.45 must come back
    // unchanged, showing that a refused input writes no result.
    const GeneralProblem divideByZero{ErrorOccurredText(11), "qualifyingYears", GeneralProblem::Box::Error, 11};
    const Case cases[] = {
        {"no start date", "", "01/07/2010", 15, {"Invalid Service Date", "startDate"}},
        {"impossible start date", "31/06/2000", "", 15, {"Invalid Service Date", "startDate"}},
        {"no as-at date", "01/07/2000", "", 15, {"Invalid As at Date", "asAtDate"}},
        {"as at before the start", "02/07/2000", "01/07/2000", 15, {"As at Date Before Period Start", "asAtDate"}},
        {"qualifying period of 0", "01/07/2000", "01/07/2010", 0, divideByZero},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LslProjection lsl = Projection(52000, c.years, 13, c.start, c.asAt, 0);
        lsl.serviceDays = 77;
        lsl.liability = 123.45;
        EXPECT_EQ(CalculateLslProjection(lsl, DateSettingsFor('d')), c.problem);
        EXPECT_EQ(lsl.serviceDays, 77);
        EXPECT_EQ(lsl.liability, 123.45);
    }
}

TEST(LslProjectionTest, AResultBeyondTheRangeOfNumbersIsAnError) {
    // A salary of 1e308 pushes the product past the largest double, so the call reports error 6 on
    // the salary box and the liability still reads 0.
    LslProjection lsl = Projection(1e308, 1, 52, "01/07/2000", "01/07/2010", 0);
    EXPECT_EQ(CalculateLslProjection(lsl, DateSettingsFor('d')),
              (GeneralProblem{ErrorOccurredText(6), "salary", GeneralProblem::Box::Error, 6}));
    EXPECT_EQ(lsl.liability, 0);
}

TEST(LslProjectionTest, ValidDatesAreRewrittenInBoxOrder) {
    // The call fails on the as-at box, yet the start has already been rewritten in full while the
    // as-at text stays as typed, because boxes are checked and rewritten one at a time in order.
    LslProjection lsl = Projection(52000, 15, 13, "010700", "1/7/10x", 0);
    EXPECT_TRUE(CalculateLslProjection(lsl, DateSettingsFor('d')).has_value());
    EXPECT_EQ(lsl.startDate, "01/07/2000");
    EXPECT_EQ(lsl.asAtDate, "1/7/10x");
}

TEST(LslProjectionTest, AnswerAndReport) {
    LslProjection lsl = Projection(52000, 15, 13, "010700", "010710", 0);
    ASSERT_EQ(CalculateLslProjection(lsl, DateSettingsFor('d')), std::nullopt);
    EXPECT_EQ(LslProjectionAnswer(lsl), "Liability as at 01/07/2010 is $8,665.48");

    // In the report, the digit-only dates print as dd/mm/yyyy and a zero count of days without
    // entitlement prints as a dash.
    const auto run = testing::RunGeneralReport<LslProjectionReport>(kLslProjectionReportMode,
                                                                    kLslProjectionReportWidth, lsl);
    const std::string title = "LONG SERVICE LEAVE LIABILITY PROJECTION";
    const std::vector<std::string> heading = {
        CentredLine(title, 85),
        CentredLine(std::string(39, '='), 85),
        CentredLine("Calculated on 15/03/2024", 85),
        " ",
        "INPUT INFORMATION",
        "=================",
    };
    EXPECT_EQ(run.heading, heading);
    const std::vector<std::string> body = {
        "Name                           - Jane Citizen",
        "Current Annual Salary          -   52000.00",
        "Qualifying Period (Years)      -  15",
        "Entitlement (Weeks)            -  13.0000",
        "Service Period Start Date      - 01/07/2000",
        "As at Date for Liability       - 01/07/2010",
        "Days with no Entitlement       -   -",
        "Liability as at 01/07/2010 is - $     8665.48",
    };
    EXPECT_EQ(run.body, body);
}

}  // namespace
}  // namespace kaltor

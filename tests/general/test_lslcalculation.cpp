#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "general/lslcalculation.h"
#include "general/lslexample.h"
#include "generalreportkit.h"
#include "shell/messages.h"

namespace kaltor {
namespace {

LslCalculation Leave(const char* start, const char* retirement, double lumpSum, int unused, int before93, int after93,
                     bool invalidity = false) {
    LslCalculation lsl;
    lsl.name = "A. Retiree";
    lsl.startDate = start;
    lsl.retirementDate = retirement;
    lsl.lumpSum = lumpSum;
    lsl.unusedDays = unused;
    lsl.usedBefore93 = before93;
    lsl.usedAfter93 = after93;
    lsl.invalidity = invalidity;
    return lsl;
}

struct Split {
    long t, d78, d93;
    double a78, b78, a93, at30, marginal;
};

void ExpectSplit(const LslCalculation& lsl, const Split& s) {
    EXPECT_EQ(lsl.serviceDays, s.t);
    EXPECT_EQ(lsl.daysAfter78, s.d78);
    EXPECT_EQ(lsl.daysAfter93, s.d93);
    EXPECT_EQ(lsl.post78Component, s.a78);
    EXPECT_EQ(lsl.pre78Component, s.b78);
    EXPECT_EQ(lsl.post93Component, s.a93);
    EXPECT_EQ(lsl.taxedAt30, s.at30);
    EXPECT_EQ(lsl.taxedMarginal, s.marginal);
}

TEST(LslCalculationTest, Splits) {
    struct Case {
        const char* name;
        LslCalculation lsl;
        Split split;
    };
    const Case cases[] = {
        // 1997 CCH Tax guide, section 11-250, page 423, Example 2, as the example window
        // quotes it: $12,600 at 30 % plus Medicare and $3,861 at marginal rates
        // (k = 91 after 15 August 1978 and 21 after 17 August 1993).
        {"the 1997 example", Leave("01/04/1977", "31/03/1997", 18000, 100, 20, 0),
         {7305, 6803, 1322, 16380, 81, 3780, 12600, 3861}},
        {"the 1997 example for invalidity", Leave("01/04/1977", "31/03/1997", 18000, 100, 20, 0, true),
         {7305, 6803, 1322, 16380, 81, 0, 16380, 81}},
        // All service after 17 August 1993: every day is in both later periods.
        {"service after 1993", Leave("01/01/2000", "31/12/2009", 20000, 50, 0, 0),
         {3653, 3653, 3653, 20000, 0, 20000, 0, 20000}},
        {"retirement on the start date", Leave("01/07/2000", "01/07/2000", 500, 5, 0, 0),
         {1, 1, 1, 500, 0, 500, 0, 500}},
        // Service that ended before 17 August 1993 has no days after it, not a negative count.
        {"service ended between 1978 and 1993", Leave("01/01/1980", "30/06/1990", 9000, 30, 0, 0),
         {3834, 3834, 0, 9000, 0, 0, 9000, 0}},
        // Service that ended on 15 August 1978 (D78 = 0): the whole lump sum is the
        // pre-16 August 1978 component, 5 % of it ($500 of $10,000) assessable at
        // marginal rates (ITAA 1997 s83-80).
        {"service ended on 15 August 1978", Leave("01/01/1970", "15/08/1978", 10000, 60, 10, 0),
         {3149, 0, 0, 0, 500, 0, 0, 500}},
        {"service ended before 15 August 1978", Leave("01/01/1970", "30/06/1975", 10000, 60, 10, 0),
         {2007, 0, 0, 0, 500, 0, 0, 500}},
        {"service ended on 16 August 1978", Leave("01/01/1970", "16/08/1978", 10000, 60, 0, 0),
         {3150, 1, 0, 0, 500, 0, 0, 500}},
        // 100 days used before 1993 against 10 unused: the formula alone would put 70 days
        // (seven times the lump sum) after 17 August 1993 and tax -$6,000 at 30 %.
        {"leave used before 1993 beyond what accrued", Leave("01/01/1990", "31/12/1999", 1000, 10, 100, 0),
         {3652, 3652, 2327, 1000, 0, 1000, 0, 1000}},
    };
    const DateSettings dates = DateSettingsFor('d');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LslCalculation lsl = c.lsl;
        ASSERT_EQ(CalculateLsl(lsl, dates), std::nullopt);
        ExpectSplit(lsl, c.split);
    }
}

// ATO, "Withholding from unused leave payments on termination of employment", Example 8
// (Matt): 1 January 1977 to 31 December 2014 is 13,879 days, of which 592 fall before
// 16 August 1978 and 5,481 from then to 17 August 1993.
TEST(LslCalculationTest, PublishedPeriodDays) {
    LslCalculation lsl = Leave("01/01/1977", "31/12/2014", 80000, 270, 0, 0);
    ASSERT_EQ(CalculateLsl(lsl, DateSettingsFor('d')), std::nullopt);
    EXPECT_EQ(lsl.serviceDays, 13879);
    EXPECT_EQ(lsl.serviceDays - lsl.daysAfter78, 592);
    EXPECT_EQ(lsl.daysAfter78 - lsl.daysAfter93, 5481);
}

// The same source, Example 7 (Robyn): employed from 1 January 2005, made redundant on
// 14 January 2015, $8,000 for 40 unused days, none used: all of it is attributable to the
// period after 15 August 1978 and withheld at 32 % (30 % plus the 2 % Medicare levy). A
// genuine redundancy has the concession of invalidity, so the box is ticked for it.
TEST(LslCalculationTest, PublishedRedundancy) {
    LslCalculation lsl = Leave("01/01/2005", "14/01/2015", 8000, 40, 0, 0, true);
    ASSERT_EQ(CalculateLsl(lsl, DateSettingsFor('d')), std::nullopt);
    EXPECT_EQ(lsl.post78Component, 8000);
    EXPECT_EQ(lsl.taxedAt30, 8000);
    EXPECT_EQ(lsl.taxedMarginal, 0);
}

// A case that ends by 15 August 1978 after one that did not carries nothing over.
TEST(LslCalculationTest, EarlierResultsDoNotLeakIntoAPre1978Case) {
    const DateSettings dates = DateSettingsFor('d');
    LslCalculation lsl = LslExampleCase();
    ASSERT_EQ(CalculateLsl(lsl, dates), std::nullopt);
    lsl.startDate = "01/01/1970";
    lsl.retirementDate = "15/08/1978";
    lsl.lumpSum = 10000;
    ASSERT_EQ(CalculateLsl(lsl, dates), std::nullopt);
    ExpectSplit(lsl, {3149, 0, 0, 0, 500, 0, 0, 500});
}

TEST(LslCalculationTest, ChecksInOrderAndKeepTheLastResults) {
    struct Case {
        const char* name;
        LslCalculation lsl;
        GeneralProblem problem;
    };
    const Case cases[] = {
        {"no start date", Leave("", "", 1000, 0, -1, -1), {"Invalid Service Date", "startDate"}},
        {"no retirement date", Leave("01/01/2000", "31/02/2001", 1000, 0, 0, 0),
         {"Invalid As at Date", "retirementDate"}},
        {"retirement before the start", Leave("02/01/2000", "01/01/2000", 1000, 10, 0, 0),
         {"As at Date Before Period Start", "retirementDate"}},
        {"no unused days", Leave("01/01/2000", "01/01/2001", 1000, 0, 0, 0),
         {"Unused Leave must be >0", "unusedDays"}},
        {"negative unused days", Leave("01/01/2000", "01/01/2001", 1000, -5, 0, 0),
         {"Unused Leave must be >0", "unusedDays"}},
        {"negative days used before 1993", Leave("01/01/1980", "01/01/2001", 1000, 10, -1, 0),
         {"Days LSL used must not be negative", "usedBefore93"}},
        {"negative days used after 1993", Leave("01/01/1980", "01/01/2001", 1000, 10, 0, -1),
         {"Days LSL used must not be negative", "usedAfter93"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LslCalculation lsl = c.lsl;
        lsl.taxedAt30 = 1;
        lsl.taxedMarginal = 2;
        EXPECT_EQ(CalculateLsl(lsl, DateSettingsFor('d')), c.problem);
        EXPECT_EQ(lsl.taxedAt30, 1);
        EXPECT_EQ(lsl.taxedMarginal, 2);
    }
}

TEST(LslCalculationTest, AResultBeyondTheRangeOfNumbersIsAnError) {
    LslCalculation lsl = Leave("01/04/1977", "31/03/1997", 1e308, 100, 20, 0);
    EXPECT_EQ(CalculateLsl(lsl, DateSettingsFor('d')),
              (GeneralProblem{ErrorOccurredText(6), "lumpSum", GeneralProblem::Box::Error, 6}));
    EXPECT_EQ(lsl.taxedAt30, 0);
}

TEST(LslCalculationTest, TheExampleWindowAgreesWithTheCalculation) {
    const std::vector<std::string>& texts = LslExampleTexts();
    ASSERT_EQ(texts.size(), 10u);
    EXPECT_EQ(texts.front(), "Example Input Details");
    EXPECT_EQ(texts[8].rfind("$12,600 included in assessable income", 0), 0u);
    EXPECT_EQ(texts[9].rfind("$3,861 included in assessable income", 0), 0u);

    LslCalculation lsl = LslExampleCase();
    ASSERT_EQ(CalculateLsl(lsl, DateSettingsFor('d')), std::nullopt);
    EXPECT_EQ(lsl.taxedAt30, 12600);
    EXPECT_EQ(lsl.taxedMarginal, 3861);
}

TEST(LslCalculationTest, Report) {
    LslCalculation lsl = Leave("010477", "31/03/97", 18000, 100, 20, 0);
    ASSERT_EQ(CalculateLsl(lsl, DateSettingsFor('d')), std::nullopt);

    const auto run = testing::RunGeneralReport<LslCalculationReport>(kLslCalculationReportMode,
                                                                     kLslCalculationReportWidth, lsl);
    const std::vector<std::string> heading = {
        CentredLine("UNUSED LONG SERVICE LEAVE", 85),
        CentredLine(std::string(25, '='), 85),
        CentredLine("Calculated on 15/03/2024", 85),
        " ",
        "INPUT INFORMATION",
        "=================",
    };
    EXPECT_EQ(run.heading, heading);
    const std::vector<std::string> body = {
        "Person Retiring - A. Retiree",
        "Service Period Start Date     - 01/04/1977",
        "Retirement Date               - 31/03/1997",
        "Leave due to Invalidity       - N",
        "Unused Long Service leave [$] -   18000.00",
        "Total unused LSL Days         -    100",
        " ",
        "The following represent days already used",
        "LSL Days used before 18th Aug 1993  -     20",
        "LSL Days used after 17th Aug 1993   -      -",
        " ",
        "CALCULATION DETAILS",
        "===================",
        "Total eligible service Period [ESP]     [Days] -     7305",
        "Number of days in ESP after 15 Aug 1978 [Days] -     6803",
        "Number of days in ESP after 17 Aug 1993 [Days] -     1322",
        " ",
        "Post 15 Aug 1978 Component of LSL          [$] -    16380",
        "Pre 16 Aug 1978 Component of LSL           [$] -       81",
        "Post 17 Aug 1993 Component of LSL          [$] -     3780",
        "Eligible Assessable Income                 [$] -    12600",
        " ",
        "TAX POSITION",
        "============",
        "Amount paid in Lieu of LSL taxed at 30% + medicare  [$] -    12600",
        "Amount paid in Lieu of LSL taxed at marginal rates  [$] -     3861",
    };
    EXPECT_EQ(run.body, body);
}

}  // namespace
}  // namespace kaltor

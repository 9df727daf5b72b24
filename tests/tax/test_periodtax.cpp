// The withholding engine over the hand-made fixture scales of tests/tax/fixtures/edge:
// every expected figure is worked out in the comment beside it from those coefficients
// and the published Medicare parameters of the year.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "shell/numbers.h"
#include "tax/periodtax.h"
#include "tax/quicktax.h"
#include "tax/taxscales.h"
#include "taxtestkit.h"

namespace kaltor {
namespace {

using testing::FixtureDir;

// Loads the Plain-kind fixture scales of the "edge" directory for one year. A failed load is only
// an expectation failure, so the test goes on with whatever tables came back and the later checks
// show the damage.
TaxScaleTables EdgeTables(int year) {
    const TaxScaleLoad load = LoadTaxScales(FixtureDir("edge"), TaxFileKind::Plain, year);
    EXPECT_EQ(load.status, TaxFileStatus::Good) << load.problem;
    return load.tables;
}

// One row of the edge table, filled positionally: the inputs (name, year, frequency, income,
// exemption, TFN, residency, variation, dependants, annual rebates) and then the expected outputs.
// Every row spells out the defaulted inputs as well, so the outputs always start at scale.
struct EdgeCase {
    const char* name;
    int year;
    PayFrequency frequency;
    double income;
    bool generalExemption = true, tfnProvided = true, resident = true;
    MedicareVariation variation = MedicareVariation::None;
    short dependants = 0;
    double rebates = 0;
    // expected
    int scale;
    // Weekly earnings the engine works from: the whole weekly dollars plus 0.99. For example, 100
    // gives 100.99, 4333.33 monthly gives 1000.99, and -500 gives -499.01.
    double x;
    // Net is income tax less period rebates less the Medicare variation, never below 0. For
    // example, 50 - 19 = 31, 211 - 1 = 210, 650 - 22 = 628, and 50 - 95 gives 0.
    double incomeTax, rebatesForPeriod, medicare, net;
};

// Runs every edge row through CalculatePeriodTax and compares the chosen scale, the weekly figure
// and each component. No row sets a study-loan debt or the year 2012, so the HECS and flood-levy
// parts must stay 0.
TEST(PeriodTaxTest, EdgeCasesOverFixtureScales) {
    using F = PayFrequency;
    using V = MedicareVariation;
    const EdgeCase cases[] = {
        // 2001 scale 1: y = 0.25x below 1000, 0.3x from 1000.
        {"monthly 4333.33 counts as 4333.34", 2001, F::Monthly, 4333.33, false, true, true, V::None, 0, 0,
         1, 1000.99, 1300, 0, 0, 1300},  // 4333.34 x 3/13 = 1000.0015; 0.3 x 1000.99 = 300.297 -> 300; x 13/3 = 1300
        {"monthly 4333.32 counts as it is", 2001, F::Monthly, 4333.32, false, true, true, V::None, 0, 0,
         1, 999.99, 1083, 0, 0, 1083},  // 999.9969 -> 999.99; 249.9975 -> 250; x 13/3 = 1083.33 -> 1083
        {"monthly 4333.67 has no 33 cents to adjust", 2001, F::Monthly, 4333.67, false, true, true, V::None, 0, 0,
         1, 1000.99, 1300, 0, 0, 1300},  // 4333.67 x 3/13 = 1000.077
        {"quarterly is rounded after x 13", 2001, F::Quarterly, 13000, false, true, true, V::None, 0, 0,
         1, 1000.99, 3900, 0, 0, 3900},  // weekly 1000; 300 x 13
        // 2001 scale 4: y = 0.5x - 0.505 from $1, L 1.5 %.
        {"no TFN truncates 49.99 to 49", 2001, F::Weekly, 100, true, false, true, V::None, 0, 0,
         4, 100.99, 49, 0, 0, 49},
        {"no TFN non-resident: a and b lowered by the levy", 2001, F::Weekly, 100, true, false, false, V::None, 0, 0,
         4, 100.99, 48, 0, 0, 48},  // 0.485 x 100.99 - 0.49 = 48.49 -> 48
        {"no TFN with a Medicare variation rounds", 2001, F::Weekly, 100, true, false, true, V::Scale2, 0, 0,
         4, 100.99, 50, 0, 0, 50},  // 49.99 -> 50; no adjustment without a TFN
        {"no TFN fortnightly truncates each week", 2001, F::Fortnightly, 200, true, false, true, V::None, 0, 0,
         4, 100.99, 98, 0, 0, 98},
        // 2001 scale 2: y = 0.5x - 0.995 from 100.
        {"49.50 rounds up to 50", 2001, F::Weekly, 100, true, true, true, V::None, 0, 0,
         2, 100.99, 50, 0, 0, 50},
        {"below the first band", 2001, F::Weekly, 99.99, true, true, true, V::None, 0, 0,
         2, 99.99, 0, 0, 0, 0},
        {"scale 3 for a non-resident", 2001, F::Weekly, 100, true, true, false, V::None, 0, 0,
         3, 100.99, 30, 0, 0, 30},  // 0.3 x 100.99 = 30.297
        {"half-monthly keeps its cents", 2001, F::HalfMonthly, 864.50, false, true, true, V::None, 0, 0,
         1, 399.99, 1300.0 / 6, 0, 0, 1300.0 / 6},  // weekly 399; 99.9975 -> 100; x 13/6 = 216.666...
        {"rebates of 0.004 are no rebate", 2001, F::Weekly, 100, true, true, true, V::None, 0, 0.004,
         2, 100.99, 50, 0, 0, 50},
        {"weekly rebate 1.9 %", 2001, F::Weekly, 100, true, true, true, V::None, 0, 1000,
         2, 100.99, 50, 19, 0, 31},
        {"a rebate larger than the tax leaves 0", 2001, F::Weekly, 100, true, true, true, V::None, 0, 5000,
         2, 100.99, 50, 95, 0, 0},
        {"monthly rebate 8.3 %", 2001, F::Monthly, 4333.33, false, true, true, V::None, 0, 1000,
         1, 1000.99, 1300, 83, 0, 1217},
        // Medicare variations of 2001: standard E 261.22 U 282 F 22979; scale 6 L 0.75 S 0.0925 E 441.90 U 477 C 0.1.
        {"scale 5 variation is always 0", 2001, F::Weekly, 300, true, true, true, V::Scale5, 0, 0,
         5, 300.99, 150, 0, 0, 150},  // 149.5 -> 150; the 4.51 of the levy is not given
        {"no exemption: no variation whatever the scale", 2001, F::Weekly, 300, false, true, true, V::Scale6, 0, 0,
         6, 300.99, 135, 0, 0, 135},  // 0.45 x 300.99 - 0.5 = 134.9455 -> 135
        {"non-resident: no variation", 2001, F::Weekly, 300, true, true, false, V::Scale2, 0, 0,
         3, 300.99, 90, 0, 0, 90},
        {"scale 6 below its floor of 441", 2001, F::Weekly, 300, true, true, true, V::Scale6, 0, 0,
         6, 300.99, 135, 0, 0, 135},
        // WFT 441.90, SOP 477: x 470.99 is below U (2.909) and past WFT (0.623): the later rule wins.
        {"scale 6 shading out replaces the phase-in", 2001, F::Weekly, 470, true, true, true, V::Scale6, 0, 0,
         6, 470.99, 211, 0, 1, 210},  // 211.4455 -> 211
        {"scale 2 variation, monthly, rounded after x 13/3", 2001, F::Monthly, 1300, true, true, true, V::Scale2, 0,
         0, 2, 300.99, 650, 0, 22, 628},  // weekly 300: 149.5 -> 150 (x 13/3 = 650); levy 4.51485 -> 5 (21.67 -> 22)
        // 2017, scale 2 of the fixture y = 0.2x from 355; Medicare WFT 660.90, SOP 826.
        {"2017 phase-in 0.595 -> 1", 2017, F::Weekly, 400, true, true, true, V::Scale2, 0, 0,
         2, 400.99, 80, 0, 1, 79},
        {"2017 levy 12.00 -> 12", 2017, F::Weekly, 599, true, true, true, V::Scale2, 0, 0,
         2, 599.99, 120, 0, 12, 108},
        {"2017 shading out 10.01 -> 10", 2017, F::Weekly, 700, true, true, true, V::Scale2, 0, 0,
         2, 700.99, 140, 0, 10, 130},
        {"2017 at the shading-out point: none", 2017, F::Weekly, 826, true, true, true, V::Scale2, 0, 0,
         2, 826.99, 165, 0, 0, 165},
        {"2017 below the floor of 395", 2017, F::Weekly, 394, true, true, true, V::Scale2, 0, 0,
         2, 394.99, 79, 0, 0, 79},
        // Two dependants: WFT (34367 + 2 x 3156) / 52 = 782.29, so 700.99 pays 2 % of itself.
        {"2017 two dependants", 2017, F::Weekly, 700, true, true, true, V::Scale2, 2, 0,
         2, 700.99, 140, 0, 14, 126},
        {"a negative income gives no tax", 2017, F::Weekly, -500, true, true, true, V::Scale2, 0, 1000,
         2, -499.01, 0, 19, 0, 0},
    };
    // SCOPED_TRACE tags each failure with the row's name, because the six checks per row would
    // otherwise be indistinguishable.
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        TaxCase taxCase;
        // TaxCase keeps the year as a short, so the int of the table is narrowed here.
        taxCase.taxYear = static_cast<short>(c.year);
        taxCase.frequencyCode = c.frequency;
        taxCase.periodIncome = c.income;
        taxCase.generalExemption = c.generalExemption;
        taxCase.tfnProvided = c.tfnProvided;
        taxCase.residentTaxpayer = c.resident;
        taxCase.variationScale = c.variation;
        taxCase.dependants = c.dependants;
        taxCase.annualRebates = c.rebates;
        // The tables are reloaded for every row, so rows of 2001 and 2017 can be mixed freely in
        // one array.
        const TaxResult result = CalculatePeriodTax(taxCase, EdgeTables(c.year));
        EXPECT_EQ(result.scale, c.scale);
        // A tolerance of 1e-9 rather than exact equality is needed for results such as 1300 / 6
        // that are not rounded to whole dollars.
        EXPECT_NEAR(result.weeklyEarnings, c.x, 1e-9);
        EXPECT_NEAR(result.incomeTaxForPeriod, c.incomeTax, 1e-9);
        EXPECT_NEAR(result.rebatesForPeriod, c.rebatesForPeriod, 1e-9);
        EXPECT_NEAR(result.medicareVariationForPeriod, c.medicare, 1e-9);
        EXPECT_NEAR(result.netTaxPayable, c.net, 1e-9);
        EXPECT_EQ(result.hecsForPeriod, 0);
        EXPECT_EQ(result.floodLevy, 0);
    }
}

// A half-monthly amount keeps its cents internally (1300 / 6 = 216.666...), and QuickTaxAmount
// rounds it to two places, right-aligned in an 11-character field.
TEST(PeriodTaxTest, HalfMonthlyTaxShowsTheCentsOfThirteenSixths) {
    TaxCase taxCase;
    taxCase.taxYear = 2001;
    taxCase.frequencyCode = PayFrequency::HalfMonthly;
    taxCase.periodIncome = 864.50;
    taxCase.generalExemption = false;
    EXPECT_EQ(QuickTaxAmount(CalculatePeriodTax(taxCase, EdgeTables(2001)).incomeTaxForPeriod), "     216.67");
}

// Before 2003 the HECS component comes on top of the coefficients of "PPTAX.DAT".
TEST(PeriodTaxTest, HecsComponentBefore2003) {
    // Expected figures for one HECS row: the hecs and sfss debt flags, income tax, the HECS
    // component and the net they add up to.
    struct Case {
        const char* name;
        PayFrequency frequency;
        double income;
        bool hecs, sfss;
        double incomeTax, hecsComponent, net;
    };
    // 1999, scale 2: y = 0.1234x - 5.6789 from 100. x 500.99: 56.143266 -> 56.15 (to 5 cents, half up).
    // HECS 1999: 4 % of the whole x from 460 to 533: 20.0396 -> 20.05.
    const Case cases[] = {
        {"weekly", PayFrequency::Weekly, 500, true, false, 56.15, 20.05, 76.20},
        {"fortnightly: 2 weeks of HECS rounded once", PayFrequency::Fortnightly, 1000, true, false, 112.30, 40.10,
         152.40},  // 40.0792 -> 40.10
        {"half-monthly HECS is rounded, the tax is not", PayFrequency::HalfMonthly, 1085.45, true, false,
         56.15 * 13 / 6, 43.40, 56.15 * 13 / 6 + 43.40},  // weekly 500.98: 20.0396 x 13/6 = 43.419 -> 43.40
        {"an SFSS debt changes nothing before 2003", PayFrequency::Weekly, 500, false, true, 56.15, 0, 56.15},
        {"below the first HECS band", PayFrequency::Weekly, 403, true, false, 44.15, 0, 44.15},  // 44.173466
    };
    // Every row uses 1999, when amounts are rounded to 5 cents half up and HECS is a percentage of
    // the whole weekly figure.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TaxCase taxCase;
        taxCase.taxYear = 1999;
        taxCase.frequencyCode = c.frequency;
        taxCase.periodIncome = c.income;
        taxCase.hecsDebt = c.hecs;
        taxCase.sfssDebt = c.sfss;
        // Before 2003 the debts do not select a combined file: the Plain tables serve, and HECS is
        // worked out on top of them.
        EXPECT_EQ(TaxFileKindFor(taxCase), TaxFileKind::Plain);
        const TaxResult result = CalculatePeriodTax(taxCase, EdgeTables(1999));
        EXPECT_NEAR(result.incomeTaxForPeriod, c.incomeTax, 1e-9);
        EXPECT_NEAR(result.hecsForPeriod, c.hecsComponent, 1e-9);
        EXPECT_NEAR(result.netTaxPayable, c.net, 1e-9);
        // The income tax shown by QuickTax includes the HECS component, so it must equal the sum
        // of the two expected figures.
        EXPECT_NEAR(QuickTaxIncomeTaxShown(result), c.incomeTax + c.hecsComponent, 1e-9);
    }
}

// Before 2001 every weekly amount, and every period amount that is rounded again, is a
// multiple of 5 cents; half-monthly amounts are not rounded again.
TEST(PeriodTaxTest, FiveCentMultiplesBefore2001) {
    // Loaded once outside the loops; the same 1999 tables serve every frequency, income and
    // variation.
    const TaxScaleTables tables = EdgeTables(1999);
    int checked = 0;
    // Half-monthly is skipped because its amounts are the weekly figure x 13/6 without a second
    // rounding, so they need not be multiples of 5 cents.
    for (PayFrequency frequency : kQuickTaxFrequencies) {
        if (frequency == PayFrequency::HalfMonthly) continue;
        // The odd step of 173.37 gives about 231 weekly incomes with varied cents, up to 40,000.
        for (double income = 0; income < 40000; income += 173.37) {
            for (MedicareVariation variation : {MedicareVariation::None, MedicareVariation::Scale2,
                                                MedicareVariation::Scale6, MedicareVariation::Scale7}) {
                TaxCase taxCase;
                taxCase.taxYear = 1999;
                taxCase.frequencyCode = frequency;
                // Turns the weekly income into the period's income. For example, monthly with 12
                // periods gives income x 12 / 52, so each frequency sees the same weekly earnings.
                taxCase.periodIncome = income * PeriodsPerYear(frequency) / 52;
                taxCase.hecsDebt = true;
                taxCase.annualRebates = 123.45;
                taxCase.variationScale = variation;
                // A whole part divisible by 3 means no TFN, so roughly a third of the cases go
                // through the no-TFN path as well.
                taxCase.tfnProvided = static_cast<int>(income) % 3 != 0;
                const TaxResult r = CalculatePeriodTax(taxCase, tables);
                for (double value : {r.incomeTaxForPeriod, r.rebatesForPeriod, r.medicareVariationForPeriod,
                                     r.hecsForPeriod, r.netTaxPayable}) {
                    // ASSERT_TRUE ends the whole test at the first non-multiple, which keeps a
                    // systematic error from flooding the log. The printed value and income
                    // pinpoint it.
                    ASSERT_TRUE(testing::FiveCentMultiple(value)) << value << " at " << income;
                }
                ++checked;
            }
        }
    }
    // Guards against the loops silently running too few cases, for example if the frequency list
    // were empty.
    EXPECT_GT(checked, 1000);
}

// RoundWithheld goes to the nearest 5 cents half up before 2001 and to whole dollars half up from
// 2001. The truncate flag only cuts down from 2001, and results are never negative or negative
// zero.
TEST(PeriodTaxTest, RoundWithheld) {
    struct Case {
        double value;
        int year;
        bool truncate;
        double expected;
    };
    // The 2020 row is 50.495 - 0.995 = 49.5, which must still round up. The 2025 row is 641.0769 -
    // 176.5769, exactly 464.5 in decimal, so RoundWithheld has to absorb the tiny shortfall of
    // binary arithmetic to give 465.
    const Case cases[] = {
        {12.475, 1999, false, 12.50},  // an exact half of 5 cents goes up
        {12.474, 1999, false, 12.45},  {12.4249, 2000, false, 12.40}, {12.425, 2000, false, 12.45},
        {12.44, 2000, true, 12.45},    // truncation starts with the whole dollars of 2001
        {49.5, 2001, false, 50},       {49.4999, 2001, false, 49},    {49.99, 2001, true, 49},
        {0.595, 2017, false, 1},       {-0.0019, 2017, false, 0},     {-0.0019, 2017, true, 0},
        {0.5 * 100.99 - 0.995, 2020, false, 50},
        // 2024-25 scale 6 at weekly 2067: exactly 464.50, which binary arithmetic makes 464.4999...
        {0.31 * 2067.99 - 176.5769, 2025, false, 465},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " " + std::to_string(c.year));
        const double rounded = RoundWithheld(c.value, c.year, c.truncate);
        EXPECT_NEAR(rounded, c.expected, 1e-12);
        // A result such as -0.0019 must come out as +0, not -0, so its sign bit is checked too.
        EXPECT_FALSE(std::signbit(rounded));
    }
}

// Flood levy per period on a weekly figure of income + 0.99, with no truncation of cents. The
// thresholds are 961 with the exemption and 644 without, and the result is rounded to cents half
// up after multiplying by the periods. For example, 1.78375 x 52 = 92.755 gives 92.76.
TEST(PeriodTaxTest, FloodLevy) {
    struct Case {
        double income;
        PayFrequency frequency;
        bool exemption;
        double levy;
    };
    const Case cases[] = {
        {1000, PayFrequency::Weekly, true, 0.20},       // 0.005 x 1000.99 - 4.8077 = 0.19725
        {1000, PayFrequency::Weekly, false, 1.78},      // 0.005 x 1000.99 - 3.2212 = 1.78375
        {2000, PayFrequency::Fortnightly, true, 0.39},  // 0.19725 x 2 = 0.3945
        {960, PayFrequency::Weekly, true, 0},           // 960.99 is not above 961
        {643, PayFrequency::Weekly, false, 0},          // 643.99 is not above 644
        {2000, PayFrequency::Weekly, true, 5.59},       // 0.01 x 2000.99 - 14.4231 = 5.5868
        {52000, PayFrequency::Annual, false, 92.76},    // 1.78375 x 52 = 92.755, half up
        {1000.50, PayFrequency::Weekly, true, 0.20},    // no truncation: 0.005 x 1001.49 - 4.8077 = 0.19975
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.income);
        EXPECT_NEAR(FloodLevyForPeriod(c.income, c.frequency, c.exemption), c.levy, 1e-12);
    }
    // FloodLevyText drops trailing zeros: 0.20 prints as "0.2" and a zero levy as "0".
    EXPECT_EQ(FloodLevyText(FloodLevyForPeriod(1000, PayFrequency::Weekly, true)), "0.2");
    EXPECT_EQ(FloodLevyText(FloodLevyForPeriod(1000, PayFrequency::Weekly, false)), "1.78");
    EXPECT_EQ(FloodLevyText(FloodLevyForPeriod(500, PayFrequency::Weekly, false)), "0");
}

// A default TaxCase selects scale 2. Each step below clears one more condition. A scale 2
// variation does not override the no-TFN scale 4, but a scale 7 variation does.
TEST(PeriodTaxTest, ScaleSelectionAndFileKind) {
    TaxCase taxCase;
    EXPECT_EQ(SelectTaxScale(taxCase), 2);
    taxCase.generalExemption = false;
    EXPECT_EQ(SelectTaxScale(taxCase), 1);
    taxCase.residentTaxpayer = false;
    EXPECT_EQ(SelectTaxScale(taxCase), 3);
    taxCase.tfnProvided = false;
    EXPECT_EQ(SelectTaxScale(taxCase), 4);
    taxCase.variationScale = MedicareVariation::Scale2;
    EXPECT_EQ(SelectTaxScale(taxCase), 4);
    taxCase.variationScale = MedicareVariation::Scale7;
    EXPECT_EQ(SelectTaxScale(taxCase), 7);

    // From 2003 the two debt flags pick one of four file kinds. In 2002 any combination still
    // gives Plain.
    TaxCase debts;
    debts.taxYear = 2003;
    EXPECT_EQ(TaxFileKindFor(debts), TaxFileKind::Plain);
    debts.hecsDebt = true;
    EXPECT_EQ(TaxFileKindFor(debts), TaxFileKind::Hecs);
    debts.sfssDebt = true;
    EXPECT_EQ(TaxFileKindFor(debts), TaxFileKind::HecsAndSfss);
    debts.hecsDebt = false;
    EXPECT_EQ(TaxFileKindFor(debts), TaxFileKind::Sfss);
    debts.taxYear = 2002;
    EXPECT_EQ(TaxFileKindFor(debts), TaxFileKind::Plain);
}

// With empty tables the flood levy is still worked out, so it does not depend on the scale files.
// The net stays 0, so the levy is reported beside the net rather than added to it.
TEST(PeriodTaxTest, FloodLevyOnlyInTheResultOf2012) {
    TaxScaleTables none;
    TaxCase taxCase = testing::WeeklyCase(2012, 1000);
    EXPECT_NEAR(CalculatePeriodTax(taxCase, none).floodLevy, 0.20, 1e-12);
    EXPECT_EQ(CalculatePeriodTax(taxCase, none).netTaxPayable, 0);
    taxCase.taxYear = 2013;
    EXPECT_EQ(CalculatePeriodTax(taxCase, none).floodLevy, 0);
    // FloodLevyShown decides whether the year displays the levy at all: 2012 does, 2013 does not.
    EXPECT_TRUE(FloodLevyShown(2012));
    EXPECT_FALSE(FloodLevyShown(2013));
}

// A NaN income yields zero tax and zero net, not NaN. An infinite rebate is treated as no rebate:
// the net stays 0.2 x 1000.99 = 200.198, rounded to 200.
TEST(PeriodTaxTest, FiguresThatAreNotNumbersGiveNoTax) {
    TaxCase taxCase = testing::WeeklyCase(2017, std::nan(""));
    const TaxResult result = CalculatePeriodTax(taxCase, EdgeTables(2017));
    EXPECT_EQ(result.netTaxPayable, 0);
    EXPECT_EQ(result.incomeTaxForPeriod, 0);
    taxCase.periodIncome = 1000;
    taxCase.annualRebates = std::numeric_limits<double>::infinity();
    EXPECT_NEAR(CalculatePeriodTax(taxCase, EdgeTables(2017)).netTaxPayable, 200, 1e-9);  // 0.2 x 1000.99
}

}  // namespace
}  // namespace kaltor

// The quick tax calculator's core: the reverse calculation, the figures of the window
// and the printed summary.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tax/quicktax.h"
#include "taxtestkit.h"

namespace kaltor {
namespace {

using testing::FixtureDir;
using testing::ShippedDataDir;

// Tests the quick tax calculator: the reverse calculation that searches for the period income
// whose net after tax meets a target, the texts and codes behind the calculator window,
// CalculateTaxCase refusing uncovered years, and the summary built as pieces placed at columns.
// Load fetches one year's tables for a file kind and records a failed load without stopping the
// test. Texts flattens a summary line into "column:text" strings so that whole summaries compare
// as vectors. Most cases read the shipped data directory, and the non-settling cases read the
// "unsettled" fixture for 2001.
TaxScaleTables Load(const std::string& directory, TaxFileKind kind, int year) {
    const TaxScaleLoad load = LoadTaxScales(directory, kind, year);
    // EXPECT rather than ASSERT, because gtest's fatal assertions can only be used in functions
    // returning void; a failed load is recorded and the tables are still returned to the test.
    EXPECT_EQ(load.status, TaxFileStatus::Good) << load.problem;
    return load.tables;
}

TEST(QuickTaxTest, ReverseCalculationEndsWithinADollar) {
    struct Case {
        const char* name;
        PayFrequency frequency;
        bool hecs;
        MedicareVariation variation;
        double target;
    };
    const Case cases[] = {
        {"40,000 a year", PayFrequency::Annual, false, MedicareVariation::None, 40000},
        {"40,000 a year with a study loan", PayFrequency::Annual, true, MedicareVariation::None, 40000},
        {"monthly", PayFrequency::Monthly, false, MedicareVariation::Scale2, 3000},
        {"weekly at the top rate", PayFrequency::Weekly, true, MedicareVariation::None, 4000},
        {"half-monthly", PayFrequency::HalfMonthly, false, MedicareVariation::Scale6, 1234.56},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The weekly base case's income of 0 is only a starting point: each case sets the
        // frequency, study loan and Medicare variation, and the reverse result supplies the
        // income.
        TaxCase taxCase = testing::WeeklyCase(2027, 0);
        taxCase.frequencyCode = c.frequency;
        taxCase.hecsDebt = c.hecs;
        taxCase.variationScale = c.variation;
        // TaxFileKindFor picks the file from the case's debts, so the two study-loan cases load
        // different tables from the others.
        const TaxScaleTables tables = Load(ShippedDataDir(), TaxFileKindFor(taxCase), 2027);
        const ReverseTaxResult reverse = ReverseTaxCalculation(taxCase, tables, c.target);
        ASSERT_EQ(reverse.status, ReverseTaxStatus::Settled);
        EXPECT_FALSE(reverse.problem.has_value());
        EXPECT_LE(reverse.rounds, 30);
        taxCase.periodIncome = reverse.settledIncome;
        // The settled income is checked by running the forward calculation on it, not by trusting
        // the reverse result's own figures.
        const double net = reverse.settledIncome - CalculatePeriodTax(taxCase, tables).netTaxPayable;
        EXPECT_LT(std::fabs(net - c.target), 1);
        // The whole-dollar income is the settled income rounded half up, so 41234.5 would give
        // 41235.
        EXPECT_EQ(reverse.income, std::floor(reverse.settledIncome + 0.5));
    }
}

TEST(QuickTaxTest, ReverseCalculationOfNothingIsNoIncome) {
    const TaxScaleTables tables = Load(ShippedDataDir(), TaxFileKind::Plain, 2027);
    TaxCase taxCase = testing::WeeklyCase(2027, 0);
    taxCase.frequencyCode = PayFrequency::Annual;
    // ReverseTaxTarget reads optional text: no text and empty text both give 0, leading spaces and
    // trailing words are passed over, and a minus sign is kept.
    EXPECT_EQ(ReverseTaxTarget(std::nullopt), 0);  // Cancel
    EXPECT_EQ(ReverseTaxTarget(std::string("")), 0);
    EXPECT_EQ(ReverseTaxTarget(std::string("  40000.50 net")), 40000.5);
    EXPECT_EQ(ReverseTaxTarget(std::string("-20")), -20);
    const ReverseTaxResult reverse = ReverseTaxCalculation(taxCase, tables, ReverseTaxTarget(std::nullopt));
    ASSERT_EQ(reverse.status, ReverseTaxStatus::Settled);
    EXPECT_EQ(reverse.income, 0);
    // A result of -0.0 would pass the equality check above, since -0.0 == 0 holds; signbit is what
    // catches it.
    EXPECT_FALSE(std::signbit(reverse.income));
    // A negative target: no tax on a negative income, so the income is the target.
    EXPECT_EQ(ReverseTaxCalculation(taxCase, tables, -20).income, -20);
}

// Tables under which the income never settles: one that taxes more than the whole
// income (it runs away, past the range of numbers with a large target), one whose tax
// falls as the income rises (it cycles). Each stops with a problem.
TEST(QuickTaxTest, ReverseCalculationThatCannotSettleStops) {
    const TaxScaleTables tables = Load(FixtureDir("unsettled"), TaxFileKind::Plain, 2001);
    struct Case {
        const char* name;
        bool generalExemption;
        double target;
    };
    const Case cases[] = {
        {"runs away", false, 40000},
        {"cycles", true, 20000},
        {"runs past the range of numbers", false, std::numeric_limits<double>::max()},
        {"a target that is not a number", true, std::nan("")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TaxCase taxCase = testing::WeeklyCase(2001, 0);
        taxCase.frequencyCode = PayFrequency::Annual;
        // The exemption flag chooses which of the fixture's behaviours applies: with it off the
        // income runs away, with it on it cycles.
        taxCase.generalExemption = c.generalExemption;
        // Even a target of the largest double or NaN must end as NotSettled inside the round limit
        // rather than loop.
        const ReverseTaxResult reverse = ReverseTaxCalculation(taxCase, tables, c.target);
        EXPECT_EQ(reverse.status, ReverseTaxStatus::NotSettled);
        EXPECT_LE(reverse.rounds, kReverseTaxRounds);
        ASSERT_TRUE(reverse.problem.has_value());
        EXPECT_EQ(reverse.problem->message,
                  "The Reverse Tax Calculation did not settle on an income for that net value within 200 rounds. "
                  "The income has not been changed.");
        // The problem is tied to periodIncome, and its message says the income is left as it was.
        EXPECT_EQ(reverse.problem->field, "periodIncome");
    }
}

TEST(QuickTaxTest, WindowFigures) {
    TaxCase taxCase;
    EXPECT_EQ(QuickTaxDebtNote(taxCase), "");
    taxCase.hecsDebt = true;
    EXPECT_EQ(QuickTaxDebtNote(taxCase), "Includes HECS");
    taxCase.sfssDebt = true;
    EXPECT_EQ(QuickTaxDebtNote(taxCase), "Includes HECS + SFSS");
    taxCase.hecsDebt = false;
    EXPECT_EQ(QuickTaxDebtNote(taxCase), "Includes SFSS");
    // Amounts are eleven characters with two decimals; zero shows a dash in the column of the
    // decimal point, followed by two spaces.
    EXPECT_EQ(QuickTaxAmount(1234.5), "    1234.50");
    EXPECT_EQ(QuickTaxAmount(0), "        -  ");
    std::vector<std::string> names;
    // Each label is the letter, the periods per year and the name, in the order of
    // kQuickTaxFrequencies.
    for (PayFrequency frequency : kQuickTaxFrequencies)
        names.push_back(std::string(1, FrequencyLetter(frequency)) + std::to_string(PeriodsPerYear(frequency)) + " " +
                        FrequencyName(frequency));
    EXPECT_EQ(names, (std::vector<std::string>{"W52 Weekly", "B26 Fortnightly", "H24 Bi-Monthly", "F13 Four Weekly",
                                               "M12 Monthly", "Q4 Quarterly", "A1 Annually"}));
    // Each letter maps back to its own frequency, and a letter outside the list gives no
    // frequency.
    for (PayFrequency frequency : kQuickTaxFrequencies)
        EXPECT_EQ(FrequencyOfLetter(FrequencyLetter(frequency)), frequency);
    EXPECT_FALSE(FrequencyOfLetter('X').has_value());
    for (int scale : kVariationTaxScales) EXPECT_EQ(VariationTaxScale(VariationForTaxScale(scale)), scale);
    // Tax scale 7 is offered for 2012 and dropped from 2013.
    EXPECT_EQ(VariationTaxScalesOffered(2012), (std::vector<int>{2, 5, 6, 7}));
    EXPECT_EQ(VariationTaxScalesOffered(2013), (std::vector<int>{2, 5, 6}));
}

TEST(QuickTaxTest, CalculateChecksThenLoads) {
    const TaxScaleCoverage coverage = ReadTaxScaleCoverage(ShippedDataDir());
    // 138 is 0.3227 × 1000.99 − 185.1935 = 137.83, rounded, as worked in the case-file tests.
    const TaxCalculation good = CalculateTaxCase(testing::WeeklyCase(2027, 1000), coverage, ShippedDataDir());
    EXPECT_FALSE(good.problem.has_value());
    EXPECT_EQ(good.result.netTaxPayable, 138);
    // 2015 has no shipped figures, so the check refuses the case on taxYear and the result keeps
    // its zero figures.
    const TaxCalculation refused = CalculateTaxCase(testing::WeeklyCase(2015, 1000), coverage, ShippedDataDir());
    ASSERT_TRUE(refused.problem.has_value());
    EXPECT_EQ(refused.problem->field, "taxYear");
    EXPECT_EQ(refused.result.netTaxPayable, 0);
}

std::vector<std::string> Texts(const SummaryLine& line) {
    std::vector<std::string> out;
    // An amount's piece is marked "#": printed, it lines up on its last digit.
    for (const SummaryPiece& piece : line.pieces)
        out.push_back(std::to_string(piece.column) + ":" + piece.text + (piece.figures ? "#" : ""));
    if (line.title) out.push_back("title");
    return out;
}

TEST(QuickTaxTest, PrintedSummary) {
    TaxCase taxCase = testing::WeeklyCase(2027, 1000);
    taxCase.clientName = "J Citizen";
    taxCase.frequencyCode = PayFrequency::Fortnightly;
    taxCase.hecsDebt = true;
    // Total Rebates prints these yearly rebates (100), while Allowable Rebates prints the period's
    // rebates set below (4).
    taxCase.annualRebates = 100;
    // The result is filled in by hand, so the summary only lays out the figures it is given.
    TaxResult result;
    result.incomeTaxForPeriod = 276;
    result.rebatesForPeriod = 4;
    result.netTaxPayable = 272;
    using L = std::vector<std::string>;
    const std::vector<L> expected = {
        {"31:QUICK TAX CALCULATOR SUMMARY", "title"},
        {"49:Today's Date - 01/07/2026"},
        {},
        {"11:Client Name - ", "51:J Citizen"},
        {},
        {"11:Tax Year - ", "51:2027"},
        {"11:Payment Frequency - ", "51:Fortnightly"},
        {},
        {"11:General Exemption - ", "51:Yes"},
        {"11:Tax File Number Provided - ", "51:Yes"},
        {"11:Resident Taxpayer - ", "51:Yes"},
        {"11:HECS Debt - ", "51:Yes"},
        {"11:SFSS Debt - ", "51:No"},
        {},
        {"11:Medicare Variation - ", "51:No"},
        {},
        {"11:Taxable Income for Period - ", "51:     1000.00#"},
        {"11:Total Rebates - ", "51:      100.00#"},
        {},
        {"11:Income Tax for Period - ", "51:      276.00#"},
        {"11:Less: Allowable Rebates - ", "51:        4.00#"},
        {"11:Less: Medicare Variation - ", "51:         -  #"},
        {},
        {"11:Net Tax Payable - ", "51:      272.00#"},
        {"51:============#"},  // under the amounts
    };
    std::vector<L> lines;
    // With the last argument 1, captions start at column 11 and values at column 51.
    for (const SummaryLine& line : QuickTaxSummary(taxCase, result, "01/07/2026", 1)) lines.push_back(Texts(line));
    EXPECT_EQ(lines, expected);

    // With a Medicare variation its two lines follow, their captions one column in.
    taxCase.variationScale = MedicareVariation::Scale6;
    taxCase.dependants = 3;
    // With the last argument 0 the values move to column 50 and the Medicare Variation caption to
    // 10, while the Dependants and Tax Scale captions stay at 11.
    const std::vector<SummaryLine> withVariation = QuickTaxSummary(taxCase, result, "01/07/2026", 0);
    // The two variation lines are inserted straight after Medicare Variation, so every later line
    // moves down two places.
    ASSERT_EQ(withVariation.size(), expected.size() + 2);
    EXPECT_EQ(Texts(withVariation[14]), (L{"10:Medicare Variation - ", "50:Yes"}));
    // Dependants are right-aligned in three characters.
    EXPECT_EQ(Texts(withVariation[15]), (L{"11:Dependants - ", "50:  3"}));
    EXPECT_EQ(Texts(withVariation[16]), (L{"11:Tax Scale - ", "50:  6"}));
}

}  // namespace
}  // namespace kaltor

// Reading the tax-scale files: the layout, damaged, short and missing files, and the
// years the shipped files cover (worked out from the published tables and their notes,
// not from the files).
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "tax/periodtax.h"
#include "tax/quicktax.h"
#include "tax/taxcoverage.h"
#include "tax/taxfilefields.h"
#include "tax/taxscales.h"
#include "taxtestkit.h"

namespace kaltor {
namespace {

using testing::FixtureDir;
using testing::ShippedDataDir;

// Tests the tax-scale files: the row count of every scale in each file layout and year, the years
// the shipped files cover for each file kind and set of scales, the text listing covered years,
// and the checks CheckTaxCase makes before a calculation. It also covers how fields are split, how
// damaged, short and missing files fail, file names in any letter case, and PPTAX.DAT being read
// for the loan kinds before 2003. Years builds expected year lists from inclusive first-to-last
// runs, so {{2008, 2010}, {2013, 2014}} gives 2008, 2009, 2010, 2013, 2014.
std::vector<int> Years(std::initializer_list<std::pair<int, int>> runs) {
    std::vector<int> years;
    for (const auto& [first, last] : runs) {
        for (int year = first; year <= last; ++year) years.push_back(year);
    }
    return years;
}

// The layout depends on kind and year: scales 5 to 7 have no rows in 1993, a loan file's scale 1
// has more rows than the plain file's, and in 2018 and 2027 each scale has 40.
TEST(TaxScalesTest, RowCountsOfTheLayout) {
    struct Case {
        TaxFileKind kind;
        int year;
        std::vector<short> counts;
    };
    const Case cases[] = {
        {TaxFileKind::Plain, 1993, {4, 7, 4, 2, 0, 0, 0}},
        {TaxFileKind::Plain, 1995, {4, 7, 4, 2, 5, 7, 7}},
        {TaxFileKind::Plain, 2008, {4, 7, 4, 2, 5, 7, 7}},
        {TaxFileKind::Plain, 2009, {6, 9, 4, 2, 7, 9, 9}},
        {TaxFileKind::Hecs, 2008, {13, 16, 13, 2, 14, 16, 16}},
        {TaxFileKind::Hecs, 2017, {15, 18, 13, 2, 16, 18, 18}},
        {TaxFileKind::Sfss, 2003, {7, 10, 7, 2, 8, 10, 10}},
        {TaxFileKind::Sfss, 2016, {9, 12, 7, 2, 10, 12, 12}},
        {TaxFileKind::HecsAndSfss, 2008, {16, 19, 16, 2, 17, 19, 19}},
        {TaxFileKind::HecsAndSfss, 2009, {15, 18, 13, 2, 16, 18, 18}},
        {TaxFileKind::Plain, 2018, {40, 40, 40, 40, 40, 40, 40}},
        {TaxFileKind::HecsAndSfss, 2027, {40, 40, 40, 40, 40, 40, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(TaxFileName(c.kind)) + " " + std::to_string(c.year));
        for (int scale = 1; scale <= 7; ++scale)
            EXPECT_EQ(TaxScaleRowCount(c.kind, c.year, scale), c.counts[static_cast<std::size_t>(scale - 1)]);
    }
}

TEST(TaxScalesTest, ShippedFilesCoverExactlyTheSourcedYears) {
    const TaxScaleCoverage coverage = ReadTaxScaleCoverage(ShippedDataDir());
    for (const TaxFileCoverage& file : coverage.files) {
        EXPECT_EQ(file.status, TaxFileStatus::Good) << file.problem;
        // scalesWithFigures holds one entry a year from firstYear, so first year plus entries less
        // one is the last year, which must be 2027 for every shipped file.
        EXPECT_EQ(file.firstYear + static_cast<int>(file.scalesWithFigures.size()) - 1, 2027);
    }
    // A year is covered for a set only when every scale in it has figures, so kEveryTaxScale gives
    // the years common to all seven.
    const auto covered = [&](TaxFileKind kind, TaxScaleSet scales) { return CoveredTaxYears(coverage, kind, scales); };
    // Nothing was found for 2015 or before 2008; 2012 does not fit its layout; 2010-11
    // scale 5 has recorded typos; 2017-18 has only scales 1 to 3.
    EXPECT_EQ(covered(TaxFileKind::Plain, kEveryTaxScale), Years({{2008, 2010}, {2013, 2014}, {2016, 2017}, {2019, 2027}}));
    // Scale 2 alone covers more years than all scales together: 2011 and 2018 come back.
    EXPECT_EQ(covered(TaxFileKind::Plain, TaxScaleBit(2)), Years({{2008, 2011}, {2013, 2014}, {2016, 2027}}));
    EXPECT_EQ(covered(TaxFileKind::Plain, TaxScaleBit(3)), Years({{2008, 2011}, {2013, 2014}, {2016, 2027}}));
    EXPECT_EQ(covered(TaxFileKind::Plain, TaxScaleBit(4)), Years({{2008, 2011}, {2013, 2014}, {2016, 2017}, {2019, 2027}}));
    EXPECT_EQ(covered(TaxFileKind::Plain, TaxScaleBit(5)), Years({{2008, 2010}, {2013, 2014}, {2016, 2017}, {2019, 2027}}));
    // Scale 7 is covered only up to 2011.
    EXPECT_EQ(covered(TaxFileKind::Plain, TaxScaleBit(7)), Years({{2008, 2011}}));
    // Study loans: HELP 2009-10 to 2013-14 and from 2020-21 secondary; 2010-11 scale 2 has
    // a doubled band limit; none for 2014-15, 2016-17, 2019-20 or 2021-22; 2017-18 scale 1 only.
    EXPECT_EQ(covered(TaxFileKind::Hecs, kEveryTaxScale),
              Years({{2010, 2010}, {2013, 2014}, {2016, 2016}, {2019, 2019}, {2021, 2021}, {2023, 2027}}));
    EXPECT_EQ(covered(TaxFileKind::Hecs, TaxScaleBit(1)),
              Years({{2010, 2011}, {2013, 2014}, {2016, 2016}, {2018, 2019}, {2021, 2021}, {2023, 2027}}));
    // The SFSS file and the combined file cover the same years for all scales.
    for (TaxFileKind kind : {TaxFileKind::Sfss, TaxFileKind::HecsAndSfss}) {
        EXPECT_EQ(covered(kind, kEveryTaxScale),
                  Years({{2013, 2014}, {2016, 2016}, {2019, 2019}, {2021, 2021}, {2023, 2027}}));
    }
    EXPECT_EQ(covered(TaxFileKind::Sfss, TaxScaleBit(1)),
              Years({{2013, 2014}, {2016, 2016}, {2018, 2019}, {2021, 2021}, {2023, 2027}}));
    // Before 2003 every kind reads PPTAX.DAT, which has no figures then.
    EXPECT_FALSE(HasTaxFigures(coverage, TaxFileKind::Hecs, 2002, 2));
    // The years offered for the plain file end at 2027.
    EXPECT_EQ(QuickTaxYears(coverage, TaxFileKind::Plain).back(), 2027);
}

TEST(TaxScalesTest, CoveredYearsText) {
    // Runs of three or more years shrink to "first to last", two years in a row are listed apart,
    // and an empty list reads "none".
    EXPECT_EQ(CoveredYearsText(Years({{2008, 2011}, {2013, 2014}, {2016, 2027}})), "2008 to 2011, 2013, 2014, 2016 to 2027");
    EXPECT_EQ(CoveredYearsText({2010}), "2010");
    EXPECT_EQ(CoveredYearsText({2010, 2011, 2019}), "2010, 2011, 2019");
    EXPECT_EQ(CoveredYearsText({}), "none");
}

TEST(TaxScalesTest, CaseChecksNameTheCoveredYears) {
    const TaxScaleCoverage coverage = ReadTaxScaleCoverage(ShippedDataDir());
    struct Case {
        const char* name;
        int year;
        bool hecs;
        MedicareVariation variation;
        const char* message;  // empty: accepted
        const char* field;
    };
    // Each refusal names the file and scale checked and lists that file's years for the scale; the
    // 2011 scale 5 list is the scale 5 coverage above.
    const Case cases[] = {
        {"2015", 2015, false, MedicareVariation::None,
         "There are no tax scales for the tax year ending 30 June 2015 in PPTAX.DAT (tax scale 2). Tax years "
         "covered: 2008 to 2011, 2013, 2014, 2016 to 2027.",
         "taxYear"},
        {"1999", 1999, false, MedicareVariation::None,
         "There are no tax scales for the tax year ending 30 June 1999 in PPTAX.DAT (tax scale 2). Tax years "
         "covered: 2008 to 2011, 2013, 2014, 2016 to 2027.",
         "taxYear"},
        {"2011 with a HELP debt: its scale 2 is not shipped", 2011, true, MedicareVariation::None,
         "There are no tax scales for the tax year ending 30 June 2011 in PPTAXH.DAT (tax scale 2). Tax years "
         "covered: 2010, 2013, 2014, 2016, 2019, 2021, 2023 to 2027.",
         "taxYear"},
        {"2011 scale 5", 2011, false, MedicareVariation::Scale5,
         "There are no tax scales for the tax year ending 30 June 2011 in PPTAX.DAT (tax scale 5). Tax years "
         "covered: 2008 to 2010, 2013, 2014, 2016, 2017, 2019 to 2027.",
         "taxYear"},
        {"scale 7 after 2012", 2016, false, MedicareVariation::Scale7,
         "Tax Scale 7 applies only to tax years up to 2012", "variationScale"},
        {"2018 scale 2", 2018, false, MedicareVariation::None, "", ""},
        {"2010 scale 7", 2010, false, MedicareVariation::Scale7, "", ""},
        {"2027 with a HELP debt", 2027, true, MedicareVariation::Scale6, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TaxCase taxCase = testing::WeeklyCase(c.year, 1000);
        taxCase.hecsDebt = c.hecs;
        taxCase.variationScale = c.variation;
        const auto problem = CheckTaxCase(taxCase, coverage);
        // An empty message marks a case that must be accepted.
        if (*c.message == 0) {
            EXPECT_FALSE(problem.has_value()) << problem->message;
        } else {
            ASSERT_TRUE(problem.has_value());
            EXPECT_EQ(problem->message, c.message);
            EXPECT_EQ(problem->field, c.field);
        }
    }
    TaxCase dependants = testing::WeeklyCase(2027, 1000);
    dependants.dependants = 100;
    EXPECT_EQ(CheckTaxCase(dependants, coverage)->field, "dependants");
    // An infinite income is refused as not a number.
    TaxCase income = testing::WeeklyCase(2027, std::numeric_limits<double>::infinity());
    EXPECT_EQ(CheckTaxCase(income, coverage)->message, "Taxable Income for Period must be a number");
    TaxCase negative = testing::WeeklyCase(2027, -1000);
    // A negative income passes the check.
    EXPECT_FALSE(CheckTaxCase(negative, coverage).has_value());
    // 999999999999.99 either way is accepted, while 1e12 is refused: as too large for the income,
    // and on its own field for the rebates.
    TaxCase largest = testing::WeeklyCase(2027, 999999999999.99);
    largest.annualRebates = -999999999999.99;
    EXPECT_FALSE(CheckTaxCase(largest, coverage).has_value());
    largest.periodIncome = 1e12;
    EXPECT_EQ(CheckTaxCase(largest, coverage)->message, "Taxable Income for Period is too large");
    largest.periodIncome = 0;
    largest.annualRebates = -1e12;
    EXPECT_EQ(CheckTaxCase(largest, coverage)->field, "annualRebates");
}

TEST(TaxScalesTest, FieldsSplitByCommasOrLineEnds) {
    // The fixture writes a whole scale group on one line; the shipped files one row a line.
    const TaxScaleLoad load = LoadTaxScales(FixtureDir("edge"), TaxFileKind::Plain, 2001);
    ASSERT_EQ(load.status, TaxFileStatus::Good) << load.problem;
    EXPECT_EQ(load.tables.Scale(1).rowCount, 4);
    EXPECT_EQ(load.tables.Scale(1).rows[1].lowerBound, 1000);
    EXPECT_EQ(load.tables.Scale(1).rows[1].a, 0.3);
    EXPECT_EQ(load.tables.Scale(4).rows[1].b, 0.505);

    TempDir dir;
    // Spaces, a tab and a CR around the fields are dropped and blank lines give no fields, so only
    // 1.5, −2 and 3 are read.
    TempDir::Write(dir / "PPTAX.DAT", std::string(17 * 2, '\n') + "  1.5 ,\t-2\r\n3\n");
    const TaxFileFields fields = ReadTaxFileFields((dir / "PPTAX.DAT").string(), 10);
    EXPECT_FALSE(fields.damaged);
    EXPECT_EQ(fields.values, (std::vector<double>{1.5, -2, 3}));
}

TEST(TaxScalesTest, DamagedShortAndMissingFilesGiveZeroTablesAndAProblem) {
    TempDir dir;
    const std::string shipped = testing::ReadBytes(ShippedDataDir() + "/PPTAX.DAT");
    struct Case {
        const char* name;
        std::string bytes;
        int year;
        TaxFileStatus status;
        const char* problem;
    };
    // The last "0.4700" in the file is spoiled with a letter O; loading 2026 does not read that
    // far, so it still succeeds.
    std::string damagedLate = shipped;
    damagedLate.replace(damagedLate.rfind("0.4700"), 6, "0.47O0");
    // Only plain decimal text is a number: a letter, an empty field and "1e3" are all faults, each
    // message quotes the file line and field, and unprintable bytes come out as "?".
    const Case cases[] = {
        {"a letter in a field", "0,0,0\r\n0,abc,0\r\n", 1993, TaxFileStatus::Damaged,
         "The Tax Table file PPTAX.DAT is damaged: line 2 holds \"abc\" where a number belongs."},
        {"an empty field", "0,,0\r\n", 1993, TaxFileStatus::Damaged,
         "The Tax Table file PPTAX.DAT is damaged: line 1 holds \"\" where a number belongs."},
        {"a number in another notation", "1e3,0,0\r\n", 1993, TaxFileStatus::Damaged,
         "The Tax Table file PPTAX.DAT is damaged: line 1 holds \"1e3\" where a number belongs."},
        {"binary bytes are not shown", std::string("0,\x01\xff\x02,0"), 1993, TaxFileStatus::Damaged,
         "The Tax Table file PPTAX.DAT is damaged: line 1 holds \"???\" where a number belongs."},
        {"ends inside the year's block", shipped.substr(0, shipped.size() / 2), 2027, TaxFileStatus::NoYearBlock,
         "The Tax Table file PPTAX.DAT holds no tables for the tax year ending 30 June 2027."},
        {"a year after the last block", shipped, 2028, TaxFileStatus::NoYearBlock,
         "The Tax Table file PPTAX.DAT holds no tables for the tax year ending 30 June 2028."},
        {"a year before the first block", shipped, 1990, TaxFileStatus::NoYearBlock,
         "The Tax Table file PPTAX.DAT holds no tables for the tax year ending 30 June 1990."},
        {"damage after the year is not read", damagedLate, 2026, TaxFileStatus::Good, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir::Write(dir / "PPTAX.DAT", c.bytes);
        const TaxScaleLoad load = LoadTaxScales(dir.Path(), TaxFileKind::Plain, c.year);
        EXPECT_EQ(load.status, c.status);
        EXPECT_EQ(load.problem, c.problem);
        // A failed load leaves every scale with no rows and zero coefficients, so the tax works
        // out to 0.
        if (c.status != TaxFileStatus::Good) {
            for (int scale = 1; scale <= 7; ++scale) {
                EXPECT_EQ(load.tables.Scale(scale).rowCount, 0);
                EXPECT_EQ(load.tables.Scale(scale).rows[0].a, 0);
            }
            EXPECT_EQ(CalculatePeriodTax(testing::WeeklyCase(c.year, 1000), load.tables).netTaxPayable, 0);
        }
    }

    // The coverage reads the whole file: damage anywhere covers no year, and says why.
    TempDir::Write(dir / "PPTAX.DAT", damagedLate);
    const TaxScaleCoverage coverage = ReadTaxScaleCoverage(dir.Path());
    EXPECT_EQ(coverage.files[0].status, TaxFileStatus::Damaged);
    EXPECT_TRUE(CoveredTaxYears(coverage, TaxFileKind::Plain, kEveryTaxScale).empty());
    // The check for 2026 now fails with the damage message, quoting the spoiled field.
    const auto problem = CheckTaxCase(testing::WeeklyCase(2026, 1000), coverage);
    ASSERT_TRUE(problem.has_value());
    // rfind from position 0 only matches at the start, so this checks that the message begins with
    // the damage text.
    EXPECT_EQ(problem->message.rfind("The Tax Table file PPTAX.DAT is damaged: line ", 0), 0u) << problem->message;
    EXPECT_NE(problem->message.find("\"0.47O0\""), std::string::npos);

    // The directory holds only PPTAX.DAT, so the study-loan file is missing; the check adds the
    // sentence about the year to the load's message.
    const TaxScaleLoad missing = LoadTaxScales(dir.Path(), TaxFileKind::Hecs, 2027);
    EXPECT_EQ(missing.status, TaxFileStatus::Missing);
    EXPECT_EQ(missing.problem, "The Tax Table file PPTAXH.DAT is missing.");
    TaxCase withDebt = testing::WeeklyCase(2027, 1000);
    withDebt.hecsDebt = true;
    EXPECT_EQ(CheckTaxCase(withDebt, coverage)->message,
              "The Tax Table file PPTAXH.DAT is missing. No tax can be worked out for the tax year ending 30 June 2027.");
}

TEST(TaxScalesTest, FileNamesAreMatchedWithoutRegardToCase) {
    TempDir dir;
    // TaxFilesMissing stays true until all four files are present, whatever the letter case of
    // their names; a one-line file of zeros is enough to count.
    EXPECT_TRUE(TaxFilesMissing(dir.Path()));
    for (const char* name : {"pptax.dat", "PPTAXH.dat", "pptaxs.DAT"}) TempDir::Write(dir / name, "0,0,0\n");
    EXPECT_TRUE(TaxFilesMissing(dir.Path()));
    TempDir::Write(dir / "PpTaxHs.Dat", "0,0,0\n");
    EXPECT_FALSE(TaxFilesMissing(dir.Path()));
    // LoadTaxScales finds the lower-case pptax.dat too.
    TempDir::Write(dir / "pptax.dat", testing::ReadBytes(ShippedDataDir() + "/PPTAX.DAT"));
    EXPECT_EQ(LoadTaxScales(dir.Path(), TaxFileKind::Plain, 2027).status, TaxFileStatus::Good);
    EXPECT_FALSE(TaxFilesMissing(ShippedDataDir()));
    EXPECT_EQ(std::string(kMissingTaxFilesText),
              "One or more Tax Table files is missing.\nIf you want accurate Tax Calculations, please Re-Install Kaltor\n");
}

// A year before 2003 reads PPTAX.DAT whatever the debts.
TEST(TaxScalesTest, LoanFilesStartIn2003) {
    const TaxScaleLoad load = LoadTaxScales(FixtureDir("edge"), TaxFileKind::HecsAndSfss, 2001);
    // The load reports the kind of file it read: the plain file for 2001, though both debts were
    // asked for.
    EXPECT_EQ(load.kind, TaxFileKind::Plain);
    EXPECT_EQ(load.status, TaxFileStatus::Good);
    // From 2003 the loan file itself is read, and the fixture has none.
    EXPECT_EQ(LoadTaxScales(FixtureDir("edge"), TaxFileKind::Hecs, 2003).status, TaxFileStatus::Missing);
}

}  // namespace
}  // namespace kaltor

// The case kinds [TaxCase] and [PropertyShares] of kaltor-cli, on the shipped tax-scale
// files: keys, solve, refusals with the covered years, and the printed summary as text.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "calculators/casefile.h"
#include "casebench.h"
#include "recordingplatform.h"
#include "shell/datafilecache.h"
#include "taxtestkit.h"

namespace kaltor {
namespace {

// Drives the command-line case files for [TaxCase] and [PropertyShares] against the tax-scale
// files: reading case text, solving it, printing the keys, the refusal messages that list covered
// years, the written report, and reading the tax files once per run. The fixture holds a
// CaseBench, whose session's programDirectory says where the tax files are read from, and a
// RecordingPlatform passed to solving and reporting. Solve goes read, solve, print; Report goes
// read, write report; each stops at the first failing step and returns its status and message.
// Some tests reset the bench between solves and then set the directory again.
class TaxCaseFileTest : public ::testing::Test {
protected:
    // Every test starts on the shipped tax files; tests that need other files point
    // programDirectory elsewhere.
    TaxCaseFileTest() { bench.session.programDirectory = testing::ShippedDataDir() + "/"; }

    struct Run {
        CaseStatus status = CaseStatus::Ok;
        std::string text;  // the printed case, or the message
        std::vector<std::string> warnings;
    };

    // ReadCase sets kind to the case kind named by the section header; SolveCase and PrintCase
    // then work on that kind, and only the solve's warnings are kept.
    Run Solve(const std::string& caseText) {
        const CaseKind* kind = nullptr;
        CaseOutcome read = ReadCase(bench.context, caseText, kind);
        if (!read.Ok()) return {read.status, read.message, {}};
        CaseOutcome solved = SolveCase(bench.context, platform, *kind);
        if (!solved.Ok()) return {solved.status, solved.message, {}};
        return {CaseStatus::Ok, PrintCase(bench.context, *kind, true), solved.warnings};
    }

    // Reads the case and has WriteCaseReport write the printed summary into a string stream, so
    // its exact bytes, line ends included, can be compared.
    Run Report(const std::string& caseText) {
        const CaseKind* kind = nullptr;
        CaseOutcome read = ReadCase(bench.context, caseText, kind);
        if (!read.Ok()) return {read.status, read.message, {}};
        std::ostringstream out;
        CaseOutcome written = WriteCaseReport(bench.context, platform, *kind, out);
        if (!written.Ok()) return {written.status, written.message, {}};
        return {CaseStatus::Ok, out.str(), {}};
    }

    static bool HasLine(const std::string& text, const std::string& line) {
        // Prefixing a newline lets the first line match, and a newline on each side makes only a
        // whole line match, so "netTaxPayable=138" is not found in "netTaxPayable=1380"; a last
        // line without its newline is not found either.
        return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
    }

    testing::CaseBench bench;
    RecordingPlatform platform;
};

// 2026-27 coefficients of tools/reference/payg/schedule1_2027.csv, worked by hand:
// weekly 1000 is x = 1000.99; scale 2 0.3227 x - 185.1935 = 137.83.
TEST_F(TaxCaseFileTest, SolvePrintsTheSixResults) {
    // Keys the case leaves out are filled in and printed: the 2027 tax year, the weekly frequency
    // and the general exemption.
    const Run run = Solve("[TaxCase]\nclientName=J Citizen\nperiodIncome=1000\n");
    ASSERT_EQ(run.status, CaseStatus::Ok) << run.text;
    for (const char* line : {"taxYear=2027", "frequencyCode=W", "generalExemption=Y", "netTaxPayable=138",
                             "incomeTaxForPeriod=138", "rebatesForPeriod=0", "medicareVariationForPeriod=0",
                             "hecsForPeriod=0", "floodLevy=0"})
        EXPECT_TRUE(HasLine(run.text, line)) << line << "\n" << run.text;

    // Fortnightly, rebates of 1000 a year (0.038 of them a fortnight), a Medicare variation
    // with two dependants: WFT (47238 + 2 x 4338) / 52 = 1075.27 above 1000.99, 2 % of x = 20.02 a week.
    const Run more = Solve(
        "[TaxCase]\nperiodIncome=2000\nfrequencyCode=b\nannualRebates=1000\nvariationScale=1\ndependants=2\n");
    ASSERT_EQ(more.status, CaseStatus::Ok) << more.text;
    for (const char* line : {"frequencyCode=B", "incomeTaxForPeriod=276", "rebatesForPeriod=38",
                             "medicareVariationForPeriod=40", "netTaxPayable=198"})
        EXPECT_TRUE(HasLine(more.text, line)) << line << "\n" << more.text;
}

TEST_F(TaxCaseFileTest, RefusedCasesSayWhy) {
    struct Case {
        const char* name;
        const char* text;
        CaseStatus status;
        const char* message;
    };
    // Each year refusal names the file and scale checked and the years that file covers; the
    // study-loan case lists PPTAXH.DAT's years, the property case names no file, and
    // variationScale=4 is refused in the words of tax scale 7.
    const Case cases[] = {
        {"a year with no figures", "[TaxCase]\ntaxYear=2015\n", CaseStatus::BadCase,
         "There are no tax scales for the tax year ending 30 June 2015 in PPTAX.DAT (tax scale 2). Tax years "
         "covered: 2008 to 2011, 2013, 2014, 2016 to 2027."},
        {"a year before the files' figures", "[TaxCase]\ntaxYear=1999\n", CaseStatus::BadCase,
         "There are no tax scales for the tax year ending 30 June 1999 in PPTAX.DAT (tax scale 2). Tax years "
         "covered: 2008 to 2011, 2013, 2014, 2016 to 2027."},
        {"a year the study-loan file lacks", "[TaxCase]\ntaxYear=2017\nhecsDebt=Y\n", CaseStatus::BadCase,
         "There are no tax scales for the tax year ending 30 June 2017 in PPTAXH.DAT (tax scale 2). Tax years "
         "covered: 2010, 2013, 2014, 2016, 2019, 2021, 2023 to 2027."},
        {"scale 7 after 2012", "[TaxCase]\nvariationScale=4\n", CaseStatus::BadCase,
         "Tax Scale 7 applies only to tax years up to 2012"},
        {"no such frequency", "[TaxCase]\nfrequencyCode=X\n", CaseStatus::BadCase,
         "frequencyCode must be one of W, B, H, F, M, Q or A"},
        {"too many dependants", "[TaxCase]\ndependants=100\n", CaseStatus::BadCase,
         "line 2: dependants: \"100\" is outside 0 to 99"},
        {"a variation code that is not one", "[TaxCase]\nvariationScale=5\n", CaseStatus::BadCase,
         "line 2: variationScale: \"5\" is not one of 0, 1, 2, 3, 4"},
        {"a franking rate with nothing to gross up", "[PropertyShares]\nfrankingTaxRate=100\n",
         CaseStatus::NoSolution,
         "Franking Tax Rate must be below 100% to work out the Franking Credits! Please Correct"},
        {"property versus shares in a year with no figures", "[PropertyShares]\ntaxYear=2012\n", CaseStatus::BadCase,
         "There are no tax scales for the tax year ending 30 June 2012. Tax years covered: 2008 to 2011, 2013, "
         "2014, 2016 to 2027."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The franking case reads but cannot be solved, so it ends as NoSolution rather than
        // BadCase.
        const Run run = Solve(c.text);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.text, c.message);
        // Each case starts from a fresh bench, and the directory is set again after the reset.
        bench.Reset();
        bench.session.programDirectory = testing::ShippedDataDir() + "/";
    }
}

TEST_F(TaxCaseFileTest, WithoutTheFilesNothingIsCalculated) {
    // An empty directory has none of the tax files, so the default 2027 case is refused as BadCase
    // rather than solved.
    TempDir empty;
    bench.session.programDirectory = empty.Path().string() + "/";
    const Run run = Solve("[TaxCase]\nperiodIncome=1000\n");
    EXPECT_EQ(run.status, CaseStatus::BadCase);
    EXPECT_EQ(run.text, "The Tax Table file PPTAX.DAT is missing. No tax can be worked out for the tax year ending "
                        "30 June 2027.");
}

// A run of many cases reads the four files once; a file replaced during the run is read
// again and its figures used, and a file's fault is told to every case, not only the first.
TEST_F(TaxCaseFileTest, ARunReadsTheFilesOnceAndAReplacedFileAgain) {
    TempDir dir;
    // The four tax files are copied into a directory this test can change.
    for (const char* name : {"PPTAX.DAT", "PPTAXH.DAT", "PPTAXS.DAT", "PPTAXHS.DAT"})
        std::filesystem::copy_file(testing::ShippedDataDir() + "/" + name, dir / name);
    bench.session.programDirectory = dir.Path().string() + "/";
    // A cache of the session's own makes FilesRead count only this test's reads.
    bench.session.dataFiles = std::make_shared<DataFileCache>(0);  // the files were written just now
    const auto solveEach = [&](int cases) {
        std::vector<Run> runs;
        for (int i = 0; i < cases; ++i) {
            runs.push_back(Solve("[TaxCase]\nperiodIncome=1000\n"));
            // Clearing the cases between solves starts each solve from an empty case store while
            // keeping the session and its cache.
            bench.cases.Clear();
        }
        return runs;
    };
    // As a new copy of PPTAX.DAT is installed: written beside it, then renamed over it.
    const std::string shipped = testing::ReadBytes(testing::ShippedDataDir() + "/PPTAX.DAT");
    const auto install = [&](const std::string& from, const std::string& to) {
        // Each install starts from the shipped bytes, so the text the second install searches for
        // is still there.
        std::string bytes = shipped;
        const std::size_t at = bytes.rfind(from);  // scale 2 at 1000.99 a week in 2026-27 (line 3518)
        ASSERT_NE(at, std::string::npos);
        bytes.replace(at, from.size(), to);
        // Writing a new file and renaming it over the old one replaces PPTAX.DAT in one step.
        TempDir::Write(dir / "PPTAX.DAT.new", bytes);
        std::filesystem::rename(dir / "PPTAX.DAT.new", dir / "PPTAX.DAT");
    };

    for (const Run& run : solveEach(3)) EXPECT_TRUE(HasLine(run.text, "netTaxPayable=138")) << run.text;
    // Three solves read the four files once between them.
    EXPECT_EQ(bench.session.dataFiles->FilesRead(), 4u);

    // 0.3227 x 1000.99 - 175.1935 = 147.83
    install("865,0.3227,185.1935", "865,0.3227,175.19350");
    // The replaced file is read once more, and both solves use its new figure: 147.83 rounds to
    // 148.
    for (const Run& run : solveEach(2)) EXPECT_TRUE(HasLine(run.text, "netTaxPayable=148")) << run.text;
    EXPECT_EQ(bench.session.dataFiles->FilesRead(), 5u);

    install("865,0.3227,185.1935", "865,0.3227,185.19x5");
    const std::string damaged =
        "The Tax Table file PPTAX.DAT is damaged: line 3518 holds \"185.19x5\" where a number "
        "belongs. No tax can be worked out for the tax year ending 30 June 2027.";
    // The damaged file costs one more read, and each of the three solves reports the same fault,
    // not only the first.
    for (const Run& run : solveEach(3)) {
        EXPECT_EQ(run.status, CaseStatus::BadCase);
        EXPECT_EQ(run.text, damaged);
    }
    EXPECT_EQ(bench.session.dataFiles->FilesRead(), 6u);

    std::filesystem::remove(dir / "PPTAX.DAT");
    // With the file gone, each solve reports it missing.
    for (const Run& run : solveEach(2)) {
        EXPECT_EQ(run.status, CaseStatus::BadCase);
        EXPECT_EQ(run.text,
                  "The Tax Table file PPTAX.DAT is missing. No tax can be worked out for the tax year "
                  "ending 30 June 2027.");
    }
}

TEST_F(TaxCaseFileTest, ReportIsThePrintedSummaryInCharacterColumns) {
    // The client name is given in UTF-8; the report writes the accented letter as the single byte
    // 0xE9, so each character fills one column.
    const Run run = Report("[TaxCase]\nclientName=Caf\xC3\xA9 Pty Ltd\nperiodIncome=1000\n");
    ASSERT_EQ(run.status, CaseStatus::Ok) << run.text;
    const std::string pad10(10, ' ');
    // Lines end in CR LF, captions start after ten spaces and values at column 50, so "Client Name
    // -" (13 characters) is followed by 27 spaces. Amounts end in the same character as the row of
    // "=" signs, and zero amounts print a dash without the two trailing spaces of the window's
    // figure.
    const std::string expected = std::string(30, ' ') + "QUICK TAX CALCULATOR SUMMARY\r\n" + std::string(48, ' ') +
                                 "Today's Date - 01/07/2024\r\n"
                                 "\r\n" +
                                 pad10 + "Client Name -" + std::string(27, ' ') +
                                 "Caf\xE9 Pty Ltd\r\n"
                                 "\r\n" +
                                 pad10 + "Tax Year -" + std::string(30, ' ') + "2027\r\n" + pad10 +
                                 "Payment Frequency -" + std::string(21, ' ') +
                                 "Weekly\r\n"
                                 "\r\n" +
                                 pad10 + "General Exemption -                     Yes\r\n" + pad10 +
                                 "Tax File Number Provided -              Yes\r\n" + pad10 +
                                 "Resident Taxpayer -                     Yes\r\n" + pad10 +
                                 "HECS Debt -                             No\r\n" + pad10 +
                                 "SFSS Debt -                             No\r\n"
                                 "\r\n" +
                                 pad10 +
                                 "Medicare Variation -                    No\r\n"
                                 "\r\n" +
                                 pad10 + "Taxable Income for Period -                  1000.00\r\n" + pad10 +
                                 "Total Rebates -                                  -\r\n"
                                 "\r\n" +
                                 pad10 + "Income Tax for Period -                       138.00\r\n" + pad10 +
                                 "Less: Allowable Rebates -                        -\r\n" + pad10 +
                                 "Less: Medicare Variation -                       -\r\n"
                                 "\r\n" +
                                 pad10 + "Net Tax Payable -                             138.00\r\n" +
                                 std::string(50, ' ') + "============\r\n";  // under the amounts
    EXPECT_EQ(run.text, expected);
}

// Worked by hand from the 2026-27 scale 2 coefficients (schedule1_2027.csv), annual tax =
// 52 x the weekly amount: 80000 a year is 311 a week, 75000 280, 80142.86 312.
TEST_F(TaxCaseFileTest, PropertySharesSolves) {
    // Interest is 7 % of 100000 = 7000; the property's cash is 5000 − 2000 − 7000 = −4000, the
    // shares' 5000 − 7000 = −2000, and the credits are 5000 × 3 / 7 = 2142.86. The property's
    // taxable income is 80000 − 4000 − 1000 = 75000, so the saving is 16172 − 14560 = 1612 and
    // −4000 + 1612 = −2388 after tax. The shares' is 80000 − 2000 + 2142.86 = 80142.86, taxed
    // 16224 less the credits = 14081.14, so the saving is 2090.86 and the result after tax 90.86.
    const Run run = Solve("[PropertyShares]\ntaxableIncome=80000\namountBorrowed=100000\ninterestRate=7\n"
                          "propertyIncome=5000\nexpenses=2000\ndepreciation=1000\n");
    ASSERT_EQ(run.status, CaseStatus::Ok) << run.text;
    for (const char* line : {"taxYear=2027", "dividendIncome=5000", "taxOnTaxableIncome=16172", "interest=7000",
                             "frankingCredits=2142.86", "propertyCashResult=-4000", "sharesCashResult=-2000",
                             "propertyAdjustedTax=14560", "sharesAdjustedTax=14081.14", "propertyTaxSaving=1612",
                             "sharesTaxSaving=2090.86", "propertyAfterTax=-2388", "sharesAfterTax=90.86"})
        EXPECT_TRUE(HasLine(run.text, line)) << line << "\n" << run.text;
    EXPECT_TRUE(run.warnings.empty());

    // Solving the printed case again: the dividend now given is the one worked out.
    bench.Reset();
    bench.session.programDirectory = testing::ShippedDataDir() + "/";
    // The printed case carries the worked-out dividend as a key, so solving it again gives the
    // same text.
    EXPECT_EQ(Solve(run.text).text, run.text);

    // A percentage out of range is told and used as typed.
    bench.Reset();
    bench.session.programDirectory = testing::ShippedDataDir() + "/";
    // The dividend is 120 % of 1000 = 1200, and the case is still solved, with the warning.
    const Run warned = Solve("[PropertyShares]\namountBorrowed=1000\nyield=120\n");
    ASSERT_EQ(warned.status, CaseStatus::Ok) << warned.text;
    EXPECT_TRUE(HasLine(warned.text, "dividendIncome=1200")) << warned.text;
    EXPECT_EQ(warned.warnings, std::vector<std::string>{"Yield must be betwenn 0% and 100%! Please Correct"});
}

TEST_F(TaxCaseFileTest, HelpListsEveryKey) {
    const CaseKind* tax = FindCaseKind("TaxCase");
    const CaseKind* shares = FindCaseKind("PropertyShares");
    ASSERT_TRUE(tax && shares);
    // Each key must start a help line, indented two spaces and followed by a space.
    const std::string taxHelp = CaseKeysHelp(*tax);
    for (const char* key : {"clientName", "periodIncome", "frequencyCode", "taxYear", "generalExemption",
                            "tfnProvided", "residentTaxpayer", "hecsDebt", "sfssDebt", "variationScale", "dependants",
                            "annualRebates", "netTaxPayable", "incomeTaxForPeriod", "rebatesForPeriod",
                            "medicareVariationForPeriod", "hecsForPeriod", "floodLevy"})
        EXPECT_NE(taxHelp.find("\n  " + std::string(key) + " "), std::string::npos) << key;
    const std::string sharesHelp = CaseKeysHelp(*shares);
    for (const char* key : {"taxableIncome", "amountBorrowed", "interestRate", "taxYear", "propertyIncome", "expenses",
                            "depreciation", "yield", "frankingTaxRate", "percentFranked", "dividendIncome",
                            "sharesAfterTax"})
        EXPECT_NE(sharesHelp.find("\n  " + std::string(key) + " "), std::string::npos) << key;
    // Asking for a report of a [PropertyShares] case is refused as BadCase.
    EXPECT_EQ(Report("[PropertyShares]\n").status, CaseStatus::BadCase);
}

}  // namespace
}  // namespace kaltor

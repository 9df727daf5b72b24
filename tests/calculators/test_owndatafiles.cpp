// The user's own copies of the data files in the user data folder: read in place of the
// shipped ones by every calculator that uses the table, refused (and the shipped one read)
// when they break the rules of the shipped file, named in every report made from them,
// and able to add a year past the newest shipped one.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "calculators/casefile.h"
#include "casebench.h"
#include "div7a/benchmarkrates.h"
#include "leasing/carlimittable.h"
#include "recordingplatform.h"
#include "shell/datafiles.h"
#include "tax/taxcoverage.h"
#include "tax/taxscalefile.h"
#include "tempdir.h"

namespace kaltor {
namespace {

namespace fs = std::filesystem;

const fs::path kShipped = fs::path(KALTOR_SOURCE_DIR) / "data";

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// A case solved and reported as kaltor-cli does it, with the shipped data folder and a
// user data folder of the test's own.
class OwnDataFilesTest : public ::testing::Test {
protected:
    OwnDataFilesTest() { fs::create_directories(User()); }

    fs::path User() const { return dir.Path() / "kaltor"; }

    struct Run {
        CaseOutcome outcome;
        std::string printed;  // the case with its results, as solve prints it
        std::vector<std::string> refusals;
    };

    Run Solve(const std::string& caseText) {
        testing::CaseBench bench;
        bench.session.programDirectory = kShipped.string() + "/";
        bench.session.userDataDirectory = User().string() + "/";
        RecordingPlatform platform;
        const DataFileUses uses;
        Run run;
        const CaseKind* kind = nullptr;
        run.outcome = ReadCase(bench.context, caseText, kind);
        if (run.outcome.Ok()) run.outcome = SolveCase(bench.context, platform, *kind);
        if (run.outcome.Ok()) run.printed = PrintCase(bench.context, *kind, true);
        run.refusals = uses.Refusals();
        return run;
    }

    std::string Report(const std::string& caseText) {
        testing::CaseBench bench;
        bench.session.programDirectory = kShipped.string() + "/";
        bench.session.userDataDirectory = User().string() + "/";
        RecordingPlatform platform;
        const CaseKind* kind = nullptr;
        EXPECT_TRUE(ReadCase(bench.context, caseText, kind).Ok());
        std::ostringstream out;
        const CaseOutcome written = WriteCaseReport(bench.context, platform, *kind, out);
        EXPECT_TRUE(written.Ok()) << written.message;
        return out.str();
    }

    // The shipped file with `change` made to its lines, as the user's copy.
    void OwnCopy(const std::string& name, const std::function<void(std::vector<std::string>&)>& change) {
        std::vector<std::string> lines = Lines(TempDir::Read(kShipped / name));
        change(lines);
        TempDir::Write(User() / name, Joined(lines));
    }

    TempDir dir;
};

// 2026-27, 1,000 a week with the tax-free threshold: 0.3227 x 1000.99 - 185.1935 = 138.
const char* const kQuickTax = "[TaxCase]\nperiodIncome=1000\nfrequencyCode=W\ntaxYear=2027\n";
// The line of that band in the 2027 block of PPTAX.DAT, and the line of scale 1's first
// band in the 1993 block.
const char* const kBand2027 = "865,0.3227,185.1935";

std::size_t LastLineOf(const std::vector<std::string>& lines, const std::string& wanted) {
    for (std::size_t i = lines.size(); i-- > 0;) {
        if (lines[i] == wanted) return i;
    }
    ADD_FAILURE() << wanted << " is not in the file";
    return 0;
}

TEST_F(OwnDataFilesTest, AChangedTaxScaleChangesTheResultAndEveryReportSaysSo) {
    const std::string shippedReport = Report(kQuickTax);
    EXPECT_NE(Solve(kQuickTax).printed.find("netTaxPayable=138\n"), std::string::npos);
    EXPECT_EQ(shippedReport.find("Uses your own"), std::string::npos);

    OwnCopy("PPTAX.DAT",
            [](std::vector<std::string>& lines) { lines[LastLineOf(lines, kBand2027)] = "865,0.3300,185.1935"; });
    const Run own = Solve(kQuickTax);
    ASSERT_TRUE(own.outcome.Ok()) << own.outcome.message;
    // 0.33 x 1000.99 - 185.1935 = 145.13
    EXPECT_NE(own.printed.find("netTaxPayable=145\n"), std::string::npos) << own.printed;
    EXPECT_TRUE(own.refusals.empty());
    const std::string report = Report(kQuickTax);
    EXPECT_NE(report.find("Uses your own tax scales (" + PathShownFromHome(User() / "PPTAX.DAT") + ")"),
              std::string::npos)
        << report;
}

TEST_F(OwnDataFilesTest, ABadCopyIsRefusedNamingFileLineAndRuleAndTheShippedFileIsRead) {
    struct Case {
        const char* name;
        const char* file;
        std::function<void(std::vector<std::string>&)> change;
        const char* caseText;
        const char* shippedResult;  // the result with the shipped figures
        const char* rule;           // a part of the refusal
    };
    const auto setLine = [](std::size_t line, const char* text) {
        return [line, text](std::vector<std::string>& lines) { lines[line - 1] = text; };
    };
    const Case cases[] = {
        {"tax scales: not a number", "PPTAX.DAT", setLine(101, "0,x,0"), kQuickTax, "netTaxPayable=138\n",
         "line 101 holds \"x\" where a number belongs"},
        {"tax scales: a out of range", "PPTAX.DAT",
         [](std::vector<std::string>& lines) { lines[LastLineOf(lines, kBand2027)] = "865,3.227,185.1935"; }, kQuickTax,
         "netTaxPayable=138\n", ": a is 3.227; it must lie from 0 to 1"},
        {"tax scales: a block cut short", "PPTAX.DAT", [](std::vector<std::string>& lines) { lines.pop_back(); },
         kQuickTax, "netTaxPayable=138\n", "the file ends inside the tax year ending 30 June 2027"},
        {"tax scales: two rows on a line", "PPTAX.DAT", setLine(5, "0,0,0,0,0,0"), kQuickTax, "netTaxPayable=138\n",
         "line 5: a line holds one row of three numbers"},
        {"car limits: years out of order", "CARLIMIT.CSV", setLine(3, "2001,55134"),
         "[LeasedCarSale]\noriginalCost=60000\nlessorAcquired=01/07/"
         "2010\ncostFromLessor=20000\nsalesPrice=18500\npaymentCount=36\n"
         "payment=1500\nleaseStart=01/07/2010\nleaseEnd=30/06/2013\nbusinessUse=80\ntransferDate=30/06/2013\n",
         "luxuryLimit=57466\n", "line 3: the years must rise"},
        {"benchmark rates: a rate of 0", "DIV7ARATES.CSV",
         [](std::vector<std::string>& lines) { lines[LastLineOf(lines, lines.back())] = "2027,0,no,\"made up\""; },
         "[Div7aCase]\nstartYear=2026\ncurrentYear=2027\nopeningBalance=100000\n", "minimumRepayment=19715.97\n",
         "line "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(User());
        fs::create_directories(User());
        OwnCopy(c.file, c.change);
        const Run run = Solve(c.caseText);
        ASSERT_TRUE(run.outcome.Ok()) << run.outcome.message;
        EXPECT_NE(run.printed.find(c.shippedResult), std::string::npos) << run.printed;
        ASSERT_EQ(run.refusals.size(), 1u);
        const std::string& refusal = run.refusals.front();
        EXPECT_NE(refusal.find(std::string("Your copy of ") + c.file + " ("), std::string::npos) << refusal;
        EXPECT_NE(refusal.find(c.rule), std::string::npos) << refusal;
        EXPECT_NE(refusal.find("The figures shipped with the program are used instead."), std::string::npos);
        EXPECT_EQ(Report(c.caseText).find("Uses your own"), std::string::npos);
    }
}

// The shipped files keep the rules a user's copy is held to.
TEST(OwnDataFileRules, TheShippedFilesKeepThem) {
    for (TaxFileKind kind : {TaxFileKind::Plain, TaxFileKind::Hecs, TaxFileKind::Sfss, TaxFileKind::HecsAndSfss}) {
        SCOPED_TRACE(TaxFileName(kind));
        EXPECT_EQ(TaxScaleFileProblem(ParseTaxScaleFile(kShipped / TaxFileName(kind), kind), kind), "");
    }
    std::string error;
    EXPECT_TRUE(CarLimitTable::Load(kShipped / kCarLimitFileName, &error)) << error;
    EXPECT_TRUE(LoadBenchmarkRates(kShipped / kBenchmarkRatesFileName).table);
}

// 2027-28 as the user adds it: a block of rows for 2028 after the last one of each tax-scale
// file (here the 2026-27 figures with scale 2's band changed, as an example), a line in the
// car limits and one in the benchmark rates. No file of the program changes.
TEST_F(OwnDataFilesTest, AYearAddedAsRowsIsOfferedAndWorkedOut) {
    for (TaxFileKind kind : {TaxFileKind::Plain, TaxFileKind::Hecs, TaxFileKind::Sfss, TaxFileKind::HecsAndSfss}) {
        OwnCopy(TaxFileName(kind), [](std::vector<std::string>& lines) {
            const std::size_t block = 7 * kTaxScaleRows;
            std::vector<std::string> added(lines.end() - static_cast<long>(block), lines.end());
            for (std::string& line : added) {
                if (line == kBand2027) line = "865,0.3300,185.1935";
            }
            lines.insert(lines.end(), added.begin(), added.end());
        });
    }
    OwnCopy(kCarLimitFileName, [](std::vector<std::string>& lines) { lines.push_back("2028,70000"); });
    OwnCopy(kBenchmarkRatesFileName,
            [](std::vector<std::string>& lines) { lines.push_back("2028,9.00,yes,\"made-up example rate\""); });

    const TaxScaleCoverage coverage = ReadTaxScaleCoverage(DataFolders(kShipped, User()));
    for (TaxFileKind kind : {TaxFileKind::Plain, TaxFileKind::Hecs, TaxFileKind::Sfss, TaxFileKind::HecsAndSfss}) {
        SCOPED_TRACE(TaxFileName(kind));
        EXPECT_EQ(CoveredTaxYears(coverage, kind, kEveryTaxScale).back(), 2028);
    }
    EXPECT_EQ(CoveredTaxYears(coverage, TaxFileKind::Plain, TaxScaleBit(2)).back(), 2028);

    const Run tax = Solve("[TaxCase]\nperiodIncome=1000\nfrequencyCode=W\ntaxYear=2028\n");
    ASSERT_TRUE(tax.outcome.Ok()) << tax.outcome.message;
    EXPECT_NE(tax.printed.find("netTaxPayable=145\n"), std::string::npos) << tax.printed;
    // The newest year is the default.
    EXPECT_NE(Solve("[TaxCase]\nperiodIncome=1000\nfrequencyCode=W\n").printed.find("taxYear=2028\n"),
              std::string::npos);
    const Run loan = Solve("[TaxCase]\nperiodIncome=1000\nfrequencyCode=W\ntaxYear=2028\nhecsDebt=Y\n");
    EXPECT_TRUE(loan.outcome.Ok()) << loan.outcome.message;
    const Run shares = Solve(
        "[PropertyShares]\ntaxableIncome=80000\namountBorrowed=100000\ninterestRate=7\n"
        "propertyIncome=5000\nexpenses=2000\ndepreciation=1000\ntaxYear=2028\n");
    EXPECT_TRUE(shares.outcome.Ok()) << shares.outcome.message;

    const Run car = Solve(
        "[LeasedCarSale]\noriginalCost=80000\nlessorAcquired=01/07/2027\ncostFromLessor=20000\nsalesPrice=18500\n"
        "paymentCount=36\npayment=1500\nleaseStart=01/07/2027\nleaseEnd=30/06/2030\n"
        "businessUse=80\ntransferDate=30/06/2030\n");
    ASSERT_TRUE(car.outcome.Ok()) << car.outcome.message;
    EXPECT_NE(car.printed.find("luxuryLimit=70000\n"), std::string::npos) << car.printed;

    const Run div7a = Solve("[Div7aCase]\nstartYear=2027\ncurrentYear=2028\nopeningBalance=100000\n");
    ASSERT_TRUE(div7a.outcome.Ok()) << div7a.outcome.message;
    EXPECT_NE(div7a.printed.find("currentRate=9\n"), std::string::npos) << div7a.printed;
}

}  // namespace
}  // namespace kaltor

// [Div7aCase] case files and `kaltor-cli report FILE.D7M`: the keys, the rows committed as
// the window commits them, solve's results, the refusals, and the report.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "calculators/casefile.h"
#include "calculators/entityfilereport.h"
#include "casebench.h"
#include "div7a/d7mfile.h"
#include "div7a/div7acalculator.h"
#include "div7a/div7aplan.h"
#include "div7atestsupport.h"
#include "recordingplatform.h"
#include "report/textreport.h"

namespace kaltor {
namespace {

using testing::CaseBench;
using testing::SourcePath;
using testing::TypedCase;

// A case bench whose program directory is the source tree's data folder, so the cases read the
// benchmark rate file kept there. The default session date falls in the 2026-27 income year, which
// is where the case defaults for the years come from.
struct Bench : CaseBench {
    explicit Bench(const std::string& sessionDate = "13/12/2026") : CaseBench(sessionDate) {
        session.programDirectory = SourcePath("data").string() + "/";
    }
};

// Turns printed case text into a key-to-value map by splitting each line at its first '=', so a
// value that itself holds '=' or ", " is kept whole (row1 gives "01/05/2021, -14517"). Lines with
// no '=' are dropped, and a key printed twice keeps its last value.
std::map<std::string, std::string> Keys(const std::string& printed) {
    std::map<std::string, std::string> keys;
    std::istringstream lines(printed);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t eq = line.find('=');
        if (eq != std::string::npos) keys[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return keys;
}

struct Solved {
    CaseOutcome outcome;
    std::map<std::string, std::string> keys;
};

// Prepends the section line, so tests pass only the key lines. A read failure returns at once with
// that outcome and no keys. Keys are filled only when the solve also succeeds, so a test must
// check the outcome before calling keys.at(), which throws on a missing key.
Solved Solve(Bench& bench, const std::string& text) {
    Solved solved;
    const CaseKind* kind = nullptr;
    // ReadCase sets kind; it is dereferenced below only after the read has succeeded.
    solved.outcome = ReadCase(bench.context, "[Div7aCase]\n" + text, kind);
    if (!solved.outcome.Ok()) return solved;
    RecordingPlatform platform;
    solved.outcome = SolveCase(bench.context, platform, *kind);
    if (solved.outcome.Ok()) solved.keys = Keys(PrintCase(bench.context, *kind, true));
    return solved;
}

// The expected map holds only the keys that a row checks; any other printed key is ignored.
struct SolveRow {
    const char* name;
    std::string text;
    std::map<std::string, std::string> expected;  // printed keys
};

TEST(Div7aCaseFile, SolvesAsTheWindowCalculates) {
    const SolveRow rows[] = {
        // The classic edge case: 2014-15 at 5.95 % on 10,000 for 365 days is 595.00; 10,595 at
        // 5.45 % over 5 years: 10595 x 0.0545 / (1 - 1.0545^-5) = 2,477.70.
        {"2013 to 2016 with 10000 opening",
         "startYear=2013\ncurrentYear=2016\noriginalTerm=7\nopeningBalance=10000\n",
         {{"totalInterest", "595"},
          {"closingBalance", "10595"},
          {"remainingTerm", "5"},
          {"minimumRepayment", "2477.7"},
          {"previousRate", "5.95"},
          {"currentRate", "5.45"},
          {"interest1", "595"},
          {"balance1", "10595"},
          {"row0", "01/07/2014, 0"}}},
        // ATO Division 7A calculator (recorded 7 Oct 2026, secondary, see data/SOURCES.md):
        // $100,000, 7 years remaining, 2026-27: $19,715.97. The first year after the loan's
        // year charges no interest.
        {"newest year, first income year",
         "startYear=2026\ncurrentYear=2027\nopeningBalance=100000\n",
         {{"totalInterest", "0"},
          {"closingBalance", "100000"},
          {"remainingTerm", "7"},
          {"minimumRepayment", "19715.97"},
          {"currentRate", "8.77"},
          {"previousRate", "8.37"}}},
        // Tellery Group (secondary): $100,000 borrowed in 2019/20, $14,517 repaid 1 May 2021;
        // the 2021-22 repayment is $17,440 (to the dollar). The dated row is committed after
        // the opening balance, as typed in the window.
        {"a repayment in the schedule",
         "startYear=2020\ncurrentYear=2022\nopeningBalance=100000\nrow1 = 01/05/2021, -14517\n",
         {{"row1", "01/05/2021, -14517"}, {"remainingTerm", "6"}}},
        // Years default to the income year of the session date (13/12/2026: 2026-27).
        {"defaults of 13/12/2026",
         "",
         {{"startYear", "2026"},
          {"currentYear", "2027"},
          {"originalTerm", "7"},
          {"row0", "01/07/2025, 0"},
          {"auditTrail", "N"}}},
        // A row0 of the file keeps its own date; the current year does not move it.
        {"row0 given",
         "startYear=2024\ncurrentYear=2026\nopeningBalance=1000\nrow0=15/07/2024\n",
         {{"row0", "15/07/2024"}}},
    };
    // Each row gets a fresh Bench, so no case read for one row can leak into the next.
    for (const SolveRow& row : rows) {
        SCOPED_TRACE(row.name);
        Bench bench;
        const Solved solved = Solve(bench, row.text);
        ASSERT_TRUE(solved.outcome.Ok()) << solved.outcome.message;
        // at() throws when the printed case lacks the key, and gtest reports that as a failure of
        // this test.
        for (const auto& [key, value] : row.expected) EXPECT_EQ(solved.keys.at(key), value) << key;
    }
    // Tellery's repayment to the dollar.
    Bench bench;
    // The published figure for this case is only to the dollar, so it is checked apart from the
    // table with a tolerance instead of an exact string.
    const Solved tellery = Solve(bench, "startYear=2020\ncurrentYear=2022\nopeningBalance=100000\nrow1 = 01/05/2021, -14517\n");
    // The printed value is parsed back to a number; a tolerance of 0.5 accepts any figure that
    // rounds to 17,440.
    EXPECT_NEAR(std::stod(tellery.keys.at("minimumRepayment")), 17440, 0.5);
}

TEST(Div7aCaseFile, ReadsTheRowsAsTheWindowCommitsThem) {
    // Row 0 takes the opening balance plus its amount; every later row the principal above
    // plus its own amount; the case file reaches the same case as typing does.
    Bench bench;
    // row0 adds 500 to the 10,000 opening balance, so its principal is 10,500; row1 and row2 then
    // move the principal by +2,000 and -3,000.
    const Solved solved = Solve(bench,
                                "startYear=2013\ncurrentYear=2016\nopeningBalance=10000\nrow0=01/07/2014, 500\n"
                                "row1=01/10/2014, 2000\nrow2=01/01/2015, -3000\n");
    ASSERT_TRUE(solved.outcome.Ok()) << solved.outcome.message;
    // The same loan built directly: TypedCase carries the two dated movements, and CommitAmount
    // puts the row 0 amount in, the way typing it in the window would.
    Div7aCase typed = TypedCase(2013, 2016, 7, 10000, {{{2014, 10, 1}, 2000}, {{2015, 1, 1}, -3000}});
    CommitAmount(typed, 0, 500);
    const Div7aCalculation calculated = CalculateDiv7a(typed, testing::ShippedRates());
    ASSERT_FALSE(calculated.problem);
    const Div7aCase& fromFile = bench.cases.Get<Div7aCase>();
    // Rows and minimum are compared for exact equality, so reading the file must go through the
    // same commit and calculation steps as the typed case, with no rounding of its own.
    EXPECT_EQ(fromFile.rows, calculated.result.rows);
    EXPECT_EQ(fromFile.minimumRepayment, calculated.result.minimumRepayment);
    EXPECT_EQ(fromFile.rows[0].principal, 10500.0);
}

// The expected message is only a substring, matched with find, so wording around it may change.
struct RefusedRow {
    const char* name;
    std::string text;
    CaseStatus status;
    std::string message;  // a part of it
};

// NoSolution carries the window's own validation messages; BadCase covers what only a file can get
// wrong: a year outside the rate file, a date that does not exist, and a row index past 500.
TEST(Div7aCaseFile, RefusesWhatTheWindowRefuses) {
    const RefusedRow rows[] = {
        {"no term", "startYear=2013\ncurrentYear=2016\noriginalTerm=0\n", CaseStatus::NoSolution,
         "You must enter a non Zero original Term."},
        {"years in the wrong order", "startYear=2016\ncurrentYear=2016\n", CaseStatus::NoSolution,
         "Please Ensure that Current Year end is 1 year or more ahead of Start Year end."},
        {"no first line", "startYear=2013\ncurrentYear=2016\nrow0=\nrow1=01/10/2014, 5\n", CaseStatus::NoSolution,
         "Invalid Data - First Line Empty"},
        {"blank line", "startYear=2013\ncurrentYear=2016\nrow2=01/10/2014, 5\n", CaseStatus::NoSolution,
         "Invalid Data Check Input for Blank Lines"},
        {"out of sequence", "startYear=2013\ncurrentYear=2016\nrow1=01/10/2014, 5\nrow2=01/09/2014, 5\n",
         CaseStatus::NoSolution, "Invalid Data Check Input for Dates out of Sequence"},
        {"a year without a rate", "startYear=2027\ncurrentYear=2030\n", CaseStatus::BadCase,
         "currentYear 2030 is not a year of the benchmark rate file (it has 1997 to 2027)"},
        {"a start year the list does not offer", "startYear=1996\ncurrentYear=2016\n", CaseStatus::BadCase,
         "outside 1997"},
        {"a date that is no date", "row1=31/02/2015, 5\n", CaseStatus::BadCase, "is not a date"},
        {"a row past 500", "row501=01/10/2014, 5\n", CaseStatus::BadCase, "row501"},
    };
    // Rows without years fall back to the session's default years, so only the bad date or row
    // index is refused.
    for (const RefusedRow& row : rows) {
        SCOPED_TRACE(row.name);
        Bench bench;
        const Solved solved = Solve(bench, row.text);
        // Solve stops at the first failing step, so the status may come from reading or from
        // solving.
        EXPECT_EQ(solved.outcome.status, row.status) << solved.outcome.message;
        EXPECT_NE(solved.outcome.message.find(row.message), std::string::npos) << solved.outcome.message;
    }
}

TEST(Div7aCaseFile, ALoanPastItsTermIsToldAndStillSolved) {
    // 2015 + 7 - 2023 + 1 = 0 years left.
    Bench bench;
    const Solved solved = Solve(bench, "startYear=2015\ncurrentYear=2023\nopeningBalance=20000\n");
    ASSERT_TRUE(solved.outcome.Ok()) << solved.outcome.message;
    // Exactly one warning is expected; rfind(prefix, 0) == 0 tests that the warning starts with
    // the prefix.
    ASSERT_EQ(solved.outcome.warnings.size(), 1u);
    EXPECT_EQ(solved.outcome.warnings[0].rfind("The loan's remaining term is 0 years: ", 0), 0u);
    EXPECT_EQ(solved.outcome.warnings[0].find("Error Message"), std::string::npos);
    EXPECT_EQ(solved.keys.at("remainingTerm"), "0");
    // A loan past its term still solves Ok: the minimum prints as 0 and the previous year's
    // interest is still worked out.
    EXPECT_EQ(solved.keys.at("minimumRepayment"), "0");
    // 2021-22 at 4.52 % on 20,000 for 365 days: 904.00.
    EXPECT_EQ(solved.keys.at("totalInterest"), "904");
}

// The help text must list each input and output key on its own line, indented by two spaces.
TEST(Div7aCaseFile, HelpListsTheKeys) {
    const CaseKind* kind = FindCaseKind("Div7aCase");
    ASSERT_NE(kind, nullptr);
    const std::string help = CaseKeysHelp(*kind);
    for (const char* key : {"clientName ", "otherDetails ", "startYear ", "currentYear ", "originalTerm ",
                            "openingBalance ", "rowN (N = 0..500) ", "auditTrail ", "totalInterest ",
                            "closingBalance ", "remainingTerm ", "minimumRepayment ", "previousRate ", "currentRate ",
                            "interestN (N = 0..501) ", "balanceN (N = 0..501) "}) {
        // The leading "\n  " and the trailing space in each key stop a match on a key that is only
        // the start of another. The ranges in the list also require the help to show rows 0..500
        // and interest and balance 0..501.
        EXPECT_NE(help.find("\n  " + std::string(key)), std::string::npos) << key << "\n" << help;
    }
}

// Reads the case and writes its report to a string; no separate solve call is made here. When
// given, outcome receives the write step's outcome, and the text written so far is returned
// whatever that outcome is.
std::string ReportText(Bench& bench, const std::string& text, CaseOutcome* outcome = nullptr) {
    const CaseKind* kind = nullptr;
    CaseOutcome read = ReadCase(bench.context, "[Div7aCase]\n" + text, kind);
    EXPECT_TRUE(read.Ok()) << read.message;
    RecordingPlatform platform;
    std::ostringstream out;
    CaseOutcome written = WriteCaseReport(bench.context, platform, *kind, out);
    if (outcome) *outcome = written;
    return out.str();
}

// Report lines end in "\r\n". The repayment line prints the figure plainly, while the audit trail
// prints the same 2,477.70 with a dollar sign and a thousands separator.
TEST(Div7aCaseFile, ReportsModeFourteenWithTheTrailOnRequest) {
    const std::string text = "clientName=Smith Pty Ltd\nstartYear=2013\ncurrentYear=2016\nopeningBalance=10000\n";
    Bench plain;
    const std::string report = ReportText(plain, text);
    EXPECT_NE(report.find("Division 7A - MINIMUM YEARLY PAYMENT CALCULATION for 2015/2016"), std::string::npos);
    EXPECT_NE(report.find("MINIMUM DIV7A RE-PAYMENT for 2015/16  $   2477.70\r\n"), std::string::npos) << report;
    EXPECT_EQ(report.find("CALCULATION AUDIT TRAIL"), std::string::npos);
    Bench withTrail;
    // Adding auditTrail=Y to the same keys is all that turns the trail section on.
    const std::string trail = ReportText(withTrail, text + "auditTrail=Y\n");
    EXPECT_NE(trail.find("CALCULATION AUDIT TRAIL\r\n"), std::string::npos);
    EXPECT_NE(trail.find("        = $2,477.70\r\n"), std::string::npos) << trail;

    // Past its term: the report says why there is no repayment.
    Bench past;
    CaseOutcome outcome;
    // Writing succeeds, but the report prints the remaining-term reason in place of the minimum
    // repayment line.
    const std::string pastReport = ReportText(past, "startYear=2015\ncurrentYear=2023\nopeningBalance=20000\n", &outcome);
    EXPECT_TRUE(outcome.Ok()) << outcome.message;
    EXPECT_NE(pastReport.find("The loan's remaining term is 0 years:"), std::string::npos);
    EXPECT_EQ(pastReport.find("MINIMUM DIV7A RE-PAYMENT"), std::string::npos);
}

TEST(Div7aEntityFileReport, ReportsAStoredFileAsTheWindowDoesAfterOpen) {
    // The extension check ignores case and looks only at the last part of the path, so ".d7m"
    // inside a folder name does not count.
    EXPECT_TRUE(IsDiv7aEntityFile("/work/SMITH.D7M"));
    EXPECT_TRUE(IsDiv7aEntityFile("smith.d7m"));
    EXPECT_FALSE(IsDiv7aEntityFile("smith.ini"));
    EXPECT_FALSE(IsDiv7aEntityFile("d7m.folder/case"));

    // The file of a case typed in the window and calculated there.
    Div7aCase typed = TypedCase(2013, 2016, 7, 10000, {{{2014, 10, 1}, 2000}});
    // The client name holds a byte above 127, to check that it passes through the file and the
    // report unchanged.
    typed.clientName = "Zo\xEB Pty Ltd";
    const Div7aCalculation calculated = CalculateDiv7a(typed, testing::ShippedRates());
    // The file text is produced from the calculated case with the 'd' date settings, the same
    // settings the report test sessions use.
    const std::string bytes = D7mText(calculated.result, DateSettingsFor('d'));

    Bench bench;
    PreparedReport report;
    // Reads the bytes into the bench's case and fills report; the file name given here is the one
    // that appears in refusal messages.
    const CaseOutcome prepared = PrepareDiv7aFileReport(bench.context, bytes, "SMITH.D7M", report);
    ASSERT_TRUE(prepared.Ok()) << prepared.message;
    const Div7aCase& read = bench.cases.Get<Div7aCase>();
    EXPECT_EQ(read.clientName, "Zo\xEB Pty Ltd");
    // Reading a stored file leaves the audit trail off, even though the file came from a
    // calculated case.
    EXPECT_FALSE(read.auditTrail);
    EXPECT_EQ(read.minimumRepayment, calculated.result.minimumRepayment);
    RecordingPlatform platform;
    std::ostringstream out;
    // The prepared report is written with the bench's session, and the client line must keep the
    // high byte.
    ASSERT_TRUE(WriteModeReport(bench.session, platform, report, out).Ok());
    EXPECT_NE(out.str().find("Client Name    : Zo\xEB Pty Ltd\r\n"), std::string::npos);

    Bench bad;
    // Quoted comma-separated text that is not a case file is refused as BadCase, with a message
    // that names the file.
    const CaseOutcome refused = PrepareDiv7aFileReport(bad.context, "\"a\",\"b\"\r\n", "BAD.D7M", report);
    EXPECT_EQ(refused.status, CaseStatus::BadCase);
    EXPECT_NE(refused.message.find("BAD.D7M cannot be read as a Division 7A entity file"), std::string::npos);
}

}  // namespace
}  // namespace kaltor

namespace kaltor {
namespace {

// plan=Y writes the plan year by year; repaymentYYYY replaces a year's minimum.
TEST(Div7aCaseFile, SolveWritesThePlanAndTheShortfall) {
    const std::string loan = "startYear=2026\ncurrentYear=2027\noriginalTerm=7\nopeningBalance=100000\n";
    Bench without;
    const Solved quiet = Solve(without, loan);
    ASSERT_TRUE(quiet.outcome.Ok()) << quiet.outcome.message;
    // Without plan=Y no plan keys are printed at all, and plan itself prints as N.
    EXPECT_EQ(quiet.keys.count("planYear1"), 0u);
    EXPECT_EQ(quiet.keys.at("plan"), "N");

    Bench bench;
    // repayment2028 replaces the 2028 year's minimum in the plan. Worked: 89,054.03 + 7,810.04
    // interest - 30,000 = 66,864.07 closing.
    const Solved solved = Solve(bench, loan + "plan=Y\nrepayment2028=30000\n");
    ASSERT_TRUE(solved.outcome.Ok()) << solved.outcome.message;
    const std::map<std::string, std::string> expected = {
        {"planYear1", "2027"},        {"planRate1", "8.77"},          {"planEstimated1", "N"},
        {"planOpening1", "100000"},   {"planInterest1", "8770"},      {"planRepayment1", "19715.97"},
        {"planClosing1", "89054.03"}, {"planYear2", "2028"},          {"planEstimated2", "Y"},
        {"planRepayment2", "30000"},  {"planClosing2", "66864.07"},   {"planRepayment3", "17087.78"},
        {"planYear7", "2033"},        {"planRepayment7", "17087.79"}, {"planClosing7", "0"},
        {"repayment2028", "30000"},
    };
    for (const auto& [key, value] : expected) EXPECT_EQ(solved.keys.at(key), value) << key;
    // A remaining term of 7 from 2027 ends the plan at 2033, so no eighth year is printed.
    EXPECT_EQ(solved.keys.count("planYear8"), 0u);

    // The previous year (2025-26 for 2026-27 after a loan of 2023-24) fell short.
    const std::string shortLoan = "startYear=2024\ncurrentYear=2026\nopeningBalance=100000\nrow1=30/06/2025, -15000\n";
    Bench noSurplus;
    // The one repayment, dated in the year ending June 2025, is set against that year's 19,715.97
    // minimum: 19,715.97 - 15,000 = 4,715.97 short. With no surplus given, the deemed dividend
    // prints N/A.
    const Solved plain = Solve(noSurplus, shortLoan);
    ASSERT_TRUE(plain.outcome.Ok()) << plain.outcome.message;
    EXPECT_EQ(plain.keys.at("previousMinimum"), "19715.97");
    EXPECT_EQ(plain.keys.at("previousRepayments"), "15000");
    EXPECT_EQ(plain.keys.at("shortfall"), "4715.97");
    EXPECT_EQ(plain.keys.at("deemedDividend"), "N/A");
    Bench capped;
    // A surplus of 3,000, below the 4,715.97 shortfall, caps the deemed dividend at 3,000.
    const Solved withSurplus = Solve(capped, shortLoan + "distributableSurplus=3000\n");
    ASSERT_TRUE(withSurplus.outcome.Ok()) << withSurplus.outcome.message;
    EXPECT_EQ(withSurplus.keys.at("deemedDividend"), "3000");

    // A planned repayment must be an amount.
    Bench refused;
    // A value that is not a number fails either the read or the solve; the test does not check
    // which.
    EXPECT_FALSE(Solve(refused, loan + "repayment2028=lots\n").outcome.Ok());
}

TEST(Div7aCaseFile, TheReportWithPlanPrintsThePlanAfterTheYear) {
    const std::string loan = "startYear=2026\ncurrentYear=2027\noriginalTerm=7\nopeningBalance=100000\n";
    Bench plain;
    const std::string year = ReportText(plain, loan);
    // Without plan=Y the report has no plan section at all.
    EXPECT_EQ(year.find("PLAN TO THE END OF THE TERM"), std::string::npos);
    Bench withPlan;
    const std::string planned = ReportText(withPlan, loan + "plan=Y\n");
    const std::size_t at = planned.find("PLAN TO THE END OF THE TERM for 2026/27 to 2032/33");
    ASSERT_NE(at, std::string::npos) << planned;
    // The plan section must come after the minimum repayment line of the year.
    EXPECT_LT(planned.find("MINIMUM DIV7A RE-PAYMENT"), at);
    // In the last year the repayment is 18,126.30 + 1,589.68 = 19,715.98, one cent above the
    // minimum, so the closing balance is 0.00. Years past the rate file are marked Estimated.
    EXPECT_NE(planned.find("2032/33   8.77% Estimated   18126.30    1589.68   19715.98   19715.98       0.00\r\n"),
              std::string::npos)
        << planned;
    EXPECT_NE(planned.find(kPlanEstimatedNote), std::string::npos);
}

}  // namespace
}  // namespace kaltor

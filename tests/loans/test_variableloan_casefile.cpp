// The [VariableLoan] and [SplitLoan] case files of kaltor-cli.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "calculators/casefile.h"
#include "casebench.h"
#include "loans/variableloan.h"
#include "recordingplatform.h"
#include "shell/dates.h"
#include "shell/session.h"

namespace kaltor {
namespace {

// Fixture for case-file tests: each test works on one CaseBench. The kind pointer stays null until
// a successful ReadCase sets it, so every SolveCase, PrintCase or WriteCaseReport call that
// dereferences *kind must come after a read that succeeded.
class VariableLoanCaseTest : public ::testing::Test {
protected:
    // Day-first date settings let "1/7/2010" read as 1 July and print back as "01/07/2010". The
    // session date set here is reused by the second bench in the round-trip checks.
    VariableLoanCaseTest() {
        session.dates = DateSettingsFor('d');
        session.sessionDate = "15/08/2010";
    }

    // kind is passed on to ReadCase, and the later *kind dereferences depend on that call having
    // set it for the section named in the text.
    CaseOutcome Read(const std::string& text) { return ReadCase(bench.context, text, kind); }

    // Reads and solves; the printed case with its results, or the failure's message.
    std::string Solved(const std::string& text) {
        // The "read: " and "solve: " prefixes put the failing stage in front of the message, so a
        // failed Has check prints it along with the stage.
        CaseOutcome read = Read(text);
        if (!read.Ok()) return "read: " + read.message;
        CaseOutcome solved = SolveCase(bench.context, platform, *kind);
        if (!solved.Ok()) return "solve: " + solved.message;
        return PrintCase(bench.context, *kind, true);
    }

    // Wrapping the line in newlines matches whole lines only, so "interest1=679.45" cannot match a
    // longer value. The first line of a printout has no newline before it, so it can never match.
    static bool Has(const std::string& printed, const std::string& line) {
        return printed.find("\n" + line + "\n") != std::string::npos;
    }

    testing::CaseBench bench;
    SessionState& session = bench.session;
    RecordingPlatform platform;
    const CaseKind* kind = nullptr;
};

// Simple daily interest over 365, with the first period counting its first day: 100000 at 8% for
// 01/07..31/07 is 8000*31/365 = 679.45. Compound adds that interest to the next balance:
// 100679.45*0.08*31/365 = 684.07, and the total is 1363.52.
TEST_F(VariableLoanCaseTest, SolvePrintsEachRowsInterestAndTheTotal) {
    const std::string printed = Solved(
        "[VariableLoan]\ndescription=Smith\nmethod=compound\nrow0 = 1/7/2010, 100000, 8\n"
        "row1=31/07/2010,100000,8\nrow2 = 31/08/2010\n");
    // The spaces and the one-digit day and month from the input come back normalised as
    // "01/07/2010, 100000, 8".
    EXPECT_TRUE(Has(printed, "row0=01/07/2010, 100000, 8")) << printed;
    EXPECT_TRUE(Has(printed, "interest1=679.45")) << printed;
    EXPECT_TRUE(Has(printed, "interest2=684.07")) << printed;
    EXPECT_TRUE(Has(printed, "row2=31/08/2010")) << printed;
    // row2 is a date alone. It ends the last period, so the last interest is interest2.
    EXPECT_EQ(printed.find("interest3"), std::string::npos) << printed;  // no period ends at row3
    EXPECT_TRUE(Has(printed, "totalInterest=1363.52")) << printed;
    EXPECT_TRUE(Has(printed, "method=compound")) << printed;
    EXPECT_TRUE(Has(printed, "description=Smith")) << printed;
    // The solved values are also readable as a typed case from the bench.
    const VariableLoanCase& loan = bench.cases.Get<VariableLoanCase>();
    EXPECT_EQ(loan.description, "Smith");
    EXPECT_EQ(loan.method, InterestMethod::Compound);

    // What solve prints is itself a case that gives the same results.
    testing::CaseBench again(session.sessionDate);
    const CaseKind* againKind = nullptr;
    ASSERT_TRUE(ReadCase(again.context, printed, againKind).Ok());
    ASSERT_TRUE(SolveCase(again.context, platform, *againKind).Ok());
    EXPECT_EQ(PrintCase(again.context, *againKind, true), printed);
}

// Simple method on each balance: A 60000*0.08*31/365 = 407.67, B 40000 gives 271.78. Row1 balances
// 59400 and 39600 give 403.59 and 269.06, totals 811.26 and 540.84, and the sum is 1352.1 with its
// trailing zero dropped.
TEST_F(VariableLoanCaseTest, SplitLoanSolvePrintsBothLoansAndTheirTotals) {
    const std::string printed = Solved(
        "[SplitLoan]\nmethod=Simple\nrow0=01/07/2010, 60000, 40000, 8\nrow1=31/07/2010, 59400, 39600, 8\n"
        "row2=31/08/2010,,,\n");
    EXPECT_TRUE(Has(printed, "interestA1=407.67")) << printed;
    EXPECT_TRUE(Has(printed, "interestB1=271.78")) << printed;
    EXPECT_TRUE(Has(printed, "interestA2=403.59")) << printed;
    EXPECT_TRUE(Has(printed, "interestB2=269.06")) << printed;
    EXPECT_TRUE(Has(printed, "totalInterestA=811.26")) << printed;
    EXPECT_TRUE(Has(printed, "totalInterestB=540.84")) << printed;
    EXPECT_TRUE(Has(printed, "totalInterest=1352.1")) << printed;
    EXPECT_TRUE(Has(printed, "row2=31/08/2010")) << printed;
}

// A table as long as the window allows: monthly rows 0..200, the last a date alone.
std::string FullTable(const std::string& section, const std::string& balances) {
    std::string text = "[" + section + "]\n";
    for (int row = 0; row <= 200; ++row) {
        // Row r falls on month (6+r)%12+1: row0 is 01/07/2010 and row200 is (206%12)+1 = 3 of year
        // 2010+206/12 = 2027, which gives 01/03/2027.
        const int month = (6 + row) % 12 + 1, year = 2010 + (6 + row) / 12;
        text += "row" + std::to_string(row) + "=01/" + (month < 10 ? "0" : "") + std::to_string(month) + "/" +
                std::to_string(year) + (row < 200 ? balances : "") + "\n";
    }
    return text;
}

// One round-trip case: either the exact printout or a list of lines it must contain.
struct RoundTripCase {
    const char* name;
    std::string text;
    std::string printed;               // the whole printed case, when short enough to spell out
    std::vector<std::string> lines;    // else lines it must have
};

// Solve prints the rows in use and their results only, and what it prints solves to itself.
TEST_F(VariableLoanCaseTest, SolvePrintsOnlyTheRowsInUseAndReadsBackTheSame) {
    // The first case gives its keys out of order and gets them back in a fixed order: description,
    // method, rows, interests, total. The split case shows an empty description printed as
    // "description=", "Simple" lowercased, and all A interests before the B ones.
    const RoundTripCase cases[] = {
        {"variable loan",
         "[VariableLoan]\nrow2 = 31/08/2010\ndescription=Smith\nmethod=compound\nrow1=31/07/2010,100000,8\n"
         "row0 = 1/7/2010, 100000, 8\n",
         "[VariableLoan]\ndescription=Smith\nmethod=compound\nrow0=01/07/2010, 100000, 8\n"
         "row1=31/07/2010, 100000, 8\nrow2=31/08/2010\ninterest1=679.45\ninterest2=684.07\n"
         "totalInterest=1363.52\n",
         {}},
        {"split loan",
         "[SplitLoan]\nmethod=Simple\nrow0=01/07/2010, 60000, 40000, 8\nrow1=31/07/2010, 59400, 39600, 8\n"
         "row2=31/08/2010,,,\n",
         "[SplitLoan]\ndescription=\nmethod=simple\nrow0=01/07/2010, 60000, 40000, 8\n"
         "row1=31/07/2010, 59400, 39600, 8\nrow2=31/08/2010\ninterestA1=407.67\ninterestA2=403.59\n"
         "interestB1=271.78\ninterestB2=269.06\ntotalInterestA=811.26\ntotalInterestB=540.84\n"
         "totalInterest=1352.1\n",
         {}},
        // The first period counts its first day too: 32 days to 01/08.
        {"every row of the window", FullTable("VariableLoan", ", 1200, 10"), "",
         {"row0=01/07/2010, 1200, 10", "row199=01/02/2027, 1200, 10", "row200=01/03/2027", "interest1=10.52",
          "interest200=9.21"}},
        {"every row of the split window", FullTable("SplitLoan", ", 1200, 600, 10"), "",
         {"row200=01/03/2027", "interestA200=9.21", "interestB200=4.6"}},
    };
    for (const RoundTripCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset clears what the previous case read and solved, so each case starts from an empty
        // bench.
        bench.Reset();
        const std::string printed = Solved(c.text);
        if (!c.printed.empty()) {
            EXPECT_EQ(printed, c.printed);
        }
        for (const std::string& line : c.lines) {
            EXPECT_TRUE(Has(printed, line)) << line << "\n" << printed;
        }
        std::istringstream lines(printed);
        // Every line that ends in '=' must be "description=", the only member printed with no
        // value.
        for (std::string line; std::getline(lines, line);) {
            EXPECT_TRUE(line.back() != '=' || line == "description=") << line;  // no empty member
        }

        testing::CaseBench again(session.sessionDate);
        const CaseKind* againKind = nullptr;
        ASSERT_TRUE(ReadCase(again.context, printed, againKind).Ok()) << printed;
        ASSERT_TRUE(SolveCase(again.context, platform, *againKind).Ok());
        EXPECT_EQ(PrintCase(again.context, *againKind, true), printed);
    }
    // None of the cases solved above may raise a platform message.
    EXPECT_TRUE(platform.messages.empty());
}

struct BadCase {
    const char* name;
    const char* text;
    CaseStatus status;
    const char* message;
};

TEST_F(VariableLoanCaseTest, BadCasesNameTheirFault) {
    const BadCase cases[] = {
        {"unknown method", "[VariableLoan]\nmethod=daily\nrow0=01/07/2010, 1, 1\n", CaseStatus::BadCase,
         "line 2: method: \"daily\" is not simple or compound"},
        {"too few fields", "[VariableLoan]\nrow0=01/07/2010, 100000\n", CaseStatus::BadCase,
         "line 2: row0: \"01/07/2010, 100000\" is not date, loan balance, rate (%) (e.g. 01/07/2010, 100000, 8)"},
        {"split rows have four fields", "[SplitLoan]\nrow0=01/07/2010, 100000, 8\n", CaseStatus::BadCase,
         "line 2: row0: \"01/07/2010, 100000, 8\" is not date, balance A, balance B, rate (%) (e.g. 01/07/2010, 60000, "
         "40000, 8)"},
        {"not a date", "[VariableLoan]\nrow0=31/02/2010, 1, 1\n", CaseStatus::BadCase,
         "line 2: row0: date \"31/02/2010\" is not a date (dd/mm/yyyy)"},
        {"not a number", "[VariableLoan]\nrow0=01/07/2010, 1,000, 8\n", CaseStatus::BadCase,
         "line 2: row0: \"01/07/2010, 1,000, 8\" is not date, loan balance, rate (%) (e.g. 01/07/2010, 100000, 8)"},
        {"junk after a number", "[VariableLoan]\nrow4=01/07/2010, 12abc, 8\n", CaseStatus::BadCase,
         "line 2: row4: loan balance \"12abc\" is not a number (below 1e15)"},
        {"a number no box could hold", "[VariableLoan]\nrow0=01/07/2010, 1e300, 8\n", CaseStatus::BadCase,
         "line 2: row0: loan balance \"1e300\" is not a number (below 1e15)"},
        {"no row beyond the row limit", "[VariableLoan]\nrow201=01/07/2010, 1, 1\n", CaseStatus::BadCase,
         "line 2: key \"row201\" in [VariableLoan] is out of range (rowN takes N = 0..200)"},
        {"no first row", "[VariableLoan]\nrow1=01/07/2010, 1, 1\n", CaseStatus::NoSolution,
         "Invalid Data - First Line Empty"},
        {"dates out of order", "[VariableLoan]\nrow0=01/07/2010, 1, 1\nrow1=01/07/2010, 1, 1\n",
         CaseStatus::NoSolution, "Invalid Data Check Input for Dates out of Sequence"},
        {"a blank row", "[SplitLoan]\nrow0=01/07/2010, 1, 1, 1\nrow2=01/08/2010, 1, 1, 1\n", CaseStatus::NoSolution,
         "Invalid Data Check Input for Blank Lines"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        bench.Reset();
        CaseOutcome outcome = Read(c.text);
        // A case is solved only after it reads, so one outcome holds whichever stage stopped it.
        if (outcome.Ok()) outcome = SolveCase(bench.context, platform, *kind);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(outcome.message, c.message);
    }
}

// A report can be written straight after a read, with no SolveCase call. It uses CRLF line ends
// and stores the mode it used in the session: 2 here and 15 for the split loan.
TEST_F(VariableLoanCaseTest, ReportIsTheFileButtonsText) {
    ASSERT_TRUE(Read("[VariableLoan]\ndescription=Smith\nrow0=01/07/2010, 100000, 8\nrow1=31/07/2010, 100000, 8\n")
                    .Ok());
    std::ostringstream out;
    ASSERT_TRUE(WriteCaseReport(bench.context, platform, *kind, out).Ok());
    const std::string text = out.str();
    // With no method given the report says Simple Interest.
    EXPECT_NE(text.find("\r\nLoan Description  - Smith - (Simple Interest)\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\n31/07/2010        100000.00       8.00      679.45        679.45\r\n"), std::string::npos)
        << text;
    EXPECT_EQ(session.report.reportMode, 2);

    bench.Reset();
    ASSERT_TRUE(Read("[SplitLoan]\nrow0=01/07/2010, 60000, 40000, 8\nrow1=31/07/2010, 0, 0, 0\n").Ok());
    std::ostringstream split;
    ASSERT_TRUE(WriteCaseReport(bench.context, platform, *kind, split).Ok());
    EXPECT_EQ(session.report.reportMode, 15);
    // The totals cover the one period only: 407.67 + 271.78 = 679.45. The zero balances on the
    // last row take no part in the sums.
    EXPECT_NE(split.str().find(" Totals      407.67    271.78    679.45\r\n"), std::string::npos) << split.str();
}

}  // namespace
}  // namespace kaltor

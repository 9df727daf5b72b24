// The case files of the small loan and investment calculators in kaltor-cli.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "calculators/casefile.h"
#include "casebench.h"
#include "recordingplatform.h"
#include "shell/dates.h"
#include "shell/session.h"

namespace kaltor {
namespace {

// Reads case text into a CaseBench and then solves it, prints it, or writes its report. The kind
// pointer is set by the last ReadCase and is used by the steps that follow it.
class InvestmentCaseTest : public ::testing::Test {
protected:
    // Day-first dates and a fixed session date make "today" predictable for cases that leave the
    // current date out.
    InvestmentCaseTest() {
        session.dates = DateSettingsFor('d');
        session.sessionDate = "30/06/2010";
    }

    // Reads and solves; the printed case with its results, or the failure's status and message.
    std::string Solved(const std::string& text) {
        // A failed read returns at once, so kind is only dereferenced after ReadCase has
        // succeeded.
        CaseOutcome read = ReadCase(bench.context, text, kind);
        if (!read.Ok()) return "read: " + read.message;
        CaseOutcome solved = SolveCase(bench.context, platform, *kind);
        // The status is written as its integer value, so a failure compares as one line of text
        // such as "solve 4: ...".
        if (!solved.Ok()) return "solve " + std::to_string(static_cast<int>(solved.status)) + ": " + solved.message;
        // The final argument to PrintCase is true here, while the range test passes false when it
        // only reads back the inputs.
        return PrintCase(bench.context, *kind, true);
    }

    std::string Report(const std::string& text) {
        CaseOutcome read = ReadCase(bench.context, text, kind);
        if (!read.Ok()) return "read: " + read.message;
        std::ostringstream out;
        // The report is written to a string stream, so the whole report text can be searched.
        // Report lines end in CRLF.
        CaseOutcome written = WriteCaseReport(bench.context, platform, *kind, out);
        if (!written.Ok()) return "report " + std::to_string(static_cast<int>(written.status)) + ": " + written.message;
        return out.str();
    }

    testing::CaseBench bench;
    // The session is a reference into the bench, so bench.Reset and the tests' date settings
    // affect the same state.
    SessionState& session = bench.session;
    RecordingPlatform platform;
    const CaseKind* kind = nullptr;
};

// One case for SolvePrintsTheResultsAsKeys. Each expected line must appear whole in the printed
// case, unless it starts with "solve", in which case it must be the entire output.
struct SolveRow {
    const char* name;
    std::string text;
    std::vector<std::string> lines;  // lines of the printed case, or the one failure line
};

TEST_F(InvestmentCaseTest, SolvePrintsTheResultsAsKeys) {
    // Worked figures: 1000 at 1 % a period is 1126.83 after 12 periods and 1000 × 1.01^6.5 =
    // 1066.81 after 6.5 periods, while −1300 % a year is below −100 % a period. A sinking fund of
    // 10000 at 6 % over 5 years pays 600 / (1.06^5 − 1) = 1773.96, has a present value of 10000 /
    // 1.06^5 = 7472.58, and grows to 1773.96 × (1.06^3 − 1) / 0.06 = 5647.58 after 3 payments or
    // 12373.94 after 6.
    const SolveRow rows[] = {
        {"compound accrual", "[CompoundAccrual]\nprincipal=1000\nannualRate=12\nperiods=12\n",
         {"paymentsPerYear=12", "amount=1126.83", "totalInterest=126.83"}},
        {"compound accrual, fractional periods", "[CompoundAccrual]\nprincipal=1000\nannualRate=12\nperiods=6.5\n",
         {"periods=6.5", "amount=1066.81", "totalInterest=66.81"}},
        {"compound accrual, rate below -100 % a period",
         "[CompoundAccrual]\nprincipal=1000\nannualRate=-1300\nperiods=1\n", {"solve 4: Invalid Interest Rate"}},
        {"effective rate",
         "[EffectiveRate]\ncost=100000\ncurrentValue=200000\nacquisitionDate=01/07/2000\ncurrentDate=30/06/2010\n",
         {"ageYears=10", "effectiveRate=7.18"}},
        {"effective rate to today", "[EffectiveRate]\ncost=100000\ncurrentValue=200000\nacquisitionDate=1/7/2000\n",
         {"acquisitionDate=01/07/2000", "currentDate=30/06/2010", "effectiveRate=7.18"}},
        {"effective rate, same dates",
         "[EffectiveRate]\ncost=100\ncurrentValue=200\nacquisitionDate=30/06/2010\n",
         {"solve 4: Second Date same as First Date"}},
        {"effective rate, value of nothing",
         "[EffectiveRate]\ncost=100\ncurrentValue=0\nacquisitionDate=01/07/2000\n",
         {"solve 4: Current Value must be greater than 0"}},
        {"effective rate, no cost", "[EffectiveRate]\ncurrentValue=10\nacquisitionDate=01/07/2000\n",
         {"solve 4: Invalid Cost Amount"}},
        // As an empty box: no value at all, rather than a value of 0.
        {"effective rate, value left empty",
         "[EffectiveRate]\ncost=100\ncurrentValue=\nacquisitionDate=01/07/2000\n",
         {"solve 4: Invalid Current Value"}},
        {"sinking fund", "[SinkingFund]\namount=10000\nannualRate=6\ntermYears=5\npaymentsPerYear=1\n",
         {"paymentsCounted=5", "payment=1773.96", "fundAfterPayments=10000", "presentValue=7472.58"}},
        {"sinking fund after three payments",
         "[SinkingFund]\namount=10000\nannualRate=6\ntermYears=5\npaymentsPerYear=1\npaymentsCounted=3\n",
         {"fundAfterPayments=5647.58"}},
        {"sinking fund without interest", "[SinkingFund]\namount=10000\ntermYears=5\npaymentsPerYear=1\n",
         {"payment=2000", "presentValue=10000"}},
        {"sinking fund, single-precision rate", "[SinkingFund]\namount=10000\nannualRate=6.3\n",
         {"annualRate=6.3", "paymentsCounted=60"}},
        // As in the window: the user is told, and the figures still stand.
        {"sinking fund, more payments counted than the term holds",
         "[SinkingFund]\namount=10000\nannualRate=6\ntermYears=5\npaymentsPerYear=1\npaymentsCounted=6\n",
         {"paymentsCounted=6", "fundAfterPayments=12373.94"}},
        {"sinking fund, negative term", "[SinkingFund]\namount=10000\ntermYears=-2\n",
         {"solve 4: The term cannot be less than 0 years"}},
        {"sinking fund, rate out of range", "[SinkingFund]\namount=10000\nannualRate=101\n",
         {"solve 4: Rate must be not be less than 0% or greater then 100%"}},
        {"cumulative, end of year",
         "[CumulativeInvestment]\nopeningBalance=1000\nperiodicPayment=100\nannualReturn=10\npaymentCount=2\n",
         {"paymentsPerYear=1", "paymentAtEnd=1", "balance=1420"}},
        {"cumulative, start of year",
         "[CumulativeInvestment]\nopeningBalance=1000\nperiodicPayment=100\nannualReturn=10\npaymentCount=2\n"
         "paymentAtEnd=0\n",
         {"balance=1441"}},
        {"cumulative, reduction with counts rounded as the boxes round them",
         "[CumulativeInvestment]\nopeningBalance=1000\nperiodicPayment=100\nannualReturn=10\npaymentCount=2.5\n"
         "paymentType=-1\ninflation=0.5\n",
         {"paymentCount=2", "inflation=0", "balance=1000"}},
        {"cumulative, no payments", "[CumulativeInvestment]\nopeningBalance=1000\nannualReturn=10\n",
         {"balance=1000"}},
        {"cumulative beyond the range of numbers",
         "[CumulativeInvestment]\nopeningBalance=1000\nannualReturn=999999\npaymentCount=9999\n",
         {"solve 4: the accumulated balance is beyond the range of numbers"}},
        {"rule of 78", "[RuleOf78]\nfirstPaymentDate=1/8/24\n", {"paymentCount=48", "reportByYear=Y"}},
        {"rule of 78 without a date", "[RuleOf78]\n", {"solve 4: Invalid Date"}},
        {"rule of 78, first year too long", "[RuleOf78]\nfirstPaymentDate=1/8/24\npaymentsInYear1=13\n",
         {"solve 4: Invalid Payments in year one"}},
    };
    // Each row gets a fresh bench. The session date is set again after Reset, so rows that default
    // the current date still land on 30/06/2010.
    for (const SolveRow& row : rows) {
        SCOPED_TRACE(row.name);
        bench.Reset();
        session.sessionDate = "30/06/2010";
        const std::string printed = Solved(row.text);
        for (const std::string& line : row.lines) {
            // A solved result is matched only as a whole line between newlines, so "balance=1420"
            // cannot match inside a longer key or value.
            if (line.rfind("solve", 0) == 0) EXPECT_EQ(printed, line);
            else EXPECT_NE(printed.find("\n" + line + "\n"), std::string::npos) << line << "\n" << printed;
        }
    }
}

// With no annual rate, the fund earns no interest. Counting 6 payments against a 5-year term is
// allowed, but it is reported as a warning.
TEST_F(InvestmentCaseTest, SinkingFundWarnsWhenMorePaymentsAreCountedThanTheTermHolds) {
    ASSERT_TRUE(
        ReadCase(bench.context, "[SinkingFund]\namount=10000\ntermYears=5\npaymentsPerYear=1\npaymentsCounted=6\n", kind)
            .Ok());
    const CaseOutcome solved = SolveCase(bench.context, platform, *kind);
    ASSERT_TRUE(solved.Ok()) << solved.message;
    // The warning is passed back in the outcome while the solve still succeeds, and writing the
    // report passes it back again.
    EXPECT_EQ(solved.warnings, std::vector<std::string>{"Must be less than or equal to total number of 5 payments"});
    std::ostringstream out;
    const CaseOutcome written = WriteCaseReport(bench.context, platform, *kind, out);
    ASSERT_TRUE(written.Ok()) << written.message;
    EXPECT_EQ(written.warnings.size(), 1u);
    // The report shows a total after the six payments counted, not after the term's five.
    EXPECT_NE(out.str().find("TOTAL AFTER    6 PAYMENTS"), std::string::npos) << out.str();
}

TEST_F(InvestmentCaseTest, PrintedCaseSolvesToTheSameResults) {
    // Each text uses inputs that must survive printing: a quoted name with spaces, amounts with
    // three decimals, a fractional period count and every optional key of its kind.
    const std::string cases[] = {
        "[RuleOf78]\nclientName=\" Jane \"\nloanDetails=Car\nnotes=n\nfirstPaymentDate=1/8/24\npaymentsPerYear=4\n"
        "paymentsInYear1=2\ntotalCharges=1234.567\npaymentCount=10\nreportByYear=N\n",
        "[CompoundAccrual]\nclientName=Jane\nprincipal=1000.555\nannualRate=7.25\nperiods=6.5\npaymentsPerYear=52\n",
        "[EffectiveRate]\ncost=100000\ncurrentValue=150000\nacquisitionDate=1/7/2000\ncurrentDate=28/6/2010\n",
        "[SinkingFund]\namount=25000\nannualRate=4.1\ntermYears=7\npaymentsPerYear=26\npaymentsCounted=100\n",
        "[CumulativeInvestment]\nopeningBalance=500\nperiodicPayment=20\ninflation=3\nannualReturn=6.7\n"
        "paymentCount=120\npaymentsPerYear=12\npaymentAtEnd=0\npaymentType=-1\n",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        const std::string printed = Solved(text);
        // A print that starts with '[' is a case, not a "read:" or "solve" failure line.
        ASSERT_EQ(printed.front(), '[') << printed;
        // A second, separate bench with the same session date reads the printed text back. Solving
        // it again must reproduce the print exactly, so printing loses nothing the solver uses.
        testing::CaseBench again(session.sessionDate);
        const CaseKind* againKind = nullptr;
        ASSERT_TRUE(ReadCase(again.context, printed, againKind).Ok());
        ASSERT_TRUE(SolveCase(again.context, platform, *againKind).Ok());
        EXPECT_EQ(PrintCase(again.context, *againKind, true), printed);
    }
}

TEST_F(InvestmentCaseTest, ReportsAreTheFileButtonsText) {
    struct Row {
        const char* name;
        std::string text;
        std::string part;  // a line of the report (CRLF ended), or the failure
    };
    // The rule of 78 rows spread 780 of charges over 12 payments with digits summing to 78. The
    // first payment takes 12 / 78 = 15.38 %, or 120.00, and the totals come to 100 % and 780.00.
    // Compound accrual and effective rate have no report, and report status 3 says so.
    const Row rows[] = {
        {"rule of 78",
         "[RuleOf78]\nfirstPaymentDate=1/8/24\npaymentCount=12\ntotalCharges=780\nreportByYear=N\n",
         "   1                 15.38                     120.00\r\n"},
        {"rule of 78 total",
         "[RuleOf78]\nfirstPaymentDate=1/8/24\npaymentCount=12\ntotalCharges=780\n",
         "Total" + std::string(15, ' ') + "100.00" + std::string(21, ' ') + "780.00\r\n"},
        {"sinking fund", "[SinkingFund]\namount=10000\nannualRate=6\ntermYears=5\npaymentsPerYear=1\n",
         "YEARLY PAYMENT              -        $1,773.96\r\n"},
        {"cumulative investment",
         "[CumulativeInvestment]\nopeningBalance=1000\nperiodicPayment=100\nannualReturn=10\npaymentCount=2\n",
         "ACCUMULATED BALANCE   -         $1,420.00\r\n"},
        {"rule of 78 that fails its checks", "[RuleOf78]\nfirstPaymentDate=1/8/24\npaymentsPerYear=0\n",
         "report 4: Invalid Payments per year"},
        {"rule of 78 without a date", "[RuleOf78]\n", "report 4: Invalid Date"},
        // Refused as solve refuses it, not printed as a column of "#".
        {"cumulative beyond the range of numbers",
         "[CumulativeInvestment]\nopeningBalance=1000\nperiodicPayment=9999999999\ninflation=32767\n"
         "annualReturn=999999\npaymentCount=9999\n",
         "report 4: the accumulated balance is beyond the range of numbers"},
        {"sinking fund, rate out of range", "[SinkingFund]\namount=10000\nannualRate=101\n",
         "report 4: Rate must be not be less than 0% or greater then 100%"},
        {"compound accrual", "[CompoundAccrual]\nprincipal=1000\n",
         "report 3: [CompoundAccrual] has no report: the window prints its one-page summary straight to the printer"},
        {"effective rate", "[EffectiveRate]\ncost=1\n",
         "report 3: [EffectiveRate] has no report: the window shows its two results only"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        bench.Reset();
        session.sessionDate = "30/06/2010";
        const std::string report = Report(row.text);
        // Rows whose expected text starts with "report" expect that failure line as the whole
        // result. Other rows look for their line anywhere in the report.
        if (row.part.rfind("report", 0) == 0) EXPECT_EQ(report, row.part);
        else EXPECT_NE(report.find(row.part), std::string::npos) << report;
    }
}

// A whole number a field cannot hold is refused naming the range, never stored as
// another number; at the ends of each range the value reads back as given.
TEST_F(InvestmentCaseTest, NumbersOutsideWhatTheirFieldHoldsAreRefused) {
    const std::string refused =
        Solved("[CumulativeInvestment]\nopeningBalance=1000\ninflation=50000\n");
    EXPECT_EQ(refused, "read: line 3: inflation: \"50000\" is outside -32768 to 32767");
    bench.Reset();
    EXPECT_EQ(Solved("[CumulativeInvestment]\ninflation=-32769\n"),
              "read: line 2: inflation: \"-32769\" is outside -32768 to 32767");

    // Every numeric key of every case kind is tried at both ends of its range and one step past
    // each end.
    for (const char* section : {"RuleOf78", "CompoundAccrual", "EffectiveRate", "SinkingFund", "CumulativeInvestment"}) {
        const CaseKind* caseKind = FindCaseKind(section);
        ASSERT_NE(caseKind, nullptr) << section;
        for (const CaseKey& key : caseKind->keys) {
            // Results, choices, flags and numbered keys are skipped, as are keys whose range has
            // no low end below its high end, because they are not plain numbers with a span to
            // test.
            if (key.type == CaseValueType::Result || key.type == CaseValueType::Choice ||
                key.type == CaseValueType::Flag || key.Numbered() || !(key.low < key.high)) {
                continue;
            }
            // A value exactly at an end must read without error and print back unchanged, so it
            // must not be clipped or converted into a different value.
            for (const double end : {key.low, key.high}) {
                SCOPED_TRACE(std::string(section) + "." + key.name + "=" + CaseNumber(end));
                const std::string within = "[" + std::string(section) + "]\n" + key.name + "=" + CaseNumber(end) + "\n";
                // Fresh benches for the in-range and out-of-range reads, so neither depends on
                // state left by the other.
                testing::CaseBench loaded;
                const CaseKind* read = nullptr;
                const CaseOutcome outcome = ReadCase(loaded.context, within, read);
                ASSERT_TRUE(outcome.Ok()) << outcome.message;
                EXPECT_NE(PrintCase(loaded.context, *read, false).find("\n" + key.name + "=" + CaseNumber(end) + "\n"),
                          std::string::npos);

                // A negative end is stepped down by one and any other end is stepped up by one to
                // get a value just outside.
                const double past = end < 0 ? end - 1 : end + 1;
                const std::string beyond = "[" + std::string(section) + "]\n" + key.name + "=" + CaseNumber(past) + "\n";
                testing::CaseBench again;
                const CaseOutcome refusal = ReadCase(again.context, beyond, read);
                // The refusal is a BadCase, and its message quotes the range as CaseNumber writes
                // its two ends.
                EXPECT_EQ(refusal.status, CaseStatus::BadCase);
                EXPECT_NE(refusal.message.find("is outside " + CaseNumber(key.low) + " to " + CaseNumber(key.high)),
                          std::string::npos)
                    << refusal.message;
            }
        }
    }
}

}  // namespace
}  // namespace kaltor

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calculators/reportcatalog.h"
#include "loans/splitloan.h"
#include "loans/variableloan.h"
#include "recordingplatform.h"
#include "shell/dates.h"
#include "shell/numbers.h"
#include "shell/session.h"

namespace kaltor {
namespace {

struct Row {
    std::string date;
    double balance = 0;
    double rate = 0;
    double balanceB = 0;  // split loans only
};

class VariableLoanTest : public ::testing::Test {
protected:
    VariableLoanTest() {
        session.dates = DateSettingsFor('d');
        session.sessionDate = "15/08/2010";
        InstallReportGenerators(reports);
    }

    void Fill(const std::vector<Row>& rows, int columns = kVariableLoanColumns) {
        session.grid.Reset(VariableLoanTableRows(session), columns);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const int row = static_cast<int>(i);
            const Row& r = rows[i];
            if (!r.date.empty()) session.grid.Set(row, kVarDateColumn, GridCell::OfText(r.date));
            session.grid.Set(row, kVarBalanceColumn, GridCell::OfNumber(r.balance));
            session.grid.Set(row, kVarRateColumn, GridCell::OfNumber(r.rate));
            if (columns == kSplitLoanColumns) session.grid.Set(row, kSplitBalanceBColumn, GridCell::OfNumber(r.balanceB));
        }
    }

    // What Calculate does: the row count fixed from the table, then one calculation.
    bool Calculate(InterestMethod method, bool split = false) {
        rowCount = LastRowWithDate(session.grid, VariableLoanRowLimit(session));
        return split ? CalculateSplitLoan(session.grid, rowCount, method, totals, session, platform)
                     : CalculateVariableLoan(session.grid, rowCount, method, totals, session, platform);
    }

    double Interest(int row, int column = kVarInterestColumn) const { return session.grid.At(row, column).Value(); }
    // A calculated cell as the grid shows it.
    std::string Shown(int row, int column) const { return session.grid.At(row, column).Display(); }

    // The heading lines of set 1, then the body, as a reader gets them.
    std::vector<std::string> Report(int mode) {
        session.report.reportMode = mode;
        const PreparedReport prepared = ReportForMode(session, reports);
        ReportDimensions(session, prepared);
        ReportEngine engine(session, platform, prepared);
        EXPECT_TRUE(engine.OpenReport());
        std::vector<std::string> body;
        std::string text;
        while (!engine.AtEnd() && engine.ReadNextLine(text)) body.push_back(text);
        std::vector<std::string> lines = engine.HeadingLines(1);
        lines.insert(lines.end(), body.begin(), body.end());
        engine.CloseReport();
        return lines;
    }

    SessionState session;
    RecordingPlatform platform;
    ReportModeTable reports;
    VariableLoanTotals totals;
    int rowCount = 0;
};

std::string Padded(std::size_t blanks, const std::string& text, std::size_t width) {
    std::string line = std::string(blanks, ' ') + text;
    line.resize(width, ' ');
    return line;
}

const std::string kSequence = "Invalid Data\n\nCheck Input for Dates out of Sequence";
const std::string kBlankLines = "Invalid Data\n\nCheck Input for Blank Lines";

// ---------------------------------------------------------------- interest

struct PeriodCase {
    const char* name;  // and where the figure comes from
    std::vector<Row> rows;
    InterestMethod method;
    std::vector<double> interest;  // rows 1 onwards
    double total;
};

TEST_F(VariableLoanTest, InterestOfEachPeriod) {
    const PeriodCase cases[] = {
        {"first period counts both ends: 100000 x 8 x 31 / 36500", {{"01/07/2010", 100000, 8}, {"31/07/2010"}},
         InterestMethod::Simple, {679.45}, 679.45},
        {"later periods count the days between: 90000 x 6 x 31 / 36500 = 458.63",
         {{"01/07/2010", 100000, 8}, {"31/07/2010", 90000, 6}, {"31/08/2010"}}, InterestMethod::Simple,
         {679.45, 458.63}, 1138.08},
        {"a balance and rate apply from their own date, not the next row's",
         {{"01/07/2010", 100000, 8}, {"31/07/2010", 0, 0}, {"31/08/2010", 50000, 20}}, InterestMethod::Simple,
         {679.45, 0}, 679.45},
        {"compound: (100000 + 679.45) x 8 x 31 / 36500 = 684.07",
         {{"01/07/2010", 100000, 8}, {"31/07/2010", 100000, 8}, {"31/08/2010"}}, InterestMethod::Compound,
         {679.45, 684.07}, 1363.52},
        {"a year from 01/03/2011 has 366 days: 36600 x 10 x 10 / 36600",
         {{"01/03/2011", 36600, 10}, {"10/03/2011"}}, InterestMethod::Simple, {100.00}, 100.00},
        {"a year from 29/02/2012 ends on 28/02/2013: 365 days, 36500 x 10 x 2 / 36500",
         {{"29/02/2012", 36500, 10}, {"01/03/2012"}}, InterestMethod::Simple, {20.00}, 20.00},
        {"negative balances give negative interest", {{"01/07/2010", -100000, 8}, {"31/07/2010"}},
         InterestMethod::Simple, {-679.45}, -679.45},
        {"only a first row: nothing to work out", {{"01/07/2010", 100000, 8}}, InterestMethod::Simple, {}, 0},
    };
    for (const PeriodCase& c : cases) {
        SCOPED_TRACE(c.name);
        Fill(c.rows);
        platform.Clear();
        ASSERT_TRUE(Calculate(c.method)) << platform.LastText();
        EXPECT_TRUE(platform.messages.empty());
        EXPECT_TRUE(session.grid.At(0, kVarInterestColumn).IsEmpty());
        for (std::size_t i = 0; i < c.interest.size(); ++i) {
            EXPECT_EQ(Shown(static_cast<int>(i) + 1, kVarInterestColumn), PlainNumber(c.interest[i])) << "row " << i + 1;
        }
        EXPECT_NEAR(totals.interest, c.total, 1e-9);
        EXPECT_EQ(PlainNumber(totals.interest), PlainNumber(c.total));
        EXPECT_EQ(rowCount, static_cast<int>(c.rows.size()) - 1);
    }
}

// ---------------------------------------------------------------- validation

struct InvalidCase {
    const char* name;
    std::vector<Row> rows;
    std::string message;
};

TEST_F(VariableLoanTest, InvalidTablesShowOneWarningAndKeepTheInterest) {
    const InvalidCase cases[] = {
        {"empty first row", {{"", 100000, 8}, {"31/07/2010", 100000, 8}}, "Invalid Data - First Line Empty"},
        {"empty table", {}, "Invalid Data - First Line Empty"},
        {"a date equal to the one before",
         {{"01/07/2010", 100000, 8}, {"31/07/2010", 1, 1}, {"31/07/2010", 1, 1}}, kSequence},
        {"a date before the one before", {{"01/07/2010", 100000, 8}, {"30/06/2010", 1, 1}}, kSequence},
        {"a blank row between dates",
         {{"01/07/2010", 100000, 8}, {"", 5, 5}, {"31/08/2010", 1, 1}}, kBlankLines},
        {"a date that is not a date (as an apportioned row may hold)",
         {{"01/07/2010", 100000, 8}, {"32/13/2010", 1, 1}}, kSequence},
    };
    for (const InvalidCase& c : cases) {
        SCOPED_TRACE(c.name);
        Fill(c.rows);
        for (int row = 0; row < 4; ++row) session.grid.Set(row, kVarInterestColumn, GridCell::OfNumber(12.34));
        platform.Clear();
        EXPECT_FALSE(Calculate(InterestMethod::Simple));
        ASSERT_EQ(platform.messages.size(), 1u);
        EXPECT_EQ(platform.messages[0].text, c.message);
        EXPECT_EQ(platform.messages[0].kind, MessageKind::Warning);
        EXPECT_EQ(platform.messages[0].title, "KALTOR Message");
        EXPECT_EQ(platform.beeps, 1);
        for (int row = 0; row < 4; ++row) EXPECT_EQ(Interest(row), 12.34) << "row " << row;
        EXPECT_EQ(rowCount, LastRowWithDate(session.grid, 200));
    }
}

TEST_F(VariableLoanTest, AFailedCheckZeroesTheTotalButAnEmptyFirstRowDoesNot) {
    Fill({{"01/07/2010", 100000, 8}, {"31/07/2010"}});
    ASSERT_TRUE(Calculate(InterestMethod::Simple));
    ASSERT_EQ(totals.interest, 679.45);
    session.grid.Set(0, kVarDateColumn, GridCell{});
    EXPECT_FALSE(Calculate(InterestMethod::Simple));
    EXPECT_EQ(totals.interest, 679.45);
    session.grid.Set(0, kVarDateColumn, GridCell::OfText("31/07/2010"));
    EXPECT_FALSE(Calculate(InterestMethod::Simple));
    EXPECT_EQ(totals.interest, 0);
}

TEST_F(VariableLoanTest, AmountsTooLargeToHoldShowTheErrorBoxAndChangeNothing) {
    std::vector<Row> rows;
    for (int day = 1; day <= 30; ++day) {
        rows.push_back({(day < 10 ? "0" : "") + std::to_string(day) + "/07/2010", 9e14, 9e14});
    }
    Fill(rows);
    session.grid.Set(1, kVarInterestColumn, GridCell::OfNumber(1));
    EXPECT_FALSE(Calculate(InterestMethod::Compound));
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(platform.messages[0].text, "An Error Has Occurred\n\nError Message 6");
    EXPECT_EQ(Interest(1), 1);
    EXPECT_TRUE(session.grid.At(2, kVarInterestColumn).IsEmpty());
}

TEST_F(VariableLoanTest, OnlyRowsUpToTheRowCountAreWorkedOut) {
    Fill({{"01/07/2010", 100000, 8}, {"31/07/2010", 100000, 8}, {"31/08/2010", 100000, 8}});
    rowCount = 1;
    ASSERT_TRUE(CalculateVariableLoan(session.grid, rowCount, InterestMethod::Simple, totals, session, platform));
    EXPECT_EQ(Shown(1, kVarInterestColumn), "679.45");
    EXPECT_TRUE(session.grid.At(2, kVarInterestColumn).IsEmpty());
    EXPECT_EQ(totals.interest, 679.45);
    EXPECT_EQ(rowCount, 2);  // the row count ends as the last row with a date
}

// ---------------------------------------------------------------- table editing

TEST_F(VariableLoanTest, InsertAndDeleteRows) {
    const auto dates = [&] {
        std::string out;
        for (int row = 0; row <= 4; ++row) out += (HasDate(session.grid, row) ? session.grid.At(row, 0).text : "-") + " ";
        return out;
    };
    Fill({{"01/07/2010", 1, 1}, {"02/07/2010", 2, 2}, {"03/07/2010", 3, 3}});
    int count = 2;
    EXPECT_TRUE(InsertLoanRow(session.grid, count, 1, 200));
    EXPECT_EQ(dates(), "01/07/2010 - 02/07/2010 03/07/2010 - ");
    EXPECT_TRUE(session.grid.At(1, kVarBalanceColumn).IsEmpty());
    EXPECT_EQ(session.grid.At(3, kVarBalanceColumn).Value(), 3);
    EXPECT_EQ(count, 3);
    EXPECT_FALSE(InsertLoanRow(session.grid, count, 4, 200)) << "beyond the last row in use";
    EXPECT_TRUE(InsertLoanRow(session.grid, count, 3, 200)) << "at the last row in use";
    EXPECT_EQ(dates(), "01/07/2010 - 02/07/2010 - 03/07/2010 ");
    EXPECT_TRUE(DeleteLoanRow(session.grid, count, 4)) << "the last row in use";
    EXPECT_EQ(dates(), "01/07/2010 - 02/07/2010 - - ");
    EXPECT_EQ(count, 3);
    EXPECT_FALSE(DeleteLoanRow(session.grid, count, 4));
    EXPECT_TRUE(DeleteLoanRow(session.grid, count, 0));
    EXPECT_EQ(dates(), "- 02/07/2010 - - - ");
    count = 0;
    EXPECT_TRUE(DeleteLoanRow(session.grid, count, 0));
    EXPECT_EQ(count, 0);

    // A full table takes no more rows, so nothing falls off its end.
    Fill({});
    for (int row = 0; row <= 200; ++row) session.grid.Set(row, kVarDateColumn, GridCell::OfText("x" + std::to_string(row)));
    count = 200;
    EXPECT_FALSE(InsertLoanRow(session.grid, count, 0, 200));
    EXPECT_EQ(session.grid.At(200, kVarDateColumn).text, "x200");
    EXPECT_TRUE(session.grid.At(201, kVarDateColumn).IsEmpty());
}

TEST_F(VariableLoanTest, LastRows) {
    Fill({{"01/07/2010"}, {"", 5, 0}, {"03/07/2010"}});
    session.grid.Set(5, kVarRateColumn, GridCell::OfNumber(1));
    session.grid.Set(201, kVarDateColumn, GridCell::OfText("01/01/2020"));  // a spare row
    EXPECT_EQ(LastRowWithDate(session.grid, 200), 2);
    EXPECT_EQ(LastRowInUse(session.grid, 200), 5);
    Fill({});
    EXPECT_EQ(LastRowWithDate(session.grid, 200), 0);
    EXPECT_EQ(LastRowInUse(session.grid, 200), 0);
}

TEST_F(VariableLoanTest, LoanDescription) {
    EXPECT_EQ(VariableLoanDescription("Smith", InterestMethod::Simple), "Smith - (Simple Interest)");
    EXPECT_EQ(VariableLoanDescription("", InterestMethod::Compound), " - (Compound Interest)");
}

// ---------------------------------------------------------------- report mode 2

TEST_F(VariableLoanTest, ReportShowsEveryRowWithRunningTotals) {
    Fill({{"01/07/2010", 100000, 8}, {"31/07/2010", 90000, 6.5}, {"31/08/2010", 0, 0}});
    session.loanDescription = "Smith - (Simple Interest)";
    ASSERT_TRUE(Calculate(InterestMethod::Simple));
    const std::vector<std::string> expected = {
        Padded(31, "VARIABLE LOAN DETAILS", 85),
        Padded(31, std::string(21, '='), 85),
        Padded(29, "Calculated on 15/08/2010", 85),
        " ",
        "LOAN INFORMATION",
        "================",
        "Loan Description  - Smith - (Simple Interest)",
        " ",
        " Date        Loan Balance   Rate (%)    Interest   Total Interest",
        std::string(65, '='),
        "01/07/2010        100000.00       8.00         -             -  ",
        "31/07/2010         90000.00       6.50      679.45        679.45",
        "31/08/2010              -          -        496.85       1176.30",
    };
    EXPECT_EQ(Report(kVariableLoanReportMode), expected);
}

TEST_F(VariableLoanTest, ReportOfAnUncalculatedTableShowsItAsItStands) {
    Fill({{"1/07/2010", 5, 1.5}, {"", 7, 0}, {"03/07/2010", 0, 0}});
    const std::vector<std::string> lines = Report(kVariableLoanReportMode);
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[10], "01/07/2010             5.00       1.50         -             -  ");
    EXPECT_EQ(lines[11], "             7.00        -           -             -  ");
    EXPECT_EQ(lines[12].substr(0, 10), "03/07/2010");
}

// ---------------------------------------------------------------- split loans

TEST_F(VariableLoanTest, SplitLoanInterestForEachPart) {
    Fill({{"01/07/2010", 60000, 8, 40000}, {"31/07/2010", 59400, 8, 39600}, {"31/08/2010", 0, 0, 0}},
         kSplitLoanColumns);
    ASSERT_TRUE(Calculate(InterestMethod::Simple, true)) << platform.LastText();
    // 60000 x 8 x 31 / 36500 = 407.67; 40000 x 8 x 31 / 36500 = 271.78
    EXPECT_EQ(Shown(1, kSplitInterestAColumn), "407.67");
    EXPECT_EQ(Shown(1, kSplitInterestBColumn), "271.78");
    // 59400 x 8 x 31 / 36500 = 403.59; 39600 x 8 x 31 / 36500 = 269.06
    EXPECT_EQ(Shown(2, kSplitInterestAColumn), "403.59");
    EXPECT_EQ(Shown(2, kSplitInterestBColumn), "269.06");
    EXPECT_NEAR(totals.interestA, 811.26, 1e-9);
    EXPECT_NEAR(totals.interestB, 540.84, 1e-9);
    EXPECT_NEAR(totals.interest, 1352.10, 1e-9);
    const double totalLoan[] = {100000, 99000, 0};
    for (int row = 0; row <= 2; ++row) EXPECT_EQ(Interest(row, kSplitTotalLoanColumn), totalLoan[row]) << row;

    ASSERT_TRUE(Calculate(InterestMethod::Compound, true));
    // (59400 + 407.67) x 8 x 31 / 36500 = 406.36; (39600 + 271.78) x 8 x 31 / 36500 = 270.91
    EXPECT_EQ(Shown(2, kSplitInterestAColumn), "406.36");
    EXPECT_EQ(Shown(2, kSplitInterestBColumn), "270.91");
}

TEST_F(VariableLoanTest, SplitLoanReport) {
    Fill({{"01/07/2010", 60000, 8, 40000}, {"31/07/2010", 59400, 8, 39600}, {"31/08/2010", 0, 0, 0}},
         kSplitLoanColumns);
    ASSERT_TRUE(Calculate(InterestMethod::Simple, true));
    // The report works its Total Loan out from the balances, not from the calculated column.
    session.grid.Set(0, kSplitTotalLoanColumn, GridCell{});
    session.loanDescription = "Jones - (Simple Interest)";
    const std::vector<std::string> expected = {
        Padded(35, "VARIABLE SPLIT LOAN DETAILS", 100),
        Padded(35, std::string(27, '='), 100),
        Padded(37, "Calculated on 15/08/2010", 100),
        " ",
        "LOAN INFORMATION",
        "================",
        "Loan Description  - Jones - (Simple Interest)",
        " ",
        " Date             Loan A      Loan B  Total Loan   Rate (%)    Int A     Int B Total Int   Cum Int",
        std::string(98, '='),
        "01/07/2010      60000.00    40000.00   100000.00      8.00       -         -         -         -  ",
        "31/07/2010      59400.00    39600.00    99000.00      8.00    407.67    271.78    679.45    679.45",
        "31/08/2010           -           -           -         -      403.59    269.06    672.65   1352.10",
        std::string(60, ' ') + "--------  --------  --------",
        std::string(49, ' ') + " Totals      811.26    540.84   1352.10",
        std::string(60, ' ') + "========  ========  ========",
    };
    EXPECT_EQ(Report(kSplitLoanReportMode), expected);
}

struct ApportionCase {
    const char* name;
    double openingA, openingB, amount;
    double shareA, shareB, closingA, closingB;
};

TEST_F(VariableLoanTest, ApportionRepaymentByBalances) {
    const ApportionCase cases[] = {
        {"60/40 split", 60000, 40000, 1000, 600, 400, 59400, 39600},
        {"A's share rounds to the cent, B takes the rest", 10000, 20000, 100, 33.33, 66.67, 9966.67, 19933.33},
        {"one loan already repaid", 0, 5000, 1000, 0, 1000, 0, 4000},
        {"no repayment", 60000, 40000, 0, 0, 0, 60000, 40000},
    };
    for (const ApportionCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = ApportionRepayment(c.openingA, c.openingB, c.amount);
        ASSERT_TRUE(result.has_value());
        EXPECT_NEAR(result->shareA, c.shareA, 1e-9);
        EXPECT_NEAR(result->shareB, c.shareB, 1e-9);
        EXPECT_NEAR(result->closingA, c.closingA, 1e-9);
        EXPECT_NEAR(result->closingB, c.closingB, 1e-9);
    }
}

TEST_F(VariableLoanTest, ApportionWithNothingToShareByIsRefused) {
    std::string why;
    EXPECT_FALSE(ApportionRepayment(0, 0, 1000, &why).has_value());
    EXPECT_EQ(why, "Both opening balances are zero - nothing to apportion");
    EXPECT_FALSE(ApportionRepayment(500, -500, 1000, &why).has_value());
    EXPECT_EQ(why, "The opening balances add up to zero - nothing to apportion");
}

TEST_F(VariableLoanTest, ApportionedRowIsWrittenIntoTheTable) {
    Fill({{"01/07/2010", 60000, 8, 40000}, {"15/07/2010", 1, 1, 1}}, kSplitLoanColumns);
    WriteRepaymentRow(session.grid, 1, "31/07/2010", {600, 400, 59400, 39600}, 7.5);
    EXPECT_EQ(session.grid.At(1, kVarDateColumn).Display(), "31/07/2010");
    EXPECT_EQ(session.grid.At(1, kSplitBalanceAColumn).Value(), 59400);
    EXPECT_EQ(session.grid.At(1, kSplitBalanceBColumn).Value(), 39600);
    EXPECT_EQ(session.grid.At(1, kVarRateColumn).Value(), 7.5);
    WriteRepaymentRow(session.grid, 1, "", {600, 400, 1, 2}, 0);
    EXPECT_EQ(session.grid.At(1, kVarDateColumn).Display(), "31/07/2010") << "no date typed: the row keeps its own";
}

}  // namespace
}  // namespace kaltor

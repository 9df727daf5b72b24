/*
 * Tests the variable-rate loan table and its split-loan variant through the LoanTableRules
 * interface. The fixture fills a VariableLoanTable from Row values, turning date strings into day
 * numbers with day-first date settings. It then calls Calculate, TypeCell, InsertRow, DeleteRow,
 * Clear or PrepareReport on VariableLoanTableRules or SplitLoanTableRules, which both work on the
 * same table type. Results are read as the grid shows them through Shown, from loan.totals, or as
 * report lines from RunReport. Further tests cover refusals that leave earlier interest in place,
 * faults for rows outside the grid, and splitting a repayment between the two parts of a split
 * loan.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "loans/splitloan.h"
#include "loans/variableloan.h"
#include "recordingplatform.h"
#include "reportrun.h"
#include "shell/dates.h"
#include "shell/numbers.h"
#include "shell/session.h"

namespace kaltor {
namespace {

// Every cell is optional so a case can leave it empty; the default arguments let a brace list give
// only the leading cells, so {"31/07/2010"} is a row with a date alone.
struct Row {
    Row(std::string d = {}, std::optional<double> b = {}, std::optional<double> r = {},
        std::optional<double> bB = {})
        : date(std::move(d)), balance(b), rate(r), balanceB(bB) {}
    std::string date;
    std::optional<double> balance;
    std::optional<double> rate;
    std::optional<double> balanceB;  // split loans only
};

class VariableLoanTest : public ::testing::Test {
protected:
    VariableLoanTest() {
        // These settings read dates day first, as the cases show: 01/03/2011 to 10/03/2011 is a
        // 10-day period.
        session.dates = DateSettingsFor('d');
        session.sessionDate = "15/08/2010";
    }

    // Dates are normalised before conversion, so any form the session accepts can be passed in.
    long Day(const std::string& date) const { return DayNumber(NormaliseDate(date, session.dates), session.dates); }

    // The table is reset first, so nothing from an earlier case stays. Rows are copied from row 0
    // onwards, and an empty date string leaves the row's date unset instead of storing a day.
    void Fill(const std::vector<Row>& rows) {
        loan = VariableLoanTable{};
        for (std::size_t i = 0; i < rows.size(); ++i) {
            VariableLoanRow& r = loan.rows[i];
            if (!rows[i].date.empty()) r.date = Day(rows[i].date);
            r.balance = rows[i].balance;
            r.rate = rows[i].rate;
            r.balanceB = rows[i].balanceB;
        }
    }

    const LoanTableRules& Rules(bool split) const { return split ? SplitLoanTableRules() : VariableLoanTableRules(); }

    // What Calculate does: the row count fixed from the table, then one calculation.
    Outcome Calculate(InterestMethod method, bool split = false) {
        loan.method = method;
        // The Outcome is empty on success, which is why tests use ASSERT_FALSE on it, and holds
        // the problem otherwise.
        return Rules(split).Calculate(loan, session.dates);
    }

    // A cell as the grid shows it.
    std::string Shown(int row, const std::string& key, bool split = false) const {
        // The key names the column, and the text comes from the rules, so date and number
        // formatting match what the grid displays.
        return Rules(split).CellText(loan.rows[static_cast<std::size_t>(row)], key, session.dates);
    }

    // The heading lines of set 1, then the body, as a reader gets them.
    std::vector<std::string> Report(bool split) {
        PreparedReport prepared;
        // PrepareReport only fills in prepared; the lines exist once RunReport runs it, and the
        // screen heading comes before the body.
        Rules(split).PrepareReport(loan, session, prepared);
        const testing::ReportRun run = testing::RunReport(session, platform, prepared);
        std::vector<std::string> lines = run.screenHeading;
        lines.insert(lines.end(), run.body.begin(), run.body.end());
        return lines;
    }

    SessionState session;
    RecordingPlatform platform;
    VariableLoanTable loan;
};

// The text is padded or cut to the given width, so Padded(31, "VARIABLE LOAN DETAILS", 85) is 31
// blanks, 21 characters and 33 trailing blanks.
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
    // Row 0 has no entry because interest belongs to the row that ends a period.
    std::vector<double> interest;  // rows 1 onwards
    double total;
};

TEST_F(VariableLoanTest, InterestOfEachPeriod) {
    // The first period counts both end days, 01/07 to 31/07 giving 31. The third case shows the
    // 50000 at 20% on the last row never earns interest, because no later date closes its period.
    // The year length depends on whether the year from the period's start includes 29 February.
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
        {"an empty balance or rate counts as 0", {{"01/07/2010", std::nullopt, 8}, {"31/07/2010", 5000}, {"31/08/2010"}},
         InterestMethod::Simple, {0, 0}, 0},
        {"only a first row: nothing to work out", {{"01/07/2010", 100000, 8}}, InterestMethod::Simple, {}, 0},
    };
    for (const PeriodCase& c : cases) {
        SCOPED_TRACE(c.name);
        Fill(c.rows);
        const Outcome outcome = Calculate(c.method);
        // The message is streamed only when an unexpected problem comes back.
        ASSERT_FALSE(outcome) << outcome->message;
        // Row 0 only opens the first period, so its interest stays empty.
        EXPECT_FALSE(loan.rows[0].interest.has_value());
        for (std::size_t i = 0; i < c.interest.size(); ++i) {
            EXPECT_EQ(Shown(static_cast<int>(i) + 1, "interest"), PlainNumber(c.interest[i])) << "row " << i + 1;
        }
        // The total is checked both numerically and as shown text, so it must be the sum of the
        // rounded row figures.
        EXPECT_NEAR(loan.totals.interest, c.total, 1e-9);
        EXPECT_EQ(PlainNumber(loan.totals.interest), PlainNumber(c.total));
        // After a successful run, rowCount is the index of the last row with a date, one less than
        // the number of rows given.
        EXPECT_EQ(loan.rowCount, static_cast<int>(c.rows.size()) - 1);
    }
}

// ---------------------------------------------------------------- validation

struct InvalidCase {
    const char* name;
    std::vector<Row> rows;
    std::string message;
};

TEST_F(VariableLoanTest, InvalidTablesAreRefusedAndKeepTheInterest) {
    const InvalidCase cases[] = {
        {"empty first row", {{"", 100000, 8}, {"31/07/2010", 100000, 8}}, "Invalid Data - First Line Empty"},
        {"empty table", {}, "Invalid Data - First Line Empty"},
        {"a date equal to the one before",
         {{"01/07/2010", 100000, 8}, {"31/07/2010", 1, 1}, {"31/07/2010", 1, 1}}, kSequence},
        {"a date before the one before", {{"01/07/2010", 100000, 8}, {"30/06/2010", 1, 1}}, kSequence},
        {"a blank row between dates",
         {{"01/07/2010", 100000, 8}, {"", 5, 5}, {"31/08/2010", 1, 1}}, kBlankLines},
    };
    for (const InvalidCase& c : cases) {
        SCOPED_TRACE(c.name);
        Fill(c.rows);
        // Presetting 12.34 in the first four rows proves that a refusal writes no interest at all.
        for (int row = 0; row < 4; ++row) loan.rows[static_cast<std::size_t>(row)].interest = 12.34;
        const Outcome outcome = Calculate(InterestMethod::Simple);
        ASSERT_TRUE(outcome.has_value());
        EXPECT_EQ(outcome->kind, ProblemKind::Refused);
        EXPECT_EQ(outcome->message, c.message);
        for (int row = 0; row < 4; ++row) EXPECT_EQ(loan.rows[static_cast<std::size_t>(row)].interest, 12.34) << row;
        // Even a refused calculation still sets rowCount from the last row with a date.
        EXPECT_EQ(loan.rowCount, LastRowWithDate(loan));
    }
}

TEST_F(VariableLoanTest, AFailedCheckZeroesTheTotalButAnEmptyFirstRowDoesNot) {
    // A good run first sets the total to 679.45. With row 0's date unset, the refusal leaves that
    // total alone. Giving row 0 the same date as row 1 fails the sequence check, and that refusal
    // zeroes the total.
    Fill({{"01/07/2010", 100000, 8}, {"31/07/2010"}});
    ASSERT_FALSE(Calculate(InterestMethod::Simple));
    ASSERT_EQ(loan.totals.interest, 679.45);
    loan.rows[0].date.reset();
    EXPECT_TRUE(Calculate(InterestMethod::Simple));
    EXPECT_EQ(loan.totals.interest, 679.45);
    loan.rows[0].date = Day("31/07/2010");
    EXPECT_TRUE(Calculate(InterestMethod::Simple));
    EXPECT_EQ(loan.totals.interest, 0);
}

TEST_F(VariableLoanTest, AmountsTooLargeToHoldAreErrorSixAndChangeNothing) {
    std::vector<Row> rows;
    // Thirty daily rows with balance and rate both at 9e14, calculated with compound interest,
    // push the figures past what can be held.
    for (int day = 1; day <= 30; ++day) rows.push_back({(day < 10 ? "0" : "") + std::to_string(day) + "/07/2010", 9e14, 9e14});
    Fill(rows);
    loan.rows[1].interest = 1;
    const Outcome outcome = Calculate(InterestMethod::Compound);
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(outcome->kind, ProblemKind::Error);
    EXPECT_EQ(outcome->errorNumber, 6);
    // Row 1 keeps its preset 1 and row 2 stays empty, so error 6 leaves both rows unwritten.
    EXPECT_EQ(loan.rows[1].interest, 1);
    EXPECT_FALSE(loan.rows[2].interest.has_value());
}

TEST_F(VariableLoanTest, OnlyRowsUpToTheRowCountAreWorkedOut) {
    Fill({{"01/07/2010", 100000, 8}, {"31/07/2010", 100000, 8}, {"31/08/2010", 100000, 8}});
    // A row count of 1 limits CalculateRows to the first period, so row 2 is never worked out even
    // though it has a date.
    loan.rowCount = 1;
    ASSERT_FALSE(VariableLoanTableRules().CalculateRows(loan, session.dates));
    EXPECT_EQ(Shown(1, "interest"), "679.45");
    EXPECT_FALSE(loan.rows[2].interest.has_value());
    EXPECT_EQ(loan.totals.interest, 679.45);
    // Rows whose interest is never calculated still count here, because the count is reset from
    // the dates.
    EXPECT_EQ(loan.rowCount, 2);  // the row count ends as the last row with a date
}

// ---------------------------------------------------------------- typing a cell

struct TypedCellCase {
    const char* name;
    int row;
    const char* key;
    const char* text;
    // Enter and Leave are treated differently, for example when an empty or invalid value is
    // given.
    CellEntry entry;
    // The first flag repeats balances from the row above, the second repeats the rate.
    RepeatChoice repeat;
    std::string shown;       // the cell afterwards
    std::string message;     // of the refusal, "" for none; "-" when the text was taken
    CellMove move;
};

TEST_F(VariableLoanTest, ATypedCellIsStoredOrRefusedAndEnterMoves) {
    const CellEntry enter = CellEntry::Enter, leave = CellEntry::Leave;
    // Enter on an invalid date keeps the old value, warns "Invalid Date" and still moves on. Leave
    // refuses it with an empty message. An empty balance is 0 on Enter but empty on Leave. Repeats
    // apply only on Enter and need a row above. Row 200 is the last data row, so its rate moves to
    // the first column instead of the next row.
    const TypedCellCase cases[] = {
        {"a date is normalised", 1, "date", "010810", enter, {}, "01/08/2010", "-", CellMove::NextColumn},
        {"a date with slashes", 1, "date", "1/8/10", enter, {}, "01/08/2010", "-", CellMove::NextColumn},
        {"Enter on a date that is not one warns and moves on", 1, "date", "31/02/2010", enter, {}, "15/07/2010",
         "Invalid Date", CellMove::NextColumn},
        {"Enter on an empty date warns too", 1, "date", "", enter, {}, "15/07/2010", "Invalid Date",
         CellMove::NextColumn},
        {"leaving a date that is not one refuses it quietly", 1, "date", "99/99/99", leave, {}, "15/07/2010", "",
         CellMove::NextColumn},
        {"leaving an emptied date empties it", 1, "date", " ", leave, {}, "", "-", CellMove::NextColumn},
        {"a balance takes the leading number", 1, "balance", "250.5x", enter, {}, "250.5", "-",
         CellMove::NextColumn},
        {"an empty balance on Enter is 0", 1, "balance", "", enter, {}, "0", "-", CellMove::NextColumn},
        {"leaving an emptied balance empties it", 1, "balance", "", leave, {}, "", "-", CellMove::Stay},
        {"Repeat Balance copies the row above", 1, "balance", "99", enter, {true, false}, "5000", "-",
         CellMove::NextColumn},
        {"Repeat Balance only on Enter", 1, "balance", "99", leave, {true, false}, "99", "-", CellMove::Stay},
        {"Repeat Balance has no row above row 0", 0, "balance", "42", enter, {true, true}, "42", "-",
         CellMove::NextColumn},
        {"Repeat Interest copies the rate above; the rate moves to the next row's date", 1, "rate", "1", enter,
         {false, true}, "7.25", "-", CellMove::NextRowFirstColumn},
        {"Repeat Interest leaves the balance alone", 1, "balance", "3", enter, {false, true}, "3", "-",
         CellMove::NextColumn},
        {"the rate of the last data row stays in its row", 200, "rate", "6", enter, {}, "6", "-",
         CellMove::FirstColumn},
        {"the interest is the calculation's", 1, "interest", "5", enter, {}, "", "", CellMove::Stay},
    };
    for (const TypedCellCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from the same two rows: 5000 at 7.25 and 100 at 3.
        Fill({{"01/07/2010", 5000, 7.25}, {"15/07/2010", 100, 3}});
        const CellOutcome outcome =
            VariableLoanTableRules().TypeCell(loan, c.row, c.key, c.text, c.entry, c.repeat, session.dates);
        EXPECT_EQ(Shown(c.row, c.key), c.shown);
        // "-" means the text was accepted. Otherwise the problem must carry the expected message
        // and name the typed key as its field, and the cell must not be taken.
        if (c.message == "-") {
            EXPECT_FALSE(outcome.problem) << outcome.problem->message;
        } else {
            ASSERT_TRUE(outcome.problem);
            EXPECT_FALSE(outcome.Taken());
            EXPECT_EQ(outcome.problem->message, c.message);
            EXPECT_EQ(outcome.problem->field, c.key);
        }
        // The move is checked only for Enter, so the move values of the Leave cases are never
        // checked.
        if (c.entry == CellEntry::Enter) {
            EXPECT_EQ(outcome.move, c.move);
        }
    }
}

TEST_F(VariableLoanTest, TheSplitLoansBalancesRepeatApart) {
    // With both repeats on, each of balance, balanceB and rate in row 1 copies row 0 (60000,
    // 40000, 8). The balances move to the next column, the rate to the next row.
    Fill({{"01/07/2010", 60000, 8, 40000}});
    const RepeatChoice repeat{true, true};
    const LoanTableRules& rules = SplitLoanTableRules();
    EXPECT_EQ(rules.TypeCell(loan, 1, "balance", "1", CellEntry::Enter, repeat, session.dates).move,
              CellMove::NextColumn);
    EXPECT_EQ(rules.TypeCell(loan, 1, "balanceB", "1", CellEntry::Enter, repeat, session.dates).move,
              CellMove::NextColumn);
    EXPECT_EQ(rules.TypeCell(loan, 1, "rate", "1", CellEntry::Enter, repeat, session.dates).move,
              CellMove::NextRowFirstColumn);
    EXPECT_EQ(loan.rows[1].balance, 60000);
    EXPECT_EQ(loan.rows[1].balanceB, 40000);
    EXPECT_EQ(loan.rows[1].rate, 8);
    // The total loan is worked out, not typed, so entering it is refused.
    EXPECT_FALSE(rules.TypeCell(loan, 1, "totalLoan", "1", CellEntry::Enter, repeat, session.dates).Taken());
}

TEST_F(VariableLoanTest, ACellOutsideTheTableIsALoudFault) {
    Fill({});
    const LoanTableRules& rules = VariableLoanTableRules();
    // Rows -1, kVariableLoanTableRows (one past the last row) and 100000 are all outside the grid,
    // so each editing call throws.
    for (int row : {-1, kVariableLoanTableRows, 100000}) {
        SCOPED_TRACE(row);
        EXPECT_THROW(rules.TypeCell(loan, row, "balance", "1", CellEntry::Enter, {}, session.dates), GridRangeError);
        EXPECT_THROW(rules.InsertRow(loan, row), GridRangeError);
        EXPECT_THROW(rules.DeleteRow(loan, row), GridRangeError);
    }
    EXPECT_THROW(rules.TypeCell(loan, 0, "balanceB", "1", CellEntry::Enter, {}, session.dates), std::logic_error)
        << "the simple loan has no loan B";
    // None of the throwing calls left any change in the table.
    EXPECT_EQ(loan.rows, VariableLoanTable{}.rows);
}

// ---------------------------------------------------------------- table editing

TEST_F(VariableLoanTest, InsertAndDeleteRows) {
    const LoanTableRules& rules = VariableLoanTableRules();
    // The lambda lists the two-digit day of rows 0 to 4, with "-" for a row without a date, so
    // each shift can be read at a glance.
    const auto dates = [&] {
        std::string out;
        for (int row = 0; row <= 4; ++row) {
            const std::string date = Shown(row, "date");
            out += (date.empty() ? "-" : date.substr(0, 2)) + " ";
        }
        return out;
    };
    Fill({{"01/07/2010", 1, 1}, {"02/07/2010", 2, 2}, {"03/07/2010", 3, 3}});
    // Inserting at row 1 shifts rows 1 onwards down by one and leaves a blank row. rowCount
    // becomes 3, the new index of the last dated row.
    EXPECT_TRUE(rules.InsertRow(loan, 1));
    EXPECT_EQ(dates(), "01 - 02 03 - ");
    EXPECT_FALSE(loan.rows[1].balance.has_value());
    EXPECT_EQ(loan.rows[3].balance, 3);
    EXPECT_EQ(loan.rowCount, 3);
    // Inserting is allowed up to and including the last row in use, and refused past it.
    EXPECT_FALSE(rules.InsertRow(loan, 4)) << "beyond the last row in use";
    EXPECT_TRUE(rules.InsertRow(loan, 3)) << "at the last row in use";
    EXPECT_EQ(dates(), "01 - 02 - 03 ");
    // Deleting row 4 empties it. A second delete at row 4 is refused because row 4 is now past the
    // last row in use.
    EXPECT_TRUE(rules.DeleteRow(loan, 4)) << "the last row in use";
    EXPECT_EQ(dates(), "01 - 02 - - ");
    EXPECT_EQ(loan.rowCount, 3);
    EXPECT_FALSE(rules.DeleteRow(loan, 4));
    // Deleting row 0 moves every later row up by one.
    EXPECT_TRUE(rules.DeleteRow(loan, 0));
    EXPECT_EQ(dates(), "- 02 - - - ");
    Fill({});
    EXPECT_TRUE(rules.DeleteRow(loan, 0)) << "an empty table still deletes its first row";
    EXPECT_EQ(loan.rowCount, 0);

    // A row holding only a typed balance counts as in use.
    Fill({{"01/07/2010"}, {"", 5}});
    // Row 1 holds only a balance but still counts as in use, so inserting there moves the 5 to row
    // 2.
    EXPECT_TRUE(rules.InsertRow(loan, 1));
    EXPECT_EQ(loan.rows[2].balance, 5);

    // A full table takes no more rows, so nothing falls off its end or into the spare rows.
    Fill({});
    // Rows 0 to kVariableLoanRowLimit are all in use, so inserting is refused; row 200 keeps its
    // value and spare row 201 stays default.
    for (int row = 0; row <= kVariableLoanRowLimit; ++row) loan.rows[static_cast<std::size_t>(row)].balance = row;
    EXPECT_FALSE(rules.InsertRow(loan, 0));
    EXPECT_EQ(loan.rows[200].balance, 200);
    EXPECT_EQ(loan.rows[201], VariableLoanRow{});
}

TEST_F(VariableLoanTest, ClearEmptiesTheDataRowsOnly) {
    Fill({{"01/07/2010", 1, 1}, {"02/07/2010", 2, 2}});
    ASSERT_FALSE(Calculate(InterestMethod::Simple));
    loan.rows[kVariableLoanRowLimit + 1].balance = 9;  // a spare row
    // Clear resets the data rows, the interest total and rowCount, but leaves the spare rows
    // beyond kVariableLoanRowLimit as they are.
    VariableLoanTableRules().Clear(loan);
    for (int row = 0; row <= kVariableLoanRowLimit; ++row) EXPECT_EQ(loan.rows[static_cast<std::size_t>(row)], VariableLoanRow{});
    EXPECT_EQ(loan.totals.interest, 0);
    EXPECT_EQ(loan.rowCount, 0);
    EXPECT_EQ(loan.rows[kVariableLoanRowLimit + 1].balance, 9);
}

TEST_F(VariableLoanTest, LastRows) {
    Fill({{"01/07/2010"}, {"", 5, 0}, {"03/07/2010"}});
    loan.rows[5].rate = 1;
    loan.rows[201].date = Day("01/01/2020");  // a spare row
    // The last row with a date is 2, but row 5 holds a rate, so it is the last row in use. The
    // spare row 201 counts for neither.
    EXPECT_EQ(LastRowWithDate(loan), 2);
    EXPECT_EQ(LastRowInUse(loan), 5);
    Fill({});
    EXPECT_EQ(LastRowWithDate(loan), 0);
    EXPECT_EQ(LastRowInUse(loan), 0);
}

TEST_F(VariableLoanTest, LoanDescriptionAndMethodKeys) {
    // The description is the name, " - (", the method word and " Interest)"; an empty name still
    // keeps the separator.
    EXPECT_EQ(VariableLoanDescription("Smith", InterestMethod::Simple), "Smith - (Simple Interest)");
    EXPECT_EQ(VariableLoanDescription("", InterestMethod::Compound), " - (Compound Interest)");
    // Keys are matched after trimming and ignoring case; an unknown or empty key gives no method.
    EXPECT_EQ(InterestMethodOfKey(" Compound "), InterestMethod::Compound);
    EXPECT_EQ(InterestMethodOfKey("SIMPLE"), InterestMethod::Simple);
    EXPECT_FALSE(InterestMethodOfKey("daily").has_value());
    EXPECT_FALSE(InterestMethodOfKey("").has_value());
}

// ---------------------------------------------------------------- report mode 2

TEST_F(VariableLoanTest, ReportShowsEveryRowWithRunningTotals) {
    // The second period gives 90000 x 6.5 x 31 / 36500 = 496.85, and the running total is 679.45 +
    // 496.85 = 1176.30.
    Fill({{"01/07/2010", 100000, 8}, {"31/07/2010", 90000, 6.5}, {"31/08/2010", 0, 0}});
    loan.description = "Smith";
    ASSERT_FALSE(Calculate(InterestMethod::Simple));
    // Row 0 shows dashes for interest and total, and the last row's zero balance and rate print as
    // dashes too.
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
    EXPECT_EQ(Report(false), expected);
}

TEST_F(VariableLoanTest, ReportOfAFailedCalculationShowsTheTableAsItStands) {
    // The short date "1/07/2010" is normalised, and the blank row between dates makes the
    // calculation fail.
    Fill({{"1/07/2010", 5, 1.5}, {"", 7, 0}, {"03/07/2010", 0, 0}});
    PreparedReport prepared;
    // PrepareReport runs the check itself and returns its problem, yet still makes a report
    // available.
    const Outcome outcome = VariableLoanTableRules().PrepareReport(loan, session, prepared);
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(outcome->message, kBlankLines);
    EXPECT_TRUE(prepared.Available());
    const std::vector<std::string> lines = Report(false);
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[10], "01/07/2010             5.00       1.50         -             -  ");
    EXPECT_EQ(lines[11], "             7.00        -           -             -  ");
    EXPECT_EQ(lines[12].substr(0, 10), "03/07/2010");
}

TEST_F(VariableLoanTest, TheReportPrintsItsOwnCopyOfTheTable) {
    Fill({{"01/07/2010", 100000, 8}, {"31/07/2010"}});
    loan.description = "Before";
    PreparedReport prepared;
    // Preparing copies the table, so the later change to the description and the Clear do not
    // reach the printed report.
    ASSERT_FALSE(VariableLoanTableRules().PrepareReport(loan, session, prepared));
    loan.description = "After";
    VariableLoanTableRules().Clear(loan);
    const testing::ReportRun run = testing::RunReport(session, platform, prepared);
    const std::vector<std::string>& heading = run.screenHeading;
    const std::vector<std::string>& body = run.body;
    EXPECT_EQ(heading.at(6), "Loan Description  - Before - (Simple Interest)");
    ASSERT_EQ(body.size(), 2u);
    EXPECT_EQ(body[1].substr(0, 10), "31/07/2010");
}

// ---------------------------------------------------------------- split loans

TEST_F(VariableLoanTest, SplitLoanInterestForEachPart) {
    // The total loan of each row is loan A plus loan B: 100000, 99000 and 0.
    Fill({{"01/07/2010", 60000, 8, 40000}, {"31/07/2010", 59400, 8, 39600}, {"31/08/2010", 0, 0, 0}});
    ASSERT_FALSE(Calculate(InterestMethod::Simple, true));
    // 60000 x 8 x 31 / 36500 = 407.67; 40000 x 8 x 31 / 36500 = 271.78
    EXPECT_EQ(Shown(1, "interest", true), "407.67");
    EXPECT_EQ(Shown(1, "interestB", true), "271.78");
    // 59400 x 8 x 31 / 36500 = 403.59; 39600 x 8 x 31 / 36500 = 269.06
    EXPECT_EQ(Shown(2, "interest", true), "403.59");
    EXPECT_EQ(Shown(2, "interestB", true), "269.06");
    // 407.67 + 403.59 = 811.26 and 271.78 + 269.06 = 540.84, which together give 1352.10.
    EXPECT_NEAR(loan.totals.interestA, 811.26, 1e-9);
    EXPECT_NEAR(loan.totals.interestB, 540.84, 1e-9);
    EXPECT_NEAR(loan.totals.interest, 1352.10, 1e-9);
    const double totalLoan[] = {100000, 99000, 0};
    for (int row = 0; row <= 2; ++row) EXPECT_EQ(loan.rows[static_cast<std::size_t>(row)].totalLoan, totalLoan[row]) << row;

    ASSERT_FALSE(Calculate(InterestMethod::Compound, true));
    // (59400 + 407.67) x 8 x 31 / 36500 = 406.36; (39600 + 271.78) x 8 x 31 / 36500 = 270.91
    EXPECT_EQ(Shown(2, "interest", true), "406.36");
    EXPECT_EQ(Shown(2, "interestB", true), "270.91");
}

TEST_F(VariableLoanTest, SplitLoanReport) {
    // Calculate is never called here; PrepareReport works out the interest itself, with the
    // default Simple method.
    Fill({{"01/07/2010", 60000, 8, 40000}, {"31/07/2010", 59400, 8, 39600}, {"31/08/2010", 0, 0, 0}});
    loan.description = "Jones";
    // The split report is 100 wide. A totals block with rules above and below sits under the last
    // three interest columns.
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
    EXPECT_EQ(Report(true), expected);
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
    // Both balances at zero and balances that only add up to zero give different messages; the
    // reason comes back through the optional string pointer.
    EXPECT_FALSE(ApportionRepayment(0, 0, 1000, &why).has_value());
    EXPECT_EQ(why, "Both opening balances are zero - nothing to apportion");
    EXPECT_FALSE(ApportionRepayment(500, -500, 1000, &why).has_value());
    EXPECT_EQ(why, "The opening balances add up to zero - nothing to apportion");
}

TEST_F(VariableLoanTest, ApportionedRowIsWrittenIntoTheTable) {
    // Row 1 starts with balances of 1, and its interest is preset to 4.
    Fill({{"01/07/2010", 60000, 8, 40000}, {"15/07/2010", 1, 1, 1}});
    loan.rows[1].interest = 4;
    RepaymentCase repayment{"31/07/2010", 1000, 7.5, {}};
    // The opening balances come from row 0, so 1000 is split 600 / 400 into 59400 and 39600, and
    // the new rate and date are written into row 1.
    ASSERT_FALSE(ApportionIntoRow(loan, 1, repayment, session.dates));
    EXPECT_EQ(repayment.apportioned.shareA, 600);
    EXPECT_EQ(Shown(1, "date", true), "31/07/2010");
    EXPECT_EQ(loan.rows[1].balance, 59400);
    EXPECT_EQ(loan.rows[1].balanceB, 39600);
    EXPECT_EQ(loan.rows[1].rate, 7.5);
    EXPECT_EQ(loan.rows[1].interest, 4) << "the calculated cells stay until the next Calculate";

    // An empty date keeps the row's own date.
    repayment = {"", 0, 0, {}};
    ASSERT_FALSE(ApportionIntoRow(loan, 1, repayment, session.dates));
    EXPECT_EQ(Shown(1, "date", true), "31/07/2010") << "no date typed: the row keeps its own";

    // A date that is not one, and balances with nothing to share by, write nothing.
    const VariableLoanTable before = loan;
    // An invalid date is refused with field "date". For row 3, the row above is empty, so both
    // balances are zero and the repayment is refused. The table stays unchanged.
    repayment = {"99/99", 100, 6, {}};
    Outcome refused = ApportionIntoRow(loan, 1, repayment, session.dates);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->message, "Invalid Date");
    EXPECT_EQ(refused->field, "date");
    repayment = {"01/08/2010", 100, 6, {}};
    refused = ApportionIntoRow(loan, 3, repayment, session.dates);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->message, kBothBalancesZeroText);
    EXPECT_EQ(loan.rows, before.rows);
    // Row 0 has no row above to take balances from, and kVariableLoanTableRows is outside the
    // grid, so both throw.
    EXPECT_THROW(ApportionIntoRow(loan, 0, repayment, session.dates), GridRangeError);
    EXPECT_THROW(ApportionIntoRow(loan, kVariableLoanTableRows, repayment, session.dates), GridRangeError);
}

TEST_F(VariableLoanTest, ARepaymentRateOutsideNoughtToAHundredIsRefusedQuietly) {
    // A rate just outside 0 to 100 is refused with an empty message, so no warning is shown, but
    // the field is still "rate".
    for (double rate : {-0.01, 100.01}) {
        const Outcome refused = LeaveRepaymentRate({"", 0, rate, {}});
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->message, "");
        EXPECT_EQ(refused->field, "rate");
    }
    // Both bounds themselves are accepted.
    EXPECT_FALSE(LeaveRepaymentRate({"", 0, 0, {}}));
    EXPECT_FALSE(LeaveRepaymentRate({"", 0, 100, {}}));
}

}  // namespace
}  // namespace kaltor

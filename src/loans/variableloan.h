#pragma once
// The variable repayment loans: a table of dates with the balance and the rate from each
// date, the interest of every period between consecutive dates by simple or compound
// interest, and the table's report (mode 2). The split-balance loan (splitloan.h) keeps
// loans A and B at one rate in the same table. Both windows and both case kinds are
// built on the rules here.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "report/calculator.h"
#include "shell/gridtable.h"

namespace kaltor {

// Rows 0 to 200 hold data; two spare rows stand below them, shown by the grid but never
// calculated or reported.
constexpr int kVariableLoanRowLimit = 200;
constexpr int kSpareTableRows = 2;
constexpr int kVariableLoanTableRows = kVariableLoanRowLimit + 1 + kSpareTableRows;

enum class InterestMethod { Simple, Compound };

// One row of the loan table; every cell may be empty.
struct VariableLoanRow {
    std::optional<long> date;         // day number: whole days after 31/12/1911
    std::optional<double> balance;    // owed from this date; loan A's of a split loan
    std::optional<double> rate;       // percent a year from this date (both loans)
    std::optional<double> interest;   // of the period ending at this date; loan A's (calculated)
    std::optional<double> balanceB;   // split loan: loan B's balance
    std::optional<double> interestB;  // split loan: loan B's interest (calculated)
    std::optional<double> totalLoan;  // split loan: balance A + balance B (calculated)

    friend bool operator==(const VariableLoanRow&, const VariableLoanRow&) = default;
};

// Interest totals of a calculation; the split loan uses all three.
struct VariableLoanTotals {
    double interest = 0;  // the total interest (A + B for the split loan)
    double interestA = 0;
    double interestB = 0;
};

// What each variable loan window keeps: the description, the method and the table.
struct VariableLoanTable {
    std::string description;  // txtdescr
    InterestMethod method = InterestMethod::Simple;
    std::vector<VariableLoanRow> rows = std::vector<VariableLoanRow>(kVariableLoanTableRows);
    int rowCount = 0;             // the last row in use, as Calculate and the row buttons count it
    VariableLoanTotals totals;    // of the last calculation; zeroed by a table that fails its checks
};

// The record of the variable repayment loan window ([VariableLoan]).
struct VariableLoanCase : VariableLoanTable {};
// The record of the split-balance window ([SplitLoan]); the rows use loan B's cells too.
struct SplitLoanCase : VariableLoanTable {};

// " - (Simple Interest)" or " - (Compound Interest)".
std::string InterestMethodSuffix(InterestMethod method);
// The loan description the reports show: the typed description and the method.
std::string VariableLoanDescription(const std::string& description, InterestMethod method);

// Index of the last row among 0 to the row limit that has a date; 0 when none has.
int LastRowWithDate(const VariableLoanTable& loan);
// Index of the last row among 0 to the row limit with any cell filled in; 0 when none is.
int LastRowInUse(const VariableLoanTable& loan);
// The days from a date to the same date twelve months later (365 or 366).
int YearLength(long day);

// Error number shown when an amount leaves the range of numbers (as an overflow does).
constexpr int kOverflowErrorNumber = 6;

// Repeat Balance and Repeat Interest as ticked in the window.
struct RepeatChoice {
    bool balance = false;
    bool rate = false;
};

constexpr int kVariableLoanReportMode = 2;
constexpr int kVariableLoanReportWidth = 85;

// The rules of a loan table, simple or split: its cells, what a typed cell does, the row
// buttons, the calculation and the report. One object per kind of table (see
// VariableLoanTableRules and SplitLoanTableRules).
class LoanTableRules {
public:
    explicit LoanTableRules(bool split);

    bool Split() const { return split_; }
    std::string Section() const { return split_ ? "SplitLoan" : "VariableLoan"; }

    // The cells of a row in the grid's order: key ("date", "balance", "balanceB",
    // "rate", "interest", "interestB", "totalLoan"), type (Result for the calculated
    // ones), width, key kind, and in `meaning` the name messages give it.
    const std::vector<FieldSpec>& Cells() const { return cells_; }
    const FieldSpec& Cell(const std::string& key) const;
    // The text a cell shows: the date in the long form, numbers in plain decimal form.
    std::string CellText(const VariableLoanRow& row, const std::string& key, const DateSettings& dates) const;

    // A text typed into a cell of row `row` (GridRangeError outside the table). Enter in
    // the date stores it normalised or warns "Invalid Date", then moves right; Enter in a
    // balance or the rate stores its leading number, or the row above's cell when its
    // Repeat box is ticked (never on row 0), and moves right, or from the rate to the date
    // of the next row (staying on the last data row). A cell left after typing stores the
    // same without repeating; an empty text empties it and a text that is not a date is
    // refused quietly. Calculated cells take nothing.
    CellOutcome TypeCell(VariableLoanTable& loan, int row, const std::string& key, const std::string& text,
                         CellEntry entry, RepeatChoice repeat, const DateSettings& dates) const;

    // C&lear: every cell of rows 0 to the row limit emptied, the totals and the row count 0.
    void Clear(VariableLoanTable& loan) const;
    // &Insert Row at `row`: rows from there to the last row in use move down and `row` is
    // emptied. Nothing when the table is full or `row` lies beyond the last row in use.
    // True when the table changed; GridRangeError for a row outside the table.
    bool InsertRow(VariableLoanTable& loan, int row) const;
    // &Delete Row at `row`: the rows below it up to the last row in use move up. Nothing
    // when `row` lies beyond the last row in use.
    bool DeleteRow(VariableLoanTable& loan, int row) const;

    // Calculate: the row count fixed as the last row with a date, then the calculation.
    Outcome Calculate(VariableLoanTable& loan, const DateSettings& dates) const;
    // The calculation over rows 0 to loan.rowCount as it stands: the interest of each
    // period into the interest cells and the totals. A table that fails its checks is
    // refused with the window's warning and keeps its interest cells; a result too large
    // to hold is the "An Error Has Occurred" error 6. Either way the row count ends as
    // the last row with a date.
    Outcome CalculateRows(VariableLoanTable& loan, const DateSettings& dates) const;
    // Where the grid waits after Calculate: the row after the last one in use when there
    // is room and a first row, else the last row in use.
    int EntryRowAfterCalculate(const VariableLoanTable& loan) const;

    // Display, Print and Text File: calculate, then the report of the table as it stands,
    // also after a failed calculation (the problem is returned all the same).
    Outcome PrepareReport(VariableLoanTable& loan, const SessionState& session, PreparedReport& report) const;
    // The report of a copy of the table: mode 2, or mode 15 for the split loan.
    std::unique_ptr<ReportGenerator> MakeReport(const VariableLoanTable& loan) const;

private:
    bool split_;
    std::vector<FieldSpec> cells_;
};

const LoanTableRules& VariableLoanTableRules();

// A variable loan kind as a calculator: its field table (description, method, the rowN
// family and the results) over the table rules, for the case files.
template <class Case>
class LoanTableCalculator : public Calculator<Case> {
public:
    explicit LoanTableCalculator(const LoanTableRules& table);

    const LoanTableRules& Table() const { return table_; }
    std::string Section() const override { return table_.Section(); }
    std::string Summary() const override;
    const FieldTable<Case>& Fields() const override { return fields_; }
    Outcome Calculate(Case& loan, const SessionState& session) const override {
        return table_.Calculate(loan, session.dates);
    }
    Outcome PrepareReport(Case& loan, const SessionState& session, PreparedReport& report) const override {
        return table_.PrepareReport(loan, session, report);
    }

private:
    const LoanTableRules& table_;
    FieldTable<Case> fields_;
};

extern template class LoanTableCalculator<VariableLoanCase>;
extern template class LoanTableCalculator<SplitLoanCase>;
using VariableLoanCalculator = LoanTableCalculator<VariableLoanCase>;

const VariableLoanCalculator& VariableLoanRules();

// "simple" or "compound", as case files hold the method.
std::string InterestMethodKey(InterestMethod method);
// The method of such a text (any case, blanks around it allowed); none for another text.
std::optional<InterestMethod> InterestMethodOfKey(const std::string& text);

// The ten heading lines both variable loan reports share: the centred title, its
// underline and the date, the loan information and the column titles over a rule.
std::vector<std::string> VariableLoanHeading(const ReportEngine& engine, const std::string& title,
                                             const std::string& description, const std::string& columnTitles,
                                             std::size_t ruleLength);

// A table date as the reports print it: "0" in front when the first "/" is its second character.
std::string ReportDate(const std::string& date);

}  // namespace kaltor

#pragma once
#include <string>
#include <vector>

#include "report/reportengine.h"
#include "shell/gridtable.h"
#include "shell/platform.h"

namespace kaltor {

struct SessionState;

// The loan table of the variable repayment loan windows is the session's GridTable:
// rows 0 to the row limit hold data, two more rows stand spare below them. Columns
// count from 0 here.
constexpr int kVarDateColumn = 0;
constexpr int kVarBalanceColumn = 1;
constexpr int kVarRateColumn = 2;
constexpr int kVarInterestColumn = 3;
constexpr int kVariableLoanColumns = 4;
constexpr int kSpareTableRows = 2;

enum class InterestMethod { Simple, Compound };

// " - (Simple Interest)" or " - (Compound Interest)".
std::string InterestMethodSuffix(InterestMethod method);
// The loan description the reports show: the typed description and the method.
std::string VariableLoanDescription(const std::string& description, InterestMethod method);

// The highest data row the session allows (its variable loan row limit, at least 0).
int VariableLoanRowLimit(const SessionState& session);
// Rows of the loan table: the data rows and the spare ones.
int VariableLoanTableRows(const SessionState& session);

bool HasDate(const GridTable& table, int row);
// Index of the last row among 0 to rowLimit that has a date; 0 when none has.
int LastRowWithDate(const GridTable& table, int rowLimit);
// Index of the last row among 0 to rowLimit with any cell filled in; 0 when none is.
int LastRowInUse(const GridTable& table, int rowLimit);

// Empties every cell of rows 0 to rowLimit.
void ClearLoanTable(GridTable& table, int rowLimit);
// Opens an empty row at `row`, moving it and the rows below it (to `rowCount`, the last
// row in use) down by one. Nothing happens when the table is full (rowCount is the row
// limit) or `row` lies beyond the last row in use. True when the table changed.
bool InsertLoanRow(GridTable& table, int& rowCount, int row, int rowLimit);
// Removes `row`, moving the rows below it up by one. Nothing happens when `row` lies
// beyond the last row in use (`rowCount`). True when the table changed.
bool DeleteLoanRow(GridTable& table, int& rowCount, int row);

// Interest totals of a calculation; the split loan uses all three.
struct VariableLoanTotals {
    double interest = 0;   // the total interest (A + B for the split loan)
    double interestA = 0;
    double interestB = 0;
};

// Error number shown when an amount leaves the range of numbers (as an overflow does).
constexpr int kOverflowErrorNumber = 6;

// The columns one calculation works on: the split loan adds a second balance and
// interest and the total of the two balances; -1 where a table has no such column.
struct LoanTableLayout {
    int balance = kVarBalanceColumn;
    int interest = kVarInterestColumn;
    int balanceB = -1;
    int interestB = -1;
    int totalLoan = -1;
};

// The calculation of both variable loans over the given columns (see CalculateVariableLoan).
bool CalculateLoanTable(GridTable& table, int& rowCount, InterestMethod method, const LoanTableLayout& layout,
                        VariableLoanTotals& totals, const SessionState& session, Platform& platform);

// The Calculate of the variable repayment loan over rows 0 to rowCount: the interest of
// each period between consecutive dates into the interest cells, and the total. A
// validation failure beeps, shows its warning and leaves the interest cells as they
// were; a result too large to hold shows the "An Error Has Occurred" box. Either way
// rowCount ends as the last row with a date. True when the interest was worked out.
bool CalculateVariableLoan(GridTable& table, int& rowCount, InterestMethod method, VariableLoanTotals& totals,
                           const SessionState& session, Platform& platform);

// The year length of a table whose first date is `firstDate`: the days to the same date
// twelve months later (365 or 366); 0 when the text is not a date.
int YearLength(const std::string& firstDate, const SessionState& session);

// Report mode 2, "VARIABLE LOAN DETAILS": one line per row of the session's loan table,
// 0 to the last row with a date, under the session's loan description.
class VariableLoanReport : public ReportGenerator {
public:
    void Generate(ReportEngine& engine) override;
};

constexpr int kVariableLoanReportMode = 2;
constexpr int kVariableLoanReportWidth = 85;

// The ten heading lines both variable loan reports share: the centred title, its
// underline and the date, the loan information and the column titles over a rule.
std::vector<std::string> VariableLoanHeading(const ReportEngine& engine, const std::string& title,
                                             const std::string& columnTitles, std::size_t ruleLength);

// A table date as the reports print it: "0" in front when the first "/" is its second character.
std::string ReportDate(const std::string& date);

}  // namespace kaltor

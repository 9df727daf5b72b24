#pragma once
// The column adder: an adding-machine tape of up to 500 amounts with their total and
// a printed list (report mode 9). Amounts may be typed in cents with an implied
// decimal point.
#include <optional>
#include <string>
#include <vector>

#include "general/generalproblem.h"
#include "report/reportengine.h"

namespace kaltor {

struct ColumnAdder {
    std::string title;              // printed at the head of the report
    bool impliedDecimal = false;    // every amount counts as one hundredth of what was typed
    // amount1 .. amountN, one per grid row as typed; the window opens with one empty row.
    std::vector<double> amounts = std::vector<double>(1, 0.0);
    double total = 0;               // result
};

constexpr int kColumnAdderMaxRows = 500;
extern const char* const kColumnAdderLimitMessage;  // "Maximum of 500 Entries allowed"

// "amount" + the row number counted from 1: the row's field and case-file key.
std::string ColumnAdderAmountKey(std::size_t row);
// What an amount as typed counts for: a hundredth of it with the implied decimal point.
double ColumnAdderValue(const ColumnAdder& adder, double amount);
// The sum of the amounts, times 0.01 with the implied decimal point.
double ColumnAdderTotal(const ColumnAdder& adder);

// Recomputes the total. More than 500 rows (only a case file can hold them) are refused
// with the limit message, focus on the first row too many.
std::optional<GeneralProblem> CalculateColumnAdder(ColumnAdder& adder);
// Enter on the last row: adds an empty row, or refuses the 501st with the limit message
// (the cursor stays on the last row, whose key the problem names).
std::optional<GeneralProblem> AddColumnAdderRow(ColumnAdder& adder);
// Clear: every amount 0, the stored title empty, the total 0; the rows stay.
void ClearColumnAdder(ColumnAdder& adder);

constexpr int kColumnAdderReportMode = 9;
constexpr int kColumnAdderReportWidth = 85;
constexpr int kColumnAdderLineLength = 79;

// Report mode 9: the non-zero amounts numbered from 1, then the total.
class ColumnAdderReport : public ReportGenerator {
public:
    explicit ColumnAdderReport(ColumnAdder adder) : adder_(std::move(adder)) {}
    void Generate(ReportEngine& engine) override;

private:
    ColumnAdder adder_;
};

}  // namespace kaltor

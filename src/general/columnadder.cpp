/*
 * Keeps the adding-machine tape's amounts, its total and its report. Amounts are stored as typed,
 * and ColumnAdderValue applies the implied decimal point whenever a value is needed, so switching
 * it changes every figure without rewriting the tape. CalculateColumnAdder enforces the 500-row
 * limit and stores the total. The report adds up its own total from the rows it prints.
 */
#include "general/columnadder.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "report/reporttable.h"
#include "shell/numbers.h"

namespace kaltor {

const char* const kColumnAdderLimitMessage = "Maximum of 500 Entries allowed";

std::string ColumnAdderAmountKey(std::size_t row) { return "amount" + std::to_string(row); }

double ColumnAdderValue(const ColumnAdder& adder, double amount) {
    return adder.impliedDecimal ? amount * 0.01 : amount;
}

// The raw amounts are summed first and scaled once: 1234 and 56 typed with the implied point give
// 1290 × 0.01 = 12.90.
double ColumnAdderTotal(const ColumnAdder& adder) {
    double sum = 0;
    for (double amount : adder.amounts) sum += amount;
    return ColumnAdderValue(adder, sum);
}

std::optional<GeneralProblem> CalculateColumnAdder(ColumnAdder& adder) {
    constexpr auto kMax = static_cast<std::size_t>(kColumnAdderMaxRows);
    // The problem names the first row past the limit, amount501.
    if (adder.amounts.size() > kMax) return GeneralProblem{kColumnAdderLimitMessage, ColumnAdderAmountKey(kMax + 1)};
    const double total = ColumnAdderTotal(adder);
    // An overflowing sum is reported on amount1 and leaves the stored total as it was.
    if (!std::isfinite(total)) return OverflowProblem(ColumnAdderAmountKey(1));
    adder.total = total;
    return std::nullopt;
}

std::optional<GeneralProblem> AddColumnAdderRow(ColumnAdder& adder) {
    // At 500 rows the key is amount500, the last row, where the cursor stays.
    if (adder.amounts.size() >= static_cast<std::size_t>(kColumnAdderMaxRows))
        return GeneralProblem{kColumnAdderLimitMessage, ColumnAdderAmountKey(adder.amounts.size())};
    adder.amounts.push_back(0);
    return std::nullopt;
}

void ClearColumnAdder(ColumnAdder& adder) {
    // Amounts are zeroed in place rather than removed, and impliedDecimal is left as it is.
    for (double& amount : adder.amounts) amount = 0;
    adder.title.clear();
    adder.total = 0;
}

namespace {

// A line of the body: blanks with each text written in from its column (counted from 1).
std::string PlacedLine(std::initializer_list<std::pair<int, std::string>> fields) {
    // Column 15 means index 14; a text running past 79 characters widens the line instead of being
    // cut.
    std::string line(static_cast<std::size_t>(kColumnAdderLineLength), ' ');
    for (const auto& [column, text] : fields) {
        const auto at = static_cast<std::size_t>(column - 1);
        if (line.size() < at + text.size()) line.resize(at + text.size(), ' ');
        line.replace(at, text.size(), text);
    }
    return line;
}

}  // namespace

void ColumnAdderReport::Generate(ReportEngine& engine) {
    const std::string blank(static_cast<std::size_t>(std::max(engine.Width(), 0)), ' ');
    engine.BuildHeading({engine.Centred("Column Adder"), engine.Centred("Printed on - " + engine.Session().sessionDate),
                         blank, engine.Centred(adder_.title), blank,
                         std::string(10, ' ') + "Item Number            Amount      Notes",
                         std::string(10, ' ') + std::string(65, '=')});

    ReportTable* table = StartTable(engine, "Column Adder",
                                    {{"Item Number", CellKind::Count}, {"Amount", CellKind::Money}});
    double total = 0;
    int item = 0;
    for (double amount : adder_.amounts) {
        const double value = ColumnAdderValue(adder_, amount);
        // Amounts that count as zero are left out and take no item number, so amounts 5, 0, 7
        // print as items 1 and 2.
        if (std::fabs(value) < 0.0001) continue;
        ++item;
        engine.AppendReportLine(PlacedLine({{15, std::to_string(item)}, {25, FormatFixed(value, 15, 0.01)}}));
        if (table) table->Add({ReportCell::Count(item), ReportCell::Money(value)});
        total += value;
    }
    // The total lines follow whenever the tape has rows, even if every amount was skipped, giving
    // a zero total.
    if (!adder_.amounts.empty()) {
        engine.AppendReportLine(PlacedLine({{28, std::string(12, '-')}}));
        engine.AppendReportLine(PlacedLine({{15, "TOTAL"}, {25, FormatFixed(total, 15, 0.01)}}));
        if (table) table->AddTotal({ReportCell::Text("TOTAL"), ReportCell::Money(total)});
        engine.AppendReportLine(PlacedLine({{28, std::string(12, '=')}}));
    }
    engine.SetGenerationDone();
}

}  // namespace kaltor

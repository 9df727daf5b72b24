#pragma once
// "Column Adder" as one calculator: the field table of ColumnAdder (amount1 .. amount500,
// one per grid row), the rules of the grid's cells, and the rules its window and its
// case files share.
#include <string>
#include <vector>

#include "general/columnadder.h"
#include "report/calculator.h"
#include "shell/gridtable.h"

namespace kaltor {

class ColumnAdderCalculator : public Calculator<ColumnAdder> {
public:
    std::string Section() const override { return "ColumnAdder"; }
    std::string Summary() const override { return "an adding-machine tape: up to 500 amounts and their total"; }
    const FieldTable<Case>& Fields() const override;
    // The total of the amounts (a hundredth of it with the implied decimal point).
    Outcome Calculate(Case& adder, const SessionState& session) const override;
    // Report mode 9 with its own copy of the tape.
    Outcome PrepareReport(Case& adder, const SessionState& session, PreparedReport& report) const override;

    // The grid's cells in order: "item", the row's number (shown only), and "amount".
    const std::vector<FieldSpec>& Cells() const;
    const FieldSpec& Cell(const std::string& key) const;
    // A cell as the grid shows it: the row's number from 1; the amount as typed, nothing
    // for an empty (0) one. GridRangeError outside the tape.
    std::string CellText(const Case& adder, int row, const std::string& key) const;
    // A text typed into the amount of row `row` is stored (its leading number; nothing is
    // 0). Enter then moves to the next row; on the last row it first adds a row, or warns
    // "Maximum of 500 Entries allowed" and stays. Enter on the item number moves to the
    // amount beside it. GridRangeError outside the tape.
    CellOutcome TypeCell(Case& adder, int row, const std::string& key, const std::string& text,
                         CellEntry entry) const;
};

const ColumnAdderCalculator& ColumnAdderRules();

}  // namespace kaltor

/*
 * Exposes the column adder in two ways that share the case's amounts vector. A field table's one
 * numbered field, amount1 to amount500, maps onto the vector for the window and case files.
 * Grid-cell rules (CellText, TypeCell) serve the window's grid. Because both read and write the
 * same vector, a case file and the grid see the same rows; Calculate and PrepareReport wrap the
 * columnadder functions.
 */
#include "general/columnaddercalculator.h"

#include <memory>
#include <stdexcept>

namespace kaltor {

namespace {

// Field numbers count from 1 and vector positions from 0: amount1 is amounts[0].
std::size_t Position(int number) { return static_cast<std::size_t>(number - 1); }

// The amount as a row shows it and a case file prints it: nothing for an empty row.
std::string AmountText(double amount) { return amount == 0 ? std::string() : FieldNumberText(amount); }

// A result-type cell: it only shows the row number and takes no value.
const FieldSpec kItemCell{.key = "item", .type = FieldType::Result, .width = 4,
                          .meaning = "the row's number, from 1"};
// Fifteen characters: the most a grid cell holds.
const FieldSpec kAmountCell{.key = "amount", .type = FieldType::Number, .width = 15, .keyKind = KeyKind::Decimal,
                            .meaning = "the amount of the row as typed"};

}  // namespace

const FieldTable<ColumnAdder>& ColumnAdderCalculator::Fields() const {
    using F = ColumnAdder;
    static const FieldTable<F> fields = [] {
        // One member a row. A row that holds 0 reads as one not given, so members start
        // empty; the tape is as long as the last row given.
        Field<F> amounts;
        // The numbered field starts as a copy of the grid's amount cell spec, so both check typed
        // amounts alike.
        static_cast<FieldSpec&>(amounts) = kAmountCell;
        amounts.meaning = "the amount of row N as typed (with impliedDecimal=Y it counts as a hundredth of that); "
                          "the tape has as many rows as the last N given";
        amounts.numbers = FieldNumbers{1, kColumnAdderMaxRows};
        // A number past the tape's end reads as empty, as a row holding 0 does.
        amounts.getAt = [](const F& c, int number, const DateSettings&) {
            const std::size_t at = Position(number);
            return at < c.amounts.size() ? AmountText(c.amounts[at]) : std::string();
        };
        amounts.setAt = [](F& c, int number, const std::string& text,
                           const DateSettings&) -> std::optional<std::string> {
            const std::size_t at = Position(number);
            // A row beyond the end grows the tape with zero rows: amount7 on a one-row tape makes
            // seven rows, rows 2 to 6 at 0.
            if (c.amounts.size() <= at) c.amounts.resize(at + 1, 0.0);
            c.amounts[at] = LeadingNumber(text);
            return std::nullopt;
        };
        // Numbered access goes through getAt and setAt; these plain accessors show nothing and
        // store nothing.
        amounts.get = [](const F&) { return std::string(); };
        amounts.set = [](F&, double, const std::string&) {};
        return FieldTable<F>{
            MemberField({.key = "title", .type = FieldType::Text, .width = 60, .keyKind = KeyKind::Text,
                         .meaning = "the title printed at the head of the report"},
                        &F::title),
            MemberField({.key = "impliedDecimal", .type = FieldType::YesNo, .defaultText = "N",
                         .meaning = "implied decimal point: every amount counts as one hundredth of what was typed"},
                        &F::impliedDecimal),
            std::move(amounts),
            ResultField<F>("total",
                           "the sum of the amounts (a hundredth of it with impliedDecimal=Y) (written by solve)",
                           [](const F& c) { return FieldNumberText(c.total); }),
        };
    }();
    return fields;
}

Outcome ColumnAdderCalculator::Calculate(Case& adder, const SessionState&) const {
    return OutcomeOf(CalculateColumnAdder(adder));
}

Outcome ColumnAdderCalculator::PrepareReport(Case& adder, const SessionState& session,
                                             PreparedReport& report) const {
    if (Outcome outcome = Calculate(adder, session)) return outcome;
    report = {kColumnAdderReportMode, kColumnAdderReportWidth,
              [adder] { return std::make_unique<ColumnAdderReport>(adder); }};
    return std::nullopt;
}

const std::vector<FieldSpec>& ColumnAdderCalculator::Cells() const {
    static const std::vector<FieldSpec> cells = {kItemCell, kAmountCell};
    return cells;
}

const FieldSpec& ColumnAdderCalculator::Cell(const std::string& key) const {
    for (const FieldSpec& cell : Cells()) {
        if (cell.key == key) return cell;
    }
    // An unknown key is a programming mistake, so it throws logic_error rather than returning a
    // Problem.
    throw std::logic_error("no cell " + key + " in the column adder");
}

std::string ColumnAdderCalculator::CellText(const Case& adder, int row, const std::string& key) const {
    const double amount = GridRow(adder.amounts, row);
    // GridRow is called before the key test, so its range check applies to the item cell too.
    if (key == "item") return std::to_string(row + 1);
    if (key == "amount") return AmountText(amount);
    throw std::logic_error("no cell " + key + " in the column adder");
}

CellOutcome ColumnAdderCalculator::TypeCell(Case& adder, int row, const std::string& key, const std::string& text,
                                            CellEntry entry) const {
    double& amount = GridRow(adder.amounts, row);
    // Typing into the item cell stores nothing.
    if (key == "item") return {std::nullopt, entry == CellEntry::Enter ? CellMove::NextColumn : CellMove::Stay};
    if (key != "amount") throw std::logic_error("no cell " + key + " in the column adder");
    amount = LeadingNumber(text);
    // -0.0 compares equal to 0, so this turns a typed "-0" into plain 0.
    if (amount == 0) amount = 0;  // no "-0"
    // Text entered without Enter is stored, and the default outcome decides the cursor.
    if (entry != CellEntry::Enter) return {};
    // A row before the last just moves down; only Enter on the last row tries to grow the tape.
    if (static_cast<std::size_t>(row) + 1 < adder.amounts.size()) return {std::nullopt, CellMove::NextRow};
    // The amount is kept either way; at the limit the cursor stays on the last row.
    if (const auto refused = AddColumnAdderRow(adder)) return {Problem::Warn(refused->message, key), CellMove::Stay};
    return {std::nullopt, CellMove::NextRow};
}

const ColumnAdderCalculator& ColumnAdderRules() {
    static const ColumnAdderCalculator rules;
    return rules;
}

}  // namespace kaltor

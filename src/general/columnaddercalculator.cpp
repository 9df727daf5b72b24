#include "general/columnaddercalculator.h"

#include <memory>

namespace kaltor {

namespace {

std::size_t Position(int number) { return static_cast<std::size_t>(number - 1); }

}  // namespace

const FieldTable<ColumnAdder>& ColumnAdderCalculator::Fields() const {
    using F = ColumnAdder;
    static const FieldTable<F> fields = [] {
        // One member a row. A row that holds 0 reads as one not given, so members start
        // empty; the tape is as long as the last row given.
        Field<F> amounts;
        static_cast<FieldSpec&>(amounts) = {
            .key = "amount", .type = FieldType::Number, .width = 15, .keyKind = KeyKind::Decimal,
            .meaning = "the amount of row N as typed (with impliedDecimal=Y it counts as a hundredth of that); the "
                       "tape has as many rows as the last N given",
            .numbers = FieldNumbers{1, kColumnAdderMaxRows}};
        amounts.getAt = [](const F& c, int number) {
            const std::size_t at = Position(number);
            if (at >= c.amounts.size() || c.amounts[at] == 0) return std::string();
            return FieldNumberText(c.amounts[at]);
        };
        amounts.setAt = [](F& c, int number, const std::string& text) -> std::optional<std::string> {
            const std::size_t at = Position(number);
            if (c.amounts.size() <= at) c.amounts.resize(at + 1, 0.0);
            c.amounts[at] = LeadingNumber(text);
            return std::nullopt;
        };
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
            ResultField<F>("total", "the sum of the amounts (a hundredth of it with impliedDecimal=Y) (written by solve)",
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

const ColumnAdderCalculator& ColumnAdderRules() {
    static const ColumnAdderCalculator rules;
    return rules;
}

}  // namespace kaltor

/*
 * Wires DaysBetween into the calculator framework. Its field table holds two date inputs and three
 * results that solve writes. Calculate forwards to CalculateDaysBetween with the session's date
 * settings, and one shared instance serves every caller.
 */
#include "general/daysbetweencalculator.h"

namespace kaltor {

const FieldTable<DaysBetween>& DaysBetweenCalculator::Fields() const {
    using F = DaysBetween;
    // Built by an immediately run lambda on the first call and kept for the program's life, so
    // every caller gets the same table.
    static const FieldTable<F> fields = [] {
        const auto count = [](long value) { return FieldNumberText(static_cast<double>(value)); };
        return FieldTable<F>{
            MemberField({.key = "firstDate", .type = FieldType::Date, .width = 12, .keyKind = KeyKind::Date,
                         .meaning = "the first date"},
                        &F::firstDate),
            MemberField({.key = "secondDate", .type = FieldType::Date, .width = 12, .keyKind = KeyKind::Date,
                         .meaning = "the second date"},
                        &F::secondDate),
            ResultField<F>("days",
                           "secondDate - firstDate + 1, both days counted; 0 or below when secondDate is earlier "
                           "(written by solve)",
                           [count](const F& c) { return count(c.days); }),
            ResultField<F>("years", "floor(days / 365.25) (written by solve)",
                           [count](const F& c) { return count(c.years); }),
            ResultField<F>("remainingDays", "floor(days - 365.25 x years) (written by solve)",
                           [count](const F& c) { return count(c.remainingDays); }),
        };
    }();
    return fields;
}

Outcome DaysBetweenCalculator::Calculate(Case& between, const SessionState& session) const {
    // A warning or error from the calculation becomes an Outcome through OutcomeOf; since
    // CalculateDaysBetween writes nothing before its checks pass, a refused case keeps its
    // previous results.
    return OutcomeOf(CalculateDaysBetween(between, session.dates));
}

const DaysBetweenCalculator& DaysBetweenRules() {
    static const DaysBetweenCalculator rules;
    return rules;
}

}  // namespace kaltor

/*
 * Works out the effective yearly growth rate between an asset's cost and its current value over
 * the days between two dates. It also gives the text forms of the age and the rate, and defines
 * the calculator's fields. Calculate rewrites each valid date in its normal form, then runs
 * CalculateEffectiveRate, which checks the amounts, then the dates, then their order, before
 * writing any result. A refusal leaves ageYears and effectiveRate as they were. Complete fills
 * currentDate from the session date when the case file did not give it.
 */
#include "loans/effectiverate.h"

#include <algorithm>
#include <cmath>

#include "shell/numbers.h"
#include "shell/session.h"

namespace kaltor {

Outcome CalculateEffectiveRate(EffectiveRateCase& rate, const DateSettings& dates) {
    // A missing, zero, negative or NaN cost is refused here; NaN fails the greater-than test.
    if (!rate.cost || !(*rate.cost > 0)) return Problem::Refusal("Invalid Cost Amount", "acquisitionDate");
    if (!rate.currentValue) return Problem::Refusal("Invalid Current Value", "currentValue");
    // A value of nothing or less has no logarithm.
    if (!(*rate.currentValue > 0)) return Problem::Refusal("Current Value must be greater than 0", "currentValue");
    if (!IsValidDate(rate.acquisitionDate, dates)) return Problem::Refusal("Invalid Date", "acquisitionDate");
    if (!IsValidDate(rate.currentDate, dates)) return Problem::Refusal("Invalid Date", "currentDate");
    // Both dates are compared as day numbers after normalising, so different ways of writing the
    // same date compare equal.
    const long first = DayNumber(NormaliseDate(rate.acquisitionDate, dates), dates);
    const long second = DayNumber(NormaliseDate(rate.currentDate, dates), dates);
    if (first > second) return Problem::Refusal("Second Date before First Date", "acquisitionDate");
    if (first == second) return Problem::Refusal("Second Date same as First Date", "acquisitionDate");

    // The days are counted inclusively. For example, two dates 365 days apart give 366 / 365.25 =
    // 1.002, which rounds to an age of 1.00 years. The quotient passes through single precision
    // before rounding.
    double age = static_cast<float>(static_cast<double>(second - first + 1) / 365.25);
    RoundToStep(age, 0.01, 0);
    const auto ageYears = static_cast<float>(age);
    // ln(V) - ln(C) rather than ln(V / C): the quotient of two huge or tiny amounts can overflow.
    double result = std::exp((std::log(*rate.currentValue) - std::log(*rate.cost)) / ageYears) - 1;
    // The rate is kept as a fraction to four decimals, which is hundredths of a percent.
    RoundToStep(result, 0.0001, 0);
    // A tiny age with a large gain can overflow the exponential; that is refused here before
    // anything is written.
    if (!std::isfinite(result)) return Problem::Refusal("Effective Rate too large to calculate", "currentValue");
    rate.ageYears = ageYears;
    rate.effectiveRate = result == 0 ? 0 : result;
    return std::nullopt;
}

std::string AgeText(float ageYears) { return PlainNumber(SingleValue(ageYears)); }

std::string EffectiveRateText(double rate) { return FormatPicture(rate, "######0.#0%"); }

// ---- the rules --------------------------------------------------------------------

const FieldTable<EffectiveRateCase>& EffectiveRateCalculator::Fields() const {
    using F = EffectiveRateCase;
    static const FieldTable<F> fields = [] {
        // An amount box that holds no number has no value, so that Calculate can say so.
        const auto amount = [](const char* key, const char* meaning, std::optional<double> F::*member) {
            return MemberField({.key = key, .type = FieldType::Number, .width = 15, .keyKind = KeyKind::Decimal,
                                .defaultText = "0", .meaning = meaning},
                               member);
        };
        return FieldTable<F>{
            amount("cost", "the asset's cost, dollars", &F::cost),
            amount("currentValue", "the asset's current value, dollars", &F::currentValue),
            MemberField({.key = "acquisitionDate", .type = FieldType::Date, .width = 12, .keyKind = KeyKind::Date,
                         .meaning = "date the asset was acquired"},
                        &F::acquisitionDate),
            MemberField({.key = "currentDate", .type = FieldType::Date, .width = 12, .keyKind = KeyKind::Date,
                         .meaning = "date of the current value (default: today)", .derived = true},
                        &F::currentDate),
            ResultField<F>("ageYears", "age of the asset in years, to 0.01 (written by solve)",
                           [](const F& r) { return FieldNumberText(SingleValue(r.ageYears)); }),
            ResultField<F>("effectiveRate", "effective annual rate, percent (written by solve)",
                           [](const F& r) { return FieldNumberText(r.effectiveRate * 100); }),
        };
    }();
    return fields;
}

Outcome EffectiveRateCalculator::Complete(Case& rate, const std::vector<std::string>& given,
                                          const SessionState& session) const {
    // Given holds the keys the case file supplied; only a missing currentDate is filled in.
    if (std::find(given.begin(), given.end(), "currentDate") == given.end()) rate.currentDate = session.sessionDate;
    return std::nullopt;
}

Outcome EffectiveRateCalculator::Calculate(Case& rate, const SessionState& session) const {
    // The boxes as they stand: Calculate pressed by its access key leaves the focus in a date box.
    for (std::string* date : {&rate.acquisitionDate, &rate.currentDate}) {
        // An invalid date is left as typed, so CalculateEffectiveRate refuses it and puts the
        // focus on that box.
        if (IsValidDate(*date, session.dates)) *date = NormaliseDate(*date, session.dates);
    }
    return CalculateEffectiveRate(rate, session.dates);
}

Outcome EffectiveRateCalculator::PrepareReport(Case&, const SessionState&, PreparedReport&) const {
    return Problem{ProblemKind::NotReady, "[EffectiveRate] has no report: the window shows its two results only", {}, 0};
}

// One shared instance, made on first call.
const EffectiveRateCalculator& EffectiveRateRules() {
    static const EffectiveRateCalculator rules;
    return rules;
}

}  // namespace kaltor

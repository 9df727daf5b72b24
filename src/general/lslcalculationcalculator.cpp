/*
 * Binds LslCalculation to the shared calculator machinery. A field table, built once, describes
 * each input box and the two result boxes. Calculate hands the case to CalculateLsl with the
 * session's date settings. PrepareReport calculates first and only then packages a report factory.
 * The rules object is a function-local static, so every caller of LslCalculationRules shares one
 * instance and one field table.
 */
#include "general/lslcalculationcalculator.h"

#include <memory>

namespace kaltor {

const FieldTable<LslCalculation>& LslCalculationCalculator::Fields() const {
    using F = LslCalculation;
    // The lambda runs once, on the first call, and every later call returns the same static table
    // by reference. The helpers inside give the three day counts one shape and the two dates
    // another.
    static const FieldTable<F> fields = [] {
        // A number box takes a new value only while its whole text is a number.
        const auto days = [](const char* key, const char* meaning) {
            // Day counts are whole numbers, six characters wide, defaulting to "0". With
            // blankKeeps, a box that is emptied keeps the value it held.
            return FieldSpec{.key = key, .type = FieldType::Count, .width = 6, .keyKind = KeyKind::Whole,
                             .defaultText = "0", .meaning = meaning, .blankKeeps = true};
        };
        // Date boxes set no default and no blankKeeps, unlike the number boxes.
        const auto date = [](const char* key, const char* meaning) {
            return FieldSpec{.key = key, .type = FieldType::Date, .width = 12, .keyKind = KeyKind::Date,
                             .meaning = meaning};
        };
        // The two result fields are built from a getter only, so the table can show taxedAt30 and
        // taxedMarginal but gives nothing to set them; only CalculateLsl writes them.
        return FieldTable<F>{
            MemberField({.key = "name", .type = FieldType::Text, .width = 50, .keyKind = KeyKind::Text,
                         .meaning = "the person retiring"},
                        &F::name),
            MemberField({.key = "invalidity", .type = FieldType::YesNo, .defaultText = "N",
                         .meaning = "leave due to invalidity: no post-17 August 1993 component"},
                        &F::invalidity),
            MemberField(date("startDate", "start of the eligible service period"), &F::startDate),
            MemberField(date("retirementDate", "retirement date (not before startDate)"), &F::retirementDate),
            MemberField({.key = "lumpSum", .type = FieldType::Number, .width = 12, .keyKind = KeyKind::Decimal,
                         .defaultText = "0", .meaning = "lump sum paid for the unused leave, dollars",
                         .blankKeeps = true},
                        &F::lumpSum),
            MemberField(days("unusedDays", "days of unused leave (above 0)"), &F::unusedDays),
            MemberField(days("usedBefore93", "days of leave already used before 18 August 1993"), &F::usedBefore93),
            MemberField(days("usedAfter93", "days of leave already used after 17 August 1993"), &F::usedAfter93),
            ResultField<F>("taxedAt30",
                           "the part taxed at no more than 30 % plus Medicare levy, whole dollars (written by solve)",
                           [](const F& c) { return FieldNumberText(c.taxedAt30); }),
            ResultField<F>("taxedMarginal", "the part taxed at marginal rates, whole dollars (written by solve)",
                           [](const F& c) { return FieldNumberText(c.taxedMarginal); }),
        };
    }();
    return fields;
}

Outcome LslCalculationCalculator::Calculate(Case& lsl, const SessionState& session) const {
    // CalculateLsl changes the case in place, rewriting the dates and filling the results, and
    // returns a problem or none; OutcomeOf turns that into this calculator's outcome.
    return OutcomeOf(CalculateLsl(lsl, session.dates));
}

Outcome LslCalculationCalculator::PrepareReport(Case& lsl, const SessionState& session,
                                                PreparedReport& report) const {
    // A refused case returns its problem here and leaves report unassigned, so no report is built
    // from results the calculation did not produce.
    if (Outcome outcome = Calculate(lsl, session)) return outcome;
    // The lambda copies lsl as it stands now, just calculated, so the report prints that copy even
    // if the case changes before the factory is called.
    report = {kLslCalculationReportMode, kLslCalculationReportWidth,
              [lsl] { return std::make_unique<LslCalculationReport>(lsl); }};
    return std::nullopt;
}

const LslCalculationCalculator& LslCalculationRules() {
    static const LslCalculationCalculator rules;
    return rules;
}

}  // namespace kaltor

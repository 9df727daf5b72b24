/*
 * Binds LslProjection to the shared calculator machinery. A field table, built once, describes the
 * seven input boxes and two result boxes. Calculate passes the case and the session's date
 * settings to CalculateLslProjection. PrepareReport calculates first and builds a report factory
 * only for a case that passes. LslProjectionRules hands out one static instance, so its window and
 * case files share the same table.
 */
#include "general/lslprojectioncalculator.h"

#include <memory>

namespace kaltor {

const FieldTable<LslProjection>& LslProjectionCalculator::Fields() const {
    using F = LslProjection;
    // Built on the first call and returned by reference afterwards. The two helper lambdas keep
    // every number box and every date box set up the same way.
    static const FieldTable<F> fields = [] {
        // A number box takes a new value only while its whole text is a number.
        const auto number = [](const char* key, FieldType type, int width, KeyKind kind, const char* value,
                               const char* meaning) {
            // Number boxes take their type, width, key kind and default from the caller. All of
            // them set blankKeeps, so a box that is emptied keeps its last value.
            return FieldSpec{.key = key, .type = type, .width = width, .keyKind = kind, .defaultText = value,
                             .meaning = meaning, .blankKeeps = true};
        };
        // Date boxes get no default text and no blankKeeps.
        const auto date = [](const char* key, const char* meaning) {
            return FieldSpec{.key = key, .type = FieldType::Date, .width = 12, .keyKind = KeyKind::Date,
                             .meaning = meaning};
        };
        // The defaults "15" for qualifyingYears and "13" for entitlementWeeks match the struct's
        // initialisers, so a new case and the boxes agree.
        return FieldTable<F>{
            MemberField({.key = "name", .type = FieldType::Text, .width = 50, .keyKind = KeyKind::Text,
                         .meaning = "the employee's name, printed at the head of the report"},
                        &F::name),
            MemberField(number("salary", FieldType::Number, 8, KeyKind::Decimal, "0", "current annual salary, dollars"),
                        &F::salary),
            MemberField(number("qualifyingYears", FieldType::Count, 3, KeyKind::Whole, "15",
                               "qualifying period: years of service that earn the full entitlement"),
                        &F::qualifyingYears),
            MemberField(number("entitlementWeeks", FieldType::Number, 8, KeyKind::Decimal, "13",
                               "weeks of leave a full qualifying period earns"),
                        &F::entitlementWeeks),
            MemberField(date("startDate", "service period start date"), &F::startDate),
            MemberField(date("asAtDate", "the date the liability is wanted at (not before startDate)"),
                        &F::asAtDate),
            MemberField(number("daysNoEntitlement", FieldType::Count, 3, KeyKind::Whole, "0",
                               "days within the period that earn no leave"),
                        &F::daysNoEntitlement),
            ResultField<F>("serviceDays",
                           "days of service that earn leave: asAtDate - startDate - daysNoEntitlement, never below 0 "
                           "(written by solve)",
                           [](const F& c) { return FieldNumberText(static_cast<double>(c.serviceDays)); }),
            ResultField<F>("liability",
                           "serviceDays x entitlementWeeks x salary / (52 x qualifyingYears x 365.25), to the cent "
                           "(written by solve)",
                           [](const F& c) { return FieldNumberText(c.liability); }),
        };
    }();
    return fields;
}

Outcome LslProjectionCalculator::Calculate(Case& lsl, const SessionState& session) const {
    // CalculateLslProjection rewrites the dates and fills the results in the case itself. Its
    // optional problem becomes the outcome.
    return OutcomeOf(CalculateLslProjection(lsl, session.dates));
}

Outcome LslProjectionCalculator::PrepareReport(Case& lsl, const SessionState& session,
                                               PreparedReport& report) const {
    // A refused case returns here with report unassigned, so no report is built from stale
    // figures.
    if (Outcome outcome = Calculate(lsl, session)) return outcome;
    // The lambda copies the calculated case at this point, giving the report its own copy that
    // later edits to the case cannot change.
    report = {kLslProjectionReportMode, kLslProjectionReportWidth,
              [lsl] { return std::make_unique<LslProjectionReport>(lsl); }};
    return std::nullopt;
}

const LslProjectionCalculator& LslProjectionRules() {
    static const LslProjectionCalculator rules;
    return rules;
}

}  // namespace kaltor

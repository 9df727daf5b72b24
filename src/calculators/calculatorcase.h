#pragma once
// The case kind of a calculator, built from its field table and its rules: the
// keys are the fields, the start values the calculator's own, and solve and report
// run the very rules its window runs.
#include <string>
#include <vector>

#include "calculators/casefile.h"
#include "report/calculator.h"

namespace kaltor {

// How a calculator's outcome ends a case-file step: a warning is passed on and the
// step succeeds; a state its window would not allow is a bad case file; every other
// problem is `failure`.
CaseOutcome CaseOutcomeOf(const Outcome& outcome, CaseStatus failure = CaseStatus::NoSolution);

template <class Case>
CaseKey CaseKeyOf(const Field<Case>& field) {
    CaseKey key;
    key.name = field.key;
    key.type = field.type;
    key.defaultText = field.defaultText;
    key.meaning = field.meaning;
    key.notApplicable = field.notApplicable;
    key.derived = field.derived;
    key.choices = field.choices;
    key.step = field.step;
    if (field.type == FieldType::Text) key.maxLength = static_cast<std::size_t>(field.width);
    if (field.IsNumber()) {
        key.low = field.Low();
        key.high = field.High();
    }
    key.check = field.check;
    if (field.Numbered()) {
        key.numbers = field.numbers;
        key.getNumbered = [field](CaseContext& context, int number) {
            return field.getAt(context.cases.Get<Case>(), number, context.session.dates);
        };
        key.setNumbered = [field](CaseContext& context, const std::string& text, double, int number) {
            return field.setAt(context.cases.Get<Case>(), number, text, context.session.dates);
        };
    } else {
        key.get = [field](CaseContext& context) { return field.get(context.cases.Get<Case>()); };
        key.set = [field](CaseContext& context, const std::string& text, double value) {
            StoreField(context.cases.Get<Case>(), field, value, text);
        };
    }
    return key;
}

// The rules must outlive the kind: calculators are program-wide objects.
template <class Calc>
CaseKind MakeCaseKind(const Calc& rules) {
    using Case = typename Calc::Case;
    const Calc* calc = &rules;
    CaseKind kind;
    kind.section = rules.Section();
    kind.summary = rules.Summary();
    for (const Field<Case>& field : rules.Fields()) kind.keys.push_back(CaseKeyOf(field));
    kind.start = [calc](CaseContext& context) { context.cases.Get<Case>() = calc->StartCase(context.session); };
    kind.complete = [calc](CaseContext& context, const std::vector<std::string>& given) {
        return CaseOutcomeOf(calc->Complete(context.cases.Get<Case>(), given, context.session), CaseStatus::BadCase);
    };
    kind.solve = [calc](CaseContext& context, Platform&) {
        return CaseOutcomeOf(calc->Calculate(context.cases.Get<Case>(), context.session));
    };
    kind.prepareReport = [calc](CaseContext& context, Platform&, PreparedReport& report) {
        return CaseOutcomeOf(calc->PrepareReport(context.cases.Get<Case>(), context.session, report));
    };
    return kind;
}

}  // namespace kaltor

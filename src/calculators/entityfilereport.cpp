/*
 * Reads a Division 7A entity file's bytes into the run's Div7aCase record and has the Division 7A
 * rules calculate it and prepare its report. A file the rules cannot read fails as a bad case
 * carrying the rules' message.
 */
#include "calculators/entityfilereport.h"

#include "calculators/calculatorcase.h"
#include "div7a/d7mfile.h"
#include "div7a/div7acalculator.h"
#include "shell/numbers.h"

namespace kaltor {

bool IsDiv7aEntityFile(const std::string& path) { return ToUpper(FileExtension(path)) == kD7mExtension; }

CaseOutcome PrepareDiv7aFileReport(CaseContext& context, const std::string& bytes, const std::string& fileLabel,
                                   PreparedReport& report) {
    const Div7aCalculator& rules = Div7aRules();
    D7mParse read = rules.ReadEntityFile(bytes, fileLabel, context.session);
    if (read.problem) return CaseOutcome::Fail(CaseStatus::BadCase, read.problem->message);
    Div7aCase& entity = context.cases.Get<Div7aCase>();
    // The read entity replaces the whole record, so later use of the run's Div7aCase finds this
    // file's case.
    entity = std::move(read.entity);
    return CaseOutcomeOf(rules.PrepareReport(entity, context.session, report));
}

}  // namespace kaltor

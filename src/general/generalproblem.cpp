/*
 * Builds error-box problems from their numbers and turns a GeneralProblem into the framework's
 * Outcome, keeping the error number only for error boxes.
 */
#include "general/generalproblem.h"

#include "shell/messages.h"

namespace kaltor {

GeneralProblem ErrorProblem(int errorNumber, const std::string& field) {
    return {ErrorOccurredText(errorNumber), field, GeneralProblem::Box::Error, errorNumber};
}

Outcome OutcomeOf(const std::optional<GeneralProblem>& problem) {
    if (!problem) return std::nullopt;
    // Anything else is a warning box and becomes a refusal, which carries no error number.
    if (problem->box == GeneralProblem::Box::Error) {
        return Problem{ProblemKind::Error, problem->message, problem->field, problem->errorNumber};
    }
    return Problem::Refusal(problem->message, problem->field);
}

GeneralProblem OverflowProblem(const std::string& field) { return ErrorProblem(GeneralProblem::kOverflow, field); }

}  // namespace kaltor

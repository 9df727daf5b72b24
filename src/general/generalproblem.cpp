#include "general/generalproblem.h"

#include "shell/messages.h"

namespace kaltor {

GeneralProblem OverflowProblem(const std::string& field) {
    return {ErrorOccurredText(kOverflowErrorNumber), field, GeneralProblem::Box::Error};
}

}  // namespace kaltor

#pragma once
#include <string>

namespace kaltor {

// A check that stops an action: the warning to show, and the case field (its name in
// the record, which is also its case-file key) whose box takes the focus.
struct LeasingProblem {
    std::string message;
    std::string field;
    friend bool operator==(const LeasingProblem&, const LeasingProblem&) = default;
};

}  // namespace kaltor

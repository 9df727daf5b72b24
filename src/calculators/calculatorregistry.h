#pragma once
// The calculators of the program as kaltor-cli and the report engine see them: one
// registration for each line of calculatorlist.h, with its case kind and report modes
// from the calculator's own file in src/calculators/kinds.
#include <string>
#include <string_view>
#include <vector>

#include "calculators/casefile.h"

namespace kaltor {

struct CalculatorRegistration {
    // The case kind; its section ("SinkingFund") is the calculator's name everywhere
    // else, the windows' table in src/ui/app included.
    CaseKind kind;
    // The ReportMode of each report the calculator prepares.
    std::vector<int> reportModes;
    // The test, under tests/, that proves its windows answer and report as kaltor-cli does.
    std::string parityTest;
    // The name the calculator's line in calculatorlist.h gives it; equal to the section.
    std::string listedName;

    const std::string& Id() const { return kind.section; }
};

// In the order kaltor-cli lists the case kinds.
const std::vector<CalculatorRegistration>& Calculators();
// Null when no calculator has that name (case is ignored, as in a case file).
const CalculatorRegistration* FindCalculator(std::string_view id);
// The case kind of one calculator, made without making the others (a run of kaltor-cli
// over one kind of case needs no other); made once, the same object every time. Null
// when no calculator has that name.
const CaseKind* MakeOneCaseKind(std::string_view section);

}  // namespace kaltor

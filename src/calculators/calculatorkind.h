#pragma once
// What a calculator's own file in src/calculators/kinds gives its line of
// calculatorlist.h: the case kind built from its rules and the modes of its reports.
#include <vector>

#include "calculators/calculatorcase.h"
#include "calculators/casefile.h"

namespace kaltor {

struct CalculatorKind {
    CaseKind kind;
    // The ReportMode of each report the calculator prepares.
    std::vector<int> reportModes;
};

}  // namespace kaltor

// KALTOR_CASE_KIND(SinkingFund, SinkingFundRules(), kSinkingFundReportMode) defines
// KindOf_SinkingFund(), which the line of SinkingFund in calculatorlist.h names.
#define KALTOR_CASE_KIND(Name, rules, ...)                                                          \
    namespace kaltor {                                                                              \
    CalculatorKind KindOf_##Name();                                                                 \
    CalculatorKind KindOf_##Name() { return {MakeCaseKind(rules), std::vector<int>{__VA_ARGS__}}; } \
    }

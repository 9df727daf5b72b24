#pragma once
// "Long Service Leave Calculation" as one calculator: the field table of LslCalculation
// and the rules its window and its case files share.
#include <string>

#include "general/lslcalculation.h"
#include "report/calculator.h"

namespace kaltor {

class LslCalculationCalculator : public Calculator<LslCalculation> {
public:
    std::string Section() const override { return "LslCalculation"; }
    std::string Summary() const override {
        return "a lump sum for unused long service leave split into the parts taxed at 30 % plus Medicare and at "
               "marginal rates";
    }
    const FieldTable<Case>& Fields() const override;
    // The dates checked and rewritten in the long form, the day counts, then the
    // components; a refused case keeps its last results.
    Outcome Calculate(Case& lsl, const SessionState& session) const override;
    // Report mode 4 with its own copy of the case.
    Outcome PrepareReport(Case& lsl, const SessionState& session, PreparedReport& report) const override;
};

const LslCalculationCalculator& LslCalculationRules();

}  // namespace kaltor

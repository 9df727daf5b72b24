#pragma once
// "Projected Long Service Leave Liability" as one calculator: the field table of
// LslProjection and the rules its window and its case files share.
#include <string>

#include "general/lslprojection.h"
#include "report/calculator.h"

namespace kaltor {

class LslProjectionCalculator : public Calculator<LslProjection> {
public:
    std::string Section() const override { return "LslProjection"; }
    std::string Summary() const override {
        return "the long service leave an employer owes an employee at a date, pro rata to service";
    }
    const FieldTable<Case>& Fields() const override;
    // The dates checked and rewritten in the long form, then the days of service and the
    // liability; a refused case keeps its last results.
    Outcome Calculate(Case& lsl, const SessionState& session) const override;
    // Report mode 3 with its own copy of the case.
    Outcome PrepareReport(Case& lsl, const SessionState& session, PreparedReport& report) const override;
};

const LslProjectionCalculator& LslProjectionRules();

}  // namespace kaltor

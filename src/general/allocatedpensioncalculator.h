#pragma once
// "Allocated Pension" limits as one calculator: the field table of AllocatedPension and
// the rules its window and its case files share.
#include <string>
#include <vector>

#include "general/allocatedpension.h"
#include "report/calculator.h"

namespace kaltor {

class AllocatedPensionCalculator : public Calculator<AllocatedPension> {
public:
    std::string Section() const override { return "AllocatedPension"; }
    std::string Summary() const override {
        return "the minimum and maximum yearly payments of an allocated pension, by age and commencement date";
    }
    const FieldTable<Case>& Fields() const override;
    // A commencement date not given is 1 July 2001, written in the session's date order.
    Outcome Complete(Case& pension, const std::vector<std::string>& given, const SessionState& session) const override;
    // The date factor, the factors of the age and the two payments; a refused case keeps
    // its last results.
    Outcome Calculate(Case& pension, const SessionState& session) const override;
    // Report mode 13 with its own copy of the case.
    Outcome PrepareReport(Case& pension, const SessionState& session, PreparedReport& report) const override;
};

const AllocatedPensionCalculator& AllocatedPensionRules();

}  // namespace kaltor

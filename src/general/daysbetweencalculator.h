#pragma once
// "Calculate Days Between any two Dates" as one calculator: the field table of
// DaysBetween and the rules its window and its case files share. It has no report.
#include <string>

#include "general/daysbetween.h"
#include "report/calculator.h"

namespace kaltor {

class DaysBetweenCalculator : public Calculator<DaysBetween> {
public:
    std::string Section() const override { return "DaysBetween"; }
    std::string Summary() const override {
        return "the days from one date to another, both counted, in years of 365.25 days and days";
    }
    const FieldTable<Case>& Fields() const override;
    Outcome Calculate(Case& between, const SessionState& session) const override;
};

const DaysBetweenCalculator& DaysBetweenRules();

}  // namespace kaltor

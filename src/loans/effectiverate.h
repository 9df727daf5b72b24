#pragma once
// The yearly compound rate earned on an asset bought for a cost on one date and
// worth a current value on a later one.
#include <optional>
#include <string>

#include "report/calculator.h"
#include "shell/dates.h"

namespace kaltor {

struct EffectiveRateCase {
    std::optional<double> cost = 0.0;          // no value: the box holds no number
    std::optional<double> currentValue = 0.0;
    std::string acquisitionDate;
    std::string currentDate;
    float ageYears = 0;        // to 0.01, single precision
    double effectiveRate = 0;  // a fraction to 0.0001: 0.0718 is 7.18 %
};

// Calculate's checks in order, then the age and the rate. A refused case keeps its
// last results; the focus goes to the acquisition date but for a bad current date or value.
Outcome CalculateEffectiveRate(EffectiveRateCase& rate, const DateSettings& dates);

// The age as the window shows it: the single-precision value as plain decimal text.
std::string AgeText(float ageYears);
// The rate as a percentage with two decimals ("7.18%").
std::string EffectiveRateText(double rate);

// "Effective Annual Interest Rate": the age and the rate, shown only; there is no report.
class EffectiveRateCalculator : public Calculator<EffectiveRateCase> {
public:
    std::string Section() const override { return "EffectiveRate"; }
    std::string Summary() const override {
        return "the yearly compound rate earned on an asset from its cost to its current value";
    }
    const FieldTable<Case>& Fields() const override;
    // The current date is today's unless it is given.
    Outcome Complete(Case& rate, const std::vector<std::string>& given, const SessionState& session) const override;
    // The checks and the calculation; valid dates are put in their long form.
    Outcome Calculate(Case& rate, const SessionState& session) const override;
    Outcome PrepareReport(Case&, const SessionState&, PreparedReport&) const override;
};

const EffectiveRateCalculator& EffectiveRateRules();

}  // namespace kaltor

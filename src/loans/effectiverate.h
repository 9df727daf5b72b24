#pragma once
// The yearly compound rate earned on an asset bought for a cost on one date and
// worth a current value on a later one.
#include <optional>
#include <string>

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

enum class EffectiveRateBox { CurrentValue, AcquisitionDate, CurrentDate };

struct EffectiveRateProblem {
    EffectiveRateBox box;  // where the focus goes
    std::string message;
};

// Calculate's checks in order, then the age and the rate. A refused case keeps its
// last results.
std::optional<EffectiveRateProblem> CalculateEffectiveRate(EffectiveRateCase& rate, const DateSettings& dates);

// The age as the window shows it: the single-precision value as plain decimal text.
std::string AgeText(float ageYears);
// The rate as a percentage with two decimals ("7.18%").
std::string EffectiveRateText(double rate);

}  // namespace kaltor

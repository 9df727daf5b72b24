#include "loans/effectiverate.h"

#include <array>
#include <charconv>
#include <cmath>

#include "shell/numbers.h"

namespace kaltor {

std::optional<EffectiveRateProblem> CalculateEffectiveRate(EffectiveRateCase& rate, const DateSettings& dates) {
    using Box = EffectiveRateBox;
    if (!rate.cost || !(*rate.cost > 0)) return EffectiveRateProblem{Box::AcquisitionDate, "Invalid Cost Amount"};
    if (!rate.currentValue) return EffectiveRateProblem{Box::CurrentValue, "Invalid Current Value"};
    // A value of nothing or less has no logarithm.
    if (!(*rate.currentValue > 0))
        return EffectiveRateProblem{Box::CurrentValue, "Current Value must be greater than 0"};
    if (!IsValidDate(rate.acquisitionDate, dates)) return EffectiveRateProblem{Box::AcquisitionDate, "Invalid Date"};
    if (!IsValidDate(rate.currentDate, dates)) return EffectiveRateProblem{Box::CurrentDate, "Invalid Date"};
    const long first = DayNumber(NormaliseDate(rate.acquisitionDate, dates), dates);
    const long second = DayNumber(NormaliseDate(rate.currentDate, dates), dates);
    if (first > second) return EffectiveRateProblem{Box::AcquisitionDate, "Second Date before First Date"};
    if (first == second) return EffectiveRateProblem{Box::AcquisitionDate, "Second Date same as First Date"};

    double age = static_cast<float>(static_cast<double>(second - first + 1) / 365.25);
    RoundToStep(age, 0.01, 0);
    const auto ageYears = static_cast<float>(age);
    // ln(V) - ln(C) rather than ln(V / C): the quotient of two huge or tiny amounts can overflow.
    double result = std::exp((std::log(*rate.currentValue) - std::log(*rate.cost)) / ageYears) - 1;
    RoundToStep(result, 0.0001, 0);
    if (!std::isfinite(result))
        return EffectiveRateProblem{Box::CurrentValue, "Effective Rate too large to calculate"};
    rate.ageYears = ageYears;
    rate.effectiveRate = result == 0 ? 0 : result;
    return std::nullopt;
}

std::string AgeText(float ageYears) { return PlainNumber(SingleValue(ageYears)); }

std::string EffectiveRateText(double rate) { return FormatPicture(rate, "######0.#0%"); }

}  // namespace kaltor

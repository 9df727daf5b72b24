/*
 * Reads both date texts in order, returning the first failure, and only then writes the inclusive
 * day count and its split into 365.25-day years and leftover days.
 */
#include "general/daysbetween.h"

#include <cmath>

#include "general/casedate.h"

namespace kaltor {

std::optional<GeneralProblem> CalculateDaysBetween(DaysBetween& between, const DateSettings& dates) {
    const auto first = ReadCaseDate(between.firstDate, dates);
    if (!first) return GeneralProblem{"Invalid Date", "firstDate"};
    const auto second = ReadCaseDate(between.secondDate, dates);
    if (!second) return GeneralProblem{"Invalid Date", "secondDate"};

    const long days = DaysFromTo(*first, *second) + 1;
    // 365.25 x years is a multiple of 0.25 well inside a double's exact range.
    const double years = std::floor(static_cast<double>(days) / 365.25);
    between.days = days;
    between.years = static_cast<long>(years);
    // Flooring both results keeps remainingDays within 0 to 365 even for negative counts: days =
    // -10 gives years = -1 and remainingDays = floor(355.25) = 355.
    between.remainingDays = static_cast<long>(std::floor(static_cast<double>(days) - 365.25 * years));
    return std::nullopt;
}

}  // namespace kaltor

#pragma once
// Days between two dates, both days counted, and the count in years of 365.25 days and
// the days left over.
#include <optional>
#include <string>

#include "general/generalproblem.h"
#include "shell/dates.h"

namespace kaltor {

struct DaysBetween {
    std::string firstDate;   // date text
    std::string secondDate;  // date text
    // Results of the last calculation.
    long days = 0;           // second - first + 1: 0 or below when the second date is earlier
    long years = 0;          // floor(days / 365.25)
    long remainingDays = 0;  // floor(days - 365.25 x years)
};

// Calculate: "Invalid Date" for either date (firstDate, then secondDate); valid dates are
// rewritten in the long form. A refused case keeps its last results.
std::optional<GeneralProblem> CalculateDaysBetween(DaysBetween& between, const DateSettings& dates);

}  // namespace kaltor

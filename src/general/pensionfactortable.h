#pragma once
// The pension valuation factors of allocated pensions: the account balance divided by
// the maximum factor is the most that may be paid in a year, divided by the minimum
// factor the least. One table for pensions that commenced before 1 January 2006 and one
// for those that commenced on or after it.
#include <array>

namespace kaltor {

enum class PensionSchedule {
    Before2006,  // commenced in a calendar year before 2006
    From2006,    // commenced in 2006 or later
};

struct PensionFactorRow {
    double maximum = 0;  // divides the balance into the maximum payment
    double minimum = 0;  // divides the balance into the minimum payment
};

constexpr int kPensionFactorRows = 81;  // 20 and under, 21 to 99, 100 and over

PensionSchedule PensionScheduleFor(int commencementYear);
// Row 1 for ages 20 and under, age - 19 for ages 21 to 99, row 81 for 100 and over.
int PensionFactorRowFor(long age);
// Rows 1 to 81 of a schedule.
const std::array<PensionFactorRow, kPensionFactorRows>& PensionFactorTable(PensionSchedule schedule);
// The factors of an age, as the regulations print them (one decimal).
PensionFactorRow PensionFactors(PensionSchedule schedule, long age);

}  // namespace kaltor

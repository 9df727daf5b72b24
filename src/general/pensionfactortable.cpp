#include "general/pensionfactortable.h"

#include <algorithm>

namespace kaltor {

namespace {

// Superannuation Industry (Supervision) Regulations 1994, Schedule 1A, "Payment limits
// for annuities and pensions with a commencement day before 1 January 2006", as on the
// ATO legal database (REG/19940057/Sch1A). {maximum, minimum} for ages 20 and under,
// 21, 22, ... 99, 100 and over; five ages a line.
constexpr std::array<PensionFactorRow, kPensionFactorRows> kBefore2006 = {{
    {10.0, 28.6}, {10.0, 28.5}, {10.0, 28.3}, {10.0, 28.1}, {10.0, 28.0},
    {10.0, 27.8}, {10.0, 27.6}, {10.0, 27.5}, {10.0, 27.3}, {10.0, 27.1},
    {10.0, 26.9}, {10.0, 26.7}, {10.0, 26.5}, {10.0, 26.3}, {10.0, 26.0},
    {10.0, 25.8}, {10.0, 25.6}, {10.0, 25.3}, {10.0, 25.1}, {10.0, 24.8},
    {10.0, 24.6}, {10.0, 24.3}, {10.0, 24.0}, {10.0, 23.7}, {10.0, 23.4},
    {10.0, 23.1}, {10.0, 22.8}, {10.0, 22.5}, {10.0, 22.2}, {10.0, 21.9},
    {9.9, 21.5}, {9.9, 21.2}, {9.8, 20.9}, {9.7, 20.5}, {9.7, 20.1},
    {9.6, 19.8}, {9.5, 19.4}, {9.4, 19.0}, {9.3, 18.6}, {9.1, 18.2},
    {9.0, 17.8}, {8.9, 17.4}, {8.7, 17.0}, {8.5, 16.6}, {8.3, 16.2},
    {8.1, 15.7}, {7.9, 15.3}, {7.6, 14.9}, {7.3, 14.4}, {7.0, 14.0},
    {6.6, 13.5}, {6.2, 13.1}, {5.8, 12.6}, {5.4, 12.2}, {4.8, 11.7},
    {4.3, 11.3}, {3.7, 10.8}, {3.0, 10.4}, {2.2, 10.0}, {1.4, 9.5},
    {1.0, 9.1}, {1.0, 8.7}, {1.0, 8.3}, {1.0, 7.9}, {1.0, 7.5},
    {1.0, 7.1}, {1.0, 6.8}, {1.0, 6.4}, {1.0, 6.1}, {1.0, 5.8},
    {1.0, 5.5}, {1.0, 5.3}, {1.0, 5.0}, {1.0, 4.8}, {1.0, 4.6},
    {1.0, 4.4}, {1.0, 4.2}, {1.0, 4.0}, {1.0, 3.8}, {1.0, 3.7},
    {1.0, 3.5},
}};

// The same regulations, Schedule 1AAB, for a commencement day on or after 1 January 2006
// (REG/19940057/Sch1AAB; Table 1 of Schedule 1A of the Retirement Savings Accounts
// Regulations 1997 holds the same figures).
constexpr std::array<PensionFactorRow, kPensionFactorRows> kFrom2006 = {{
    {12.0, 29.2}, {12.0, 29.0}, {12.0, 28.9}, {12.0, 28.7}, {12.0, 28.6},
    {12.0, 28.4}, {12.0, 28.3}, {12.0, 28.1}, {12.0, 27.9}, {12.0, 27.8},
    {12.0, 27.6}, {12.0, 27.4}, {12.0, 27.2}, {12.0, 27.0}, {12.0, 26.8},
    {12.0, 26.6}, {12.0, 26.4}, {12.0, 26.2}, {12.0, 26.0}, {12.0, 25.8},
    {12.0, 25.5}, {12.0, 25.3}, {12.0, 25.0}, {12.0, 24.8}, {12.0, 24.5},
    {12.0, 24.2}, {12.0, 24.0}, {12.0, 23.7}, {12.0, 23.4}, {12.0, 23.1},
    {12.0, 22.8}, {11.9, 22.5}, {11.8, 22.2}, {11.8, 21.8}, {11.7, 21.5},
    {11.5, 21.1}, {11.4, 20.8}, {11.3, 20.4}, {11.2, 20.1}, {11.0, 19.7},
    {10.9, 19.3}, {10.7, 18.9}, {10.5, 18.5}, {10.3, 18.1}, {10.1, 17.7},
    {9.9, 17.3}, {9.6, 16.8}, {9.3, 16.4}, {9.1, 16.0}, {8.7, 15.5},
    {8.4, 15.1}, {8.0, 14.6}, {7.6, 14.2}, {7.2, 13.7}, {6.7, 13.3},
    {6.2, 12.8}, {5.7, 12.3}, {5.1, 11.9}, {4.5, 11.4}, {3.8, 10.9},
    {3.1, 10.5}, {2.3, 10.0}, {1.4, 9.6}, {1.0, 9.1}, {1.0, 8.7},
    {1.0, 8.3}, {1.0, 7.9}, {1.0, 7.5}, {1.0, 7.2}, {1.0, 6.9},
    {1.0, 6.6}, {1.0, 6.3}, {1.0, 6.0}, {1.0, 5.8}, {1.0, 5.5},
    {1.0, 5.3}, {1.0, 5.1}, {1.0, 4.9}, {1.0, 4.7}, {1.0, 4.5},
    {1.0, 4.4},
}};

}  // namespace

PensionSchedule PensionScheduleFor(int commencementYear) {
    return commencementYear < 2006 ? PensionSchedule::Before2006 : PensionSchedule::From2006;
}

int PensionFactorRowFor(long age) { return static_cast<int>(std::clamp(age - 19, 1L, 81L)); }

const std::array<PensionFactorRow, kPensionFactorRows>& PensionFactorTable(PensionSchedule schedule) {
    return schedule == PensionSchedule::Before2006 ? kBefore2006 : kFrom2006;
}

PensionFactorRow PensionFactors(PensionSchedule schedule, long age) {
    return PensionFactorTable(schedule)[static_cast<std::size_t>(PensionFactorRowFor(age) - 1)];
}

}  // namespace kaltor

/*
 * Checks the days-between calculator: the inclusive day count between two dates, its split into
 * whole years of 365.25 days and the days left over, and the refusal of dates that do not exist.
 */
#include <gtest/gtest.h>

#include "general/daysbetween.h"

namespace kaltor {
namespace {

// days counts both ends, even when negative: the 10th back to the 1st of a month is 9 days back
// plus 1, so -8. years is floor(days / 365.25) and remainingDays is floor(days - years x 365.25).
TEST(DaysBetweenTest, InclusiveDaysYearsAndDays) {
    struct Case {
        const char* name;
        const char* first;
        const char* second;
        long days, years, remainingDays;
    };
    const Case cases[] = {
        {"a leap year", "01/01/2000", "31/12/2000", 366, 1, 0},
        {"the same date twice", "15/05/2013", "15/05/2013", 1, 0, 1},
        // 3652 / 365.25 is just under 10, and floor(3652 - 3287.25) = 364.
        {"ten financial years", "01/07/2000", "30/06/2010", 3652, 9, 364},
        // floor(-8 / 365.25) = -1 and floor(-8 + 365.25) = 357.
        {"second date earlier", "10/01/2000", "01/01/2000", -8, -1, 357},
        {"digit-only dates", "010100", "31122000", 366, 1, 0},
        {"across the centuries", "01/01/1900", "31/12/2099", 73049, 199, 364},
    };
    const DateSettings dates = DateSettingsFor('d');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DaysBetween between{c.first, c.second};
        ASSERT_EQ(CalculateDaysBetween(between, dates), std::nullopt);
        EXPECT_EQ(between.days, c.days);
        EXPECT_EQ(between.years, c.years);
        EXPECT_EQ(between.remainingDays, c.remainingDays);
    }
}

TEST(DaysBetweenTest, InvalidDatesAndTheirBoxes) {
    const DateSettings dates = DateSettingsFor('d');
    // "30/02/2000" has valid digits but no such day.
    DaysBetween between{"010100", "30/02/2000"};
    between.days = 5;
    // The valid first date is still rewritten in full day-first form, while the bad second date
    // and the old days value of 5 are left as they were.
    EXPECT_EQ(CalculateDaysBetween(between, dates), (GeneralProblem{"Invalid Date", "secondDate"}));
    EXPECT_EQ(between.firstDate, "01/01/2000");
    EXPECT_EQ(between.secondDate, "30/02/2000");
    EXPECT_EQ(between.days, 5);

    between.firstDate = "yesterday";
    // The problem names the first field that fails, here firstDate.
    EXPECT_EQ(CalculateDaysBetween(between, dates), (GeneralProblem{"Invalid Date", "firstDate"}));
}

}  // namespace
}  // namespace kaltor

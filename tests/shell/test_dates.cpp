/*
 * Checks the date text helpers under the day-first, month-first and year-first settings, which are
 * built once at the top and shared by every test. Typed text is normalised to the long form of its
 * order, validated, and parsed into a CivilDate. Text is turned into a day count whose zero is
 * each order's base date and back again, and the round trip is checked over most of the readable
 * years. Month arithmetic, mask formatting, the civil day count, today's date and the separator
 * line are each checked on their own. Each table-driven test streams the typed text on failure, so
 * the failing row is named.
 */
#include <gtest/gtest.h>

#include <string>

#include "shell/dates.h"
#include "shell/numbers.h"

namespace kaltor {
namespace {

// The order letter picks the settings: the DateSettingsFor test below pins dateOrder 0 for 'd', 1
// for 'M' and 2 for 'y'.
const DateSettings kDayFirst = DateSettingsFor('d');
const DateSettings kMonthFirst = DateSettingsFor('M');
const DateSettings kYearFirst = DateSettingsFor('y');

// One row of a NormaliseDate table: the text as typed and the text expected back. The expected
// text equals the typed text whenever the text is not read as a date.
struct NormaliseCase {
    const char* typed;
    const char* expected;
};

TEST(NormaliseDate, DayFirst) {
    // Two year windows appear here. Eight-character texts such as 01/01/49 put 49 in 2049 and 50
    // in 1950, and digit-only text such as 010149 gets the same window. Seven characters, as in
    // 1/12/99, first gain a leading 0 to reach eight. Six-character text such as 1/1/49 is read
    // with ParseDate's window, which ends at 29, so it gives 1949.
    const NormaliseCase cases[] = {
        {"311299", "31/12/1999"},
        {"010100", "01/01/2000"},
        {"10100", "01/01/2000"},
        {"31122999", "31/12/2999"},
        {"1011900", "01/01/1900"},
        {"010149", "01/01/2049"},  // six digits go through the 8-character rule
        {"1/1/49", "01/01/1949"},  // six characters keep the parser's window
        {"01/01/49", "01/01/2049"},
        {"01/01/50", "01/01/1950"},
        {"01/01/29", "01/01/2029"},
        {"29/02/00", "29/02/2000"},
        {"1/12/99", "01/12/1999"},  // seven characters get a leading 0
        {"12/1/99", "12/01/1999"},
        {"1/1/1949", "01/01/1949"},  // a year typed in full is not moved on
        {"01/01/1912", "01/01/1912"},
        {" 5/6/2024 ", "05/06/2024"},
        {"31/02/2001", "31/02/2001"},  // impossible dates come back as typed
        {"311399", "311399"},
        {"3112", "3112"},
        {"abc", "abc"},
        {"", ""},
        {"1/1/10000", "1/1/10000"},
    };
    for (const NormaliseCase& c : cases) EXPECT_EQ(NormaliseDate(c.typed, kDayFirst), c.expected) << c.typed;
}

TEST(NormaliseDate, MonthFirstAndYearFirst) {
    // For month first, the digit-only range tops out at sixHigh 123199, so 311299 is left as
    // typed.
    const NormaliseCase monthFirst[] = {
        {"123199", "12/31/1999"},     {"311299", "311299"},  // outside the month-first six-digit range
        {"12312999", "12/31/2999"},   {"02/29/00", "02/29/2000"},
        {"1/31/49", "01/31/2049"},     // padded to eight characters first
        {"31/12/1999", "31/12/1999"},  // read strictly month first: not a date
    };
    for (const NormaliseCase& c : monthFirst) EXPECT_EQ(NormaliseDate(c.typed, kMonthFirst), c.expected) << c.typed;
    // The digit-only 101 equals the year-first sixLow pinned below and reads as year 00, month 01,
    // day 01, giving 2000/01/01.
    const NormaliseCase yearFirst[] = {
        {"991231", "1999/12/31"},   {"101", "2000/01/01"},      {"19991231", "1999/12/31"},
        {"00/02/29", "2000/02/29"}, {"49/01/01", "2049/01/01"},
    };
    for (const NormaliseCase& c : yearFirst) EXPECT_EQ(NormaliseDate(c.typed, kYearFirst), c.expected) << c.typed;
}

// A letter outside d, M and y gives dateOrder -1. Digit-only text is then not read as a date,
// while slashed text is still padded into the long form.
TEST(NormaliseDate, EmptySettingsRecogniseNoDigitOnlyForm) {
    const DateSettings none = DateSettingsFor('x');
    EXPECT_EQ(none.dateOrder, -1);
    EXPECT_EQ(NormaliseDate("311299", none), "311299");
    EXPECT_EQ(NormaliseDate("1/2/2003", none), "01/02/2003");
}

TEST(IsValidDate, AcceptsDigitOnlyFormsAndRefusesImpossibleDates) {
    struct Case {
        const char* text;
        const DateSettings* settings;
        bool valid;
    };
    // Readable years run from 100 to 9999: 1/1/100 and 31/12/9999 pass, while 1/1/10000 and
    // 1/1/0099 fail. Leap years follow the century rule, so 29/02/1900 fails and 29/02/2004
    // passes. A date needs exactly three fields split by '/'.
    const Case cases[] = {
        {"311299", &kDayFirst, true},      {"31122999", &kDayFirst, true},    {"1/1/49", &kDayFirst, true},
        {"29/02/2004", &kDayFirst, true},  {"29/02/2001", &kDayFirst, false}, {"29/02/1900", &kDayFirst, false},
        {"31/02/2001", &kDayFirst, false}, {"31/04/2001", &kDayFirst, false}, {"00/01/2001", &kDayFirst, false},
        {"01/13/2001", &kDayFirst, false}, {"3112", &kDayFirst, false},       {"311399", &kDayFirst, false},
        {"", &kDayFirst, false},           {"1/1", &kDayFirst, false},        {"1/1/1/1", &kDayFirst, false},
        {"1-1-2001", &kDayFirst, false},   {"1/1/0099", &kDayFirst, false},   {"1/1/100", &kDayFirst, true},
        {"31/12/9999", &kDayFirst, true},  {"1/1/10000", &kDayFirst, false},  {"123199", &kMonthFirst, true},
        {"311299", &kMonthFirst, false},   {"991231", &kYearFirst, true},
    };
    for (const Case& c : cases) EXPECT_EQ(IsValidDate(c.text, *c.settings), c.valid) << c.text;
}

TEST(ParseDate, YearsAndOrder) {
    struct Case {
        const char* text;
        const DateSettings* settings;
        CivilDate expected;
    };
    // Two-digit years 00 to 29 fall in the 2000s and 30 to 99 in the 1900s, so 1/1/29 gives 2029
    // and 1/1/30 gives 1930. Three-digit years are taken as written. A leading zero in a field, as
    // in 012, is read as 12.
    const Case cases[] = {
        {"1/1/5", &kDayFirst, {2005, 1, 1}},      {"1/1/29", &kDayFirst, {2029, 1, 1}},
        {"1/1/30", &kDayFirst, {1930, 1, 1}},     {"1/1/99", &kDayFirst, {1999, 1, 1}},
        {"1/1/100", &kDayFirst, {100, 1, 1}},     {"3/4/2005", &kDayFirst, {2005, 4, 3}},
        {"3/4/2005", &kMonthFirst, {2005, 3, 4}}, {"2005/4/3", &kYearFirst, {2005, 4, 3}},
        {"012/1/99", &kDayFirst, {1999, 1, 12}},
    };
    for (const Case& c : cases) {
        auto date = ParseDate(c.text, *c.settings);
        ASSERT_TRUE(date.has_value()) << c.text;
        EXPECT_EQ(*date, c.expected) << c.text;
    }
}

TEST(DateSettingsFor, TheThreeOrders) {
    // The eight-digit bounds sit beside the six-digit ones for each order. For example, day first
    // accepts digit-only text up to 311299 in six digits and 31122999 in eight.
    EXPECT_EQ(kDayFirst.dateOrder, 0);
    EXPECT_EQ(kDayFirst.sixHigh, 311299);
    EXPECT_EQ(kDayFirst.eightHigh, 31122999);
    EXPECT_EQ(kDayFirst.baseDate, "31/12/1911");
    EXPECT_EQ(kMonthFirst.dateOrder, 1);
    EXPECT_EQ(kMonthFirst.sixHigh, 123199);
    EXPECT_EQ(kMonthFirst.longMask, "mm/dd/yyyy");
    EXPECT_EQ(kYearFirst.dateOrder, 2);
    EXPECT_EQ(kYearFirst.sixLow, 101);
    EXPECT_EQ(kYearFirst.eightLow, 19000101);
    EXPECT_EQ(kYearFirst.eightMask, "0000/00/00");
    EXPECT_EQ(kYearFirst.leapShort, "00/02/29");
    // Each base date text is the same day in its own order.
    for (const DateSettings* s : {&kDayFirst, &kMonthFirst, &kYearFirst}) {
        // Every order's base date text has day number 0, and every order's leap-day short form
        // normalises to its long form.
        EXPECT_EQ(DayNumber(s->baseDate, *s), 0);
        EXPECT_EQ(NormaliseDate(s->leapShort, *s), s->leapLong);
    }
}

TEST(DayNumber, CountsFromTheBaseDate) {
    struct Case {
        const char* text;
        long expected;
    };
    const Case cases[] = {
        {"01/01/1912", 1},   {"31/12/1911", 0}, {"30/12/1911", -1}, {"01/03/1912", 61},  // 1912 is a leap year
        {"31/12/1912", 366}, {"not a date", 0}, {"31/02/2001", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(DayNumber(c.text, kDayFirst), c.expected) << c.text;
    EXPECT_EQ(DayNumber("01/01/1912", kMonthFirst), 1);
    EXPECT_EQ(DayNumber("1912/01/01", kYearFirst), 1);
}

TEST(DayNumber, RoundTripsThroughDateFromDayNumber) {
    EXPECT_EQ(DateFromDayNumber(1, kDayFirst), "01/01/1912");
    EXPECT_EQ(DateFromDayNumber(0, kMonthFirst), "12/31/1911");
    EXPECT_EQ(DateFromDayNumber(-1, kYearFirst), "1911/12/30");
    // -650000 days falls near year 132 and 2900000 near year 9851, so every step stays within the
    // readable years. The step of 997 days lands on many different days of the month.
    for (long n = -650000; n <= 2900000; n += 997) {
        for (const DateSettings* s : {&kDayFirst, &kMonthFirst, &kYearFirst}) {
            const std::string text = DateFromDayNumber(n, *s);
            ASSERT_EQ(DayNumber(text, *s), n) << text;
        }
    }
}

TEST(DayNumber, DaysOutsideTheReadableYearsGiveNoDate) {
    // DateFromDayNumber gives empty text for any day after 31/12/9999 or far before the readable
    // years.
    EXPECT_EQ(DateFromDayNumber(100000000, kDayFirst), "");
    EXPECT_EQ(DateFromDayNumber(-100000000, kDayFirst), "");
    EXPECT_EQ(DateFromDayNumber(DayNumber("31/12/9999", kDayFirst), kDayFirst), "31/12/9999");
    EXPECT_EQ(DateFromDayNumber(DayNumber("31/12/9999", kDayFirst) + 1, kDayFirst), "");
}

TEST(AddMonths, ClampsToTheEndOfTheMonth) {
    struct Case {
        CivilDate from;
        int months;
        CivilDate expected;
    };
    // A day past the end of the target month is clamped to that month's last day, so 31 January
    // plus one month gives 28 or 29 February. 1200 months is exactly 100 years, so 29/02/1948
    // lands on the leap day 29/02/2048.
    const Case cases[] = {
        {{2001, 1, 31}, 1, {2001, 2, 28}},    {{2004, 1, 31}, 1, {2004, 2, 29}},   {{2001, 3, 31}, -1, {2001, 2, 28}},
        {{2001, 11, 15}, 2, {2002, 1, 15}},   {{2001, 1, 15}, -1, {2000, 12, 15}}, {{2001, 1, 15}, -13, {1999, 12, 15}},
        {{1948, 2, 29}, 1200, {2048, 2, 29}}, {{2000, 2, 29}, 12, {2001, 2, 28}},  {{2001, 5, 31}, 0, {2001, 5, 31}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AddMonths(c.from, c.months), c.expected)
            << c.from.day << "/" << c.from.month << "/" << c.from.year << " + " << c.months;
    }
}

TEST(FormatDate, Masks) {
    const CivilDate leap{2000, 2, 29};
    // In a mask, dd and mm are two digits, d and M drop the leading zero, yy keeps the last two
    // digits of the year, and yyyy is padded to four, so year 100 shows as 0100. Other characters,
    // such as '.', are copied as they stand.
    EXPECT_EQ(FormatDate(leap, "dd/mm/yy"), "29/02/00");
    EXPECT_EQ(FormatDate(leap, "yyyy/mm/dd"), "2000/02/29");
    EXPECT_EQ(FormatDate(leap, "d/M/yyyy"), "29/2/2000");
    EXPECT_EQ(FormatDate({100, 1, 5}, "dd/mm/yyyy"), "05/01/0100");
    EXPECT_EQ(FormatDate({2005, 1, 5}, "dd.mm.yy"), "05.01.05");
}

TEST(CivilDays, ConsecutiveDaysAndLeapYears) {
    // CivilToDays counts day 0 as 1 January of year 1. Across the end of February, 2000 gains a
    // leap day (divisible by 400) and 1900 does not.
    EXPECT_EQ(CivilToDays({1, 1, 1}), 0);
    EXPECT_EQ(CivilToDays({2000, 3, 1}) - CivilToDays({2000, 2, 28}), 2);
    EXPECT_EQ(CivilToDays({1900, 3, 1}) - CivilToDays({1900, 2, 28}), 1);
    EXPECT_EQ(DaysToCivil(CivilToDays({2024, 12, 31}) + 1), (CivilDate{2025, 1, 1}));
}

TEST(TodayLongDate, IsTodayInTheLongForm) {
    const CivilDate today = Today();
    EXPECT_EQ(TodayLongDate(kDayFirst), FormatDate(today, "dd/mm/yyyy"));
    EXPECT_EQ(TodayLongDate(kYearFirst), FormatDate(today, "yyyy/mm/dd"));
    // Without date settings the day-first long form is used.
    EXPECT_EQ(TodayLongDate(DateSettings{}), FormatDate(today, "dd/mm/yyyy"));
}

TEST(UniqueSeparator, HoldsTodaysSerialTimesTenToTheTen) {
    const std::string text = UniqueSeparator();
    // The separator is sixteen '=' then "_ ", a number, then "_" and sixteen '='. The number
    // divided by 1e10 gives a day count counted from 30 December 1899.
    const std::string head = "================_ ", tail = "_================";
    ASSERT_GT(text.size(), head.size() + tail.size());
    EXPECT_EQ(text.substr(0, head.size()), head);
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    const std::string number = text.substr(head.size(), text.size() - head.size() - tail.size());
    EXPECT_EQ(number.find_first_not_of("0123456789."), std::string::npos) << number;
    const double days = LeadingNumber(number) / 1e10;
    const double todaySerial = static_cast<double>(CivilToDays(Today()) - CivilToDays({1899, 12, 30}));
    // The count must fall within a day of today's serial. A time of day within today, for example,
    // gives a value between todaySerial and todaySerial + 1.
    EXPECT_GE(days, todaySerial - 1);  // midnight may pass between the two reads
    EXPECT_LT(days, todaySerial + 1);
}

}  // namespace
}  // namespace kaltor

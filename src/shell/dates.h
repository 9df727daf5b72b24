#pragma once
#include <optional>
#include <string>

namespace kaltor {

// Date settings chosen at start-up from the first letter of the system's short
// date format. dateOrder -1 means "empty": no digit-only form is recognised.
struct DateSettings {
    int dateOrder = -1;  // 0 day first, 1 month first, 2 year first
    long sixLow = 0, sixHigh = 0;
    long eightLow = 0, eightHigh = 0;
    std::string eightMask;   // "00/00/0000" or "0000/00/00"
    std::string shortMask;   // "dd/mm/yy" ...
    std::string longMask;    // "dd/mm/yyyy" ...
    std::string baseDate;    // "31/12/1911" ...
    std::string leapShort;   // "29/02/00" ...
    std::string leapLong;    // "29/02/2000" ...
};

// 'd', 'm' or 'y' (any case); anything else gives the empty settings.
DateSettings DateSettingsFor(char firstLetterOfShortFormat);

struct CivilDate {
    int year = 0, month = 0, day = 0;
    friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

// The date parser the helpers stand on: day, month and year in DateOrder with "/"
// between the parts; a two-digit year lies in 1930-2029; impossible dates are refused.
std::optional<CivilDate> ParseDate(const std::string& text, const DateSettings& settings);
// Formats with a mask made of dd, mm, yy, yyyy and literal characters.
std::string FormatDate(const CivilDate& date, const std::string& mask);
bool IsCivilDate(int year, int month, int day);
// Days since 0001-01-01 (proleptic Gregorian), and back.
long CivilToDays(const CivilDate& date);
CivilDate DaysToCivil(long days);
CivilDate AddMonths(const CivilDate& date, int months);

std::string NormaliseDate(const std::string& text, const DateSettings& settings);
bool IsValidDate(const std::string& text, const DateSettings& settings);
// Whole days from the base date 31/12/1911; 0 when the text is not a date.
long DayNumber(const std::string& text, const DateSettings& settings);
std::string DateFromDayNumber(long n, const DateSettings& settings);

// The machine's local date.
CivilDate Today();
// Today in the long form of the settings.
std::string TodayLongDate(const DateSettings& settings);

// "================_" + now as a day count since 30/12/1899 times 1e10 + "_================".
std::string UniqueSeparator();

}  // namespace kaltor

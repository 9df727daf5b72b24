/*
 * Parses, normalises and formats slash-separated dates under day-, month- or year-first settings,
 * and converts them to day counts. ParseParts is the one parser under ParseDate, NormaliseDate and
 * IsValidDate. Digit-only input is first laid out with the settings' pictures, and when
 * normalising, two-digit years read as 1930-1949 are moved a century on. Day counts come from
 * Hinnant's civil algorithms, offset so that 0001-01-01 is day 0, and DayNumber and
 * DateFromDayNumber count from 31/12/1911. Years 100 to 9999 are the range the parser reads and
 * the day-number conversion gives back.
 */
#include "shell/dates.h"

#include <cctype>
#include <ctime>

#include "shell/numbers.h"

namespace kaltor {

namespace {

constexpr CivilDate kBaseDate{1911, 12, 31};
constexpr int kFirstYear = 100;
constexpr int kLastYear = 9999;
// With no date settings the helpers fall back to day-first dates.
const std::string kFallbackLongMask = "dd/mm/yyyy";

// An empty long mask, as in the empty settings, falls back to day-first dd/mm/yyyy.
const std::string& LongMaskOf(const DateSettings& settings) {
    return settings.longMask.empty() ? kFallbackLongMask : settings.longMask;
}

struct ParsedDate {
    CivilDate date;
    // The number of digits the year was typed with, so NormaliseDate can tell "49" from "1949".
    std::size_t yearDigits = 0;
};

// A day or month part: digits only, at most two once leading zeros are dropped.
bool ReadSmallPart(const std::string& part, int& value) {
    // Up to four characters are read so leading zeros pass: "0012" gives 12, while "123" is
    // refused by the final check.
    if (part.empty() || part.size() > 4) return false;
    value = 0;
    for (char c : part) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return value < 100;
}

std::optional<ParsedDate> ParseParts(const std::string& text, const DateSettings& settings) {
    const std::string t = Trim(text);
    std::string parts[3];
    int count = 0;
    for (char c : t) {
        if (c == '/') {
            // A third slash is refused before it is counted, so parts[count] never goes past the
            // third part.
            if (++count > 2) return std::nullopt;
        } else {
            parts[count] += c;
        }
    }
    if (count != 2) return std::nullopt;

    int dayIndex = 0, monthIndex = 1, yearIndex = 2;
    // Any dateOrder other than 1 or 2, including the empty settings' -1, reads day first.
    if (settings.dateOrder == 1) {
        monthIndex = 0, dayIndex = 1;
    } else if (settings.dateOrder == 2) {
        yearIndex = 0, monthIndex = 1, dayIndex = 2;
    }
    ParsedDate parsed;
    if (!ReadSmallPart(parts[dayIndex], parsed.date.day) || !ReadSmallPart(parts[monthIndex], parsed.date.month))
        return std::nullopt;

    const std::string& yearText = parts[yearIndex];
    if (yearText.empty() || yearText.size() > 4) return std::nullopt;
    int year = 0;
    for (char c : yearText) {
        if (c < '0' || c > '9') return std::nullopt;
        year = year * 10 + (c - '0');
    }
    // One or two digits are windowed: "29" is 2029 and "30" is 1930. Three or four digits are
    // taken as written but must reach 100.
    if (yearText.size() <= 2) {
        year += year < 30 ? 2000 : 1900;  // the parser's window 1930-2029
    } else if (year < kFirstYear) {
        return std::nullopt;
    }
    parsed.date.year = year;
    parsed.yearDigits = yearText.size();
    // Impossible days such as 31/04, or 29/02 in a year that is not a leap year, are refused here.
    if (!IsCivilDate(parsed.date.year, parsed.date.month, parsed.date.day)) return std::nullopt;
    return parsed;
}

// Days from 1970-01-01 (H. Hinnant's civil calendar algorithms).
long DaysFromCivil(int y, int m, int d) {
    // January and February count as the end of the year before, which puts the leap day last in
    // the shifted year.
    y -= m <= 2 ? 1 : 0;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153L * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

CivilDate CivilFromDays(long z) {
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    const long d = doy - (153 * mp + 2) / 5 + 1;
    const long m = mp < 10 ? mp + 3 : mp - 9;
    const long y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    return {static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
}

constexpr long kDaysBeforeYearOne = 719162;  // DaysFromCivil(1, 1, 1) is -719162

bool InYearRange(const CivilDate& date) { return date.year >= kFirstYear && date.year <= kLastYear; }

std::string TwoDigits(int n) {
    std::string s = std::to_string(n);
    return s.size() < 2 ? "0" + s : s;
}

std::tm LocalNow() {
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    // A null result from localtime gives a zeroed tm instead of a dereference of null.
    return local ? *local : std::tm{};
}

}  // namespace

DateSettings DateSettingsFor(char firstLetterOfShortFormat) {
    DateSettings s;
    // Each case fills the fields in the struct's order: date order, six-digit bounds, eight-digit
    // bounds, then the masks and sample dates. An unknown letter leaves dateOrder at -1 and every
    // mask empty.
    switch (std::tolower(static_cast<unsigned char>(firstLetterOfShortFormat))) {
    case 'd':
        s = {0, 10100, 311299, 1011900, 31122999, "00/00/0000", "dd/mm/yy", "dd/mm/yyyy",
             "31/12/1911", "29/02/00", "29/02/2000"};
        break;
    case 'm':
        s = {1, 10100, 123199, 1011900, 12312999, "00/00/0000", "mm/dd/yy", "mm/dd/yyyy",
             "12/31/1911", "02/29/00", "02/29/2000"};
        break;
    case 'y':
        s = {2, 101, 991231, 19000101, 29991231, "0000/00/00", "yy/mm/dd", "yyyy/mm/dd",
             "1911/12/31", "00/02/29", "2000/02/29"};
        break;
    default: break;
    }
    return s;
}

std::optional<CivilDate> ParseDate(const std::string& text, const DateSettings& settings) {
    auto parsed = ParseParts(text, settings);
    if (!parsed) return std::nullopt;
    return parsed->date;
}

std::string FormatDate(const CivilDate& date, const std::string& mask) {
    // Only the letters d, m and y (either case) stand for parts of the date.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    const auto appendTwoDigits = [](std::string& out, int n) {
        // Values outside 0..99 are written in full rather than cut to two digits.
        if (n < 0 || n > 99) {
            out += TwoDigits(n);
            return;
        }
        out += static_cast<char>('0' + n / 10);
        out += static_cast<char>('0' + n % 10);
    };
    std::string out;
    out.reserve(mask.size() + 2);
    std::size_t i = 0;
    while (i < mask.size()) {
        const char c = lower(mask[i]);
        std::size_t run = 1;
        while (i + run < mask.size() && lower(mask[i + run]) == c) ++run;
        if (c == 'd') {
            if (run == 1)
                out += std::to_string(date.day);
            else
                appendTwoDigits(out, date.day);
        } else if (c == 'm') {
            if (run == 1)
                out += std::to_string(date.month);
            else
                appendTwoDigits(out, date.month);
        } else if (c == 'y') {
            if (run <= 2) {
                // One or two y give the last two digits, kept non-negative for negative years;
                // three or more give at least four digits, so year 100 under "yyyy" is "0100".
                appendTwoDigits(out, ((date.year % 100) + 100) % 100);
            } else {
                std::string y = std::to_string(date.year);
                out += std::string(y.size() < 4 ? 4 - y.size() : 0, '0') + y;
            }
        } else {
            // Any run of another character is copied unchanged.
            out.append(mask, i, run);
        }
        i += run;
    }
    return out;
}

bool IsCivilDate(int year, int month, int day) {
    if (month < 1 || month > 12 || day < 1) return false;
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian rule: 1900 is not a leap year, 2000 is.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

long CivilToDays(const CivilDate& date) {
    // DaysFromCivil counts from 1970-01-01; adding the offset makes 0001-01-01 day 0.
    return DaysFromCivil(date.year, date.month, date.day) + kDaysBeforeYearOne;
}

CivilDate DaysToCivil(long days) { return CivilFromDays(days - kDaysBeforeYearOne); }

CivilDate AddMonths(const CivilDate& date, int months) {
    long total = static_cast<long>(date.year) * 12 + (date.month - 1) + months;
    // Floor division keeps the month in 1..12 when the month total is negative.
    long year = total >= 0 ? total / 12 : (total - 11) / 12;
    CivilDate result{static_cast<int>(year), static_cast<int>(total - year * 12) + 1, date.day};
    while (result.day > 28 && !IsCivilDate(result.year, result.month, result.day)) --result.day;
    return result;
}

std::string NormaliseDate(const std::string& text, const DateSettings& settings) {
    std::string t = text;
    // Digit-only text is laid out as a date first: six digits within the settings' bounds with the
    // picture 00/00/00 and then the short mask, eight digits within their bounds with the
    // eight-digit mask.
    if (settings.dateOrder >= 0 && IsNumeric(t)) {
        const double n = LeadingNumber(t);
        if (n >= static_cast<double>(settings.sixLow) && n <= static_cast<double>(settings.sixHigh)) {
            if (auto date = ParseDate(FormatPicture(n, "00/00/00"), settings))
                t = FormatDate(*date, settings.shortMask);
        }
        if (n >= static_cast<double>(settings.eightLow) && n <= static_cast<double>(settings.eightHigh))
            t = FormatPicture(n, settings.eightMask);
    }
    // A seven-character form such as "1/12/99" gets a leading zero so the eight-character checks
    // below see it.
    if (t.size() == 7) t = "0" + t;
    if (t.size() == 8) {
        // The leap-day short form goes straight to its long form.
        if (!settings.leapShort.empty() && t == settings.leapShort) {
            t = settings.leapLong;
        } else if (auto parsed = ParseParts(t, settings)) {
            // Only a two-digit year is moved on: 1/1/1949 typed in full means 1949.
            if (parsed->date.year < 1950 && parsed->yearDigits <= 2) {
                // Years read as 1930-1949 become 2030-2049, so normalised two-digit years 00-49
                // land in 2000-2049 and 50-99 in 1950-1999.
                CivilDate moved = AddMonths(parsed->date, 1200);
                t = FormatDate(moved, LongMaskOf(settings));
            }
        }
    }
    if (auto date = ParseDate(t, settings)) return FormatDate(*date, LongMaskOf(settings));
    // Text that still does not parse is returned exactly as given, not in its laid-out form.
    return text;
}

bool IsValidDate(const std::string& text, const DateSettings& settings) {
    std::string t = text;
    if (settings.dateOrder >= 0 && IsNumeric(t)) {
        const double n = LeadingNumber(t);
        // The same digit-only layouts as NormaliseDate, without the short-mask reformat or century
        // move; only whether the result parses counts.
        if (n >= static_cast<double>(settings.sixLow) && n <= static_cast<double>(settings.sixHigh))
            t = FormatPicture(n, "00/00/00");
        if (n >= static_cast<double>(settings.eightLow) && n <= static_cast<double>(settings.eightHigh))
            t = FormatPicture(n, settings.eightMask);
    }
    return ParseDate(t, settings).has_value();
}

long DayNumber(const std::string& text, const DateSettings& settings) {
    auto date = ParseDate(text, settings);
    if (!date) return 0;
    // 01/01/1912 gives 1; 31/12/1911 gives 0, as does any text that is not a date.
    return CivilToDays(*date) - CivilToDays(kBaseDate);
}

std::string DateFromDayNumber(long n, const DateSettings& settings) {
    // Outside the years the parser reads there is no date to show.
    const long base = CivilToDays(kBaseDate);
    const long first = CivilToDays({kFirstYear, 1, 1}) - base;
    const long last = CivilToDays({kLastYear, 12, 31}) - base;
    // The range test runs before conversion so the date shown always has a year the parser can
    // read back.
    if (n < first || n > last) return {};
    CivilDate date = DaysToCivil(base + n);
    if (!InYearRange(date)) return {};
    // The long form carries four year digits, so NormaliseDate only reformats it and never moves
    // the century.
    return NormaliseDate(FormatDate(date, LongMaskOf(settings)), settings);
}

CivilDate Today() {
    const std::tm local = LocalNow();
    // tm counts years from 1900 and months from 0.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::string TodayLongDate(const DateSettings& settings) { return FormatDate(Today(), LongMaskOf(settings)); }

std::string UniqueSeparator() {
    const std::tm local = LocalNow();
    const CivilDate today{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
    const double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
    // Whole days since 30/12/1899 plus the fraction of today elapsed; times 1e10, the value
    // changes from one second to the next.
    const double serial =
        static_cast<double>(CivilToDays(today) - CivilToDays({1899, 12, 30})) + seconds / 86400.0;
    return "================_ " + PlainNumber(serial * 1e10) + "_================";
}

}  // namespace kaltor

#pragma once
// The car depreciation cost limit by income year, read from the program's data file,
// and the limit that applies to a date.
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "shell/datafiles.h"
#include "shell/dates.h"

namespace kaltor {

inline constexpr char kCarLimitFileName[] = "CARLIMIT.CSV";
inline constexpr char kCarLimitFileHeader[] = "income_year_ending,car_limit";

// The income year of a date, named by the year in which it ends on 30 June:
// 01/07/2024 lies in 2025 (2024-25), 30/06/2024 in 2024.
int IncomeYearOf(const CivilDate& date);

// How a looked-up limit relates to the year asked for.
enum class CarLimitMatch {
    IncomeYear,       // the limit published for that income year
    LatestPublished,  // the year lies beyond the table: the last limit published
};

struct CarLimitLookup {
    int incomeYear = 0;  // the year asked for
    int tableYear = 0;   // the year whose limit was taken
    double limit = 0;
    CarLimitMatch match = CarLimitMatch::IncomeYear;
};

class CarLimitTable {
public:
    // Reads the data file: the header line, then one "year,limit" line a year, years
    // rising. Nothing (and the reason in *error) when the file cannot be read or a
    // line is not of that form; a table is never half read.
    static std::optional<CarLimitTable> Load(const std::filesystem::path& path, std::string* error = nullptr);
    // The same from the file's text; the reason names the line.
    static std::optional<CarLimitTable> Parse(const std::string& text, std::string* error = nullptr);

    // The limit published for an income year.
    std::optional<double> LimitOfYear(int incomeYear) const;
    // The limit of the income year of a date. A date after the last year of the table
    // gives the last limit published (marked LatestPublished); a date before the first
    // year gives nothing.
    std::optional<CarLimitLookup> LimitForDate(const CivilDate& date) const;
    // The same for a typed date (any form NormaliseDate accepts); nothing when the
    // text is not a date.
    std::optional<CarLimitLookup> LimitForDateText(const std::string& text, const DateSettings& settings) const;

    int FirstYear() const { return limits_.empty() ? 0 : limits_.begin()->first; }
    int LastYear() const { return limits_.empty() ? 0 : limits_.rbegin()->first; }
    const std::map<int, double>& Limits() const { return limits_; }

private:
    std::map<int, double> limits_;
};

// The file to read: the user's copy when there is one, else the one shipped in the
// program directory.
std::filesystem::path CarLimitFilePath(const DataFolders& folders);

// The limit the lease calculator offered before the table existed (2010-11 to 2015-16);
// still the documented default of a case file that names none.
inline constexpr double kFixedLuxuryLimit = 57466;

// The luxury limit a lease calculator starts with: the limit of the income year of the
// session date (the latest published past the table), or kFixedLuxuryLimit when there is
// no table, the date is not one, or it falls before the table.
double DefaultLuxuryLimit(const CarLimitTable* table, const std::string& sessionDate, const DateSettings& settings);

}  // namespace kaltor

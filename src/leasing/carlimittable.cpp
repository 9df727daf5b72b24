/*
 * Loads a table of car luxury limits by income year from a text file and looks up the limit for a
 * date. Parse checks a fixed header line, then reads "year,limit" lines whose years must strictly
 * rise and whose limits must pass the leased car sale's luxuryLimit box. Load reads the whole file
 * and passes the text to Parse. A lookup maps a date to its income year and falls back to the
 * latest year for later dates. DefaultLuxuryLimit falls back to kFixedLuxuryLimit when no table or
 * no figure applies.
 */
#include "leasing/carlimittable.h"

#include <fstream>
#include <sstream>

#include "leasing/leasedcarsalecalculator.h"
#include "shell/numbers.h"

namespace kaltor {

namespace {

// Whole decimal digits only, at most `digits` of them.
std::optional<long> ReadDigits(const std::string& text, std::size_t digits) {
    // Empty text, and text longer than the digit cap, are refused before the loop. Inside the
    // loop, a sign, space or decimal point fails the character test, so "-5", " 5" and "5.0" are
    // all refused.
    if (text.empty() || text.size() > digits) return std::nullopt;
    long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

bool Fail(std::string* error, const std::string& reason) {
    // error may be null when the caller does not want a reason. Fail always returns false.
    if (error) *error = reason;
    return false;
}

}  // namespace

// Income years run from July to June and take the number of the year they end in. A date in month
// 6 of year Y gives Y; one in month 7 of Y gives Y + 1.
int IncomeYearOf(const CivilDate& date) { return date.month >= 7 ? date.year + 1 : date.year; }

std::optional<CarLimitTable> CarLimitTable::Parse(const std::string& text, std::string* error) {
    CarLimitTable table;
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    int lastYear = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        // Removes a trailing carriage return so that files with CRLF line endings parse like LF
        // files. The file is read in binary mode, so the stream leaves that byte in place.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The first line must equal the header exactly, even if it is blank. Blank lines are
        // skipped only after the header.
        if (lineNumber == 1) {
            if (line != kCarLimitFileHeader) {
                Fail(error, "line 1: the header \"" + std::string(kCarLimitFileHeader) + "\" is missing");
                return std::nullopt;
            }
            continue;
        }
        if (line.empty()) continue;
        const std::size_t comma = line.find(',');
        // A line with no comma has no year, so it fails the check below. The year takes at most
        // four digits and must be at least 1900.
        const auto year = comma == std::string::npos ? std::nullopt : ReadDigits(line.substr(0, comma), 4);
        // The number of digits is left to the range of the box the limit goes into.
        const std::string limitText = comma == std::string::npos ? std::string() : line.substr(comma + 1);
        // The limit is everything after the first comma. A second comma or any space therefore
        // fails the digit check.
        const auto limit = ReadDigits(limitText, 18);
        if (!year || !limit || *year < 1900) {
            Fail(error, "line " + std::to_string(lineNumber) +
                            ": not a year and a whole-dollar limit: " + PrintableText(line));
            return std::nullopt;
        }
        // The limit becomes the luxury limit of the leased car sale, whose box is the
        // narrower of the two that take it.
        const FieldSpec& box = *FindField(LeasedCarSaleRules().Fields(), "luxuryLimit");
        // A limit the box would refuse is reported with the box's own message and the line number.
        if (const auto problem = FileValueProblem(box, limitText, static_cast<double>(*limit))) {
            Fail(error, "line " + std::to_string(lineNumber) + ": " + *problem);
            return std::nullopt;
        }
        // lastYear starts at 0, so the first year always passes. An equal year counts as not
        // rising, so 2019 followed by 2019 is refused.
        if (*year <= lastYear) {
            Fail(error, "line " + std::to_string(lineNumber) + ": the years must rise: " + line);
            return std::nullopt;
        }
        lastYear = static_cast<int>(*year);
        // Because years strictly rise, the year just stored is also the highest so far.
        // LimitForDate relies on the last entry being the latest year.
        table.limits_[lastYear] = static_cast<double>(*limit);
    }
    // lineNumber 0 means getline read nothing at all. Any other count means the file held only the
    // header and blank lines.
    if (table.limits_.empty()) {
        Fail(error, lineNumber == 0 ? "the file is empty" : "the file holds no limits");
        return std::nullopt;
    }
    return table;
}

std::optional<CarLimitTable> CarLimitTable::Load(const std::filesystem::path& path, std::string* error) {
    // Opened in binary so carriage returns reach Parse, which strips them.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Fail(error, "cannot open " + path.string());
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // Catches a read failure that happens after the file opened.
    if (in.bad()) {
        Fail(error, "cannot read " + path.string());
        return std::nullopt;
    }
    std::string reason;
    auto table = Parse(text.str(), &reason);
    // The path is put in front of Parse's reason so the message names the file.
    if (!table) Fail(error, path.string() + ", " + reason);
    return table;
}

std::optional<double> CarLimitTable::LimitOfYear(int incomeYear) const {
    const auto found = limits_.find(incomeYear);
    if (found == limits_.end()) return std::nullopt;
    return found->second;
}

std::optional<CarLimitLookup> CarLimitTable::LimitForDate(const CivilDate& date) const {
    if (limits_.empty()) return std::nullopt;
    const int year = IncomeYearOf(date);
    // On an exact match, the requested year and the year used are the same.
    if (const auto limit = LimitOfYear(year)) return CarLimitLookup{year, year, *limit, CarLimitMatch::IncomeYear};
    // A date after the last year uses the latest limit but reports both years. For example, asking
    // for 2026 with a table ending in 2024 gives year 2026, year used 2024, and LatestPublished.
    if (year > LastYear()) {
        const auto& [lastYear, lastLimit] = *limits_.rbegin();
        return CarLimitLookup{year, lastYear, lastLimit, CarLimitMatch::LatestPublished};
    }
    // Before the first year, or a year missing inside the table: no figure applies.
    return std::nullopt;
}

std::optional<CarLimitLookup> CarLimitTable::LimitForDateText(const std::string& text,
                                                              const DateSettings& settings) const {
    // Text that fails IsValidDate gives no result. Otherwise the normalised form is parsed rather
    // than the raw entry.
    if (!IsValidDate(text, settings)) return std::nullopt;
    const auto date = ParseDate(NormaliseDate(text, settings), settings);
    if (!date) return std::nullopt;
    return LimitForDate(*date);
}

std::filesystem::path CarLimitFilePath(const DataFolders& folders) {
    // The lambda judges each candidate file. It returns empty text when the file opens, reads and
    // parses, and a reason otherwise.
    return ChooseDataFile(folders, kCarLimitFileName,
                          [](const std::filesystem::path& path) {
                              std::string error;
                              std::ifstream in(path, std::ios::binary);
                              std::ostringstream text;
                              text << in.rdbuf();
                              // !in after the read also covers a file that never opened.
                              if (!in || in.bad()) return std::string("it cannot be read");
                              return CarLimitTable::Parse(text.str(), &error) ? std::string() : error;
                          })
        .path;
}

double DefaultLuxuryLimit(const CarLimitTable* table, const std::string& sessionDate, const DateSettings& settings) {
    // No table, an invalid session date, and an income year before the first or missing from the
    // table all give kFixedLuxuryLimit.
    if (!table) return kFixedLuxuryLimit;
    const auto found = table->LimitForDateText(sessionDate, settings);
    return found ? found->limit : kFixedLuxuryLimit;
}

}  // namespace kaltor

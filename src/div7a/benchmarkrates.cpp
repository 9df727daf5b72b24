/*
 * Turns the text of the benchmark rate file into a BenchmarkRateTable, or into a message saying
 * why the file is refused. LoadBenchmarkRates reads the file's bytes and passes them to
 * ParseBenchmarkRates. The parser checks the header, then checks each line through SplitCsvLine,
 * ReadRate and the year rules, and stops at the first bad line. The table keeps its rates sorted
 * by year with one entry a year, which Find's binary search relies on. BenchmarkRatesPath uses the
 * loader as the test that ChooseDataFile applies to each candidate copy of the file.
 */
#include "div7a/benchmarkrates.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "div7a/div7acase.h"
#include "shell/codepage.h"
#include "shell/datafiles.h"
#include "shell/numbers.h"

namespace kaltor {

namespace {

// Fields of one comma-separated line; a quoted field may hold commas and doubled quotes.
// Nothing when a quote is left open or text follows a closing quote.
std::optional<std::vector<std::string>> SplitCsvLine(const std::string& line) {
    // Example: 2024,"8.77",no,"a, b" gives the fields 2024, 8.77, no and a, b. Unquoted fields
    // keep their blanks, so callers trim them.
    std::vector<std::string> fields;
    std::size_t i = 0;
    for (;;) {
        std::string field;
        if (i < line.size() && line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                if (line[i] == '"') {
                    // A doubled quote inside a quoted field stands for one quote, so "say ""x"""
                    // gives say "x".
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                field += line[i++];
            }
            if (!closed) return std::nullopt;
            // After the closing quote only a comma or the end of the line may follow, so "ab"c is
            // refused.
            if (i < line.size() && line[i] != ',') return std::nullopt;
        } else {
            const std::size_t comma = line.find(',', i);
            field = line.substr(i, comma == std::string::npos ? std::string::npos : comma - i);
            i = comma == std::string::npos ? line.size() : comma;
        }
        fields.push_back(field);
        if (i >= line.size()) break;
        ++i;  // the comma
        // A trailing comma adds an empty last field, so "a," has two fields. An empty line gives
        // one empty field.
        if (i == line.size()) {
            fields.emplace_back();
            break;
        }
    }
    return fields;
}

bool AllDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<float> ReadRate(const std::string& text) {
    // Exponent forms such as 1e1 are refused even where IsNumeric would accept them. The text is
    // trimmed before from_chars, which must consume all of it.
    if (text.empty() || !IsNumeric(text) || text.find_first_of("eE") != std::string::npos) return std::nullopt;
    float value = 0;
    const std::string t = Trim(text);
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
    // The rate must lie strictly between 0 and 100. The negated comparisons also turn away NaN.
    if (!std::isfinite(value) || !(value > 0) || !(value < 100)) return std::nullopt;
    return value;
}

}  // namespace

BenchmarkRateTable::BenchmarkRateTable(std::vector<BenchmarkRate> rates) {
    // The stable sort keeps the input order among equal years, so the loop below keeps the last
    // one: 2024(a), 2023, 2024(b) ends as 2023, 2024(b).
    std::stable_sort(rates.begin(), rates.end(),
                     [](const BenchmarkRate& a, const BenchmarkRate& b) { return a.yearEnd < b.yearEnd; });
    for (BenchmarkRate& rate : rates) {
        if (!rates_.empty() && rates_.back().yearEnd == rate.yearEnd) {
            rates_.back() = std::move(rate);
        } else {
            rates_.push_back(std::move(rate));
        }
    }
}

const BenchmarkRate* BenchmarkRateTable::Find(int yearEnd) const {
    // Binary search over the year-sorted vector the constructor builds, which holds one entry a
    // year. The returned pointer lasts only as long as the table is unchanged.
    const auto it = std::lower_bound(rates_.begin(), rates_.end(), yearEnd,
                                     [](const BenchmarkRate& rate, int year) { return rate.yearEnd < year; });
    return it != rates_.end() && it->yearEnd == yearEnd ? &*it : nullptr;
}

// The index is turned into its year end by YearEndOfIndex before the lookup.
const BenchmarkRate* BenchmarkRateTable::FindIndex(int yearIndex) const { return Find(YearEndOfIndex(yearIndex)); }

std::vector<int> BenchmarkRateTable::OfferedYearEnds() const {
    std::vector<int> years;
    years.reserve(rates_.size());
    for (const BenchmarkRate& rate : rates_) years.push_back(rate.yearEnd);
    return years;
}

BenchmarkRatesLoad ParseBenchmarkRates(const std::string& text, const std::string& fileLabel) {
    // Builds a result with no table and only the message. Line number 0 leaves out the "line N"
    // part, for faults of the file as a whole.
    const auto refuse = [&](int lineNumber, const std::string& why) {
        BenchmarkRatesLoad load;
        load.problem = "The benchmark interest rate file " + fileLabel + " cannot be used: " +
                       (lineNumber > 0 ? "line " + std::to_string(lineNumber) + " " : std::string()) + why;
        return load;
    };
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    std::vector<BenchmarkRate> rates;
    std::set<int> years;
    bool headerSeen = false;
    while (std::getline(in, line)) {
        ++lineNumber;
        // The file is read in binary mode, so a CRLF line keeps its CR until here.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!headerSeen) {
            if (lineNumber == 1 && line.size() >= 3 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
            if (line != kBenchmarkRatesHeader)
                return refuse(lineNumber, std::string("should be the heading \"") + kBenchmarkRatesHeader + "\".");
            headerSeen = true;
            continue;
        }
        if (Trim(line).empty()) continue;
        const auto fields = SplitCsvLine(line);
        if (!fields) return refuse(lineNumber, "has a quote that is not closed.");
        if (fields->size() != 4)
            return refuse(lineNumber, "should have 4 fields (year end, rate, estimated, source) but has " +
                                          std::to_string(fields->size()) + ".");
        const std::string yearText = Trim((*fields)[0]);
        // Exactly four digits are required, which also keeps std::stoi within range. The set below
        // refuses a year that repeats.
        if (!AllDigits(yearText) || yearText.size() != 4)
            return refuse(lineNumber, "does not start with a four-digit year: \"" + PrintableText(yearText) + "\".");
        const int year = std::stoi(yearText);
        if (year < kFirstDiv7aYearEnd || year > kLatestRateYearEnd)
            return refuse(lineNumber, "gives the year " + yearText + ", outside " +
                                          std::to_string(kFirstDiv7aYearEnd) + " to " +
                                          std::to_string(kLatestRateYearEnd) + ".");
        if (!years.insert(year).second) return refuse(lineNumber, "gives the year " + yearText + " a second time.");
        const auto rate = ReadRate((*fields)[1]);
        if (!rate)
            return refuse(lineNumber, "gives the rate \"" + PrintableText((*fields)[1]) +
                                          "\", which is not a percentage above 0 and below 100.");
        // The marker is trimmed and compared without case, so " Yes" passes. The source field is
        // kept exactly as written.
        const std::string marker = ToLower(Trim((*fields)[2]));
        if (marker != "yes" && marker != "no")
            return refuse(lineNumber,
                          "marks the rate as \"" + PrintableText((*fields)[2]) + "\" where \"yes\" or \"no\" belongs.");
        rates.push_back({year, *rate, marker == "yes", (*fields)[3]});
    }
    // headerSeen stays false only when the text has no line at all, as with an empty file.
    if (!headerSeen) return refuse(0, "it is empty.");
    if (rates.empty()) return refuse(0, "it holds no rates.");
    BenchmarkRatesLoad load;
    load.table = BenchmarkRateTable(std::move(rates));
    return load;
}

BenchmarkRatesLoad LoadBenchmarkRates(const std::filesystem::path& path) {
    // Binary mode hands the parser the raw bytes. The label is converted to code page 1252 for the
    // messages.
    std::ifstream in(path, std::ios::binary);
    const std::string label = Utf8ToCp1252(path.string());
    if (!in) {
        BenchmarkRatesLoad load;
        load.problem = "The benchmark interest rate file " + label + " cannot be read.";
        return load;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // bad() catches a failure during the copy. An empty file ends as empty text, which the parser
    // refuses as empty.
    if (in.bad()) {
        BenchmarkRatesLoad load;
        load.problem = "The benchmark interest rate file " + label + " cannot be read.";
        return load;
    }
    return ParseBenchmarkRates(text.str(), label);
}

std::filesystem::path BenchmarkRatesPath(const std::filesystem::path& userDataDirectory,
                                         const std::filesystem::path& programDirectory) {
    return ChooseDataFile({programDirectory, userDataDirectory}, kBenchmarkRatesFileName,
                          [](const std::filesystem::path& path) {
                              const BenchmarkRatesLoad load = LoadBenchmarkRates(path);
                              if (load.table) return std::string();
                              // The reason alone: the refusal names the file itself.
                              const std::string lead = " cannot be used: ";
                              const std::size_t at = load.problem.find(lead);
                              return at == std::string::npos ? load.problem : load.problem.substr(at + lead.size());
                          })
        .path;
}

}  // namespace kaltor

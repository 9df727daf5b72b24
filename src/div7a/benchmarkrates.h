#pragma once
// The Division 7A benchmark interest rates, one a year, read from the rate file that the
// program ships (a user's copy in the user data folder is read first when present, so the
// next year's rate is a one-line change with no new release).
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kaltor {

constexpr const char* kBenchmarkRatesFileName = "DIV7ARATES.CSV";
constexpr const char* kBenchmarkRatesHeader = "year_end,rate_percent,estimated,source";
// Years the file may give: the stored indexes start at 1997.
constexpr int kLatestRateYearEnd = 2199;

struct BenchmarkRate {
    int yearEnd = 0;         // the income year ending 30 June of this year
    float rate = 0;          // percent; kept in single precision as it always was
    bool estimated = false;  // not yet published: "Estimated" beside it
    std::string source;

    friend bool operator==(const BenchmarkRate&, const BenchmarkRate&) = default;
};

class BenchmarkRateTable {
public:
    BenchmarkRateTable() = default;
    // Sorted by year; a later entry for a year replaces an earlier one.
    explicit BenchmarkRateTable(std::vector<BenchmarkRate> rates);

    const BenchmarkRate* Find(int yearEnd) const;
    const BenchmarkRate* FindIndex(int yearIndex) const;
    // Whether the year's rate is marked as an estimate ("Estimated" beside it).
    bool IsEstimated(int yearEnd) const {
        const BenchmarkRate* rate = Find(yearEnd);
        return rate && rate->estimated;
    }
    // The years with a rate, ascending: what the year lists offer.
    std::vector<int> OfferedYearEnds() const;
    bool Empty() const { return rates_.empty(); }
    int FirstYearEnd() const { return rates_.empty() ? 0 : rates_.front().yearEnd; }
    int NewestYearEnd() const { return rates_.empty() ? 0 : rates_.back().yearEnd; }
    const std::vector<BenchmarkRate>& Rates() const { return rates_; }

private:
    std::vector<BenchmarkRate> rates_;
};

struct BenchmarkRatesLoad {
    std::optional<BenchmarkRateTable> table;
    std::string problem;  // why the file was refused, for the user
};

// Reads the text of a rate file: the header line, then "year,rate,estimated,source" with
// the year ending 30 June (1997 or later), the rate in percent (above 0 and below 100),
// "yes" or "no" and the source (quoted when it holds commas). Years may be missing but
// not repeated. `fileLabel` names the file in the message.
BenchmarkRatesLoad ParseBenchmarkRates(const std::string& text, const std::string& fileLabel);
BenchmarkRatesLoad LoadBenchmarkRates(const std::filesystem::path& path);

// The user's copy of the rate file when there is one that reads without a fault, else the
// shipped one (ChooseDataFile).
std::filesystem::path BenchmarkRatesPath(const std::filesystem::path& userDataDirectory,
                                         const std::filesystem::path& programDirectory);

}  // namespace kaltor

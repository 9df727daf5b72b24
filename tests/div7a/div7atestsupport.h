#pragma once
// Cases, the shipped rate table and a scratch folder for the Division 7A tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "div7a/benchmarkrates.h"
#include "div7a/div7acase.h"
#include "shell/dates.h"

namespace kaltor::testing {

inline std::filesystem::path SourcePath(const std::string& relative) {
    return std::filesystem::path(KALTOR_SOURCE_DIR) / relative;
}

// The rate file KALTOR ships.
inline const BenchmarkRateTable& ShippedRates() {
    static const BenchmarkRateTable table = [] {
        BenchmarkRatesLoad load = LoadBenchmarkRates(SourcePath("data/DIV7ARATES.CSV"));
        EXPECT_TRUE(load.problem.empty()) << load.problem;
        return load.table.value_or(BenchmarkRateTable{});
    }();
    return table;
}

struct Movement {
    CivilDate date;
    double amount;
};

// A case typed as the window takes it: the years chosen, the term and the opening balance
// entered, then each movement's date and amount committed in turn.
inline Div7aCase TypedCase(int startYear, int currentYear, int term, double openingBalance,
                           const std::vector<Movement>& movements = {},
                           const BenchmarkRateTable& rates = ShippedRates()) {
    Div7aCase entity;
    entity.startYearIndex = IndexOfYearEnd(startYear);
    SelectCurrentYear(entity, IndexOfYearEnd(currentYear), rates);
    entity.originalTerm = term;
    CommitOpeningBalance(entity, openingBalance);
    int row = 1;
    for (const Movement& movement : movements) {
        entity.rows[static_cast<std::size_t>(row)].date = Div7aDayNumber(movement.date);
        CommitAmount(entity, row, movement.amount);
        AdvanceAfterAmount(entity, row);
        ++row;
    }
    return entity;
}

// A fresh folder per test, removed afterwards.
class ScratchFolder {
public:
    ScratchFolder() {
        std::random_device seed;
        std::ostringstream name;
        name << "kaltor-div7a-" << std::hex << seed() << seed();
        path_ = std::filesystem::temp_directory_path() / name.str();
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    static void Write(const std::filesystem::path& file, const std::string& bytes) {
        std::ofstream out(file, std::ios::binary);
        out << bytes;
    }
    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Names of everything in the folder, sorted.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path path_;
};

}  // namespace kaltor::testing

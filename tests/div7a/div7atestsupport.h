#pragma once
// Cases and the shipped rate table for the Division 7A tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "div7a/benchmarkrates.h"
#include "div7a/div7acase.h"
#include "shell/dates.h"
#include "tempdir.h"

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

}  // namespace kaltor::testing

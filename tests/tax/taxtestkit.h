#pragma once
// Shared by the tax tests: where the fixtures, the shipped data and the published
// reference tables are, a reader for the reference CSV files, and case builders.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "calculators/selftest.h"
#include "tax/taxcase.h"
#include "tempdir.h"

namespace kaltor::testing {

inline std::string FixtureDir(const std::string& name) {
    return std::string(KALTOR_SOURCE_DIR) + "/tests/tax/fixtures/" + name;
}
inline std::string ShippedDataDir() { return std::string(KALTOR_SOURCE_DIR) + "/data"; }
inline std::string ReferencePaygDir() { return std::string(KALTOR_REFERENCE_DIR) + "/payg"; }

// A CSV file as rows of fields, the header left out; double quotes group a field that
// holds commas.
inline CsvRows ReadCsv(const std::string& path) {
    const std::optional<CsvRows> rows = ReadCsvRows(path);
    EXPECT_TRUE(rows.has_value()) << "cannot read " << path
                                  << " (the published reference figures; configure with -DKALTOR_REFERENCE_DIR=...)";
    return rows.value_or(CsvRows{});
}

// A published coefficient ("0.3477", "-1.9003") in ten-thousandths, exactly.
inline std::int64_t TenThousandths(const std::string& text) { return std::llround(std::stod(text) * 10000); }

// The band of a published schedule for whole weekly earnings: y = a x - b with
// x = earnings + 0.99, held as millionths of a dollar so that halves are exact.
struct PublishedBand {
    std::int64_t lessThan = -1;  // -1 for the open top band
    std::int64_t a = 0, b = 0;   // ten-thousandths
};
using PublishedSchedule = std::map<int, std::vector<PublishedBand>>;  // by scale; scale 4: resident, foreign

inline PublishedSchedule ReadSchedule(const std::string& path) {
    PublishedSchedule schedule;
    for (const auto& row : ReadCsv(path)) {
        const int scale = std::stoi(row.at(0));
        PublishedBand band;
        if (scale == 4) {
            band.a = TenThousandths(row.at(2));
        } else {
            band.lessThan = row.at(1).empty() ? -1 : std::stoll(row.at(1));
            band.a = TenThousandths(row.at(2));
            band.b = TenThousandths(row.at(3));
        }
        schedule[scale].push_back(band);
    }
    return schedule;
}

// y in millionths for whole weekly earnings w: the first band whose limit w is under.
inline std::int64_t PublishedMillionths(const std::vector<PublishedBand>& bands, std::int64_t weekly) {
    const std::int64_t x100 = weekly * 100 + 99;
    for (const PublishedBand& band : bands) {
        if (band.lessThan < 0 || weekly < band.lessThan) return band.a * x100 - band.b * 100;
    }
    return 0;
}

// Whole dollars, half up (the ATO's rounding of a withholding amount).
inline std::int64_t HalfUpDollars(std::int64_t millionths) {
    const std::int64_t shifted = millionths + 500000;
    return shifted >= 0 ? shifted / 1000000 : -((-shifted + 999999) / 1000000);
}

inline TaxCase WeeklyCase(int year, double income) {
    TaxCase taxCase;
    taxCase.taxYear = static_cast<short>(year);
    taxCase.periodIncome = income;
    taxCase.frequencyCode = PayFrequency::Weekly;
    return taxCase;
}

// Whether a figure is a whole number of 5 cents.
inline bool FiveCentMultiple(double value) {
    const double units = value * 20;
    return std::fabs(units - std::round(units)) < 1e-7;
}

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace kaltor::testing

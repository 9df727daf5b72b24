/*
 * Checks the Division 7A benchmark interest rate table. The shipped CSV must match byte for byte
 * what the generator script writes. ParseBenchmarkRates must accept estimates, quoted sources and
 * blank lines, and refuse a malformed file with a message naming the file, the line and the
 * reason. BenchmarkRatesPath must prefer a usable copy in the user's folder over the program's.
 * Shipped rates come from ShippedRates, a cached load of the shipped file.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "div7a/benchmarkrates.h"
#include "div7a/div7acase.h"
#include "div7atestsupport.h"

namespace kaltor {
namespace {

using testing::ShippedRates;
using testing::SourcePath;

// Runs the generator through the shell into a temporary file; a non-zero exit fails before any
// comparison.
TEST(BenchmarkRateFile, ShippedFileIsTheGeneratorsOutput) {
    TempDir folder;
    const std::filesystem::path out = folder / "generated.csv";
    const std::string command =
        "sh '" + SourcePath("tools/gen-div7a-rates.sh").string() + "' > '" + out.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string generated = TempDir::Read(out);
    // An empty result fails here, so a script that writes nothing is caught before the comparison.
    ASSERT_FALSE(generated.empty());
    EXPECT_EQ(generated, TempDir::Read(SourcePath("data/DIV7ARATES.CSV")))
        << "run tools/gen-div7a-rates.sh > data/DIV7ARATES.CSV";
}

// The script is given a source it refuses: it must exit non-zero and leave out.csv empty. The
// shell creates that file through the redirection, so "writes nothing" means empty here, not
// absent. The script's complaint is sent to /dev/null.
TEST(BenchmarkRateFile, GeneratorRefusesAMalformedSourceAndWritesNothing) {
    TempDir folder;
    TempDir::Write(folder / "bad.csv",
                   "year_ending_30_june,rate_percent,source\n1999,6.70,\"TD 98/21\"\n2001,7.80,\"TD 2001/1\"\n");
    const std::string command = "sh '" + SourcePath("tools/gen-div7a-rates.sh").string() + "' '" +
                                (folder / "bad.csv").string() + "' > '" + (folder / "out.csv").string() +
                                "' 2>/dev/null";
    EXPECT_NE(std::system(command.c_str()), 0);
    EXPECT_EQ(TempDir::Read(folder / "out.csv"), "");
}

// Rates as the ATO published them (TD 98/21 to TD 2017/17, then the ATO's rate page),
// with 2025-26 and 2026-27 from the secondary copies named in data/SOURCES.md.
TEST(BenchmarkRateFile, ShippedTableRunsFrom1997ToTheNewestPublishedYear) {
    // 31 year ends from 1997 to 2027 inclusive leave no year out.
    const BenchmarkRateTable& rates = ShippedRates();
    const std::vector<int> years = rates.OfferedYearEnds();
    ASSERT_EQ(years.size(), 31u);
    EXPECT_EQ(years.front(), 1997);
    EXPECT_EQ(years.back(), 2027);
    const std::array<std::pair<int, float>, 8> published = {{
        {1997, 7.0f}, {1998, 7.0f}, {1999, 6.7f}, {2016, 5.45f},
        {2017, 5.40f},  // TD 2016/11; 5.45 is the year before
        {2024, 8.27f}, {2026, 8.37f}, {2027, 8.77f},
    }};
    for (const auto& [year, rate] : published) {
        ASSERT_NE(rates.Find(year), nullptr) << year;
        EXPECT_EQ(rates.Find(year)->rate, rate) << year;
    }
    // Every shipped rate is a published one, with its source filled in.
    for (const BenchmarkRate& rate : rates.Rates()) {
        EXPECT_FALSE(rate.estimated) << rate.yearEnd;
        EXPECT_FALSE(rate.source.empty()) << rate.yearEnd;
    }
    // Indexes count year ends from 1997 as 0, so index 30 is 1997 + 30 = 2027.
    EXPECT_EQ(rates.FindIndex(30), rates.Find(2027));
}

// The lines come with CRLF ends, a blank line and years out of order. Inside the quoted source, a
// doubled quote reads as one. "YES" counts as an estimate in any letter case.
TEST(BenchmarkRateFile, ReadsEstimatesAndGapsAndLeavesUnratedYearsOut) {
    const BenchmarkRatesLoad load = ParseBenchmarkRates(
        "year_end,rate_percent,estimated,source\r\n"
        "2026,8.37,no,\"ATO, \"\"quoted\"\"\"\r\n"
        "2028,9.10,YES,next year's guess\r\n"
        "\r\n"
        "2027,8.77,no,ATO\r\n",
        "test");
    ASSERT_TRUE(load.table) << load.problem;
    // Offered years come back sorted, although the file gives 2028 before 2027.
    EXPECT_EQ(load.table->OfferedYearEnds(), (std::vector<int>{2026, 2027, 2028}));
    EXPECT_EQ(load.table->Find(2026)->source, "ATO, \"quoted\"");
    EXPECT_TRUE(load.table->Find(2028)->estimated);
    EXPECT_FALSE(load.table->Find(2027)->estimated);
    // A year with no line of its own gives nullptr rather than a neighbouring rate.
    EXPECT_EQ(load.table->Find(2025), nullptr);
}

// Each case checks only a key phrase of its message, but every message must start by naming the
// file and saying it cannot be used. A rate must lie strictly between 0 and 100, and a year
// between 1997 and 2199.
TEST(BenchmarkRateFile, RefusesAMalformedFileSayingWhereAndWhy) {
    const std::string header = "year_end,rate_percent,estimated,source\n";
    struct Case {
        const char* name;
        std::string text;
        const char* says;
    };
    const Case cases[] = {
        {"empty", "", "it is empty"},
        {"no rates", header, "it holds no rates"},
        {"wrong header", "year,rate\n2016,5.45,no,x\n", "line 1 should be the heading"},
        {"rate not a number", header + "2016,5.4x,no,x\n", "line 2 gives the rate \"5.4x\""},
        {"rate zero", header + "2016,0,no,x\n", "not a percentage above 0 and below 100"},
        {"rate too high", header + "2016,100,no,x\n", "not a percentage above 0 and below 100"},
        {"two-digit year", header + "16,5.45,no,x\n", "does not start with a four-digit year"},
        {"before 1997", header + "1996,7,no,x\n", "outside 1997 to 2199"},
        {"repeated year", header + "2016,5.45,no,x\n2016,5.45,no,x\n", "line 3 gives the year 2016 a second time"},
        {"bad marker", header + "2016,5.45,maybe,x\n", "marks the rate as \"maybe\""},
        {"missing source", header + "2016,5.45,no\n", "should have 4 fields"},
        {"open quote", header + "2016,5.45,no,\"x\n", "a quote that is not closed"},
        // A terminal's escapes in the file reach the message as "?", as in a case file.
        {"escape in the rate", header + "2016,\x1b[2J5,no,x\n", "gives the rate \"?[2J5\""},
        {"escape in the year", header + "\x1b]0;x\x07,5,no,x\n", "four-digit year: \"?]0;x?\""},
        {"escape in the marker", header + "2016,5.45,\x1b[31m,x\n", "marks the rate as \"?[31m\""},
    };
    for (const Case& c : cases) {
        const BenchmarkRatesLoad load = ParseBenchmarkRates(c.text, "RATES.CSV");
        EXPECT_FALSE(load.table) << c.name;
        EXPECT_NE(load.problem.find("The benchmark interest rate file RATES.CSV cannot be used: "), std::string::npos)
            << c.name << ": " << load.problem;
        EXPECT_NE(load.problem.find(c.says), std::string::npos) << c.name << ": " << load.problem;
        // Escape and bell bytes from the file are replaced, so none reaches the message.
        EXPECT_EQ(load.problem.find_first_of("\x1b\x07"), std::string::npos) << c.name;
    }
    // A file that cannot be opened gets a message of its own, ending "cannot be read.", not the
    // "cannot be used" form.
    const BenchmarkRatesLoad missing = LoadBenchmarkRates("/nonexistent/kaltor/DIV7ARATES.CSV");
    EXPECT_FALSE(missing.table);
    EXPECT_EQ(missing.problem, "The benchmark interest rate file /nonexistent/kaltor/DIV7ARATES.CSV cannot be read.");
}

// Choosing a path reads the user's copy: a missing copy, or one holding no rate, falls back to the
// program's file.
TEST(BenchmarkRateFile, TheUsersCopyIsReadBeforeTheShippedOne) {
    TempDir user, program;
    EXPECT_EQ(BenchmarkRatesPath(user.Path(), program.Path()), program / kBenchmarkRatesFileName);
    TempDir::Write(user / kBenchmarkRatesFileName, "year_end,rate_percent,estimated,source\n2028,9.00,yes,mine\n");
    EXPECT_EQ(BenchmarkRatesPath(user.Path(), program.Path()), user / kBenchmarkRatesFileName);
    // A copy that cannot be used (no rate at all) is passed over for the shipped one.
    TempDir::Write(user / kBenchmarkRatesFileName, "year_end,rate_percent,estimated,source\n");
    EXPECT_EQ(BenchmarkRatesPath(user.Path(), program.Path()), program / kBenchmarkRatesFileName);
    // An empty user folder path also gives the program's file.
    EXPECT_EQ(BenchmarkRatesPath({}, program.Path()), program / kBenchmarkRatesFileName);
}

}  // namespace
}  // namespace kaltor

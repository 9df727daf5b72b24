/*
 * Checks the car limit table from end to end. The shipped data file must equal what the shell
 * generator makes from the reference CSV, the generator must refuse malformed sources, and the
 * parsed table must give each date the limit of its income year. The lookup tests share one table,
 * loaded once per suite from the shipped file. The rest cover typed dates, the lease calculator
 * default, how income years are numbered, and how Parse and Load refuse bad input.
 */
#include <gtest/gtest.h>

#include <stdio.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "leasing/carlimittable.h"
#include "tempdir.h"

namespace kaltor {
namespace {

// The root of the source tree comes from the build; the generator, its reference CSV and the
// shipped data file are all found under it.
const std::filesystem::path kSourceDir = KALTOR_SOURCE_DIR;

// Binary reading compares line endings byte for byte, and a file that cannot be opened reads as
// empty.
std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct CommandOutput {
    std::string out;
    int exitCode = -1;
};

// Collects only standard output, in 4096-byte reads until fread returns 0; exitCode stays -1 if
// popen fails or the command did not exit normally.
CommandOutput RunCommand(const std::string& command) {
    CommandOutput result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Running the script through sh means it need not be executable.
std::string Generator() { return "sh '" + (kSourceDir / "tools/gen-carlimit.sh").string() + "'"; }

TEST(CarLimitDataTest, ShippedFileIsTheGeneratorsOutput) {
    const std::filesystem::path source = kSourceDir / "tools/reference/refdata/car_limits.csv";
    const CommandOutput generated = RunCommand(Generator() + " '" + source.string() + "' 2>/dev/null");
    ASSERT_EQ(generated.exitCode, 0);
    EXPECT_EQ(generated.out, FileBytes(kSourceDir / "data" / kCarLimitFileName));
}

TEST(CarLimitDataTest, GeneratorRefusesAMalformedSource) {
    const TempDir dir;
    const std::string header = "year_ending,limit,source\n";
    const std::pair<const char*, std::string> sources[] = {
        {"another header", "year,limit\n2001,55134\n"},
        {"a limit with a comma", header + "2001,\"55,134\",x\n"},
        {"years out of order", header + "2002,55134,x\n2001,55134,x\n"},
        {"no rows", header},
    };
    for (const auto& [name, text] : sources) {
        SCOPED_TRACE(name);
        const std::filesystem::path source = dir.Path() / "source.csv";
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the generator reads it; each case overwrites the same path.
        std::ofstream(source, std::ios::binary) << text;
        const CommandOutput generated = RunCommand(Generator() + " '" + source.string() + "' 2>/dev/null");
        EXPECT_NE(generated.exitCode, 0);
        // A refused source must write nothing to standard output, so no partial table comes out.
        EXPECT_EQ(generated.out, "");
    }
}

class CarLimitLookupTest : public ::testing::Test {
protected:
    // Loaded once for the whole suite, so every lookup test reads the same table; if loading
    // fails, the error text is printed.
    static void SetUpTestSuite() {
        std::string error;
        table_ = CarLimitTable::Load(kSourceDir / "data" / kCarLimitFileName, &error);
        ASSERT_TRUE(table_) << error;
    }
    static const CarLimitTable& Table() { return *table_; }
    static inline std::optional<CarLimitTable> table_;
};

TEST_F(CarLimitLookupTest, LimitOfTheIncomeYearOfADate) {
    struct Case {
        CivilDate date;
        double limit;
        const char* source;
    };
    const Case cases[] = {
        {{2024, 7, 1}, 69674, "a lease starting 01/07/2024: 2024-25, the ATO table as given by allanhall.com.au"},
        {{2012, 7, 1}, 57466, "a lease starting 01/07/2012: the 2012-13 limit, TD 2012/16"},
        {{2003, 7, 2}, 57009, "ATO TD 2003/18: a car bought on 2 July 2003 is limited to $57,009"},
        {{2015, 7, 15}, 57466, "ATO TD 2015/16: Laura's car bought in July 2015, cost reduced to $57,466"},
        {{2023, 7, 1}, 68108, "ATO Tax, super + you course: a car bought in July 2023, limit $68,108"},
        {{2025, 9, 30}, 69674, "ATO newsroom: the car limit for 2025-26 is $69,674"},
        {{2024, 6, 30}, 68108, "the last day of 2023-24 still takes that year's limit"},
        {{2000, 7, 1}, 55134, "the first day of the table's first year, 2000-01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const auto found = Table().LimitForDate(c.date);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->limit, c.limit);
        EXPECT_EQ(found->match, CarLimitMatch::IncomeYear);
        // A date inside the table takes its own year's row: 1 July 2024 falls in income year 2025,
        // whose limit is 69674.
        EXPECT_EQ(found->tableYear, found->incomeYear);
    }
}

TEST_F(CarLimitLookupTest, DatesOutsideTheTable) {
    // No limit was published for 2026-27 when the table was made: the latest one stands in, marked.
    const auto later = Table().LimitForDate({2026, 7, 1});
    ASSERT_TRUE(later);
    EXPECT_EQ(later->incomeYear, 2027);
    EXPECT_EQ(later->tableYear, 2026);
    EXPECT_EQ(later->limit, 69674);
    EXPECT_EQ(later->match, CarLimitMatch::LatestPublished);

    // Before the table there is no fallback, because 30 June 2000 falls in income year 2000, one
    // year before FirstYear.
    EXPECT_FALSE(Table().LimitForDate({2000, 6, 30}));
    EXPECT_EQ(Table().FirstYear(), 2001);
    EXPECT_EQ(Table().LastYear(), 2026);
}

TEST_F(CarLimitLookupTest, TypedDates) {
    const DateSettings dayFirst = DateSettingsFor('d');
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"01/07/2024", 69674}, {"010724", 69674}, {"1/7/12", 57466}, {"30/06/2012", 57466},
        {"31/02/2012", std::nullopt}, {"", std::nullopt}, {"July 2012", std::nullopt},
    };
    // Text is parsed in the given date order; digit-only and two-digit-year forms are accepted,
    // while an impossible day, empty text or words give no limit.
    for (const auto& [text, limit] : cases) {
        const auto found = Table().LimitForDateText(text, dayFirst);
        EXPECT_EQ(found ? std::optional<double>(found->limit) : std::nullopt, limit) << text;
    }
    const DateSettings monthFirst = DateSettingsFor('m');
    EXPECT_EQ(Table().LimitForDateText("07/01/2024", monthFirst)->limit, 69674);
}

TEST_F(CarLimitLookupTest, LeaseCalculatorDefault) {
    const DateSettings dayFirst = DateSettingsFor('d');
    // The default is the limit of the date's income year, or the latest one past the table; an
    // empty date, a date before the table and a missing table all give 57466.
    EXPECT_EQ(DefaultLuxuryLimit(&Table(), "13/12/2026", dayFirst), 69674);  // past the table: the latest
    EXPECT_EQ(DefaultLuxuryLimit(&Table(), "01/07/2024", dayFirst), 69674);
    EXPECT_EQ(DefaultLuxuryLimit(&Table(), "30/06/2024", dayFirst), 68108);
    EXPECT_EQ(DefaultLuxuryLimit(&Table(), "01/07/1999", dayFirst), 57466);   // before the table
    EXPECT_EQ(DefaultLuxuryLimit(&Table(), "", dayFirst), 57466);
    EXPECT_EQ(DefaultLuxuryLimit(nullptr, "01/07/2024", dayFirst), 57466);   // no table could be read
}

TEST(CarLimitTableTest, IncomeYearEndsOnThirtiethJune) {
    // An income year is numbered by the year it ends in on 30 June, so the number changes between
    // 30 June and 1 July.
    EXPECT_EQ(IncomeYearOf({2024, 6, 30}), 2024);
    EXPECT_EQ(IncomeYearOf({2024, 7, 1}), 2025);
    EXPECT_EQ(IncomeYearOf({2024, 1, 1}), 2024);
    EXPECT_EQ(IncomeYearOf({2024, 12, 31}), 2025);
}

TEST(CarLimitTableTest, ParseRefusesBadFilesWhole) {
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    };
    const std::string header = std::string(kCarLimitFileHeader) + "\n";
    const Case cases[] = {
        {"empty", "", "the file is empty"},
        {"header only", header, "the file holds no limits"},
        {"no header", "2001,55134\n", "line 1: the header"},
        {"letters", header + "2001,55134\n2002,55k34\n", "line 3: not a year and a whole-dollar limit: 2002,55k34"},
        {"negative", header + "2001,-5\n", "line 2: not a year"},
        {"no comma", header + "2001 55134\n", "line 2: not a year"},
        {"falling years", header + "2002,1\n2001,1\n", "line 3: the years must rise"},
        {"repeated year", header + "2001,1\n2001,2\n", "line 3: the years must rise"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(CarLimitTable::Parse(c.text, &error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }

    // CRLF endings and a blank line are accepted, and 2002 is left out on purpose: 1 July 2001
    // falls in income year 2002, which sits in that gap.
    const auto crlf = CarLimitTable::Parse(std::string(kCarLimitFileHeader) + "\r\n2001,55134\r\n\r\n2003,57009\r\n");
    ASSERT_TRUE(crlf);
    EXPECT_EQ(crlf->LimitOfYear(2001), 55134);
    EXPECT_EQ(crlf->LimitOfYear(2003), 57009);
    // A year missing inside the table has no limit, rather than a neighbour's.
    EXPECT_FALSE(crlf->LimitForDate({2001, 7, 1}));
}

TEST(CarLimitTableTest, LoadNamesTheFile) {
    std::string error;
    // A failed load names the path in its error, and CarLimitFilePath appends CARLIMIT.CSV to the
    // data directory.
    EXPECT_FALSE(CarLimitTable::Load("/nonexistent/CARLIMIT.CSV", &error));
    EXPECT_NE(error.find("/nonexistent/CARLIMIT.CSV"), std::string::npos) << error;
    EXPECT_EQ(CarLimitFilePath("/opt/kaltor/data/"), std::filesystem::path("/opt/kaltor/data/CARLIMIT.CSV"));
}

}  // namespace
}  // namespace kaltor

/*
 * Checks the column adder's totals, its printed tape, the 500-row limit, clearing, and the
 * importer that turns plain or CSV text into amounts added to the tape. Tape builds an adder from
 * amounts, an implied-decimal flag and a title. Calculation tests copy it and read total; report
 * tests run it through RunGeneralReport and compare each line with ItemLine and RuleLine, which
 * rebuild the fixed columns of the page. The import tests work at three levels:
 * ParseColumnAdderImport on text in memory, ReadColumnAdderImport on a file, and
 * ImportIntoColumnAdder, which appends to a tape and recalculates. The file tests use a per-test
 * temporary folder that SetUp empties and TearDown removes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "general/columnadder.h"
#include "general/columnadderimport.h"
#include "generalreportkit.h"
#include "shell/messages.h"

namespace kaltor {
namespace {

// With impliedDecimal each amount counts as hundredths when totalled, so 12345 adds 123.45.
ColumnAdder Tape(std::vector<double> amounts, bool implied = false, const char* title = "March petty cash") {
    ColumnAdder adder;
    adder.title = title;
    adder.impliedDecimal = implied;
    adder.amounts = std::move(amounts);
    return adder;
}

// A body line: the item number from column 15 and the amount (15 wide) from column 25,
// blank to column 79.
std::string ItemLine(const std::string& item, const std::string& amount15) {
    std::string line = std::string(14, ' ') + item;
    // 24 - line.size() needs the item to be at most 10 characters; "TOTAL" has 5.
    line += std::string(24 - line.size(), ' ') + amount15;
    // A 15-wide amount at index 24 ends at index 38, and the padding fills the line to 79
    // characters.
    return line + std::string(79 - line.size(), ' ');
}

// The 12-character rule starts at index 27, so it runs under the last 12 characters of the 15-wide
// amount field (indexes 27 to 38).
std::string RuleLine(char c) { return std::string(27, ' ') + std::string(12, c) + std::string(40, ' '); }

// Zero rows add nothing but stay in the tape, and negative amounts subtract: 100 - 40.25 + 0 =
// 59.75.
TEST(ColumnAdderTest, Totals) {
    struct Case {
        const char* name;
        ColumnAdder adder;
        double total;
    };
    const Case cases[] = {
        {"a zero row among others", Tape({100, 0, 250.5}), 350.5},
        {"implied decimal point", Tape({12345}, true), 123.45},
        {"negative amounts", Tape({100, -40.25, 0}), 59.75},
        {"one empty row", Tape({0}), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ColumnAdder adder = c.adder;
        ASSERT_EQ(CalculateColumnAdder(adder), std::nullopt);
        EXPECT_DOUBLE_EQ(adder.total, c.total);
    }
}

// Zero rows are left out and the rest numbered in order, so the 250.5 in the third row prints as
// item 2. The title becomes the fourth heading line, centred in 85 columns.
TEST(ColumnAdderTest, ReportNumbersTheNonZeroRowsAndTotalsThem) {
    const auto run = testing::RunGeneralReport<ColumnAdderReport>(kColumnAdderReportMode, kColumnAdderReportWidth,
                                                                  Tape({100, 0, 250.5}));
    EXPECT_EQ(run.width, 85);
    const std::string blank(85, ' ');
    const std::vector<std::string> heading = {
        CentredLine("Column Adder", 85),
        CentredLine("Printed on - 15/03/2024", 85),
        blank,
        CentredLine("March petty cash", 85),
        blank,
        "          Item Number            Amount      Notes",
        "          " + std::string(65, '='),
    };
    EXPECT_EQ(run.heading, heading);
    const std::vector<std::string> body = {
        ItemLine("1", "         100.00"),
        ItemLine("2", "         250.50"),
        RuleLine('-'),
        ItemLine("TOTAL", "         350.50"),
        RuleLine('='),
    };
    EXPECT_EQ(run.body, body);
}

// 12345 prints as 123.45. The 0.004 row is not printed and leaves the printed total at 123.45.
TEST(ColumnAdderTest, ReportWithTheImpliedDecimalPoint) {
    const auto run = testing::RunGeneralReport<ColumnAdderReport>(kColumnAdderReportMode, kColumnAdderReportWidth,
                                                                  Tape({12345, 0.004}, true));
    const std::vector<std::string> body = {
        ItemLine("1", "         123.45"),
        RuleLine('-'),
        ItemLine("TOTAL", "         123.45"),
        RuleLine('='),
    };
    EXPECT_EQ(run.body, body);
}

// An empty title leaves its heading line blank, and a zero total prints as a dash in the amount
// field rather than 0.00.
TEST(ColumnAdderTest, ReportOfOneEmptyRowHasOnlyTheTotal) {
    const auto run = testing::RunGeneralReport<ColumnAdderReport>(kColumnAdderReportMode, kColumnAdderReportWidth,
                                                                  Tape({0}, false, ""));
    EXPECT_EQ(run.heading[3], std::string(85, ' '));
    const std::vector<std::string> body = {RuleLine('-'), ItemLine("TOTAL", "            -  "), RuleLine('=')};
    EXPECT_EQ(run.body, body);
}

// A new adder starts with one row. AddColumnAdderRow grows it to 500, then refuses the next row
// against amount500 and leaves the size at 500.
TEST(ColumnAdderTest, TheFiveHundredAndFirstRowIsRefused) {
    ColumnAdder adder;
    ASSERT_EQ(adder.amounts.size(), 1u);
    // 499 calls take the tape from row 2 to row 500.
    for (int row = 2; row <= 500; ++row) ASSERT_EQ(AddColumnAdderRow(adder), std::nullopt) << row;
    EXPECT_EQ(AddColumnAdderRow(adder), (GeneralProblem{"Maximum of 500 Entries allowed", "amount500"}));
    EXPECT_EQ(adder.amounts.size(), 500u);

    // Only a case file can hold more; it is refused rather than cut.
    adder.amounts.push_back(7);
    // The problem names amount501, the first row past the limit.
    EXPECT_EQ(CalculateColumnAdder(adder), (GeneralProblem{"Maximum of 500 Entries allowed", "amount501"}));
}

// 1e308 + 1e308 overflows the double range. The calculation reports error 6 on amount1 as an error
// box and keeps the old total of 5.
TEST(ColumnAdderTest, ATotalBeyondTheRangeOfNumbersIsAnError) {
    ColumnAdder adder = Tape({1e308, 1e308});
    adder.total = 5;
    EXPECT_EQ(CalculateColumnAdder(adder),
              (GeneralProblem{ErrorOccurredText(6), "amount1", GeneralProblem::Box::Error, 6}));
    EXPECT_EQ(adder.total, 5);
}

// Clearing zeroes each amount in place, keeping all 3 rows, and empties the title and the total.
TEST(ColumnAdderTest, ClearKeepsTheRows) {
    ColumnAdder adder = Tape({1, 2, 3});
    ASSERT_EQ(CalculateColumnAdder(adder), std::nullopt);
    ClearColumnAdder(adder);
    EXPECT_EQ(adder.amounts, (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(adder.title, "");
    EXPECT_EQ(adder.total, 0);
}

// Plain lines give one amount each. Blank lines are skipped, and blanks, CR LF line ends, a
// leading + and a bare leading point are all accepted. A heading naming an Amount column, in any
// letter case and with blanks around it, makes the text CSV; only that column is read, and quoted
// fields may hold commas and doubled quotes.
TEST(ColumnAdderImportTest, Layouts) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<double> amounts;
    };
    const Case cases[] = {
        {"one amount a line", "100\n250.50\n-3.5\n", {100, 250.5, -3.5}},
        {"blank lines, blanks, CR LF, no last line end", "\r\n  +12 \r\n\r\n.5\r\n0.75", {12, 0.5, 0.75}},
        {"byte order mark", "\xEF\xBB\xBF" "42\n", {42}},
        {"CSV with an amount column", "Date,Description,Amount\n01/03/2024,Stamps,12.40\n02/03/2024,Milk,3.95\n",
         {12.4, 3.95}},
        {"CSV with quoted fields and the heading in another case",
         "\"Note\" , AMOUNT ,Ref\r\n\"Rent, March\",1250,A1\r\n\"Say \"\"hi\"\"\", -20 ,\n", {1250, -20}},
        {"CSV with the amount column alone", "Amount\n5\n6\n", {5, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 500 is the number of rows the tape can still take.
        const ColumnAdderImport imported = ParseColumnAdderImport(c.text, 500);
        // The streamed message is evaluated only when the assertion fails, that is when problem
        // holds a value, so the dereference always has a problem to read.
        ASSERT_EQ(imported.problem, std::nullopt) << imported.problem->message;
        EXPECT_EQ(imported.amounts, c.amounts);
    }
}

// Every refusal is a warning that gives the 1-based line of the bad text, or 0 when the file as a
// whole is at fault, and returns none of the amounts parsed before it.
TEST(ColumnAdderImportTest, AFileThatDoesNotParseNamesItsLine) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t room;
        int line;
        std::string message;
    };
    // A comma in a plain line is not taken as a decimal point, so "12,50" is refused. Control
    // characters show as ? in the quoted text. A 16-digit amount is refused.
    const Case cases[] = {
        {"a word among amounts", "100\n\n12,50\n", 500, 3, "Line 3 of the import file: \"12,50\" is not an amount"},
        {"a currency sign", "100\n$5\n", 500, 2, "Line 2 of the import file: \"$5\" is not an amount"},
        {"a control character is not shown", "1\n2\x01x\n", 500, 2,
         "Line 2 of the import file: \"2?x\" is not an amount"},
        {"too many digits", "1\n1234567890123456\n", 500, 2,
         "Line 2 of the import file: \"1234567890123456\" is not an amount"},
        {"a heading without an amount column", "Date,Value\n1,2\n", 500, 1,
         "Line 1 of the import file: no \"Amount\" column in the heading"},
        {"an unclosed quote", "Note,Amount\n\"Rent, March,1250\n", 500, 2,
         "Line 2 of the import file: a quoted field is not closed properly"},
        {"text after a closing quote", "Note,Amount\n\"Rent\" x,1250\n", 500, 2,
         "Line 2 of the import file: a quoted field is not closed properly"},
        {"a record short of the amount column", "Note,Amount\nRent,1\nMilk\n", 500, 3,
         "Line 3 of the import file: no amount in the \"Amount\" column"},
        {"an empty amount", "Amount,Note\n ,Milk\n", 500, 2,
         "Line 2 of the import file: no amount in the \"Amount\" column"},
        {"a bad amount in the column", "Note,Amount\nRent,12.5.1\n", 500, 2,
         "Line 2 of the import file: \"12.5.1\" in the \"Amount\" column is not an amount"},
        {"nothing but a heading", "Amount\n\n", 500, 0, "The import file holds no amounts"},
        {"an empty file", "", 500, 0, "The import file holds no amounts"},
        {"more rows than the tape has room for", "1\n2\n3\n", 2, 3, "Maximum of 500 Entries allowed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ColumnAdderImport imported = ParseColumnAdderImport(c.text, c.room);
        ASSERT_TRUE(imported.problem.has_value());
        EXPECT_EQ(imported.problem->message, c.message);
        EXPECT_EQ(imported.problem->box, GeneralProblem::Box::Warning);
        EXPECT_EQ(imported.problemLine, c.line);
        // A refusal never returns the amounts read before the bad line.
        EXPECT_TRUE(imported.amounts.empty());
    }
}

class ColumnAdderImportFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Named after the running test, so tests do not share files; a folder left by an earlier
        // run is removed first.
        folder_ = std::filesystem::temp_directory_path() /
                  ("kaltor-import-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path Write(const std::string& name, const std::string& text) {
        const std::filesystem::path path = folder_ / name;
        // Binary mode writes the text byte for byte, keeping CR LF and the exact size. The
        // temporary stream is closed, flushing the file, before the path is returned.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    std::filesystem::path folder_;
};

// Amounts go after the last row even when it holds 0, and the total is recalculated: 100 + 0 +
// 1.25 + 2 = 103.25.
TEST_F(ColumnAdderImportFileTest, AppendsAfterTheLastRow) {
    ColumnAdder adder = Tape({100, 0});
    ASSERT_EQ(ImportIntoColumnAdder(adder, Write("good.txt", "1.25\n2\n")), std::nullopt);
    EXPECT_EQ(adder.amounts, (std::vector<double>{100, 0, 1.25, 2}));
    EXPECT_DOUBLE_EQ(adder.total, 103.25);
}

TEST_F(ColumnAdderImportFileTest, ABadLineAddsNothing) {
    ColumnAdder adder = Tape({100, 0});
    adder.total = 100;
    const auto problem = ImportIntoColumnAdder(adder, Write("bad.csv", "Note,Amount\nRent,1250\nMilk,three\n"));
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(problem->message, "Line 3 of the import file: \"three\" in the \"Amount\" column is not an amount");
    EXPECT_EQ(adder.amounts, (std::vector<double>{100, 0}));
    EXPECT_EQ(adder.total, 100);
}

// With 499 rows there is room for one: two amounts are refused outright, while one fits and fills
// the tape to exactly 500.
TEST_F(ColumnAdderImportFileTest, ATapeWithoutRoomAddsNothing) {
    ColumnAdder adder = Tape(std::vector<double>(499, 1.0));
    const auto problem = ImportIntoColumnAdder(adder, Write("two.txt", "1\n2\n"));
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(problem->message, "Maximum of 500 Entries allowed");
    EXPECT_EQ(adder.amounts.size(), 499u);
    ASSERT_EQ(ImportIntoColumnAdder(adder, Write("one.txt", "1\n")), std::nullopt);
    EXPECT_EQ(adder.amounts.size(), 500u);
}

// A missing file gives error 53 and a folder gives error 75, both as error boxes with no field.
TEST_F(ColumnAdderImportFileTest, FilesThatCannotBeRead) {
    const GeneralProblem::Box error = GeneralProblem::Box::Error;
    const ColumnAdderImport missing = ReadColumnAdderImport(folder_ / "missing.txt", 500);
    EXPECT_EQ(missing.problem, (GeneralProblem{ErrorOccurredText(53), "", error, 53}));
    const ColumnAdderImport folder = ReadColumnAdderImport(folder_, 500);
    EXPECT_EQ(folder.problem, (GeneralProblem{ErrorOccurredText(75), "", error, 75}));

    const ColumnAdderImport large =
        ReadColumnAdderImport(Write("large.txt", std::string(kColumnAdderImportMaxBytes + 1, '\n')), 500);
    EXPECT_EQ(large.problem, (GeneralProblem{"The import file is too large (more than 1 MB)", ""}));
    const ColumnAdderImport justFits =
        ReadColumnAdderImport(Write("fits.txt", "7" + std::string(kColumnAdderImportMaxBytes - 1, '\n')), 500);
    EXPECT_EQ(justFits.problem, std::nullopt);
    EXPECT_EQ(justFits.amounts, std::vector<double>{7});
}

}  // namespace
}  // namespace kaltor

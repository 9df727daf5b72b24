#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "cgt/cpitable.h"
#include "cgttestdata.h"
#include "tempdir.h"

namespace kaltor {
namespace {

using testing::Day;

const std::string kShipped = std::string(KALTOR_SOURCE_DIR) + "/data/VUCON.DAT";

// Entry (year index n, quarter q) holds the figure (n * 10 + q) x scale, so a figure names
// its cell; a scale of 0.1 keeps every figure within the CPI window's 320.
CpiTable NumberedTable(double scale = 1) {
    CpiTable table;
    for (int n = 1; n <= CpiTable::kYears; ++n)
        for (int q = 1; q <= CpiTable::kQuarters; ++q) SetCpiFigure(table, n, q, (n * 10 + q) * scale);
    return table;
}

TEST(CpiForDate, QuarterAndYearOfTheDate) {
    const CpiTable table = NumberedTable();
    struct Case {
        const char* date;
        double figure;  // year index (year - 1949, kept within 1..100) x 10 + quarter
    };
    const Case cases[] = {
        {"31/03/2000", 511}, {"01/04/2000", 512}, {"30/06/2000", 512}, {"01/07/2000", 513},
        {"30/09/2000", 513}, {"01/10/1999", 504}, {"31/12/1999", 504}, {"01/01/1950", 11},
        {"31/12/2049", 1004},
        {"15/08/1948", 13},   // before 1950: the 1950 line
        {"01/01/2060", 1001}, // after 2049: the 2049 line
        {"01/11/2060", 1004},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        EXPECT_EQ(CpiForDate(table, Day(c.date)), c.figure);
    }
}

TEST(CpiTable, FiguresAreKeptTimesOneHundredInSinglePrecision) {
    CpiTable table;
    SetCpiFigure(table, 51, 3, 123.4);
    EXPECT_EQ(table.Entry(51, 3), 12340.0f);
    EXPECT_EQ(CpiFigure(table, 51, 3), 123.4);  // shown again as typed
    SetCpiFigure(table, 51, 4, 100.9);
    EXPECT_EQ(CpiForDate(table, Day("15/11/2000")), 100.9);
    SetCpiFigure(table, 101, 1, 5);  // outside the table: nothing stored
    EXPECT_EQ(table.Entry(101, 1), 0.0f);
}

TEST(CpiTable, WindowRules) {
    EXPECT_FALSE(CheckCpiFigure(320).has_value());
    ASSERT_TRUE(CheckCpiFigure(320.1).has_value());
    EXPECT_EQ(*CheckCpiFigure(320.1), "CPI Figure too large: Re-Enter");
    EXPECT_EQ(CpiOpeningRow(2016), 65);  // the row of 2015
    EXPECT_EQ(CpiOpeningRow(1952), 1);
    EXPECT_EQ(CpiOpeningRow(1951), 0);
    EXPECT_EQ(CpiOpeningRow(2049), 98);
    EXPECT_EQ(CpiOpeningRow(2050), 0);
}

TEST(CpiFile, SaveAndLoadAgain) {
    TempDir dir;
    const CpiTable table = NumberedTable(0.1);
    ASSERT_TRUE(SaveCpiTable(table, dir.Path() / "user").Ok());
    const std::string bytes = TempDir::Read(dir.Path() / "user" / "VUCON.DAT");
    EXPECT_EQ(bytes.substr(0, 17), "110,120,130,140\r\n");
    std::size_t lines = 0;
    for (std::size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", at + 2)) ++lines;
    EXPECT_EQ(lines, 100u);
    CpiTable back;
    ASSERT_TRUE(LoadCpiTable(dir.Path() / "user" / "VUCON.DAT", back).Ok());
    EXPECT_EQ(back, table);
}

TEST(CpiFile, LoadKeepsEntriesTheFileDoesNotHold) {
    TempDir dir;
    CpiTable table = NumberedTable();
    TempDir::Write(dir / "VUCON.DAT", "1,2,3,4\r\n5,6,7,8\r\n");
    ASSERT_TRUE(LoadCpiTable(dir / "VUCON.DAT", table).Ok());
    EXPECT_EQ(table.Entry(1, 1), 1.0f);
    EXPECT_EQ(table.Entry(2, 4), 8.0f);
    EXPECT_EQ(CpiFigure(table, 3, 1), 31);  // no line for it: kept
}

TEST(CpiFile, LoadErrors) {
    TempDir dir;
    struct Case {
        const char* name;
        std::string bytes;
        int error;
        const char* message;
    };
    const Case cases[] = {
        {"a line that ends before its fourth figure", "1,2,3,4\r\n5,6,7\r\n9,9,9,9\r\n", 62, "End of File"},
        {"a blank line", "1,2,3,4\r\n\r\n9,9,9,9\r\n", 62, "End of File"},
        {"a figure that is not a number", "1,2,3,4\r\n5,x,7,8\r\n9,9,9,9\r\n", 13,
         "An Error Has Occurred\n\nError Message 13"},
        {"a figure the CPI window refuses", "1,2,3,4\r\n5,32001,7,8\r\n9,9,9,9\r\n", 13,
         "VUCON.DAT line 2: June Quarter \"320.01\" is outside -9999999 to 320 (the file holds figures x 100)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CpiTable table = NumberedTable();
        TempDir::Write(dir / "VUCON.DAT", c.bytes);
        const CgtFileStatus status = LoadCpiTable(dir / "VUCON.DAT", table);
        EXPECT_EQ(status.errorNumber, c.error);
        EXPECT_TRUE(status.message.ends_with(c.message)) << status.message;
        EXPECT_EQ(table.Entry(1, 4), 4.0f);     // read before the fault
        EXPECT_EQ(CpiFigure(table, 2, 1), 21);  // the faulty line is not stored
        // and the lines after it are read, so that saving the table again loses none of them
        EXPECT_EQ(table.Entry(3, 1), 9.0f);
    }

    // A missing file empties the table without a message.
    CpiTable table = NumberedTable();
    const CgtFileStatus missing = LoadCpiTable(dir / "NONE.DAT", table);
    EXPECT_EQ(missing.errorNumber, 53);
    EXPECT_TRUE(missing.message.empty());
    EXPECT_EQ(table, CpiTable{});

    // Only 100 lines are read.
    std::string many;
    for (int i = 0; i < 101; ++i) many += i < 100 ? "1,1,1,1\r\n" : "x\r\n";
    TempDir::Write(dir / "MANY.DAT", many);
    EXPECT_TRUE(LoadCpiTable(dir / "MANY.DAT", table).Ok());
}

// The shipped file is read until the user saves figures of their own; from then on the
// user's copy is read, and the shipped file is never written.
TEST(CpiFile, UserCopyIsReadInPlaceOfTheShippedOne) {
    TempDir dir;
    const std::filesystem::path program = dir.Path() / "program";
    const std::filesystem::path user = dir.Path() / "user";
    std::filesystem::create_directories(program);
    std::filesystem::copy_file(kShipped, program / "VUCON.DAT");
    const std::string shipped = TempDir::Read(program / "VUCON.DAT");

    EXPECT_EQ(CpiFileToRead(program, user), program / "VUCON.DAT");
    CpiTable table;
    ASSERT_TRUE(LoadCpiTable(CpiFileToRead(program, user), table).Ok());
    SetCpiFigure(table, 75, 3, 150.5);  // the user's own figure for September 2024
    ASSERT_TRUE(SaveCpiTable(table, user).Ok());

    EXPECT_EQ(CpiFileToWrite(user), user / "VUCON.DAT");
    EXPECT_EQ(CpiFileToRead(program, user), user / "VUCON.DAT");
    CpiTable again;
    ASSERT_TRUE(LoadCpiTable(CpiFileToRead(program, user), again).Ok());
    EXPECT_EQ(CpiForDate(again, Day("01/08/2024")), 150.5);
    EXPECT_EQ(TempDir::Read(program / "VUCON.DAT"), shipped);
}

// The figures the ATO publishes for indexation (ATO Guide to capital gains tax 2011,
// Appendix 2, 1989-90 = 100), frozen at the September 1999 quarter; 0 before September 1985.
TEST(ShippedCpiTable, PublishedFigures) {
    CpiTable table;
    ASSERT_TRUE(LoadCpiTable(kShipped, table).Ok());
    struct Case {
        const char* date;
        double figure;
    };
    const Case cases[] = {
        {"30/06/1985", 0},     {"20/09/1985", 71.3},  {"31/12/1985", 72.7},  {"15/02/1990", 100.9},
        {"24/06/1991", 106.0}, {"05/08/1991", 106.6}, {"30/09/1999", 123.4}, {"01/10/1999", 123.4},
        {"01/08/2024", 123.4}, {"31/12/2049", 123.4}, {"01/01/1950", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        EXPECT_EQ(CpiForDate(table, Day(c.date)), c.figure);
    }
}

// The shipped file is exactly what the generator writes from the reference table.
TEST(ShippedCpiTable, EqualsTheGeneratorsOutput) {
    const std::string command = "bash '" + std::string(KALTOR_SOURCE_DIR) + "/tools/make-vucon.sh' --stdout";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string generated;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) generated.append(buffer, n);
    const int status = ::pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(generated, TempDir::Read(kShipped));
}

}  // namespace
}  // namespace kaltor

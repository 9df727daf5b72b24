// A one-page summary as text: pieces at their character columns.
#include <gtest/gtest.h>

#include "report/printedsummary.h"

namespace kaltor {
namespace {

// A piece starts at its column after padding with blanks. "Name - " at 2 ends at 9, so "J" at 12
// gets three blanks. A piece overrunning the next column is followed by one blank, a negative
// column counts as 0, and trailing blanks are trimmed.
TEST(PrintedSummaryTest, PiecesStandAtTheirColumns) {
    struct Case {
        const char* name;
        SummaryLine line;
        const char* text;
    };
    const Case cases[] = {
        {"empty line", {}, ""},
        {"caption and value", {false, {{2, "Name - "}, {12, "J"}}}, "  Name -    J"},
        {"a piece reaching past the next column gets one blank", {false, {{0, "Taxable Income -"}, {5, "10"}}},
         "Taxable Income - 10"},
        {"a column before the line's start is the start", {true, {{-3, "TITLE"}}}, "TITLE"},
        {"blanks at the end are dropped", {false, {{1, "A"}, {4, "   "}}}, " A"},
    };
    for (const Case& c : cases) EXPECT_EQ(SummaryLineText(c.line), c.text) << c.name;
    // Each line, the last included, ends in CRLF, and an empty line is a bare CRLF.
    EXPECT_EQ(SummaryText({{false, {{1, "A"}}}, {}, {false, {{0, "B"}}}}), " A\r\n\r\nB\r\n");
}

// The unprintable width, at 1440 units to the inch, is rounded to whole columns: 1.4 inches gives
// 1, 2.6 gives 3, and a negative width gives 0.
TEST(PrintedSummaryTest, LeftColumnsAreTheUnprintableInches) {
    PageGeometry geometry;
    EXPECT_EQ(SummaryLeftColumns(geometry), 0);
    geometry.unprintableLeft = 1440 * 1.4;
    EXPECT_EQ(SummaryLeftColumns(geometry), 1);
    geometry.unprintableLeft = 1440 * 2.6;
    EXPECT_EQ(SummaryLeftColumns(geometry), 3);
    geometry.unprintableLeft = -50;
    EXPECT_EQ(SummaryLeftColumns(geometry), 0);
}

}  // namespace
}  // namespace kaltor

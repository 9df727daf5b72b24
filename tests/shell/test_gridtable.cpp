/*
 * Checks the row helpers on a vector of one-int cells. Index checks throw a GridRangeError, also
 * catchable as std::out_of_range, whose text gives the index and the range 0 to size-1. Opening
 * and closing shift the rows between two indices, and a call that would push a row off the end
 * throws and leaves the vector as it was.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/gridtable.h"

namespace kaltor {
namespace {

struct Cell {
    int value = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
};

std::vector<Cell> Rows(std::initializer_list<int> values) {
    std::vector<Cell> rows;
    for (int v : values) rows.push_back({v});
    return rows;
}

TEST(GridTable, RowsOutsideTheTableAreRefusedLoudly) {
    std::vector<Cell> rows = Rows({1, 2, 3});
    GridRow(rows, 2).value = 30;
    EXPECT_EQ(rows[2].value, 30);
    for (long index : {-1L, 3L, 100000L}) {
        SCOPED_TRACE(index);
        EXPECT_THROW(GridRow(rows, index).value = 99, GridRangeError);
        const std::vector<Cell>& shown = rows;
        EXPECT_THROW((void)GridRow(shown, index), GridRangeError);
    }
    EXPECT_EQ(rows, Rows({1, 2, 30}));
    try {
        GridRow(rows, 7);
        FAIL() << "no error for row 7";
    } catch (const GridRangeError& e) {
        EXPECT_STREQ(e.what(), "row 7 lies outside the table (0 to 2)");
        EXPECT_EQ(e.Index(), 7);
        EXPECT_EQ(e.Size(), 3u);
    }
    std::vector<Cell> none;
    EXPECT_THROW(GridRow(none, 0), GridRangeError);
    try {
        CheckGridIndex(4, 0, "column");
        FAIL() << "no error for column 4";
    } catch (const std::out_of_range& e) {
        // An empty table is reported as having none, since a 0 to -1 range would make no sense.
        EXPECT_STREQ(e.what(), "column 4 lies outside the table (the table has none)");
    }
}

TEST(GridTable, OpeningAndClosingRows) {
    std::vector<Cell> rows = Rows({1, 2, 3, 0, 0});
    // Opening at 1 with last 2 moves rows 1 and 2 down to 2 and 3, writing over old row 3, and
    // makes row 1 a default cell.
    OpenGridRow(rows, 1, 2);  // rows 1..2 move down, row 1 is new
    EXPECT_EQ(rows, Rows({1, 0, 2, 3, 0}));
    OpenGridRow(rows, 3, 3);  // at the last row in use
    EXPECT_EQ(rows, Rows({1, 0, 2, 0, 3}));
    // Closing at 0 with last 4 moves rows 1 to 4 up by one and empties row 4: {1,0,2,0,3} becomes
    // {0,2,0,3,0}.
    CloseGridRow(rows, 0, 4);
    EXPECT_EQ(rows, Rows({0, 2, 0, 3, 0}));
    CloseGridRow(rows, 4, 4);  // the last row only empties
    EXPECT_EQ(rows, Rows({0, 2, 0, 3, 0}));

    // A row that would be pushed past the end is an error, not a silently lost row.
    rows = Rows({1, 2, 3});
    // Opening at 0 with last 2 on three rows would push row 2 to index 3, which does not exist.
    EXPECT_THROW(OpenGridRow(rows, 0, 2), GridRangeError);
    EXPECT_THROW(OpenGridRow(rows, -1, 0), GridRangeError);
    EXPECT_THROW(CloseGridRow(rows, 1, 3), GridRangeError);
    EXPECT_THROW(CloseGridRow(rows, 5, 2), GridRangeError);
    EXPECT_EQ(rows, Rows({1, 2, 3}));
}

}  // namespace
}  // namespace kaltor

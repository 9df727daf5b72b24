/*
 * Checks GridCell's numeric value and displayed text for empty, text and number cells, and how
 * GridTable handles cells, whole rows and sizes, including indexes outside the table.
 */
#include <gtest/gtest.h>

#include "shell/gridtable.h"

namespace kaltor {
namespace {

TEST(GridCell, ValueAndDisplayOfEachKind) {
    EXPECT_EQ(GridCell{}.Value(), 0);
    EXPECT_EQ(GridCell{}.Display(), "");
    // A text cell's value is the number it begins with, 12.5 from "12.5 units", and 0 for "none".
    EXPECT_EQ(GridCell::OfText("12.5 units").Value(), 12.5);
    EXPECT_EQ(GridCell::OfText("12.5 units").Display(), "12.5 units");
    EXPECT_EQ(GridCell::OfText("none").Value(), 0);
    EXPECT_EQ(GridCell::OfNumber(-1500.25).Value(), -1500.25);
    EXPECT_EQ(GridCell::OfNumber(-1500.25).Display(), "-1500.25");
    // 0.1 + 0.2 is 0.30000000000000004 as a double, yet the display is 0.3.
    EXPECT_EQ(GridCell::OfNumber(0.1 + 0.2).Display(), "0.3");
}

TEST(GridTable, CellsRowsAndBounds) {
    GridTable table;
    EXPECT_TRUE(table.At(0, 0).IsEmpty());
    table.Reset(3, 2);
    EXPECT_EQ(table.Rows(), 3);
    EXPECT_EQ(table.Columns(), 2);
    table.Set(0, 0, GridCell::OfText("01/07/2015"));
    table.Set(0, 1, GridCell::OfNumber(100));
    table.Set(2, 1, GridCell::OfNumber(7));
    EXPECT_EQ(table.At(0, 0).Display(), "01/07/2015");
    EXPECT_EQ(table.At(2, 1).Value(), 7);

    // Out of range: reads give an empty cell, writes change nothing.
    for (auto [r, c] : {std::pair{-1, 0}, {3, 0}, {0, -1}, {0, 2}, {100000, 100000}}) {
        // Negative, just-past-the-end and very large indexes each read as an empty cell, and the
        // writes of 99 that follow change no cell.
        EXPECT_TRUE(table.At(r, c).IsEmpty()) << r << "," << c;
        table.Set(r, c, GridCell::OfNumber(99));
    }
    EXPECT_EQ(table.At(0, 1).Value(), 100);
    EXPECT_EQ(table.At(1, 0).IsEmpty(), true);

    table.CopyRow(0, 1);
    EXPECT_EQ(table.At(1, 0).Display(), "01/07/2015");
    EXPECT_EQ(table.At(1, 1).Value(), 100);
    table.CopyRow(0, 5);  // ignored
    table.ClearRow(0);
    EXPECT_TRUE(table.At(0, 0).IsEmpty());
    EXPECT_TRUE(table.At(0, 1).IsEmpty());
    EXPECT_EQ(table.At(1, 1).Value(), 100);  // the copy is its own

    table.Reset(2, 2);
    EXPECT_TRUE(table.At(1, 1).IsEmpty());
    // A negative row count leaves a table of no rows rather than failing.
    table.Reset(-4, 3);
    EXPECT_EQ(table.Rows(), 0);
    EXPECT_TRUE(table.At(0, 0).IsEmpty());
}

}  // namespace
}  // namespace kaltor

/*
 * Checks PageHeading, a table of heading lines indexed by report code. Codes never set, negative
 * or far out of range read as empty. SetLines past the sized codes grows the table, but negative
 * and very large codes are ignored, and Clear empties every code.
 */
#include <gtest/gtest.h>

#include "shell/reportcontext.h"

namespace kaltor {
namespace {

TEST(PageHeading, LinesByCodeAreBoundsSafe) {
    PageHeading heading;
    EXPECT_TRUE(heading.Lines(0).empty());
    heading.Size(2);
    heading.SetLines(1, {"COMPOUND INTEREST", "Calculated on 01/07/2015"});
    EXPECT_EQ(heading.LineCount(1), 2);
    EXPECT_EQ(heading.Lines(1)[0], "COMPOUND INTEREST");
    for (int code : {-1, 0, 2, 3, 1000000}) EXPECT_TRUE(heading.Lines(code).empty()) << code;

    heading.SetLines(5, {"later set"});  // beyond the sized codes: the table grows
    EXPECT_EQ(heading.LineCount(5), 1);
    heading.SetLines(-1, {"ignored"});
    heading.SetLines(1000000, {"ignored"});
    EXPECT_TRUE(heading.Lines(1000000).empty());
    heading.SetLines(1, {});
    EXPECT_EQ(heading.LineCount(1), 0);
    heading.Clear();
    EXPECT_TRUE(heading.Lines(5).empty());
}

}  // namespace
}  // namespace kaltor

/*
 * Checks that PageHeading keeps lines per heading code and ReportContext keeps figures by position
 * from 1, both answering empty or 0 for any code or position they do not hold.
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
    // Code 5, past the sized codes, grew the table, but 1000000 is not stored, so growth stops
    // somewhere below it.
    heading.SetLines(1000000, {"ignored"});
    EXPECT_TRUE(heading.Lines(1000000).empty());
    heading.SetLines(1, {});
    EXPECT_EQ(heading.LineCount(1), 0);
    heading.Clear();
    EXPECT_TRUE(heading.Lines(5).empty());
}

TEST(ReportContext, FiguresCountFromOneAndGrow) {
    ReportContext report;
    EXPECT_EQ(report.Figure(1), 0);
    report.SetFigure(3, 12.5);
    EXPECT_EQ(report.Figure(3), 12.5);
    EXPECT_EQ(report.Figure(1), 0);
    EXPECT_EQ(report.Figure(2), 0);
    EXPECT_EQ(report.Figure(4), 0);
    report.SetFigure(3, -1);
    EXPECT_EQ(report.Figure(3), -1);
    // Position 0, a negative position and 1000000 lie outside what SetFigure stores; reading them
    // back still gives 0.
    for (int position : {0, -5, 1000000}) {
        report.SetFigure(position, 99);
        EXPECT_EQ(report.Figure(position), 0) << position;
    }
}

}  // namespace
}  // namespace kaltor

/*
 * Checks how a report becomes CRLF-ended plain text: \p page-place markers in headings, headings
 * repeated where the heading code changes, page-break records dropped, a cancel request, a
 * throwing generator, and file writes that replace the earlier file only with a complete report.
 * TextReportTest::Written runs the whole copy into a string through an engine opened by the
 * ReportTest fixture. The last test covers SafeOutput, which leaves the target as it was when a
 * write is never committed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "report/reportmodes.h"
#include "report/textreport.h"
#include "reporttestsupport.h"
#include "shell/safeoutput.h"

namespace kaltor {
namespace {

using testing::FileBytes;
using testing::LongReport;
using testing::ReportTest;
using testing::ScopedFileSizeLimit;
using testing::WholeReport;
using testing::WriteFile;

class TextReportTest : public ReportTest {
protected:
    // Opens the report, copies it and closes it again, expecting the copy to succeed; the string
    // holds every byte written, line endings included.
    std::string Written() {
        auto engine = OpenedEngine();
        std::ostringstream out;
        EXPECT_TRUE(WriteReportText(*engine, out));
        engine->CloseReport();
        return out.str();
    }
};

struct PagePlaceCase {
    std::string line;
    std::string text;    // as a text file holds it
    std::string screen;  // as the viewer shows it
};

// In the text form the two-character marker and the character after it become three blanks; on
// screen only the marker becomes two blanks and the next character stays. So \P1 is three blanks
// in text but two blanks then 1 on screen, and Page\p, with nothing after the marker, gets just
// two blanks.
TEST(HeadingLineTest, PagePlaceBecomesBlanks) {
    const std::vector<PagePlaceCase> cases = {
        {"ab\\p cd", "ab   cd", "ab   cd"},    // "\p" and the blank after it: three blanks
        {"ab\\pXcd", "ab   cd", "ab  Xcd"},
        {"Page\\p", "Page  ", "Page  "},       // at the end the line keeps its length
        {"\\P1", "   ", "  1"},                // either case
        {"no place", "no place", "no place"},
        {"\\", "\\", "\\"},
    };
    for (const PagePlaceCase& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(TextHeadingLine(c.line), c.text);
        // In every case the text form keeps the line's length: the six characters of Page\p give
        // six out.
        EXPECT_EQ(TextHeadingLine(c.line).size(), c.line.size());
        EXPECT_EQ(ScreenHeadingLine(c.line), c.screen);
    }
}

TEST_F(TextReportTest, ReportOfNoLinesGivesHeadingsAndOneEmptyLine) {
    UseGenerator(WholeReport({"TITLE \\p x", "====="}, {}));
    // TITLE \p x loses \p and its following blank to three blanks, leaving four blanks before x;
    // with no report lines, one empty line still follows the headings.
    EXPECT_EQ(Written(), "TITLE    x\r\n=====\r\n\r\n");
}

TEST_F(TextReportTest, HeadingsRepeatWhereTheCodeChangesAndPageBreaksVanish) {
    UseGenerator([](ReportEngine& engine, int) {
        engine.BuildHeading({"ONE \\p1", "---"});
        engine.Heading().Size(2);
        engine.Heading().SetLines(1, {"ONE \\p1", "---"});
        engine.Heading().SetLines(2, {"TWO"});
        engine.AppendReportLine("a");
        engine.AppendReportLine(PageBreakRecord(0));
        engine.AppendReportLine("b");
        engine.SetHeadingCode(2);
        engine.AppendReportLine("c");
        engine.AppendReportLine(PageBreakRecord(2));
        engine.SetHeadingCode(1);
        engine.AppendReportLine(" ");
        engine.AppendReportLine("");
        engine.SetGenerationDone();
    });
    // Heading code 1 prints at the start and again when the code returns to 1, and the change to
    // code 2 prints TWO before c; neither page-break record writes anything or repeats a heading.
    EXPECT_EQ(Written(),
              "ONE    \r\n---\r\na\r\nb\r\n"
              "TWO\r\nc\r\n"
              "ONE    \r\n---\r\n \r\n\r\n");
}

TEST_F(TextReportTest, CancelStopsAfterTheLineInHand) {
    UseGenerator([](ReportEngine& engine, int call) {
        engine.BuildHeading({"H"});
        engine.AppendReportLine("line " + std::to_string(call));
        if (call == 10) engine.SetGenerationDone();
    });
    session.report.abortRequested = true;  // left over from an earlier copy
    platform.onPendingEvents = [this] {
        if (platform.pendingEventCalls == 3) session.report.abortRequested = true;
    };
    EXPECT_EQ(Written(), "H\r\nline 1\r\n");
}

TEST_F(TextReportTest, AFailingGeneratorEndsTheCopyAsAFailure) {
    UseGenerator([](ReportEngine& engine, int) {
        engine.BuildHeading({"H"});
        engine.AppendReportLine("first");
        throw std::runtime_error("boom");
    });
    // A throw from the generator keeps what was written before it, returns false, records the
    // failure text on the engine and shows exactly one message through the platform.
    auto engine = OpenedEngine();
    std::ostringstream out;
    EXPECT_FALSE(WriteReportText(*engine, out)) << "an incomplete report is not a written one";
    EXPECT_EQ(out.str(), "H\r\nfirst\r\n");
    EXPECT_EQ(engine->Failure(), "the report could not be completed (Error Message 51)");
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text, "An Error Has Occurred\n\nError Message 51");
}

TEST_F(TextReportTest, FileIsWrittenWholeOrNotAtAll) {
    TempDir scratch;
    const auto path = scratch.Path() / "REPORT.TXT";
    WriteFile(path, "older report");
    UseGenerator(WholeReport({"H"}, {"one", "two"}));

    // A successful write leaves only the report in the folder, with the engine closed and its
    // spool file gone. A mode past kLastReportMode fails before the target is touched, and a path
    // under a missing folder fails with the system's error text without creating that folder.
    ReportEngine engine(session, platform, report);
    std::string error;
    ASSERT_TRUE(WriteReportTextFile(engine, path, &error)) << error;
    EXPECT_EQ(FileBytes(path), "H\r\none\r\ntwo\r\n");
    EXPECT_FALSE(engine.IsOpen());
    EXPECT_FALSE(std::filesystem::exists(engine.SpoolPath()));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.Path()),
                            std::filesystem::directory_iterator()),
              1);  // no temporary file left behind

    // No report for the mode: the earlier file stays as it was.
    ReportEngine none(session, platform, PreparedReport{kLastReportMode + 1, 85, report.make});
    EXPECT_FALSE(WriteReportTextFile(none, path, &error));
    EXPECT_EQ(error, "Report not available");
    EXPECT_EQ(FileBytes(path), "H\r\none\r\ntwo\r\n");

    EXPECT_FALSE(WriteReportTextFile(engine, scratch.Path() / "missing" / "R.TXT", &error));
    EXPECT_EQ(error, "No such file or directory");
    EXPECT_FALSE(std::filesystem::exists(scratch.Path() / "missing"));
}

TEST_F(TextReportTest, AFailedSpoolOrGeneratorLeavesTheEarlierFileWhole) {
    TempDir scratch;
    const auto path = scratch.Path() / "REPORT.TXT";
    const auto onlyTheReport = [&] {
        return std::distance(std::filesystem::directory_iterator(scratch.Path()),
                             std::filesystem::directory_iterator()) == 1;
    };
    WriteFile(path, "older report");

    UseGenerator(LongReport(5000));
    {
        ReportEngine engine(session, platform, report);
        std::string error;
        bool written = true;
        {
            // While this limit is in scope, spooling the 5000-line report stops with File too
            // large, and the error names the spool file.
            ScopedFileSizeLimit limit(64 * 1024);
            ASSERT_TRUE(limit.Ok());
            written = WriteReportTextFile(engine, path, &error);
        }
        EXPECT_FALSE(written);
        EXPECT_NE(error.find("spool file"), std::string::npos) << error;
        EXPECT_NE(error.find("File too large"), std::string::npos) << error;
        EXPECT_EQ(FileBytes(path), "older report");
        EXPECT_TRUE(onlyTheReport()) << "no temporary file is left";
        EXPECT_TRUE(platform.messages.empty()) << "the caller names the failure";
    }

    UseGenerator([](ReportEngine& engine, int) {
        engine.BuildHeading({"H"});
        engine.AppendReportLine("first");
        throw std::runtime_error("boom");
    });
    ReportEngine engine(session, platform, report);
    std::string error;
    EXPECT_FALSE(WriteReportTextFile(engine, path, &error));
    EXPECT_EQ(error, "the report could not be completed (Error Message 51)");
    EXPECT_EQ(FileBytes(path), "older report");
    EXPECT_TRUE(onlyTheReport());
}

TEST(SafeOutputTest, DiscardedWriteLeavesTheOldFile) {
    TempDir scratch;
    const auto path = scratch.Path() / "OUT.TXT";
    WriteFile(path, "keep me");
    {
        // Bytes written and flushed through Stream() do not reach the target while the object is
        // open; leaving the scope without a commit drops them and leaves no other file in the
        // folder.
        SafeOutput file;
        ASSERT_TRUE(file.Open(path));
        file.Stream() << "half a report";
        file.Stream().flush();
        EXPECT_EQ(FileBytes(path), "keep me");
    }  // never committed
    EXPECT_EQ(FileBytes(path), "keep me");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.Path()),
                            std::filesystem::directory_iterator()),
              1);
}

}  // namespace
}  // namespace kaltor

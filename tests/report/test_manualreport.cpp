/*
 * Tests the manual report, which reads KLW.MAN from the session's program directory, pointed here
 * at a scratch directory. A form feed becomes a 79-'=' rule on screen, a page-break record when
 * the report goes elsewhere, and nothing in the text file, each under a centred title heading. A
 * missing manual gives error 53 and no lines. The shipped manual is also checked byte by byte and
 * run through the report.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "report/manualreport.h"
#include "report/textreport.h"
#include "reporttestsupport.h"

namespace kaltor {
namespace {

using testing::ReportTest;
using testing::WriteFile;

const std::string kRule(79, '=');

class ManualReportTest : public ReportTest {
protected:
    // The directory keeps its trailing "/" because the report looks for KLW.MAN under
    // programDirectory, and WriteManual puts the file there.
    void SetUp() override {
        session.programDirectory = scratch.Path().string() + "/";
        report = PrepareManualReport();
        ReportDimensions(session, report);
    }

    void WriteManual(const std::string& bytes) { WriteFile(scratch.Path() / "KLW.MAN", bytes); }

    // The target is set before the engine opens. The headings are read before CloseReport, while
    // the engine still holds them.
    std::vector<std::string> ReportLines(bool screen) {
        session.report.screenTarget = screen;
        auto engine = OpenedEngine();
        auto lines = ReadAll(*engine);
        headings = engine->HeadingLines(1);
        engine->CloseReport();
        return lines;
    }

    TempDir scratch;
    std::vector<std::string> headings;
};

// Form feeds at the start of a line, alone on a line, CRLF and LF ends, no final end.
const char* const kManual = "Intro\r\n\fChapter Two\r\nline\r\n\r\n\f\nafter\nlast";

TEST_F(ManualReportTest, ManualIsModeSixAt85Columns) {
    EXPECT_EQ(session.report.reportWidth, 85);
    EXPECT_EQ(session.report.fixedColumns, 42);
}

TEST_F(ManualReportTest, OnScreenEachFormFeedBecomesARule) {
    WriteManual(kManual);
    // A form feed is split from its line: "\fChapter Two" gives the rule and then "Chapter Two",
    // and a line holding only "\f" gives the rule and then an empty line.
    EXPECT_EQ(ReportLines(true), (std::vector<std::string>{"Intro", kRule, "Chapter Two", "line", "", kRule, "",
                                                           "after", "last"}));
    ASSERT_EQ(headings.size(), 2u);
    EXPECT_EQ(headings[0], CentredLine("KALTOR MANUAL", 85));
    // The 13-character title starts at column 35 of the 85.
    EXPECT_EQ(headings[0].find('K'), 35u);
    EXPECT_EQ(headings[1], CentredLine(std::string(13, '='), 85));
    EXPECT_TRUE(platform.messages.empty());
}

TEST_F(ManualReportTest, ElsewhereEachFormFeedBreaksThePage) {
    WriteManual(kManual);
    session.report.screenTarget = false;
    auto engine = OpenedEngine();
    std::string text;
    std::vector<std::string> lines;
    std::vector<std::int32_t> numbers;
    while (engine->ReadNextLine(text)) {
        lines.push_back(text);
        numbers.push_back(engine->LastLineNumber());
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"Intro", PageBreakRecord(0), "Chapter Two", "line", "",
                                               PageBreakRecord(0), "", "after", "last"}));
    // A page-break record takes the number of the line before it, so numbering runs 1..7 over the
    // nine records.
    EXPECT_EQ(numbers, (std::vector<std::int32_t>{1, 1, 2, 3, 4, 4, 5, 6, 7}));
}

TEST_F(ManualReportTest, TextFileHasNoFormFeedsAndNoRules) {
    WriteManual(kManual);
    auto engine = OpenedEngine();
    std::ostringstream out;
    ASSERT_TRUE(WriteReportText(*engine, out));
    const std::string title = CentredLine("KALTOR MANUAL", 85);
    const std::string underline = CentredLine(std::string(13, '='), 85);
    // The title and underline appear once at the top, form-feed lines keep only what follows the
    // form feed, and every line, including the last, ends in CRLF.
    EXPECT_EQ(out.str(), title + "\r\n" + underline + "\r\n" +
                             "Intro\r\nChapter Two\r\nline\r\n\r\n\r\nafter\r\nlast\r\n");
}

// A missing manual leaves the output string untouched, beeps once and shows one error message. The
// spool is removed on close and no second message follows.
TEST_F(ManualReportTest, MissingManualShowsTextDWith53) {
    session.report.screenTarget = true;
    auto engine = OpenedEngine();
    const std::string spool = engine->SpoolPath();
    std::string text = "kept";
    EXPECT_FALSE(engine->ReadNextLine(text));
    EXPECT_EQ(text, "kept");
    EXPECT_FALSE(engine->HasLines());
    EXPECT_TRUE(engine->GenerationDone());
    EXPECT_EQ(platform.beeps, 1);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(platform.messages[0].text, "An Error Has Occurred\n\nError Message 53");
    engine->CloseReport();
    EXPECT_FALSE(std::filesystem::exists(spool));
    EXPECT_EQ(platform.messages.size(), 1u);
}

// The manual that ships with the program fits the report and is laid out in chapters.
TEST_F(ManualReportTest, ShippedManualFitsTheReport) {
    const std::string bytes = testing::FileBytes(std::filesystem::path(KALTOR_SOURCE_DIR) / "data" / "KLW.MAN");
    ASSERT_FALSE(bytes.empty());
    std::size_t lineStart = 0;
    int lineNumber = 1;
    // Every LF must follow a CR and every CR must precede an LF. The only control bytes allowed
    // are CR and form feed.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c == '\n') {
            EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << "line " << lineNumber << " does not end in CRLF";
            ++lineNumber;
            lineStart = i + 1;
            continue;
        }
        EXPECT_TRUE(c == '\r' || c == '\f' || (c >= 0x20 && c != 0x7F)) << "line " << lineNumber;
        if (c == '\r') {
            EXPECT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << "line " << lineNumber;
        }
    }
    // lineStart reaches the end only when the file's last bytes are CRLF.
    EXPECT_EQ(lineStart, bytes.size()) << "the last line has no CRLF";

    WriteManual(bytes);
    const auto lines = ReportLines(true);
    int chapters = 0;
    for (const std::string& line : lines) {
        EXPECT_LE(line.size(), 85u) << line;
        EXPECT_EQ(line.find('\f'), std::string::npos) << line;
        // On screen each form feed became a rule, so the rules count the chapters.
        if (line == kRule) ++chapters;
    }
    EXPECT_GE(chapters, 5);
    EXPECT_TRUE(platform.messages.empty());
}

// The shipped manual calls the program by the name it carries everywhere else.
TEST(ShippedManualTest, NamesTheProductAsTheProgramDoes) {
    const std::string manual = testing::FileBytes(std::filesystem::path(KALTOR_SOURCE_DIR) / "data" / "KLW.MAN");
    ASSERT_FALSE(manual.empty());
    // The manual must not contain the string searched for here.
    EXPECT_EQ(manual.find("KALTOR PLUS"), std::string::npos);
}

}  // namespace
}  // namespace kaltor

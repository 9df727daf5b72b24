/*
 * Checks the report engine's spool file and the helpers around it. A generator callback fills the
 * spool through AppendReportLine, either all at once or a few lines per call, and the engine calls
 * it again whenever a read reaches the last line written. The tests read records forwards and
 * backwards, save and seek to record starts, and follow heading-code changes. They also cover
 * centring and page-break helpers, invalid report setups, closing the report, and how failures of
 * the generator, the finish step and the spool's own input and output are shown.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "report/reportmodes.h"
#include "report/textreport.h"
#include "reporttestsupport.h"

namespace kaltor {
namespace {

using testing::FileBytes;
using testing::LongReport;
using testing::ReportTest;
using testing::ScopedEnvironment;
using testing::ScopedFileSizeLimit;
using testing::WholeReport;
using testing::WriteFile;

// Builds a raw byte string, casting each value to char, so values from 0 to 255 give exact bytes,
// including zero bytes, which a string literal would end on.
std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out.push_back(static_cast<char>(v));
    return out;
}

// Each record is a 2-byte length, a byte that is 1 here as the heading code is, a 4-byte
// little-endian line number, the text, and the same length again. The trailing length is what lets
// ReadPreviousLine step back over a record.
TEST_F(ReportTest, SpoolHoldsOneLittleEndianRecordPerLine) {
    UseGenerator(WholeReport({"H"}, {"AB", "", PageBreakRecord(0), "xyz"}));
    auto engine = OpenedEngine();
    // Peeking makes the generator run, and WholeReport finishes in one call, so the whole spool
    // exists before its bytes are compared.
    EXPECT_EQ(engine->PeekNextCode(), 1);  // generates the whole report

    const std::string expected =
        Bytes({11, 0, 1, 1, 0, 0, 0}) + "AB" + Bytes({11, 0}) +     // L = n + 9
        Bytes({9, 0, 1, 2, 0, 0, 0}) + Bytes({9, 0}) +              // empty text: L = 9
        Bytes({11, 0, 1, 2, 0, 0, 0, 12, 0}) + Bytes({11, 0}) +     // page break keeps LineNumber 2
        Bytes({12, 0, 1, 3, 0, 0, 0}) + "xyz" + Bytes({12, 0});
    // For "AB" the length is 2 + 9 = 11. PageBreakRecord(0) is two bytes, form feed and zero, so
    // it is also 11 long, but it is not counted as a line and reuses number 2.
    EXPECT_EQ(FileBytes(engine->SpoolPath()), expected);
    EXPECT_EQ(engine->WrittenEnd(), static_cast<std::int64_t>(expected.size()));
    // Three text lines; the page-break record does not advance the counter.
    EXPECT_EQ(engine->LineCounter(), 3);

    const std::filesystem::path spool = engine->SpoolPath();
    EXPECT_EQ(spool.parent_path(), std::filesystem::temp_directory_path());
    // The spool name has the fixed form wrk, six letters or digits, then .tmp, and sits in the
    // system temporary folder.
    EXPECT_TRUE(std::regex_match(spool.filename().string(), std::regex("wrk[A-Za-z0-9]{6}\\.tmp")));
}

TEST_F(ReportTest, LongLinesAreCutToTheLongestRecord) {
    // The first line is well over the record limit and the second is exactly at it.
    UseGenerator(WholeReport({"H"}, {std::string(40000, 'a'), std::string(kMaxLineLength, 'b')}));
    auto engine = OpenedEngine();
    std::string text;
    ASSERT_TRUE(engine->ReadNextLine(text));
    EXPECT_EQ(text, std::string(kMaxLineLength, 'a'));
    ASSERT_TRUE(engine->ReadNextLine(text));
    EXPECT_EQ(text, std::string(kMaxLineLength, 'b'));
    // Both records come out at the 32767-byte maximum, so kMaxLineLength is 32767 - 9 = 32758 text
    // bytes. The longer line is cut, not split or rejected.
    EXPECT_EQ(engine->WrittenEnd(), 2 * 32767);
}

// Going back over the first record returns it once more. A further step back fails and leaves the
// caller's string untouched.
TEST_F(ReportTest, ReadingBackFromTheFirstRecordStaysAtTheStart) {
    UseGenerator(WholeReport({"H"}, {"one", "two", "three"}));
    auto engine = OpenedEngine();
    EXPECT_TRUE(engine->AtStart());
    std::string text;
    ASSERT_TRUE(engine->ReadNextLine(text));
    EXPECT_EQ(text, "one");
    EXPECT_FALSE(engine->AtStart());

    ASSERT_TRUE(engine->ReadPreviousLine(text));
    EXPECT_EQ(text, "one");
    EXPECT_TRUE(engine->AtStart());
    // Read positions start at 1, so 1 is the byte offset of the first record plus one.
    EXPECT_EQ(engine->ReadPosition(), 1);

    text = "kept";
    EXPECT_FALSE(engine->ReadPreviousLine(text));
    EXPECT_EQ(text, "kept");
    EXPECT_TRUE(engine->AtStart());
    EXPECT_EQ(engine->ReadPosition(), 1);

    ASSERT_TRUE(engine->ReadNextLine(text));
    EXPECT_EQ(text, "one");
    EXPECT_EQ(engine->LastLineNumber(), 1);
}

// A page-break record is read back like any other line, in both directions.
TEST_F(ReportTest, WalksForwardsToTheEndAndBackAgain) {
    UseGenerator(WholeReport({"H"}, {"one", PageBreakRecord(2), "two", "three"}));
    auto engine = OpenedEngine();
    std::string text;
    std::vector<std::string> forwards;
    std::vector<std::int32_t> numbers;
    while (engine->ReadNextLine(text)) {
        forwards.push_back(text);
        numbers.push_back(engine->LastLineNumber());
        // AtEnd becomes true as soon as the last record is read, not only after a failed read.
        EXPECT_EQ(engine->AtEnd(), text == "three") << text;  // already set on the last record
    }
    EXPECT_EQ(forwards, (std::vector<std::string>{"one", PageBreakRecord(2), "two", "three"}));
    // The page break carries the line number of the line before it, 1, and "two" goes on to 2.
    EXPECT_EQ(numbers, (std::vector<std::int32_t>{1, 1, 2, 3}));

    text = "kept";
    EXPECT_FALSE(engine->ReadNextLine(text));
    EXPECT_EQ(text, "kept");
    EXPECT_TRUE(engine->AtEnd());

    std::vector<std::string> backwards;
    while (engine->ReadPreviousLine(text)) {
        backwards.push_back(text);
        EXPECT_FALSE(engine->AtEnd());
    }
    EXPECT_EQ(backwards, (std::vector<std::string>{"three", "two", PageBreakRecord(2), "one"}));
    EXPECT_TRUE(engine->AtStart());
}

// LastStart gives the 1-based position of the record just read, which SeekTo accepts later.
TEST_F(ReportTest, SeekToASavedStartReadsThatRecordAgain) {
    UseGenerator(WholeReport({"H"}, {"one", "two", "three"}));
    auto engine = OpenedEngine();
    std::string text;
    std::vector<std::int64_t> starts;
    while (engine->ReadNextLine(text)) starts.push_back(engine->LastStart());
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_EQ(starts[0], 1);

    engine->SeekTo(starts[1]);
    // Counting platform event calls shows that PeekLine lets pending events run while it reads.
    const std::int64_t before = platform.pendingEventCalls;
    ASSERT_TRUE(engine->PeekLine(text));
    EXPECT_EQ(text, "two");
    // PeekLine reads the record without moving the read position.
    EXPECT_EQ(engine->ReadPosition(), starts[1]);
    EXPECT_GT(platform.pendingEventCalls, before);
    EXPECT_EQ(engine->PeekNextCode(), 1);

    ASSERT_TRUE(engine->ReadNextLine(text));
    EXPECT_EQ(text, "two");
    EXPECT_EQ(engine->LastLineNumber(), 2);

    // A position past the written end leaves nothing to read. PeekNextCode then gives 0 and AtEnd
    // is set.
    engine->SeekTo(engine->WrittenEnd() + 1);
    EXPECT_EQ(engine->PeekNextCode(), 0);
    EXPECT_TRUE(engine->AtEnd());
}

// One scenario: the heading code set before each line, and the expected CodeChanged and
// NextCodeDiffers after each forward read.
struct CodeCase {
    const char* name;
    std::vector<int> codes;
    std::vector<bool> changed;       // CodeChanged after each read
    std::vector<bool> nextDiffers;   // NextCodeDiffers after each read
};

// In "switch and back" (1,1,2,2,1), CodeChanged is true on reads 3 and 5, where the code moves.
// NextCodeDiffers is true after reads 2 and 4, before a move, and after the last read, where no
// next record exists. A move away from code 0 is not a change, as the third case shows.
TEST_F(ReportTest, CodeChangesFollowTheHeadingCodes) {
    const std::vector<CodeCase> cases = {
        {"one code", {1, 1, 1}, {false, false, false}, {false, false, true}},
        {"switch and back", {1, 1, 2, 2, 1}, {false, false, true, false, true}, {false, true, false, true, true}},
        {"code 0 before the first heading", {0, 1, 1}, {false, false, false}, {true, false, true}},
    };
    for (const CodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        UseGenerator([codes = c.codes](ReportEngine& engine, int) {
            for (std::size_t i = 0; i < codes.size(); ++i) {
                engine.SetHeadingCode(codes[i]);
                engine.AppendReportLine("line " + std::to_string(i));
            }
            engine.SetGenerationDone();
        });
        auto engine = OpenedEngine();
        std::string text;
        for (std::size_t i = 0; i < c.codes.size(); ++i) {
            ASSERT_TRUE(engine->ReadNextLine(text));
            EXPECT_EQ(engine->LastCode(), c.codes[i]) << i;
            EXPECT_EQ(engine->CodeChanged(), c.changed[i]) << i;
            EXPECT_EQ(engine->NextCodeDiffers(), c.nextDiffers[i]) << i;
        }
        // Backwards, the change is seen against the record read before.
        ASSERT_TRUE(engine->ReadPreviousLine(text));
        // The second backward read returns the next-to-last record and compares it with the last.
        // For "switch and back" that is 2 against 1, a change; a last code of 0 never counts.
        ASSERT_TRUE(engine->ReadPreviousLine(text));
        EXPECT_EQ(engine->CodeChanged(), c.codes[c.codes.size() - 2] != c.codes.back() &&
                                             c.codes.back() > 0);
    }
}

// The generator gets the call number starting at 1 and writes two lines per call. It only finishes
// on call 3.
TEST_F(ReportTest, GeneratesOnDemandInSeveralCalls) {
    int calls = 0;
    UseGenerator([&calls](ReportEngine& engine, int call) {
        calls = call;
        engine.BuildHeading({"H"});
        engine.AppendReportLine("line " + std::to_string(2 * call - 1));
        engine.AppendReportLine("line " + std::to_string(2 * call));
        if (call == 3) engine.SetGenerationDone();
    });
    auto engine = OpenedEngine();
    // Opening does not run the generator; the first read does.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(engine->CurrentHeadingCode(), 0);

    std::string text;
    ASSERT_TRUE(engine->ReadNextLine(text));
    EXPECT_EQ(text, "line 1");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(engine->CurrentHeadingCode(), 1);
    // BuildHeading on the first call gives heading code 1 a single line.
    EXPECT_EQ(engine->Heading().LineCount(1), 1);

    // Reading the last line written asks for more, so AtEnd is known at once.
    ASSERT_TRUE(engine->ReadNextLine(text));
    EXPECT_EQ(text, "line 2");
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(engine->AtEnd());
    // Generating more lets pending events run as well.
    EXPECT_GE(platform.pendingEventCalls, 2);

    // GenerateMore leaves the reader where it was.
    const std::int64_t position = engine->ReadPosition();
    // Calling GenerateMore directly runs call 3 without moving the read position.
    engine->GenerateMore();
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(engine->ReadPosition(), position);
    EXPECT_TRUE(engine->GenerationDone());

    std::vector<std::string> rest;
    while (engine->ReadNextLine(text)) rest.push_back(text);
    EXPECT_EQ(rest, (std::vector<std::string>{"line 3", "line 4", "line 5", "line 6"}));
    EXPECT_TRUE(engine->AtEnd());
    // The generator is done, so reading the remaining lines asks for no further calls.
    EXPECT_EQ(calls, 3);
}

// A report made a few lines a call, as the long generators make theirs, reaches the spool
// and comes back from it in blocks of many lines, not a write and a read per call; the
// lines not yet on the disk are read from the write buffer, and the finished spool holds
// every record.
TEST_F(ReportTest, TheSpoolIsWrittenAndReadInBlocks) {
    const int calls = 4000;
    UseGenerator([](ReportEngine& engine, int call) {
        engine.BuildHeading({"H"});
        for (int i = 0; i < 3; ++i)
            engine.AppendReportLine("line " + std::to_string(3 * call + i) + std::string(70, '.'));
        if (call == calls) engine.SetGenerationDone();
    });
    int writes = 0, reads = 0;
    auto engine = OpenedEngine();
    // Wraps pwrite and pread to count how often the spool touches the disk, while keeping their
    // results and errno.
    engine->SetSpoolIo({[&writes](int fd, const char* data, std::size_t size, std::int64_t offset) {
                            ++writes;
                            return static_cast<std::ptrdiff_t>(::pwrite(fd, data, size, static_cast<off_t>(offset)));
                        },
                        [&reads](int fd, char* data, std::size_t size, std::int64_t offset) {
                            ++reads;
                            return static_cast<std::ptrdiff_t>(::pread(fd, data, size, static_cast<off_t>(offset)));
                        }});
    std::string text;
    int lines = 0;
    while (engine->ReadNextLine(text)) {
        ASSERT_EQ(text, "line " + std::to_string(lines + 3) + std::string(70, '.'));
        ++lines;
    }
    EXPECT_EQ(lines, 3 * calls);
    const std::int64_t bytes = engine->WrittenEnd();  // about 1 MB, 250 lines to 20 KB
    // One write is allowed per 64 KB of spool and one for the part-filled last block. Reads get
    // one more, for the first block read back.
    const auto blocks = static_cast<int>(bytes / (64 * 1024)) + 1;
    EXPECT_LE(writes, blocks);
    EXPECT_LE(reads, blocks + 1);
    // The file size equals WrittenEnd, so every buffered byte has reached the disk by the end.
    EXPECT_EQ(static_cast<std::int64_t>(std::filesystem::file_size(engine->SpoolPath())), bytes);
    // And back from the disk to the start.
    int back = 0;
    while (engine->ReadPreviousLine(text)) ++back;
    EXPECT_EQ(back, 3 * calls);
    // Reading back until the start ends with the first record in text.
    EXPECT_EQ(text, "line 3" + std::string(70, '.'));
    EXPECT_FALSE(engine->Failed());
}

// This generator writes one line on its first call and never calls SetGenerationDone.
TEST_F(ReportTest, AGeneratorThatNeverFinishesIsStopped) {
    int calls = 0;
    UseGenerator([&calls](ReportEngine& engine, int call) {
        calls = call;
        if (call == 1) engine.AppendReportLine("only line");
    });
    auto engine = OpenedEngine();
    const auto lines = ReadAll(*engine);
    EXPECT_EQ(lines, (std::vector<std::string>{"only line"}));
    EXPECT_TRUE(engine->GenerationDone());
    // Calls that add nothing are counted. After kMaxIdleGeneratorCalls of them the engine marks
    // generation done itself.
    EXPECT_EQ(calls, 1 + ReportEngine::kMaxIdleGeneratorCalls);
}

TEST_F(ReportTest, ClosingTheReportWhileEventsRunEndsTheRead) {
    UseGenerator(WholeReport({"H"}, {"one"}));
    auto engine = OpenedEngine();
    const std::string spool = engine->SpoolPath();
    // The report is closed from inside the event pump that a read runs.
    platform.onPendingEvents = [&] { engine->CloseReport(); };
    std::string text = "kept";
    // The read sees the closed report and fails quietly: the text is kept, the spool is removed
    // and no message box is shown.
    EXPECT_FALSE(engine->ReadNextLine(text));
    EXPECT_EQ(text, "kept");
    EXPECT_TRUE(engine->AtEnd());
    EXPECT_FALSE(engine->IsOpen());
    EXPECT_FALSE(std::filesystem::exists(spool));
    EXPECT_TRUE(platform.messages.empty());
}

// startColumn is where the text must be found; length is the whole returned line.
struct CentreCase {
    std::string text;
    int width;
    std::size_t startColumn;  // 1-based column of the first character
    std::size_t length;
};

// With width 85 the centre 42.5 rounds to the even 42; with 95, 47.5 rounds to 48.
TEST(CentredLineTest, StartsAtTheRoundedCentre) {
    // s = c - length / 2 with the whole rounded half to even, c = width / 2 likewise.
    const std::vector<CentreCase> cases = {
        {"KALTOR PLUS MANUAL", 85, 33, 85},  // c = 42: 42 - 9 = 33
        {"KALTOR PLUS MANUA", 85, 34, 85},   // 42 - 8.5 = 33.5, to the even 34
        {std::string(18, '='), 85, 33, 85},
        {"ABC", 85, 40, 85},                 // 42 - 1.5 = 40.5, to the even 40
        {"ABCDE", 85, 40, 85},               // 42 - 2.5 = 39.5, to the even 40
        {"KALTOR PLUS MANUAL", 100, 41, 100},
        {"KALTOR PLUS MANUAL", 95, 39, 95},  // c = 47.5 to 48: 48 - 9 = 39
        // An odd centre: rounding the half length alone would start these a column early.
        {"LOAN REPAYMENTS REPORT (HP CALCULATION)", 110, 36, 110},  // c = 55: 55 - 19.5 = 35.5, to 36
        {"ABC", 110, 54, 110},                                      // 55 - 1.5 = 53.5, to 54
        {"ABCDE", 110, 52, 110},                                    // 55 - 2.5 = 52.5, to 52
        {"CAPITAL PROFITS", 142, 64, 142},                          // c = 71: 71 - 7.5 = 63.5, to 64
        {"ABCDEFGH", 5, 1, 8},               // longer than the line: kept whole
        {"ABCD", 4, 1, 4},
        {"ABCDEF", 6, 1, 6},                 // c = 3: 3 - 3 = 0, never before column 1
    };
    for (const CentreCase& c : cases) {
        SCOPED_TRACE(c.text + " in " + std::to_string(c.width));
        // The returned line is padded out to the width, or kept at the text's length when the text
        // is longer.
        const std::string line = CentredLine(c.text, c.width);
        EXPECT_EQ(line.size(), c.length);
        EXPECT_EQ(line.find(c.text), c.startColumn - 1);
        // Only spaces may follow the text, so the padding is trailing, not just leading.
        EXPECT_EQ(line.find_first_not_of(' ', c.startColumn - 1 + c.text.size()), std::string::npos);
    }
    // Empty text still gives a full-width line of spaces.
    EXPECT_EQ(CentredLine("", 85), std::string(85, ' '));
}

TEST(PageBreakRecordTest, NeedsAFormFeedAndACount) {
    // A page-break record is a form feed followed by one byte holding the count.
    EXPECT_EQ(PageBreakRecord(0), std::string("\f") + '\0');
    EXPECT_TRUE(IsPageBreakRecord(PageBreakRecord(0)));
    EXPECT_EQ(PageBreakCount(PageBreakRecord(2)), 2);
    // A lone form feed, or one that is not first, is not a page break.
    EXPECT_FALSE(IsPageBreakRecord("\f"));
    EXPECT_FALSE(IsPageBreakRecord("a\f"));
    // PageBreakCount gives -1 for anything that is not a page-break record.
    EXPECT_EQ(PageBreakCount("text"), -1);
}

// Valid modes run from 1 to kLastReportMode, and a generator and a width must be present.
TEST_F(ReportTest, ReportsWithoutAModeGeneratorOrWidthAreNotAvailable) {
    UseGenerator(WholeReport({"H"}, {}));
    const PreparedReport good = report;
    struct Case {
        const char* name;
        PreparedReport report;
    };
    const Case cases[] = {
        {"mode 0", {0, 85, good.make}},
        {"mode -1", {-1, 85, good.make}},
        {"mode past the last", {kLastReportMode + 1, 85, good.make}},
        {"no generator", {7, 85, {}}},
        {"no width", {1, -1, good.make}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session.report.reportWidth = 85;
        // ReportDimensions writes -1 into the session width for any invalid setup, and OpenReport
        // then refuses.
        ReportDimensions(session, c.report);
        EXPECT_EQ(session.report.reportWidth, -1);
        ReportEngine engine(session, platform, c.report);
        EXPECT_FALSE(engine.OpenReport());
        EXPECT_FALSE(engine.IsOpen());
    }
    session.report.fixedColumns = 0;
    // A valid report sets mode and width, and here 42 fixed columns for width 85.
    ReportDimensions(session, good);
    EXPECT_EQ(session.report.reportMode, kMode);
    EXPECT_EQ(session.report.reportWidth, 85);
    EXPECT_EQ(session.report.fixedColumns, 42);
}

// CloseReport deletes the spool and clears the heading. The same engine can then open again with a
// new spool, which its destructor deletes.
TEST_F(ReportTest, SpoolIsDeletedOnCloseAndOnDestruction) {
    UseGenerator(WholeReport({"H"}, {"one"}));
    std::string spool;
    {
        auto engine = OpenedEngine();
        spool = engine->SpoolPath();
        EXPECT_TRUE(std::filesystem::exists(spool));
        engine->CloseReport();
        EXPECT_FALSE(std::filesystem::exists(spool));
        EXPECT_FALSE(engine->IsOpen());
        EXPECT_EQ(engine->Heading().LineCount(1), 0);

        ASSERT_TRUE(engine->OpenReport());
        spool = engine->SpoolPath();
        std::string text;
        ASSERT_TRUE(engine->ReadNextLine(text));
    }
    EXPECT_FALSE(std::filesystem::exists(spool));
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(platform.beeps, 0);
}

struct FailureCase {
    const char* name;
    // The thrown value and the error number it must produce.
    std::function<void()> raise;
    int number;
};

// A generic exception or a non-exception gives 51, a missing-file system_error 53, a ReportError
// its own number, and bad_alloc 7. The line written before the throw stays readable.
TEST_F(ReportTest, AFailingGeneratorEndsTheReportWithTextD) {
    const std::vector<FailureCase> cases = {
        {"plain exception", [] { throw std::runtime_error("boom"); }, 51},
        {"missing file", [] { throw std::system_error(ENOENT, std::generic_category()); }, 53},
        {"own number", [] { throw ReportError(61, "disk full"); }, 61},
        {"memory", [] { throw std::bad_alloc(); }, 7},
        {"not an exception", [] { throw 42; }, 51},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        platform.Clear();
        int finishes = 0;
        UseGenerator(
            [raise = c.raise](ReportEngine& engine, int) {
                engine.BuildHeading({"H"});
                engine.AppendReportLine("written");
                raise();
            },
            [&finishes] { ++finishes; });
        auto engine = OpenedEngine();
        const std::string spool = engine->SpoolPath();
        EXPECT_EQ(ReadAll(*engine), (std::vector<std::string>{"written"}));
        EXPECT_TRUE(engine->AtEnd());
        EXPECT_TRUE(engine->GenerationDone());
        // The finish callback runs exactly once, even though the generator failed.
        EXPECT_EQ(finishes, 1);
        EXPECT_EQ(platform.beeps, 1);
        ASSERT_EQ(platform.messages.size(), 1u);
        EXPECT_EQ(platform.messages[0].kind, MessageKind::Error);
        EXPECT_EQ(platform.messages[0].title, "KALTOR Message");
        EXPECT_EQ(platform.messages[0].text, "An Error Has Occurred\n\nError Message " + std::to_string(c.number));
        engine->CloseReport();
        EXPECT_FALSE(std::filesystem::exists(spool));
        // Closing after the failure adds no second message.
        EXPECT_EQ(platform.messages.size(), 1u);
    }
}

struct CloseFailureCase {
    const char* name;
    bool spoolAlreadyGone;
    bool finishThrows;
    std::size_t messages;
};

// Closing deletes the spool and then runs the finish step. A failure of either gives the same
// spool-removal message, so both failing give two.
TEST_F(ReportTest, EachFailingCloseStepShowsTheSpoolRemovalError) {
    const std::vector<CloseFailureCase> cases = {
        {"nothing fails", false, false, 0},
        {"spool cannot be deleted", true, false, 1},
        {"finish step fails", false, true, 1},
        {"both fail", true, true, 2},
    };
    // The message names the folder the spool was made in.
    TempDir scratch;
    // TMPDIR points the spool at a known folder that the message has to name.
    ScopedEnvironment tmpdir("TMPDIR", scratch.Path().c_str());
    for (const CloseFailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        platform.Clear();
        UseGenerator(WholeReport({"H1", "H2"}, {"one"}), [throws = c.finishThrows] {
            if (throws) throw std::runtime_error("finish");
        });
        auto engine = OpenedEngine();
        std::string text;
        ASSERT_TRUE(engine->ReadNextLine(text));
        const std::string spool = engine->SpoolPath();
        // A spool removed behind the engine's back makes its own deletion fail.
        if (c.spoolAlreadyGone) std::filesystem::remove(spool);

        engine->CloseReport();
        EXPECT_FALSE(engine->IsOpen());
        EXPECT_FALSE(std::filesystem::exists(spool));
        // The heading is cleared even when the earlier close steps failed.
        EXPECT_EQ(engine->Heading().LineCount(1), 0);  // the last step still ran
        EXPECT_EQ(platform.beeps, static_cast<int>(c.messages));
        ASSERT_EQ(platform.messages.size(), c.messages);
        for (const auto& message : platform.messages) {
            EXPECT_EQ(message.kind, MessageKind::Error);
            EXPECT_EQ(message.title, "KALTOR Message");
            EXPECT_EQ(message.text,
                      "An error has occurred when the system tried to KILL a temporary spool file.\n"
                      "\n"
                      "You must have access rights to the " +
                          scratch.Path().string() +
                          " directory.\n"
                          "Have your System Administrator organise this for you ASAP.\n"
                          "\n"
                          "The file name in question is " +
                          spool);
        }
    }
}

// ---- failures of the spool: never the end of the report -------------------------

TEST_F(ReportTest, ASpoolThatFillsUpIsAFailureNotTheEndOfTheReport) {
    // A 5000-line report gives about 450 KB of spool.
    UseGenerator(LongReport(5000));  // about 450 KB of spool
    auto engine = OpenedEngine();
    const std::string spool = engine->SpoolPath();
    std::ostringstream text;
    bool written = true;
    {
        // The file size limit makes writes past 64 KB fail with EFBIG, "File too large"; it is
        // lifted again at the end of the block.
        ScopedFileSizeLimit limit(64 * 1024);
        ASSERT_TRUE(limit.Ok());
        written = WriteReportText(*engine, text);
    }
    // WriteReportText must return false, not treat the cut-off spool as the end of the report.
    EXPECT_FALSE(written) << "a cut-short report was passed off as whole";
    EXPECT_TRUE(engine->Failed());
    EXPECT_EQ(engine->Failure(), "the report's spool file " + spool + " could not be written: File too large");
    // Less than the whole report text came out before the failure.
    EXPECT_LT(text.str().size(), 5000u * 82);
    // Named once, with its cause, instead of a bare "Error Message".
    EXPECT_EQ(platform.beeps, 1);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(platform.messages[0].text,
              "Can not write the report's spool file " + spool + "\nDue to error File too large");
    engine->CloseReport();
    EXPECT_FALSE(std::filesystem::exists(spool));
}

TEST_F(ReportTest, ASpoolCutShortBehindTheReaderIsAFailureNotTheEnd) {
    UseGenerator(LongReport(5000));
    auto engine = OpenedEngine();
    std::string text;
    ASSERT_TRUE(engine->ReadNextLine(text));  // the whole report is in the spool now
    // The spool is cut to 1000 bytes after the whole report was written, so later reads hit
    // missing bytes.
    ASSERT_EQ(::truncate(engine->SpoolPath().c_str(), 1000), 0);
    int lines = 1;
    while (!engine->AtEnd() && engine->ReadNextLine(text)) ++lines;
    EXPECT_LT(lines, 5000);
    EXPECT_TRUE(engine->Failed());
    // The missing bytes count as a read failure, which also sets AtEnd.
    EXPECT_NE(engine->Failure().find("could not be read"), std::string::npos) << engine->Failure();
    EXPECT_TRUE(engine->AtEnd());
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text.rfind("Can not read the report's spool file " + engine->SpoolPath(), 0), 0u);
}

TEST_F(ReportTest, FailedSpoolReadsAndWritesAreNamedWithTheSystemsReason) {
    struct Case {
        const char* name;
        SpoolIo io;
        const char* failure;
    };
    // Builds an IO function that sets errno to the given error and reports failure by returning
    // -1.
    const auto failing = [](int error) {
        return [error](auto...) -> std::ptrdiff_t {
            errno = error;
            return -1;
        };
    };
    const Case cases[] = {
        {"write: disk full", {failing(ENOSPC), {}}, "could not be written: No space left on device"},
        {"write: no progress", {[](auto...) -> std::ptrdiff_t { return 0; }, {}},
         "could not be written: No space left on device"},
        {"read: input/output error", {{}, failing(EIO)}, "could not be read: Input/output error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform.Clear();
        UseGenerator(WholeReport({"H"}, {"one", "two"}));
        // SetSpoolIo must come before OpenReport so the replacement functions are used for every
        // access.
        ReportEngine engine(session, platform, report);
        engine.SetSpoolIo(c.io);
        ASSERT_TRUE(engine.OpenReport());
        std::ostringstream text;
        EXPECT_FALSE(WriteReportText(engine, text));
        EXPECT_TRUE(engine.Failed());
        EXPECT_NE(engine.Failure().find(c.failure), std::string::npos) << engine.Failure();
        // Each failure shows exactly one message.
        EXPECT_EQ(platform.messages.size(), 1u);
    }
}

TEST_F(ReportTest, ASpoolThatCannotBeCreatedIsNamedNotSilent) {
    TempDir scratch;
    const std::filesystem::path notAFolder = scratch.Path() / "plain";
    // A plain file used as TMPDIR makes creating the spool fail with ENOTDIR.
    WriteFile(notAFolder, "x");
    UseGenerator(WholeReport({"H"}, {"one"}));
    {
        ScopedEnvironment tmpdir("TMPDIR", notAFolder.c_str());
        ReportEngine engine(session, platform, report);
        EXPECT_FALSE(engine.OpenReport());
        EXPECT_TRUE(engine.Failed());
        EXPECT_EQ(engine.Failure(), "the report's spool file could not be created in " + notAFolder.string() +
                                        ": Not a directory");
        ASSERT_EQ(platform.messages.size(), 1u);
        EXPECT_EQ(platform.messages[0].text,
                  "Can not create the report's spool file in " + notAFolder.string() + "\nDue to error Not a directory");

        // A reader that says it in its own words turns the engine's box off.
        platform.Clear();
        ReportEngine quiet(session, platform, report);
        // With failure messages turned off, the failure is still recorded but no box is shown.
        quiet.SetFailureMessages(false);
        EXPECT_FALSE(quiet.OpenReport());
        EXPECT_TRUE(quiet.Failed());
        EXPECT_TRUE(platform.messages.empty());
    }
    // An empty TMPDIR is no folder at all: the spool goes to /tmp.
    for (const char* value : {"", static_cast<const char*>(nullptr)}) {
        ScopedEnvironment tmpdir("TMPDIR", value);
        ReportEngine engine(session, platform, report);
        ASSERT_TRUE(engine.OpenReport());
        EXPECT_EQ(std::filesystem::path(engine.SpoolPath()).parent_path(), "/tmp");
        engine.CloseReport();
    }
}

}  // namespace
}  // namespace kaltor

/*
 * Checks the shell's message layer. FileErrorText turns a classic file error number and a form
 * into the words a box shows. FileErrorNumber maps errno values and std::error_code into those
 * numbers. The Report, Show and Ask helpers then send boxes through a RecordingPlatform, whose
 * recorded messages, beeps, busy depth and queued answers the tests read after each call. Groups
 * within one test call Clear between them, so their counts are checked from zero.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "recordingplatform.h"
#include "shell/messages.h"
#include "shell/session.h"

namespace kaltor {
namespace {

// These sentences form the shared tail of the Long and Open texts for error 70, so the two
// expected texts differ only in how they open.
const std::string kSentences =
    "and are now trying to open the same file again. WINDOWS and some Networks, flag files as being in use, "
    "once they have been accessed. To fix the error 70 problem, it is necessary to ensure that all other "
    "accesses to this file, have been closed. When this is done, your current access should be permitted.";

// Most numbers are checked in one form only. 70 and 71 appear in all three forms because their
// words change with the form. 61 and 1013 have no words, so each gets the generic text with its
// number after a blank line.
TEST(FileErrorText, AllRowsInTheirForms) {
    struct Case {
        int number;
        FileErrorForm form;
        std::string expected;
    };
    const Case cases[] = {
        {52, FileErrorForm::Short, "Bad File Number"},
        {53, FileErrorForm::Long, "File Not Found"},
        {55, FileErrorForm::Open, "File Already Open"},
        {57, FileErrorForm::Short, "Input/Output Error"},
        {62, FileErrorForm::Short, "End of File"},
        {63, FileErrorForm::Long, "Bad Record Number"},
        {64, FileErrorForm::Open, "Bad File Name"},
        {68, FileErrorForm::Short, "Device Unavailable"},
        {72, FileErrorForm::Long, "Disk Media Error"},
        {75, FileErrorForm::Open, "Path File Access Error"},
        {76, FileErrorForm::Short, "Path Not Found"},
        {70, FileErrorForm::Short, "Disk Write Protected"},
        {70, FileErrorForm::Long,
         "Error 70 - Disk Write Protected\n"
         "If using a diskette, ensure that it is write enabled. If on a network, you need to have write "
         "rights to the area being accessed.\n"
         "Otherwise, you have probably already opened the current data file " +
             kSentences},
        {70, FileErrorForm::Open,
         "Error 70 - Disk Write Protected\nYou have probably already opened the current data file " + kSentences},
        {71, FileErrorForm::Short, "Disk Not Ready"},
        {71, FileErrorForm::Long,
         "Disk Not Ready\nEnsure that there is a valid diskette in the drive and that the door is closed."},
        {71, FileErrorForm::Open, "Disk Not Ready"},
        {61, FileErrorForm::Short, "An Error Has Occurred\n\nError Message 61"},
        {61, FileErrorForm::Long, "An Error Has Occurred\n\nError Message 61"},
        {1013, FileErrorForm::Open, "An Error Has Occurred\n\nError Message 1013"},
    };
    // The form is cast to int so the failing row can be named in the message.
    for (const Case& c : cases) {
        EXPECT_EQ(FileErrorText(c.number, c.form), c.expected) << c.number << " form " << static_cast<int>(c.form);
    }
}

// The table maps each errno to its classic number, and errno 0 maps to 0. ENOSPC maps to 61, which
// the last check shows has only the generic text.
TEST(FileErrorNumber, SystemErrorsMapToTheClassicNumbers) {
    struct Case {
        int err;
        int number;
    };
    const Case cases[] = {{ENOENT, 53}, {EBADF, 52},  {EBUSY, 55}, {EIO, 57},     {ENAMETOOLONG, 64}, {ENODEV, 68},
                          {EROFS, 70},  {EACCES, 75}, {EPERM, 75}, {ENOTDIR, 76}, {ENOSPC, 61},       {0, 0}};
    for (const Case& c : cases) EXPECT_EQ(FileErrorNumber(c.err), c.number) << c.err;
    // An errno with no row of its own comes back as 1000 plus the errno, which lands above every
    // classic number in the table.
    EXPECT_EQ(FileErrorNumber(ENOTCONN), 1000 + ENOTCONN);
    // A generic-category code and a system-category code map just as the plain errno does.
    EXPECT_EQ(FileErrorNumber(std::make_error_code(std::errc::no_such_file_or_directory)), 53);
    EXPECT_EQ(FileErrorNumber(std::error_code(EACCES, std::system_category())), 75);
    // A default-constructed error_code carries no error and gives 0, like errno 0.
    EXPECT_EQ(FileErrorNumber(std::error_code()), 0);
    // A disk full error has no words of its own.
    EXPECT_EQ(FileErrorText(FileErrorNumber(ENOSPC), FileErrorForm::Long), "An Error Has Occurred\n\nError Message 61");
}

// Busy is set before the report, and a depth of 0 afterwards shows ReportFileError clears it
// before showing the box. Error reports and validation warnings each beep once; the plain Show
// helpers beep none.
TEST(Messages, BoxesCarryTheTitleKindAndButtons) {
    SessionState session;
    RecordingPlatform platform;
    platform.SetBusy(true);
    ReportFileError(platform, session, 53, FileErrorForm::Short);
    EXPECT_EQ(platform.beeps, 1);
    EXPECT_EQ(platform.busyDepth, 0);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(platform.messages[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(platform.messages[0].title, "KALTOR Message");
    EXPECT_EQ(platform.messages[0].text, "File Not Found");

    // The counts below are compared as if from zero, so Clear has to reset both beeps and
    // messages.
    platform.Clear();
    // 13 has no file error words, so the report falls back to the generic text ending in the
    // number.
    ReportUnexpectedError(platform, session, 13);
    EXPECT_EQ(platform.beeps, 1);
    EXPECT_EQ(platform.LastText(), "An Error Has Occurred\n\nError Message 13");
    EXPECT_EQ(platform.messages.back().kind, MessageKind::Error);

    platform.Clear();
    ValidationWarning(platform, session, "Invalid Date");
    EXPECT_EQ(platform.beeps, 1);
    EXPECT_EQ(platform.messages.back().kind, MessageKind::Warning);
    EXPECT_EQ(platform.LastText(), "Invalid Date");

    // The three helpers are recorded in call order, so their kinds are checked by index.
    platform.Clear();
    ShowWarning(platform, session, "w");
    ShowError(platform, session, "e");
    ShowInformation(platform, session, "Report not available");
    EXPECT_EQ(platform.beeps, 0);
    ASSERT_EQ(platform.messages.size(), 3u);
    EXPECT_EQ(platform.messages[0].kind, MessageKind::Warning);
    EXPECT_EQ(platform.messages[1].kind, MessageKind::Error);
    EXPECT_EQ(platform.messages[2].kind, MessageKind::Information);
    for (const auto& m : platform.messages) EXPECT_EQ(m.title, "KALTOR Message");
}

// With nothing queued, the platform answers with the default passed to Ask, here Cancel.
TEST(Messages, AskReturnsTheAnswerAndPassesTheDefault) {
    SessionState session;
    RecordingPlatform platform;
    EXPECT_EQ(Ask(platform, session, MessageKind::Question, MessageButtons::OkCancel, "q", MessageAnswer::Cancel),
              MessageAnswer::Cancel);
    // A queued answer is what the next Ask returns; that call passes no default of its own.
    platform.answers.push_back(MessageAnswer::No);
    EXPECT_EQ(Ask(platform, session, MessageKind::WarningQuestion, MessageButtons::YesNo, "q"), MessageAnswer::No);
    EXPECT_EQ(platform.messages.back().kind, MessageKind::WarningQuestion);
    EXPECT_EQ(platform.messages.back().title, "KALTOR Message");
}

// One "\n" goes between neighbours, so an empty text in the middle makes a blank line, a single
// text comes back as it is, and an empty list gives "".
TEST(Messages, JoinLinesMakesEmptyLinesFromEmptyTexts) {
    EXPECT_EQ(JoinLines({"a", "", "b"}), "a\n\nb");
    EXPECT_EQ(JoinLines({"only"}), "only");
    EXPECT_EQ(JoinLines({}), "");
}

}  // namespace
}  // namespace kaltor

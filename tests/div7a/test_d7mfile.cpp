/*
 * Checks the D7M entity file, which holds a Division 7A case as CRLF text: a header line, then
 * rows 0 to 500, so 502 lines in all. StoreD7mFile writes a case, RetrieveD7mFile and ParseD7m
 * read one back over a base case, ListD7mEntities with D7mEntityListLine lists a folder, and
 * DeleteD7mFile removes a file. Codes match file names in any letter case, and a code that leads
 * out of the work folder is refused. A store that fails part way through leaves the earlier file
 * as it was. Typed plan repayments and a distributable surplus go in lines after the rows.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "div7a/d7mfile.h"
#include "div7a/div7acalculation.h"
#include "div7atestsupport.h"
#include "shell/codepage.h"
#include "shell/messages.h"

namespace kaltor {
namespace {

using testing::ShippedRates;
using testing::TypedCase;

// Day-first date settings for every store and read here, so dates are written as 01/07/2014.
const DateSettings kDayFirst = DateSettingsFor('d');

// Splits on CRLF only, so a lone LF stays inside its line. A final CRLF adds no empty last
// element: "a\r\nb\r\n" gives {"a", "b"}.
std::vector<std::string> SplitCrlf(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(start));
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// Inclusive of both ends: EmptyRows(2, 200) gives 199 lines of five empty quoted fields.
std::string EmptyRows(int from, int to) {
    std::string text;
    for (int row = from; row <= to; ++row) text += "\"\",\"\",\"\",\"\",\"\"\r\n";
    return text;
}

// 1/7/2014 to 1/10/2014 (92 days) on 10,000 at 5.95 % = 149.97; then 9,000 for 273 days
// with 30 June = 400.52; the balance at 30 June 9,550.49.
Div7aCase SmithCase() {
    Div7aCase entity = TypedCase(2013, 2016, 7, 10000, {{{2014, 10, 1}, -1000}});
    entity.clientName = "Smith Pty Ltd";
    entity.otherDetails = "Loan account 2";
    // The calculated case is returned, so the balances and the closing row are filled in before it
    // is stored.
    return CalculateDiv7a(entity, ShippedRates()).result;
}

// Wraps ::write, letting through up to `allowed` bytes in total and shortening the write that
// reaches the limit. After that every call returns -1 with errno set to `error`. The count sits in
// a shared_ptr so every copy of the function shares it.
FileWriteFunction FailingAfter(std::size_t allowed, int error) {
    auto written = std::make_shared<std::size_t>(0);
    return [=](int fd, const char* data, std::size_t size) -> std::ptrdiff_t {
        if (*written >= allowed) {
            errno = error;
            return -1;
        }
        const ssize_t n = ::write(fd, data, std::min(size, allowed - *written));
        if (n > 0) *written += static_cast<std::size_t>(n);
        return n;
    };
}

TEST(D7mFile, AStoredFileHolds502CrlfLinesInTheFileLayout) {
    TempDir folder;
    const D7mStore store = StoreD7mFile(folder.Path(), "SMITH", SmithCase(), kDayFirst);
    ASSERT_EQ(store.outcome, D7mOutcome::Done) << store.problem->message;
    EXPECT_EQ(store.path, folder / "SMITH.D7M");
    const std::string bytes = TempDir::Read(store.path);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 502);
    EXPECT_EQ(bytes.find("\n"), bytes.find("\r\n") + 1);
    const std::vector<std::string> lines = SplitCrlf(bytes);
    ASSERT_EQ(lines.size(), 502u);
    // Other details come first, then the client name, start index 16 (2013), current index 19
    // (2016), term 7, opening balance 10000 and last row index 1.
    EXPECT_EQ(lines[0], "\"Loan account 2\",\"Smith Pty Ltd\",16,19,7,10000,1");
    EXPECT_EQ(lines[1], "\"01/07/2014\",0,10000,10000,\"10,000.00\"");
    EXPECT_EQ(lines[2], "\"01/10/2014\",-1000,9000,9000,\"9,149.97\"");
    // The closing row has no date and zero amounts but still carries the balance at 30 June.
    EXPECT_EQ(lines[3], "\"\",0,0,0,\"9,550.49\"");  // the closing row: its balance stays
    for (std::size_t i = 4; i < lines.size(); ++i) ASSERT_EQ(lines[i], "\"\",\"\",\"\",\"\",\"\"") << i;
}

TEST(D7mFile, StoreRetrieveStoreIsByteIdentical) {
    TempDir folder;
    Div7aCase entity = SmithCase();
    // 0.1 + 0.2 has no short decimal form, so the file must write enough digits for the value to
    // come back equal and the second store to match the first byte for byte.
    entity.rows[5].amount = 0.1 + 0.2;  // a sum with no short decimal form
    entity.rows[6].balance = -1234.5;
    entity.openingBalance = 0.5;
    ASSERT_EQ(StoreD7mFile(folder.Path(), "Smith", entity, kDayFirst).outcome, D7mOutcome::Done);
    const std::string first = TempDir::Read(folder / "Smith.D7M");
    const D7mRetrieve retrieve = RetrieveD7mFile(folder.Path(), "Smith", kDayFirst, Div7aCase{});
    ASSERT_EQ(retrieve.outcome, D7mOutcome::Done) << retrieve.problem->message;
    ASSERT_EQ(StoreD7mFile(folder.Path(), "Smith", retrieve.entity, kDayFirst).outcome, D7mOutcome::Done);
    EXPECT_EQ(TempDir::Read(folder / "Smith.D7M"), first);
    // A successful store leaves no other file behind in the folder.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"Smith.D7M"});

    // What the file keeps comes back; the interest is not stored.
    const Div7aCase& back = retrieve.entity;
    EXPECT_EQ(back.clientName, "Smith Pty Ltd");
    EXPECT_EQ(back.startYearIndex, 16);
    EXPECT_EQ(back.currentYearIndex, 19);
    EXPECT_EQ(back.lastRowIndex, 1);
    EXPECT_EQ(back.rows[1].date, Div7aDayNumber({2014, 10, 1}));
    EXPECT_EQ(back.rows[1].amount, -1000.0);
    EXPECT_EQ(back.rows[1].principal, 9000.0);
    // The balance is read back from the quoted "9,149.97" text, thousands comma and all.
    EXPECT_EQ(back.rows[1].balance, 9149.97);
    EXPECT_EQ(back.rows[6].balance, -1234.5);
    // Interest is not kept in the file, so it comes back with no value.
    EXPECT_FALSE(back.rows[1].interest.has_value());
}

// Other details and client name, followed by the header fields and rows 0 and 1 of a file of the
// earlier 202-line length.
TEST(D7mFile, AFileWrittenByTheOriginalRulesOpensWithItsNameRight) {
    // Windows-1252 "ë", numbers without the zero before the point, a 202-line file.
    const std::string bytes = "\"Extra\",\"Zo\xEB Pty Ltd\",17,19,7,.5,1\r\n"
                              "\"01/07/2014\",0,.5,.5,\".50\"\r\n"
                              "\"15/03/2015\",-.25,.25,.25,\"\"\r\n" +
                              EmptyRows(2, 200);
    ASSERT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 202);
    TempDir folder;
    TempDir::Write(folder / "ZOE.D7M", bytes);
    Div7aCase base = TypedCase(2015, 2016, 7, 0);
    // Row 300 lies past the file's last row, so the base's value must survive the read.
    base.rows[300].amount = 99;  // past the end of the file: the defaults stay
    const D7mRetrieve retrieve = RetrieveD7mFile(folder.Path(), "ZOE", kDayFirst, base);
    ASSERT_EQ(retrieve.outcome, D7mOutcome::Done) << retrieve.problem->message;
    EXPECT_FALSE(retrieve.problem);
    // The name keeps its Windows-1252 bytes as stored; Cp1252ToUtf8 converts it when it is shown.
    EXPECT_EQ(retrieve.entity.clientName, "Zo\xEB Pty Ltd");
    EXPECT_EQ(Cp1252ToUtf8(retrieve.entity.clientName), "Zo\xC3\xAB Pty Ltd");
    EXPECT_EQ(retrieve.entity.otherDetails, "Extra");
    EXPECT_EQ(retrieve.entity.openingBalance, 0.5);
    EXPECT_EQ(retrieve.entity.rows[1].amount, -0.25);
    // Row 0's balance is read from ".50", a number with nothing before the point.
    EXPECT_EQ(retrieve.entity.rows[0].balance, 0.5);
    EXPECT_EQ(retrieve.entity.rows[300].amount, 99.0);

    const D7mEntityList list = ListD7mEntities(folder.Path());
    ASSERT_EQ(list.entities.size(), 1u);
    EXPECT_FALSE(list.problem);
    // Each list line is 70 characters: the code padded to 13, then the name padded to fill the
    // rest. "ZOE" plus 10 spaces is 13, and the 11-byte name plus 46 spaces makes 70.
    EXPECT_EQ(D7mEntityListLine(list.entities[0]), "ZOE          Zo\xEB Pty Ltd" + std::string(46, ' '));
}

// Each write error gives its own message text, and after every failure the earlier file is still
// there, unchanged and alone.
TEST(D7mFile, ASaveThatFailsMidWriteLeavesTheEarlierFileIntact) {
    struct Case {
        int error;
        std::string message;
    };
    const Case cases[] = {
        {ENOSPC, "An Error Has Occurred\n\nError Message 61"},
        {EROFS, FileErrorText(70, FileErrorForm::Long)},
        {EIO, "Input/Output Error"},
    };
    for (const Case& c : cases) {
        TempDir folder;
        ASSERT_EQ(StoreD7mFile(folder.Path(), "SMITH", SmithCase(), kDayFirst).outcome, D7mOutcome::Done);
        const std::string before = TempDir::Read(folder / "SMITH.D7M");
        Div7aCase changed = SmithCase();
        changed.clientName = "Someone Else";
        // The file text runs past 5000 bytes (the 498 empty rows alone take 16 bytes each, 7968 in
        // all), so the failure strikes part way through the write.
        const D7mStore store = StoreD7mFile(folder.Path(), "SMITH", changed, kDayFirst, FailingAfter(5000, c.error));
        EXPECT_EQ(store.outcome, D7mOutcome::Failed);
        ASSERT_TRUE(store.problem);
        EXPECT_EQ(store.problem->message, c.message);
        // The earlier bytes are intact, and no partly written file is left beside them.
        EXPECT_EQ(TempDir::Read(folder / "SMITH.D7M"), before);
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"SMITH.D7M"});
    }
    EXPECT_NE(FileErrorText(70, FileErrorForm::Long).find("If using a diskette"), std::string::npos);
}

// An existing "smith.D7M" is replaced under its own spelling instead of a second "SMITH.D7M" being
// added.
TEST(D7mFile, StoringUnderAnExistingCodeReplacesItInAnyLetterCase) {
    TempDir folder;
    TempDir::Write(folder / "smith.D7M", "old");
    const D7mStore store = StoreD7mFile(folder.Path(), "SMITH", SmithCase(), kDayFirst);
    ASSERT_EQ(store.outcome, D7mOutcome::Done);
    EXPECT_EQ(store.path, folder / "smith.D7M");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"smith.D7M"});
    // D7mText gives exactly the bytes StoreD7mFile writes.
    EXPECT_EQ(TempDir::Read(folder / "smith.D7M"), D7mText(SmithCase(), kDayFirst));
}

TEST(D7mFile, ACodeThatLeavesTheWorkFolderIsRefused) {
    TempDir parent;
    const auto folder = parent / "work";
    std::filesystem::create_directory(folder);
    const D7mStore store = StoreD7mFile(folder, "../x", SmithCase(), kDayFirst);
    EXPECT_EQ(store.outcome, D7mOutcome::Failed);
    ASSERT_TRUE(store.problem);
    // rfind with position 0 tests that the message starts with this text.
    EXPECT_EQ(store.problem->message.rfind("The entity code \"../x\" cannot be used", 0), 0u);
    EXPECT_EQ(parent.Names(), std::vector<std::string>{"work"});
    EXPECT_TRUE(std::filesystem::is_empty(folder));

    TempDir::Write(parent / "x.D7M", D7mText(SmithCase(), kDayFirst));
    // Retrieve and delete refuse the same code, so the file in the parent folder is neither read
    // nor removed.
    EXPECT_EQ(RetrieveD7mFile(folder, "../x", kDayFirst, {}).outcome, D7mOutcome::Failed);
    EXPECT_EQ(DeleteD7mFile(folder, "../x").outcome, D7mOutcome::Failed);
    EXPECT_TRUE(std::filesystem::exists(parent / "x.D7M"));
}

// Double quotes in the texts become single quotes, and CR and LF each become a space
// ("two\r\nlines" turns into "two  lines"), so no field can close early or split its line.
TEST(D7mFile, TextsCannotBreakTheFile) {
    Div7aCase entity = SmithCase();
    entity.clientName = "O\"Brien \"Holdings\"";
    entity.otherDetails = "two\r\nlines";
    const std::string text = D7mText(entity, kDayFirst);
    // Other details stay the first field and the client name the second, each in its cleaned form.
    EXPECT_EQ(SplitCrlf(text)[0].rfind("\"two  lines\",\"O'Brien 'Holdings'\",", 0), 0u);
    const D7mParse parse = ParseD7m(text, "T.D7M", kDayFirst, {});
    ASSERT_FALSE(parse.problem);
    EXPECT_EQ(parse.entity.clientName, "O'Brien 'Holdings'");
}

TEST(D7mFile, AFileThatIsNotAnEntityFileIsRefusedSayingWhere) {
    const std::string header = "\"\",\"Name\",16,19,7,1000,0\r\n";
    struct Case {
        const char* name;
        std::string bytes;
        std::string says;
    };
    const Case cases[] = {
        {"empty", "", "End of File"},
        {"short header", "\"\",\"Name\",16,19\r\n", "line 1 should hold 7 fields but holds 4"},
        {"header number", "\"\",\"Name\",16,x,7,1000,0\r\n", "line 1 holds a year, term, balance or row number"},
        {"open quote", "\"\",\"Name,16,19,7,1000,0\r\n", "line 1 has a double quote that is not closed"},
        {"row date", header + "\"31/02/2014\",0,0,0,\"\"\r\n", "line 2 holds \"31/02/2014\" where a date belongs"},
        {"row amount", header + "\"01/07/2014\",abc,0,0,\"\"\r\n", "line 2 holds \"abc\" where an amount belongs"},
        {"row fields", header + "\"01/07/2014\",0,0\r\n", "line 2 should hold 5 fields but holds 3"},
        {"row 200", header + EmptyRows(0, 199) + "\"x\",\"\",\"\",\"\",\"\"\r\n", "line 202 holds \"x\""},
    };
    for (const Case& c : cases) {
        const D7mParse parse = ParseD7m(c.bytes, "BAD.D7M", kDayFirst, Div7aCase{});
        ASSERT_TRUE(parse.problem) << c.name;
        EXPECT_NE(parse.problem->message.find(c.says), std::string::npos) << c.name << ": " << parse.problem->message;
        // A problem with error number 0 is a layout problem and must carry this prefix; numbered
        // errors such as End of File use the error's own text.
        if (parse.problem->errorNumber == 0) {
            EXPECT_EQ(parse.problem->message.rfind("The file BAD.D7M cannot be read as a Division 7A entity file: ", 0),
                      0u);
        }
        // On any problem the entity comes back as the base passed in, untouched by the rows read
        // before it.
        EXPECT_EQ(parse.entity, Div7aCase{}) << c.name;
    }
    // After row 200 a row that cannot be read ends the reading quietly.
    const D7mParse quiet = ParseD7m(header + "\"01/07/2014\",0,5,5,\"\"\r\n" + EmptyRows(1, 200) +
                                        "\"x\",\"\",\"\",\"\",\"\"\r\n\"02/07/2014\",1,1,1,\"\"\r\n",
                                    "Q.D7M", kDayFirst, Div7aCase{});
    // Rows 0 to 200 must be readable; row 201 here is not, so reading stops there quietly and row
    // 202 is never read.
    EXPECT_FALSE(quiet.problem);
    EXPECT_EQ(quiet.entity.rows[0].principal, 5.0);
    EXPECT_FALSE(quiet.entity.rows[202].date.has_value());
}

TEST(D7mFile, RetrieveAndDeleteAFileThatIsNotThere) {
    TempDir folder;
    const Div7aCase base = TypedCase(2015, 2016, 7, 0);
    const D7mRetrieve retrieve = RetrieveD7mFile(folder.Path(), "NONE", kDayFirst, base);
    EXPECT_EQ(retrieve.outcome, D7mOutcome::NotFound);
    EXPECT_FALSE(retrieve.problem);
    EXPECT_EQ(retrieve.entity, base);
    // Deleting a missing file also reports NotFound, not a failure.
    EXPECT_EQ(DeleteD7mFile(folder.Path(), "NONE").outcome, D7mOutcome::NotFound);

    TempDir::Write(folder / "gone.D7M", D7mText(SmithCase(), kDayFirst));
    // The code matches "gone.D7M" in another letter case.
    EXPECT_EQ(DeleteD7mFile(folder.Path(), "GONE").outcome, D7mOutcome::Done);
    EXPECT_TRUE(folder.Names().empty());
    // Folder and code are joined by one slash, with none doubled at the root.
    EXPECT_EQ(D7mDeleteQuestion("/home/ann/work", "GONE"), "You are Deleting\n/home/ann/work/GONE");
    EXPECT_EQ(D7mDeleteQuestion("/", "GONE"), "You are Deleting\n/GONE");
}

// Codes are the file names upper-cased without the extension, and the extension matches in any
// letter case. Files that are not D7M are left out.
TEST(D7mFile, TheEntityListShowsEveryFileAndNamesTheFirstTrouble) {
    TempDir folder;
    Div7aCase entity = SmithCase();
    entity.clientName = std::string(57, 'N') + "CUT";
    TempDir::Write(folder / "b.D7M", D7mText(entity, kDayFirst));
    TempDir::Write(folder / "EMPTY.D7M", "");
    TempDir::Write(folder / "a.d7m", D7mText(SmithCase(), kDayFirst));
    TempDir::Write(folder / "notes.txt", "");
    const D7mEntityList list = ListD7mEntities(folder.Path());
    ASSERT_EQ(list.entities.size(), 3u);
    EXPECT_EQ(list.entities[0].code, "A");
    EXPECT_EQ(list.entities[0].fileName, "a.d7m");
    EXPECT_EQ(list.entities[1].code, "B");
    // An empty file is still listed, with no client name; the first such trouble is reported while
    // the rest of the folder is still listed.
    EXPECT_EQ(list.entities[2].code, "EMPTY");
    EXPECT_EQ(list.entities[2].clientName, "");
    ASSERT_TRUE(list.problem);
    EXPECT_EQ(*list.problem, (FileProblem{62, "End of File"}));

    EXPECT_EQ(D7mEntityListLine(list.entities[0]), "A            Smith Pty Ltd" + std::string(44, ' '));
    const std::string cut = D7mEntityListLine(list.entities[1]);
    EXPECT_EQ(cut.size(), 70u);
    // A 60-character name is cut to 57, so the line stays at 13 + 57 = 70 characters.
    EXPECT_EQ(cut, "B            " + std::string(57, 'N'));

    // A folder that does not exist gives no entries and a "File Not Found" problem.
    const D7mEntityList missing = ListD7mEntities(folder / "missing");
    EXPECT_TRUE(missing.entities.empty());
    ASSERT_TRUE(missing.problem);
    EXPECT_EQ(missing.problem->message, "File Not Found");
}

TEST(D7mFile, TheListBuilderKnowsItsErrorsByName) {
    EXPECT_EQ(D7mListErrorText(68), "Disk UnAvailable");
    EXPECT_EQ(D7mListErrorText(70), "Disk Write Protected");
    EXPECT_EQ(D7mListErrorText(71), "Disk Not Ready");
    EXPECT_EQ(D7mListErrorText(76), "Path Not Found");
    // Known to the table but not to the list builder.
    EXPECT_EQ(D7mListErrorText(52), "An Error Has Occurred\n\nError Message 52");
    EXPECT_EQ(D7mListErrorText(61), "An Error Has Occurred\n\nError Message 61");
}

}  // namespace
}  // namespace kaltor

namespace kaltor {
namespace {

// Typed plan repayments and a distributable surplus follow line 502, only when typed: the
// rows stay as they were, so the original readers (which stop after row 500) still read the case.
TEST(D7mFile, TypedPlanFiguresFollowTheRowsAndComeBack) {
    TempDir folder;
    Div7aCase entity = SmithCase();
    ASSERT_EQ(StoreD7mFile(folder.Path(), "Plain", entity, kDayFirst).outcome, D7mOutcome::Done);
    const std::string plain = TempDir::Read(folder / "Plain.D7M");
    EXPECT_EQ(SplitCrlf(plain).size(), 502u);

    // Repayments are kept as pairs of year and amount, each written after the rows as its own
    // "PLANNED REPAYMENT" line.
    entity.plannedRepayments = {{2017, 2500}, {2018, 0.5}};
    entity.distributableSurplus = 1234.56;
    ASSERT_EQ(StoreD7mFile(folder.Path(), "Typed", entity, kDayFirst).outcome, D7mOutcome::Done);
    const std::string typed = TempDir::Read(folder / "Typed.D7M");
    // The first 502 lines are the same as in the file without plans; the typed figures only add
    // lines after them.
    ASSERT_EQ(typed.substr(0, plain.size()), plain);
    EXPECT_EQ(typed.substr(plain.size()),
              "\"PLANNED REPAYMENT\",2017,2500\r\n\"PLANNED REPAYMENT\",2018,0.5\r\n"
              "\"DISTRIBUTABLE SURPLUS\",1234.56\r\n");

    const D7mRetrieve back = RetrieveD7mFile(folder.Path(), "Typed", kDayFirst, Div7aCase{});
    ASSERT_EQ(back.outcome, D7mOutcome::Done) << back.problem->message;
    EXPECT_EQ(back.entity.plannedRepayments, entity.plannedRepayments);
    EXPECT_EQ(back.entity.distributableSurplus, 1234.56);
    ASSERT_EQ(StoreD7mFile(folder.Path(), "Typed", back.entity, kDayFirst).outcome, D7mOutcome::Done);
    // Storing what was read back gives the same bytes again.
    EXPECT_TRUE(TempDir::Read(folder / "Typed.D7M") == typed);

    // A file without them opens with none, whatever the case held before.
    Div7aCase base = entity;
    // The base holds repayments and a surplus, yet reading a file without those lines clears both.
    const D7mRetrieve plainBack = RetrieveD7mFile(folder.Path(), "Plain", kDayFirst, base);
    EXPECT_TRUE(plainBack.entity.plannedRepayments.empty());
    EXPECT_FALSE(plainBack.entity.distributableSurplus);

    // A spoilt line of ours is refused, naming it; other lines past the rows are passed over.
    TempDir::Write(folder / "BAD.D7M", plain + "\"PLANNED REPAYMENT\",20x8,100\r\n");
    const D7mRetrieve bad = RetrieveD7mFile(folder.Path(), "BAD", kDayFirst, Div7aCase{});
    ASSERT_TRUE(bad.problem);
    EXPECT_NE(bad.problem->message.find("line 503"), std::string::npos) << bad.problem->message;
    // A line past the rows with a label the reader does not know is passed over, and the case
    // opens.
    TempDir::Write(folder / "OTHER.D7M", plain + "\"NOTE\",\"kept elsewhere\"\r\n");
    EXPECT_EQ(RetrieveD7mFile(folder.Path(), "OTHER", kDayFirst, Div7aCase{}).outcome, D7mOutcome::Done);
}

}  // namespace
}  // namespace kaltor

/*
 * Checks IniFile, which reads and writes keys inside bracketed sections of a settings file. A
 * write is expected to change only the value's bytes or add one line, keeping line endings, a byte
 * order mark and symbolic links. A failed or refused write leaves the old file and no temporary
 * copy. Reads ignore the case of names, trim values, and give the caller's default when the file,
 * section or key is absent. Every object of a path sees later writes to that file. Paths that are
 * not plain files give defaults and a Problem text naming the path and the reason.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <string>

#include "shell/inifile.h"
#include "tempdir.h"

namespace kaltor {
namespace {

class IniFileTest : public ::testing::Test {
protected:
    TempDir dir;
    // dir is declared before file, so it is built first and its path exists when file is set from
    // it.
    std::filesystem::path file = dir.Path() / "QUOREL.INI";
};

TEST_F(IniFileTest, WritingAKeyKeepsEveryOtherByte) {
    // The file mixes CRLF lines, comments, spaces around '=' and trailing spaces on the value, so
    // any byte the write alters outside the value would show up in the comparison.
    const std::string before =
        "; settings of the program\r\n"
        "[intl]\r\n"
        "sShortDate=dd/MM/yy\r\n"
        "\r\n"
        "[KALTOR]\r\n"
        "# the user's folder\r\n"
        "wrkpath = C:\\KALTOR\\DATA   \r\n"
        "finger=0\r\n"
        "\r\n"
        "[Email]\r\n"
        "EmailAddress=me@example.com\r\n";
    TempDir::Write(file, before);
    IniFile ini(file);
    // Section and key are matched regardless of case, so "kaltor"/"WRKPATH" reaches [KALTOR]
    // wrkpath.
    ASSERT_TRUE(ini.WriteText("kaltor", "WRKPATH", "/home/me/kaltor"));
    std::string expected = before;
    // 17 is the 14 characters of C:\KALTOR\DATA plus its three trailing spaces. The whole value is
    // replaced, while "wrkpath = " before it stays.
    expected.replace(expected.find("C:\\KALTOR\\DATA   "), 17, "/home/me/kaltor");
    EXPECT_EQ(TempDir::Read(file), expected);
    EXPECT_EQ(ini.ReadText("KALTOR", "wrkpath", "x"), "/home/me/kaltor");
}

TEST_F(IniFileTest, NewKeyGoesAtTheEndOfItsSectionAndNewSectionAtTheEnd) {
    // The file uses "\n", has [KALTOR] twice, and has no newline after its last line.
    TempDir::Write(file, "[KALTOR]\nfinger=1\n\n; e-mail\n[Email]\nDefaultEmail=a@b\n[KALTOR]\nlate=1");
    IniFile ini(file);
    ASSERT_TRUE(ini.WriteText("KALTOR", "prtbold", "1"));
    ASSERT_TRUE(ini.WriteText("intl", "sShortDate", "dd/MM/yy"));
    // The new key goes right after the last key line of the first [KALTOR], before the blank line
    // and comment. The last line gains "\n", and the new section is added at the end with that
    // same ending.
    EXPECT_EQ(TempDir::Read(file),
              "[KALTOR]\nfinger=1\nprtbold=1\n\n; e-mail\n[Email]\nDefaultEmail=a@b\n[KALTOR]\nlate=1\n"
              "[intl]\nsShortDate=dd/MM/yy\n");
    // A key of a repeated section is still found and updated in place.
    ASSERT_TRUE(ini.WriteText("KALTOR", "late", "2"));
    EXPECT_EQ(ini.ReadText("KALTOR", "late", ""), "2");
    EXPECT_NE(TempDir::Read(file).find("[KALTOR]\nlate=2\n"), std::string::npos);
}

TEST_F(IniFileTest, NewFileAndDirectoryAreCreated) {
    const std::filesystem::path nested = dir.Path() / "config" / "kaltor" / "QUOREL.INI";
    IniFile ini(nested);
    EXPECT_EQ(ini.ReadText("KALTOR", "wrkprint", " "), " ");
    ASSERT_TRUE(ini.WriteText("KALTOR", "wrkprint", " "));
    // Missing folders are created, and a new file uses CRLF line endings. The value " " is written
    // as given but reads back trimmed to "".
    EXPECT_EQ(TempDir::Read(nested), "[KALTOR]\r\nwrkprint= \r\n");
    EXPECT_EQ(ini.ReadText("KALTOR", "wrkprint", "default"), "");
    EXPECT_TRUE(ini.HasKey("KALTOR", "wrkprint"));
    // Nothing but the file itself is left in the folder.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(nested.parent_path())) ++entries;
    EXPECT_EQ(entries, 1);
}

TEST_F(IniFileTest, MissingFileSectionOrKeyGivesTheDefault) {
    IniFile ini(file);
    EXPECT_EQ(ini.ReadText("KALTOR", "wrkpath", "/opt/kaltor"), "/opt/kaltor");
    EXPECT_EQ(ini.ReadInt("KALTOR", "iMinFont", 7), 7);
    EXPECT_FALSE(ini.HasKey("KALTOR", "iMinFont"));
    EXPECT_TRUE(ini.Section("KALTOR").empty());
    EXPECT_TRUE(ini.SectionNames().empty());
    // The same object picks up the file once it exists. A key is found only in its own section.
    TempDir::Write(file, "[Email]\nemtype=1\n");
    EXPECT_EQ(ini.ReadInt("KALTOR", "emtype", 0), 0);
    EXPECT_EQ(ini.ReadInt("Email", "other", 5), 5);
}

TEST_F(IniFileTest, NamesIgnoreCaseAndValuesAreTrimmed) {
    TempDir::Write(file,
                   "orphan=1\n"
                   "[ kaltor ]\n"
                   "  WrkPrint  =  HP LaserJet  \n"
                   "quoted=\" spaced \"\n"
                   ";finger=1\n"
                   "no equals sign\n"
                   "empty=\n"
                   "dup=first\n"
                   "dup=second\n");
    IniFile ini(file);
    // Names ignore case, and "[ kaltor ]" is trimmed to kaltor. Quotes are removed while the
    // spaces inside them are kept.
    EXPECT_EQ(ini.ReadText("KALTOR", "wrkprint", ""), "HP LaserJet");
    EXPECT_EQ(ini.ReadText("KALTOR", "quoted", ""), " spaced ");
    EXPECT_EQ(ini.ReadText("KALTOR", "finger", "none"), "none");  // commented out
    EXPECT_EQ(ini.ReadText("KALTOR", "orphan", "none"), "none");  // before any section
    EXPECT_EQ(ini.ReadText("KALTOR", "empty", "none"), "");
    EXPECT_EQ(ini.ReadText("KALTOR", "dup", ""), "first");
    const auto pairs = ini.Section("Kaltor");
    // The five pairs are WrkPrint, quoted, empty and both dups. Comment lines, lines without '='
    // and keys before any section are not listed. Both duplicates are listed, but ReadText returns
    // the first.
    ASSERT_EQ(pairs.size(), 5u);
    EXPECT_EQ(pairs[0], (std::pair<std::string, std::string>{"WrkPrint", "HP LaserJet"}));
    EXPECT_EQ(ini.SectionNames(), std::vector<std::string>{"kaltor"});
}

TEST_F(IniFileTest, ReadIntTakesTheLeadingInteger) {
    struct Case {
        const char* value;
        int expected;
    };
    // After trimming, an optional sign and digits are read up to the first other character.
    // Out-of-range values saturate at INT_MAX or INT_MIN. Text with no digits next to the sign
    // gives the default, -1 here.
    const Case cases[] = {{"12abc", 12},
                          {"abc", -1},
                          {"", -1},
                          {" 7 ", 7},
                          {"-5", -5},
                          {"+3", 3},
                          {"7.9", 7},
                          {"99999999999", INT_MAX},
                          {"-99999999999", INT_MIN},
                          {"- 5", -1}};
    for (const Case& c : cases) {
        TempDir::Write(file, std::string("[KALTOR]\nkey=") + c.value + "\n");
        EXPECT_EQ(IniFile(file).ReadInt("KALTOR", "key", -1), c.expected) << '"' << c.value << '"';
    }
}

TEST_F(IniFileTest, RoomCutsTheValue) {
    const std::string sixty(60, 'p');
    TempDir::Write(file, "[KALTOR]\nwrkpath=" + sixty + "\n");
    IniFile ini(file);
    // A room of 54 cuts the 60-character value to its first 54. A room at or above its length, or
    // none, gives it whole.
    EXPECT_EQ(ini.ReadText("KALTOR", "wrkpath", "", 54), sixty.substr(0, 54));
    EXPECT_EQ(ini.ReadText("KALTOR", "wrkpath", "", 128), sixty);
    EXPECT_EQ(ini.ReadText("KALTOR", "wrkpath", ""), sixty);
}

TEST_F(IniFileTest, ByteOrderMarkDoesNotHideTheFirstSection) {
    // The byte order mark is not treated as part of the first section name, and a write keeps it.
    TempDir::Write(file, "\xEF\xBB\xBF[KALTOR]\r\nfinger=1\r\n");
    IniFile ini(file);
    EXPECT_EQ(ini.ReadInt("KALTOR", "finger", 0), 1);
    ASSERT_TRUE(ini.WriteText("KALTOR", "finger", "0"));
    EXPECT_EQ(TempDir::Read(file), "\xEF\xBB\xBF[KALTOR]\r\nfinger=0\r\n");
}

TEST_F(IniFileTest, RefusedWritesLeaveTheFileAlone) {
    const std::string before = "[KALTOR]\nwrkpath=/data\n";
    TempDir::Write(file, before);
    IniFile ini(file);
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    };
    // The refusals cover a line break in a value, an empty section or one holding ']', and a key
    // that is empty, holds '=' or starts with ';'. Each one also fills the error text.
    const Case cases[] = {{"KALTOR", "wrkpath", "two\nlines"},
                          {"KALTOR", "wrkpath", "cr\r"},
                          {"", "k", "v"},
                          {"KAL]TOR", "k", "v"},
                          {"KALTOR", "", "v"},
                          {"KALTOR", "a=b", "v"},
                          {"KALTOR", ";k", "v"}};
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ini.WriteText(c.section, c.key, c.value, &error)) << c.section << "/" << c.key;
        EXPECT_FALSE(error.empty());
    }
    EXPECT_EQ(TempDir::Read(file), before);
}

TEST_F(IniFileTest, FailedWriteKeepsTheOldFile) {
    const std::string before = "[KALTOR]\nwrkpath=/data\n";
    TempDir::Write(file, before);
    IniFile ini(file);

    // A file size limit makes the write of the new copy fail part way.
    struct sigaction ignore {
    }, previous{};
    // Ignoring SIGXFSZ makes a write past the size limit fail with an error instead of ending the
    // process.
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &previous);
    rlimit oldLimit{};
    getrlimit(RLIMIT_FSIZE, &oldLimit);
    rlimit small = oldLimit;
    // An 8-byte limit is smaller than the new copy, so its write fails part way.
    small.rlim_cur = 8;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error;
    const bool written = ini.WriteText("KALTOR", "wrkpath", std::string(200, 'x'), &error);
    // The limit and the signal handler are put back right after the write, so later file writes in
    // the run are not cut.
    setrlimit(RLIMIT_FSIZE, &oldLimit);
    sigaction(SIGXFSZ, &previous, nullptr);

    EXPECT_FALSE(written);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(TempDir::Read(file), before);
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path())) ++entries;
    EXPECT_EQ(entries, 1) << "the temporary copy is removed";
}

TEST_F(IniFileTest, UnwritablePlacesFailCleanly) {
    TempDir::Write(dir.Path() / "plain", "x");
    std::string error;
    // The parent of the path is a plain file, so the folder cannot be made and the error text is
    // filled.
    EXPECT_FALSE(IniFile(dir.Path() / "plain" / "sub" / "QUOREL.INI").WriteText("KALTOR", "k", "v", &error));
    EXPECT_FALSE(error.empty());
    std::filesystem::create_directory(dir.Path() / "folder.ini");
    EXPECT_FALSE(IniFile(dir.Path() / "folder.ini").WriteText("KALTOR", "k", "v"));
    // A folder standing at the path is left as a folder.
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "folder.ini"));
}

TEST_F(IniFileTest, WritingThroughALinkKeepsTheLink) {
    const std::filesystem::path real = dir.Path() / "real.ini";
    TempDir::Write(real, "[KALTOR]\nfinger=0\n");
    std::filesystem::create_symlink(real, file);
    // The write goes to the link's target, and the link stays a link.
    ASSERT_TRUE(IniFile(file).WriteText("KALTOR", "finger", "1"));
    EXPECT_TRUE(std::filesystem::is_symlink(file));
    EXPECT_EQ(TempDir::Read(real), "[KALTOR]\nfinger=1\n");
}

// Each read runs in a child process with an alarm, so that a read that blocks or
// aborts fails the test instead of stopping the run.
TEST_F(IniFileTest, SettingsThatAreNotAPlainFileGiveTheDefaultsAndSayWhy) {
    std::filesystem::create_directory(dir.Path() / "folder");
    std::filesystem::create_symlink(dir.Path() / "folder", dir.Path() / "link-to-folder");
    ASSERT_EQ(::mkfifo((dir.Path() / "fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink("loop-b", dir.Path() / "loop-a");
    std::filesystem::create_symlink("loop-a", dir.Path() / "loop-b");
    struct Case {
        const char* name;
        const char* reason;
    };
    // A link to a folder counts as a folder. The loop's reason is the system text for too many
    // link levels.
    const Case cases[] = {{"folder", "it is a folder"},
                          {"link-to-folder", "it is a folder"},
                          {"fifo", "it is a FIFO"},
                          {"loop-a", "Too many levels of symbolic links"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path path = dir.Path() / c.name;
        // A FIFO opened for reading can block until a writer appears. The child's alarm ends it
        // after 10 seconds, and _exit skips the test framework's exit steps in the child.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::alarm(10);
            IniFile ini(path);
            const bool defaults = ini.ReadInt("KALTOR", "iMinFont", 7) == 7 &&
                                  ini.ReadText("KALTOR", "wrkpath", "/data") == "/data" &&
                                  ini.Section("KALTOR").empty();
            const auto problem = ini.Problem();
            const bool named = problem && problem->find(c.reason) != std::string::npos &&
                               problem->find(path.string()) != std::string::npos;
            std::string error;
            // A refused write says the file cannot be written and why, in one sentence.
            const bool refused = !ini.WriteText("KALTOR", "finger", "1", &error) &&
                                 error == "Cannot write " + path.string() + ": " + c.reason;
            ::_exit(defaults && named && refused ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // A child killed by the alarm or by an abort does not count as exited, so that case fails
        // here.
        EXPECT_TRUE(WIFEXITED(status)) << "the read blocked or aborted (status " << status << ")";
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    // The failed reads and writes leave the folder a folder and the FIFO a FIFO.
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "folder"));
    struct stat info {};
    ASSERT_EQ(::lstat((dir.Path() / "fifo").c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

TEST_F(IniFileTest, APlainOrMissingFileHasNoProblem) {
    EXPECT_FALSE(IniFile(file).Problem());
    TempDir::Write(file, "[KALTOR]\nfinger=1\n");
    EXPECT_FALSE(IniFile(file).Problem());
}

TEST_F(IniFileTest, EveryObjectOfAPathSeesTheLatestWrite) {
    TempDir::Write(file, "[KALTOR]\nfinger=0\n");
    IniFile reader(file);
    EXPECT_EQ(reader.ReadInt("KALTOR", "finger", -1), 0);
    ASSERT_TRUE(IniFile(file).WriteText("KALTOR", "finger", "1"));
    EXPECT_EQ(reader.ReadInt("KALTOR", "finger", -1), 1);
    // A change made behind the program's back, of the same size, is seen too.
    TempDir::Write(file, "[KALTOR]\nfinger=2\n");
    EXPECT_EQ(reader.ReadInt("KALTOR", "finger", -1), 2);
}

}  // namespace
}  // namespace kaltor

/*
 * Tests RunStartup, which fills a SessionState from a StartupEnvironment and the QUOREL.INI
 * settings file. The environment supplies the folders, the desktop's short date format and whether
 * another copy is running. The program talks to the user through a RecordingPlatform that records
 * messages, answers queued questions and lists printers. The fixture points the config and data
 * folders into a TempDir; each test adjusts env, the settings text or the queued answers and then
 * calls Start. Other tests cover storing and reading back the work directory, the date-order
 * question, printer checks, and the helpers for the system name and bitness.
 */
#include <gtest/gtest.h>

#include <string>

#include "recordingplatform.h"
#include "shell/dates.h"
#include "shell/numbers.h"
#include "shell/startup.h"
#include "tempdir.h"

namespace kaltor {
namespace {

// The question shown at start-up when the date format in use is not day first.
const std::string kDateQuestion =
    "Control Panel International Date Format is not set to\n"
    "Australian dd/mm/yy format. This is not recommended.\n"
    "Change to Australian Date format?";
// Stored as the application printer when the printer named in the settings is not installed.
const std::string kMissingPrinter = "Application Default Printer Does not Exist, System Default will be used";
// Shown by CheckApplicationPrinter when the application printer is missing.
const std::string kMenuWarning = "Selected Application Printer Does not Exist, System Printer will be Selected";

class StartupTest : public ::testing::Test {
protected:
    // The program directory is a fixed path that is never created. The day-first desktop format
    // means no date question is asked unless a test changes it.
    StartupTest() {
        env.folders.configDirectory = dir.Path() / "config";
        env.folders.programDirectory = "/opt/kaltor/share";
        env.folders.userDataDirectory = (dir.Path() / "data").string();
        env.systemShortDateFormat = "dd/MM/yy";
    }
    std::filesystem::path IniPath() const { return env.folders.configDirectory / "QUOREL.INI"; }
    void WriteSettings(const std::string& text) {
        std::filesystem::create_directories(env.folders.configDirectory);
        TempDir::Write(IniPath(), text);
    }
    // Start can run several times in one test against the same session and platform. Tests that
    // count messages call platform.Clear between runs.
    StartupResult Start() { return RunStartup(session, platform, env); }

    TempDir dir;
    StartupEnvironment env;
    SessionState session;
    RecordingPlatform platform;
};

// With no settings file, the defaults are set and nothing is shown or written.
TEST_F(StartupTest, FirstStartWithoutSettingsFile) {
    platform.printers = {"Office", "PDF"};
    platform.defaultPrinter = "Office";
    ASSERT_EQ(Start(), StartupResult::Continue);
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(session.settingsPath, IniPath());
    // programDirectory gets a trailing slash; workDirectory, which defaults to it, does not.
    EXPECT_EQ(session.programDirectory, "/opt/kaltor/share/");
    EXPECT_EQ(session.workDirectory, "/opt/kaltor/share");
    EXPECT_EQ(session.helpFile, "/opt/kaltor/share/help/index.html");
    EXPECT_EQ(session.helpKind, 0);
    // No application printer is set, so the displayed name falls back to the platform's default
    // printer.
    EXPECT_TRUE(Trim(session.applicationPrinter).empty());
    EXPECT_EQ(session.applicationPrinterCaption, "");
    EXPECT_EQ(PrinterDisplayName(session, platform), "Office");
    EXPECT_EQ(session.printBold, 0);
    EXPECT_EQ(session.dates.dateOrder, 0);
    // The session date comes from today's date in the day-first long format.
    EXPECT_EQ(session.sessionDate, TodayLongDate(DateSettingsFor('d')));
    EXPECT_EQ(session.userDataDirectory, (dir.Path() / "data").string() + "/");
    EXPECT_EQ(session.gstRate, 10);
    EXPECT_EQ(session.div7aRowLimit, 500);
    EXPECT_EQ(session.variableLoanRowLimit, 200);
    EXPECT_EQ(session.loadedTaxYear, -1);
    EXPECT_FALSE(std::filesystem::exists(IniPath())) << "start-up only reads the settings";
}

// A program directory that already ends in a slash is not given a second one, and helpFile is
// built from it the same way.
TEST_F(StartupTest, ProgramDirectoryEndingInSlashGetsNoSecondSlash) {
    env.folders.programDirectory = "/";
    Start();
    EXPECT_EQ(session.programDirectory, "/");
    EXPECT_EQ(session.workDirectory, "/");
    EXPECT_EQ(session.helpFile, "/help/index.html");
    env.folders.programDirectory = "/opt/kaltor/";
    Start();
    EXPECT_EQ(session.programDirectory, "/opt/kaltor/");
}

// "finger" chooses who shows the help (1 the program's own window, anything else the
// browser); both show the same pages, from the contents page in the program's help folder.
TEST_F(StartupTest, FingerChoosesTheHelpViewer) {
    struct Case {
        const char* finger;
        int kind;
    };
    // Only "1" selects the program's own viewer; "2", "0" and a non-digit all give kind 0.
    const Case cases[] = {{"1", 1}, {"2", 0}, {"0", 0}, {"x", 0}};
    for (const Case& c : cases) {
        WriteSettings(std::string("[KALTOR]\nfinger=") + c.finger + "\n");
        Start();
        EXPECT_EQ(session.helpFile, "/opt/kaltor/share/help/index.html") << c.finger;
        EXPECT_EQ(session.helpKind, c.kind) << c.finger;
    }
}

TEST_F(StartupTest, SettingsFileValuesAreRead) {
    WriteSettings("[KALTOR]\nwrkpath=/home/me/cases\nprtbold=1\n");
    Start();
    EXPECT_EQ(session.workDirectory, "/home/me/cases");
    EXPECT_EQ(session.printBold, 1);
    // A value of only blanks counts as empty, so the work directory falls back to the program
    // directory.
    WriteSettings("[KALTOR]\nwrkpath=   \n");
    Start();
    EXPECT_EQ(session.workDirectory, "/opt/kaltor/share") << "an empty value falls back to the program directory";
}

TEST_F(StartupTest, WorkDirectoryIsNeverCut) {
    // A cut path names another folder: 54 characters at start-up and 128 later once did.
    const std::string longPath = "/home/accountant/clients/" + std::string(200, 'd');
    WriteSettings("[KALTOR]\nwrkpath=" + longPath + "\n");
    Start();
    EXPECT_EQ(session.workDirectory, longPath);
    EXPECT_EQ(ReadWorkDirectory(session), longPath);
}

// Start runs first so the session knows where the settings file is. StoreWorkDirectory must write
// lines ending in CR LF and keep the path's bytes unchanged. Paths with a leading or trailing
// blank, or wrapped in quotes or apostrophes, are stored inside double quotes so reading back does
// not strip them. A single leading quote is stored as is.
TEST_F(StartupTest, StoredWorkDirectoryReadsBackByteForByte) {
    Start();
    struct Case {
        const char* name;
        std::string path;
        const char* line;  // how the settings file holds it
    };
    const Case cases[] = {
        // The system's bytes (UTF-8), never Windows-1252: these have no Windows-1252 form.
        {"Cyrillic", "/home/\xD0\xB1\xD1\x83\xD1\x85/\xD0\x94\xD0\xB0\xD0\xBD\xD0\xBD\xD1\x8B\xD0\xB5",
         "wrkpath=/home/\xD0\xB1\xD1\x83\xD1\x85/\xD0\x94\xD0\xB0\xD0\xBD\xD0\xBD\xD1\x8B\xD0\xB5"},
        {"Zo\xC3\xAB and the euro", "/data/Zo\xC3\xAB \xE2\x82\xAC", "wrkpath=/data/Zo\xC3\xAB \xE2\x82\xAC"},
        {"not UTF-8 at all", "/data/caf\xE9", "wrkpath=/data/caf\xE9"},
        {"trailing blank", "/data/clients ", "wrkpath=\"/data/clients \""},
        {"leading blank", " clients", "wrkpath=\" clients\""},
        {"wrapped in quotes", "\"quoted\"", "wrkpath=\"\"quoted\"\""},
        {"wrapped in apostrophes", "'/x'", "wrkpath=\"'/x'\""},
        {"one quote", "\"/x", "wrkpath=\"/x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        ASSERT_TRUE(StoreWorkDirectory(session, c.path, &error)) << error;
        EXPECT_NE(TempDir::Read(IniPath()).find(std::string(c.line) + "\r\n"), std::string::npos)
            << TempDir::Read(IniPath());
        EXPECT_EQ(ReadWorkDirectory(session), c.path);
    }
    std::string error;
    // A newline would split the settings line, so the path is refused with an error. The stored
    // value stays the last case's "\"/x".
    EXPECT_FALSE(StoreWorkDirectory(session, "/data/two\nlines", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ReadWorkDirectory(session), "\"/x") << "a refused path leaves the stored one";
}

// On first run the default work folder is "work" inside the user data folder: it is created and
// stored. A later call does not override a folder the user stored.
TEST_F(StartupTest, FirstRunWorksInAFolderOfTheUserDataFolder) {
    Start();
    ChooseDefaultWorkDirectory(session);
    const std::filesystem::path work = dir.Path() / "data" / "work";
    EXPECT_TRUE(std::filesystem::is_directory(work));
    EXPECT_EQ(session.workDirectory, work.string());
    EXPECT_EQ(ReadWorkDirectory(session), work.string());
    // A folder the user chose stays chosen.
    ASSERT_TRUE(StoreWorkDirectory(session, "/home/me/cases"));
    ChooseDefaultWorkDirectory(session);
    EXPECT_EQ(ReadWorkDirectory(session), "/home/me/cases");
}

// DataFileToRead gives the user data folder's copy when it exists, otherwise the shipped one in
// the program folder.
TEST_F(StartupTest, DataFilesOfTheSessionComeFromTheUserCopyFirst) {
    env.folders.programDirectory = (dir.Path() / "program").string();
    std::filesystem::create_directories(dir.Path() / "program");
    std::filesystem::create_directories(dir.Path() / "data");
    TempDir::Write(dir.Path() / "program" / "VUCON.DAT", "shipped");
    Start();
    const DataFolders folders = DataFoldersOf(session);
    EXPECT_EQ(DataFileToRead(folders, "VUCON.DAT"), dir.Path() / "program" / "VUCON.DAT");
    TempDir::Write(dir.Path() / "data" / "VUCON.DAT", "the user's");
    EXPECT_EQ(DataFileToRead(folders, "VUCON.DAT"), dir.Path() / "data" / "VUCON.DAT");
}

// "M/d/yy" is month first, so the question is asked. Answering No keeps date order 1, under which
// "123199" normalises to 12/31/1999, and the settings file is still not written.
TEST_F(StartupTest, MonthFirstFormatAsksAndNoKeepsMonthFirst) {
    env.systemShortDateFormat = "M/d/yy";
    platform.answers.push_back(MessageAnswer::No);
    ASSERT_EQ(Start(), StartupResult::Continue);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].kind, MessageKind::Question);
    EXPECT_EQ(platform.messages[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(platform.messages[0].title, "KALTOR Message");
    EXPECT_EQ(platform.messages[0].text, kDateQuestion);
    EXPECT_EQ(session.dates.dateOrder, 1);
    EXPECT_EQ(NormaliseDate("123199", session.dates), "12/31/1999");
    EXPECT_FALSE(std::filesystem::exists(IniPath()));

    // The question comes back at every start while the format is month first.
    platform.Clear();
    platform.answers.push_back(MessageAnswer::No);
    Start();
    EXPECT_EQ(platform.messages.size(), 1u);
}

// Yes writes the day-first intl keys into the settings file without losing the existing [KALTOR]
// key.
TEST_F(StartupTest, YesStoresTheDayFirstFormat) {
    env.systemShortDateFormat = "MM/dd/yyyy";
    WriteSettings("[KALTOR]\nfinger=1\n");
    platform.answers.push_back(MessageAnswer::Yes);
    Start();
    EXPECT_EQ(session.dates.dateOrder, 0);
    IniFile ini(IniPath());
    EXPECT_EQ(ini.ReadText("intl", "iDate", ""), "1");
    EXPECT_EQ(ini.ReadText("intl", "sDate", ""), "/");
    EXPECT_EQ(ini.ReadText("intl", "sShortDate", ""), "dd/MM/yy");
    EXPECT_EQ(ini.ReadText("intl", "sLongDate", ""), "dddd','d''MMMM''yyyy");
    EXPECT_EQ(ini.ReadText("KALTOR", "finger", ""), "1");

    // With the day-first format now stored, the next start asks nothing.
    platform.Clear();
    Start();
    EXPECT_TRUE(platform.messages.empty()) << "the stored format is day first now";
    EXPECT_EQ(session.dates.dateOrder, 0);
}

// The config folder would sit under a regular file and cannot be created. The save fails and a
// warning follows the question, yet date order 0 holds for this run.
TEST_F(StartupTest, YesHoldsForTheRunEvenWhenTheFormatCannotBeSaved) {
    TempDir::Write(dir.Path() / "file", "not a folder");
    env.folders.configDirectory = dir.Path() / "file" / "kaltor";
    env.systemShortDateFormat = "M/d/yy";
    platform.answers.push_back(MessageAnswer::Yes);
    ASSERT_EQ(Start(), StartupResult::Continue);
    ASSERT_EQ(platform.messages.size(), 2u);
    EXPECT_EQ(platform.messages[1].kind, MessageKind::Warning);
    // rfind with position 0 only matches at the start, so this checks that the warning begins with
    // this line.
    EXPECT_EQ(platform.messages[1].text.rfind("The date format could not be saved.\n", 0), 0u);
    EXPECT_EQ(session.dates.dateOrder, 0);
}

// A year-first short date stored in [intl] overrides the desktop's day-first format. It still
// triggers the question and gives date order 2.
TEST_F(StartupTest, StoredIntlFormatTakesPrecedenceOverTheDesktop) {
    WriteSettings("[intl]\nsShortDate=yyyy/MM/dd\n");
    platform.answers.push_back(MessageAnswer::No);
    Start();
    EXPECT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(session.dates.dateOrder, 2);
}

// A format whose first letter is none of the known ones leaves date order at -1, but the session
// date still uses the day-first long format.
TEST_F(StartupTest, UnknownFirstLetterLeavesDateSettingsEmpty) {
    env.systemShortDateFormat = "%x";
    platform.answers.push_back(MessageAnswer::No);
    Start();
    EXPECT_EQ(session.dates.dateOrder, -1);
    EXPECT_EQ(session.sessionDate, TodayLongDate(DateSettingsFor('d')));
}

// The stored printer matches the installed one despite different case. The session keeps the
// stored spelling, while the platform default is set to the installed printer's own spelling.
TEST_F(StartupTest, StoredPrinterMatchesWithoutRegardToCase) {
    WriteSettings("[KALTOR]\nwrkprint=hp laserjet 4\n");
    platform.printers = {"Office", "HP LaserJet 4"};
    platform.defaultPrinter = "Office";
    Start();
    EXPECT_EQ(session.applicationPrinter, "hp laserjet 4");
    EXPECT_EQ(session.applicationPrinterCaption, "hp laserjet 4");
    EXPECT_EQ(platform.defaultPrinter, "HP LaserJet 4") << "the program prints there";
    EXPECT_EQ(PrinterDisplayName(session, platform), "hp laserjet 4");
    CheckApplicationPrinter(session, platform);
    EXPECT_TRUE(platform.messages.empty());
}

// Start only records the missing printer; the warning comes from CheckApplicationPrinter. That
// call also stores wrkprint as an empty value, keeping the key, and leaves the other keys alone.
TEST_F(StartupTest, MissingPrinterFallsBackAndTheMenuWarnsOnce) {
    WriteSettings("[KALTOR]\nwrkprint=Old Printer\nfinger=1\n");
    platform.printers = {"Office"};
    platform.defaultPrinter = "Office";
    Start();
    EXPECT_EQ(session.applicationPrinter, kMissingPrinter);
    EXPECT_EQ(session.applicationPrinterCaption, "");
    EXPECT_EQ(PrinterDisplayName(session, platform), kMissingPrinter);
    EXPECT_TRUE(platform.messages.empty());

    CheckApplicationPrinter(session, platform);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].kind, MessageKind::Warning);
    EXPECT_EQ(platform.messages[0].title, "KALTOR Message");
    EXPECT_EQ(platform.messages[0].text, kMenuWarning);
    IniFile ini(IniPath());
    EXPECT_TRUE(ini.HasKey("KALTOR", "wrkprint"));
    // The default "x" would be returned if the key were missing, so "" shows the key is present
    // with an empty value.
    EXPECT_EQ(ini.ReadText("KALTOR", "wrkprint", "x"), "");
    EXPECT_EQ(ini.ReadText("KALTOR", "finger", ""), "1");

    // Opening the menu again: no second warning; the labels keep the text.
    CheckApplicationPrinter(session, platform);
    EXPECT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(PrinterDisplayName(session, platform), kMissingPrinter);
}

// A printer that disappears after start-up is caught by the next check, which warns and clears the
// caption.
TEST_F(StartupTest, PrinterRemovedDuringTheRunIsWarnedAbout) {
    WriteSettings("[KALTOR]\nwrkprint=Office\n");
    platform.printers = {"Office"};
    Start();
    platform.printers.clear();
    CheckApplicationPrinter(session, platform);
    EXPECT_EQ(platform.LastText(), kMenuWarning);
    EXPECT_EQ(session.applicationPrinterCaption, "");
}

// No printers and no stored printer: nothing to warn about and no name to show.
TEST_F(StartupTest, MachineWithoutPrintersIsNotWarned) {
    Start();
    CheckApplicationPrinter(session, platform);
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(PrinterDisplayName(session, platform), "");
}

TEST_F(StartupTest, DefaultPrinterNameIsThePartBeforeTheFirstComma) {
    Start();
    // Only the text before the first comma is kept, with surrounding blanks trimmed.
    platform.defaultPrinter = "  Office Laser ,winspool,Ne01:";
    EXPECT_EQ(PrinterDisplayName(session, platform), "Office Laser");
    // A 200-character name with no comma is shown cut to its first 126 characters.
    platform.defaultPrinter = std::string(200, 'p');
    EXPECT_EQ(PrinterDisplayName(session, platform), std::string(126, 'p'));
}

// No answer is queued for the first run, which ends with Quit before the work directory is set.
// With Ok queued, start-up continues normally.
TEST_F(StartupTest, SecondCopyIsRefusedUnlessConfirmed) {
    env.anotherInstanceRunning = true;
    EXPECT_EQ(Start(), StartupResult::Quit);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].kind, MessageKind::Question);
    EXPECT_EQ(platform.messages[0].buttons, MessageButtons::OkCancel);
    EXPECT_EQ(platform.messages[0].title, "KALTOR Message");
    EXPECT_EQ(platform.messages[0].text, "KALTOR is already running\nStart another copy?");
    EXPECT_EQ(session.workDirectory, "") << "nothing after the question runs";

    platform.Clear();
    platform.answers.push_back(MessageAnswer::Ok);
    EXPECT_EQ(Start(), StartupResult::Continue);
    EXPECT_EQ(session.workDirectory, "/opt/kaltor/share");
}

// WindowsVersionName reads os-release style text. PRETTY_NAME is preferred and NAME is the
// fallback. Surrounding double or single quotes are removed, backslash-escaped quotes are
// unescaped and comment lines are skipped. Text with neither key yields a fixed message.
TEST(WindowsVersionName, ReadsThePrettyName) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\n",
         "Debian GNU/Linux 12 (bookworm)"},
        {"NAME=Fedora\nPRETTY_NAME='Fedora Linux 40'\n", "Fedora Linux 40"},
        {"# comment\nPRETTY_NAME=Alpine\n", "Alpine"},
        {"PRETTY_NAME=\"Quote \\\"inside\\\"\"\n", "Quote \"inside\""},
        {"NAME=\"Arch Linux\"\n", "Arch Linux"},
        {"", "Unable to identify your version of Linux."},
        {"garbage without equals\n", "Unable to identify your version of Linux."},
    };
    for (const Case& c : cases) EXPECT_EQ(WindowsVersionName(c.text), c.expected) << c.text;
    // The form without an argument must give some text on the machine running the test.
    EXPECT_FALSE(WindowsVersionName().empty());
}

// The expected text assumes the test runs as a 64-bit process.
TEST(ProcessBitness, ThisMachineIs64Bit) { EXPECT_EQ(ProcessBitness(), "64 Bit"); }

}  // namespace
}  // namespace kaltor

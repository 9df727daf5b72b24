/*
 * Checks which copy of a data file is read: a regular file of that name in the user folder,
 * matched regardless of case, wins over the shipped one in the program folder. Otherwise the
 * program folder's path is given, even when no file exists there, so a message can name it.
 * OpenDataFile opens the chosen copy and reports its path whether or not the open succeeds.
 */
#include "shell/datafiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "tempdir.h"

namespace kaltor {
namespace {

namespace fs = std::filesystem;

class DataFilesTest : public ::testing::Test {
protected:
    // Each test starts with both folders present and empty under its own TempDir.
    DataFilesTest() {
        fs::create_directories(program());
        fs::create_directories(user());
    }
    fs::path program() const { return dir.Path() / "share" / "kaltor"; }
    // The user folder's name is non-ASCII UTF-8, so lookups run through such a path.
    fs::path user() const { return dir.Path() / "home" / "\xD0\x94\xD0\xB0\xD0\xBD\xD0\xBD\xD1\x8B\xD0\xB5"; }
    DataFolders Folders() const { return {program(), user()}; }

    TempDir dir;
};

TEST_F(DataFilesTest, TheUserCopyIsReadFirstElseTheShippedOne) {
    struct Case {
        const char* name;
        const char* shipped;  // file names present in each folder (empty: none)
        const char* own;
        const char* expectFolder;  // "program", "user"
        const char* expectName;
    };
    const Case cases[] = {
        {"only shipped", "VUCON.DAT", "", "program", "VUCON.DAT"},
        {"user's copy", "VUCON.DAT", "VUCON.DAT", "user", "VUCON.DAT"},
        {"user's copy in lower case", "VUCON.DAT", "vucon.dat", "user", "vucon.dat"},
        {"shipped in mixed case", "Vucon.Dat", "", "program", "Vucon.Dat"},
        {"neither: the shipped path for the message", "", "", "program", "VUCON.DAT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const fs::path& folder : {program(), user()}) {
            // Both folders are emptied before each case, so no file from an earlier case is found.
            for (const auto& entry : fs::directory_iterator(folder)) fs::remove(entry.path());
        }
        if (*c.shipped) TempDir::Write(program() / c.shipped, "shipped");
        if (*c.own) TempDir::Write(user() / c.own, "own");
        const fs::path folder = std::string(c.expectFolder) == "user" ? user() : program();
        EXPECT_EQ(DataFileToRead(Folders(), "VUCON.DAT"), folder / c.expectName);
        // FindDataFile gives an empty path only when neither folder holds the file, as in the last
        // case.
        EXPECT_EQ(FindDataFile(Folders(), "VUCON.DAT").empty(), !*c.shipped && !*c.own);
    }
}

TEST_F(DataFilesTest, OnlyARegularFileIsACopy) {
    TempDir::Write(program() / "CARLIMIT.CSV", "shipped");
    fs::create_directories(user() / "CARLIMIT.CSV");
    EXPECT_EQ(DataFileToRead(Folders(), "CARLIMIT.CSV"), program() / "CARLIMIT.CSV");
    fs::remove(user() / "CARLIMIT.CSV");
    // A FIFO under the lower-case name is no regular file either, so the shipped copy is still
    // chosen.
    ASSERT_EQ(mkfifo((user() / "carlimit.csv").c_str(), 0600), 0);
    EXPECT_EQ(DataFileToRead(Folders(), "CARLIMIT.CSV"), program() / "CARLIMIT.CSV");
    // A link to the user's own file is that file.
    TempDir::Write(dir.Path() / "elsewhere.csv", "own");
    fs::create_symlink(dir.Path() / "elsewhere.csv", user() / "CARLIMIT.CSV");
    // The path given is the link in the user folder, not its target.
    EXPECT_EQ(DataFileToRead(Folders(), "CARLIMIT.CSV"), user() / "CARLIMIT.CSV");
}

TEST_F(DataFilesTest, NoUserFolderMeansTheShippedFile) {
    TempDir::Write(program() / "DIV7ARATES.CSV", "shipped");
    // With only a program folder, or a user folder that does not exist, the shipped file is
    // chosen.
    EXPECT_EQ(DataFileToRead(DataFolders(program()), "DIV7ARATES.CSV"), program() / "DIV7ARATES.CSV");
    EXPECT_EQ(DataFileToRead(DataFolders(program(), dir.Path() / "missing"), "DIV7ARATES.CSV"),
              program() / "DIV7ARATES.CSV");
}

TEST_F(DataFilesTest, OpenDataFileReadsTheChosenCopyAndNamesIt) {
    TempDir::Write(program() / "PPTAX.DAT", "shipped");
    TempDir::Write(user() / "PPTAX.DAT", "own");
    std::ifstream in;
    fs::path opened;
    ASSERT_TRUE(OpenDataFile(Folders(), "PPTAX.DAT", in, &opened));
    EXPECT_EQ(opened, user() / "PPTAX.DAT");
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "own");

    // PPTAXH.DAT is in neither folder: the open fails, and opened still names the program folder's
    // path.
    EXPECT_FALSE(OpenDataFile(Folders(), "PPTAXH.DAT", in, &opened));
    EXPECT_EQ(opened, program() / "PPTAXH.DAT");
}

}  // namespace
}  // namespace kaltor

// The list of stored registers of the capital gains file windows.
#include "cgt/registerlist.h"

#include <gtest/gtest.h>

#include <string>

#include "tempdir.h"

namespace kaltor {
namespace {

// Only the two files with the register extension, in either case, are listed, and they come back
// in code order ("ABC" before "SMITH"); the .D7M file is passed over, and bytes such as \xEB reach
// the client name unchanged.
TEST(RegisterList, ListsEveryRegisterFileByNameWithItsClientName) {
    TempDir dir;
    TempDir::Write(dir / "smith.DCM",
                   "2,\"\",\"Smith Family Trust\",\"x\xFF"
                   "1\",\"30/06/2024\"\r\n");
    TempDir::Write(dir / "ABC.dcm", "0,\"R\",\"Zo\xEB Pty Ltd\",\"\",\"\"\r\n");
    TempDir::Write(dir / "JONES.D7M", "\"\",\"Not a register\",18,19,7,0,0\r\n");
    const RegisterEntityList list = ListRegisterEntities(dir.Path());
    EXPECT_FALSE(list.problem);
    ASSERT_EQ(list.entities.size(), 2u);
    EXPECT_EQ(list.entities[0].code, "ABC");
    EXPECT_EQ(list.entities[0].clientName, "Zo\xEB Pty Ltd");
    // The code is the file name's stem in upper case, while fileName keeps the name as it was
    // found in the folder.
    EXPECT_EQ(list.entities[1].code, "SMITH");
    EXPECT_EQ(list.entities[1].fileName, "smith.DCM");

    // 72 characters: the code from column 1, the name from column 12, cut at 72.
    const std::string line = RegisterEntityListLine(list.entities[1]);
    // "SMITH" and six blanks fill 11 columns, the 18-character name brings the line to 29, and 43
    // blanks pad it to 72.
    EXPECT_EQ(line, "SMITH      Smith Family Trust" + std::string(72 - 29, ' '));
    const std::string longName(80, 'N');
    // An 80-character name is cut to 61 characters, so 11 + 61 = 72.
    EXPECT_EQ(RegisterEntityListLine({"A.DCM", "A", longName}), "A          " + std::string(61, 'N'));
}

TEST(RegisterList, AHeaderThatEndsTooSoonStopsTheListThere) {
    TempDir dir;
    TempDir::Write(dir / "A.DCM", "0,\"\",\"First\",\"\",\"\"\r\n");
    // This header ends after its second field: the listing stops here with error 62, so C.DCM is
    // never listed even though it is well formed.
    TempDir::Write(dir / "B.DCM", "0,\"\"");
    TempDir::Write(dir / "C.DCM", "0,\"\",\"Third\",\"\",\"\"\r\n");
    const RegisterEntityList list = ListRegisterEntities(dir.Path());
    ASSERT_EQ(list.entities.size(), 1u);
    EXPECT_EQ(list.entities[0].clientName, "First");
    ASSERT_TRUE(list.problem);
    EXPECT_EQ(list.problem->errorNumber, 62);
    EXPECT_EQ(list.problem->message, "End of File - " + (dir / "B.DCM").string() + "\nThis file needs to be deleted.");
}

TEST(RegisterList, ARowCountPastTheLimitIsToldAsTheDataEntryTellsIt) {
    TempDir dir;
    TempDir::Write(dir / "A.DCM", "0,\"\",\"First\",\"\",\"\"\r\n");
    // 100000 is past the 32767 limit the message names, which is reported as error 6.
    TempDir::Write(dir / "B.DCM", "100000,\"\",\"Big\",\"\",\"\"\r\n");
    const RegisterEntityList list = ListRegisterEntities(dir.Path());
    ASSERT_TRUE(list.problem);
    EXPECT_EQ(list.problem->errorNumber, 6);
    EXPECT_EQ(list.problem->message,
              "Too many parcels - " + (dir / "B.DCM").string() + "\nThe register holds at most 32767 parcels.");
}

TEST(RegisterList, AFolderThatCannotBeReadIsToldByName) {
    TempDir dir;
    // A folder that does not exist gives no entries and the bare "File Not Found" text, without a
    // path.
    const RegisterEntityList list = ListRegisterEntities(dir / "missing");
    EXPECT_TRUE(list.entities.empty());
    ASSERT_TRUE(list.problem);
    EXPECT_EQ(list.problem->message, "File Not Found");
    // Known error numbers map to fixed texts; any other number falls back to a general message
    // that carries it.
    EXPECT_EQ(RegisterListErrorText(68, "/w", "A.DCM"), "Disk Not Available");
    EXPECT_EQ(RegisterListErrorText(1234, "/w", "A.DCM"), "An Error Has Occurred\n\nError Message 1234");
}

}  // namespace
}  // namespace kaltor

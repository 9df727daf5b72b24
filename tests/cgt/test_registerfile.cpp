#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <string>

#include "cgt/registerfile.h"
#include "cgttestdata.h"
#include "tempdir.h"

namespace kaltor {
namespace {

using testing::Day;
using testing::DayFirst;

const std::string kCanonical =
    "3,\"RES\",\"Smith Family Trust\",\"Trustee: J Smith\xFF"
    "1\",\"30/06/2000\"\r\n"
    "\"BHP\",\"BHP shares, parcel 1\",100.9,123.4,15000.5,1000,10000,\"N\",\"01/08/2024\",\"15/02/1990\"\r\n"
    "\"*POOL\",\"Caf\xE9 units\",0,0,0,0,250.25,\"Y\",\"\",\"\"\r\n"
    "\"CBA\",\" \",71.3,123.4,-5,12.5,0.01,\"N\",\"15/10/1999\",\"20/09/1985\"\r\n";

TEST(RegisterFile, ReadsEveryFieldAndWritesTheSameBytes) {
    CgtRegister reg;
    ASSERT_TRUE(ParseRegisterText(kCanonical, DayFirst(), reg).Ok());
    EXPECT_EQ(reg.reservedText, "RES");
    EXPECT_EQ(reg.clientName, "Smith Family Trust");
    EXPECT_EQ(reg.otherDetails, "Trustee: J Smith");
    EXPECT_EQ(reg.entityType, EntityType::SuperFund);
    EXPECT_EQ(reg.yearEnd, "30/06/2000");
    ASSERT_EQ(reg.rows.size(), 3u);
    const ParcelRow& bhp = reg.rows[0];
    EXPECT_EQ(bhp.code, "BHP");
    EXPECT_EQ(bhp.description, "BHP shares, parcel 1");
    EXPECT_EQ(bhp.cpiPurchase, 100.9);
    EXPECT_EQ(bhp.cpiSale, 123.4);
    EXPECT_EQ(bhp.salePrice, 15000.5);
    EXPECT_EQ(bhp.quantity, 1000);
    EXPECT_EQ(bhp.cost, 10000);
    EXPECT_FALSE(bhp.exempt);
    EXPECT_EQ(bhp.saleDate, Day("01/08/2024"));
    EXPECT_EQ(bhp.purchaseDate, Day("15/02/1990"));
    EXPECT_TRUE(reg.rows[1].exempt);
    EXPECT_EQ(reg.rows[1].description, "Caf\xE9 units");
    EXPECT_EQ(reg.rows[1].purchaseDate, kNoDate);
    EXPECT_EQ(reg.rows[2].salePrice, -5);

    EXPECT_EQ(RegisterFileText(reg, DayFirst()), kCanonical);

    TempDir dir;
    TempDir::Write(dir / "SMITH.DCM", kCanonical);
    CgtRegister loaded;
    ASSERT_TRUE(LoadRegister(dir / "SMITH.DCM", DayFirst(), loaded).Ok());
    ASSERT_TRUE(SaveRegister(loaded, dir / "COPY.DCM", DayFirst()).Ok());
    EXPECT_EQ(TempDir::Read(dir / "COPY.DCM"), kCanonical);
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"COPY.DCM", "SMITH.DCM"}));  // no temporary file left behind
}

TEST(RegisterFile, EmptyRegisterIsOneLine) {
    EXPECT_EQ(RegisterFileText(CgtRegister{}, DayFirst()), "0,\"\",\"\",\"\xFF" "2\",\"\"\r\n");
}

TEST(RegisterFile, EntityByteSurvivesARoundTrip) {
    CgtRegister reg;
    reg.clientName = "Fund";
    reg.otherDetails = "Trust No 2";
    reg.entityType = EntityType::SuperFund;
    reg.rows.push_back(testing::Parcel({"A1", "x", "01/07/1990", "01/07/2000", 1, 2, 3, 4, 5}));
    TempDir dir;
    ASSERT_TRUE(SaveRegister(reg, dir / "FUND.DCM", DayFirst()).Ok());
    EXPECT_NE(TempDir::Read(dir / "FUND.DCM")
                  .find("\"Trust No 2\xFF"
                        "1\""),
              std::string::npos);
    CgtRegister back;
    ASSERT_TRUE(LoadRegister(dir / "FUND.DCM", DayFirst(), back).Ok());
    EXPECT_EQ(back, reg);
}

TEST(RegisterFile, EntityDetailsSplit) {
    struct Case {
        const char* combined;
        const char* details;
        EntityType type;
    };
    const Case cases[] = {
        {"Old file", "Old file", EntityType::Company},  // no byte 255
        {"\xFF" "0", "", EntityType::Individual},
        {"Trust\xFF" "1", "Trust", EntityType::SuperFund},
        {"Pty Ltd\xFF" "2", "Pty Ltd", EntityType::Company},
        {"A\xFF" "B\xFF" "0", "A\xFF" "B", EntityType::Individual},  // details holding the byte themselves
        {"Odd\xFF" "7", "Odd", EntityType::Company},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.combined);
        std::string details;
        EntityType type = EntityType::Individual;
        SplitEntityDetails(c.combined, details, type);
        EXPECT_EQ(details, c.details);
        EXPECT_EQ(type, c.type);
    }
}

TEST(RegisterFile, ReadErrors) {
    const std::string header = "2,\"\",\"Client\",\"\xFF" "0\",\"\"\r\n";
    const std::string row = "\"A\",\"a\",1,2,3,4,5,\"N\",\"01/07/2000\",\"01/07/1990\"\r\n";
    struct Case {
        const char* name;
        std::string bytes;
        int error;
        const char* message;
    };
    const Case cases[] = {
        {"fewer rows than the row count", header + row, 62, "End of File"},
        {"an empty file", "", 62, "End of File"},
        {"a header that ends early", "2,\"\",\"Client\"\r\n", 62, "End of File"},
        {"a row that ends early", header + row + "\"B\",\"b\",1,2,3", 62, "End of File"},
        {"a number that is not one", header + row + "\"B\",\"b\",1,x,3,4,5,\"N\",\"\",\"\"\r\n", 13,
         "An Error Has Occurred\n\nError Message 13"},
        {"a row with a field too many", header + row + "\"B\",\"b\",1,2,3,4,5,\"N\",\"\",\"\",9\r\n", 13,
         "An Error Has Occurred\n\nError Message 13"},
        {"a negative row count", "-1,\"\",\"\",\"\",\"\"\r\n", 13, "An Error Has Occurred\n\nError Message 13"},
        {"a row count past 16 bits", "40000,\"\",\"\",\"\",\"\"\r\n", 6, "An Error Has Occurred\n\nError Message 6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CgtRegister reg;
        reg.clientName = "kept";
        const CgtFileStatus status = ParseRegisterText(c.bytes, DayFirst(), reg);
        EXPECT_EQ(status.errorNumber, c.error);
        EXPECT_EQ(status.message, c.message);
        EXPECT_EQ(reg.clientName, "kept");  // the register in memory is not touched
    }
}

TEST(RegisterFile, FileErrors) {
    TempDir dir;
    CgtRegister reg;
    CgtFileStatus status = LoadRegister(dir / "NONE.DCM", DayFirst(), reg);
    EXPECT_EQ(status.errorNumber, 53);
    EXPECT_EQ(status.message, "File Not Found");
    std::filesystem::create_directory(dir / "DIR.DCM");
    status = LoadRegister(dir / "DIR.DCM", DayFirst(), reg);
    EXPECT_EQ(status.errorNumber, 75);
    EXPECT_EQ(status.message, "Path File Access Error");
    status = SaveRegister(reg, dir / "DIR.DCM", DayFirst());
    EXPECT_FALSE(status.Ok());
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"DIR.DCM"});
    // A pipe named like a register is refused at once rather than waited on.
    ASSERT_EQ(::mkfifo((dir / "PIPE.DCM").c_str(), 0600), 0);
    status = LoadRegister(dir / "PIPE.DCM", DayFirst(), reg);
    EXPECT_EQ(status.errorNumber, 75);
}

// A write that fails part way (here the process may write no more than 200 bytes to a
// file) keeps the earlier file as it was and says so.
TEST(RegisterFile, FailedSaveKeepsThePreviousFile) {
    TempDir dir;
    TempDir::Write(dir / "KEEP.DCM", kCanonical);
    CgtRegister big;
    for (int i = 0; i < 20; ++i)
        big.rows.push_back(testing::Parcel({"CODE", "a long description", "01/07/1990", "01/07/2000", 1, 2, 3, 4, 5}));
    struct rlimit before {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = before;
    small.rlim_cur = 200;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const CgtFileStatus status = SaveRegister(big, dir / "KEEP.DCM", DayFirst());
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(status.Ok());
    EXPECT_FALSE(status.message.empty());
    EXPECT_EQ(TempDir::Read(dir / "KEEP.DCM"), kCanonical);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"KEEP.DCM"});
}

TEST(RegisterFile, TextThatTheFormatCannotHold) {
    CgtRegister reg;
    reg.clientName = "The \"Best\" Co";
    reg.rows.push_back(testing::Parcel({"A", "two\r\nlines", "", "", 0, 0, 0, 0, 0}));
    const std::string text = RegisterFileText(reg, DayFirst());
    EXPECT_NE(text.find("\"The 'Best' Co\""), std::string::npos);
    EXPECT_NE(text.find("\"two  lines\""), std::string::npos);
    CgtRegister back;
    ASSERT_TRUE(ParseRegisterText(text, DayFirst(), back).Ok());
    EXPECT_EQ(back.rows.size(), 1u);
}

TEST(RegisterFile, DatesFollowTheDateSettings) {
    CgtRegister reg;
    reg.rows.push_back(testing::Parcel({"A", "a", "15/02/1990", "01/08/2024", 1, 1, 1, 1, 1}));
    const DateSettings monthFirst = DateSettingsFor('m');
    const std::string text = RegisterFileText(reg, monthFirst);
    EXPECT_NE(text.find("\"08/01/2024\",\"02/15/1990\""), std::string::npos);
    CgtRegister back;
    ASSERT_TRUE(ParseRegisterText(text, monthFirst, back).Ok());
    EXPECT_EQ(back, reg);
    // A date the settings cannot read loads as no date (the schedule then flags the row).
    ASSERT_TRUE(ParseRegisterText(text, DayFirst(), back).Ok());
    EXPECT_EQ(back.rows[0].purchaseDate, kNoDate);
}

TEST(RegisterFile, HeaderForTheListOfFiles) {
    TempDir dir;
    TempDir::Write(dir / "SMITH.DCM", kCanonical);
    RegisterHeader header;
    ASSERT_TRUE(LoadRegisterHeader(dir / "SMITH.DCM", header).Ok());
    EXPECT_EQ(header.rowCount, 3);
    EXPECT_EQ(header.clientName, "Smith Family Trust");
    TempDir::Write(dir / "SHORT.DCM", "2,\"\"");
    const CgtFileStatus status = LoadRegisterHeader(dir / "SHORT.DCM", header);
    EXPECT_EQ(status.errorNumber, 62);
    EXPECT_EQ(header.clientName, "Smith Family Trust");
}

}  // namespace
}  // namespace kaltor

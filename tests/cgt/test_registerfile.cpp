/*
 * Tests the register file format. A header record holds the row count, reserved text, client name,
 * the details with an entity byte and digit appended, and the year end. That many ten-field parcel
 * rows follow, as quoted comma-separated text with CRLF line ends. An optional section after a
 * "KALTOR" marker carries the trust entity, prior losses and imported trade keys.
 * ParseRegisterText and RegisterFileText convert between bytes and a CgtRegister, and a refused
 * parse leaves the target register untouched. LoadRegister, SaveRegister and LoadRegisterHeader do
 * the same through files in a TempDir. Field limits come from CgtRegisterRules and
 * ParcelColumnField, so the file, the grid and a case file's rows refuse the same text in the same
 * words.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <map>
#include <string>

#include "cgt/cgtregistercalculator.h"
#include "cgt/parcelentry.h"
#include "cgt/registerfile.h"
#include "cgttestdata.h"
#include "tempdir.h"

namespace kaltor {
namespace {

using testing::Day;
using testing::DayFirst;

// The digit 1 after byte 255 in the details is read as SuperFund. Each row's fields are code,
// description, cpiPurchase, cpiSale, salePrice, quantity, cost, exempt, saleDate, purchaseDate. An
// empty date reads as kNoDate, and numbers appear in their shortest form (15000.5, 0.01, -5).
const std::string kCanonical =
    "3,\"RES\",\"Smith Family Trust\",\"Trustee: J Smith\xFF"
    "1\",\"30/06/2000\"\r\n"
    "\"BHP\",\"BHP shares, parcel 1\",100.9,123.4,15000.5,1000,10000,\"N\",\"01/08/2024\",\"15/02/1990\"\r\n"
    "\"*POOL\",\"Caf\xE9 units\",0,0,0,0,250.25,\"Y\",\"\",\"\"\r\n"
    "\"CBA\",\" \",71.3,123.4,-5,12.5,0.01,\"N\",\"15/10/1999\",\"20/09/1985\"\r\n";

// Parsing and then writing must give back identical bytes. The same holds for a file loaded from
// disk and saved again.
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
    // A byte above 127 in a description is kept as the same single byte.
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
    // Only the two named files are in the folder after the save.
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"COPY.DCM", "SMITH.DCM"}));  // no temporary file left behind
}

TEST(RegisterFile, EmptyRegisterIsOneLine) {
    // An empty register writes a count of 0 and empty fields. The entity digit is 2, the digit
    // SplitEntityDetails reads as Company, which is the default entity.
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
    // A super fund's details are written with byte 255 followed by the digit 1.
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
    // SplitEntityDetails splits at the last byte 255: 0 is Individual, 1 is SuperFund, 2 is
    // Company. No byte, or an unknown digit such as 7, gives Company. Any earlier byte 255 stays
    // in the details.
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
        // Starting from Individual shows that the Company results are set by the call and are not
        // left over from the initial value.
        EntityType type = EntityType::Individual;
        SplitEntityDetails(c.combined, details, type);
        EXPECT_EQ(details, c.details);
        EXPECT_EQ(type, c.type);
    }
}

TEST(RegisterFile, ReadErrors) {
    // The header declares two rows, so a file carrying only `row` ends too early.
    const std::string header = "2,\"\",\"Client\",\"\xFF" "0\",\"\"\r\n";
    const std::string row = "\"A\",\"a\",1,2,3,4,5,\"N\",\"01/07/2000\",\"01/07/1990\"\r\n";
    struct Case {
        const char* name;
        std::string bytes;
        int error;
        const char* message;
    };
    // Running out of lines gives 62 with "End of File". A bad number, an eleventh field or a
    // negative count gives 13. A count above the row limit gives 6 with its own message.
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
        {"a row count past the register's limit", "40000,\"\",\"\",\"\",\"\"\r\n", 6,
         "The file gives 40000 parcels. The register holds at most 32767 parcels."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CgtRegister reg;
        reg.clientName = "kept";
        const CgtFileStatus status = ParseRegisterText(c.bytes, DayFirst(), reg);
        EXPECT_EQ(status.errorNumber, c.error);
        EXPECT_EQ(status.message, c.message);
        // A refused parse must leave the register passed in exactly as it was.
        EXPECT_EQ(reg.clientName, "kept");  // the register in memory is not touched
    }
}

// A register of one parcel; the fields named in `given` (by their keys in the field
// tables) hold the text given, the others an ordinary value.
std::string OneParcelFile(const std::map<std::string, std::string>& given) {
    // Returns the caller's text for `key` when given, otherwise the usual value, so each test
    // changes one field at a time.
    const auto text = [&given](const char* key, const char* usual) {
        const auto at = given.find(key);
        return at == given.end() ? std::string(usual) : at->second;
    };
    // The header declares one row and the entity digit 0. Rows use the ten-field order of
    // kCanonical.
    return "1,\"" + text("reservedText", "") + "\",\"" + text("clientName", "Client") + "\",\"" +
           text("otherDetails", "Details") +
           "\xFF"
           "0\",\"" +
           text("yearEnd", "30/06/2024") + "\"\r\n\"" + text("code", "BHP") + "\",\"" + text("description", "Shares") +
           "\"," + text("cpiPurchase", "100.9") + "," + text("cpiSale", "123.4") + "," + text("salePrice", "15000") +
           "," + text("quantity", "1000") + "," + text("cost", "10000") + ",\"" + text("exempt", "N") + "\",\"" +
           text("saleDate", "01/08/2024") + "\",\"" + text("purchaseDate", "15/02/1990") + "\"\r\n";
}

// The message starts like this only when ParseRegisterText is given a file name, as the tests
// below pass "SMITH.DCM".
const std::string kRefusedLead = "The file SMITH.DCM cannot be read as a capital gains register: ";

// Every field of the file against the width or range of its box, as the register's field
// table (the entity) and the data entry's columns (the parcels) give them: what the box
// takes is read, one character or one unit more is refused, naming the line and the limit.
TEST(RegisterFile, EveryFieldIsHeldToTheWidthAndRangeOfItsBox) {
    // `line` is 1 for the header fields and 2 for the parcel fields.
    struct Held {
        std::string key;
        const FieldSpec* field;
        int line;
    };
    std::vector<Held> fields;
    for (const char* key : {"reservedText", "clientName", "otherDetails", "yearEnd"})
        fields.push_back({key, &CgtRegisterRules().FieldOf(key), 1});
    for (int c = 0; c < kParcelColumnCount; ++c) {
        const FieldSpec& cell = ParcelColumnField(static_cast<ParcelColumn>(c));
        // The Y/N column is left out here and checked in TheExemptionReadsAsTheBoxTakesIt. The
        // four header fields plus the other parcel columns make the 13 asserted below.
        if (cell.type != FieldType::YesNo) fields.push_back({cell.key, &cell, 2});
    }
    ASSERT_EQ(fields.size(), 13u);
    for (const Held& held : fields) {
        SCOPED_TRACE(held.key);
        const FieldSpec& field = *held.field;
        // The expected prefix names the line and the field key, up to the opening quote around the
        // offending text.
        const std::string where = kRefusedLead + "line " + std::to_string(held.line) + ", " + held.key + " \"";
        std::vector<std::pair<std::string, std::string>> refused;  // the text, and why
        if (field.IsNumber()) {
            const std::string range = NumberText(field.Low()) + " to " + NumberText(field.High());
            // Both ends of the range must be read without complaint; one unit past either end must
            // be refused.
            for (const double inside : {field.Low(), field.High()}) {
                CgtRegister reg;
                ASSERT_TRUE(ParseRegisterText(OneParcelFile({{held.key, NumberText(inside)}}), DayFirst(), reg, nullptr,
                                              "SMITH.DCM")
                                .Ok());
                ASSERT_EQ(reg.rows.size(), 1u);
            }
            refused = {{NumberText(field.High() + 1), "is outside " + range},
                       {NumberText(field.Low() - 1), "is outside " + range}};
        } else {
            ASSERT_GT(field.width, 0);
            CgtRegister reg;
            const std::string widest(static_cast<std::size_t>(field.width), '7');
            ASSERT_TRUE(
                ParseRegisterText(OneParcelFile({{held.key, widest}}), DayFirst(), reg, nullptr, "SMITH.DCM").Ok());
            refused = {{widest + "7", "is longer than " + std::to_string(field.width) + " characters"},
                       {"a\tb", "holds a control character"},
                       {std::string("a\0b", 3), "holds a control character"},
                       {"a\x90", "holds the character U+0090, which Windows-1252 text cannot hold"}};
        }
        for (const auto& [text, why] : refused) {
            SCOPED_TRACE(text);
            CgtRegister reg;
            reg.clientName = "kept";
            const CgtFileStatus status = ParseRegisterText(OneParcelFile({{held.key, text}}), DayFirst(), reg, nullptr,
                                                           "SMITH.DCM");
            EXPECT_EQ(status.errorNumber, 13);
            // rfind with position 0 matches only at the start, so this checks a prefix.
            EXPECT_EQ(status.message.rfind(where, 0), 0u) << status.message;
            // The reason follows the closing quote and ends with a full stop.
            EXPECT_NE(status.message.find("\" " + why + "."), std::string::npos) << status.message;
            EXPECT_EQ(reg.clientName, "kept");
        }
    }
}

// A [CgtRegister] case file's rowN holds the same cells: it refuses what the register file
// and the grid refuse, in the same words.
TEST(RegisterFile, ACaseFileRowIsHeldToTheSameBoxes) {
    // The case file's "row" field takes all of a parcel's cells as one comma-separated member, set
    // with setAt.
    const Field<CgtRegisterCase>& rows = CgtRegisterRules().FieldOf("row");
    int checked = 0;
    for (int c = 0; c < kParcelColumnCount; ++c) {
        const FieldSpec& cell = ParcelColumnField(static_cast<ParcelColumn>(c));
        std::vector<std::pair<std::string, std::string>> refused;
        if (cell.IsNumber()) {
            const std::string range = NumberText(cell.Low()) + " to " + NumberText(cell.High());
            // 1e300 is far outside every numeric range; it checks that a huge value is refused by
            // the range rule and not by the number parsing.
            refused = {{NumberText(cell.High() + 1), "is outside " + range}, {"1e300", "is outside " + range}};
        } else if (cell.type == FieldType::Text) {
            refused = {{std::string(static_cast<std::size_t>(cell.width) + 1, 'x'),
                        "is longer than " + std::to_string(cell.width) + " characters"},
                       {"x\x8Fx", "holds the character U+008F, which Windows-1252 text cannot hold"}};
        } else {
            // Dates and the Y/N column are skipped. The text and number columns left are the 7
            // counted at the end.
            continue;
        }
        SCOPED_TRACE(cell.key);
        ++checked;
        for (const auto& [text, why] : refused) {
            std::map<std::string, std::string> parts = {{"code", "BHP"},
                                                        {"description", "Shares"},
                                                        {"exempt", "N"},
                                                        {"purchaseDate", "15/02/1990"},
                                                        {"saleDate", "01/08/2024"},
                                                        {"quantity", "1000"},
                                                        {"cost", "10000"},
                                                        {"cpiPurchase", "100.9"},
                                                        {"cpiSale", "123.4"},
                                                        {"salePrice", "15000"}};
            // Only the cell under test gets the refused text; the others keep a valid value.
            parts[cell.key] = text;
            std::string member;
            for (int p = 0; p < kParcelColumnCount; ++p)
                member += (p == 0 ? "" : ", ") + parts[ParcelFieldName(static_cast<ParcelColumn>(p))];
            CgtRegisterCase reg;
            const std::optional<std::string> caseFile = rows.setAt(reg, 1, member, DayFirst());
            ASSERT_TRUE(caseFile.has_value()) << member;
            // The case file's message has no "The file ..." lead and no closing full stop, while
            // the register file's message, checked below, ends with the reason and a full stop.
            EXPECT_EQ(*caseFile, cell.key + " \"" + text + "\" " + why);
            CgtRegister fromFile;
            const CgtFileStatus stored = ParseRegisterText(OneParcelFile({{cell.key, text}}), DayFirst(), fromFile);
            EXPECT_NE(stored.message.find(why + "."), std::string::npos) << stored.message;
        }
    }
    EXPECT_EQ(checked, 7);
}

TEST(RegisterFile, WhatNoBoxHoldsIsRefusedByName) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> given;
        std::string message;
    };
    // Quoted text is cut to 40 characters and followed by "...", and a NUL or a byte that cannot
    // be held is shown as '?'. The 41-character description is shown as 40 characters and "...".
    // Number ranges are given for each field.
    const Case cases[] = {
        {"a 5,000-character client name holding a NUL",
         {{"clientName", std::string("Ann\0", 4) + std::string(4996, 'n')}},
         "line 1, clientName \"Ann?nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn...\" holds a control character."},
        {"a description of 41 characters",
         {{"description", std::string(41, 'd')}},
         "line 2, description \"" + std::string(40, 'd') + "...\" is longer than 40 characters."},
        {"a code holding 0x81",
         {{"code", "BH\x81P"}},
         "line 2, code \"BH?P\" holds the character U+0081, which Windows-1252 text cannot hold."},
        {"a cost no box holds",
         {{"cost", "1e20"}},
         "line 2, cost \"1e20\" is outside -9999999999999 to 99999999999999."},
        {"a CPI figure of nine digits",
         {{"cpiSale", "123456789"}},
         "line 2, cpiSale \"123456789\" is outside -9999999 to 99999999."},
        {"an exemption other than Y or N", {{"exempt", "Yes"}}, "line 2, exempt \"Yes\" is not Y or N."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CgtRegister reg;
        const CgtFileStatus status = ParseRegisterText(OneParcelFile(c.given), DayFirst(), reg, nullptr, "SMITH.DCM");
        EXPECT_EQ(status.errorNumber, 13);
        EXPECT_EQ(status.message, kRefusedLead + c.message);
    }
    // The file is named as the folder holds it.
    TempDir dir;
    TempDir::Write(dir / "Jones.dcm", OneParcelFile({{"exempt", "X"}}));
    CgtRegister reg;
    EXPECT_EQ(LoadRegister(dir / "Jones.dcm", DayFirst(), reg).message,
              "The file Jones.dcm cannot be read as a capital gains register: line 2, exempt \"X\" is not Y or N.");
}

TEST(RegisterFile, TheExemptionReadsAsTheBoxTakesIt) {
    // The column accepts Y or N in either case; empty text reads as not exempt.
    const std::pair<const char*, bool> cases[] = {{"Y", true}, {"y", true}, {"N", false}, {"n", false}, {"", false}};
    for (const auto& [text, exempt] : cases) {
        SCOPED_TRACE(text);
        CgtRegister reg;
        ASSERT_TRUE(ParseRegisterText(OneParcelFile({{"exempt", text}}), DayFirst(), reg).Ok());
        EXPECT_EQ(reg.rows.at(0).exempt, exempt);
    }
}

// The data entry says the same when a row is asked for past the limit.
TEST(RegisterFile, ARegisterPastItsRowLimitIsToldAsTheDataEntryTellsIt) {
    TempDir dir;
    std::string big =
        "100000,\"\",\"Big\",\"\xFF"
        "2\",\"\"\r\n";
    // One hundred thousand valid rows. The count alone decides the refusal, so the rows themselves
    // are never read.
    for (int r = 0; r < 100000; ++r) big += "\"A\",\"a\",1,2,3,4,5,\"N\",\"01/07/2000\",\"01/07/1990\"\r\n";
    TempDir::Write(dir / "BIG.DCM", big);
    CgtRegister reg;
    const CgtFileStatus status = LoadRegister(dir / "BIG.DCM", DayFirst(), reg);
    EXPECT_EQ(status.errorNumber, 6);
    EXPECT_EQ(status.message, "The file BIG.DCM gives 100000 parcels. " + std::string(kParcelRowLimitMessage) + ".");
    // On refusal no rows are loaded, and the header-only load gives the same message.
    EXPECT_TRUE(reg.rows.empty());
    RegisterHeader header;
    EXPECT_EQ(LoadRegisterHeader(dir / "BIG.DCM", header).message, status.message);
    // Nor is a register past the limit ever written.
    reg.rows.resize(kMaxParcelRows + 1);
    // Saving a register with one row too many is refused with error 6, and no file is created.
    const CgtFileStatus saved = SaveRegister(reg, dir / "MORE.DCM", DayFirst());
    EXPECT_EQ(saved.errorNumber, 6);
    EXPECT_EQ(saved.message, std::string(kParcelRowLimitMessage) + ".");
    EXPECT_FALSE(std::filesystem::exists(dir / "MORE.DCM"));
}

TEST(RegisterFile, FileErrors) {
    TempDir dir;
    CgtRegister reg;
    // A missing file gives 53 "File Not Found"; a directory named like a register gives 75.
    CgtFileStatus status = LoadRegister(dir / "NONE.DCM", DayFirst(), reg);
    EXPECT_EQ(status.errorNumber, 53);
    EXPECT_EQ(status.message, "File Not Found");
    std::filesystem::create_directory(dir / "DIR.DCM");
    status = LoadRegister(dir / "DIR.DCM", DayFirst(), reg);
    EXPECT_EQ(status.errorNumber, 75);
    EXPECT_EQ(status.message, "Path File Access Error");
    status = SaveRegister(reg, dir / "DIR.DCM", DayFirst());
    EXPECT_FALSE(status.Ok());
    // A failed save onto a directory leaves nothing beside it.
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"DIR.DCM"});
    // A pipe named like a register is refused at once rather than waited on.
    ASSERT_EQ(::mkfifo((dir / "PIPE.DCM").c_str(), 0600), 0);
    // The FIFO has no writer, so a plain blocking open would wait. The load must return 75 at once
    // instead.
    status = LoadRegister(dir / "PIPE.DCM", DayFirst(), reg);
    EXPECT_EQ(status.errorNumber, 75);
}

// A write that fails part way (here the process may write no more than 200 bytes to a
// file) keeps the earlier file as it was and says so.
TEST(RegisterFile, FailedSaveKeepsThePreviousFile) {
    TempDir dir;
    TempDir::Write(dir / "KEEP.DCM", kCanonical);
    CgtRegister big;
    // Twenty rows make the text far longer than the 200-byte limit set below.
    for (int i = 0; i < 20; ++i)
        big.rows.push_back(testing::Parcel({"CODE", "a long description", "01/07/1990", "01/07/2000", 1, 2, 3, 4, 5}));
    struct rlimit before {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    // Without ignoring SIGXFSZ, passing the size limit would end the test process instead of
    // failing the write.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = before;
    small.rlim_cur = 200;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const CgtFileStatus status = SaveRegister(big, dir / "KEEP.DCM", DayFirst());
    // The limit and the signal handler are restored before any assertion, so an assertion failure
    // cannot leave them in place for later tests.
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(status.Ok());
    EXPECT_FALSE(status.message.empty());
    EXPECT_EQ(TempDir::Read(dir / "KEEP.DCM"), kCanonical);
    // The earlier file is unchanged, and no temporary file is left behind.
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"KEEP.DCM"});
}

TEST(RegisterFile, TextThatTheFormatCannotHold) {
    CgtRegister reg;
    reg.clientName = "The \"Best\" Co";
    reg.rows.push_back(testing::Parcel({"A", "two\r\nlines", "", "", 0, 0, 0, 0, 0}));
    const std::string text = RegisterFileText(reg, DayFirst());
    EXPECT_NE(text.find("\"The 'Best' Co\""), std::string::npos);
    // A double quote is written as a single quote, and a CR LF in text as two spaces, so that the
    // written file still parses back to one row.
    EXPECT_NE(text.find("\"two  lines\""), std::string::npos);
    CgtRegister back;
    ASSERT_TRUE(ParseRegisterText(text, DayFirst(), back).Ok());
    EXPECT_EQ(back.rows.size(), 1u);
}

TEST(RegisterFile, DatesFollowTheDateSettings) {
    CgtRegister reg;
    reg.rows.push_back(testing::Parcel({"A", "a", "15/02/1990", "01/08/2024", 1, 1, 1, 1, 1}));
    // With month-first settings, dates are written as month/day/year.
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
    // The header load reads only the row count and client name.
    ASSERT_TRUE(LoadRegisterHeader(dir / "SMITH.DCM", header).Ok());
    EXPECT_EQ(header.rowCount, 3);
    EXPECT_EQ(header.clientName, "Smith Family Trust");
    TempDir::Write(dir / "SHORT.DCM", "2,\"\"");
    const CgtFileStatus status = LoadRegisterHeader(dir / "SHORT.DCM", header);
    EXPECT_EQ(status.errorNumber, 62);
    // A truncated header gives 62 and leaves the header from the previous load in place.
    EXPECT_EQ(header.clientName, "Smith Family Trust");
}

// A register stored before the added section existed: it opens, saves to the same bytes,
// and gives the schedule its golden file holds (the kaltor-cli tests compare that).
TEST(RegisterFile, ARegisterStoredBeforeTheAddedSectionSavesUnchanged) {
    const std::string stored = TempDir::Read(std::filesystem::path(KALTOR_SOURCE_DIR) /
                                             "tests/cli/golden/cgt-register.DCM");
    // The golden file must exist and carry no "KALTOR" marker, so it is a file stored without the
    // added section.
    ASSERT_FALSE(stored.empty());
    ASSERT_EQ(stored.find("\"KALTOR\""), std::string::npos);
    CgtRegister reg;
    ASSERT_TRUE(ParseRegisterText(stored, DayFirst(), reg).Ok());
    EXPECT_TRUE(reg.priorLosses.empty());
    EXPECT_TRUE(reg.importedTradeKeys.empty());
    // Parsing such a file leaves the losses and trades empty and never gives Trust; saving it
    // gives back the same bytes.
    EXPECT_NE(reg.entityType, EntityType::Trust);
    TempDir dir;
    ASSERT_TRUE(SaveRegister(reg, dir / "OLD.DCM", DayFirst()).Ok());
    EXPECT_EQ(TempDir::Read(dir / "OLD.DCM"), stored);
}

// The original reading rules: the header, then exactly its row count of rows of ten fields,
// and nothing after them. What such a reader makes of a file, for the added section's tests.
struct DesignReading {
    // `ok` stays false whenever this reader would refuse the file.
    bool ok = false;
    std::string entityDigit;
    std::vector<std::vector<std::string>> rows;
};

// The reader takes the count from a header of exactly five fields, then requires that many
// ten-field lines and ignores every line after them. It shows that the added section does not
// disturb a reader of the older layout.
DesignReading ReadAsTheDesignDoes(const std::string& bytes) {
    DesignReading reading;
    const std::vector<std::string_view> lines = SplitCgtLines(bytes);
    if (lines.empty()) return reading;
    const std::vector<CgtField> header = SplitCgtRecord(lines[0]);
    if (header.size() != 5) return reading;
    const std::size_t rowCount = static_cast<std::size_t>(std::stoi(header[0].text));
    // The entity digit is what follows the last byte 255. When that byte is absent, rfind gives
    // npos, npos + 1 wraps to 0, and the whole field is taken.
    reading.entityDigit = header[3].text.substr(header[3].text.rfind('\xFF') + 1);
    if (lines.size() < rowCount + 1) return reading;
    for (std::size_t r = 1; r <= rowCount; ++r) {
        const std::vector<CgtField> fields = SplitCgtRecord(lines[r]);
        if (fields.size() != 10) return reading;
        std::vector<std::string> row;
        for (const CgtField& field : fields) row.push_back(field.text);
        reading.rows.push_back(row);
    }
    reading.ok = true;
    return reading;
}

CgtRegister TrustWithLossesAndTrades() {
    CgtRegister reg;
    // The status is not checked; kCanonical parses, as ReadsEveryFieldAndWritesTheSameBytes
    // asserts.
    ParseRegisterText(kCanonical, DayFirst(), reg);
    reg.entityType = EntityType::Trust;
    // The losses are in ascending years, which the reader requires.
    reg.priorLosses = {{2022, 250.5}, {2023, 1500}};
    reg.importedTradeKeys = {"C123", "02/07/2024,B 100 BHP @ 45.10"};
    return reg;
}

TEST(RegisterFile, TheTrustLossesAndTradesGoAfterTheRows) {
    const CgtRegister reg = TrustWithLossesAndTrades();
    const std::string text = RegisterFileText(reg, DayFirst());
    // A trust writes the digit 0 in the header, so an older reader sees an individual. The trust
    // itself is recorded only in the ENTITY record.
    const std::string expectedHeader =
        "3,\"RES\",\"Smith Family Trust\",\"Trustee: J Smith\xFF"
        "0\",\"30/06/2000\"\r\n";
    // The rows are kCanonical without its first, header line.
    const std::string rows = kCanonical.substr(kCanonical.find("\r\n") + 2);
    // The section opens with the marker and version 1, then the entity, then each loss in year
    // order, then each trade key, and trade keys may themselves contain commas.
    EXPECT_EQ(text, expectedHeader + rows +
                        "\"KALTOR\",1\r\n"
                        "\"ENTITY\",\"TRUST\"\r\n"
                        "\"PRIORLOSS\",2022,250.5\r\n"
                        "\"PRIORLOSS\",2023,1500\r\n"
                        "\"TRADE\",\"C123\"\r\n"
                        "\"TRADE\",\"02/07/2024,B 100 BHP @ 45.10\"\r\n");

    TempDir dir;
    ASSERT_TRUE(SaveRegister(reg, dir / "TRUST.DCM", DayFirst()).Ok());
    CgtRegister back;
    ASSERT_TRUE(LoadRegister(dir / "TRUST.DCM", DayFirst(), back).Ok());
    EXPECT_EQ(back, reg);
    ASSERT_TRUE(SaveRegister(back, dir / "AGAIN.DCM", DayFirst()).Ok());
    // A second save of the reloaded register gives the same text, so the round trip is stable.
    EXPECT_EQ(TempDir::Read(dir / "AGAIN.DCM"), text);

    // The original reader sees an individual and the same three rows, and stops there.
    const DesignReading design = ReadAsTheDesignDoes(text);
    ASSERT_TRUE(design.ok);
    EXPECT_EQ(design.entityDigit, "0");
    ASSERT_EQ(design.rows.size(), 3u);
    // The older reader sees the same three rows as it sees in kCanonical.
    EXPECT_EQ(design.rows, ReadAsTheDesignDoes(kCanonical).rows);
    RegisterHeader header;
    ASSERT_TRUE(LoadRegisterHeader(dir / "TRUST.DCM", header).Ok());
    EXPECT_EQ(header.rowCount, 3);
}

TEST(RegisterFile, EachPartOfTheAddedSectionIsWrittenOnlyWhenUsed) {
    CgtRegister reg;
    ParseRegisterText(kCanonical, DayFirst(), reg);
    // With no losses, trades or trust, the output is kCanonical byte for byte, with no marker.
    EXPECT_EQ(RegisterFileText(reg, DayFirst()), kCanonical);  // nothing new used: the same bytes

    CgtRegister lossOnly = reg;
    lossOnly.priorLosses = {{2024, 10}};
    const std::string text = RegisterFileText(lossOnly, DayFirst());
    EXPECT_TRUE(text.starts_with(kCanonical));
    // A loss alone writes the marker and its PRIORLOSS line, and no ENTITY or TRADE records.
    EXPECT_EQ(text.substr(kCanonical.size()), "\"KALTOR\",1\r\n\"PRIORLOSS\",2024,10\r\n");

    // Any entity but the trust keeps its own header digit and writes no entity record.
    CgtRegister company = reg;
    company.entityType = EntityType::Company;
    company.importedTradeKeys = {"X"};
    const std::string companyText = RegisterFileText(company, DayFirst());
    // A company keeps the digit 2 in the header, and its trade keys do not bring an ENTITY record.
    EXPECT_NE(companyText.find("Smith\xFF"
                               "2\""),
              std::string::npos);
    EXPECT_EQ(companyText.find("ENTITY"), std::string::npos);
}

TEST(RegisterFile, TheAddedSectionIsReadAsItsRulesSay) {
    const std::string rows = kCanonical;
    struct Case {
        const char* name;
        std::string tail;
        EntityType entity;
        std::vector<PriorLoss> losses;
        std::vector<std::string> trades;
    };
    // Without the marker, lines after the rows are ignored. Under a later version number, record
    // kinds this reader does not know are skipped. Blank lines and a missing final CRLF are
    // accepted, and "trust" is read in any case.
    const Case cases[] = {
        {"no section", "", EntityType::SuperFund, {}, {}},
        {"lines after the rows without the marker are left alone",
         "\"PRIORLOSS\",2023,5\r\nnoise\r\n",
         EntityType::SuperFund,
         {},
         {}},
        {"a record kind of a later version is skipped",
         "\"KALTOR\",2\r\n\"LOTS\",\"x\",1\r\n\"PRIORLOSS\",2023,5\r\n",
         EntityType::SuperFund,
         {{2023, 5}},
         {}},
        {"blank lines and a last line without its end",
         "\"KALTOR\",1\r\n\r\n\"ENTITY\",\"trust\"\r\n\"TRADE\",\"T1\"",
         EntityType::Trust,
         {},
         {"T1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CgtRegister reg;
        ASSERT_TRUE(ParseRegisterText(rows + c.tail, DayFirst(), reg).Ok());
        EXPECT_EQ(reg.rows.size(), 3u);
        EXPECT_EQ(reg.entityType, c.entity);
        EXPECT_EQ(reg.priorLosses, c.losses);
        EXPECT_EQ(reg.importedTradeKeys, c.trades);
    }
}

TEST(RegisterFile, AMalformedRecordOfTheAddedSectionIsRefusedByLine) {
    struct Case {
        const char* tail;
        const char* refusal;
    };
    const Case cases[] = {
        {"\"KALTOR\",1\r\n\"ENTITY\",\"PARTNERSHIP\"\r\n", "line 6, ENTITY is not an entity type this version knows."},
        {"\"KALTOR\",1\r\n\"PRIORLOSS\",23,5\r\n", "line 6, PRIORLOSS does not give a four-digit income year."},
        {"\"KALTOR\",1\r\n\"PRIORLOSS\",2023\r\n", "line 6, PRIORLOSS does not give a four-digit income year."},
        {"\"KALTOR\",1\r\n\"PRIORLOSS\",2023,-5\r\n",
         "line 6, PRIORLOSS does not give a net capital loss of 0 to 999999999999.99."},
        {"\"KALTOR\",1\r\n\"PRIORLOSS\",2023,x\r\n",
         "line 6, PRIORLOSS does not give a net capital loss of 0 to 999999999999.99."},
        {"\"KALTOR\",1\r\n\"PRIORLOSS\",2023,5\r\n\"PRIORLOSS\",2022,5\r\n",
         "line 7, PRIORLOSS gives 2022 after a year no earlier than it (one line a year, oldest first)."},
        {"\"KALTOR\",1\r\n\"TRADE\",\"\"\r\n", "line 6, TRADE does not give a trade."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tail);
        CgtRegister reg;
        reg.clientName = "kept";
        const CgtFileStatus status = ParseRegisterText(kCanonical + c.tail, DayFirst(), reg, nullptr, "SMITH.DCM");
        EXPECT_EQ(status.errorNumber, 13);
        EXPECT_EQ(status.message, kRefusedLead + c.refusal);
        // As with the other refusals, a bad record leaves the register passed in untouched.
        EXPECT_EQ(reg.clientName, "kept");
    }
}

}  // namespace
}  // namespace kaltor

// Every reader of a stored or data file against the field table of the boxes its values
// go into: a value past a box's range or width is refused with the file, the line and the
// range named, the value at the edge is taken, and what a file holds reaches a message with
// its control characters shown as "?".
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "cgt/cpitable.h"
#include "div7a/d7mfile.h"
#include "general/columnadderimport.h"
#include "leasing/carlimittable.h"
#include "supplier/netrc.h"
#include "supplier/transport.h"
#include "tax/taxfilefields.h"
#include "tempdir.h"

namespace kaltor {
namespace {

// What a reader says of a file's bytes: its message, empty when it takes the file.
using Reader = std::function<std::string(const std::string& bytes)>;

// Parses the bytes from memory as an entity file named SMITH.D7M, which is the name the refusals
// are checked for. It uses the 'd' date settings, which read "31/12/2024" as 31 December in the
// report tests, and a default case. The problem's message is the answer, and it is empty when the
// parse finds no problem.
std::string D7mSays(const std::string& bytes) {
    const D7mParse parse = ParseD7m(bytes, "SMITH.D7M", DateSettingsFor('d'), Div7aCase{});
    return parse.problem ? parse.problem->message : "";
}

// The CPI loader reads only from a path, so the bytes are written as VUCON.DAT in a fresh
// temporary folder. The message of the load's outcome is the answer, and that file name is what
// the expected refusals name.
std::string CpiSays(const std::string& bytes) {
    TempDir dir;
    TempDir::Write(dir / "VUCON.DAT", bytes);
    CpiTable table;
    return LoadCpiTable(dir / "VUCON.DAT", table).message;
}

// The error string is read only when Load fails. A table that loads gives an empty answer whatever
// the string holds.
std::string CarLimitSays(const std::string& bytes) {
    TempDir dir;
    TempDir::Write(dir / "CARLIMIT.CSV", bytes);
    std::string error;
    return CarLimitTable::Load(dir / "CARLIMIT.CSV", &error) ? "" : error;
}

// Parsed from memory with the calculator's own row cap, so these cases meet the same limit as a
// real import.
std::string ColumnAdderSays(const std::string& bytes) {
    const ColumnAdderImport read = ParseColumnAdderImport(bytes, kColumnAdderMaxRows);
    return read.problem ? read.problem->message : "";
}

// Passing the largest size_t means no size limit stops the read, so only the contents decide. A
// file reported as damaged or unreadable is described by the same text the program would show for
// PPTAX.DAT.
std::string TaxFileSays(const std::string& bytes) {
    TempDir dir;
    TempDir::Write(dir / "PPTAX.DAT", bytes);
    const TaxFileFields fields = ReadTaxFileFields((dir / "PPTAX.DAT").string(),
                                                   std::numeric_limits<std::size_t>::max());
    return fields.damaged || !fields.readable ? DamagedTaxFileText("PPTAX.DAT", fields) : "";
}

// The login of the password file in the message of a mail server that refuses it.
std::string NetrcSays(const std::string& bytes) {
    // The login found for the host goes into an SMTP request, and a LoginRefused failure with code
    // 535 is turned into its message, which shows how the file's login reaches the user. When no
    // login is found for the host, "no login" holds none of the expected parts, so the case fails.
    const auto login = FindNetrcLogin(bytes, "mail.example.com");
    if (!login) return "no login";
    SmtpRequest request;
    request.endpoint.host = "mail.example.com";
    request.username = login->login;
    return SmtpFailureText({SmtpFailure::LoginRefused, 535, ""}, request);
}

std::string D7mHeader(const std::string& other, const std::string& client, const std::string& years,
                      const std::string& term, const std::string& opening) {
    return "\"" + other + "\",\"" + client + "\"," + years + "," + term + "," + opening + ",1\r\n";
}
// A header whose every value lies inside its box, so a case built on it is refused only for what
// it adds.
const std::string kD7mHeader = D7mHeader("Loan account 2", "Smith Pty Ltd", "16,19", "7", "10000");
const std::string kD7mOpeningRow = "\"01/07/2014\",0,10000,10000,\"10,000.00\"\r\n";
std::string D7mRow(const std::string& amount) { return "\"01/10/2014\"," + amount + ",9000,9000,\"\"\r\n"; }
std::string EmptyD7mRows(int count) {
    std::string rows;
    for (int i = 0; i < count; ++i) rows += "\"\",\"\",\"\",\"\",\"\"\r\n";
    return rows;
}

// One line of four quarterly figures held x 100, so 7130 is read as 71.30. The columns are named
// March, June, Sept and Dec Quarter in that order.
const std::string kCpiYear = "7130,7270,7400,7540\r\n";
const std::string kCarLimits = "income_year_ending,car_limit\n2001,55134\n";

// Each string in says is a fragment that must appear somewhere in the message, not the whole
// message.
struct ReaderCase {
    const char* name;
    Reader reader;
    std::string bytes;
    std::vector<std::string> says;  // empty: the file is taken
};

// Each box is probed at its edge, where the value must be taken, and just past it, where the value
// must be refused with the file, the line and the range.
TEST(ReaderLimits, EveryValuePastItsBoxIsRefusedWithFileLineAndRange) {
    // 60 characters fill the name box exactly, and the one extra character in name61 is the first
    // that must be refused.
    const std::string name60(60, 'N');
    const std::string name61 = name60 + "X";
    // The length 9 is given explicitly so the NUL stays inside the string; built from a plain C
    // string, it would end at "Smith".
    const std::string withNul("Smith\0Pty", 9);
    const ReaderCase cases[] = {
        // Division 7A entity files: the case's field table, the grid's amount cell.
        {"term at the top of its box", D7mSays, D7mHeader("", "N", "16,19", "999", "0"), {}},
        {"term at the bottom of its box", D7mSays, D7mHeader("", "N", "16,19", "-99", "0"), {}},
        {"term past its box",
         D7mSays,
         D7mHeader("", "N", "16,19", "32767", "0"),
         {"SMITH.D7M", "line 1: originalTerm \"32767\" is outside -99 to 999."}},
        {"term below its box",
         D7mSays,
         D7mHeader("", "N", "16,19", "-100", "0"),
         {"line 1: originalTerm \"-100\" is outside -99 to 999"}},
        {"term past a 16-bit number",
         D7mSays,
         D7mHeader("", "N", "16,19", "99999", "0"),
         {"line 1: originalTerm \"99999\" is outside -99 to 999"}},
        {"term in part years",
         D7mSays,
         D7mHeader("", "N", "16,19", "7.5", "0"),
         {"line 1: originalTerm \"7.5\" is not a whole number"}},
        {"opening balance at the top of its box", D7mSays, D7mHeader("", "N", "16,19", "7", "999999999999"), {}},
        {"opening balance past its box",
         D7mSays,
         D7mHeader("", "N", "16,19", "7", "1000000000000"),
         {"line 1: openingBalance \"1000000000000\" is outside -99999999999 to 999999999999"}},
        {"start year past the rate years",
         D7mSays,
         D7mHeader("", "N", "203,19", "7", "0"),
         {"line 1: startYear \"2200\" is outside 1997 to 2199 (the year index 203)"}},
        {"current year before the rate years",
         D7mSays,
         D7mHeader("", "N", "16,-1", "7", "0"),
         {"line 1: currentYear \"1996\" is outside 1997 to 2199 (the year index -1)"}},
        {"client name as wide as its box", D7mSays, D7mHeader("", name60, "16,19", "7", "0"), {}},
        {"client name past its box",
         D7mSays,
         D7mHeader("", name61, "16,19", "7", "0"),
         {"line 1: clientName \"NNNN", "...\" is longer than 60 characters"}},
        {"other details past their box",
         D7mSays,
         D7mHeader(std::string(5000, 'D'), "N", "16,19", "7", "0"),
         {"line 1: otherDetails \"DDDD", "is longer than 60 characters"}},
        {"a NUL in the client name",
         D7mSays,
         D7mHeader("", withNul, "16,19", "7", "0"),
         {"line 1: clientName \"Smith?Pty\" holds a control character"}},
        {"an amount at the top of its cell", D7mSays, kD7mHeader + kD7mOpeningRow + D7mRow("999999999999999"), {}},
        {"an amount past its cell",
         D7mSays,
         kD7mHeader + kD7mOpeningRow + D7mRow("1e15"),
         {"line 3: amount \"1e15\" is outside -99999999999999 to 999999999999999"}},
        {"an amount past its cell after row 200",
         D7mSays,
         kD7mHeader + kD7mOpeningRow + EmptyD7mRows(248) + D7mRow("-100000000000000"),
         {"line 251: amount \"-100000000000000\" is outside -99999999999999 to 999999999999999"}},
        {"an opening principal past the opening balance's box",
         D7mSays,
         kD7mHeader + "\"01/07/2014\",0,1e12,1e12,\"\"\r\n",
         {"line 2: principal \"1e12\" is outside -99999999999 to 999999999999"}},

        // The CPI file: the box of the CPI window (the file holds the figure x 100).
        {"a CPI figure of 320", CpiSays, kCpiYear + "32000,0,0,0\r\n", {}},
        {"a CPI figure past 320",
         CpiSays,
         kCpiYear + kCpiYear + "0,32001,0,0\r\n",
         {"VUCON.DAT line 3: June Quarter \"320.01\" is outside -9999999 to 320"}},
        // As the window would show it: the figure in single precision.
        {"a CPI figure of 20 digits",
         CpiSays,
         "0,0,0,99999999999999999999\r\n",
         {"VUCON.DAT line 1: Dec Quarter \"1000000050000000000\" is outside -9999999 to 320"}},
        {"a CPI figure past a single",
         CpiSays,
         "1e39,0,0,0\r\n",
         {"VUCON.DAT line 1: March Quarter \"", "\" is outside -9999999 to 320"}},
        {"a CPI figure below its box",
         CpiSays,
         "0,0,-1000000000,0\r\n",
         {"VUCON.DAT line 1: Sept Quarter \"-10000000\" is outside -9999999 to 320"}},

        // The car limits: the luxury limit box of the leased car sale (the narrower of two).
        {"a car limit as wide as its box", CarLimitSays, kCarLimits + "2002,9999999999\n", {}},
        {"a car limit past its box",
         CarLimitSays,
         kCarLimits + "2002,10000000000\n",
         {"CARLIMIT.CSV", "line 3: luxuryLimit \"10000000000\" is outside -999999999 to 9999999999"}},

        // The column adder's import: the grid's amount cell.
        {"an imported amount at the bottom of its cell", ColumnAdderSays, "5\n-99999999999999\n", {}},
        {"an imported amount below its cell",
         ColumnAdderSays,
         "5\n-999999999999999\n",
         {"Line 2 of the import file: amount \"-999999999999999\" is outside -99999999999999 to 999999999999999"}},
        {"an imported amount below its cell, CSV",
         ColumnAdderSays,
         "Ref,Amount\na,5\nb, -100000000000000\n",
         {"Line 3 of the import file: amount \"-100000000000000\" is outside"}},
    };
    // A case whose message must hold fragments but comes back empty is failed once and skipped,
    // rather than failing every fragment search. No message may carry a NUL: the NUL case must
    // show it as "?".
    for (const ReaderCase& c : cases) {
        const std::string says = c.reader(c.bytes);
        if (c.says.empty()) {
            EXPECT_EQ(says, "") << c.name;
            continue;
        }
        if (says.empty()) {
            ADD_FAILURE() << c.name << ": the file is taken";
            continue;
        }
        for (const std::string& part : c.says) EXPECT_NE(says.find(part), std::string::npos) << c.name << ": " << says;
        EXPECT_EQ(says.find('\0'), std::string::npos) << c.name;
    }
}

// Each reader is given a file holding an escape sequence and must show it, not pass it on to a
// terminal.
TEST(ReaderLimits, ControlCharactersOfAFileReachMessagesAsQuestionMarks) {
    // ESC followed by "[2J". Only the ESC is a control character, so messages must show "?[2J".
    const std::string clear = "\x1b[2J";  // a terminal's "clear the screen"
    const ReaderCase cases[] = {
        {"D7M date", D7mSays, kD7mHeader + "\"" + clear + "\",0,0,0,\"\"\r\n", {"line 2 holds \"?[2J\" where a date"}},
        {"D7M amount",
         D7mSays,
         kD7mHeader + "\"01/07/2014\"," + clear + ",0,0,\"\"\r\n",
         {"line 2 holds \"?[2J\" where an amount"}},
        {"D7M principal",
         D7mSays,
         kD7mHeader + "\"01/07/2014\",0," + clear + ",0,\"\"\r\n",
         {"line 2 holds \"?[2J\" where an amount"}},
        {"D7M name",
         D7mSays,
         D7mHeader("", "Smith" + clear, "16,19", "7", "0"),
         {"clientName \"Smith?[2J\" holds a control character"}},
        {"car limit",
         CarLimitSays,
         kCarLimits + "2002," + clear + "\n",
         {"line 3: not a year and a whole-dollar limit: 2002,?[2J"}},
        {"column adder import", ColumnAdderSays, "5\n" + clear + "\n", {"Line 2 of the import file: \"?[2J\""}},
        {"tax scale file", TaxFileSays, "0,1,2\n3," + clear + "\n", {"PPTAX.DAT is damaged: line 2 holds \"?[2J\""}},
        {"password file login",
         NetrcSays,
         "machine mail.example.com login \"ann" + clear + "\" password x\n",
         {"refused the login ann?[2J."}},
    };
    // Unlike the test above, an empty message is not special-cased here, since it holds none of
    // the expected fragments and fails the search checks.
    for (const ReaderCase& c : cases) {
        const std::string says = c.reader(c.bytes);
        for (const std::string& part : c.says) EXPECT_NE(says.find(part), std::string::npos) << c.name << ": " << says;
        // Built with an explicit length of 3 so the NUL is among the characters searched for,
        // together with ESC and BEL.
        EXPECT_EQ(says.find_first_of(std::string("\x1b\x07\0", 3)), std::string::npos) << c.name << ": " << says;
    }
}

}  // namespace
}  // namespace kaltor

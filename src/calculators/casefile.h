#pragma once
// Case files: one calculation's inputs as an INI section named after its record
// ([LoanCase]) whose keys are the record's field names. The headless program
// reads them, runs the calculation exactly as the window does, prints the case
// back with the results filled in, and writes the case's report.
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "calculators/caserecords.h"
#include "report/reportengine.h"
#include "shell/fieldtable.h"
#include "shell/platform.h"
#include "shell/session.h"

namespace kaltor {

// What a case kind works on: the session (dates, settings) and the record of cases.
struct CaseContext {
    SessionState& session;
    CaseRecords& cases;
};

// The outcome of every case-file step; the status doubles as the program's exit code.
enum class CaseStatus { Ok = 0, Usage = 2, BadCase = 3, NoSolution = 4, FileError = 5 };

struct CaseOutcome {
    CaseStatus status = CaseStatus::Ok;
    std::string message;  // one line, Windows-1252
    // Told to the user on the way; the case was still solved (Ok).
    std::vector<std::string> warnings;
    // The key the failure is about ("principal", "row5"), when it is about one.
    std::string field{};

    bool Ok() const { return status == CaseStatus::Ok; }
    static CaseOutcome Fail(CaseStatus status, std::string message, std::string field = {}) {
        return {status, std::move(message), {}, std::move(field)};
    }
};

// How a key's value is read, checked and printed: the field types of the calculators.
using CaseValueType = FieldType;
using CaseKeyNumbers = FieldNumbers;

struct CaseKey {
    std::string name;  // for a numbered family, the prefix ("row" for row0, row1, ...)
    CaseValueType type = CaseValueType::Number;
    std::string defaultText;  // the value a case starts with; for help when derived is set
    std::string meaning;
    std::string notApplicable;  // a result that can be "N/A": when and why
    bool derived = false;     // the default follows other keys (the kind's Complete step sets it)
    std::vector<long> choices;
    std::size_t maxLength = 0;
    double low = 0, high = 0;  // allowed range of numbers (the box's width)
    double step = 0;           // numbers are rounded to this step before they are stored
    std::function<std::string(CaseContext&)> get;
    // Stores a checked value; the text has already passed the type's checks.
    std::function<void(CaseContext&, const std::string& text, double number)> set;
    // For a key that takes only some texts: why a text is not one of them.
    std::function<std::optional<std::string>(const std::string& text)> check;

    // A numbered family is one entry standing for the keys name+first .. name+last,
    // all of one type and meaning, starting empty; it has getNumbered/setNumbered
    // instead of get/set. setNumbered returns why a member's text cannot be taken.
    std::optional<CaseKeyNumbers> numbers;
    std::function<std::string(CaseContext&, int number)> getNumbered;
    std::function<std::optional<std::string>(CaseContext&, const std::string& text, double value, int number)>
        setNumbered;

    bool Numbered() const { return numbers.has_value(); }
    std::string MemberName(int number) const { return name + std::to_string(number); }
    // The name the help lists: "rowN (N = 0..200)" for a family, else the key's name.
    std::string HelpName() const;
    // Stores into the key, or into a family's member; why a member was refused.
    std::optional<std::string> Store(CaseContext& context, const std::string& text, double value,
                                     int number = 0) const;
};

// A key name as found in a kind's table: the key, and for a family the member's number.
struct CaseKeyMatch {
    const CaseKey* key = nullptr;  // null when the name is refused
    int number = 0;
    std::string name;              // as the table spells it: "principal", "row5"
    std::string error;             // when refused: why (e.g. "unknown key \"x\" in [LoanCase]")

    explicit operator bool() const { return key != nullptr; }
};

// One kind of case: its record's section name, its key table and what it does.
struct CaseKind {
    std::string section;
    std::string summary;
    std::vector<CaseKey> keys;
    // The case a file starts from, before any key is read; without it every key
    // is stored from its default.
    std::function<void(CaseContext&)> start;
    // After every given key is stored: derived defaults and the checks between keys.
    std::function<CaseOutcome(CaseContext&, const std::vector<std::string>& givenKeys)> complete;
    // What the window's Calculate does.
    std::function<CaseOutcome(CaseContext&, Platform&)> solve;
    // What the window's report buttons do before the report window opens: solve and
    // hand over the report.
    std::function<CaseOutcome(CaseContext&, Platform&, PreparedReport&)> prepareReport;

    // Key names match without regard to case; a family's member is the prefix and its
    // number in plain decimal ("row0", "row12"; not "row012"), within the family's range.
    CaseKeyMatch FindKey(const std::string& name) const;
};

// Every case kind this build knows.
const std::vector<std::reference_wrapper<const CaseKind>>& CaseKinds();
const CaseKind* FindCaseKind(const std::string& section);

// A case file as read: its kind and its key/value pairs (Windows-1252), in file order.
struct CaseFile {
    const CaseKind* kind = nullptr;
    std::vector<std::pair<std::string, std::string>> values;
    std::vector<int> lines;  // line number of each value, for messages
};

// The largest case file of the kind: every key given once, each member of a family
// included, at the widest its field takes (a text of its full width in UTF-8 characters
// of three bytes, between quotes), with CR LF line ends, and room for comments besides.
// A case file of the kind is refused past it; it follows the field tables, so a kind
// whose family takes more rows takes a larger file.
std::size_t MaxCaseFileBytes(const CaseKind& kind);
// The largest of any kind: how much of a file is read before its kind is known.
std::size_t MaxCaseFileBytes();

// Reads the bytes of a case file (UTF-8, with or without a byte-order mark, or
// Windows-1252; CRLF or LF). Lines starting with ";" or "#" are comments. A value
// wrapped in double quotes keeps its blanks.
CaseOutcome ParseCaseFile(const std::string& bytes, CaseFile& caseFile);

// Puts the case into its record: the kind's start values, then every given key.
CaseOutcome LoadCase(CaseContext& context, const CaseFile& caseFile);

// ParseCaseFile and LoadCase together.
CaseOutcome ReadCase(CaseContext& context, const std::string& bytes, const CaseKind*& kind);

// The case as a case file (UTF-8, "\n" line ends): the section line, then every
// key with its current value; with results, the kind's result keys too. A numbered
// family prints its members in numeric order, only those that hold a value. UTF-8,
// because text that was Windows-1252 could read back as UTF-8 by chance.
std::string PrintCase(CaseContext& context, const CaseKind& kind, bool withResults);

// Runs the kind's calculation and checks for a message box the calculation raised.
CaseOutcome SolveCase(CaseContext& context, Platform& platform, const CaseKind& kind);

// What the window's report buttons do before the report window opens: the case is
// solved and its report handed over.
CaseOutcome PrepareCaseReport(CaseContext& context, Platform& platform, const CaseKind& kind,
                              PreparedReport& report);

// The case's report exactly as the File button writes it (CRLF, Windows-1252).
CaseOutcome WriteCaseReport(CaseContext& context, Platform& platform, const CaseKind& kind, std::ostream& out);

// The report as the File window writes it (a one-page summary as its text copy). Fails
// when it is not available or the generator raised an error.
CaseOutcome WriteModeReport(SessionState& session, Platform& platform, const PreparedReport& report,
                            std::ostream& out);

// Help texts, made from the key tables.
std::string CaseKeysHelp(const CaseKind& kind);
std::string CaseTypeName(const CaseKey& key);

// Plain number text as case files hold it ("." separator, no exponent).
std::string CaseNumber(double value);

}  // namespace kaltor

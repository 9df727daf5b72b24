/*
 * Turns the cases of a solve run into text for other programs. A solved case becomes one JSON line
 * built by walking its kind's keys and reading each value from the case context. A failed case
 * becomes one JSON line that holds a problem object. CsvTables collects the same values row by row
 * through Add, and Text then renders one table per kind. Values are kept as Windows-1252 and are
 * turned into UTF-8 only here, when they are output.
 */
#include "solveoutput.h"

#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "report/csvreport.h"
#include "shell/codepage.h"

namespace kaltor {
namespace {

using Json = nlohmann::ordered_json;

// Text that is not valid UTF-8 (a path in another encoding) is kept with U+FFFD for the
// bytes JSON cannot carry.
std::string Dump(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

// A plain number of a case file ("1933.28", "-5", "12"), whole numbers as integers.
bool ReadNumber(const std::string& text, Json& number) {
    // Without this check strtod would accept the empty text with its end at the text's end, and ""
    // would read as 0.
    if (text.empty()) return false;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // The whole text must be used, so "12abc" is refused. "inf" and "nan" parse but are refused
    // because JSON cannot hold them.
    if (end != text.c_str() + text.size() || !std::isfinite(value)) return false;
    // 2^53 is the limit up to which a double holds every whole number exactly. So "12" becomes the
    // integer 12, "1933.28" stays a double and "1e20" stays a double.
    if (value == std::floor(value) && std::fabs(value) < 9007199254740992.0) {
        number = static_cast<long long>(value);
    } else {
        number = value;
    }
    return true;
}

// Choice and Flag count as numeric here, so their text is tried as a number and an empty value
// becomes null. Result is left out and is handled on its own by ValueJson.
bool IsNumberType(CaseValueType type) {
    switch (type) {
    case CaseValueType::Amount:
    case CaseValueType::Rate:
    case CaseValueType::Count:
    case CaseValueType::Number:
    case CaseValueType::Choice:
    case CaseValueType::Flag: return true;
    default: return false;
    }
}

// A value as JSON: numbers as numbers, text as text, "N/A" of a result as null.
Json ValueJson(const CaseKey& key, const std::string& cp1252, bool& notApplicable) {
    notApplicable = false;
    Json number;
    // The number is tried first, so a result of "0" stays 0. Only a result that does not parse and
    // reads exactly "N/A" becomes null.
    if ((IsNumberType(key.type) || key.type == CaseValueType::Result) && ReadNumber(cp1252, number)) return number;
    if (key.type == CaseValueType::Result && cp1252 == "N/A") {
        notApplicable = true;
        return nullptr;
    }
    // An empty numeric input becomes null. An empty Result or text value stays the empty string.
    if (IsNumberType(key.type) && cp1252.empty()) return nullptr;
    return Cp1252ToUtf8(cp1252);
}

// Ok has no problem kind and falls through to "none".
const char* ProblemKindName(CaseStatus status) {
    switch (status) {
    case CaseStatus::Usage: return "usage";
    case CaseStatus::BadCase: return "bad-case";
    case CaseStatus::NoSolution: return "no-solution";
    case CaseStatus::FileError: return "file-error";
    case CaseStatus::Ok: break;
    }
    return "none";
}

}  // namespace

std::string SolvedCaseJson(CaseContext& context, const CaseKind& kind, const std::string& file,
                           const std::vector<std::string>& warnings) {
    Json inputs = Json::object();
    Json results = Json::object();
    Json reasons = Json::object();
    // Routes each value to results or inputs by its key's type. A null result gets a reason under
    // the same name, which is the key's own notApplicable text or else its meaning.
    const auto put = [&](const CaseKey& key, const std::string& name, const std::string& text) {
        bool notApplicable = false;
        Json value = ValueJson(key, text, notApplicable);
        if (notApplicable) reasons[name] = Cp1252ToUtf8(key.notApplicable.empty() ? key.meaning : key.notApplicable);
        (key.type == CaseValueType::Result ? results : inputs)[name] = std::move(value);
    };
    // A plain key is always written, even when its text is empty.
    for (const CaseKey& key : kind.keys) {
        if (!key.Numbered()) {
            put(key, key.name, key.get(context));
            continue;
        }
        // A numbered family covers first..last inclusive, and only its members with text are
        // written.
        for (int number = key.numbers->first; number <= key.numbers->last; ++number) {
            const std::string text = key.getNumbered(context, number);
            if (!text.empty()) put(key, key.MemberName(number), text);
        }
    }
    Json line;
    line["file"] = file;
    line["kind"] = kind.section;
    line["inputs"] = std::move(inputs);
    line["results"] = std::move(results);
    // "notApplicable" appears only when some result is N/A. "warnings" is always an array, and a
    // null "problem" marks the line as solved.
    if (!reasons.empty()) line["notApplicable"] = std::move(reasons);
    Json told = Json::array();
    for (const std::string& warning : warnings) told.push_back(Cp1252ToUtf8(warning));
    line["warnings"] = std::move(told);
    line["problem"] = nullptr;
    return Dump(line) + "\n";
}

std::string FailedCaseJson(const CaseKind* kind, const std::string& file, const CaseOutcome& failed) {
    Json line;
    line["file"] = file;
    // The kind may be unknown when the case file failed before its kind was found, and then it is
    // null.
    line["kind"] = kind != nullptr ? Json(kind->section) : Json(nullptr);
    Json problem;
    problem["kind"] = ProblemKindName(failed.status);
    problem["message"] = Cp1252ToUtf8(failed.message);
    problem["field"] = failed.field.empty() ? Json(nullptr) : Json(failed.field);
    // This is the numeric value of the status enum itself.
    problem["exitCode"] = static_cast<int>(failed.status);
    line["problem"] = std::move(problem);
    return Dump(line) + "\n";
}

// Unlike the case lines, this document is indented by two spaces and spans many lines.
std::string CaseKindsJson() {
    Json kinds = Json::array();
    for (const CaseKind& kind : CaseKinds()) {
        Json keys = Json::array();
        for (const CaseKey& key : kind.keys) {
            Json entry;
            entry["name"] = key.name;
            entry["type"] = Cp1252ToUtf8(CaseTypeName(key));
            entry["result"] = key.type == CaseValueType::Result;
            if (key.Numbered()) {
                entry["members"] = {{"first", key.numbers->first}, {"last", key.numbers->last}};
            }
            if (key.type == CaseValueType::Result) {
                // Results have no default. An input's default text goes through ValueJson, so it
                // is typed like a value: a default of "0" becomes 0 and an empty numeric default
                // becomes null.
                entry["default"] = nullptr;
            } else {
                bool unused = false;
                entry["default"] = ValueJson(key, key.defaultText, unused);
            }
            entry["derived"] = key.derived;
            entry["meaning"] = Cp1252ToUtf8(key.meaning);
            if (!key.choices.empty()) entry["choices"] = key.choices;
            // A range is given only for numeric keys other than Choice.
            if (IsNumberType(key.type) && key.type != CaseValueType::Choice) {
                entry["low"] = key.low;
                entry["high"] = key.high;
            }
            if (key.step > 0) entry["step"] = key.step;
            if (key.maxLength > 0) entry["maxLength"] = key.maxLength;
            if (!key.notApplicable.empty()) entry["notApplicable"] = Cp1252ToUtf8(key.notApplicable);
            keys.push_back(std::move(entry));
        }
        Json entry;
        entry["kind"] = kind.section;
        entry["summary"] = Cp1252ToUtf8(kind.summary);
        entry["keys"] = std::move(keys);
        kinds.push_back(std::move(entry));
    }
    Json document;
    document["kinds"] = std::move(kinds);
    document["exitCodes"] = {{"0", "done"},
                             {"2", "wrong command line"},
                             {"3", "bad case file"},
                             {"4", "no solution or a calculation error"},
                             {"5", "a file could not be read or written"}};
    return document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

// Tables are matched by the address of the kind, so each kind must outlive this object. The
// pointer into tables_ is taken only after any push_back, so growth of the vector cannot leave it
// dangling.
void CsvTables::Add(CaseContext& context, const CaseKind& kind, const std::string& file) {
    Table* table = nullptr;
    for (Table& existing : tables_) {
        if (existing.kind == &kind) table = &existing;
    }
    if (table == nullptr) {
        tables_.push_back({&kind, {}, {}});
        table = &tables_.back();
    }
    std::map<std::string, std::string> row;
    row["file"] = file;
    for (const CaseKey& key : kind.keys) {
        if (!key.Numbered()) {
            row[key.name] = Cp1252ToUtf8(key.get(context));
            continue;
        }
        for (int number = key.numbers->first; number <= key.numbers->last; ++number) {
            const std::string text = key.getNumbered(context, number);
            if (!text.empty()) row[key.MemberName(number)] = Cp1252ToUtf8(text);
        }
    }
    table->rows.push_back(std::move(row));
}

std::string CsvTables::Text() const {
    std::string out;
    for (const Table& table : tables_) {
        std::vector<std::string> columns{"file"};
        for (const CaseKey& key : table.kind->keys) {
            if (!key.Numbered()) {
                columns.push_back(key.name);
                continue;
            }
            // The family's members up to the highest any case of the table uses.
            int last = key.numbers->first - 1;
            for (const auto& row : table.rows) {
                for (int number = key.numbers->last; number > last; --number) {
                    if (row.count(key.MemberName(number)) != 0) {
                        last = number;
                        break;
                    }
                }
            }
            // Members below the highest one used are all given columns, even when no row uses
            // them, so the columns stay contiguous.
            for (int number = key.numbers->first; number <= last; ++number) columns.push_back(key.MemberName(number));
        }
        // Each table ends with "\n", so one more newline leaves a blank line between tables.
        if (!out.empty()) out += "\n";
        for (std::size_t i = 0; i < columns.size(); ++i) out += (i > 0 ? "," : "") + CsvQuoted(columns[i]);
        out += "\n";
        for (const auto& row : table.rows) {
            for (std::size_t i = 0; i < columns.size(); ++i) {
                // A member that a row lacks gives an empty cell, and the column count stays the
                // same.
                const auto value = row.find(columns[i]);
                out += (i > 0 ? "," : "") + (value != row.end() ? CsvQuoted(value->second) : std::string());
            }
            out += "\n";
        }
    }
    return out;
}

}  // namespace kaltor

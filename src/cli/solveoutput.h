#pragma once
// The results of `kaltor-cli solve` for other programs: JSON Lines (one object per case)
// and CSV (one table per case kind), and the key tables as JSON.
#include <map>
#include <string>
#include <vector>

#include "calculators/casefile.h"

namespace kaltor {

// One solved case as a line of JSON: its kind, its file, every input as used and every
// result (numbers as numbers; a result that is "N/A" as null, with the reason under
// "notApplicable"), and the warnings on the way.
std::string SolvedCaseJson(CaseContext& context, const CaseKind& kind, const std::string& file,
                           const std::vector<std::string>& warnings);

// A case that could not be solved, as a line of JSON: its file, its kind when known and
// the problem ({"kind", "message", "field", "exitCode"}).
std::string FailedCaseJson(const CaseKind* kind, const std::string& file, const CaseOutcome& failed);

// Every case kind with its keys (name, type, default, meaning, choices, range), its
// summary and the exit codes, as one JSON document.
std::string CaseKindsJson();

// The solved cases of a run as CSV, one table per case kind in the order the kinds first
// came: a header row of "file" and the keys (a numbered family as the members in use),
// then a row per case. Tables are parted by a blank line.
class CsvTables {
public:
    void Add(CaseContext& context, const CaseKind& kind, const std::string& file);
    std::string Text() const;

private:
    struct Table {
        const CaseKind* kind = nullptr;
        std::vector<std::string> columns;  // after "file"
        std::vector<std::map<std::string, std::string>> rows;
    };
    std::vector<Table> tables_;
};

}  // namespace kaltor

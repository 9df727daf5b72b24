#pragma once
// What a kaltor-cli run works through: the case files, folders and standard input named
// on its command line, one entry per case.
#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "calculators/casefile.h"

namespace kaltor {

// One case of the run.
struct CaseInput {
    std::string path;   // the file as the system names it; "-" for standard input
    std::string label;  // how messages name it (the path, or "standard input, case 2")
    std::string name;   // what a report written to a folder is named after ("client-017")
    // The case's text when it came from standard input (already read); a file is read
    // when its turn comes.
    std::optional<std::string> bytes;
    // Why the entry could not even be listed (an unreadable folder); the run goes on.
    std::optional<CaseOutcome> problem;
};

// The extensions a folder is searched for: case files, and for reports the stored
// Division 7A and capital gains files too.
enum class FolderFiles { CaseFiles, CaseAndStoredFiles };

// Reads a file whole. Standard input ("-") is read until its end; a named FIFO or
// device is given up when it sends nothing for a while, and is opened without waiting
// for a writer. At most mostBytes() are taken (asked only once the text passes 1 MiB);
// more is refused as too large to be a case file.
CaseOutcome ReadFileBytes(const std::string& path, std::string& bytes, const std::function<std::size_t()>& mostBytes);

// The cases of the run, in the order given: a file as it is, a folder as every file of
// the kinds asked for directly inside it (sorted by name), "-" as the cases of standard
// input, one per section line. Fails (usage) only when "-" is named twice.
CaseOutcome CollectCaseInputs(const std::vector<std::string>& given, FolderFiles files, std::vector<CaseInput>& inputs);

// Splits text holding several cases at its section lines. Each part keeps the line
// numbers it had in the whole (blank lines stand in for the lines before it), so that a
// message about a case names the line of standard input. Comments before the first
// section belong to the first case.
std::vector<std::string> SplitCases(const std::string& text);

// The file names of reports written to one folder: the case's name, or where two cases
// of the run share it, the case file's full name, then a number ("a", "a.D7M", "a-2").
class OutputNames {
public:
    std::string Take(const CaseInput& input);

private:
    std::unordered_set<std::string> taken_;
};

}  // namespace kaltor

#pragma once
// The self-test: every published figure the program ships a source for (data/selftest/),
// worked out again from the tables in use, the user's own copies included, so that a
// user can see that the tables on this machine still give the published figures.
// kaltor-cli selftest prints it; Help -> About runs it in the window.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "shell/platform.h"
#include "shell/session.h"

namespace kaltor {

// The rows after the header of a CSV file (the published figures' layout); a field in
// double quotes may hold commas. Nothing when the file cannot be read.
using CsvRows = std::vector<std::vector<std::string>>;
std::optional<CsvRows> ReadCsvRows(const std::filesystem::path& path);

struct SelfTestGroup {
    std::string name;    // "PAYG withholding: the ATO's weekly sample amounts"
    std::string source;  // where the published figures come from
    int checks = 0;
    // Each figure the tables in use do not give: what was checked, the published figure
    // and what the tables give; or why the check could not be made.
    std::vector<std::string> disagreements;

    bool Agrees() const { return checks > 0 && disagreements.empty(); }
};

struct SelfTestResult {
    std::vector<SelfTestGroup> groups;
    // The user's own copies read ("Uses your own tax scales (...)") and the ones refused.
    std::vector<std::string> ownCopies;
    std::vector<std::string> refusals;

    bool Passed() const;
};

// Runs every group against the data files of the session (the user's copy first); the
// cases it solves tell the platform what a window would.
SelfTestResult RunSelfTest(const SessionState& session, Platform& platform);

// One line a group ("agree" or "DISAGREE" with its count and source), each disagreement
// under its group, the copies in use and a summary; lines end in "\n".
std::string SelfTestText(const SelfTestResult& result);

}  // namespace kaltor

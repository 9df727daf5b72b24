/*
 * Runs the self-test command: it refuses extra arguments, replays the published figures against
 * the tables in use through RunSelfTest, prints the report and maps the outcome to an exit code.
 */
#include "selftestcommand.h"

#include <iostream>

#include "calculators/selftest.h"
#include "headlessplatform.h"
#include "shell/codepage.h"

namespace kaltor {

const char* const kSelfTestHelp =
    "kaltor-cli selftest\n"
    "  Works out again every published figure the program ships a source for (the ATO's\n"
    "  weekly withholding samples, the study-loan worked examples, the Division 7A\n"
    "  repayments of TD 98/22 and of 2026-27, the capital gains example of the ATO's 2000\n"
    "  guide, the car limit of each year, the pension valuation factors) from the tables in\n"
    "  use, your own copies in the user data folder included. One line a group of checks\n"
    "  with its source, each figure that disagrees, and a summary. Exit codes: 0 every\n"
    "  figure agrees, 4 one or more disagree (each is named), 2 wrong command line.\n";

int SelfTestCommand(const SessionState& session, const std::vector<std::string>& args) {
    // `args` starts with "selftest" itself, so any second element is an extra argument.
    if (args.size() > 1) {
        std::cerr << "kaltor-cli: selftest takes no arguments\n";
        return 2;
    }
    HeadlessPlatform platform;
    const SelfTestResult result = RunSelfTest(session, platform);
    // The report text is Windows-1252 and goes to the terminal as UTF-8.
    std::cout << Cp1252ToUtf8(SelfTestText(result));
    std::cout.flush();
    // The stream is flushed before the check, so a write that fails (a closed pipe, a full disk)
    // exits with 5 rather than with the verdict of the figures.
    if (!std::cout) return 5;
    return result.Passed() ? 0 : 4;
}

}  // namespace kaltor

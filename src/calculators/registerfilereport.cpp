/*
 * Reads a stored register file into the run's capital gains record and prepares its capital
 * profits schedule through CgtRegisterRules. Read failures are sorted into bad content or file
 * errors, and a CPI table that was not read becomes a warning.
 */
#include "calculators/registerfilereport.h"

#include "calculators/calculatorcase.h"
#include "cgt/cgtregistercalculator.h"
#include "shell/codepage.h"
#include "shell/numbers.h"

namespace kaltor {

namespace {

// The file error numbers of a file whose bytes are not a register.
constexpr int kOverflow = 6;
constexpr int kTypeMismatch = 13;
constexpr int kEndOfFile = 62;

// Turns each line break into a space so a message stays on one line; "a\r\nb" becomes "a  b" with
// two spaces.
std::string OneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return text;
}

}  // namespace

bool IsRegisterFileName(const std::string& path) {
    return ToUpper(std::filesystem::path(path).extension().string()) == ".DCM";
}

CaseOutcome PrepareRegisterFileReport(CaseContext& context, const std::filesystem::path& path,
                                      PreparedReport& report) {
    CgtRegisterCase& reg = context.cases.Get<CgtRegisterCase>();
    const CgtFileStatus read = LoadRegisterForReport(path, context.session, reg);
    // The path is named as the system gives it; the messages are Windows-1252.
    const std::string named = Utf8ToCp1252(path.string()) + ": ";
    if (!read.Ok()) {
        // Only these three numbers mean the bytes are not a register; any other read failure is a
        // FileError.
        const bool content =
            read.errorNumber == kEndOfFile || read.errorNumber == kTypeMismatch || read.errorNumber == kOverflow;
        return CaseOutcome::Fail(content ? CaseStatus::BadCase : CaseStatus::FileError, named + OneLine(read.message));
    }
    CaseOutcome outcome = CaseOutcomeOf(CgtRegisterRules().PrepareReport(reg, context.session, report));
    // The CPI warning is added only to a successful preparation, and only when the CPI status
    // carries a message.
    if (outcome.Ok() && !reg.cpiStatus.Ok() && !reg.cpiStatus.message.empty()) {
        outcome.warnings.push_back("CPI table " + std::string(kCpiFileName) + ": " + OneLine(reg.cpiStatus.message));
    }
    return outcome;
}

}  // namespace kaltor

// kaltor-cli: the calculations and reports of KALTOR without a window.
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "calculators/casefile.h"
#include "calculators/registerfilereport.h"
#include "calculators/reportcatalog.h"
#include "desktop/programfolders.h"
#include "headlessplatform.h"
#include "pdfoutput.h"
#include "report/manualreport.h"
#include "report/textreportfile.h"
#include "shell/codepage.h"
#include "shell/dates.h"

namespace fs = std::filesystem;
using namespace kaltor;

namespace {

// A case file is a handful of lines; anything far bigger is not one (and a device
// such as /dev/zero must not be read for ever).
constexpr std::size_t kMaxCaseFileBytes = 1 << 20;

const char* const kUsage =
    "Usage:\n"
    "  kaltor-cli solve CASE.ini\n"
    "  kaltor-cli report CASE.ini [--out FILE] [--pdf FILE] [--date dd/mm/yyyy]\n"
    "  kaltor-cli report --manual [--out FILE] [--pdf FILE]\n"
    "  kaltor-cli report FILE.DCM [--out FILE] [--pdf FILE] [--date dd/mm/yyyy]\n"
    "  kaltor-cli help [solve|report]\n"
    "  kaltor-cli --version\n";

const char* const kExitCodes =
    "Exit codes: 0 done, 2 wrong command line, 3 bad case file (the message names the line,\n"
    "key and value), 4 no solution or a calculation error, 5 a file could not be read or written.\n";

const char* const kSolveHelp =
    "kaltor-cli solve CASE.ini\n"
    "  Reads the case file, solves it exactly as the calculator window's Calculate button\n"
    "  does (the typed amounts rounded as the boxes round them) and prints the case back\n"
    "  with the unknown filled in and the results added, as a case file (UTF-8).\n"
    "  CASE.ini \"-\" reads standard input.\n";

const char* const kReportHelp =
    "kaltor-cli report CASE.ini [--out FILE] [--pdf FILE] [--date dd/mm/yyyy]\n"
    "  Solves the case as the window's Display button does and writes its report exactly as\n"
    "  the File button writes it (Windows-1252, CRLF line ends): to standard output, or to\n"
    "  FILE with --out. --pdf FILE prints the report into a PDF file laid out as on a\n"
    "  printer (A4, the margins of the settings file). --date sets the date shown as\n"
    "  \"Calculated on\" (default today), so that reports can be reproduced.\n"
    "kaltor-cli report --manual [--out FILE] [--pdf FILE]\n"
    "  The program manual as a report.\n"
    "kaltor-cli report FILE.DCM [--out FILE] [--pdf FILE] [--date dd/mm/yyyy]\n"
    "  The capital profits schedule of a stored capital gains register, as the module's\n"
    "  File button writes it once the register is retrieved. A CPI figure the file leaves\n"
    "  empty is the one of its date's quarter in VUCON.DAT (your own copy if you have\n"
    "  saved one, else the shipped table).\n";

std::string ForTerminal(const std::string& cp1252) { return Cp1252ToUtf8(cp1252); }

int Fail(CaseStatus status, const std::string& message) {
    std::cerr << "kaltor-cli: " << ForTerminal(message) << "\n";
    return static_cast<int>(status);
}

int UsageError(const std::string& message) {
    std::cerr << "kaltor-cli: " << message << "\n" << kUsage;
    return static_cast<int>(CaseStatus::Usage);
}

std::string KeysHelp() {
    std::string out = "Case files: one section named after the case's record; keys as listed. Lines\n"
                      "starting with ; or # are comments; a value in double quotes keeps its blanks.\n"
                      "A key listed as rowN (N = 0..200) stands for row0, row1, ... row200, each given\n"
                      "at most once; members left out are empty, and solve prints only those in use.\n\n";
    for (const CaseKind& kind : CaseKinds()) out += ForTerminal(CaseKeysHelp(kind)) + "\n";
    return out;
}

int Help(const std::string& topic) {
    if (topic == "solve") {
        std::cout << kSolveHelp << "\n" << KeysHelp() << kExitCodes;
    } else if (topic == "report") {
        std::cout << kReportHelp << "\n" << KeysHelp() << kExitCodes;
    } else if (topic.empty()) {
        std::cout << "kaltor-cli: KALTOR's calculations and reports without a window.\n\n"
                  << kUsage << "\n" << kSolveHelp << "\n" << kReportHelp << "\n" << KeysHelp() << kExitCodes;
    } else {
        return UsageError("no help on \"" + topic + "\" (try solve or report)");
    }
    return 0;
}

CaseOutcome ReadFileBytes(const std::string& path, std::string& bytes) {
    std::istream* in = &std::cin;
    std::ifstream file;
    if (path != "-") {
        std::error_code ec;
        if (fs::is_directory(path, ec)) {
            return CaseOutcome::Fail(CaseStatus::FileError, "cannot read " + path + ": it is a directory");
        }
        file.open(path, std::ios::binary);
        if (!file) {
            return CaseOutcome::Fail(CaseStatus::FileError, "cannot read " + path + ": " + std::strerror(errno));
        }
        in = &file;
    }
    bytes.clear();
    char buffer[8192];
    while (*in) {
        in->read(buffer, sizeof buffer);
        bytes.append(buffer, static_cast<std::size_t>(in->gcount()));
        if (bytes.size() > kMaxCaseFileBytes) {
            return CaseOutcome::Fail(CaseStatus::BadCase, path + " is too large to be a case file");
        }
    }
    if (in->bad()) return CaseOutcome::Fail(CaseStatus::FileError, "cannot read " + path);
    return {};
}

struct Options {
    std::string command;
    std::string caseFile;
    std::string out;
    std::string pdf;
    std::string date;
    bool manual = false;
};

// Returns an exit code when the command line is wrong, else -1.
int ParseOptions(const std::vector<std::string>& args, Options& options) {
    options.command = args[0];
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) return false;
            into = args[++i];
            return !into.empty();
        };
        if (arg == "--out" || arg == "--pdf" || arg == "--date") {
            if (options.command != "report") return UsageError(arg + " belongs to the report command");
            std::string& into = arg == "--out" ? options.out : arg == "--pdf" ? options.pdf : options.date;
            if (!into.empty()) return UsageError(arg + " is given twice");
            if (!value(into)) return UsageError(arg + " needs a value");
        } else if (arg == "--manual") {
            if (options.command != "report") return UsageError("--manual belongs to the report command");
            options.manual = true;
        } else if (arg.size() > 1 && arg[0] == '-' && arg != "-") {
            return UsageError("unknown option " + arg);
        } else if (options.caseFile.empty()) {
            options.caseFile = arg;
        } else {
            return UsageError("one case file at a time (" + options.caseFile + " and " + arg + ")");
        }
    }
    if (options.manual && !options.caseFile.empty()) return UsageError("--manual takes no case file");
    if (!options.manual && options.caseFile.empty()) return UsageError(options.command + " needs a case file");
    if (!options.out.empty() && !options.pdf.empty() && fs::path(options.out) == fs::path(options.pdf)) {
        return UsageError("--out and --pdf name the same file");
    }
    return -1;
}

// The folders are found as the program finds them, so the settings file and a user's
// own copy of a data file count here too.
SessionState NewSession(const char* argv0) {
    SessionState session;
    session.dates = DateSettingsFor('d');
    session.sessionDate = TodayLongDate(session.dates);
    SetProgramFolders(session, FindProgramFolders(CurrentExecutable(argv0)));
    std::error_code ec;
    session.workDirectory = fs::current_path(ec).string();
    return session;
}

// What the calculation told the user on the way: the case was still solved.
void ShowWarnings(const CaseOutcome& outcome) {
    for (const std::string& warning : outcome.warnings) std::cerr << "kaltor-cli: warning: " << ForTerminal(warning) << "\n";
}

// Reads the case file (or standard input) into its record; a faulty case is named by its path.
CaseOutcome LoadCaseFile(CaseContext& context, const std::string& path, const CaseKind*& kind) {
    std::string bytes;
    if (CaseOutcome read = ReadFileBytes(path, bytes); !read.Ok()) return read;
    if (CaseOutcome loaded = ReadCase(context, bytes, kind); !loaded.Ok()) {
        return CaseOutcome::Fail(loaded.status, path + ": " + loaded.message);
    }
    return {};
}

int Solve(CaseContext& context, const Options& options) {
    const CaseKind* kind = nullptr;
    if (CaseOutcome loaded = LoadCaseFile(context, options.caseFile, kind); !loaded.Ok()) {
        return Fail(loaded.status, loaded.message);
    }
    HeadlessPlatform platform;
    CaseOutcome solved = SolveCase(context, platform, *kind);
    if (!solved.Ok()) return Fail(solved.status, solved.message);
    ShowWarnings(solved);
    std::cout << PrintCase(context, *kind, true);
    std::cout.flush();
    if (!std::cout) return Fail(CaseStatus::FileError, "cannot write to standard output");
    return 0;
}

// Writes the prepared report to the targets asked for.
int WriteReport(SessionState& session, const PreparedReport& report, const Options& options) {
    HeadlessPlatform platform;
    if (!options.out.empty()) {
        TextReportFile file;
        if (!file.Open(options.out)) {
            return Fail(CaseStatus::FileError, "cannot write " + options.out + ": " + file.Error());
        }
        CaseOutcome written = WriteModeReport(session, platform, report, file.Stream());
        if (!written.Ok()) {
            file.Discard();
            return Fail(written.status, written.message);
        }
        if (!file.Commit()) return Fail(CaseStatus::FileError, "cannot write " + options.out + ": " + file.Error());
    }
    if (!options.pdf.empty()) {
        std::string error;
        if (!WriteReportPdf(session, platform, report, options.pdf, error)) {
            return Fail(CaseStatus::FileError, error);
        }
    }
    if (options.out.empty() && options.pdf.empty()) {
        std::ostringstream text;
        CaseOutcome written = WriteModeReport(session, platform, report, text);
        if (!written.Ok()) return Fail(written.status, written.message);
        std::cout << text.str();  // the File button's bytes, unconverted
        std::cout.flush();
        if (!std::cout) return Fail(CaseStatus::FileError, "cannot write to standard output");
    }
    return 0;
}

// report FILE.DCM: the schedule of a stored capital gains register.
int ReportRegisterFile(CaseContext& context, const Options& options) {
    PreparedReport report;
    CaseOutcome prepared = PrepareRegisterFileReport(context, options.caseFile, report);
    if (!prepared.Ok()) return Fail(prepared.status, prepared.message);
    ShowWarnings(prepared);
    return WriteReport(context.session, report, options);
}

int Report(CaseContext& context, const Options& options) {
    SessionState& session = context.session;
    if (!options.date.empty()) {
        if (!IsValidDate(options.date, session.dates)) {
            return UsageError("--date " + options.date + " is not a date (dd/mm/yyyy)");
        }
        session.sessionDate = NormaliseDate(options.date, session.dates);
    }
    if (options.manual) {
        // The report would only say "Error Message 53"; name the file instead.
        const std::string manual = session.programDirectory + ManualReport::FileName();
        if (std::ifstream probe(manual, std::ios::binary); !probe) {
            return Fail(CaseStatus::FileError, "cannot read the manual " + manual + ": " + std::strerror(errno));
        }
        return WriteReport(session, PrepareManualReport(), options);
    }
    if (IsRegisterFileName(options.caseFile)) return ReportRegisterFile(context, options);
    const CaseKind* kind = nullptr;
    if (CaseOutcome loaded = LoadCaseFile(context, options.caseFile, kind); !loaded.Ok()) {
        return Fail(loaded.status, loaded.message);
    }
    HeadlessPlatform platform;
    PreparedReport report;
    CaseOutcome prepared = PrepareCaseReport(context, platform, *kind, report);
    if (!prepared.Ok()) return Fail(prepared.status, prepared.message);
    ShowWarnings(prepared);
    return WriteReport(session, report, options);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return UsageError("no command given");
    const std::string& first = args[0];
    if (first == "--help" || first == "-h" || first == "help") {
        if (args.size() > 2) return UsageError("help takes one topic");
        return Help(args.size() == 2 ? args[1] : std::string());
    }
    if (first == "--version") {
        std::cout << "kaltor-cli " << SessionState{}.version << "\n";
        return 0;
    }
    if (first != "solve" && first != "report") return UsageError("unknown command \"" + first + "\"");

    Options options;
    if (int code = ParseOptions(args, options); code >= 0) return code;
    InstallReportGenerators(ReportModeTable::Instance());
    SessionState session = NewSession(argv[0]);
    CaseRecords cases;
    CaseContext context{session, cases};
    try {
        return first == "solve" ? Solve(context, options) : Report(context, options);
    } catch (const std::exception& e) {
        return Fail(CaseStatus::FileError, std::string("unexpected failure: ") + e.what());
    }
}

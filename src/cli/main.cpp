// kaltor-cli: the calculations and reports of KALTOR without a window.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "calculators/casefile.h"
#include "calculators/entityfilereport.h"
#include "calculators/registerfilereport.h"
#include "caseinputs.h"
#include "cgtimport.h"
#include "datacommand.h"
#include "desktop/programfolders.h"
#include "div7ayearend.h"
#include "headlessplatform.h"
#include "importcode.h"
#include "selftestcommand.h"
#ifdef KALTOR_CLI_FULL
#include "net/curltransport.h"
#include "pdfoutput.h"
#endif
#ifdef KALTOR_CLI_FULL
#include "export/xlsxreport.h"
#endif
#include "report/csvreport.h"
#include "report/manualreport.h"
#include "shell/codepage.h"
#include "shell/datafiles.h"
#include "shell/dates.h"
#include "shell/numbers.h"
#include "shell/safeoutput.h"
#include "shell/startup.h"
#include "shell/temporaryfiles.h"
#include "solveoutput.h"
#ifdef KALTOR_CLI_FULL
#include "supplier/netrc.h"
#include "supplier/versioncheck.h"
#include "supplier/versionfile.h"
#endif

namespace fs = std::filesystem;
using namespace kaltor;

namespace {

const char* const kUsage =
    "Usage:\n"
    "  kaltor-cli solve CASE... [--format text|json|csv]\n"
    "  kaltor-cli report CASE.ini [--out FILE] [--pdf FILE] [--csv FILE] [--xlsx FILE] [--date dd/mm/yyyy]\n"
    "  kaltor-cli report CASE... --out-dir DIR [--pdf] [--csv] [--xlsx] [--date dd/mm/yyyy]\n"
    "  kaltor-cli report --manual [--out FILE] [--pdf FILE]\n"
    "  kaltor-cli report FILE.DCM [--out FILE] [--pdf FILE] [--date dd/mm/yyyy]\n"
    "  kaltor-cli div7a-yearend FOLDER --year YYYY [--out FILE] [--csv FILE] [--pdf FILE] [--date dd/mm/yyyy]\n"
    "  kaltor-cli check-version\n"
    "  kaltor-cli cgt-import TRADES.csv --register CODE.DCM [--method fifo|lifo|highest|minimise] [--dry-run]\n"
    "  kaltor-cli data [--format json]\n"
    "  kaltor-cli data build-tax-scales SOURCE.csv...\n"
    "  kaltor-cli selftest\n"
    "  kaltor-cli help [solve|report|check-version|div7a-yearend|cgt-import|data|selftest] [--format json]\n"
    "  kaltor-cli set-import-code   (staff: reads the column adder's import access code from standard input)\n"
    "  kaltor-cli --version\n"
    "  CASE is a case file (*.ini, and for reports *.D7M or *.DCM), a folder of them, or -\n"
    "  (standard input).\n";

const char* const kExitCodes =
    "Exit codes: 0 done, 2 wrong command line, 3 bad case file (the message names the line,\n"
    "key and value), 4 no solution or a calculation error, 5 a file could not be read or written.\n"
    "With several cases, each case's problem is told with its file and the run goes on; the\n"
    "exit code is the highest of all cases.\n"
    "check-version: 0 the installed version is the latest, 1 another version is listed,\n"
    "5 the version could not be checked (the message says why).\n";

#ifdef KALTOR_CLI_FULL
// check-version: the version server lists a version other than this one.
constexpr int kOtherVersionListed = 1;
#endif

const char* const kCheckVersionHelp =
    "kaltor-cli check-version\n"
    "  Asks the version server of the Check Version window (the [VersionCheck] section of the\n"
    "  settings file, the account's password from the password file netrc beside it) which\n"
    "  version of KALTOR is the latest, without a question first, and prints\n"
    "  installed=VERSION and, once the server has answered, latest=VERSION. A password is\n"
    "  sent only over an encrypted connection.\n";

const char* const kSolveHelp =
    "kaltor-cli solve CASE... [--format text|json|csv]\n"
    "  Reads the case file, solves it exactly as the calculator window's Calculate button\n"
    "  does (the typed amounts rounded as the boxes round them) and prints the case back\n"
    "  with the unknown filled in and the results added, as a case file (UTF-8).\n"
    "  CASE.ini \"-\" reads standard input, which may hold several cases, each starting\n"
    "  with its section line. A folder stands for every *.ini file in it, sorted by name.\n"
    "  --format json writes one JSON object per case, one per line (JSON Lines): \"file\",\n"
    "  \"kind\", \"inputs\" and \"results\" (numbers as numbers; a result that is N/A as null,\n"
    "  with the reason under \"notApplicable\"), \"warnings\", and \"problem\" (null, or\n"
    "  {\"kind\", \"message\", \"field\", \"exitCode\"} for a case that could not be solved).\n"
    "  --format csv writes one table per case kind: a header row of \"file\" and the keys,\n"
    "  then one row per solved case; tables are parted by a blank line.\n"
    "  help solve --format json lists every case kind and key as JSON.\n";

const char* const kReportHelp =
    "kaltor-cli report CASE.ini [--out FILE] [--pdf FILE] [--date dd/mm/yyyy]\n"
    "  Solves the case as the window's Display button does and writes its report exactly as\n"
    "  the File button writes it (Windows-1252, CRLF line ends): to standard output, or to\n"
    "  FILE with --out. --pdf FILE prints the report into a PDF file laid out as on a\n"
    "  printer (A4, the margins of the settings file). --date sets the date shown as\n"
    "  \"Calculated on\" (default today), so that reports can be reproduced. A [TaxCase]\n"
    "  writes its printed one-page summary: as text in the printed columns, or with --pdf\n"
    "  as printed.\n"
    "  --csv FILE writes the report's tables as comma-separated values (UTF-8, CRLF, a\n"
    "  header row; numbers plain with a dot, dates as 2026-12-13; several tables one after\n"
    "  another, each after a line with its name), - for standard output. --xlsx FILE\n"
    "  writes them as an Excel workbook, a worksheet per table (- for standard output\n"
    "  when it is not a terminal). Either may be given with --out and --pdf.\n"
    "kaltor-cli report CASE... --out-dir DIR [--pdf] [--csv] [--xlsx] [--date dd/mm/yyyy]\n"
    "  Several cases (files, folders of *.ini, *.D7M and *.DCM files, or - for standard\n"
    "  input) in one run: each report goes to DIR (made if missing) as a file named after\n"
    "  its case file, NAME.txt, or NAME.pdf with --pdf, NAME.csv with --csv and NAME.xlsx\n"
    "  with --xlsx; an earlier file of that name is replaced only by a whole report.\n"
    "  Without --out-dir the reports of several cases follow one another on standard output.\n"
    "kaltor-cli report --manual [--out FILE] [--pdf FILE]\n"
    "  The program manual as a report.\n"
    "kaltor-cli report FILE.DCM [--out FILE] [--pdf FILE] [--date dd/mm/yyyy]\n"
    "  The capital profits schedule of a stored capital gains register, as the module's\n"
    "  File button writes it once the register is retrieved. A CPI figure the file leaves\n"
    "  empty is the one of its date's quarter in VUCON.DAT (your own copy if you have\n"
    "  saved one, else the shipped table).\n";

std::string ForTerminal(const std::string& cp1252) { return Cp1252ToUtf8(cp1252); }

// The line "12/480 client-017.ini" on a terminal's standard error while a run of several
// cases goes on; messages clear it first.
class ProgressLine {
public:
    void Start(std::size_t cases) { shown_ = cases > 1 && ::isatty(STDERR_FILENO) == 1; }
    // Shown about ten times a second at most, so that a quick run is not slowed by its
    // terminal.
    void Show(std::size_t number, std::size_t cases, const std::string& label) {
        if (!shown_) return;
        const auto now = std::chrono::steady_clock::now();
        if (onScreen_ && number < cases && now - last_ < std::chrono::milliseconds(100)) return;
        last_ = now;
        std::cerr << "\r\033[K" << number << "/" << cases << " " << PrintableText(label) << std::flush;
        onScreen_ = true;
    }
    void Clear() {
        if (!onScreen_) return;
        std::cerr << "\r\033[K" << std::flush;
        onScreen_ = false;
    }

private:
    bool shown_ = false;
    bool onScreen_ = false;
    std::chrono::steady_clock::time_point last_{};
};

ProgressLine progress;
// In a run of several cases, the case whose messages are being told: each message names
// it, unless it already does.
std::string currentCase;

std::string CaseLabelFor(const std::string& message) {
    if (currentCase.empty()) return {};
    if (message.find(currentCase) != std::string::npos ||
        message.find(Utf8ToCp1252(currentCase)) != std::string::npos ||
        message.find(PathForMessage(currentCase)) != std::string::npos) {
        return {};
    }
    return currentCase + ": ";
}

#ifdef KALTOR_CLI_FULL
// A text from a settings file or a server, printed whole on one line: a line break as a
// blank, other control characters (a terminal's escapes) as "?".
std::string ControlsShown(std::string text) {
    for (char& c : text) {
        if (c == '\n')
            c = ' ';
        else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    }
    return text;
}
#endif

// A message whose own parts are the core's Windows-1252 text.
int Fail(CaseStatus status, const std::string& message) {
    progress.Clear();
    std::cerr << "kaltor-cli: " << CaseLabelFor(message) << ForTerminal(message) << "\n";
    return static_cast<int>(status);
}

// A message already in the terminal's encoding (it names paths as the system gives them).
int FailText(CaseStatus status, const std::string& message) {
    progress.Clear();
    std::cerr << "kaltor-cli: " << CaseLabelFor(message) << message << "\n";
    return static_cast<int>(status);
}

int UsageError(const std::string& message) {
    std::cerr << "kaltor-cli: " << message << "\n" << kUsage;
    return static_cast<int>(CaseStatus::Usage);
}

// True when standard output is a pipe or socket whose reading end has gone (the
// reader of `| head` has what it wanted). errno alone is not enough: the stream may
// have failed on an earlier write and made other calls since.
bool StandardOutputReaderGone(int writeErrno) {
    if (writeErrno == EPIPE) return true;
    struct stat info {};
    if (::fstat(STDOUT_FILENO, &info) != 0 || !(S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode))) return false;
    pollfd peer{STDOUT_FILENO, POLLOUT, 0};
    return ::poll(&peer, 1, 0) == 1 && (peer.revents & (POLLERR | POLLHUP)) != 0;
}

// True when PATH is this run's standard output (--out /dev/stdout) and its reader has gone.
bool IsClosedStandardOutput(const std::string& path) {
    struct stat target {};
    struct stat out {};
    if (::stat(path.c_str(), &target) != 0 || ::fstat(STDOUT_FILENO, &out) != 0) return false;
    return target.st_dev == out.st_dev && target.st_ino == out.st_ino && StandardOutputReaderGone(0);
}

// Standard output is part of the result: a write that failed (a full disk, a closed
// pipe) is a failure, never a success. A reader that closed the pipe early asked for
// no more, so that ends the run without a message, still with the exit code of a
// failed write.
int FinishStandardOutput() {
    errno = 0;
    std::cout.flush();
    if (!std::cout) {
        if (StandardOutputReaderGone(errno)) return static_cast<int>(CaseStatus::FileError);
        return FailText(CaseStatus::FileError, "cannot write to standard output");
    }
    return 0;
}

std::string KeysHelp() {
    std::string out = "Case files: one section named after the case's record; keys as listed. Lines\n"
                      "starting with ; or # are comments; a value in double quotes keeps its blanks.\n"
                      "A key listed as rowN (N = 0..200) stands for row0, row1, ... row200, each given\n"
                      "at most once; members left out are empty, and solve prints only those in use.\n\n";
    for (const CaseKind& kind : CaseKinds()) out += ForTerminal(CaseKeysHelp(kind)) + "\n";
    return out;
}

int Help(const std::vector<std::string>& args) {
    std::string topic;
    bool json = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--format") {
            if (i + 1 >= args.size() || args[i + 1] != "json") return UsageError("help takes --format json");
            json = true;
            ++i;
        } else if (topic.empty()) {
            topic = args[i];
        } else {
            return UsageError("help takes one topic");
        }
    }
    if (json) {
        if (topic != "solve" && topic != "report") return UsageError("help --format json belongs to solve or report");
        std::cout << CaseKindsJson();
    } else if (topic == "solve") {
        std::cout << kSolveHelp << "\n" << KeysHelp() << kExitCodes;
    } else if (topic == "report") {
        std::cout << kReportHelp << "\n" << KeysHelp() << kExitCodes;
    } else if (topic == "data") {
        std::cout << kDataHelp;
    } else if (topic == "selftest") {
        std::cout << kSelfTestHelp;
    } else if (topic == "check-version") {
        std::cout << kCheckVersionHelp << "\n" << kExitCodes;
    } else if (topic == "div7a-yearend") {
        std::cout << kDiv7aYearEndHelp << "\n" << kExitCodes;
    } else if (topic == "cgt-import") {
        std::cout << CgtImportHelp() << "\n" << kExitCodes;
    } else if (topic.empty()) {
        std::cout << "kaltor-cli: KALTOR's calculations and reports without a window.\n\n"
                  << kUsage << "\n"
                  << kSolveHelp << "\n"
                  << kReportHelp << "\n"
                  << kCheckVersionHelp << "\n"
                  << kDiv7aYearEndHelp << "\n"
                  << kDataHelp << "\n"
                  << kSelfTestHelp << "\n"
                  << CgtImportHelp() << "\n"
                  << KeysHelp() << kExitCodes;
    } else {
        return UsageError("no help on \"" + topic +
                          "\" (try solve, report, check-version, div7a-yearend, cgt-import, data or selftest)");
    }
    return FinishStandardOutput();
}

enum class SolveFormat { Text, Json, Csv };

struct Options {
    std::string command;
    std::vector<std::string> inputs;
    std::string out;
    std::string pdf;
    std::string outDir;
    std::string date;
    std::string csv;
    std::string xlsx;
    bool pdfFiles = false;  // --pdf with --out-dir: each report as a PDF file
    bool csvFiles = false;  // --csv and --xlsx with --out-dir: the tables as NAME.csv, NAME.xlsx
    bool xlsxFiles = false;
    bool manual = false;
    SolveFormat format = SolveFormat::Text;
};

// Returns an exit code when the command line is wrong, else -1.
int ParseOptions(const std::vector<std::string>& args, Options& options) {
    options.command = args[0];
    // With --out-dir, --pdf asks for PDF files there and takes no file name of its own.
    const bool toFolder = std::find(args.begin() + 1, args.end(), "--out-dir") != args.end();
    bool formatGiven = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) return false;
            into = args[++i];
            return !into.empty();
        };
        if ((arg == "--pdf" || arg == "--csv" || arg == "--xlsx") && toFolder) {
            if (options.command != "report") return UsageError(arg + " belongs to the report command");
            bool& files = arg == "--pdf" ? options.pdfFiles : arg == "--csv" ? options.csvFiles : options.xlsxFiles;
            if (files) return UsageError(arg + " is given twice");
            files = true;
        } else if (arg == "--out" || arg == "--pdf" || arg == "--csv" || arg == "--xlsx" || arg == "--date" ||
                   arg == "--out-dir") {
            if (options.command != "report") return UsageError(arg + " belongs to the report command");
            std::string& into = arg == "--out"    ? options.out
                                : arg == "--pdf"  ? options.pdf
                                : arg == "--csv"  ? options.csv
                                : arg == "--xlsx" ? options.xlsx
                                : arg == "--date" ? options.date
                                                  : options.outDir;
            if (!into.empty()) return UsageError(arg + " is given twice");
            if (!value(into)) return UsageError(arg + " needs a value");
        } else if (arg == "--format") {
            if (options.command != "solve") return UsageError("--format belongs to the solve command");
            if (formatGiven) return UsageError("--format is given twice");
            std::string format;
            if (!value(format)) return UsageError("--format needs a value (text, json or csv)");
            if (format == "text") {
                options.format = SolveFormat::Text;
            } else if (format == "json") {
                options.format = SolveFormat::Json;
            } else if (format == "csv") {
                options.format = SolveFormat::Csv;
            } else {
                return UsageError("--format " + format + " is not text, json or csv");
            }
            formatGiven = true;
        } else if (arg == "--manual") {
            if (options.command != "report") return UsageError("--manual belongs to the report command");
            options.manual = true;
        } else if (arg.size() > 1 && arg[0] == '-' && arg != "-") {
            return UsageError("unknown option " + arg);
        } else {
            options.inputs.push_back(arg);
        }
    }
    if (options.manual && !options.inputs.empty()) return UsageError("--manual takes no case file");
    if (options.manual && !options.outDir.empty()) return UsageError("--out-dir takes case files, not --manual");
    if (!options.manual && options.inputs.empty()) return UsageError(options.command + " needs a case file");
    if (!options.outDir.empty() && !options.out.empty()) return UsageError("give --out or --out-dir, not both");
    const std::pair<const char*, const std::string*> targets[] = {
        {"--out", &options.out}, {"--pdf", &options.pdf}, {"--csv", &options.csv}, {"--xlsx", &options.xlsx}};
    for (std::size_t a = 0; a < std::size(targets); ++a) {
        for (std::size_t b = a + 1; b < std::size(targets); ++b) {
            const std::string& one = *targets[a].second;
            const std::string& other = *targets[b].second;
            if (one.empty() || other.empty()) continue;
            if ((one == "-" && other == "-") || (one != "-" && other != "-" && SameOutputFile(one, other))) {
                return UsageError(std::string(targets[a].first) + " and " + targets[b].first + " name the same file");
            }
        }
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
    if (!outcome.warnings.empty()) progress.Clear();
    for (const std::string& warning : outcome.warnings) {
        std::cerr << "kaltor-cli: warning: " << CaseLabelFor(warning) << ForTerminal(warning) << "\n";
    }
}

// The bytes of a case: read from its file, or as standard input gave them.
CaseOutcome CaseBytes(const CaseInput& input, std::string& bytes) {
    if (input.problem) return *input.problem;
    if (!input.bytes) return ReadFileBytes(input.path, bytes, [] { return MaxCaseFileBytes(); });
    if (input.bytes->size() > MaxCaseFileBytes()) {
        return CaseOutcome::Fail(CaseStatus::BadCase, Utf8ToCp1252(input.label) + " is too large to be a case file");
    }
    bytes = *input.bytes;
    return {};
}

// Reads the case into its record. A case file's fault is named with its path, which
// `named` adds to the message for the terminal.
CaseOutcome LoadCaseInput(CaseContext& context, const CaseInput& input, const CaseKind*& kind, bool& named) {
    std::string bytes;
    named = false;
    if (CaseOutcome read = CaseBytes(input, bytes); !read.Ok()) return read;
    named = true;
    return ReadCase(context, bytes, kind);
}

// A load failure as the terminal is told it.
int FailLoading(const CaseInput& input, const CaseOutcome& loaded, bool named) {
    return Fail(loaded.status, named ? Utf8ToCp1252(input.label) + ": " + loaded.message : loaded.message);
}

// The user's copies of data files that the case read and that were refused, as a case
// fault (exit 3): the case would otherwise be worked out from figures the user did not
// mean. Each is told; nothing when none was refused.
std::optional<CaseOutcome> RefusedDataFiles(const DataFileUses& uses) {
    const std::vector<std::string> refusals = uses.Refusals();
    if (refusals.empty()) return std::nullopt;
    for (std::size_t i = 0; i + 1 < refusals.size(); ++i) Fail(CaseStatus::BadCase, refusals[i]);
    return CaseOutcome::Fail(CaseStatus::BadCase, refusals.back());
}

// Solves one case of the run and writes it as the format asks; its exit code.
int SolveOne(const SessionState& start, const CaseInput& input, SolveFormat format, CsvTables& csv) {
    const DataFileUses uses;
    SessionState session = start;
    CaseRecords cases;
    CaseContext context{session, cases};
    const CaseKind* kind = nullptr;
    const auto failed = [&](const CaseOutcome& outcome, bool named = false) {
        if (format == SolveFormat::Json) std::cout << FailedCaseJson(kind, input.label, outcome);
        return FailLoading(input, outcome, named);
    };
    bool named = false;
    CaseOutcome loaded = LoadCaseInput(context, input, kind, named);
    if (!loaded.Ok()) return failed(loaded, named);
    HeadlessPlatform platform;
    CaseOutcome solved = SolveCase(context, platform, *kind);
    if (const std::optional<CaseOutcome> refused = RefusedDataFiles(uses)) return failed(*refused);
    if (!solved.Ok()) return failed(solved);
    // What reading the case told (a CPI figure looked up, say) comes before the calculation's own.
    solved.warnings.insert(solved.warnings.begin(), loaded.warnings.begin(), loaded.warnings.end());
    ShowWarnings(solved);
    switch (format) {
    case SolveFormat::Text: std::cout << PrintCase(context, *kind, true); break;
    case SolveFormat::Json: std::cout << SolvedCaseJson(context, *kind, input.label, solved.warnings); break;
    case SolveFormat::Csv: csv.Add(context, *kind, input.label); break;
    }
    return 0;
}

// The report's tables as CSV or as a workbook, to a file or ("-") to standard output; its
// exit code. A file is replaced only by the whole of them.
int WriteTables(SessionState& session, Platform& platform, const PreparedReport& report, const std::string& target,
                bool workbook) {
    const char* what = workbook ? "workbook" : "CSV file";
    if (report.IsSummary() || !report.Available()) {
        return Fail(CaseStatus::BadCase, std::string("this report has no tables to write as a ") + what);
    }
    if (workbook && target == "-" && ::isatty(STDOUT_FILENO) == 1) {
        return FailText(CaseStatus::Usage,
                        "a workbook is not for a terminal: give --xlsx FILE, or send it to a file "
                        "or a pipe");
    }
    session.report.screenTarget = false;
    ReportDimensions(session, report);
    ReportEngine engine(session, platform, report);
    if (target == "-") {
        ReportTables tables;
        std::string error;
        if (!CollectReportTables(engine, tables, &error)) return Fail(CaseStatus::FileError, error);
        if (workbook) {
#ifdef KALTOR_CLI_FULL
            std::string bytes;
            if (!ReportTablesXlsx(tables, bytes, &error)) return Fail(CaseStatus::FileError, error);
            std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
#endif
        } else {
            WriteReportCsv(tables, std::cout);
        }
        return FinishStandardOutput();
    }
    std::string error;
#ifdef KALTOR_CLI_FULL
    const bool written = workbook ? WriteReportXlsxFile(engine, target, &error)
                                  : WriteReportCsvFile(engine, target, &error);
#else
    // Workbooks are written by kaltor-cli-full; the lean program is never asked for one.
    const bool written = !workbook && WriteReportCsvFile(engine, target, &error);
#endif
    if (!written) {
        if (IsClosedStandardOutput(target)) return static_cast<int>(CaseStatus::FileError);
        return FailText(CaseStatus::FileError, "cannot write " + target + ": " + error);
    }
    return 0;
}

// Writes the prepared report to the targets asked for. A target is replaced only by a
// whole report: when the spool, the generator or the output fails, an earlier file
// stays as it was and the exit code is 5 (4 or 3 when the case itself has no report).
int WriteReport(SessionState& session, const PreparedReport& report, const Options& options) {
    HeadlessPlatform platform;
    if (!options.out.empty()) {
        SafeOutput file;
        if (!file.Open(options.out)) {
            return FailText(CaseStatus::FileError, "cannot write " + options.out + ": " + file.Error());
        }
        CaseOutcome written = WriteModeReport(session, platform, report, file.Stream());
        if (!written.Ok()) {
            const std::string outputError = file.Error();
            file.Discard();
            if (IsClosedStandardOutput(options.out)) return static_cast<int>(CaseStatus::FileError);
            if (written.status != CaseStatus::FileError) return Fail(written.status, written.message);
            return FailText(CaseStatus::FileError,
                            "cannot write " + options.out + ": " +
                                (!outputError.empty() ? outputError : ForTerminal(written.message)));
        }
        if (!file.Commit()) {
            if (IsClosedStandardOutput(options.out)) return static_cast<int>(CaseStatus::FileError);
            return FailText(CaseStatus::FileError, "cannot write " + options.out + ": " + file.Error());
        }
    }
    if (!options.pdf.empty()) {
#ifdef KALTOR_CLI_FULL
        // The page margins come from the settings file; one that cannot be read leaves the defaults.
        if (const auto problem = Settings(session).Problem()) {
            progress.Clear();
            std::cerr << "kaltor-cli: warning: " << ForTerminal(*problem) << "\n";
        }
        std::string error;
        if (!WriteReportPdf(session, platform, report, options.pdf, error)) {
            if (IsClosedStandardOutput(options.pdf)) return static_cast<int>(CaseStatus::FileError);
            return Fail(CaseStatus::FileError, error);
        }
#else
        return FailText(CaseStatus::FileError, "cannot write " + options.pdf + ": this program writes no PDF files");
#endif
    }
    for (const bool workbook : {false, true}) {
        const std::string& target = workbook ? options.xlsx : options.csv;
        if (target.empty()) continue;
        if (const int written = WriteTables(session, platform, report, target, workbook); written != 0) return written;
    }
    if (options.out.empty() && options.pdf.empty() && options.csv.empty() && options.xlsx.empty()) {
        std::ostringstream text;
        CaseOutcome written = WriteModeReport(session, platform, report, text);
        if (!written.Ok()) return Fail(written.status, written.message);
        std::cout << text.str();  // the File button's bytes, unconverted
        return FinishStandardOutput();
    }
    return 0;
}

// `report FILE.D7M`: a stored Division 7A entity file, reported as its window reports it
// once "&Open/Restore File" has read it (no audit trail, as the window opens without one).
int ReportEntityFile(CaseContext& context, const CaseInput& input, const Options& options) {
    std::string bytes;
    if (CaseOutcome read = CaseBytes(input, bytes); !read.Ok()) return Fail(read.status, read.message);
    const std::string label = Utf8ToCp1252(fs::path(input.path).filename().string());
    PreparedReport report;
    CaseOutcome prepared = PrepareDiv7aFileReport(context, bytes, label, report);
    if (prepared.status == CaseStatus::BadCase) return Fail(prepared.status, input.path + ": " + prepared.message);
    if (!prepared.Ok()) return Fail(prepared.status, prepared.message);
    ShowWarnings(prepared);
    return WriteReport(context.session, report, options);
}

// report FILE.DCM: the schedule of a stored capital gains register.
int ReportRegisterFile(CaseContext& context, const CaseInput& input, const Options& options) {
    if (input.problem) return Fail(input.problem->status, input.problem->message);
    PreparedReport report;
    CaseOutcome prepared = PrepareRegisterFileReport(context, input.path, report);
    if (!prepared.Ok()) return Fail(prepared.status, prepared.message);
    ShowWarnings(prepared);
    return WriteReport(context.session, report, options);
}

// The report of one case of the run; its exit code.
int ReportOneCase(const SessionState& start, const CaseInput& input, const Options& options, const DataFileUses& uses) {
    SessionState session = start;
    CaseRecords cases;
    CaseContext context{session, cases};
    const bool stored = !input.bytes && !input.problem;
    if (stored && IsDiv7aEntityFile(input.path)) return ReportEntityFile(context, input, options);
    if (stored && IsRegisterFileName(input.path)) return ReportRegisterFile(context, input, options);
    const CaseKind* kind = nullptr;
    bool named = false;
    CaseOutcome loaded = LoadCaseInput(context, input, kind, named);
    if (!loaded.Ok()) return FailLoading(input, loaded, named);
    HeadlessPlatform platform;
    PreparedReport report;
    CaseOutcome prepared = PrepareCaseReport(context, platform, *kind, report);
    if (const std::optional<CaseOutcome> refused = RefusedDataFiles(uses))
        return Fail(refused->status, refused->message);
    if (!prepared.Ok()) return Fail(prepared.status, prepared.message);
    prepared.warnings.insert(prepared.warnings.begin(), loaded.warnings.begin(), loaded.warnings.end());
    ShowWarnings(prepared);
    return WriteReport(session, report, options);
}

// A file read only while the report was written (a stored entity's rates) is refused
// after it: the report stands, the exit code still says so.
int ReportOne(const SessionState& start, const CaseInput& input, const Options& options) {
    const DataFileUses uses;
    const int written = ReportOneCase(start, input, options, uses);
    if (written != 0) return written;
    if (const std::optional<CaseOutcome> refused = RefusedDataFiles(uses))
        return Fail(refused->status, refused->message);
    return 0;
}

// Runs `work` over every case, each on its own (one case's problem does not stop the
// others); the highest exit code of all. A closed standard output ends the run.
template <class Work>
int ForEachCase(const std::vector<CaseInput>& inputs, Work work) {
    int worst = 0;
    progress.Start(inputs.size());
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const CaseInput& input = inputs[i];
        if (inputs.size() > 1) currentCase = input.label;
        progress.Show(i + 1, inputs.size(), input.path == "-" ? input.label : fs::path(input.path).filename().string());
        worst = std::max(worst, work(input));
        if (!std::cout) break;
    }
    progress.Clear();
    currentCase.clear();
    return worst;
}

int Solve(const SessionState& session, const Options& options) {
    std::vector<CaseInput> inputs;
    if (CaseOutcome listed = CollectCaseInputs(options.inputs, FolderFiles::CaseFiles, inputs); !listed.Ok()) {
        return UsageError(listed.message);
    }
    CsvTables csv;
    int worst = ForEachCase(inputs,
                            [&](const CaseInput& input) { return SolveOne(session, input, options.format, csv); });
    if (options.format == SolveFormat::Csv && std::cout) std::cout << csv.Text();
    return std::max(worst, FinishStandardOutput());
}

int Report(SessionState& session, const Options& options) {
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
            return FailText(CaseStatus::FileError, "cannot read the manual " + manual + ": " + std::strerror(errno));
        }
        return WriteReport(session, PrepareManualReport(), options);
    }
    std::vector<CaseInput> inputs;
    if (CaseOutcome listed = CollectCaseInputs(options.inputs, FolderFiles::CaseAndStoredFiles, inputs); !listed.Ok()) {
        return UsageError(listed.message);
    }
    if (inputs.size() > 1 && (!options.out.empty() || !options.pdf.empty())) {
        return UsageError("--out and --pdf FILE take one case; for several use --out-dir DIR");
    }
    if (inputs.size() > 1 && (!options.csv.empty() || !options.xlsx.empty())) {
        return UsageError("--csv and --xlsx FILE take one case; for several use --out-dir DIR");
    }
    if (options.outDir.empty()) {
        return ForEachCase(inputs, [&](const CaseInput& input) { return ReportOne(session, input, options); });
    }
    std::error_code ec;
    fs::create_directories(options.outDir, ec);
    if (!fs::is_directory(options.outDir, ec)) {
        return FailText(CaseStatus::FileError, "cannot write to the folder " + options.outDir + ": " +
                                                   (ec ? ec.message() : std::string("it is not a folder")));
    }
    OutputNames names;
    return ForEachCase(inputs, [&](const CaseInput& input) {
        Options one = options;
        const std::string file = (fs::path(options.outDir) / names.Take(input)).string();
        if (options.pdfFiles) one.pdf = file + ".pdf";
        if (options.csvFiles) one.csv = file + ".csv";
        if (options.xlsxFiles) one.xlsx = file + ".xlsx";
        if (!options.pdfFiles && !options.csvFiles && !options.xlsxFiles) one.out = file + ".txt";
        return ReportOne(session, input, one);
    });
}

#ifndef KALTOR_CLI_FULL
// PDF files and the version check are the work of kaltor-cli-full, a program of its own,
// so that a run without them starts no graphics or network library. It is handed the
// whole command line.
int RunFullProgram(char** argv, const std::string& work) {
    const fs::path self = CurrentExecutable(argv[0]);
    const std::vector<fs::path> places = {self.parent_path() / "kaltor-cli-full",
                                          self.parent_path() / ".." / "lib" / "kaltor" / "kaltor-cli-full"};
    for (const fs::path& place : places) {
        if (::access(place.c_str(), X_OK) != 0) continue;
        std::cout.flush();
        ::execv(place.c_str(), argv);
        return FailText(CaseStatus::FileError,
                        "cannot start " + place.string() + " to " + work + ": " + std::strerror(errno));
    }
    return FailText(CaseStatus::FileError, "cannot " + work + ": kaltor-cli-full is not installed beside kaltor-cli (" +
                                               places.back().lexically_normal().string() + ")");
}
#endif

#ifdef KALTOR_CLI_FULL
// check-version: the window's check without its question. Standard output holds only
// what a script reads (installed=, latest=); why a check failed goes to standard error.
int CheckVersionCommand(const SessionState& session) {
    IniFile settings = Settings(session);
    if (const auto problem = settings.Problem()) std::cerr << "kaltor-cli: warning: " << ForTerminal(*problem) << "\n";
    CurlFileFetcher fetcher;
    const VersionCheck check = CheckVersion(fetcher, ReadVersionSource(settings), PasswordFileFor(session.settingsPath),
                                            session.version, session.dataFileExtension);
    std::cout << "installed=" << Trim(session.version) << "\n";
    if (!check.listed.empty()) std::cout << "latest=" << ForTerminal(ControlsShown(check.listed)) << "\n";
    if (const int written = FinishStandardOutput(); written != 0) return written;
    switch (check.status) {
    case VersionCheckStatus::Current: return 0;
    case VersionCheckStatus::Different: return kOtherVersionListed;
    case VersionCheckStatus::Unlisted:
    case VersionCheckStatus::Failed: break;
    }
    return Fail(CaseStatus::FileError, "cannot check the version: " + ControlsShown(check.cause));
}
#endif

}  // namespace

int main(int argc, char** argv) {
    // A closed output pipe is a failed write that the program reports (exit 5), not a
    // signal that kills it half way with its spool still on the disk.
    ::signal(SIGPIPE, SIG_IGN);
    // An interrupted report leaves no spool or half-written output behind (exit 130/143).
    RemoveTemporaryFilesOnInterrupt();
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return UsageError("no command given");
    const std::string& first = args[0];
    if (first == "--help" || first == "-h" || first == "help") return Help(args);
    if (first == "--version") {
        std::cout << "kaltor-cli " << SessionState{}.version << "\n";
        return FinishStandardOutput();
    }
    if (first == "set-import-code") {
        if (args.size() > 1) return UsageError("set-import-code reads the code from standard input");
        return SetImportCode(NewSession(argv[0]).settingsPath);
    }
    if (first == "check-version") {
        if (args.size() > 1) return UsageError("check-version takes no arguments (the settings file names the server)");
#ifndef KALTOR_CLI_FULL
        return RunFullProgram(argv, "check the version");
#else
        try {
            return CheckVersionCommand(NewSession(argv[0]));
        } catch (const std::exception& e) {
            return Fail(CaseStatus::FileError, std::string("unexpected failure: ") + e.what());
        }
#endif
    }
    if (first == "data" || first == "selftest") {
        try {
            if (first == "selftest") return SelfTestCommand(NewSession(argv[0]), args);
            return DataCommand(NewSession(argv[0]), args);
        } catch (const std::exception& e) {
            return Fail(CaseStatus::FileError, std::string("unexpected failure: ") + e.what());
        }
    }
    if (first == "div7a-yearend") {
#ifndef KALTOR_CLI_FULL
        if (Div7aYearEndWantsPdf(args)) return RunFullProgram(argv, "write the PDF");
#endif
        try {
            return Div7aYearEndCommand(args, NewSession(argv[0]));
        } catch (const std::exception& e) {
            return Fail(CaseStatus::FileError, std::string("unexpected failure: ") + e.what());
        }
    }
    if (first == "cgt-import") {
        try {
            return CgtImportCommand(NewSession(argv[0]), std::vector<std::string>(args.begin() + 1, args.end()));
        } catch (const std::exception& e) {
            return Fail(CaseStatus::FileError, std::string("unexpected failure: ") + e.what());
        }
    }
    if (first != "solve" && first != "report") return UsageError("unknown command \"" + first + "\"");

    Options options;
    if (int code = ParseOptions(args, options); code >= 0) return code;
#ifndef KALTOR_CLI_FULL
    if (!options.pdf.empty() || options.pdfFiles) return RunFullProgram(argv, "write the PDF");
    if (!options.xlsx.empty() || options.xlsxFiles) return RunFullProgram(argv, "write the workbook");
#endif
    SessionState session = NewSession(argv[0]);
    try {
        return first == "solve" ? Solve(session, options) : Report(session, options);
    } catch (const std::exception& e) {
        return Fail(CaseStatus::FileError, std::string("unexpected failure: ") + e.what());
    }
}

// kaltor-cli: the calculations and reports of KALTOR without a window.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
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
#include "calculators/entityfilereport.h"
#include "calculators/registerfilereport.h"
#include "desktop/programfolders.h"
#include "headlessplatform.h"
#include "importcode.h"
#include "pdfoutput.h"
#include "report/manualreport.h"
#include "shell/codepage.h"
#include "shell/dates.h"
#include "shell/safeoutput.h"
#include "shell/startup.h"
#include "shell/temporaryfiles.h"

namespace fs = std::filesystem;
using namespace kaltor;

namespace {

// A FIFO (or a device) that sends nothing for this long is given up, so that a FIFO
// no program writes to cannot hold the run for ever.
constexpr int kQuietInputMilliseconds = 10000;

const char* const kUsage =
    "Usage:\n"
    "  kaltor-cli solve CASE.ini\n"
    "  kaltor-cli report CASE.ini [--out FILE] [--pdf FILE] [--date dd/mm/yyyy]\n"
    "  kaltor-cli report --manual [--out FILE] [--pdf FILE]\n"
    "  kaltor-cli report FILE.DCM [--out FILE] [--pdf FILE] [--date dd/mm/yyyy]\n"
    "  kaltor-cli help [solve|report]\n"
    "  kaltor-cli set-import-code   (staff: reads the column adder's import access code from standard input)\n"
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
    "  \"Calculated on\" (default today), so that reports can be reproduced. A [TaxCase]\n"
    "  writes its printed one-page summary: as text in the printed columns, or with --pdf\n"
    "  as printed.\n"
    "kaltor-cli report --manual [--out FILE] [--pdf FILE]\n"
    "  The program manual as a report.\n"
    "kaltor-cli report FILE.DCM [--out FILE] [--pdf FILE] [--date dd/mm/yyyy]\n"
    "  The capital profits schedule of a stored capital gains register, as the module's\n"
    "  File button writes it once the register is retrieved. A CPI figure the file leaves\n"
    "  empty is the one of its date's quarter in VUCON.DAT (your own copy if you have\n"
    "  saved one, else the shipped table).\n";

std::string ForTerminal(const std::string& cp1252) { return Cp1252ToUtf8(cp1252); }

// A message whose own parts are the core's Windows-1252 text.
int Fail(CaseStatus status, const std::string& message) {
    std::cerr << "kaltor-cli: " << ForTerminal(message) << "\n";
    return static_cast<int>(status);
}

// A message already in the terminal's encoding (it names paths as the system gives them).
int FailText(CaseStatus status, const std::string& message) {
    std::cerr << "kaltor-cli: " << message << "\n";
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
    return FinishStandardOutput();
}

CaseOutcome CannotRead(const std::string& path, const std::string& why) {
    return CaseOutcome::Fail(CaseStatus::FileError, "cannot read " + PathForMessage(path) + ": " + why);
}

// Reads a case file whole. Standard input ("-") is read until its end; a named FIFO
// or device is given up when it sends nothing for a while, and is opened without
// waiting for a writer.
CaseOutcome ReadFileBytes(const std::string& path, std::string& bytes) {
    int fd = STDIN_FILENO;
    bool waitBounded = false;
    struct Closer {
        int fd = -1;
        ~Closer() {
            if (fd >= 0) ::close(fd);
        }
    } closer;
    if (path != "-") {
        errno = 0;
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        if (fd < 0) return CannotRead(path, std::strerror(errno));
        closer.fd = fd;
        struct stat info {};
        if (::fstat(fd, &info) != 0) return CannotRead(path, std::strerror(errno));
        if (S_ISDIR(info.st_mode)) return CannotRead(path, "it is a directory");
        waitBounded = !S_ISREG(info.st_mode);
        if (!waitBounded) {
            const int flags = ::fcntl(fd, F_GETFL);
            if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
        }
    }
    bytes.clear();
    char buffer[8192];
    for (;;) {
        if (waitBounded) {
            pollfd ready{fd, POLLIN, 0};
            const int n = ::poll(&ready, 1, kQuietInputMilliseconds);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return CannotRead(path, std::strerror(errno));
            if (n == 0) {
                return CannotRead(path, "nothing came from it for " + std::to_string(kQuietInputMilliseconds / 1000) +
                                            " seconds (a FIFO that no program writes to?)");
            }
        }
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN) {
                // A descriptor handed over non-blocking: wait for it rather than spin.
                pollfd ready{fd, POLLIN, 0};
                ::poll(&ready, 1, waitBounded ? kQuietInputMilliseconds : -1);
                continue;
            }
            return CannotRead(path == "-" ? "standard input" : path, std::strerror(errno));
        }
        if (got == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
        // Nothing larger than the largest case of any kind is a case file (and a device
        // such as /dev/zero must not be read for ever).
        if (bytes.size() > MaxCaseFileBytes()) {
            return CaseOutcome::Fail(CaseStatus::BadCase, Utf8ToCp1252(path) + " is too large to be a case file");
        }
    }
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
    if (!options.out.empty() && !options.pdf.empty() && SameOutputFile(options.out, options.pdf)) {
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
    for (const std::string& warning : outcome.warnings)
        std::cerr << "kaltor-cli: warning: " << ForTerminal(warning) << "\n";
}

// Reads the case file (or standard input) into its record; a faulty case is named by its path.
CaseOutcome LoadCaseFile(CaseContext& context, const std::string& path, const CaseKind*& kind) {
    std::string bytes;
    if (CaseOutcome read = ReadFileBytes(path, bytes); !read.Ok()) return read;
    if (CaseOutcome loaded = ReadCase(context, bytes, kind); !loaded.Ok()) {
        return CaseOutcome::Fail(loaded.status, Utf8ToCp1252(path) + ": " + loaded.message);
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
    return FinishStandardOutput();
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
        // The page margins come from the settings file; one that cannot be read leaves the defaults.
        if (const auto problem = Settings(session).Problem()) {
            std::cerr << "kaltor-cli: warning: " << ForTerminal(*problem) << "\n";
        }
        std::string error;
        if (!WriteReportPdf(session, platform, report, options.pdf, error)) {
            if (IsClosedStandardOutput(options.pdf)) return static_cast<int>(CaseStatus::FileError);
            return Fail(CaseStatus::FileError, error);
        }
    }
    if (options.out.empty() && options.pdf.empty()) {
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
int ReportEntityFile(CaseContext& context, const Options& options) {
    std::string bytes;
    if (CaseOutcome read = ReadFileBytes(options.caseFile, bytes); !read.Ok()) return Fail(read.status, read.message);
    const std::string label = Utf8ToCp1252(fs::path(options.caseFile).filename().string());
    PreparedReport report;
    CaseOutcome prepared = PrepareDiv7aFileReport(context, bytes, label, report);
    if (prepared.status == CaseStatus::BadCase)
        return Fail(prepared.status, options.caseFile + ": " + prepared.message);
    if (!prepared.Ok()) return Fail(prepared.status, prepared.message);
    ShowWarnings(prepared);
    return WriteReport(context.session, report, options);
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
            return FailText(CaseStatus::FileError, "cannot read the manual " + manual + ": " + std::strerror(errno));
        }
        return WriteReport(session, PrepareManualReport(), options);
    }
    if (IsDiv7aEntityFile(options.caseFile)) return ReportEntityFile(context, options);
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
    // A closed output pipe is a failed write that the program reports (exit 5), not a
    // signal that kills it half way with its spool still on the disk.
    ::signal(SIGPIPE, SIG_IGN);
    // An interrupted report leaves no spool or half-written output behind (exit 130/143).
    RemoveTemporaryFilesOnInterrupt();
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return UsageError("no command given");
    const std::string& first = args[0];
    if (first == "--help" || first == "-h" || first == "help") {
        if (args.size() > 2) return UsageError("help takes one topic");
        return Help(args.size() == 2 ? args[1] : std::string());
    }
    if (first == "--version") {
        std::cout << "kaltor-cli " << SessionState{}.version << "\n";
        return FinishStandardOutput();
    }
    if (first == "set-import-code") {
        if (args.size() > 1) return UsageError("set-import-code reads the code from standard input");
        return SetImportCode(NewSession(argv[0]).settingsPath);
    }
    if (first != "solve" && first != "report") return UsageError("unknown command \"" + first + "\"");

    Options options;
    if (int code = ParseOptions(args, options); code >= 0) return code;
    SessionState session = NewSession(argv[0]);
    CaseRecords cases;
    CaseContext context{session, cases};
    try {
        return first == "solve" ? Solve(context, options) : Report(context, options);
    } catch (const std::exception& e) {
        return Fail(CaseStatus::FileError, std::string("unexpected failure: ") + e.what());
    }
}

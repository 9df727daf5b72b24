/*
 * Runs the Division 7A year-end command: it parses the words into YearEndOptions, sets the session
 * date if one is given, loads the benchmark rates, checks that the year is in them, then
 * calculates every entity file of the folder through RunDiv7aYearEnd while drawing a progress
 * line. The one prepared report then goes to any of three outputs: text to standard output or
 * --out, CSV tables, and a PDF only in builds with KALTOR_CLI_FULL. Entity files that could not be
 * read make the exit code 3, but only after every output has been written.
 */
#include "div7ayearend.h"

#include <unistd.h>

#include <iostream>
#include <sstream>

#include "calculators/casefile.h"
#include "div7a/div7acalculator.h"
#include "div7a/div7ayearend.h"
#include "headlessplatform.h"
#include "report/csvreport.h"
#include "shell/codepage.h"
#include "shell/dates.h"
#include "shell/safeoutput.h"
#ifdef KALTOR_CLI_FULL
#include "pdfoutput.h"
#endif

namespace kaltor {

const char* const kDiv7aYearEndHelp =
    "kaltor-cli div7a-yearend FOLDER --year YYYY [--out FILE] [--csv FILE] [--pdf FILE] [--date dd/mm/yyyy]\n"
    "  The Division 7A year-end run: every *.D7M entity file of FOLDER calculated as a loan\n"
    "  of the year ending 30 June YYYY (the current year end each file must hold), one line\n"
    "  each with the year the loan was made, the remaining term, the opening balance, the\n"
    "  rate (E: estimated), the minimum repayment, the previous year's repayments and its\n"
    "  shortfall, grouped and totalled by client, with a grand total. A file that cannot be\n"
    "  read is listed with its error and the run goes on; the exit code is then 3. The report\n"
    "  goes to standard output or to FILE with --out; --csv FILE writes its tables (- for\n"
    "  standard output) and --pdf FILE prints it into a PDF file.\n";

namespace {

int Tell(int code, const std::string& utf8) {
    std::cerr << "kaltor-cli: " << utf8 << "\n";
    return code;
}

int Usage(const std::string& message) {
    return Tell(2, message +
                       "\n  usage: kaltor-cli div7a-yearend FOLDER --year YYYY [--out FILE] [--csv FILE] "
                       "[--pdf FILE] [--date dd/mm/yyyy]");
}

// An empty string means the option was not given, which is why an empty value is refused.
struct YearEndOptions {
    std::string folder;
    std::string year;
    std::string out;
    std::string csv;
    std::string pdf;
    std::string date;
};

// The line "120/300" on a terminal's standard error while the files are read.
bool ShowProgress(std::size_t done, std::size_t total) {
    // Whether standard error is a terminal is checked once and kept for the run; with fewer than
    // two files no line is drawn.
    static const bool terminal = ::isatty(STDERR_FILENO) == 1;
    if (!terminal || total < 2) return true;
    // The carriage return and erase-line sequence redraw "done/total" in place; at the last file
    // the line is cleared again, leaving nothing behind. Always answers true.
    std::cerr << "\r\033[K" << done << "/" << total << (done == total ? "\r\033[K" : "") << std::flush;
    return true;
}

}  // namespace

bool Div7aYearEndWantsPdf(const std::vector<std::string>& args) {
    // Matches "--pdf" as any word, including one given as another option's value.
    for (const std::string& arg : args) {
        if (arg == "--pdf") return true;
    }
    return false;
}

int Div7aYearEndCommand(const std::vector<std::string>& args, SessionState session) {
    YearEndOptions options;
    // Words start after the command's name; each of the five options takes the next word, the
    // first plain word is the folder, and a second plain word is an error.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::string* into = arg == "--year"   ? &options.year
                            : arg == "--out"  ? &options.out
                            : arg == "--csv"  ? &options.csv
                            : arg == "--pdf"  ? &options.pdf
                            : arg == "--date" ? &options.date
                                              : nullptr;
        if (into) {
            if (i + 1 >= args.size() || args[i + 1].empty()) return Usage(arg + " needs a value");
            if (!into->empty()) return Usage(arg + " is given twice");
            *into = args[++i];
        } else if (arg.starts_with("--")) {
            return Usage("unknown option " + arg + " for div7a-yearend");
        } else if (options.folder.empty()) {
            options.folder = arg;
        } else {
            return Usage("div7a-yearend takes one folder");
        }
    }
    if (options.folder.empty()) return Usage("div7a-yearend needs the folder of the entity files");
    // Exactly four digits, so stoi cannot fail: "2027" gives the year ending 30 June 2027.
    if (options.year.size() != 4 || options.year.find_first_not_of("0123456789") != std::string::npos) {
        return Usage("--year needs the year end as four digits, e.g. --year 2027 for 2026-27");
    }
    const int yearEnd = std::stoi(options.year);
    if (!options.date.empty()) {
        if (!IsValidDate(options.date, session.dates)) return Usage("--date " + options.date + " is not a date");
        // session is taken by value, so the normalised date changes only this run's copy.
        session.sessionDate = NormaliseDate(options.date, session.dates);
    }
    const BenchmarkRatesLoad rates = LoadSessionRates(session);
    if (!rates.table) return Tell(5, Cp1252ToUtf8(rates.problem));
    // A year missing from the rate file is a command-line error (2), not a file error.
    if (!rates.table->Find(yearEnd)) {
        return Tell(2, "--year " + options.year + " is not a year of the benchmark rate file (it has " +
                           std::to_string(rates.table->FirstYearEnd()) + " to " +
                           std::to_string(rates.table->NewestYearEnd()) + ")");
    }
    const Div7aYearEndRun run = RunDiv7aYearEnd(options.folder, yearEnd, *rates.table, session.dates, ShowProgress);
    if (!run.folderProblem.empty()) return Tell(5, Cp1252ToUtf8(run.folderProblem));

    HeadlessPlatform platform;
    const PreparedReport report = PrepareDiv7aYearEndReport(run);
    const bool anyOutput = !options.out.empty() || !options.csv.empty() || !options.pdf.empty();
    // Text goes out when --out is given or when no output option is given at all; it is built in
    // memory first, so nothing is written when making the report fails.
    if (!options.out.empty() || !anyOutput) {
        std::ostringstream text;
        const CaseOutcome written = WriteModeReport(session, platform, report, text);
        if (!written.Ok()) return Tell(5, Cp1252ToUtf8(written.message));
        if (options.out.empty()) {
            std::cout << text.str() << std::flush;
            if (!std::cout) return 5;
        } else {
            SafeOutput file;
            if (!file.Open(options.out) || !file.Write(text.str()) || !file.Commit()) {
                // The error is taken before Discard so the message reports the step that failed.
                const std::string error = file.Error();
                file.Discard();
                return Tell(5, "cannot write " + options.out + ": " + error);
            }
        }
    }
    if (!options.csv.empty()) {
        // CSV is laid out for a file rather than the screen; with "-" all tables are collected
        // before any is written, so a collection error writes nothing to standard output.
        session.report.screenTarget = false;
        ReportDimensions(session, report);
        ReportEngine engine(session, platform, report);
        if (options.csv == "-") {
            ReportTables tables;
            std::string error;
            if (!CollectReportTables(engine, tables, &error)) return Tell(5, error);
            WriteReportCsv(tables, std::cout);
            std::cout.flush();
            if (!std::cout) return 5;
        } else {
            std::string error;
            if (!WriteReportCsvFile(engine, options.csv, &error)) {
                return Tell(5, "cannot write " + options.csv + ": " + error);
            }
        }
    }
    if (!options.pdf.empty()) {
#ifdef KALTOR_CLI_FULL
        std::string error;
        if (!WriteReportPdf(session, platform, report, options.pdf, error)) return Tell(5, error);
#else
        // Without the full build a --pdf request fails with 5, after any text or CSV output has
        // already been written.
        return Tell(5, "cannot write " + options.pdf + ": this program writes no PDF files");
#endif
    }
    if (!run.errors.empty()) {
        return Tell(3, std::to_string(run.errors.size()) + (run.errors.size() == 1 ? " entity file" : " entity files") +
                           " of " + options.folder + " could not be read; the report lists " +
                           (run.errors.size() == 1 ? "it" : "them"));
    }
    return 0;
}

}  // namespace kaltor

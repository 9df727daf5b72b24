/*
 * Runs the year-end pass over every entity file of a work folder and prints its report.
 * RunDiv7aYearEnd lists the files and reads each one. It checks that the file's current year is
 * the run's, calculates it, and records either a loan line or an error; it then sorts the loans by
 * client name, ignoring case, and then by code. ClientTotals groups neighbouring loans of one
 * client, so it depends on that sort. Div7aYearEndBody walks run.loans by the group counts to
 * print each loan, then client totals, a grand total, the notes and the files not read, and it
 * fills tables when a sink is given.
 */
#include "div7a/div7ayearend.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>

#include "div7a/benchmarkrates.h"
#include "div7a/d7mfile.h"
#include "div7a/div7acalculation.h"
#include "report/reportline.h"
#include "report/reporttable.h"
#include "shell/busypointer.h"
#include "shell/codepage.h"
#include "shell/numbers.h"
#include "shell/session.h"

namespace kaltor {

namespace {

// Every line and rule of this report has this width.
constexpr std::size_t kWidth = static_cast<std::size_t>(kDiv7aYearEndReportWidth);
// Where the columns of a loan line start (code, name) or end (the figures), from 1.
constexpr std::size_t kNameAt = 12;
// Client names are cut to 30 characters so they end before the MADE column.
constexpr std::size_t kNameWidth = 30;
constexpr std::size_t kMadeEnd = 46;
constexpr std::size_t kTermEnd = 51;
constexpr std::size_t kOpeningEnd = 65;
constexpr std::size_t kRateEnd = 73;
constexpr std::size_t kMinimumEnd = 87;
constexpr std::size_t kRepaidEnd = 101;
constexpr std::size_t kShortfallEnd = 115;

// A value that is not finite prints as twelve '#' rather than a figure.
std::string RunFigure(double value) {
    if (!std::isfinite(value)) return std::string(12, '#');
    return FormatPicture(value, "###,###,##0.00");
}

// Only the four money columns are summed. The year made, the term and the rate stay blank on total
// lines.
void PutFigures(std::string& line, const Div7aYearEndTotals& totals) {
    PutTextEnding(line, kOpeningEnd, RunFigure(totals.opening));
    PutTextEnding(line, kMinimumEnd, RunFigure(totals.minimum));
    PutTextEnding(line, kRepaidEnd, RunFigure(totals.previousRepayments));
    PutTextEnding(line, kShortfallEnd, RunFigure(totals.shortfall));
}

// A long text after a label, in lines of the report width; the text's later lines start
// where its first did.
std::vector<std::string> Wrapped(std::string label, const std::string& text, std::size_t indent) {
    // resize pads a short label with blanks, or cuts a long one, to exactly `indent` characters.
    // The text therefore starts at the same column on every line. Empty text still gives one line
    // that holds just the label.
    label.resize(indent, ' ');
    std::vector<std::string> lines;
    std::istringstream words(text);
    std::string word;
    std::string line = label;
    while (words >> word) {
        // A line is broken only once it holds a word past the indent, so a word too long for the
        // width stays whole on its own line.
        if (line.size() > indent && line.size() + 1 + word.size() > kWidth) {
            lines.push_back(line);
            line = std::string(indent, ' ');
        }
        line += (line.size() > indent ? " " : "") + word;
    }
    lines.push_back(line);
    return lines;
}

// Orders by client name ignoring case, then by code. It is used with stable_sort.
bool ClientOrder(const Div7aYearEndLoan& a, const Div7aYearEndLoan& b) {
    const std::string ca = ToUpper(a.clientName), cb = ToUpper(b.clientName);
    if (ca != cb) return ca < cb;
    return a.code < b.code;
}

}  // namespace

// Each running sum passes through Cents at every addition, so the totals are built from the same
// per-loan figures the lines show.
void Div7aYearEndTotals::Add(const Div7aYearEndLoan& loan) {
    ++loans;
    opening = Cents(opening + loan.opening);
    minimum = Cents(minimum + loan.minimum);
    previousRepayments = Cents(previousRepayments + loan.previousRepayments);
    shortfall = Cents(shortfall + loan.shortfall);
}

Div7aYearEndTotals Div7aYearEndRun::Total() const {
    Div7aYearEndTotals total;
    for (const Div7aYearEndLoan& loan : loans) total.Add(loan);
    return total;
}

// A new group starts whenever the name differs, ignoring case, from the group before. The group
// keeps the spelling of its first loan. If one client's loans were not next to each other, that
// client would get several groups, which is why RunDiv7aYearEnd sorts first.
std::vector<std::pair<std::string, Div7aYearEndTotals>> Div7aYearEndRun::ClientTotals() const {
    std::vector<std::pair<std::string, Div7aYearEndTotals>> clients;
    for (const Div7aYearEndLoan& loan : loans) {
        if (clients.empty() || ToUpper(clients.back().first) != ToUpper(loan.clientName)) {
            clients.emplace_back(loan.clientName, Div7aYearEndTotals{});
        }
        clients.back().second.Add(loan);
    }
    return clients;
}

// A folder that cannot be listed sets folderProblem and returns a run with no loans and no errors.
Div7aYearEndRun RunDiv7aYearEnd(const std::filesystem::path& folder, int yearEnd, const BenchmarkRateTable& rates,
                                const DateSettings& dates, const Div7aYearEndProgress& progress) {
    Div7aYearEndRun run;
    run.yearEnd = yearEnd;
    // The folder is kept in the code page of the printed report, not in UTF-8.
    run.folder = Utf8ToCp1252(folder.string());
    std::error_code ec;
    const std::vector<EntityFileName> files = ListEntityFiles(folder, kD7mExtension, ec);
    if (ec) {
        run.folderProblem = "The folder " + run.folder + " cannot be read: " + ec.message() + ".";
        return run;
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        // `progress` is called before each file with its index and the file count. A false result
        // cancels the run, and the loans and errors found so far stay.
        if (progress && !progress(i, files.size())) {
            run.cancelled = true;
            break;
        }
        const EntityFileName& file = files[i];
        // Records the file's name and code with the message. Each failure moves on to the next
        // file.
        const auto fail = [&](std::string message) {
            run.errors.push_back({file.fileName, file.code, std::move(message)});
        };
        const D7mRetrieve read = ReadD7mFile(folder / file.fileName, dates, Div7aCase{});
        if (read.outcome != D7mOutcome::Done) {
            fail(read.problem ? read.problem->message : "The file cannot be read.");
            continue;
        }
        const Div7aCase& stored = read.entity;
        // The stored current year must be the run's, or the figures would belong to another year.
        // For example, a file kept for 2015 in a 2016 run is listed as an error with the steps to
        // change it.
        if (stored.CurrentYear() != yearEnd) {
            fail("It is kept for the year ending " + Div7aYearEndText(stored.CurrentYear()) + ", not " +
                 Div7aYearEndText(yearEnd) + ": open it, choose " + std::to_string(yearEnd) +
                 " as the current year end and store it again.");
            continue;
        }
        const Div7aCalculation calculated = CalculateDiv7a(stored, rates);
        // Only a problem that stops the calculation keeps a loan out. Other problems still give a
        // line with the values as calculated.
        if (calculated.problem && calculated.problem->stops) {
            fail(calculated.problem->message);
            continue;
        }
        const Div7aCase& c = calculated.result;
        Div7aYearEndLoan loan;
        loan.fileName = file.fileName;
        loan.code = file.code;
        loan.clientName = c.clientName;
        loan.startYear = c.StartYear();
        loan.remainingTerm = c.remainingTerm;
        // The run's opening is the balance at 30 June of the previous income year, which opens the
        // current one.
        loan.opening = c.closingBalance;
        loan.rate = c.currentRate;
        // The estimate mark follows the rate table's entry for the run's year, whose rate is the
        // currentRate.
        loan.estimated = rates.IsEstimated(yearEnd);
        loan.minimum = c.minimumRepayment;
        loan.previousRepayments = c.previousRepayments;
        loan.shortfall = c.shortfall;
        // The note replaces the minimum figure in the printed line.
        if (c.remainingTerm == 0) loan.note = "term ended";
        run.loans.push_back(std::move(loan));
    }
    // The final call reports every file done. It is skipped after a cancel.
    if (progress && !run.cancelled) progress(files.size(), files.size());
    // The sort is stable, so loans that compare equal keep the order of the folder listing.
    std::stable_sort(run.loans.begin(), run.loans.end(), ClientOrder);
    return run;
}

// The width is fixed and does not come from the engine.
std::vector<std::string> Div7aYearEndHeading(const Div7aYearEndRun& run, const std::string& sessionDate) {
    const int width = kDiv7aYearEndReportWidth;
    return {
        CentredLine("Division 7A - YEAR END RUN for the year ending " + Div7aYearEndText(run.yearEnd), width),
        CentredLine("Printed on - " + sessionDate, width),
        CentredLine("", width),
    };
}

// `previous` is the income year before the run's year. For example, a run for 2016 pays against
// 2014/15, which heads the PAID column.
std::vector<std::string> Div7aYearEndBody(const Div7aYearEndRun& run, ReportTables* tables) {
    std::vector<std::string> lines;
    const std::string previous = Div7aIncomeYearText(run.yearEnd - 1);
    lines.push_back("Work folder    : " + run.folder);
    // The count covers only the files reached. A cancelled run leaves out the files after the
    // cancel.
    lines.push_back("Entity files   : " + std::to_string(run.loans.size() + run.errors.size()) + " (" +
                    std::to_string(run.loans.size()) + " calculated, " + std::to_string(run.errors.size()) +
                    " could not be read)" + (run.cancelled ? "; the run was cancelled before the last file" : ""));
    lines.push_back(" ");
    std::string heading;
    PutText(heading, 1, "CODE");
    PutText(heading, kNameAt, "CLIENT NAME");
    PutTextEnding(heading, kMadeEnd, "MADE");
    PutTextEnding(heading, kTermEnd, "TERM");
    PutTextEnding(heading, kOpeningEnd, "OPENING");
    PutTextEnding(heading, kRateEnd, "RATE");
    PutTextEnding(heading, kMinimumEnd, "MINIMUM");
    PutTextEnding(heading, kRepaidEnd, "PAID " + previous);
    PutTextEnding(heading, kShortfallEnd, "SHORTFALL");
    lines.push_back(heading);
    lines.push_back(std::string(kWidth, '='));

    ReportTable* table = tables ? &tables->Start("Year End Run", {{"Code", CellKind::Text},
                                                                  {"Client Name", CellKind::Text},
                                                                  {"Year Made", CellKind::Count},
                                                                  {"Remaining Term", CellKind::Count},
                                                                  {"Opening Balance", CellKind::Money},
                                                                  {"Rate (%)", CellKind::Percent},
                                                                  {"Estimated", CellKind::Text},
                                                                  {"Minimum Repayment", CellKind::Money},
                                                                  {"Paid " + previous, CellKind::Money},
                                                                  {"Shortfall", CellKind::Money}})
                                : nullptr;
    // Does nothing without a table. A total row carries only the label and the four summed
    // figures.
    const auto totalRow = [table](const std::string& label, const Div7aYearEndTotals& t) {
        if (!table) return;
        table->AddTotal({ReportCell::Empty(), ReportCell::Text(label), ReportCell::Empty(), ReportCell::Empty(),
                         ReportCell::Money(t.opening), ReportCell::Empty(), ReportCell::Empty(),
                         ReportCell::Money(t.minimum), ReportCell::Money(t.previousRepayments),
                         ReportCell::Money(t.shortfall)});
    };
    bool anyEstimated = false;
    std::size_t next = 0;
    // `next` walks run.loans alongside the groups. Each group takes as many loans as it counted,
    // which holds because ClientTotals was built from the same order.
    for (const auto& [client, totals] : run.ClientTotals()) {
        for (int i = 0; i < totals.loans; ++i, ++next) {
            const Div7aYearEndLoan& loan = run.loans[next];
            std::string line;
            // The code is cut to 10 characters, so column 11 stays blank before the name at 12.
            PutText(line, 1, loan.code.substr(0, kNameAt - 2));
            PutText(line, kNameAt, loan.clientName.substr(0, kNameWidth));
            PutTextEnding(line, kMadeEnd, std::to_string(loan.startYear));
            PutTextEnding(line, kTermEnd, std::to_string(loan.remainingTerm));
            PutTextEnding(line, kOpeningEnd, RunFigure(loan.opening));
            PutTextEnding(line, kRateEnd, FormatPicture(static_cast<double>(loan.rate), "##0.00") + "%");
            if (loan.estimated) PutText(line, kRateEnd + 1, "E");
            PutTextEnding(line, kMinimumEnd, loan.note.empty() ? RunFigure(loan.minimum) : loan.note);
            PutTextEnding(line, kRepaidEnd, RunFigure(loan.previousRepayments));
            // The printed column shows only a positive shortfall, while the table always gets the
            // value.
            if (loan.shortfall > 0) PutTextEnding(line, kShortfallEnd, RunFigure(loan.shortfall));
            lines.push_back(line);
            anyEstimated = anyEstimated || loan.estimated;
            if (table) {
                table->Add({ReportCell::Text(loan.code), ReportCell::Text(loan.clientName),
                            ReportCell::Count(loan.startYear), ReportCell::Count(loan.remainingTerm),
                            ReportCell::Money(loan.opening), ReportCell::Percent(static_cast<double>(loan.rate)),
                            ReportCell::Text(loan.estimated ? "Estimated" : ""), ReportCell::Money(loan.minimum),
                            ReportCell::Money(loan.previousRepayments), ReportCell::Money(loan.shortfall)});
            }
        }
        std::string total;
        // The total label starts at the name column and may take up to 34 characters.
        PutText(total, kNameAt, ("Total " + client).substr(0, kNameWidth + 4));
        PutFigures(total, totals);
        lines.push_back(total);
        lines.push_back(" ");
        totalRow("Total " + client, totals);
    }
    const Div7aYearEndTotals grand = run.Total();
    // The client count comes from a second grouping of the same loans.
    const std::size_t clients = run.ClientTotals().size();
    std::string grandLine;
    PutText(grandLine, 1,
            "GRAND TOTAL: " + std::to_string(grand.loans) + (grand.loans == 1 ? " loan, " : " loans, ") +
                std::to_string(clients) + (clients == 1 ? " client" : " clients"));
    PutFigures(grandLine, grand);
    lines.push_back(std::string(kWidth, '-'));
    lines.push_back(grandLine);
    lines.push_back(" ");
    totalRow("Grand Total", grand);
    // The mark's note is printed only when some loan line carried "E".
    if (anyEstimated) {
        lines.push_back("E: the benchmark rate of the year is not yet published (an estimate from the rate file).");
        lines.push_back(" ");
    }
    lines.push_back("SHORTFALL: the minimum yearly repayment of " + previous +
                    " less its repayments; it may be a deemed dividend.");
    lines.push_back(" ");
    if (!run.errors.empty()) {
        lines.push_back("FILES THAT COULD NOT BE READ: " + std::to_string(run.errors.size()));
        lines.push_back(std::string(30, '='));
        ReportTable* errors = tables
                                  ? &tables->Start(
                                        "Files Not Read",
                                        {{"Code", CellKind::Text}, {"File", CellKind::Text}, {"Error", CellKind::Text}})
                                  : nullptr;
        for (const Div7aYearEndError& error : run.errors) {
            // The file's code stands in the first columns, and its message is wrapped from the
            // name column.
            for (std::string& line : Wrapped(error.code, error.message, kNameAt - 1)) lines.push_back(std::move(line));
            if (errors) {
                // The table gets the file name in the report's code page, as the folder line does.
                errors->Add({ReportCell::Text(error.code), ReportCell::Text(Utf8ToCp1252(error.fileName)),
                             ReportCell::Text(error.message)});
            }
        }
        lines.push_back(" ");
    }
    return lines;
}

Div7aYearEndReport::Div7aYearEndReport(Div7aYearEndRun run) : run_(std::move(run)) {}

void Div7aYearEndReport::Generate(ReportEngine& engine) {
    BusyPointer busy(engine.GetPlatform());
    engine.BuildHeading(Div7aYearEndHeading(run_, engine.Session().sessionDate));
    for (const std::string& line : Div7aYearEndBody(run_, engine.TableSink())) engine.AppendReportLine(line);
    engine.SetGenerationDone();
}

// The factory captures the run by value, so the prepared report does not depend on the caller's
// run. Each report it makes gets a copy of its own.
PreparedReport PrepareDiv7aYearEndReport(const Div7aYearEndRun& run) {
    return {kDiv7aYearEndReportMode, kDiv7aYearEndReportWidth,
            [run] { return std::make_unique<Div7aYearEndReport>(run); }};
}

}  // namespace kaltor

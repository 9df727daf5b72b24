#pragma once
// The Division 7A year-end run: every entity file of a work folder calculated for one
// year, one line per loan, grouped and totalled by client, with the files that could not
// be read listed and counted.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "report/reportengine.h"
#include "shell/dates.h"

namespace kaltor {

class BenchmarkRateTable;
struct ReportTables;

constexpr int kDiv7aYearEndReportMode = 29;
constexpr int kDiv7aYearEndReportWidth = 115;

struct Div7aYearEndLoan {
    std::string fileName;  // as the folder holds it
    std::string code;      // upper-cased, up to the first "."
    std::string clientName;
    int startYear = 0;      // year end of the income year the loan was made in
    int remainingTerm = 0;  // years
    double opening = 0;     // balance at the 30 June before the year
    float rate = 0;         // percent, the year's benchmark rate
    bool estimated = false;
    double minimum = 0;             // minimum yearly repayment of the year
    double previousRepayments = 0;  // repayments of the income year before
    double shortfall = 0;           // that year's minimum less its repayments, when above 0
    std::string note;               // what the line's figures leave out (a term run out)
};

struct Div7aYearEndError {
    std::string fileName;
    std::string code;
    std::string message;
};

struct Div7aYearEndTotals {
    int loans = 0;
    double opening = 0;
    double minimum = 0;
    double previousRepayments = 0;
    double shortfall = 0;

    void Add(const Div7aYearEndLoan& loan);
};

struct Div7aYearEndRun {
    int yearEnd = 0;
    std::string folder;
    std::vector<Div7aYearEndLoan> loans;  // sorted by client name, then code
    std::vector<Div7aYearEndError> errors;
    std::string folderProblem;  // the folder itself could not be read
    bool cancelled = false;     // stopped by the user: the lines so far

    Div7aYearEndTotals Total() const;
    // The totals of each client in the order of the lines.
    std::vector<std::pair<std::string, Div7aYearEndTotals>> ClientTotals() const;
};

// Called before each file with the files done so far and the number of files; false
// stops the run.
using Div7aYearEndProgress = std::function<bool(std::size_t done, std::size_t total)>;

// Every "*.D7M" file of `folder` (any letter case) as a loan of the year ending 30 June
// `yearEnd`: the file must hold that year as its current year. A file that cannot be read
// or calculated is an error line and the run goes on.
Div7aYearEndRun RunDiv7aYearEnd(const std::filesystem::path& folder, int yearEnd, const BenchmarkRateTable& rates,
                                const DateSettings& dates, const Div7aYearEndProgress& progress = {});

// The run's report: the loans by client with their totals, the grand total and the files
// that could not be read.
class Div7aYearEndReport : public ReportGenerator {
public:
    explicit Div7aYearEndReport(Div7aYearEndRun run);
    void Generate(ReportEngine& engine) override;

private:
    Div7aYearEndRun run_;
};

PreparedReport PrepareDiv7aYearEndReport(const Div7aYearEndRun& run);

std::vector<std::string> Div7aYearEndHeading(const Div7aYearEndRun& run, const std::string& sessionDate);
std::vector<std::string> Div7aYearEndBody(const Div7aYearEndRun& run, ReportTables* tables = nullptr);

}  // namespace kaltor

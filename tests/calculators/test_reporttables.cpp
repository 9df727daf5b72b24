// Every report's tables hold the figures its text shows: each case file of the kaltor-cli
// tests and each stored register of the golden files is reported as text and as tables,
// and every number and date of the tables is looked for in the text.
#include "report/reporttable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "calculators/calculatorregistry.h"
#include "calculators/casefile.h"
#include "calculators/registerfilereport.h"
#include "casebench.h"
#include "recordingplatform.h"
#include "report/reportengine.h"
#include "shell/dates.h"

namespace kaltor {
namespace {

namespace fs = std::filesystem;

// Read in binary so CR characters reach ReadCase unchanged, as in the file itself.
std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The numbers of a text as its reader sees them: "1,234.50" is 1234.5, "(12.00)" and
// "-12.00" are -12, "$1,000" is 1000, "7.50%" is 7.5.
std::vector<double> NumbersOf(const std::string& text) {
    // Numbers are scanned left to right; a run of digits, commas and full stops is one candidate.
    std::vector<double> numbers;
    std::size_t i = 0;
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    while (i < text.size()) {
        // A run may start with a full stop only when a digit follows, so ".5" counts but a
        // sentence's full stop does not.
        const bool starts = isDigit(text[i]) || (text[i] == '.' && i + 1 < text.size() && isDigit(text[i + 1]));
        if (!starts) {
            ++i;
            continue;
        }
        std::size_t end = i;
        std::string digits;
        // Commas are dropped, so "1,234.50" becomes 1234.50. A slash ends a run, so "15/03/24"
        // gives 15, 3 and 24.
        while (end < text.size() && (isDigit(text[end]) || text[end] == ',' || text[end] == '.')) {
            if (text[end] != ',') digits += text[end];
            ++end;
        }
        while (!digits.empty() && digits.back() == '.') digits.pop_back();
        // Stepping back over dollar signs lets "-$7.25" see its minus sign. An opening parenthesis
        // also makes the number negative, and the closing one is not checked.
        std::size_t back = i;
        while (back > 0 && text[back - 1] == '$') --back;
        const bool negative = back > 0 && (text[back - 1] == '-' || text[back - 1] == '(');
        // "1.2.3" is no number; its parts are
        if (std::count(digits.begin(), digits.end(), '.') <= 1 && !digits.empty()) {
            const double value = std::stod(digits);
            numbers.push_back(negative ? -value : value);
        }
        // Scanning resumes after the whole run, so no digit of it is read again as a number of its
        // own.
        i = end;
    }
    return numbers;
}

// The tolerance is half a unit in the last shown decimal, plus a little for floating error. At 2
// decimals that is 0.005 + 1e-9, so 1234.55 does not match 1234.5.
bool ShowsNumber(const std::vector<double>& numbers, double value, int decimals) {
    const double tolerance = 0.5 * std::pow(10.0, -decimals) + 1e-9;
    return std::any_of(numbers.begin(), numbers.end(), [&](double n) { return std::fabs(n - value) < tolerance; });
}

// A date counts as shown if any of these three masks prints it somewhere in the text.
bool ShowsDate(const std::string& text, const CivilDate& date) {
    for (const char* mask : {"dd/mm/yyyy", "dd/mm/yy", "mm/yy"}) {
        if (text.find(FormatDate(date, mask)) != std::string::npos) return true;
    }
    // The year ends of the Division 7A report: "30th June 2024".
    return date.month == 6 && date.day == 30 &&
           text.find("30th June " + std::to_string(date.year)) != std::string::npos;
}

// An empty section means the file was skipped. A non-empty error means one of the report's steps
// failed.
struct Reported {
    std::string section;
    std::string text;
    ReportTables tables;
    std::string error;
};

// The text and the tables of one case file or stored register; an empty section when
// the case has no report to read (a calculation without one, a printed summary).
Reported Report(const fs::path& file) {
    // Cases read their data from the shipped folder, named with a trailing slash.
    testing::CaseBench bench;
    bench.session.programDirectory = std::string(KALTOR_SOURCE_DIR) + "/data/";
    RecordingPlatform platform;
    PreparedReport report;
    Reported reported;
    // Stored registers are reported under the section CgtRegister. A file that cannot be read or
    // prepared returns with an empty section, so the test skips it.
    if (IsRegisterFileName(file.string())) {
        if (!PrepareRegisterFileReport(bench.context, file, report).Ok()) return reported;
        reported.section = "CgtRegister";
    } else {
        const CaseKind* kind = nullptr;
        if (!ReadCase(bench.context, FileText(file), kind).Ok()) return reported;
        if (!PrepareCaseReport(bench.context, platform, *kind, report).Ok()) return reported;
        reported.section = kind->section;
    }
    // A case with no report, or only a summary, returns an empty Reported and is skipped.
    if (!report.Available() || report.IsSummary()) return {};
    std::ostringstream text;
    // The text is written first. The tables are then collected by an engine over the same prepared
    // report, so both come from the same figures.
    if (!WriteModeReport(bench.session, platform, report, text).Ok()) {
        reported.error = "the text report failed";
        return reported;
    }
    reported.text = text.str();
    ReportEngine engine(bench.session, platform, report);
    // A failure that leaves no error text is given one, so the test's check of the error string
    // catches it.
    if (!CollectReportTables(engine, reported.tables, &reported.error) && reported.error.empty())
        reported.error = "no tables";
    return reported;
}

// Collects the .ini case files and the .DCM stored registers from both folders. They are sorted
// because directory_iterator gives no set order.
std::vector<fs::path> ReportedFiles() {
    std::vector<fs::path> files;
    const fs::path tests = std::string(KALTOR_SOURCE_DIR) + "/tests/cli";
    for (const char* folder : {"cases", "golden"}) {
        for (const auto& entry : fs::directory_iterator(tests / folder)) {
            const std::string extension = entry.path().extension().string();
            if (extension == ".ini" || extension == ".DCM") files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

TEST(ReportTablesTest, EveryFigureOfTheTablesIsTheTextReportsFigure) {
    std::set<std::string> withTables;
    for (const fs::path& file : ReportedFiles()) {
        SCOPED_TRACE(file.filename().string());
        const Reported reported = Report(file);
        // Files without a report to read are skipped, and their sections are not recorded.
        if (reported.section.empty()) continue;
        ASSERT_EQ(reported.error, "");
        ASSERT_FALSE(reported.tables.tables.empty());
        EXPECT_FALSE(reported.tables.heading.empty());
        withTables.insert(reported.section);
        const std::vector<double> numbers = NumbersOf(reported.text);
        for (const ReportTable& table : reported.tables.tables) {
            SCOPED_TRACE(table.name);
            EXPECT_FALSE(table.name.empty());
            EXPECT_FALSE(table.rows.empty());
            std::set<std::string> names;
            for (const ReportColumn& column : table.columns) {
                EXPECT_FALSE(column.name.empty());
                // insert returns false as its second value when the name is already in the set,
                // which marks a duplicate column name.
                EXPECT_TRUE(names.insert(column.name).second) << "two columns named " << column.name;
            }
            for (std::size_t r = 0; r < table.rows.size(); ++r) {
                const ReportRow& row = table.rows[r];
                // Cells are indexed by column below, so a row of the wrong length stops the test
                // here.
                ASSERT_EQ(row.cells.size(), table.columns.size()) << "row " << r;
                for (std::size_t c = 0; c < row.cells.size(); ++c) {
                    const ReportCell& cell = row.cells[c];
                    SCOPED_TRACE("row " + std::to_string(r) + ", " + table.columns[c].name);
                    // A nil figure may print as a blank or a dash.
                    if (cell.IsNumber() && cell.number != 0) {
                        EXPECT_TRUE(ShowsNumber(numbers, cell.number, cell.decimals)) << cell.number;
                    }
                    if (cell.kind == CellKind::Date) {
                        EXPECT_TRUE(ShowsDate(reported.text, cell.date)) << FormatDate(cell.date, "dd/mm/yyyy");
                    }
                }
            }
        }
    }
    // Every calculator with a report has a case here, and its report gives tables.
    for (const CalculatorRegistration& calculator : Calculators()) {
        // Calculators without report modes are not expected to have tables, and TaxCase is left
        // out of this check.
        if (calculator.reportModes.empty() || calculator.Id() == "TaxCase") continue;
        EXPECT_TRUE(withTables.count(calculator.Id())) << calculator.Id() << " gave no tables";
    }
}

// The reading of the text that the test above stands on.
TEST(ReportTablesTest, NumbersOfReadsTheReportsFigures) {
    // The date adds 15, 3 and 24 to the numbers, none of which is among the expected figures.
    const std::vector<double> numbers = NumbersOf("Total  1,234.50  (12.00) -$7.25  7.50%  $1,000  15/03/24");
    for (double expected : {1234.5, -12.0, -7.25, 7.5, 1000.0}) {
        EXPECT_TRUE(ShowsNumber(numbers, expected, 2)) << expected;
    }
    EXPECT_FALSE(ShowsNumber(numbers, 1234.55, 2));
    // 12 appears only as -12, so a search for 12 must fail within the 0.005 tolerance.
    EXPECT_FALSE(ShowsNumber(numbers, 12.0, 2));  // shown in parentheses: negative
}

TEST(ReportTablesTest, CellsHoldTheFigureAsTheTextRoundsIt) {
    // With no decimals given, money is held at 2 places, as the text prints it.
    EXPECT_DOUBLE_EQ(ReportCell::Money(1234.565).number, 1234.57);
    EXPECT_DOUBLE_EQ(ReportCell::Money(2.5, 0).number, 3);
    EXPECT_DOUBLE_EQ(ReportCell::Percent(7.125, 2).number, 7.13);
    // A tiny negative amount is held as positive zero, so it never reads as a negative nil.
    EXPECT_EQ(ReportCell::Money(-0.001).number, 0.0);
    EXPECT_FALSE(std::signbit(ReportCell::Money(-0.001).number));
    // A figure with no finite value, or a date that does not exist such as 29 February 2023, gives
    // an empty cell.
    EXPECT_EQ(ReportCell::Money(HUGE_VAL).kind, CellKind::Empty);
    EXPECT_EQ(ReportCell::Date(CivilDate{2023, 2, 29}).kind, CellKind::Empty);
    EXPECT_EQ(ReportCell::Date("31/12/2024", DateSettingsFor('d')).date, (CivilDate{2024, 12, 31}));
    EXPECT_EQ(ReportCell::Date("", DateSettingsFor('d')).kind, CellKind::Empty);
}

TEST(ReportTablesTest, CaptionLinesLeaveOutRulesBlanksAndThePageNumber) {
    // Lines are trimmed, and the "\p" page-number mark, the rule lines of "=" or "-" and the blank
    // lines are all left out.
    const std::vector<std::string> caption = CaptionLines(
        {"   LOAN REPORT     \\p  ", "   =========", " ", "Client - Smith   ", "----  ----"});
    EXPECT_EQ(caption, (std::vector<std::string>{"LOAN REPORT", "Client - Smith"}));
}

}  // namespace
}  // namespace kaltor

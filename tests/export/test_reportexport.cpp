// The CSV and workbook writers of a report's tables. What the files hold, read back by a
// CSV reader and by openpyxl for every calculator, is checked by tests/cli/check-tables.py.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "export/xlsxreport.h"
#include "recordingplatform.h"
#include "report/csvreport.h"
#include "report/reportengine.h"
#include "shell/dates.h"
#include "tempdir.h"

namespace kaltor {
namespace {

using Dir = kaltor::TempDir;

// Reads in binary so CR LF line ends and the zip header come back byte for byte.
std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct FieldCase {
    const char* name;
    ReportCell cell;
    std::string field;
};

TEST(ReportCsvTest, FieldsArePlainNumbersIsoDatesAndQuotedTextInUtf8) {
    // Money has two decimals unless told otherwise, and -0.001 rounds to 0.00 with no minus sign.
    // A percent prints as its number of percent. Text is quoted only when it holds a comma, a
    // quote or a line break, and inner quotes are doubled.
    const FieldCase cases[] = {
        {"money to the cent, no separators", ReportCell::Money(1234567.5), "1234567.50"},
        {"negative money", ReportCell::Money(-12.346), "-12.35"},
        {"a hair below nil", ReportCell::Money(-0.001), "0.00"},
        {"whole dollars", ReportCell::Money(43200.4, 0), "43200"},
        {"percent as the percentage", ReportCell::Percent(7.5), "7.50"},
        {"count", ReportCell::Count(2026), "2026"},
        {"number to its decimals", ReportCell::Number(4.33, 4), "4.3300"},
        {"date", ReportCell::Date(CivilDate{2026, 12, 13}), "2026-12-13"},
        {"empty", ReportCell::Empty(), ""},
        {"plain text", ReportCell::Text("Smith J"), "Smith J"},
        {"comma", ReportCell::Text("Smith, J"), "\"Smith, J\""},
        {"quotes doubled", ReportCell::Text("the \"big\" loan"), "\"the \"\"big\"\" loan\""},
        {"line break", ReportCell::Text("a\r\nb"), "\"a\r\nb\""},
        {"Windows-1252 to UTF-8", ReportCell::Text("Caf\xe9 \x80"), "Caf\xc3\xa9 \xe2\x82\xac"},
    };
    for (const FieldCase& c : cases) EXPECT_EQ(CsvField(c.cell), c.field) << c.name;
}

// Two tables: the second has a comma in its name, a row of empty cells and a total row.
ReportTables TwoTables() {
    ReportTables tables;
    ReportTable& figures = tables.Start("Results", {{"Item", CellKind::Text}, {"Value", CellKind::Number}});
    figures.Add({ReportCell::Text("Rate (%)"), ReportCell::Percent(5)});
    ReportTable& schedule = tables.Start("Schedule, by year", {{"Date", CellKind::Date}, {"Amount", CellKind::Money}});
    schedule.Add({ReportCell::Date(CivilDate{2024, 6, 30}), ReportCell::Money(10)});
    schedule.Add({ReportCell::Empty(), ReportCell::Empty()});
    schedule.AddTotal({ReportCell::Text("TOTAL"), ReportCell::Money(10)});
    return tables;
}

TEST(ReportCsvTest, OneTableIsAPlainTableAndSeveralAreEachPrecededByTheirName) {
    ReportTables tables = TwoTables();
    std::ostringstream several;
    WriteReportCsv(tables, several);
    // Each table is introduced by its name, quoted when it holds a comma, and a blank line
    // separates it from the one before. The empty row writes as a lone comma, and the total row as
    // an ordinary row.
    EXPECT_EQ(several.str(),
              "Results\r\nItem,Value\r\nRate (%),5.00\r\n"
              "\r\n\"Schedule, by year\"\r\nDate,Amount\r\n2024-06-30,10.00\r\n,\r\nTOTAL,10.00\r\n");

    // With one table left, the output is just header and rows, with no name line.
    tables.tables.pop_front();
    std::ostringstream one;
    WriteReportCsv(tables, one);
    EXPECT_EQ(one.str(), "Date,Amount\r\n2024-06-30,10.00\r\n,\r\nTOTAL,10.00\r\n");
}

struct SheetNameCase {
    const char* name;
    std::string table;
    std::vector<std::string> taken;
    std::string sheet;
};

TEST(ReportXlsxTest, SheetNamesAreValidAndUnique) {
    // Forbidden characters turn to spaces, and nothing is kept after the last b of 'a*b?'. Names
    // are cut to 31 characters. A taken name, compared without case, gets ' (n)', with the base
    // cut so the whole still fits: 27 + 4 = 31. A name with nothing left becomes 'Table'.
    const SheetNameCase cases[] = {
        {"as it is", "Loan Repayments", {}, "Loan Repayments"},
        {"forbidden characters", "HP/Loan [Rule 78]: a*b?", {}, "HP Loan  Rule 78   a b"},
        {"cut to 31", std::string(40, 'x'), {}, std::string(31, 'x')},
        {"taken, in another case", "Results", {"results"}, "Results (2)"},
        {"taken twice, cut to fit",
         std::string(31, 'y'),
         {std::string(31, 'y'), std::string(27, 'y') + " (2)"},
         std::string(27, 'y') + " (3)"},
        {"nothing left", "'[]'", {}, "Table"},
        {"a character cut in half is dropped", std::string(30, 'z') + "\xe9", {}, std::string(30, 'z')},
    };
    for (const SheetNameCase& c : cases) EXPECT_EQ(SheetName(c.table, c.taken), c.sheet) << c.name;
}

// A report of one schedule, or one whose generator fails half way.
class ScheduleReport : public ReportGenerator {
public:
    explicit ScheduleReport(bool fails) : fails_(fails) {}
    void Generate(ReportEngine& engine) override {
        engine.BuildHeading({"SCHEDULE", "========"});
        // The row is added only when StartTable handed back a table; the text line is written
        // either way.
        ReportTable* table = StartTable(engine, "Schedule", {{"Year", CellKind::Count}, {"Amount", CellKind::Money}});
        engine.AppendReportLine("2024   1,000.00");
        if (table) table->Add({ReportCell::Count(2024), ReportCell::Money(1000)});
        // Failing after one row is already written checks that the writers do not leave partial
        // output in the file.
        if (fails_) throw ReportError(61, "Disk full");
        engine.SetGenerationDone();
    }

private:
    bool fails_;
};

struct Written {
    bool ok = false;
    std::string error;
};

using FileWriter = bool (*)(ReportEngine&, const std::filesystem::path&, std::string*);

// Builds a fresh session, platform and engine for each call, and the engine's factory makes a new
// generator, so each write starts from nothing.
Written WriteWith(FileWriter writer, const std::filesystem::path& path, bool fails) {
    SessionState session;
    session.dates = DateSettingsFor('d');
    RecordingPlatform platform;
    ReportEngine engine(session, platform, {1, 40, [fails] { return std::make_unique<ScheduleReport>(fails); }});
    Written written;
    written.ok = writer(engine, path, &written.error);
    EXPECT_TRUE(platform.messages.empty()) << "the writers leave the messages to their caller";
    return written;
}

struct WriterCase {
    const char* name;
    FileWriter writer;
};

// Both writers share the FileWriter signature, so each file test below runs once per format.
const WriterCase kWriters[] = {{"csv", &WriteReportCsvFile}, {"xlsx", &WriteReportXlsxFile}};

TEST(ReportExportFileTest, WritesTheWholeFileAndKeepsTheEarlierOneWhenTheReportFails) {
    for (const WriterCase& c : kWriters) {
        SCOPED_TRACE(c.name);
        Dir dir;
        const std::filesystem::path path = dir / "report.out";
        const Written made = WriteWith(c.writer, path, false);
        ASSERT_TRUE(made.ok) << made.error;
        const std::string first = FileText(path);
        if (std::string(c.name) == "csv") {
            // Only the table reaches the CSV: the heading and the appended text line are left out,
            // and a single table has no name line.
            EXPECT_EQ(first, "Year,Amount\r\n2024,1000.00\r\n");
        } else {
            EXPECT_EQ(first.substr(0, 4), std::string("PK\x03\x04", 4));  // a zip container
        }

        // A second, failing run over the same path must return the error text and leave the first
        // file as it was.
        const Written failed = WriteWith(c.writer, path, true);
        EXPECT_FALSE(failed.ok);
        EXPECT_NE(failed.error.find("Error Message 61"), std::string::npos) << failed.error;
        EXPECT_EQ(FileText(path), first);
        // Nothing of the failed run is left beside the file.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
    }
}

TEST(ReportExportFileTest, RefusesAFolderAsTheTarget) {
    for (const WriterCase& c : kWriters) {
        Dir dir;
        // Passing the folder itself as the file path must fail and give an error text.
        const Written written = WriteWith(c.writer, dir.Path(), false);
        EXPECT_FALSE(written.ok) << c.name;
        EXPECT_FALSE(written.error.empty()) << c.name;
    }
}

}  // namespace
}  // namespace kaltor

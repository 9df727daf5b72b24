/*
 * Turns a report's tables into CSV text and, through WriteReportCsvFile, into a file.
 * WriteReportCsvFile opens a SafeOutput first, then collects the tables from the engine and writes
 * them with WriteReportCsv. It commits the file only when collecting, writing and the stream all
 * succeed, and discards it on every failure path. WriteReportCsv builds each row's fields from
 * CsvQuoted (names) or CsvField (cells) and hands them to WriteRow. All report text is converted
 * from Windows-1252 to UTF-8 before it is quoted.
 */
#include "report/csvreport.h"

#include <cmath>
#include <cstdio>

#include "report/reportengine.h"
#include "shell/codepage.h"
#include "shell/safeoutput.h"

namespace kaltor {

std::string CsvQuoted(const std::string& text) {
    // Only a comma, a double quote, CR or LF forces quoting. For example, a"b becomes "a""b", and
    // plain text such as 12 apples is returned unchanged.
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

namespace {

std::string Decimal(double value, int decimals) {
    char text[64];
    // A negative decimals count is taken as 0, so the value is printed as a whole number rounded
    // by printf.
    std::snprintf(text, sizeof text, "%.*f", decimals < 0 ? 0 : decimals, value);
    std::string result = text;
    // This removes the sign of a negative zero. For example, -0.004 at 2 decimals prints "-0.00",
    // which holds only '-', '0' and '.', so it becomes "0.00". A value such as "-0.01" keeps its
    // sign.
    if (result.size() > 1 && result[0] == '-' && result.find_first_not_of("-0.") == std::string::npos)
        result.erase(0, 1);  // no "-0.00"
    return result;
}

void WriteRow(std::ostream& out, const std::vector<std::string>& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // Commas go only between fields. An empty field list still produces a line holding just
        // CRLF.
        if (i > 0) out.put(',');
        out << fields[i];
    }
    out.write("\r\n", 2);
}

}  // namespace

std::string CsvField(const ReportCell& cell) {
    switch (cell.kind) {
    case CellKind::Empty: return {};
    case CellKind::Text: return CsvQuoted(Cp1252ToUtf8(cell.text));
    case CellKind::Date: {
        char text[16];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", cell.date.year, cell.date.month, cell.date.day);
        return text;
    }
    // A count is printed with no decimals, so 3.6 becomes "4" by printf's rounding.
    case CellKind::Count: return Decimal(cell.number, 0);
    case CellKind::Money:
    case CellKind::Percent:
    case CellKind::Number: return Decimal(cell.number, cell.decimals);
    }
    // This is reached only when kind holds a value outside the listed enumerators.
    return {};
}

void WriteReportCsv(const ReportTables& tables, std::ostream& out) {
    // The name lines and the empty lines between tables appear only when there are two or more
    // tables. A single table is written with no name line.
    const bool named = tables.tables.size() > 1;
    bool first = true;
    for (const ReportTable& table : tables.tables) {
        if (named) {
            if (!first) out.write("\r\n", 2);
            WriteRow(out, {CsvQuoted(Cp1252ToUtf8(table.name))});
        }
        first = false;
        std::vector<std::string> fields;
        for (const ReportColumn& column : table.columns) fields.push_back(CsvQuoted(Cp1252ToUtf8(column.name)));
        WriteRow(out, fields);
        for (const ReportRow& row : table.rows) {
            fields.clear();
            for (const ReportCell& cell : row.cells) fields.push_back(CsvField(cell));
            WriteRow(out, fields);
        }
    }
    out.flush();
}

bool WriteReportCsvFile(ReportEngine& engine, const std::filesystem::path& path, std::string* error) {
    SafeOutput file;
    if (!file.Open(path)) {
        if (error) *error = file.Error();
        return false;
    }
    ReportTables tables;
    // The file is already open at this point, so it must be discarded on this failure to leave any
    // existing file as it was.
    if (!CollectReportTables(engine, tables, error)) {
        file.Discard();
        return false;
    }
    if (tables.tables.empty()) {
        file.Discard();
        if (error) *error = "The report has no table to write";
        return false;
    }
    WriteReportCsv(tables, file.Stream());
    // Both the stream's state and the commit are checked. SafeOutput's own error text is
    // preferred, and "Could not write" with the path is the fallback when it gives none.
    if (!file.Stream() || !file.Commit()) {
        const std::string reason = file.Error();
        file.Discard();
        if (error) *error = reason.empty() ? "Could not write " + path.string() : reason;
        return false;
    }
    return true;
}

}  // namespace kaltor

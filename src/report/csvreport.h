#pragma once
// A report's tables as comma-separated values (RFC 4180): UTF-8, a header row of the
// column names, CRLF line ends, a field quoted only when it holds a comma, a quote or a
// line break. Numbers are plain, with a dot and the decimals the report shows (no
// thousands separators, no "$"; a percent as the percentage, 7.50 for 7.50 %), dates
// are ISO 8601 (2026-12-13), and an empty cell is an empty field.
//
// A report of one table is one plain table, which any reader takes as it is. A report of
// several tables writes them one after another, each preceded by a line holding its name
// alone and parted from the one before by an empty line.
#include <filesystem>
#include <ostream>
#include <string>

#include "report/reporttable.h"

namespace kaltor {

class ReportEngine;

// The text of one field.
std::string CsvField(const ReportCell& cell);
// A text as a CSV field: in double quotes (doubled inside) when it holds a comma, a quote or
// a line break, else as it is.
std::string CsvQuoted(const std::string& text);
void WriteReportCsv(const ReportTables& tables, std::ostream& out);

// Runs the report, then writes its tables to path through a SafeOutput (a plain file
// is replaced only by the whole of them). False with the reason in *error when the
// report failed or has no tables, or the file could not be written; an existing file is
// then left as it was. The engine shows no message of its own.
bool WriteReportCsvFile(ReportEngine& engine, const std::filesystem::path& path, std::string* error = nullptr);

}  // namespace kaltor

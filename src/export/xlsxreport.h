#pragma once
// A report's tables as an Excel workbook (Office Open XML, .xlsx): one worksheet per
// table, named after it, with the report's heading lines above the table, the column
// names in a bold header row that stays in view (frozen panes), money with two decimals
// and thousands separators, percents as percents, dates as date cells, the totals in bold
// and the columns as wide as their contents.
#include <filesystem>
#include <string>

#include "report/reporttable.h"

namespace kaltor {

class ReportEngine;

// The workbook's bytes. False with the reason in *error when it could not be made.
bool ReportTablesXlsx(const ReportTables& tables, std::string& bytes, std::string* error = nullptr);

// Runs the report, then writes its workbook to path through a SafeOutput (a plain file is
// replaced only by a whole workbook; links are followed and devices written through).
// False with the reason in *error when the report failed or has no tables, or the file
// could not be written; an existing file is then left as it was.
bool WriteReportXlsxFile(ReportEngine& engine, const std::filesystem::path& path, std::string* error = nullptr);

// The sheet name of a table: the characters a sheet name cannot hold as blanks, at most
// 31 characters, and unlike the names before it ("Table", "Table (2)").
std::string SheetName(const std::string& tableName, const std::vector<std::string>& taken);

}  // namespace kaltor

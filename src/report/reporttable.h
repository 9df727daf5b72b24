#pragma once
// A report's tables as data: what the CSV and spreadsheet writers read. A generator
// adds its rows at the place where it writes the same figures as text lines, so the
// tables and the text come out of one calculation and cannot disagree.
#include <deque>
#include <string>
#include <vector>

#include "shell/dates.h"

namespace kaltor {

class ReportEngine;

enum class CellKind { Empty, Text, Date, Money, Percent, Count, Number };

// One value. Numbers hold the figure as the text report rounds it: money to the cent, a
// percent as the percentage shown (7.5 for 7.5 %) to its decimals.
struct ReportCell {
    CellKind kind = CellKind::Empty;
    double number = 0;
    CivilDate date{};
    std::string text;  // Text cells; Windows-1252, as the report's lines are
    int decimals = 2;  // the decimals the text shows (Percent and Number)

    static ReportCell Empty() { return {}; }
    static ReportCell Text(std::string text);
    static ReportCell Money(double value, int decimals = 2);
    static ReportCell Percent(double value, int decimals = 2);
    static ReportCell Count(double value);
    static ReportCell Number(double value, int decimals);
    static ReportCell Date(const CivilDate& date);
    // A date as the case holds it (dd/mm/yyyy in the date order); empty when it is none.
    static ReportCell Date(const std::string& text, const DateSettings& dates);
    bool IsNumber() const {
        return kind == CellKind::Money || kind == CellKind::Percent || kind == CellKind::Count ||
               kind == CellKind::Number;
    }
};

struct ReportColumn {
    std::string name;
    // What the column mostly holds; a cell's own kind decides how it is written (the
    // value column of a table of figures holds money, rates and counts).
    CellKind kind = CellKind::Text;
};

struct ReportRow {
    std::vector<ReportCell> cells;
    bool total = false;  // a subtotal or total line of the report
};

struct ReportTable {
    std::string name;
    std::vector<ReportColumn> columns;
    std::vector<ReportRow> rows;

    void Add(std::vector<ReportCell> cells) { rows.push_back({std::move(cells), false}); }
    void AddTotal(std::vector<ReportCell> cells) { rows.push_back({std::move(cells), true}); }
};

// Every table of one report and the heading lines shown above them in a workbook.
struct ReportTables {
    std::vector<std::string> heading;
    // A deque: a generator keeps its table's address while it adds rows over many calls.
    std::deque<ReportTable> tables;

    ReportTable& Start(std::string name, std::vector<ReportColumn> columns);
    // The two-column table (Item, Value) of a report that is one block of results,
    // started by the first figure.
    void AddFigure(const std::string& label, ReportCell value, const std::string& tableName = "Results");
};

// The generators' side: the tables being collected, or none when the report is only read.
// Each returns nothing and does nothing when no one collects tables.
ReportTable* StartTable(ReportEngine& engine, std::string name, std::vector<ReportColumn> columns);
void AddFigure(ReportEngine& engine, const std::string& label, ReportCell value);
// The lines above the tables in a workbook, when they are not simply the report's heading
// (one that ends in the column titles leaves those out: the table has its own).
void SetTableHeading(ReportEngine& engine, const std::vector<std::string>& lines);

// Runs the report to its end with the tables collected; the heading lines are the
// generator's own, else those of the report's first lines as a text file holds them
// (blank and underline-only lines and the page-number place left out). False with the
// reason in *error when the report is not available or failed (the tables are then
// incomplete). The engine shows no message of its own.
bool CollectReportTables(ReportEngine& engine, ReportTables& tables, std::string* error = nullptr);

// The heading lines trimmed for a table's caption: trailing blanks, "\p" places, blank
// lines and lines of "=" or "-" alone are left out.
std::vector<std::string> CaptionLines(const std::vector<std::string>& lines);

}  // namespace kaltor

/*
 * Builds the cells and tables that the CSV and spreadsheet writers read, and runs a report to its
 * end to collect them. Each ReportCell factory rounds a number as the text report shows it, and
 * gives an Empty cell for a non-finite value or an impossible date. Generators reach the tables
 * only through the engine's table sink, so StartTable, AddFigure and SetTableHeading do nothing
 * while no sink is set. CollectReportTables points the sink at the caller's tables for one run and
 * clears it again before returning.
 */
#include "report/reporttable.h"

#include <cmath>

#include "report/reportengine.h"
#include "shell/numbers.h"

namespace kaltor {

namespace {

// Rounds to a step of ten to the minus decimals, so 2 decimals means steps of 0.01 and 0 means
// whole units; a result equal to zero, -0 included, comes back as plain 0.
double Rounded(double value, int decimals) {
    const double rounded = RoundedToStep(value, std::pow(10.0, -decimals));
    return rounded == 0 ? 0 : rounded;  // no "-0"
}

// Accepts a line that trims to nothing or holds only "=", "-" and blanks: "=== ---" is a rule
// line, "Total -" is not because of its letters.
bool IsRuleLine(const std::string& line) {
    const std::string trimmed = Trim(line);
    if (trimmed.empty()) return true;
    for (char c : trimmed)
        if (c != '=' && c != '-' && c != ' ') return false;
    return true;
}

}  // namespace

ReportCell ReportCell::Text(std::string text) {
    ReportCell cell;
    cell.kind = CellKind::Text;
    cell.text = std::move(text);
    return cell;
}

ReportCell ReportCell::Money(double value, int decimals) {
    if (!std::isfinite(value)) return Empty();
    ReportCell cell;
    cell.kind = CellKind::Money;
    cell.decimals = decimals;
    // Money with two decimals goes through Cents; any other count of decimals uses the same
    // rounding as percents and plain numbers.
    cell.number = decimals == 2 ? Cents(value) : Rounded(value, decimals);
    return cell;
}

ReportCell ReportCell::Percent(double value, int decimals) {
    if (!std::isfinite(value)) return Empty();
    ReportCell cell;
    cell.kind = CellKind::Percent;
    cell.decimals = decimals;
    cell.number = Rounded(value, decimals);
    return cell;
}

ReportCell ReportCell::Count(double value) {
    if (!std::isfinite(value)) return Empty();
    ReportCell cell;
    cell.kind = CellKind::Count;
    cell.decimals = 0;
    cell.number = Rounded(value, 0);
    return cell;
}

ReportCell ReportCell::Number(double value, int decimals) {
    if (!std::isfinite(value)) return Empty();
    ReportCell cell;
    cell.kind = CellKind::Number;
    cell.decimals = decimals;
    cell.number = Rounded(value, decimals);
    return cell;
}

ReportCell ReportCell::Date(const CivilDate& date) {
    if (!IsCivilDate(date.year, date.month, date.day)) return Empty();
    ReportCell cell;
    cell.kind = CellKind::Date;
    cell.date = date;
    return cell;
}

ReportCell ReportCell::Date(const std::string& text, const DateSettings& dates) {
    const auto date = ParseDate(Trim(text), dates);
    return date ? Date(*date) : Empty();
}

ReportTable& ReportTables::Start(std::string name, std::vector<ReportColumn> columns) {
    tables.push_back({std::move(name), std::move(columns), {}});
    return tables.back();
}

void ReportTables::AddFigure(const std::string& label, ReportCell value, const std::string& tableName) {
    // A new table starts whenever the last one has another name, so figures added after some other
    // table was started open a second table of this name rather than joining the first.
    if (tables.empty() || tables.back().name != tableName) {
        Start(tableName, {{"Item", CellKind::Text}, {"Value", CellKind::Number}});
    }
    tables.back().Add({ReportCell::Text(Trim(label)), std::move(value)});
}

ReportTable* StartTable(ReportEngine& engine, std::string name, std::vector<ReportColumn> columns) {
    ReportTables* tables = engine.TableSink();
    return tables ? &tables->Start(std::move(name), std::move(columns)) : nullptr;
}

void AddFigure(ReportEngine& engine, const std::string& label, ReportCell value) {
    if (ReportTables* tables = engine.TableSink()) tables->AddFigure(label, std::move(value));
}

void SetTableHeading(ReportEngine& engine, const std::vector<std::string>& lines) {
    if (ReportTables* tables = engine.TableSink()) tables->heading = CaptionLines(lines);
}

std::vector<std::string> CaptionLines(const std::vector<std::string>& lines) {
    std::vector<std::string> caption;
    // Each line is a copy, so the caller's lines keep their "\p" marks. Two blanks replace two
    // characters, so the length is unchanged, and the search can resume at the same place because
    // blanks hold no backslash.
    for (std::string line : lines) {
        for (std::size_t at = 0; (at = line.find("\\p", at)) != std::string::npos;) line.replace(at, 2, "  ");
        for (std::size_t at = 0; (at = line.find("\\P", at)) != std::string::npos;) line.replace(at, 2, "  ");
        if (IsRuleLine(line)) continue;
        caption.push_back(Trim(line));
    }
    return caption;
}

bool CollectReportTables(ReportEngine& engine, ReportTables& tables, std::string* error) {
    tables = ReportTables{};
    SessionState& session = engine.Session();
    session.report.screenTarget = false;
    // A width of zero or less after working out the dimensions for a non-screen target means the
    // mode has no report.
    ReportDimensions(session, engine.Report());
    if (session.report.reportWidth <= 0) {
        if (error) *error = "Report not available";
        return false;
    }
    engine.SetFailureMessages(false);
    // The sink is set before OpenReport, so tables a generator starts while the report opens are
    // collected too.
    engine.SetTableSink(&tables);
    if (!engine.OpenReport()) {
        engine.SetTableSink(nullptr);
        if (error) *error = engine.Failed() ? engine.Failure() : "The report could not be started";
        return false;
    }
    std::string text;
    // Lines are read only to drive the generator, which fills the tables as it goes.
    while (engine.ReadNextLine(text) && !engine.AtEnd()) {
    }
    const bool ownHeading = !tables.heading.empty();
    // Without a heading of the generator's own, the heading lines of code 1 are used when the
    // current heading code is above zero, else those of code 0.
    if (!ownHeading) tables.heading = CaptionLines(engine.TextHeadingLines(engine.CurrentHeadingCode() > 0 ? 1 : 0));
    // The failure is read while the report is still open. Clearing the sink afterwards leaves the
    // engine with no pointer to the caller's tables.
    const std::string failure = engine.Failure();
    engine.CloseReport();
    engine.SetTableSink(nullptr);
    if (!failure.empty()) {
        if (error) *error = failure;
        return false;
    }
    return true;
}

}  // namespace kaltor

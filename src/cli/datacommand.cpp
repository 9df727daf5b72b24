/*
 * Implements the data command in two modes: a listing of each figure table with the file chosen,
 * the years it covers and each year's source from the program's SOURCES.md, and build-tax-scales,
 * which merges published withholding CSV files into the user's tax-scale files. The listing runs
 * DataCommand, then ListData, then ListTables, which fills one TableListing per table through
 * SourceTable, YearsOfCell and FillSources. The build reads and parses every source before
 * touching any file, edits each file's text in memory, checks it through a hidden probe copy and
 * only then replaces the user's copy.
 */
#include "datacommand.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "calculators/casefile.h"
#include "cgt/cpitable.h"
#include "div7a/benchmarkrates.h"
#include "leasing/carlimittable.h"
#include "shell/codepage.h"
#include "shell/datafiles.h"
#include "shell/numbers.h"
#include "shell/safeoutput.h"
#include "shell/startup.h"
#include "tax/taxcoverage.h"
#include "tax/taxscalefile.h"
#include "tax/taxscalesource.h"

namespace kaltor {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

const char* const kDataHelp =
    "kaltor-cli data [--format json]\n"
    "  Lists every table of figures the program reads: the file used (the one shipped with\n"
    "  the program, or your own copy in the user data folder), the years it covers and the\n"
    "  source of each year's figures as data/SOURCES.md gives it. A copy of yours that\n"
    "  breaks the rules of the shipped file is named with the line and the rule, and the\n"
    "  shipped file is the one used. --format json writes the same as one JSON document.\n"
    "kaltor-cli data build-tax-scales SOURCE.csv...\n"
    "  Puts a tax year's published PAYG withholding coefficients into your own copies of\n"
    "  the tax-scale files in the user data folder (made from the shipped files the first\n"
    "  time). Each SOURCE.csv is in the layout of the shipped sources, a header line\n"
    "  \"scale,less_than,a,b\" and one band a line as the ATO publishes it, named after\n"
    "  its schedule and year: schedule1_YYYY.csv (Schedule 1, PPTAX.DAT), schedule8_YYYY.csv\n"
    "  (Schedule 8, the study and training support loans table: PPTAXH.DAT, PPTAXS.DAT and\n"
    "  PPTAXHS.DAT), or schedule8_YYYY_help.csv, _sfss.csv, _help_sfss.csv for one file\n"
    "  each. YYYY is the year in which the tax year ends (2028 for 2027-28). A year already\n"
    "  in the file is replaced; a new year must follow the file's last one. Scale 4 of a\n"
    "  study-loan file is scale 4 of the same year's Schedule 1. Exit codes: 0 written,\n"
    "  2 wrong command line, 3 a source file that is not of that form, 5 a file that\n"
    "  could not be read or written.\n";

namespace {

// Writes the message to standard error with the program prefix and hands back the exit code, so
// callers can return Fail(...) in one step.
int Fail(int code, const std::string& message) {
    std::cerr << "kaltor-cli: " << message << "\n";
    return code;
}

// The whole file as bytes; nullopt when it cannot be opened or the read fails, which callers turn
// into exit code 5. An empty file gives an empty string, not nullopt.
std::optional<std::string> ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

// "2026-27" for the year ending 30 June 2027.
std::string YearLabel(int yearEnd) {
    // Worked: yearEnd 2027 gives before 2026 and tail 27, so "2026-27"; yearEnd 2001 gives tail 1,
    // padded to "2000-01".
    const int before = yearEnd - 1;
    const int tail = yearEnd % 100;
    return std::to_string(before) + "-" + (tail < 10 ? "0" : "") + std::to_string(tail);
}

// ---- data build-tax-scales ------------------------------------------------------

int BuildTaxScales(const SessionState& session, const std::vector<std::string>& sources) {
    // Exit codes follow kDataHelp: 2 for no sources or an unrecognised file name, 3 for contents,
    // 5 for files. Every result is written to the user data folder, so the session must name one.
    if (sources.empty()) return Fail(2, "data build-tax-scales needs one or more SOURCE.csv files");
    if (session.userDataDirectory.empty()) return Fail(5, "there is no user data folder to write to");
    const DataFolders folders = DataFoldersOf(session);
    // The new text of each file, made from the file in use.
    std::map<TaxFileKind, std::string> files;
    // Schedule 1 tables given on this same command line, keyed by year end; the first loop fills
    // it completely, so a loan file can take scale 4 from a Schedule 1 file listed after it.
    std::map<int, PublishedTaxTable> schedule1;  // by year, for scale 4 of the loan files
    struct Source {
        std::string path;
        PublishedTaxTableName name;
        PublishedTaxTable table;
    };
    std::vector<Source> read;
    // First pass: every source is named, read and parsed before anything is written, so one bad
    // source stops the command with no file changed.
    for (const std::string& path : sources) {
        const auto name = PublishedTaxTableNameOf(fs::path(path).filename().string());
        if (!name) {
            return Fail(2, path +
                               ": the name says neither schedule nor year (schedule1_YYYY.csv, "
                               "schedule8_YYYY.csv, schedule8_YYYY_help.csv, _sfss.csv or _help_sfss.csv)");
        }
        const auto text = ReadText(path);
        if (!text) return Fail(5, "cannot read " + path);
        std::string error;
        const auto table = ParsePublishedTaxTable(*text, &error);
        if (!table) return Fail(3, path + ": " + error);
        // A name whose first kind is Plain is a Schedule 1 source; its table is kept for the loan
        // files of the same year.
        if (name->kinds.front() == TaxFileKind::Plain) schedule1[name->taxYear] = *table;
        read.push_back({path, *name, *table});
    }
    for (Source& source : read) {
        // One source can fill several files (all the kinds its name gives), each starting from its
        // own copy of the parsed table.
        for (TaxFileKind kind : source.name.kinds) {
            PublishedTaxTable table = source.table;
            const int year = source.name.taxYear;
            // Loan files take scale 4 from Schedule 1 of the same year: first from a Schedule 1
            // source given here, else from the first row of scale 4 of the plain file in use when
            // that loads as Good; otherwise the source's own scale 4, if any, stays.
            if (kind != TaxFileKind::Plain) {
                if (const auto plain = schedule1.find(year);
                    plain != schedule1.end() && plain->second.scales.count(4) != 0) {
                    table.scales[4] = plain->second.scales.at(4);
                } else {
                    const TaxScaleLoad load = LoadTaxScales(folders, TaxFileKind::Plain, year, session.dataFiles.get());
                    if (load.status == TaxFileStatus::Good && load.tables.Scale(4).rowCount > 0)
                        table.scales[4] = {load.tables.Scale(4).rows[0]};
                }
            }
            // Each file's text is read once, from the copy ChooseTaxFile picks, and any refusal of
            // the user's copy is reported. Later sources of the same kind edit the text already in
            // the map, so several years can go into one file in one run.
            if (!files.count(kind)) {
                const DataFileChoice choice = ChooseTaxFile(folders, kind, session.dataFiles.get());
                if (!choice.refused.empty()) std::cerr << "kaltor-cli: " << Cp1252ToUtf8(choice.refused) << "\n";
                const auto current = ReadText(choice.path);
                if (!current) return Fail(5, "cannot read " + choice.path.string());
                files[kind] = *current;
            }
            std::string error;
            // The year's block is made and set into the file's text, replacing that year or adding
            // it after the last; an error from either names the source and gives exit 3.
            const auto block = TaxYearBlockText(table, kind, year, &error);
            if (!block) return Fail(3, source.path + ": " + error);
            auto updated = TaxFileWithYear(files[kind], kind, year, *block, &error);
            if (!updated) return Fail(3, source.path + ": " + error);
            files[kind] = *updated;
        }
    }
    std::error_code ec;
    fs::create_directories(session.userDataDirectory, ec);
    // Kinds are handled one at a time in the map's order, so a problem found with a later kind
    // stops the command after earlier kinds have already been written.
    for (const auto& [kind, text] : files) {
        const fs::path target = fs::path(session.userDataDirectory) / TaxFileName(kind);
        // What is written is read back by the rules every copy is held to before it replaces one.
        const fs::path check = fs::path(session.userDataDirectory) / (std::string(".") + TaxFileName(kind) + ".check");
        {
            // The probe stream is closed at the end of this block, so the text is on disk before
            // ParseTaxScaleFile reads it back.
            std::ofstream probe(check, std::ios::binary);
            probe << text;
        }
        // An empty problem string means the text passes the checks; the probe is removed either
        // way before the result is acted on.
        const std::string problem = TaxScaleFileProblem(ParseTaxScaleFile(check, kind), kind);
        fs::remove(check, ec);
        if (!problem.empty()) return Fail(3, std::string(TaxFileName(kind)) + " would not be usable: " + problem);
        SafeOutput out;
        // A failure to open or to commit both give exit 5 with SafeOutput's own error text.
        if (!out.Open(target)) return Fail(5, "cannot write " + target.string() + ": " + out.Error());
        out.Stream() << text;
        if (!out.Commit()) return Fail(5, "cannot write " + target.string() + ": " + out.Error());
        // The written file is parsed again to report its last year: the kind's first year plus the
        // number of entries less one, e.g. a first year of 2001 with 27 entries reports 2027.
        const TaxScaleFile written = ParseTaxScaleFile(target, kind);
        std::cout << "wrote " << target.string() << ": tax years to 30 June "
                  << (TaxFileFirstYear(kind) + static_cast<int>(written.scalesWithFigures.size()) - 1) << "\n";
    }
    std::cout.flush();
    // Exit 5 when writing to standard output failed, so lost output is not reported as success.
    return std::cout ? 0 : 5;
}

// ---- data: the tables and their sources ------------------------------------------

// The rows of the first table after a heading of data/SOURCES.md that starts with
// `heading`: the cells of each row.
std::vector<std::vector<std::string>> SourceTable(const std::string& sources, const std::string& heading) {
    // inSection turns on at a line starting with heading and off at the next "## " line; inTable
    // marks that the section's first table has begun, and any heading or non-table line after it
    // ends the scan, so only that table is returned.
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(sources);
    std::string line;
    bool inSection = false;
    bool inTable = false;
    while (std::getline(in, line)) {
        // CRLF line endings lose the carriage return, so a row's closing '|' is still its last
        // character.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A "## " line always closes a section; a line starting with heading opens one only while
        // no table has begun, since heading need not start with "##".
        if (line.rfind("## ", 0) == 0 || (!inTable && line.rfind(heading, 0) == 0)) {
            if (inTable) break;
            inSection = line.rfind(heading, 0) == 0;
            continue;
        }
        if (!inSection) continue;
        if (line.rfind("|", 0) != 0) {
            if (inTable) break;
            continue;
        }
        inTable = true;
        std::vector<std::string> cells;
        std::string cell;
        // Cells are split after the leading '|': each '|' closes a cell, trimmed of spaces, and
        // text after the last '|' is dropped. "| 2008 | a |" gives the cells "2008" and "a".
        for (std::size_t i = 1; i < line.size(); ++i) {
            if (line[i] == '|') {
                const auto first = cell.find_first_not_of(' ');
                const auto last = cell.find_last_not_of(' ');
                cells.push_back(first == std::string::npos ? std::string() : cell.substr(first, last - first + 1));
                cell.clear();
            } else {
                cell += line[i];
            }
        }
        // The separator row under the header is recognised by "---" in its first cell and skipped.
        if (!cells.empty() && cells[0].find("---") == std::string::npos) rows.push_back(cells);
    }
    // The first row kept is the header; an empty result means the heading or its table was not
    // found, including when SOURCES.md could not be read.
    if (!rows.empty()) rows.erase(rows.begin());  // the header row
    return rows;
}

// The years ending 30 June a cell of a source table names: "2008 (2007-08)", "2022 to
// 2024", "2000-01, 2001-02", "2004-05 to 2006-07", "1999 to 2018".
std::vector<int> YearsOfCell(const std::string& cell) {
    std::vector<int> years;
    std::vector<int> found;  // each year named, in order, with "to" marking ranges
    std::vector<bool> rangeAfter;
    std::size_t i = 0;
    // Trace for "2004-05 to 2006-07": 2004 followed by "-05" becomes 2005, followed by " to ",
    // then 2006-07 becomes 2007, and the range gives 2005, 2006 and 2007. Text in parentheses is
    // skipped, so "2008 (2007-08)" yields 2008 once.
    while (i < cell.size()) {
        if (cell[i] == '(') {
            const auto close = cell.find(')', i);
            i = close == std::string::npos ? cell.size() : close + 1;
            continue;
        }
        if (std::isdigit(static_cast<unsigned char>(cell[i])) && i + 4 <= cell.size() &&
            std::all_of(cell.begin() + static_cast<long>(i), cell.begin() + static_cast<long>(i + 4),
                        [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
            int year = std::stoi(cell.substr(i, 4));
            i += 4;
            if (i + 3 <= cell.size() && cell[i] == '-' && std::isdigit(static_cast<unsigned char>(cell[i + 1])) &&
                std::isdigit(static_cast<unsigned char>(cell[i + 2]))) {
                ++year;  // "2007-08": the year ending in 2008
                i += 3;
            }
            found.push_back(year);
            // Only " to " right after a year marks a range; a comma or any other text between
            // years leaves them as single years.
            rangeAfter.push_back(cell.compare(i, 4, " to ") == 0);
            continue;
        }
        ++i;
    }
    for (std::size_t k = 0; k < found.size(); ++k) {
        // A range needs a following year, and ++k consumes that end year; a "to" with no year
        // after it leaves the year single.
        if (rangeAfter[k] && k + 1 < found.size()) {
            for (int y = found[k]; y <= found[k + 1]; ++y) years.push_back(y);
            ++k;
        } else {
            years.push_back(found[k]);
        }
    }
    return years;
}

// One table of the listing. present means the file was found and loaded (shown as "readable" in
// JSON); years are those with figures; choice.own is set at the end of ListTables.
struct TableListing {
    std::string name;
    std::string subject;
    DataFileChoice choice;
    bool present = true;
    std::vector<int> years;
    std::map<int, std::string> sources;  // by year
    std::vector<std::string> notes;      // sources not by year
};

// The source column of a row: the last cell, or the one before it when that is empty.
std::string SourceOfRow(const std::vector<std::string>& row, std::size_t column) {
    // The given column when it has text, else the last non-empty cell scanning back, never the
    // first cell, which holds the years; empty when every other cell is empty.
    if (column < row.size() && !row[column].empty()) return row[column];
    for (std::size_t c = row.size(); c-- > 1;) {
        if (!row[c].empty()) return row[c];
    }
    return {};
}

// Each year named in a row's first cell gets that row's source; "same" takes the second cell's
// source instead. A year named again in a later row takes the later row's source.
void FillSources(TableListing& table, const std::vector<std::vector<std::string>>& rows, std::size_t column) {
    for (const auto& row : rows) {
        if (row.empty()) continue;
        for (int year : YearsOfCell(row[0])) {
            std::string source = SourceOfRow(row, column);
            if (source == "same") source = SourceOfRow(row, 1);
            table.sources[year] = source;
        }
    }
}

std::vector<TableListing> ListTables(const SessionState& session) {
    const DataFolders folders = DataFoldersOf(session);
    // SOURCES.md is read only from the program folder, never from the user's; a missing file gives
    // empty text and so no recorded sources.
    const std::string sources =
        ReadText(FindDataFile(DataFolders(folders.program), "SOURCES.md")).value_or(std::string());
    std::vector<TableListing> tables;

    const TaxScaleCoverage coverage = ReadTaxScaleCoverage(folders, session.dataFiles.get());
    const auto plainRows = SourceTable(sources, "PPTAX.DAT (no study loan");
    const auto loanRows = SourceTable(sources, "PPTAXH.DAT (HELP/HECS debt)");
    for (TaxFileKind kind : {TaxFileKind::Plain, TaxFileKind::Hecs, TaxFileKind::Sfss, TaxFileKind::HecsAndSfss}) {
        TableListing table;
        table.name = TaxFileName(kind);
        table.subject = DataFileSubject(table.name);
        table.choice = ChooseTaxFile(folders, kind, session.dataFiles.get());
        // coverage.files is indexed by the kind's enum value, so TaxFileKind's order has to match
        // the order of the coverage array.
        const TaxFileCoverage& file = coverage.files[static_cast<std::size_t>(kind)];
        table.present = file.status != TaxFileStatus::Missing;
        // Entry i stands for year firstYear + i and is listed only when it has figures: firstYear
        // 2000 with entries 0, 1, 1 lists 2001 and 2002.
        for (std::size_t i = 0; i < file.scalesWithFigures.size(); ++i) {
            if (file.scalesWithFigures[i] != 0) table.years.push_back(file.firstYear + static_cast<int>(i));
        }
        // Schedule 1 sources are in column 2 of their table; the loan table has one source column
        // per file: 1 for HELP, 2 for SFSS, 3 for both.
        if (kind == TaxFileKind::Plain)
            FillSources(table, plainRows, 2);
        else
            FillSources(table, loanRows,
                        static_cast<std::size_t>(kind == TaxFileKind::Hecs   ? 1
                                                 : kind == TaxFileKind::Sfss ? 2
                                                                             : 3));
        tables.push_back(table);
    }

    {
        TableListing table;
        table.name = kCarLimitFileName;
        table.subject = DataFileSubject(table.name);
        const fs::path path = CarLimitFilePath(folders);
        table.choice.path = path;
        std::string error;
        const auto limits = CarLimitTable::Load(path, &error);
        // A load failure only clears present; the error text is not shown in the listing.
        table.present = limits.has_value();
        if (limits)
            for (const auto& [year, limit] : limits->Limits()) table.years.push_back(year);
        FillSources(table, SourceTable(sources, "## Car depreciation cost limit"), 2);
        tables.push_back(table);
    }
    {
        TableListing table;
        table.name = kBenchmarkRatesFileName;
        table.subject = DataFileSubject(table.name);
        const fs::path path = BenchmarkRatesPath(folders.user, folders.program);
        table.choice.path = path;
        const BenchmarkRatesLoad load = LoadBenchmarkRates(path);
        table.present = load.table.has_value();
        if (load.table) {
            for (const BenchmarkRate& rate : load.table->Rates()) {
                table.years.push_back(rate.yearEnd);
                // Benchmark rate sources come from the rate file itself, not SOURCES.md, with
                // estimated rates marked as such.
                table.sources[rate.yearEnd] = (rate.estimated ? "estimated; " : "") + rate.source;
            }
        }
        tables.push_back(table);
    }
    {
        TableListing table;
        table.name = kCpiFileName;
        table.subject = DataFileSubject(table.name);
        const fs::path path = CpiFileToRead(folders.program, folders.user);
        table.choice.path = path;
        CpiTable cpi{};
        table.present = LoadCpiTable(path, cpi).Ok();
        // The CPI and pension tables list no years; their sources go in as notes, one per row of
        // their SOURCES.md table.
        for (const auto& row : SourceTable(sources, "## CPI table")) {
            if (row.size() >= 3) table.notes.push_back(row[0] + ": " + SourceOfRow(row, 2));
        }
        tables.push_back(table);
    }
    {
        TableListing table;
        // This table has no file, so choice.path stays empty: it gets no file line in text, null
        // in JSON, and is skipped when own is set.
        table.name = "pension valuation factors";
        table.subject = "held in the program";
        for (const auto& row : SourceTable(sources, "## Allocated pension limits")) {
            if (row.size() >= 4) table.notes.push_back(row[0] + ": " + row[3]);
        }
        tables.push_back(table);
    }
    // Which copy is the user's: the one found in the user data folder.
    for (TableListing& table : tables) {
        if (table.choice.path.empty() || folders.user.empty()) continue;
        std::error_code ec;
        // own holds when the chosen file's folder is the user data folder; an error from
        // equivalent, such as a missing folder, leaves own false.
        table.choice.own = fs::equivalent(table.choice.path.parent_path(), folders.user, ec);
    }
    return tables;
}

std::string SourceOfYear(const TableListing& table, int year) {
    const auto found = table.sources.find(year);
    if (found != table.sources.end() && !found->second.empty()) return found->second;
    // A recorded non-empty source wins; otherwise the note depends on whether the file in use is
    // the user's copy.
    return table.choice.own ? "your own copy (not a shipped figure)" : "no source recorded";
}

int ListData(const SessionState& session, bool json) {
    const DataFileUses uses;
    const std::vector<TableListing> tables = ListTables(session);
    // uses is constructed before the tables are listed and its refusals are read only afterwards,
    // once every file has been chosen.
    const std::vector<std::string> refusals = uses.Refusals();
    if (json) {
        Json out = Json::object();
        out["tables"] = Json::array();
        for (const TableListing& table : tables) {
            Json item = Json::object();
            item["name"] = table.name;
            item["subject"] = table.subject;
            // A null file marks a table held in the program rather than read from a file.
            item["file"] = table.choice.path.empty() ? Json(nullptr) : Json(table.choice.path.string());
            item["own"] = table.choice.own;
            item["readable"] = table.present;
            item["years"] = Json::array();
            for (int year : table.years)
                item["years"].push_back(
                    {{"year", year}, {"label", YearLabel(year)}, {"source", SourceOfYear(table, year)}});
            item["sources"] = Json::array();
            for (const std::string& note : table.notes) item["sources"].push_back(note);
            out["tables"].push_back(item);
        }
        out["refused"] = Json::array();
        // Refusal texts are converted from Windows-1252 to UTF-8, in both the JSON and the text
        // output.
        for (const std::string& refusal : refusals) out["refused"].push_back(Cp1252ToUtf8(refusal));
        std::cout << out.dump(2) << "\n";
    } else {
        for (const std::string& refusal : refusals) std::cout << "Refused: " << Cp1252ToUtf8(refusal) << "\n\n";
        for (const TableListing& table : tables) {
            std::cout << table.name << " (" << table.subject << ")\n";
            if (!table.choice.path.empty()) {
                std::cout << "  file: " << table.choice.path.string()
                          << (table.choice.own ? " (your own copy)" : " (shipped)")
                          << (table.present ? "" : " - cannot be read") << "\n";
            }
            if (!table.years.empty()) {
                std::vector<int> years(table.years);
                std::cout << "  years: " << CoveredYearsText(years) << "\n";
                for (int year : table.years)
                    std::cout << "  " << YearLabel(year) << ": " << SourceOfYear(table, year) << "\n";
            }
            for (const std::string& note : table.notes) std::cout << "  " << note << "\n";
            std::cout << "\n";
        }
    }
    std::cout.flush();
    // Exit 5 when writing to standard output failed.
    return std::cout ? 0 : 5;
}

}  // namespace

int DataCommand(const SessionState& session, const std::vector<std::string>& args) {
    // args[0] is "data"; build-tax-scales gets every word after it as a source path, so no options
    // can follow it.
    if (args.size() >= 2 && args[1] == "build-tax-scales")
        return BuildTaxScales(session, std::vector<std::string>(args.begin() + 2, args.end()));
    bool json = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        // --format takes json or text, and the last one given wins; any other word, or --format
        // without one of those values, is a usage error shown with the full help.
        if (args[i] == "--format" && i + 1 < args.size() && (args[i + 1] == "json" || args[i + 1] == "text")) {
            json = args[++i] == "json";
        } else {
            return Fail(2, "data takes --format json, or build-tax-scales SOURCE.csv...\n" + std::string(kDataHelp));
        }
    }
    return ListData(session, json);
}

}  // namespace kaltor

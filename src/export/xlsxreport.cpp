/*
 * Turns a report's collected tables into an .xlsx workbook with libxlsxwriter, one worksheet per
 * table, and writes it to a file. WriteReportXlsxFile collects the tables from the engine,
 * ReportTablesXlsx builds the workbook in a scratch folder and reads its bytes back, and
 * SafeOutput writes and commits those bytes. Each sheet repeats the report heading, then a bold
 * header row and the rows. Number formats are shared through one Formats cache per workbook, and
 * column widths are estimated from the length of what is shown. The first library error stops
 * adding sheets, but the workbook is still closed.
 */
#include "export/xlsxreport.h"

#include <stdlib.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "report/reportengine.h"
#include "shell/codepage.h"
#include "shell/numbers.h"
#include "shell/safeoutput.h"

namespace kaltor {

namespace fs = std::filesystem;

namespace {

// Applied to the bytes of the UTF-8 name, so a name with multibyte characters is cut shorter.
constexpr std::size_t kMaxSheetName = 31;
constexpr double kMaxColumnWidth = 60;

// Byte by byte; used to compare sheet names without regard to case.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Characters shown, not bytes: a UTF-8 continuation byte adds none.
std::size_t ShownLength(const std::string& utf8) {
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The characters a number takes in its cell's format.
std::size_t NumberLength(const ReportCell& cell) {
    const int decimals = cell.kind == CellKind::Count ? 0 : cell.decimals;
    char text[64];
    // Example: Money 1234567.891 with 2 decimals prints "1234567.89", so whole is 7 and length 10,
    // plus (7-1)/3 = 2 separators gives 12. A negative number adds 1 for the minus sign, which
    // fabs keeps out of the text.
    std::snprintf(text, sizeof text, "%.*f", decimals, std::fabs(cell.number));
    const std::size_t whole = std::strcspn(text, ".");
    std::size_t length = std::strlen(text) + (cell.number < 0 ? 1 : 0);
    if (cell.kind == CellKind::Money) length += (whole - 1) / 3;  // thousands separators
    // One more for the "%" sign.
    if (cell.kind == CellKind::Percent) length += 1;
    return length;
}

// The number formats of the cells, each made once, plain and bold.
class Formats {
public:
    explicit Formats(lxw_workbook* book) : book_(book) {}

    // Returns nullptr for plain text and empty cells, leaving the library default. The map key is
    // the pattern plus "|b" when bold, so plain and bold forms of one pattern are separate
    // formats, and all bold text cells share the "|b" format.
    lxw_format* For(const ReportCell& cell, bool bold) {
        std::string pattern;
        switch (cell.kind) {
        case CellKind::Empty:
        case CellKind::Text: break;
        case CellKind::Date: pattern = "dd/mm/yyyy"; break;
        case CellKind::Count: pattern = "0"; break;
        case CellKind::Money: pattern = "#,##0" + Decimals(cell.decimals); break;
        // WriteCell divides the number by 100 and the "%" format multiplies by 100 when shown, so
        // 12.5 appears as 12.5%.
        case CellKind::Percent: pattern = "0" + Decimals(cell.decimals) + "%"; break;
        case CellKind::Number: pattern = "0" + Decimals(cell.decimals); break;
        }
        if (pattern.empty() && !bold) return nullptr;
        // A reference into the map, so a newly made format is stored under its key.
        lxw_format*& format = made_[pattern + (bold ? "|b" : "")];
        if (!format) {
            // Formats belong to the workbook and are freed when it closes; the map holds only
            // pointers and must not be used after that.
            format = workbook_add_format(book_);
            if (!pattern.empty()) format_set_num_format(format, pattern.c_str());
            if (bold) format_set_bold(format);
        }
        return format;
    }

private:
    static std::string Decimals(int decimals) { return decimals > 0 ? "." + std::string(decimals, '0') : ""; }

    lxw_workbook* book_;
    std::map<std::string, lxw_format*> made_;
};

class SheetWriter {
public:
    SheetWriter(lxw_worksheet* sheet, Formats& formats) : sheet_(sheet), formats_(formats) {}

    void Write(const ReportTable& table, const std::vector<std::string>& heading) {
        // Every column starts 8 wide and only ever widens.
        widths_.assign(table.columns.size(), 8);
        lxw_row_t row = 0;
        // A Text cell has no pattern, so this is the shared plain bold format.
        lxw_format* bold = formats_.For(ReportCell::Text(""), true);
        for (const std::string& line : heading) {
            const std::string text = Cp1252ToUtf8(line);
            // An empty heading line still takes a row, so the heading keeps its spacing.
            if (!text.empty()) Check(worksheet_write_string(sheet_, row, 0, text.c_str(), nullptr));
            ++row;
        }
        if (!heading.empty()) ++row;  // a blank row before the table
        const lxw_row_t headerRow = row;
        for (std::size_t c = 0; c < table.columns.size(); ++c) {
            const std::string name = Cp1252ToUtf8(table.columns[c].name);
            Check(worksheet_write_string(sheet_, row, Column(c), name.c_str(), bold));
            Widen(c, ShownLength(name));
        }
        ++row;
        for (const ReportRow& line : table.rows) {
            // Cells beyond the table's columns are dropped; a row with fewer cells leaves the rest
            // blank.
            for (std::size_t c = 0; c < line.cells.size() && c < table.columns.size(); ++c) {
                WriteCell(row, c, line.cells[c], line.total);
            }
            ++row;
        }
        for (std::size_t c = 0; c < widths_.size(); ++c) {
            Check(
                worksheet_set_column(sheet_, Column(c), Column(c), std::min(widths_[c] + 2, kMaxColumnWidth), nullptr));
        }
        // Freezes every row through the column names, so the heading and the names stay in view
        // while scrolling.
        worksheet_freeze_panes(sheet_, headerRow + 1, 0);
    }

    lxw_error Error() const { return error_; }

private:
    static lxw_col_t Column(std::size_t c) { return static_cast<lxw_col_t>(c); }

    // Only the first error is kept; later writes still run but are not reported.
    void Check(lxw_error error) {
        if (error != LXW_NO_ERROR && error_ == LXW_NO_ERROR) error_ = error;
    }

    void Widen(std::size_t c, std::size_t length) { widths_[c] = std::max(widths_[c], static_cast<double>(length)); }

    void WriteCell(lxw_row_t row, std::size_t c, const ReportCell& cell, bool total) {
        lxw_format* format = formats_.For(cell, total);
        switch (cell.kind) {
        case CellKind::Empty:
            // Blank cells are written only on total rows, so the bold format covers the whole row.
            if (total) Check(worksheet_write_blank(sheet_, row, Column(c), format));
            return;
        case CellKind::Text: {
            const std::string text = Cp1252ToUtf8(cell.text);
            if (!text.empty()) Check(worksheet_write_string(sheet_, row, Column(c), text.c_str(), format));
            Widen(c, ShownLength(text));
            return;
        }
        case CellKind::Date: {
            lxw_datetime date{cell.date.year, cell.date.month, cell.date.day, 0, 0, 0};
            Check(worksheet_write_datetime(sheet_, row, Column(c), &date, format));
            // The length of a date shown as dd/mm/yyyy.
            Widen(c, 10);
            return;
        }
        case CellKind::Percent:
            Check(worksheet_write_number(sheet_, row, Column(c), cell.number / 100, format));
            Widen(c, NumberLength(cell));
            return;
        case CellKind::Money:
        case CellKind::Count:
        case CellKind::Number:
            Check(worksheet_write_number(sheet_, row, Column(c), cell.number, format));
            Widen(c, NumberLength(cell));
            return;
        }
    }

    lxw_worksheet* sheet_;
    Formats& formats_;
    std::vector<double> widths_;
    lxw_error error_ = LXW_NO_ERROR;
};

// A private folder for the workbook while it is made, removed with all in it.
class ScratchFolder {
public:
    ScratchFolder() {
        const char* base = std::getenv("TMPDIR");
        // TMPDIR is used when it is set and not empty, otherwise /tmp; mkdtemp replaces the XXXXXX
        // and creates the folder.
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/kaltor-xlsx-XXXXXX";
        if (char* made = ::mkdtemp(pattern.data())) {
            path_ = made;
        } else {
            // On failure the path stays empty, which the caller checks before using the folder.
            error_ = std::strerror(errno);
        }
    }
    ~ScratchFolder() {
        std::error_code ec;
        // Removes the workbook and the library's temporary files together.
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const fs::path& Path() const { return path_; }
    const std::string& Error() const { return error_; }

private:
    fs::path path_;
    std::string error_;
};

}  // namespace

// Forbidden characters become spaces, apostrophes at either end are stripped, an empty result
// becomes "Table", and the name is cut to fit. A name already taken, compared without case, gets "
// (2)", then " (3)" and so on: "Loans" taken once gives "Loans (2)".
std::string SheetName(const std::string& tableName, const std::vector<std::string>& taken) {
    std::string base;
    for (char c : Cp1252ToUtf8(tableName)) base += std::strchr("[]:*?/\\", c) ? ' ' : c;
    // Nor may it begin or end with an apostrophe.
    base = Trim(base);
    while (!base.empty() && (base.front() == '\'' || base.back() == '\'')) {
        // Removes an apostrophe from the front if there is one, otherwise from the back, then
        // trims again, until neither end has one.
        base.erase(base.front() == '\'' ? 0 : base.size() - 1, 1);
        base = Trim(base);
    }
    if (base.empty()) base = "Table";
    const auto cut = [](std::string text, std::size_t length) {
        if (text.size() <= length) return text;
        text.resize(length);
        while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
        if (!text.empty() && (static_cast<unsigned char>(text.back()) & 0x80)) text.pop_back();  // a cut lead byte
        return Trim(text);
    };
    const auto free = [&](const std::string& name) {
        return std::none_of(taken.begin(), taken.end(), [&](const std::string& t) { return Lower(t) == Lower(name); });
    };
    std::string name = cut(base, kMaxSheetName);
    for (int n = 2; !free(name); ++n) {
        const std::string suffix = " (" + std::to_string(n) + ")";
        // The suffix's length is taken from the limit, so the suffixed name still fits in 31
        // bytes.
        name = cut(base, kMaxSheetName - suffix.size()) + suffix;
    }
    return name;
}

bool ReportTablesXlsx(const ReportTables& tables, std::string& bytes, std::string* error) {
    const auto fail = [error](const std::string& reason) {
        if (error) *error = reason;
        return false;
    };
    if (tables.tables.empty()) return fail("The report has no table to write");
    ScratchFolder scratch;
    if (scratch.Path().empty()) return fail("no temporary folder for the workbook: " + scratch.Error());
    const std::string file = (scratch.Path() / "report.xlsx").string();
    std::string tmpdir = scratch.Path().string();
    lxw_workbook_options options{};
    // The library's own temporary files go into the same scratch folder and are removed with it;
    // tmpdir must outlive the workbook because only its pointer is passed.
    options.tmpdir = tmpdir.data();
    lxw_workbook* book = workbook_new_opt(file.c_str(), &options);
    if (!book) return fail("the workbook could not be started");

    Formats formats(book);
    std::vector<std::string> names;
    lxw_error failed = LXW_NO_ERROR;
    for (const ReportTable& table : tables.tables) {
        // Earlier names are passed in so each sheet's name differs from those before it.
        names.push_back(SheetName(table.name, names));
        lxw_worksheet* sheet = workbook_add_worksheet(book, names.back().c_str());
        if (!sheet) {
            failed = LXW_ERROR_MEMORY_MALLOC_FAILED;
            break;
        }
        SheetWriter writer(sheet, formats);
        writer.Write(table, tables.heading);
        if (writer.Error() != LXW_NO_ERROR) {
            failed = writer.Error();
            break;
        }
    }
    const lxw_error closed = workbook_close(book);  // frees the workbook whatever happened
    // A sheet error is reported ahead of a close error.
    if (failed != LXW_NO_ERROR) return fail(std::string("the workbook could not be made: ") + lxw_strerror(failed));
    if (closed != LXW_NO_ERROR) {
        return fail(std::string("the workbook could not be written: ") + lxw_strerror(closed));
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream read;
    read << in.rdbuf();
    // An empty file counts as a failure, as does a failed read.
    if (!in || read.str().empty()) return fail("the workbook could not be read back from " + tmpdir);
    bytes = read.str();
    return true;
}

bool WriteReportXlsxFile(ReportEngine& engine, const fs::path& path, std::string* error) {
    SafeOutput file;
    // The output is opened first, so a path that cannot be written fails before any tables are
    // collected.
    if (!file.Open(path)) {
        if (error) *error = file.Error();
        return false;
    }
    ReportTables tables;
    std::string bytes;
    if (!CollectReportTables(engine, tables, error) || !ReportTablesXlsx(tables, bytes, error)) {
        file.Discard();
        return false;
    }
    if (!file.Write(bytes) || !file.Commit()) {
        const std::string reason = file.Error();
        file.Discard();
        // SafeOutput's own message is used when it has one, otherwise a message naming the path.
        if (error) *error = reason.empty() ? "Could not write " + path.string() : reason;
        return false;
    }
    return true;
}

}  // namespace kaltor

/*
 * Turns the CPI window's grid cells into text and typed text into table entries. Column 0 is the
 * year, counted from CpiTable::kFirstYear, and takes no input; columns 1 to 4 are quarters 1 to 4
 * of year index row + 1. Both directions check the row and column through CheckGridIndex before
 * touching the table. They then go through CpiFigure and SetCpiFigure, so the x 100 storage rule
 * stays in cpitable.
 */
#include "cgt/cpientry.h"

#include "shell/numbers.h"

namespace kaltor {

namespace {

struct CpiColumn {
    const char* caption;
    const char* key;
};

constexpr CpiColumn kColumns[kCpiGridColumns] = {
    {"Year", "year"},
    {"March Quarter", "march"},
    {"June Quarter", "june"},
    {"Sept Quarter", "september"},
    {"Dec Quarter", "december"},
};

// The index is checked before the array access, so a bad column raises GridRangeError instead of
// reading past kColumns.
const CpiColumn& Column(int column) {
    CheckGridIndex(column, kCpiGridColumns, "column");
    return kColumns[column];
}

}  // namespace

const FieldSpec& CpiFigureField() {
    static const FieldSpec field = [] {
        FieldSpec figure{.key = "figure",
                         .type = FieldType::Number,
                         .width = 8,
                         .keyKind = KeyKind::Decimal,
                         .meaning = "CPI figure of a quarter"};
        // Below, only the box's width limits a figure.
        figure.range = FieldRange{figure.Low(), kMaxCpiFigure};
        return figure;
    }();
    return field;
}

const char* CpiColumnCaption(int column) { return Column(column).caption; }
const char* CpiColumnKey(int column) { return Column(column).key; }

std::string CpiCellText(const CpiTable& table, int row, int column) {
    CheckGridIndex(row, kCpiGridRows, "row");
    // Called only for its range check on the column; the caption it returns is not used.
    Column(column);
    // Row 0 shows "1950" and row 98 shows "2048".
    if (column == 0) return std::to_string(CpiTable::kFirstYear + row);
    // Grid rows start at 0 but year indexes start at 1. The column number is the quarter number
    // because the year takes column 0.
    return PlainNumber(CpiFigure(table, row + 1, column));
}

CellOutcome TypeCpiCell(CpiTable& table, int row, int column, const std::string& text, CellEntry entry) {
    CheckGridIndex(row, kCpiGridRows, "row");
    const CpiColumn& target = Column(column);
    // The year cell is refused with an empty message and the cursor stays.
    if (column == 0) return {Problem::Refusal("", target.key), CellMove::Stay};
    const double figure = LeadingNumber(text);
    if (std::optional<std::string> refused = CheckCpiFigure(figure)) {
        return {Problem::Refusal(*refused, target.key), CellMove::Stay};
    }
    SetCpiFigure(table, row + 1, column, figure);
    CellOutcome outcome;
    // Only Enter moves the cursor. Any other entry stores the figure and returns the outcome as
    // default-constructed.
    if (entry != CellEntry::Enter) return outcome;
    // On the last row, a figure typed into December with Enter sets no move, so the cursor stays.
    if (column < kCpiGridColumns - 1) {
        outcome.move = CellMove::NextColumn;
    } else if (row + 1 < kCpiGridRows) {
        outcome.move = CellMove::NextRowFirstColumn;
    }
    return outcome;
}

}  // namespace kaltor

#pragma once
// What the table windows (the variable loans, Division 7A, capital gains, the column
// adder) share about the rows behind their grids. Each keeps its rows as a typed
// std::vector of its own row record; a cell's rule says what a typed text does to a
// row and where Enter leaves the cursor.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace kaltor {

// How a typed cell reached its rule.
enum class CellEntry {
    Enter,  // the user pressed Enter in the cell
    Leave,  // the user typed in the cell and left it another way (Tab, arrows, the mouse)
};

// Where Enter leaves the cursor, from the cell that took it.
enum class CellMove {
    Stay,
    NextColumn,
    NextRow,             // the same column of the next row
    NextRowFirstColumn,  // the first column of the next row
    FirstColumn,         // the first column of the same row
};

// The error number shown for a row or column outside a table ("Subscript out of range").
constexpr int kOutOfRangeErrorNumber = 9;

// A row or column outside the table was written or read by index: a fault of the caller,
// never a silent no-op.
class GridRangeError : public std::out_of_range {
public:
    GridRangeError(long index, std::size_t size, const std::string& what);
    long Index() const { return index_; }
    std::size_t Size() const { return size_; }

private:
    long index_;
    std::size_t size_;
};

// Throws GridRangeError naming `what` ("row", "column") when index lies outside 0..size-1.
void CheckGridIndex(long index, std::size_t size, const char* what);

// The row at index; GridRangeError when there is none.
template <class Row>
Row& GridRow(std::vector<Row>& rows, long index) {
    CheckGridIndex(index, rows.size(), "row");
    return rows[static_cast<std::size_t>(index)];
}

template <class Row>
const Row& GridRow(const std::vector<Row>& rows, long index) {
    CheckGridIndex(index, rows.size(), "row");
    return rows[static_cast<std::size_t>(index)];
}

// Opens an empty row at `at`: rows at..last move down by one and the row after `last`
// is overwritten. GridRangeError when `at` or last + 1 lies outside the rows.
template <class Row>
void OpenGridRow(std::vector<Row>& rows, long at, long last) {
    CheckGridIndex(at, rows.size(), "row");
    CheckGridIndex(last + 1, rows.size(), "row");
    for (long from = last; from >= at; --from) {
        rows[static_cast<std::size_t>(from + 1)] = rows[static_cast<std::size_t>(from)];
    }
    rows[static_cast<std::size_t>(at)] = Row{};
}

// Closes the row at `at`: rows below it up to `last` move up by one and row `last` is
// emptied. GridRangeError when `at` or `last` lies outside the rows.
template <class Row>
void CloseGridRow(std::vector<Row>& rows, long at, long last) {
    CheckGridIndex(at, rows.size(), "row");
    CheckGridIndex(last, rows.size(), "row");
    for (long to = at; to < last; ++to) {
        rows[static_cast<std::size_t>(to)] = rows[static_cast<std::size_t>(to + 1)];
    }
    rows[static_cast<std::size_t>(last)] = Row{};
}

}  // namespace kaltor

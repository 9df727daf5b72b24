#pragma once
#include <string>
#include <vector>

namespace kaltor {

// The two-dimensional table behind the grid windows: each cell is empty, a text
// or a number (numbers are kept as the text the user's value gives).
struct GridCell {
    enum class Kind { Empty, Text, Number } kind = Kind::Empty;
    std::string text;
    double number = 0;

    bool IsEmpty() const { return kind == Kind::Empty; }
    static GridCell OfText(std::string t) { return {Kind::Text, std::move(t), 0}; }
    static GridCell OfNumber(double v) { return {Kind::Number, {}, v}; }
    double Value() const;       // numeric value (text read as a leading number; empty 0)
    std::string Display() const;  // text shown in a cell
};

class GridTable {
public:
    void Reset(int rows, int columns);
    int Rows() const { return rows_; }
    int Columns() const { return columns_; }
    // Out-of-range reads give an empty cell; out-of-range writes are ignored.
    const GridCell& At(int row, int column) const;
    void Set(int row, int column, GridCell cell);
    void ClearRow(int row);
    void CopyRow(int from, int to);

private:
    int rows_ = 0, columns_ = 0;
    std::vector<GridCell> cells_;
};

}  // namespace kaltor

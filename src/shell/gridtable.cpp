#include "shell/gridtable.h"

#include "shell/numbers.h"

namespace kaltor {

double GridCell::Value() const {
    switch (kind) {
    case Kind::Number: return number;
    case Kind::Text: return LeadingNumber(text);
    case Kind::Empty: break;
    }
    return 0;
}

std::string GridCell::Display() const {
    switch (kind) {
    case Kind::Number: return PlainNumber(number);
    case Kind::Text: return text;
    case Kind::Empty: break;
    }
    return {};
}

void GridTable::Reset(int rows, int columns) {
    rows_ = rows > 0 ? rows : 0;
    columns_ = columns > 0 ? columns : 0;
    cells_.assign(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(columns_), GridCell{});
}

const GridCell& GridTable::At(int row, int column) const {
    static const GridCell kEmpty;
    if (row < 0 || row >= rows_ || column < 0 || column >= columns_) return kEmpty;
    return cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
                  static_cast<std::size_t>(column)];
}

void GridTable::Set(int row, int column, GridCell cell) {
    if (row < 0 || row >= rows_ || column < 0 || column >= columns_) return;
    cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(column)] =
        std::move(cell);
}

void GridTable::ClearRow(int row) {
    for (int c = 0; c < columns_; ++c) Set(row, c, GridCell{});
}

void GridTable::CopyRow(int from, int to) {
    if (from < 0 || from >= rows_ || to < 0 || to >= rows_ || from == to) return;
    for (int c = 0; c < columns_; ++c) Set(to, c, At(from, c));
}

}  // namespace kaltor

#pragma once
// What the CPI window's grid does with a typed figure: one row a year from 1950, the year
// and its four quarters.
#include <string>

#include "cgt/cpitable.h"
#include "report/calculator.h"
#include "shell/fieldtable.h"
#include "shell/gridtable.h"

namespace kaltor {

// The grid shows 99 years, 1950 to 2048.
constexpr int kCpiGridRows = 99;
constexpr int kCpiGridColumns = 5;  // "Year", then the March, June, September and December quarters

// The box of a quarter's figure: eight characters, a figure above 320 refused. The CPI data
// file may hold only what it takes (as the figure x 100).
const FieldSpec& CpiFigureField();

// Column captions and their keys (the keys name a refused figure's cell).
const char* CpiColumnCaption(int column);
const char* CpiColumnKey(int column);

// The text a cell shows: the year, or the quarter's figure (0 for one not known).
std::string CpiCellText(const CpiTable& table, int row, int column);

// A figure typed into a quarter of row `row` (GridRangeError outside the grid; the year
// takes nothing): its leading number, refused above 320 ("CPI Figure too large: Re-Enter")
// and otherwise stored x 100. Enter moves to the next quarter, and from December to March
// of the next row (on the last row it stays); a refused figure keeps the cursor in place.
CellOutcome TypeCpiCell(CpiTable& table, int row, int column, const std::string& text, CellEntry entry);

}  // namespace kaltor

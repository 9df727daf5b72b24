#pragma once
// What the data-entry grid of the register does with a cell: its text, the checks before an
// edit is accepted and the effect of an accepted edit (CPI look-ups included). The window
// only shows the texts and messages these give.
#include <optional>
#include <string>

#include "cgt/cgtregister.h"
#include "cgt/cpitable.h"
#include "report/calculator.h"
#include "shell/dates.h"
#include "shell/fieldtable.h"
#include "shell/gridtable.h"

namespace kaltor {

enum class ParcelColumn { Code, Description, Exempt, PurchaseDate, SaleDate, Quantity, Cost, CpiPurchase, CpiSale, SalePrice };
constexpr int kParcelColumnCount = 10;

// The grid's column heading ("Code", "Description", "E", "Purch Date", ...).
const char* ParcelColumnCaption(ParcelColumn column);
// The ParcelRow field of a column ("code", "description", "exempt", ...); also its case-file key.
const char* ParcelFieldName(ParcelColumn column);
// The FilterKey kind of a column: any text, dates, or decimal numbers.
int ParcelColumnKeyKind(ParcelColumn column);
// What a column's cells take: the kind, and the width of its editor in characters, which
// also bounds the numbers of a figure column (FieldSpec::Low and High). The grid, the
// register's case-file rows and the register data file all hold a cell to it.
const FieldSpec& ParcelColumnField(ParcelColumn column);

// A refused edit: the message, the field to return to, and how the window reacts.
struct CgtProblem {
    std::string message;
    std::string field;        // the ParcelRow field name
    bool beep = true;         // "Invalid Date" comes without a beep
    bool cursorLeft = false;  // the cursor moves one column to the left ("*" alone as a code)
};

// Purchases before this day are before capital gains tax began (20/09/1985).
long CapitalGainsStartDay();

// The text a cell shows: dates in the long form, numbers in plain decimal form, "Y" or "N".
std::string ParcelCellText(const ParcelRow& row, ParcelColumn column, const DateSettings& dates);

// The checks of a typed cell before it is accepted; nothing when it may be.
std::optional<CgtProblem> CheckParcelCell(const ParcelRow& row, ParcelColumn column, const std::string& text,
                                          const DateSettings& dates);

// The data-entry window's own memory: the last sale date accepted while it is open.
struct ParcelEntryMemory {
    long rememberedSaleDate = kNoDate;
};

// Applies an accepted cell to the row: the typed value, and for dates the CPI of the
// quarter from the table (and the remembered sale date for a new purchase date). True when
// the indexed cost label is to be shown afresh (IndexedCostLabel of the row).
bool CommitParcelCell(ParcelRow& row, ParcelColumn column, const std::string& text, const CpiTable& cpi,
                      const DateSettings& dates, ParcelEntryMemory& memory);

// What a text typed into the grid did.
struct ParcelCellOutcome {
    // Taken, or refused quietly (the window shows `problem` itself: with or without a
    // beep, and the cursor moved left where it says), and where Enter moves.
    CellOutcome cell;
    std::optional<CgtProblem> problem;
    bool showIndexedCost = false;  // the indexed cost label of the row is shown afresh
};

// A text typed into cell (row, column) of the grid, row counted from 0 (GridRangeError
// outside the register). Enter on a cell whose text was not changed stores nothing (a
// CPI figure typed over a looked-up one stays), except in "Sale Price", which Enter
// always stores. An accepted text is committed as CommitParcelCell says. Enter moves to
// the next column, and from "Sale Price" to the code of the next row, appending a new row
// after the last one; a refused text keeps the cursor where it is. A register already at
// its row limit takes the sale price but gets no new row: the cursor stays and `problem`
// carries kParcelRowLimitMessage while the cell counts as taken.
ParcelCellOutcome TypeParcelCell(CgtRegister& reg, int row, ParcelColumn column, const std::string& text,
                                 CellEntry entry, const CpiTable& cpi, const DateSettings& dates,
                                 ParcelEntryMemory& memory);

}  // namespace kaltor

/*
 * Maps each grid column to its heading and field spec, and handles a typed cell in three steps:
 * CheckParcelCell refuses text the column cannot take, CommitParcelCell writes accepted text into
 * the ParcelRow and looks up CPI figures for dates, and TypeParcelCell runs both and decides where
 * the cursor goes. ParcelEntryMemory carries the last accepted sale date across rows, so a later
 * purchase date fills that sale date in. ParcelCellText gives a cell's shown text, which
 * TypeParcelCell also compares with the typed text to spot an unedited Enter.
 */
#include "cgt/parcelentry.h"

#include "shell/numbers.h"

namespace kaltor {

namespace {

struct ColumnInfo {
    const char* caption;
    FieldSpec field;
};

// The three builders fix the key kind for each field type: text cells key as text, dates as dates
// with a width of 10, figures as decimals.
FieldSpec TextCell(const char* key, int width) {
    return {.key = key, .type = FieldType::Text, .width = width, .keyKind = KeyKind::Text};
}
FieldSpec DateCell(const char* key) {
    return {.key = key, .type = FieldType::Date, .width = 10, .keyKind = KeyKind::Date};
}
FieldSpec FigureCell(const char* key, int width) {
    return {.key = key, .type = FieldType::Number, .width = width, .keyKind = KeyKind::Decimal};
}

// One column a line: its heading, and what its cells take, as many characters as its
// width (numbers: as many digits, or a minus sign and one digit fewer).
const ColumnInfo& Info(ParcelColumn column) {
    // Indexed by the ParcelColumn value, so the entries must stay in the enum's order and number
    // kParcelColumnCount.
    static const ColumnInfo columns[kParcelColumnCount] = {
        {"Code", TextCell("code", 15)},
        {"Description", TextCell("description", 40)},
        {"E", {.key = "exempt", .type = FieldType::YesNo, .width = 1, .keyKind = KeyKind::Text}},
        {"Purch Date", DateCell("purchaseDate")},
        {"Sale Date", DateCell("saleDate")},
        {"Qty Sold", FigureCell("quantity", 12)},
        {"Asset Cost", FigureCell("cost", 14)},
        {"CPI S", FigureCell("cpiPurchase", 8)},
        {"CPI P", FigureCell("cpiSale", 8)},
        {"Sale Price", FigureCell("salePrice", 14)},
    };
    // The column must be one of the enum's values, since its number is the index.
    return columns[static_cast<int>(column)];
}

// The day of a typed date once normalised; kNoDate when it is not a date.
long TypedDay(const std::string& text, const DateSettings& dates) {
    // The checks and the commit both read dates through here, so a date is read the same way when
    // checked and when stored.
    return ParcelDateOfText(NormaliseDate(text, dates), dates);
}

// The field key comes from the column, so the window can return to that field; beep defaults on
// and cursorLeft off.
CgtProblem Refused(ParcelColumn column, std::string message, bool beep = true, bool cursorLeft = false) {
    return {std::move(message), Info(column).field.key, beep, cursorLeft};
}

}  // namespace

const char* ParcelColumnCaption(ParcelColumn column) { return Info(column).caption; }
const char* ParcelFieldName(ParcelColumn column) { return Info(column).field.key.c_str(); }
int ParcelColumnKeyKind(ParcelColumn column) { return static_cast<int>(Info(column).field.keyKind); }
const FieldSpec& ParcelColumnField(ParcelColumn column) { return Info(column).field; }

// Worked out once, on the first call, and kept in a function-local static.
long CapitalGainsStartDay() {
    static const long day = ParcelDayNumber({1985, 9, 20});
    return day;
}

// TypeParcelCell also compares typed text with this to tell an unedited Enter, so a change to
// these forms changes which Enters count as unedited.
std::string ParcelCellText(const ParcelRow& row, ParcelColumn column, const DateSettings& dates) {
    switch (column) {
    case ParcelColumn::Code: return row.code;
    case ParcelColumn::Description: return row.description;
    case ParcelColumn::Exempt: return row.exempt ? "Y" : "N";
    case ParcelColumn::PurchaseDate: return ParcelDateText(row.purchaseDate, dates);
    case ParcelColumn::SaleDate: return ParcelDateText(row.saleDate, dates);
    case ParcelColumn::Quantity: return PlainNumber(row.quantity);
    case ParcelColumn::Cost: return PlainNumber(row.cost);
    case ParcelColumn::CpiPurchase: return PlainNumber(row.cpiPurchase);
    case ParcelColumn::CpiSale: return PlainNumber(row.cpiSale);
    case ParcelColumn::SalePrice: return PlainNumber(row.salePrice);
    }
    // Reached only for a value outside the enum.
    return {};
}

std::optional<CgtProblem> CheckParcelCell(const ParcelRow& row, ParcelColumn column, const std::string& text,
                                          const DateSettings& dates) {
    switch (column) {
    case ParcelColumn::Code:
        // An empty code is refused with a beep; any other text, one character included, passes
        // except a lone "*".
        if (text.empty()) return Refused(column, "Must be > 1 character");
        // A lone "*" also sets cursorLeft, which the window uses to move the cursor one column to
        // the left.
        if (text == "*") return Refused(column, "Must be > 1 character after *", true, true);
        break;
    case ParcelColumn::Exempt: {
        // Case is ignored, so "y" and "n" pass; CommitParcelCell upper-cases again when it stores
        // the value.
        const std::string upper = ToUpper(text);
        if (upper != "Y" && upper != "N") return Refused(column, "Must be Y or N");
        break;
    }
    case ParcelColumn::PurchaseDate: {
        // Both date refusals come without a beep: the first for the typed form, the second when
        // the normalised text gives no day.
        if (!IsValidDate(text, dates)) return Refused(column, "Invalid Date", false);
        const long day = TypedDay(text, dates);
        if (day == kNoDate) return Refused(column, "Invalid Date", false);
        // The exempt flag read is the row's stored one, so an exempt row may hold a purchase
        // before the start day; a purchase on that day itself passes.
        if (day < CapitalGainsStartDay() && !row.exempt) return Refused(column, "Purchase is Pre Capital Gains");
        break;
    }
    case ParcelColumn::SaleDate: {
        if (!IsValidDate(text, dates)) return Refused(column, "Invalid Date", false);
        const long day = TypedDay(text, dates);
        if (day == kNoDate) return Refused(column, "Invalid Date", false);
        // Only checked when a purchase date is stored; a sale on the purchase day passes.
        if (row.purchaseDate != kNoDate && day < row.purchaseDate) return Refused(column, "Sale Date before Purchase Date");
        break;
    }
    // Description and the figure columns have no checks here.
    default: break;
    }
    return std::nullopt;
}

bool CommitParcelCell(ParcelRow& row, ParcelColumn column, const std::string& text, const CpiTable& cpi,
                      const DateSettings& dates, ParcelEntryMemory& memory) {
    // The returned flag asks for the indexed cost label to be redrawn: always for cost, CPI and
    // sale price, for dates only when the cost is above 0, and never for code, description, exempt
    // or quantity.
    switch (column) {
    case ParcelColumn::Code: row.code = text; return false;
    case ParcelColumn::Description: {
        const std::string description = QuotesToApostrophes(text);
        // Double quotes become apostrophes first, and an empty result is stored as a single space.
        row.description = description.empty() ? " " : description;
        return false;
    }
    case ParcelColumn::Exempt: row.exempt = ToUpper(text) == "Y"; return false;
    case ParcelColumn::Quantity: row.quantity = LeadingNumber(text); return false;
    case ParcelColumn::PurchaseDate: {
        row.purchaseDate = TypedDay(text, dates);
        // A date that gives no day sets the purchase CPI to 0 instead of looking one up.
        row.cpiPurchase = row.purchaseDate == kNoDate ? 0 : CpiForDate(cpi, row.purchaseDate);
        // Once a sale date has been accepted in this window, every purchase date committed
        // afterwards also replaces the row's sale date and its CPI with the remembered one.
        if (memory.rememberedSaleDate != kNoDate) {
            row.saleDate = memory.rememberedSaleDate;
            row.cpiSale = CpiForDate(cpi, row.saleDate);
        }
        return row.cost > 0;
    }
    case ParcelColumn::SaleDate: {
        row.saleDate = TypedDay(text, dates);
        // Only a real day is remembered; a date that gives none leaves the memory as it was but
        // sets the row's sale CPI to 0.
        if (row.saleDate != kNoDate) memory.rememberedSaleDate = row.saleDate;
        row.cpiSale = row.saleDate == kNoDate ? 0 : CpiForDate(cpi, row.saleDate);
        return row.cost > 0;
    }
    // Figures typed here are stored as given, so a CPI typed over a looked-up one stays until a
    // date in that row is committed again.
    case ParcelColumn::Cost: row.cost = LeadingNumber(text); return true;
    case ParcelColumn::CpiPurchase: row.cpiPurchase = LeadingNumber(text); return true;
    case ParcelColumn::CpiSale: row.cpiSale = LeadingNumber(text); return true;
    case ParcelColumn::SalePrice: row.salePrice = LeadingNumber(text); return true;
    }
    return false;
}

ParcelCellOutcome TypeParcelCell(CgtRegister& reg, int row, ParcelColumn column, const std::string& text,
                                 CellEntry entry, const CpiTable& cpi, const DateSettings& dates,
                                 ParcelEntryMemory& memory) {
    ParcelRow& parcel = GridRow(reg.rows, row);
    // Sale Price is the last column: Enter there always commits, even unchanged text, and moves on
    // to the next row.
    const bool lastColumn = column == ParcelColumn::SalePrice;
    ParcelCellOutcome outcome;
    // The grid hands over Enter on a cell that was not typed in, which the user did not edit.
    if (entry == CellEntry::Enter && !lastColumn && text == ParcelCellText(parcel, column, dates)) {
        outcome.cell.move = CellMove::NextColumn;
        return outcome;
    }
    if (std::optional<CgtProblem> problem = CheckParcelCell(parcel, column, text, dates)) {
        // The cell gets a refusal with an empty message and the field key; the message and beep
        // travel in problem for the window to show.
        outcome.cell = {Problem::Refusal("", problem->field), CellMove::Stay};
        outcome.problem = std::move(problem);
        return outcome;
    }
    outcome.showIndexedCost = CommitParcelCell(parcel, column, text, cpi, dates, memory);
    // Every accepted column but Sale Price moves on; an entry other than Enter on Sale Price
    // leaves the move as ParcelCellOutcome constructs it.
    if (!lastColumn) {
        outcome.cell.move = CellMove::NextColumn;
    } else if (entry == CellEntry::Enter) {
        // Only Enter on the register's last row appends a row; if AppendParcelRow fails, the sale
        // price is already committed and the cell is not refused, only problem is set.
        if (static_cast<std::size_t>(row) + 1 == reg.rows.size() && !AppendParcelRow(reg)) {
            outcome.problem = Refused(column, kParcelRowLimitMessage);
            return outcome;
        }
        outcome.cell.move = CellMove::NextRowFirstColumn;
    }
    return outcome;
}

}  // namespace kaltor

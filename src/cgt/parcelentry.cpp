#include "cgt/parcelentry.h"

#include "shell/numbers.h"

namespace kaltor {

namespace {

struct ColumnInfo {
    const char* caption;
    const char* field;
    int keyKind;
};

constexpr ColumnInfo kColumns[kParcelColumnCount] = {
    {"Code", "code", 0},          {"Decription", "description", 0},
    {"E", "exempt", 0},           {"Purch Date", "purchaseDate", 3},
    {"Sale Date", "saleDate", 3}, {"Qty Sold", "quantity", 2},
    {"Asset Cost", "cost", 2},    {"CPI S", "cpiPurchase", 2},
    {"CPI P", "cpiSale", 2},      {"Sale Price", "salePrice", 2},
};

const ColumnInfo& Info(ParcelColumn column) { return kColumns[static_cast<int>(column)]; }

// The day of a typed date once normalised; kNoDate when it is not a date.
long TypedDay(const std::string& text, const DateSettings& dates) {
    return ParcelDateOfText(NormaliseDate(text, dates), dates);
}

CgtProblem Refused(ParcelColumn column, std::string message, bool beep = true, bool cursorLeft = false) {
    return {std::move(message), Info(column).field, beep, cursorLeft};
}

}  // namespace

const char* ParcelColumnCaption(ParcelColumn column) { return Info(column).caption; }
const char* ParcelFieldName(ParcelColumn column) { return Info(column).field; }
int ParcelColumnKeyKind(ParcelColumn column) { return Info(column).keyKind; }

long CapitalGainsStartDay() {
    static const long day = ParcelDayNumber({1985, 9, 20});
    return day;
}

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
    return {};
}

std::optional<CgtProblem> CheckParcelCell(const ParcelRow& row, ParcelColumn column, const std::string& text,
                                          const DateSettings& dates) {
    switch (column) {
    case ParcelColumn::Code:
        if (text.empty()) return Refused(column, "Must be > 1 character");
        if (text == "*") return Refused(column, "Must be > 1 character after *", true, true);
        break;
    case ParcelColumn::Exempt: {
        const std::string upper = ToUpper(text);
        if (upper != "Y" && upper != "N") return Refused(column, "Must be Y or N");
        break;
    }
    case ParcelColumn::PurchaseDate: {
        if (!IsValidDate(text, dates)) return Refused(column, "Invalid Date", false);
        const long day = TypedDay(text, dates);
        if (day == kNoDate) return Refused(column, "Invalid Date", false);
        if (day < CapitalGainsStartDay() && !row.exempt) return Refused(column, "Purchase is Pre Capital Gains");
        break;
    }
    case ParcelColumn::SaleDate: {
        if (!IsValidDate(text, dates)) return Refused(column, "Invalid Date", false);
        const long day = TypedDay(text, dates);
        if (day == kNoDate) return Refused(column, "Invalid Date", false);
        if (row.purchaseDate != kNoDate && day < row.purchaseDate) return Refused(column, "Sale Date before Purchase Date");
        break;
    }
    default: break;
    }
    return std::nullopt;
}

bool CommitParcelCell(ParcelRow& row, ParcelColumn column, const std::string& text, const CpiTable& cpi,
                      const DateSettings& dates, ParcelEntryMemory& memory) {
    switch (column) {
    case ParcelColumn::Code: row.code = text; return false;
    case ParcelColumn::Description: {
        const std::string description = QuotesToApostrophes(text);
        row.description = description.empty() ? " " : description;
        return false;
    }
    case ParcelColumn::Exempt: row.exempt = ToUpper(text) == "Y"; return false;
    case ParcelColumn::Quantity: row.quantity = LeadingNumber(text); return false;
    case ParcelColumn::PurchaseDate: {
        row.purchaseDate = TypedDay(text, dates);
        row.cpiPurchase = row.purchaseDate == kNoDate ? 0 : CpiForDate(cpi, row.purchaseDate);
        if (memory.rememberedSaleDate != kNoDate) {
            row.saleDate = memory.rememberedSaleDate;
            row.cpiSale = CpiForDate(cpi, row.saleDate);
        }
        return row.cost > 0;
    }
    case ParcelColumn::SaleDate: {
        row.saleDate = TypedDay(text, dates);
        if (row.saleDate != kNoDate) memory.rememberedSaleDate = row.saleDate;
        row.cpiSale = row.saleDate == kNoDate ? 0 : CpiForDate(cpi, row.saleDate);
        return row.cost > 0;
    }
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
    const bool lastColumn = column == ParcelColumn::SalePrice;
    ParcelCellOutcome outcome;
    // The grid hands over Enter on a cell that was not typed in, which the user did not edit.
    if (entry == CellEntry::Enter && !lastColumn && text == ParcelCellText(parcel, column, dates)) {
        outcome.cell.move = CellMove::NextColumn;
        return outcome;
    }
    if (std::optional<CgtProblem> problem = CheckParcelCell(parcel, column, text, dates)) {
        outcome.cell = {Problem::Refusal("", problem->field), CellMove::Stay};
        outcome.problem = std::move(problem);
        return outcome;
    }
    outcome.showIndexedCost = CommitParcelCell(parcel, column, text, cpi, dates, memory);
    if (!lastColumn) {
        outcome.cell.move = CellMove::NextColumn;
    } else if (entry == CellEntry::Enter) {
        if (static_cast<std::size_t>(row) + 1 == reg.rows.size() && !AppendParcelRow(reg)) {
            outcome.problem = Refused(column, kParcelRowLimitMessage);
            return outcome;
        }
        outcome.cell.move = CellMove::NextRowFirstColumn;
    }
    return outcome;
}

}  // namespace kaltor

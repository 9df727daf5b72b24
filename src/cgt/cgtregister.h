#pragma once
// The capital gains register: one entity and its parcels bought and (usually) sold.
#include <cstddef>
#include <string>
#include <vector>

#include "shell/dates.h"

namespace kaltor {

// Trust is held only in memory and in the register file's added section: the header's
// entity digit of a trust is 0, the individual's, whose discount it shares.
enum class EntityType { Individual = 0, SuperFund = 1, Company = 2, Trust = 3 };

// A date of a parcel as a day number (see DayNumber); kNoDate when none was entered.
constexpr long kNoDate = 0;

// Parcel dates and the calendar: the day number of a date and back, and the date text of
// the data file and the grid (the long form of the date settings; "" for no date). A text
// that is not a date gives kNoDate.
long ParcelDayNumber(const CivilDate& date);
CivilDate ParcelCivilDate(long day);
std::string ParcelDateText(long day, const DateSettings& dates);
long ParcelDateOfText(const std::string& text, const DateSettings& dates);

// One parcel: the ten columns of the data-entry grid. The field names are also the
// keys of the register's case file.
struct ParcelRow {
    std::string code;            // rows with the same code form a group; "*" first pools the group
    std::string description;
    bool exempt = false;         // the profit is tax free ("Y" in the data file)
    long purchaseDate = kNoDate;
    long saleDate = kNoDate;
    double quantity = 0;
    double cost = 0;
    double cpiPurchase = 0;      // CPI of the purchase quarter
    double cpiSale = 0;          // CPI of the sale quarter
    double salePrice = 0;

    friend bool operator==(const ParcelRow&, const ParcelRow&) = default;
};

// An earlier income year's net capital loss, still to be applied.
struct PriorLoss {
    int incomeYear = 0;  // the year ending 30 June of incomeYear
    double amount = 0;

    friend bool operator==(const PriorLoss&, const PriorLoss&) = default;
};

struct CgtRegister {
    std::string clientName;
    std::string otherDetails;
    std::string yearEnd;          // as typed
    EntityType entityType = EntityType::Company;
    std::string reservedText;     // second header field of the data file, carried unchanged
    std::vector<ParcelRow> rows;  // register order; the row count is rows.size()
    std::vector<PriorLoss> priorLosses;          // earlier years' net capital losses, oldest first
    std::vector<std::string> importedTradeKeys;  // broker trades already taken into the rows

    friend bool operator==(const CgtRegister&, const CgtRegister&) = default;
};

// The row count is a 16-bit number in the data file.
constexpr std::size_t kMaxParcelRows = 32767;
// Told when a row is asked for beyond that.
constexpr const char* kParcelRowLimitMessage = "The register holds at most 32767 parcels";

// "Individual", "Super Fund", "Company", "Trust": the entity list's items, in EntityType order.
const char* EntityTypeName(EntityType type);
// The entity type of a typed number or a list row; numbers other than 0 to 3 give Company,
// the type of a new register.
EntityType EntityTypeFromNumber(long number);

// File / New: the entity fields empty, Company, no rows.
void ClearRegister(CgtRegister& reg);

// Row edits of the data-entry window, by 0-based index. Each keeps the row count within
// kMaxParcelRows and returns false (changing nothing) when it cannot be done.
// Insert Row: a new row at index, the rows from there move down; index may be the row count.
bool InsertParcelRow(CgtRegister& reg, std::size_t index);
// Delete Row: the rows below move up.
bool DeleteParcelRow(CgtRegister& reg, std::size_t index);
// A new row after the last (Enter in "Sale Price" on the last row, or the append gesture).
bool AppendParcelRow(CgtRegister& reg);

}  // namespace kaltor

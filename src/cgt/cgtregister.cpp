/*
 * Converts parcel dates between calendar dates, day numbers and date text, names and maps entity
 * types, and makes the row edits of the register while keeping it within kMaxParcelRows.
 */
#include "cgt/cgtregister.h"

namespace kaltor {

namespace {

// Day numbers count from here: 1 January 1912 is day 1, and this date itself would be day 0, the
// value of kNoDate.
const CivilDate kBaseDate{1911, 12, 31};

}  // namespace

long ParcelDayNumber(const CivilDate& date) { return CivilToDays(date) - CivilToDays(kBaseDate); }

CivilDate ParcelCivilDate(long day) { return DaysToCivil(CivilToDays(kBaseDate) + day); }

std::string ParcelDateText(long day, const DateSettings& dates) {
    if (day == kNoDate) return {};
    // With no long mask in the settings, dd/mm/yyyy is used.
    return FormatDate(ParcelCivilDate(day), dates.longMask.empty() ? "dd/mm/yyyy" : dates.longMask);
}

long ParcelDateOfText(const std::string& text, const DateSettings& dates) {
    const auto date = ParseDate(text, dates);
    return date ? ParcelDayNumber(*date) : kNoDate;
}

const char* EntityTypeName(EntityType type) {
    switch (type) {
    case EntityType::Individual: return "Individual";
    case EntityType::SuperFund: return "Super Fund";
    case EntityType::Company: return "Company";
    case EntityType::Trust: return "Trust";
    }
    // Reached only by a value outside the four enumerators.
    return "Company";
}

EntityType EntityTypeFromNumber(long number) {
    switch (number) {
    case 0: return EntityType::Individual;
    case 1: return EntityType::SuperFund;
    case 3: return EntityType::Trust;
    // Number 2 and every number besides 0, 1 and 3 give Company.
    default: return EntityType::Company;
    }
}

void ClearRegister(CgtRegister& reg) {
    reg = CgtRegister{};
}

bool InsertParcelRow(CgtRegister& reg, std::size_t index) {
    // An index equal to the row count appends; a register already at kMaxParcelRows refuses every
    // insert.
    if (index > reg.rows.size() || reg.rows.size() >= kMaxParcelRows) return false;
    reg.rows.insert(reg.rows.begin() + static_cast<std::ptrdiff_t>(index), ParcelRow{});
    return true;
}

bool DeleteParcelRow(CgtRegister& reg, std::size_t index) {
    if (index >= reg.rows.size()) return false;
    reg.rows.erase(reg.rows.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

bool AppendParcelRow(CgtRegister& reg) {
    return InsertParcelRow(reg, reg.rows.size());
}

}  // namespace kaltor

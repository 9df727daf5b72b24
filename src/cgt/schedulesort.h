#pragma once
// The order of the capital profits schedule, which the register keeps afterwards (a later
// save writes it).
#include <array>
#include <cstdint>
#include <vector>

#include "cgt/cgtregister.h"

namespace kaltor {

// The sort key of a row: its code cut or padded with blanks to 8 characters, then, when it
// has a purchase date, that date as yyyymmdd. Packed so that comparing two keys as numbers
// gives the ordinal comparison of the key texts: each code character is ranked by its
// Unicode value (Windows-1252 text), and a key without a date sorts before the same code
// with one.
using ScheduleSortKey = std::array<std::uint64_t, 2>;
ScheduleSortKey ScheduleKeyOf(const ParcelRow& row);

// Sorts the rows by their keys with a Shell sort: gaps of n div 2 halved down to 1; at each
// gap every row from gap + 1 to n is swapped backwards by the gap while the key before it
// is greater. Rows with equal keys end in exactly the order this sort leaves them in.
void SortParcelsForSchedule(std::vector<ParcelRow>& rows);

// Before the schedule: rows with an empty code are removed, then the rows are sorted.
// Running it again changes nothing.
void PrepareScheduleRows(CgtRegister& reg);
// Whether PrepareScheduleRows would change nothing: no row with an empty code, and the
// keys in order.
bool IsPreparedForSchedule(const CgtRegister& reg);

}  // namespace kaltor

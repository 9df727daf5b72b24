/*
 * Builds the message GridRangeError carries, and throws it from CheckGridIndex when an index falls
 * outside a table.
 */
#include "shell/gridtable.h"

namespace kaltor {

namespace {

std::string RangeText(long index, std::size_t size, const std::string& what) {
    // A table of size 0 has no last index, so size - 1 is never formed for it. Row 5 of 3 rows
    // reads "row 5 lies outside the table (0 to 2)".
    const std::string range = size == 0 ? "the table has none" : "0 to " + std::to_string(size - 1);
    return what + " " + std::to_string(index) + " lies outside the table (" + range + ")";
}

}  // namespace

GridRangeError::GridRangeError(long index, std::size_t size, const std::string& what)
    : std::out_of_range(RangeText(index, size, what)), index_(index), size_(size) {}

void CheckGridIndex(long index, std::size_t size, const char* what) {
    if (index < 0 || static_cast<std::size_t>(index) >= size) throw GridRangeError(index, size, what);
}

}  // namespace kaltor

#pragma once
// The numbers of a tax-scale file in reading order, with where a damaged field sits.
#include <cstddef>
#include <string>
#include <vector>

namespace kaltor {

struct TaxFileFields {
    std::vector<double> values;
    std::vector<int> lines;  // the line of each value, counted from 1
    bool readable = true;  // false when the file could not be opened or read
    bool damaged = false;  // a field that is not a plain decimal number
    int damagedLine = 0;   // counted from 1
    std::string damagedText;
};

// Files larger than this are not tax-scale files (the shipped ones are well under 100 KB).
constexpr std::size_t kMaxTaxFileBytes = 8 * 1024 * 1024;

// Reads at most `wanted` numbers. Fields are separated by commas or line ends (LF or
// CR LF); blanks around a field and blank lines are ignored. A field must be a plain
// decimal number: an optional minus, digits, and an optional point with digits.
TaxFileFields ReadTaxFileFields(const std::string& path, std::size_t wanted);

// The problem text of a damaged or unreadable file.
std::string DamagedTaxFileText(const std::string& fileName, const TaxFileFields& fields);

}  // namespace kaltor

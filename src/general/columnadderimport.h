#pragma once
// The column adder's staff-only import: amounts read from a text file and appended to
// the tape as new rows.
//
// The file layout. Plain text, one record a line, lines ending in LF or CR LF; blank
// lines are skipped and a UTF-8 byte order mark at the start is ignored. An amount is
// written in plain digits with an optional sign and decimal point: "1250", "-3.5",
// "+0.75", ".5"; no thousands separators, currency signs or exponents, at most 15
// digits before the point, blanks around it allowed. It is read exactly as an amount
// typed into the grid, so with the implied decimal point on, 12345 counts as 123.45.
// Two layouts, told apart by the first non-blank line:
//  - One amount a line: the first line is an amount, and so is every other line.
//  - CSV: the first line is a heading that names the columns, separated by commas, one of
//    them "Amount" (in any case, blanks around it allowed). Every following line is a
//    record whose fields are separated by commas; a field may be enclosed in double
//    quotes (a doubled quote inside stands for one) so that it can hold commas. The
//    amount is taken from the "Amount" column of each record; the other columns (a
//    description, a date, a reference) are read and ignored.
// A file that does not parse adds nothing: the problem names the first line at fault.
// So does a file that would take the tape past 500 rows, or that holds no amount.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "general/columnadder.h"
#include "general/generalproblem.h"

namespace kaltor {

struct ColumnAdderImport {
    std::vector<double> amounts;            // in file order; empty when there is a problem
    std::optional<GeneralProblem> problem;  // its field is empty: the import has no box of its own
    int problemLine = 0;                    // the file's line at fault, counted from 1; 0 for the whole file
};

// Larger files are refused before they are read: 500 records never need so much.
constexpr std::size_t kColumnAdderImportMaxBytes = 1 << 20;

// Reads the amounts of a file's text; room is the number of rows the tape can still take.
ColumnAdderImport ParseColumnAdderImport(std::string_view text, std::size_t room);
// Reads the file at path. A file that cannot be read gives the "An Error Has Occurred"
// box with its file error number.
ColumnAdderImport ReadColumnAdderImport(const std::filesystem::path& path, std::size_t room);
// Appends the file's amounts as new rows after the last one and recomputes the total
// (CalculateColumnAdder); on a problem the tape is left exactly as it was.
std::optional<GeneralProblem> ImportIntoColumnAdder(ColumnAdder& adder, const std::filesystem::path& path);

}  // namespace kaltor

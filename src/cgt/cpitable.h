#pragma once
// The quarterly consumer price index table that indexes the cost of a parcel, and its data
// file "VUCON.DAT".
#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "cgt/cgtrecords.h"
#include "shell/dates.h"

namespace kaltor {

// 100 years x 4 quarters of figures x 100 (an index of 123.4 is held as 12340) in single
// precision, as the data file keeps them. Year index 1..100 stands for 1950..2049, quarter
// 1..4 for March, June, September and December. 0 means not known.
class CpiTable {
public:
    static constexpr int kYears = 100;
    static constexpr int kQuarters = 4;
    static constexpr int kFirstYear = 1950;  // year index 1
    static constexpr int kLastYear = kFirstYear + kYears - 1;

    // Indexes outside the table read 0 and are not stored.
    float Entry(int yearIndex, int quarter) const;
    void SetEntry(int yearIndex, int quarter, float value);
    void Clear() { entries_ = {}; }

    friend bool operator==(const CpiTable&, const CpiTable&) = default;

private:
    std::array<std::array<float, kQuarters>, kYears> entries_{};
};

// The quarter of a month: 1 for January to March ... 4 for October to December.
int QuarterOfMonth(int month);
// The year index of a year, limited to 1..100: years before 1950 read the 1950 line and
// years after 2049 the 2049 line.
int CpiYearIndex(int year);

// The figure of the quarter a date falls in: the table entry / 100 in single precision,
// given as the decimal number that single shows (100.9, not 100.90000152...), so that it is
// stored and written back as typed.
double CpiForDate(const CpiTable& table, const CivilDate& date);
// The same for a day number (see DayNumber).
double CpiForDate(const CpiTable& table, long dayNumber);

// The figure the CPI window shows for an entry (the entry / 100, as above).
double CpiFigure(const CpiTable& table, int yearIndex, int quarter);
// The CPI window's check of a typed figure: above 320 is refused.
constexpr double kMaxCpiFigure = 320;
constexpr const char* kCpiTooLargeMessage = "CPI Figure too large: Re-Enter";
std::optional<std::string> CheckCpiFigure(double figure);
// Stores an accepted figure x 100.
void SetCpiFigure(CpiTable& table, int yearIndex, int quarter, double figure);
// The CPI window's grid row (0 = 1950) the cursor starts on: the year before the session's,
// when that year lies after 1951 and less than 99 years after it; else 0.
int CpiOpeningRow(int sessionYear);

// ---- the data file -------------------------------------------------------------

constexpr const char* kCpiFileName = "VUCON.DAT";

// The CPI file to read: the user's own copy (in the user data folder) once it exists,
// else the one shipped with the program.
std::filesystem::path CpiFileToRead(const std::filesystem::path& programDirectory,
                                    const std::filesystem::path& userDataDirectory);
// Where the CPI window saves: always the user's copy; the shipped file is never written.
std::filesystem::path CpiFileToWrite(const std::filesystem::path& userDataDirectory);

// The file's text: 100 lines, one a year in year order, the four quarter figures x 100
// separated by commas, CR LF ends.
std::string CpiFileText(const CpiTable& table);

// Reads up to 100 lines of four figures into year index 1, 2, ...; entries for which the
// file has no line keep their values. A missing file sets every entry to 0 and shows no
// message (errorNumber 53, empty message). A line that cannot be read keeps its year's
// entries, every other line is read, and the first fault is returned with the short file
// error text (a line that ends before its fourth figure is "End of File"; a figure that is
// not a number is error 13) or, for a figure the CPI window's box would refuse (see
// CpiFigureField), error 13 with a message naming the file, the line and the range.
CgtFileStatus LoadCpiTable(const std::filesystem::path& file, CpiTable& table);
// Writes the whole table to the user's copy in userDataDirectory (creating the folder),
// through a temporary file and a rename. Errors carry the short file error text.
CgtFileStatus SaveCpiTable(const CpiTable& table, const std::filesystem::path& userDataDirectory);

}  // namespace kaltor

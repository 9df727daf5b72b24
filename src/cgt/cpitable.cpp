/*
 * Looks up CPI figures for dates and reads and writes the CPI data file. A lookup clamps a date to
 * a year index and quarter. It then turns the single-precision x 100 entry back into the decimal
 * that was typed, through shortest round-trip text. Reading takes the user's copy if it exists,
 * else the shipped one, loads each good line into its year and keeps the first fault. Saving
 * writes all 100 lines to the user data folder only.
 */
#include "cgt/cpitable.h"

#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

#include "cgt/cgtregister.h"
#include "cgt/cpientry.h"
#include "shell/codepage.h"
#include "shell/datafiles.h"
#include "shell/messages.h"
#include "shell/numbers.h"

namespace kaltor {

namespace {

constexpr int kFileNotFound = 53;
constexpr int kEndOfFile = 62;
constexpr int kTypeMismatch = 13;

// Both indexes are 1-based. Entry and SetEntry use this check, so reads outside the table give 0
// and writes outside it are dropped.
bool InTable(int yearIndex, int quarter) {
    return yearIndex >= 1 && yearIndex <= CpiTable::kYears && quarter >= 1 && quarter <= CpiTable::kQuarters;
}

// The decimal number a single shows, as a double: 100.9f gives 100.9.
double DecimalOfSingle(float value) {
    // A non-finite single reads as 0.
    if (!std::isfinite(value)) return 0;
    std::array<char, 64> buffer{};
    // With no precision given, to_chars writes the shortest text that reads back as the same
    // float. So 100.9f gives "100.9", and from_chars reads that as the double 100.9, not the
    // float's exact value.
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    double result = 0;
    std::from_chars(buffer.data(), written.ptr, result);
    return result;
}

CgtFileStatus ShortError(int number) { return {number, FileErrorText(number, FileErrorForm::Short)}; }

}  // namespace

float CpiTable::Entry(int yearIndex, int quarter) const {
    if (!InTable(yearIndex, quarter)) return 0;
    return entries_[static_cast<std::size_t>(yearIndex - 1)][static_cast<std::size_t>(quarter - 1)];
}

void CpiTable::SetEntry(int yearIndex, int quarter, float value) {
    if (!InTable(yearIndex, quarter)) return;
    entries_[static_cast<std::size_t>(yearIndex - 1)][static_cast<std::size_t>(quarter - 1)] = value;
}

int QuarterOfMonth(int month) {
    // Out-of-range months clamp to the first or last quarter. For example, month 8 gives 7 / 3 + 1
    // = 3.
    if (month < 1) return 1;
    if (month > 12) return 4;
    return (month - 1) / 3 + 1;
}

int CpiYearIndex(int year) {
    // For example, 1950 gives 1, 2049 gives 100, and 1949 gives 0, which clamps to 1.
    const int n = year - (CpiTable::kFirstYear - 1);
    if (n < 1) return 1;
    if (n > CpiTable::kYears) return CpiTable::kYears;
    return n;
}

double CpiForDate(const CpiTable& table, const CivilDate& date) {
    return CpiFigure(table, CpiYearIndex(date.year), QuarterOfMonth(date.month));
}

double CpiForDate(const CpiTable& table, long dayNumber) {
    return CpiForDate(table, ParcelCivilDate(dayNumber));
}

double CpiFigure(const CpiTable& table, int yearIndex, int quarter) {
    // The division is done in float, then converted. An entry of 10090 gives 100.9f, which gives
    // 100.9.
    return DecimalOfSingle(table.Entry(yearIndex, quarter) / 100.0f);
}

std::optional<std::string> CheckCpiFigure(double figure) {
    // High() is kMaxCpiFigure, set in CpiFigureField, so exactly 320 is accepted.
    if (figure > CpiFigureField().High()) return std::string(kCpiTooLargeMessage);
    return std::nullopt;
}

void SetCpiFigure(CpiTable& table, int yearIndex, int quarter, double figure) {
    // For example, 100.9 is stored as the float 10090.
    table.SetEntry(yearIndex, quarter, static_cast<float>(figure * 100));
}

int CpiOpeningRow(int sessionYear) {
    // For example, session year 2024 gives 73, and grid row 73 is 2023. A session year of 1951 or
    // earlier, or 2050 or later, gives row 0.
    const int rows = sessionYear - 1951;
    return rows > 0 && rows < 99 ? rows : 0;
}

std::filesystem::path CpiFileToRead(const std::filesystem::path& programDirectory,
                                    const std::filesystem::path& userDataDirectory) {
    // No check of the rules: the CPI window edits the user's copy, so a copy with a bad line
    // is still the one read (its reader names each fault and keeps the good years), to be
    // put right there; reading the shipped table instead would let Accept write it over
    // the user's own figures.
    return ChooseDataFile({programDirectory, userDataDirectory}, kCpiFileName, nullptr).path;
}

std::filesystem::path CpiFileToWrite(const std::filesystem::path& userDataDirectory) {
    return userDataDirectory / kCpiFileName;
}

std::string CpiFileText(const CpiTable& table) {
    std::string text;
    text.reserve(CpiTable::kYears * 32);
    for (int year = 1; year <= CpiTable::kYears; ++year) {
        for (int quarter = 1; quarter <= CpiTable::kQuarters; ++quarter) {
            // A comma goes before each quarter except the first.
            if (quarter > 1) AppendCgtComma(text);
            AppendCgtSingle(text, table.Entry(year, quarter));
        }
        text += kCgtLineEnd;
    }
    return text;
}

CgtFileStatus LoadCpiTable(const std::filesystem::path& file, CpiTable& table) {
    std::string bytes;
    if (const int error = ReadCgtFile(file, bytes); error != 0) {
        // For a missing file, the table is cleared and the message is left empty so that no
        // message is shown.
        if (error == kFileNotFound) {
            table.Clear();
            return {kFileNotFound, ""};
        }
        return ShortError(error);
    }
    const std::vector<std::string_view> lines = SplitCgtLines(bytes);
    // A line that cannot be read keeps its year's entries and the reading goes on, so that
    // the CPI window, accepting after the message, writes back every other year of the file.
    CgtFileStatus status;
    // Only the first fault is kept; later faults are ignored.
    const auto fault = [&status](CgtFileStatus problem) {
        if (status.Ok()) status = std::move(problem);
    };
    int year = 0;
    for (std::string_view line : lines) {
        // Faulty lines still count, so each line keeps its own year index. Lines after the 100th
        // are ignored.
        if (++year > CpiTable::kYears) break;
        const std::vector<CgtField> fields = SplitCgtRecord(line);
        // A line with fewer than four fields gives End of File, and one with more gives a type
        // mismatch. Either way the line is skipped.
        if (fields.size() < CpiTable::kQuarters) {
            fault(ShortError(kEndOfFile));
            continue;
        }
        if (fields.size() > CpiTable::kQuarters) {
            fault(ShortError(kTypeMismatch));
            continue;
        }
        // The figures are staged here, so a line refused partway leaves that year's entries as
        // they were.
        std::array<float, CpiTable::kQuarters> figures{};
        std::optional<CgtFileStatus> refused;
        for (std::size_t q = 0; q < figures.size() && !refused; ++q) {
            double value = 0;
            if (!CgtNumberField(fields[q], value)) {
                refused = ShortError(kTypeMismatch);
                break;
            }
            figures[q] = static_cast<float>(value);
            // The figure as the window shows it must be one its box takes.
            FieldSpec quarter = CpiFigureField();
            // The problem text names the quarter's caption instead of the generic key.
            quarter.key = CpiColumnCaption(static_cast<int>(q) + 1);
            // A value too large for a float becomes infinity. It falls back to the double / 100,
            // so the range check still refuses it.
            const double figure = std::isfinite(figures[q]) ? DecimalOfSingle(figures[q] / 100.0f) : value / 100;
            if (const auto problem = FileValueProblem(quarter, PlainNumber(figure), figure)) {
                refused = CgtFileStatus{kTypeMismatch, Utf8ToCp1252(file.string()) + " line " + std::to_string(year) +
                                                           ": " + *problem + " (the file holds figures x 100)."};
            }
        }
        if (refused) {
            fault(std::move(*refused));
            continue;
        }
        // A year's entries are written only when all four figures have passed.
        for (int q = 1; q <= CpiTable::kQuarters; ++q) table.SetEntry(year, q, figures[static_cast<std::size_t>(q - 1)]);
    }
    return status;
}

CgtFileStatus SaveCpiTable(const CpiTable& table, const std::filesystem::path& userDataDirectory) {
    constexpr int kPathNotFound = 76;
    // An empty folder gives the path-not-found error before anything is created or written.
    if (userDataDirectory.empty()) return ShortError(kPathNotFound);
    std::error_code ec;
    std::filesystem::create_directories(userDataDirectory, ec);
    if (ec) return ShortError(FileErrorNumber(ec));
    if (const int error = WriteCgtFile(CpiFileToWrite(userDataDirectory), CpiFileText(table)); error != 0)
        return ShortError(error);
    return {};
}

}  // namespace kaltor

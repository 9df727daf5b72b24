#pragma once
// The PAYG withholding coefficients of one tax year and tax-scale file, and the reader
// of the four tax-scale files "PPTAX.DAT", "PPTAXH.DAT", "PPTAXS.DAT", "PPTAXHS.DAT".
//
// A file is a sequence of plain decimal numbers separated by commas or line ends, one
// row "X,a,b" a line: X the lowest weekly earnings of a band, y = a*x - b. Year blocks
// follow in ascending order from the file's first year without gaps; a block holds
// the groups of scales 1 to 7 (only 1 to 4 in the 1993 and 1994 blocks of PPTAX.DAT),
// each of a fixed number of rows: TaxScaleRowCount. A group of rows that are all zero
// means no published figures for that scale and year.
#include <array>
#include <string>

#include "shell/datafiles.h"
#include "tax/taxcase.h"

namespace kaltor {

class DataFileCache;

constexpr int kTaxScaleCount = 7;
// Rows a scale holds; from 2018 on every group of a file has exactly this many.
constexpr int kTaxScaleRows = 40;

struct TaxScaleRow {
    double lowerBound = 0;  // X, weekly dollars
    double a = 0;
    double b = 0;
};

struct TaxScale {
    std::array<TaxScaleRow, kTaxScaleRows> rows{};
    short rowCount = 0;  // rows of the group in the file; the rest stay zero
};

// The seven scales of one year of one file.
struct TaxScaleTables {
    std::array<TaxScale, kTaxScaleCount> scales{};
    // Scale 1 to 7.
    const TaxScale& Scale(int scale) const { return scales[static_cast<std::size_t>(scale - 1)]; }
    TaxScale& Scale(int scale) { return scales[static_cast<std::size_t>(scale - 1)]; }
};

const char* TaxFileName(TaxFileKind kind);
// 1993 for "PPTAX.DAT", 2003 for the files with a study-loan component.
int TaxFileFirstYear(TaxFileKind kind);
// Before 2003 the loan components were not in the coefficients: every case reads
// "PPTAX.DAT".
TaxFileKind EffectiveTaxFileKind(TaxFileKind kind, int taxYear);
// Scale groups in the year's block: 4 in the 1993 and 1994 blocks of "PPTAX.DAT", else 7.
int TaxScaleGroups(TaxFileKind kind, int taxYear);
// Rows of a scale group: the fixed counts of each file up to 2017, 40 from 2018 on;
// 0 for a scale the block does not hold.
short TaxScaleRowCount(TaxFileKind kind, int taxYear, int scale);

enum class TaxFileStatus {
    Good,
    Missing,      // no such file in the folder (names are matched without regard to case)
    Damaged,      // a field that is not a plain number, or a file that cannot be read
    NoYearBlock,  // the file ends before the year's block, or the year is before its first
};

struct TaxScaleLoad {
    TaxScaleTables tables;  // all zero unless status is Good
    TaxFileStatus status = TaxFileStatus::Missing;
    TaxFileKind kind = TaxFileKind::Plain;  // the file read (see EffectiveTaxFileKind)
    std::string problem;                    // what went wrong, for a message; empty when Good
};

// The files are read as the program reads its data files (shell/datafiles.h): the
// user's copy in the user data folder first, else the shipped one. A single folder
// given as a string is the only place looked in.

// Reads the scales of taxYear from the file of `kind`. Only the blocks up to the
// year's own count; a fault in a later block is not this year's (ReadTaxScaleCoverage
// sees it). Any fault leaves every table zero, so a calculation from them gives no tax
// rather than figures of another year. With a cache (the session's dataFiles) the file
// is read once while it stays unchanged; its faults are told at every load all the same.
TaxScaleLoad LoadTaxScales(const DataFolders& folders, TaxFileKind kind, int taxYear, DataFileCache* cache = nullptr);

// The file of `kind` to read: the user's copy when it keeps the rules of the shipped
// files (TaxScaleFileProblem), else the shipped one (ChooseDataFile).
DataFileChoice ChooseTaxFile(const DataFolders& folders, TaxFileKind kind, DataFileCache* cache = nullptr);

// The file of that name, found without regard to case; empty when none.
std::string FindTaxFile(const DataFolders& folders, const std::string& name);

// Whether any of the four files is missing.
bool TaxFilesMissing(const DataFolders& folders);
// The warning of the quick tax calculator when TaxFilesMissing (lines end in "\n").
extern const char* const kMissingTaxFilesText;

}  // namespace kaltor

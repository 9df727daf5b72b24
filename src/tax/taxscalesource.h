#pragma once
// A year's PAYG withholding coefficients in the layout the ATO publishes them and the
// shipped tax-scale files are generated from ("scale,less_than,a,b": Schedule 1 for
// PPTAX.DAT, Schedule 8 for the files with a study loan), and the block of rows the
// year takes in a tax-scale file. A user adds a year past the newest shipped one by
// turning its published tables into blocks of their own copies of the files
// (`kaltor-cli data build-tax-scales`).
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tax/taxscales.h"

namespace kaltor {

// The bands of each scale of one published table, X the lowest weekly earnings of a band.
// Scale 4 is the one resident rate from nil up (its "foreign" row is left out: the
// program takes the Medicare levy off the resident rate).
struct PublishedTaxTable {
    std::map<int, std::vector<TaxScaleRow>> scales;
};

// The table from the text of a published CSV file: the header "scale,less_than,a,b",
// then one band a line, limits rising within a scale and an empty limit for the open top
// band. Nothing, and the line and the fault in *error, when the text is not of that form.
std::optional<PublishedTaxTable> ParsePublishedTaxTable(const std::string& text, std::string* error);

// Which files a published table's file name feeds and for which tax year:
// schedule1_YYYY.csv PPTAX.DAT; schedule8_YYYY.csv (the one study and training support
// loans table) the three study-loan files; schedule8_YYYY_help.csv PPTAXH.DAT,
// schedule8_YYYY_sfss.csv PPTAXS.DAT and schedule8_YYYY_help_sfss.csv PPTAXHS.DAT.
struct PublishedTaxTableName {
    int taxYear = 0;
    std::vector<TaxFileKind> kinds;
};
std::optional<PublishedTaxTableName> PublishedTaxTableNameOf(const std::string& fileName);

// The rows of taxYear's block in the file of `kind`, one "X,a,b" a line (CR LF): every
// scale group its row count, the top band repeated to fill it, a scale the table lacks
// as rows of zeros. Nothing, and why in *error, when a scale has more bands than rows.
std::optional<std::string> TaxYearBlockText(const PublishedTaxTable& table, TaxFileKind kind, int taxYear,
                                            std::string* error);

// The text of the tax-scale file `current` with taxYear's block put in: in place of the
// year's block when the file has one, after the last block when the year is the next
// one. Nothing, and why in *error, for a year further on (a gap) or before the file's
// first year, or a file that breaks the rules (TaxScaleFileProblem).
std::optional<std::string> TaxFileWithYear(const std::string& current, TaxFileKind kind, int taxYear,
                                           const std::string& block, std::string* error);

}  // namespace kaltor

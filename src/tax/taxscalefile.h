#pragma once
// One tax-scale file read whole: its numbers up to the first fault, and the scales each
// complete year block has figures for. LoadTaxScales and ReadTaxScaleCoverage both work
// from it, so that through a DataFileCache a file is read once however many years,
// cases and recalculations use it.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "shell/datafilecache.h"
#include "tax/taxcoverage.h"
#include "tax/taxfilefields.h"

namespace kaltor {

struct TaxScaleFile {
    // Every number before the first damaged field (the fault is described here too).
    TaxFileFields fields;
    // From the file's first year, one entry per complete year block; none when the file
    // is damaged or unreadable.
    std::vector<TaxScaleSet> scalesWithFigures;

    bool Good() const { return fields.readable && !fields.damaged; }
};

TaxScaleFile ParseTaxScaleFile(const std::filesystem::path& path, TaxFileKind kind);

// What is wrong with a tax-scale file by the rules every shipped file keeps, for a
// user's copy ("line 7: a is 1.5; it must lie from 0 to 1"); empty when nothing is. Each
// line holds one row "X,a,b"; the numbers fill whole year blocks; X is whole weekly
// dollars from 0 to 99999 and does not fall within a scale; a lies from 0 to 1 and b
// from -1000 to 10000.
std::string TaxScaleFileProblem(const TaxScaleFile& file, TaxFileKind kind);

// ParseTaxScaleFile through the cache; without one the file is read afresh.
std::shared_ptr<const TaxScaleFile> ReadTaxScaleFile(const std::filesystem::path& path, TaxFileKind kind,
                                                     DataFileCache* cache);

}  // namespace kaltor

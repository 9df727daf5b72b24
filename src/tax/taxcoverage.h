#pragma once
// Which tax years the installed tax-scale files hold real figures for, by file and
// scale: the years the windows offer and the case checks accept. A year whose block is
// all zeros for a scale is not covered for that scale; nothing is borrowed from a
// neighbouring year.
#include <array>
#include <string>
#include <vector>

#include "tax/taxcase.h"
#include "tax/taxscales.h"

namespace kaltor {

// A set of scales 1 to 7, one bit each.
using TaxScaleSet = unsigned;
constexpr TaxScaleSet TaxScaleBit(int scale) { return 1u << (scale - 1); }
constexpr TaxScaleSet kEveryTaxScale = 0x7Fu;
// Scale 7 (no leave loading) was withdrawn from 1 July 2012: later years need none.
constexpr int kLastScale7Year = 2012;

struct TaxFileCoverage {
    TaxFileStatus status = TaxFileStatus::Missing;
    std::string problem;  // empty when Good
    std::string path;     // the file read
    bool own = false;     // the user's copy
    int firstYear = 0;
    // Scales with figures, from firstYear on, one entry per complete year block.
    std::vector<TaxScaleSet> scalesWithFigures;
};

struct TaxScaleCoverage {
    std::array<TaxFileCoverage, 4> files;  // by TaxFileKind
};

// Reads the four files through to their last complete year block. A damaged file
// covers no year at all. With a cache (the session's dataFiles) each file is read once
// while it stays unchanged.
TaxScaleCoverage ReadTaxScaleCoverage(const DataFolders& folders, DataFileCache* cache = nullptr);

// The file whose figures a year of that kind uses (EffectiveTaxFileKind).
const TaxFileCoverage& CoverageOf(const TaxScaleCoverage& coverage, TaxFileKind kind, int taxYear);

bool HasTaxFigures(const TaxScaleCoverage& coverage, TaxFileKind kind, int taxYear, int scale);

// Tax years, ascending, in which every scale of the set has figures in the file of
// `kind`. Scale 7 is needed only up to kLastScale7Year, so a set of scale 7 alone
// covers no later year. The quick tax calculator
// offers CoveredTaxYears(coverage, kind, kEveryTaxScale); property versus shares
// CoveredTaxYears(coverage, TaxFileKind::Plain, TaxScaleBit(2)).
std::vector<int> CoveredTaxYears(const TaxScaleCoverage& coverage, TaxFileKind kind, TaxScaleSet scales);

// "2008 to 2011, 2013, 2014, 2016 to 2027"; "none" for no year.
std::string CoveredYearsText(const std::vector<int>& years);

}  // namespace kaltor

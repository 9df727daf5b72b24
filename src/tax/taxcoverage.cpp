/*
 * Builds, for each of the four tax-scale files, whether it is present and readable and which
 * scales have figures in each year. HasTaxFigures answers one year and scale through the file that
 * year uses. CoveredTaxYears lists the years in which a whole set of scales is covered.
 * CoveredYearsText turns such a list into the short text used in messages.
 */
#include "tax/taxcoverage.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

#include "tax/taxfilefields.h"
#include "tax/taxscalefile.h"

namespace kaltor {

TaxScaleCoverage ReadTaxScaleCoverage(const DataFolders& folders, DataFileCache* cache) {
    TaxScaleCoverage coverage;
    // files is indexed by the enum value, so Plain to HecsAndSfss fill slots 0 to 3.
    for (TaxFileKind kind : {TaxFileKind::Plain, TaxFileKind::Hecs, TaxFileKind::Sfss, TaxFileKind::HecsAndSfss}) {
        TaxFileCoverage& file = coverage.files[static_cast<std::size_t>(kind)];
        const std::string name = TaxFileName(kind);
        // firstYear is set even for a missing file, so the year arithmetic below still has a base.
        file.firstYear = TaxFileFirstYear(kind);
        const DataFileChoice choice = ChooseTaxFile(folders, kind, cache);
        std::error_code ec;
        // The error_code overload does not throw. A missing path, a folder or a failed lookup all
        // give an empty path and so the Missing status.
        const std::string path = std::filesystem::is_regular_file(choice.path, ec) ? choice.path.string()
                                                                                   : std::string();
        file.path = path;
        file.own = choice.own;
        if (path.empty()) {
            file.status = TaxFileStatus::Missing;
            file.problem = "The Tax Table file " + name + " is missing.";
            continue;
        }
        const std::shared_ptr<const TaxScaleFile> read = ReadTaxScaleFile(path, kind, cache);
        const TaxFileFields& fields = read->fields;
        // A damaged file keeps an empty scalesWithFigures, so every year query on it returns
        // false.
        if (!fields.readable || fields.damaged) {
            file.status = TaxFileStatus::Damaged;
            file.problem = DamagedTaxFileText(name, fields);
            continue;
        }
        file.status = TaxFileStatus::Good;
        file.scalesWithFigures = read->scalesWithFigures;
    }
    return coverage;
}

const TaxFileCoverage& CoverageOf(const TaxScaleCoverage& coverage, TaxFileKind kind, int taxYear) {
    return coverage.files[static_cast<std::size_t>(EffectiveTaxFileKind(kind, taxYear))];
}

// For example, with firstYear 2000 and taxYear 2005 the index is 5. Scale 3 is then covered when
// entry 5 exists and has bit 1<<2 (4) set. A file that is not Good, or a scale outside 1 to
// kTaxScaleCount, gives false.
bool HasTaxFigures(const TaxScaleCoverage& coverage, TaxFileKind kind, int taxYear, int scale) {
    const TaxFileCoverage& file = CoverageOf(coverage, kind, taxYear);
    if (file.status != TaxFileStatus::Good || scale < 1 || scale > kTaxScaleCount) return false;
    const long index = static_cast<long>(taxYear) - file.firstYear;
    if (index < 0 || index >= static_cast<long>(file.scalesWithFigures.size())) return false;
    return (file.scalesWithFigures[static_cast<std::size_t>(index)] & TaxScaleBit(scale)) != 0;
}

std::vector<int> CoveredTaxYears(const TaxScaleCoverage& coverage, TaxFileKind kind, TaxScaleSet scales) {
    std::vector<int> years;
    // last is one past the file's final year block. The loop runs to the later end of this file
    // and the Plain file, because HasTaxFigures may look a year up in another file through
    // EffectiveTaxFileKind.
    const int last = coverage.files[static_cast<std::size_t>(kind)].firstYear +
                     static_cast<int>(coverage.files[static_cast<std::size_t>(kind)].scalesWithFigures.size());
    const int plainLast = coverage.files[0].firstYear + static_cast<int>(coverage.files[0].scalesWithFigures.size());
    for (int year = TaxFileFirstYear(TaxFileKind::Plain); year < std::max(last, plainLast); ++year) {
        TaxScaleSet needed = scales & kEveryTaxScale;
        // After 2012 scale 7 is dropped from the set, so a set of scale 7 alone gives needed == 0
        // and no later year.
        if (year > kLastScale7Year) needed &= ~TaxScaleBit(7);
        bool covered = needed != 0;
        // The loop stops at the first scale without figures.
        for (int scale = 1; scale <= kTaxScaleCount && covered; ++scale) {
            if ((needed & TaxScaleBit(scale)) != 0) covered = HasTaxFigures(coverage, kind, year, scale);
        }
        if (covered) years.push_back(year);
    }
    return years;
}

// Expects ascending years. A run of three or more becomes "a to b" and a run of two "a, b". For
// example, {2008, 2009, 2010, 2011, 2013, 2014}: i=0 reaches j=3, giving "2008 to 2011"; i=4
// reaches j=5, adding ", 2013, 2014".
std::string CoveredYearsText(const std::vector<int>& years) {
    if (years.empty()) return "none";
    std::string text;
    for (std::size_t i = 0; i < years.size();) {
        std::size_t j = i;
        while (j + 1 < years.size() && years[j + 1] == years[j] + 1) ++j;
        if (!text.empty()) text += ", ";
        if (j >= i + 2) {
            text += std::to_string(years[i]) + " to " + std::to_string(years[j]);
        } else {
            text += std::to_string(years[i]);
            if (j == i + 1) text += ", " + std::to_string(years[j]);
        }
        i = j + 1;
    }
    return text;
}

}  // namespace kaltor

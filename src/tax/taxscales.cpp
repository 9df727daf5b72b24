/*
 * Names the four tax-scale files, fixes where each year block sits in them, and loads one year's
 * coefficients. LoadTaxScales first maps the case to the file actually read. It then lets
 * ChooseTaxFile pick the user's copy or the shipped one, reads the parse through the cache and
 * copies the year's block into the tables. The reader, the checker and the block writer all depend
 * on TaxFileFirstYear, TaxScaleGroups and TaxScaleRowCount agreeing.
 */
#include "tax/taxscales.h"

#include <algorithm>
#include <filesystem>

#include "shell/numbers.h"
#include "tax/taxfilefields.h"
#include "tax/taxscalefile.h"

namespace kaltor {

const char* const kMissingTaxFilesText =
    "One or more Tax Table files is missing.\nIf you want accurate Tax Calculations, please Re-Install Kaltor\n";

namespace {

// Three numbers per row. A block from 2018 on has seven scales of 40 rows, so it holds 7 × 40 × 3
// = 840 numbers.
std::size_t FieldsInBlock(TaxFileKind kind, int taxYear) {
    std::size_t rows = 0;
    for (int scale = 1; scale <= TaxScaleGroups(kind, taxYear); ++scale)
        rows += static_cast<std::size_t>(TaxScaleRowCount(kind, taxYear, scale));
    return 3 * rows;
}

}  // namespace

const char* TaxFileName(TaxFileKind kind) {
    switch (kind) {
    case TaxFileKind::Plain: return "PPTAX.DAT";
    case TaxFileKind::Hecs: return "PPTAXH.DAT";
    case TaxFileKind::Sfss: return "PPTAXS.DAT";
    case TaxFileKind::HecsAndSfss: return "PPTAXHS.DAT";
    }
    // Reached only for a value outside the four enumerators, and it falls back to the plain file.
    return "PPTAX.DAT";
}

int TaxFileFirstYear(TaxFileKind kind) { return kind == TaxFileKind::Plain ? 1993 : 2003; }

TaxFileKind EffectiveTaxFileKind(TaxFileKind kind, int taxYear) {
    // 2003 is the first year of the study-loan files, so a loan case for 2002 reads the plain
    // file.
    return taxYear < TaxFileFirstYear(TaxFileKind::Hecs) ? TaxFileKind::Plain : kind;
}

int TaxScaleGroups(TaxFileKind kind, int taxYear) {
    return kind == TaxFileKind::Plain && taxYear < 1995 ? 4 : kTaxScaleCount;
}

short TaxScaleRowCount(TaxFileKind kind, int taxYear, int scale) {
    // A scale outside the year's groups has no rows.
    if (scale < 1 || scale > TaxScaleGroups(kind, taxYear)) return 0;
    if (taxYear >= 2018) return kTaxScaleRows;
    // The layout of the years to 2017, which files written for them keep.
    static const short counts[4][2][kTaxScaleCount] = {
        {{4, 7, 4, 2, 5, 7, 7}, {6, 9, 4, 2, 7, 9, 9}},
        {{13, 16, 13, 2, 14, 16, 16}, {15, 18, 13, 2, 16, 18, 18}},
        {{7, 10, 7, 2, 8, 10, 10}, {9, 12, 7, 2, 10, 12, 12}},
        {{16, 19, 16, 2, 17, 19, 19}, {15, 18, 13, 2, 16, 18, 18}},
    };
    // The table is indexed by the kind's enumerator value, then by whether the year is from 2009
    // on, then by scale. Reordering the kinds would change every file's layout.
    return counts[static_cast<int>(kind)][taxYear >= 2009 ? 1 : 0][scale - 1];
}

DataFileChoice ChooseTaxFile(const DataFolders& folders, TaxFileKind kind, DataFileCache* cache) {
    return ChooseDataFile(folders, TaxFileName(kind), [kind, cache](const std::filesystem::path& path) {
        // The checker gives empty text for a file that keeps the rules. Reading through the cache
        // lets LoadTaxScales reuse this same parse.
        return TaxScaleFileProblem(*ReadTaxScaleFile(path, kind, cache), kind);
    });
}

std::string FindTaxFile(const DataFolders& folders, const std::string& name) {
    return FindDataFile(folders, name).string();
}

bool TaxFilesMissing(const DataFolders& folders) {
    for (TaxFileKind kind : {TaxFileKind::Plain, TaxFileKind::Hecs, TaxFileKind::HecsAndSfss, TaxFileKind::Sfss}) {
        if (FindTaxFile(folders, TaxFileName(kind)).empty()) return true;
    }
    return false;
}

TaxScaleLoad LoadTaxScales(const DataFolders& folders, TaxFileKind kind, int taxYear, DataFileCache* cache) {
    TaxScaleLoad load;
    load.kind = EffectiveTaxFileKind(kind, taxYear);
    const std::string name = TaxFileName(load.kind);
    const int firstYear = TaxFileFirstYear(load.kind);
    const DataFileChoice choice = ChooseTaxFile(folders, load.kind, cache);
    std::error_code ec;
    // A path that is not a regular file, or whose status cannot be read (ec set), counts as
    // missing.
    const std::string path = std::filesystem::is_regular_file(choice.path, ec) ? choice.path.string() : std::string();
    if (path.empty()) {
        load.status = TaxFileStatus::Missing;
        load.problem = "The Tax Table file " + name + " is missing.";
        return load;
    }
    const std::string noBlock =
        "The Tax Table file " + name + " holds no tables for the tax year ending 30 June " + std::to_string(taxYear) + ".";
    if (taxYear < firstYear) {
        load.status = TaxFileStatus::NoYearBlock;
        load.problem = noBlock;
        return load;
    }
    std::size_t wanted = 0;
    // Counts the fields from the file's first year through taxYear inclusive, so the year's own
    // block is the last of them.
    for (int year = firstYear; year <= taxYear; ++year) wanted += FieldsInBlock(load.kind, year);
    const std::shared_ptr<const TaxScaleFile> file = ReadTaxScaleFile(path, load.kind, cache);
    const TaxFileFields& fields = file->fields;
    // The numbers before a damaged field are sound: a fault past the year's block is not the year's.
    if (!fields.readable || (fields.damaged && fields.values.size() < wanted)) {
        load.status = TaxFileStatus::Damaged;
        load.problem = DamagedTaxFileText(name, fields);
        return load;
    }
    // The file is sound but ends before this year's block is complete.
    if (fields.values.size() < wanted) {
        load.status = TaxFileStatus::NoYearBlock;
        load.problem = noBlock;
        return load;
    }
    // The start of the year's block, for example wanted - 840 for a year from 2018 on.
    std::size_t at = wanted - FieldsInBlock(load.kind, taxYear);
    for (int scale = 1; scale <= TaxScaleGroups(load.kind, taxYear); ++scale) {
        TaxScale& group = load.tables.Scale(scale);
        // Rows past rowCount keep their zero values.
        group.rowCount = TaxScaleRowCount(load.kind, taxYear, scale);
        for (int row = 0; row < group.rowCount; ++row) {
            TaxScaleRow& target = group.rows[static_cast<std::size_t>(row)];
            target.lowerBound = fields.values[at++];
            target.a = fields.values[at++];
            target.b = fields.values[at++];
        }
    }
    load.status = TaxFileStatus::Good;
    return load;
}

}  // namespace kaltor

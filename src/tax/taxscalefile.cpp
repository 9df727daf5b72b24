/*
 * Parses a tax-scale file into its numbers and, for each complete year block, the scales that
 * carry figures, and checks such a file against the block layout that TaxScaleGroups and
 * TaxScaleRowCount give. ParseTaxScaleFile and TaxScaleFileProblem walk the same year blocks from
 * the kind's first year. ReadTaxScaleFile shares one parse through a DataFileCache when one is
 * given.
 */
#include "tax/taxscalefile.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "shell/numbers.h"

namespace kaltor {

TaxScaleFile ParseTaxScaleFile(const std::filesystem::path& path, TaxFileKind kind) {
    TaxScaleFile file;
    // No limit on the count, so every field before the first damaged one is read and the walk
    // below sees every complete block.
    file.fields = ReadTaxFileFields(path.string(), std::numeric_limits<std::size_t>::max());
    if (!file.Good()) return file;
    const std::vector<double>& values = file.fields.values;
    std::size_t at = 0;
    // The loop has no end condition and stops at the first year whose whole block is not left. A
    // trailing part block adds no entry. at only moves past a block that fitted, so values.size()
    // - at cannot wrap.
    for (int year = TaxFileFirstYear(kind);; ++year) {
        std::size_t needed = 0;
        for (int scale = 1; scale <= TaxScaleGroups(kind, year); ++scale)
            needed += 3 * static_cast<std::size_t>(TaxScaleRowCount(kind, year, scale));
        if (values.size() - at < needed) break;
        TaxScaleSet withFigures = 0;
        for (int scale = 1; scale <= TaxScaleGroups(kind, year); ++scale) {
            const std::size_t count = 3 * static_cast<std::size_t>(TaxScaleRowCount(kind, year, scale));
            for (std::size_t i = 0; i < count; ++i) {
                // A scale has figures when any of its X, a or b is nonzero, because an all-zero
                // group stands for no published figures.
                if (values[at + i] != 0) withFigures |= TaxScaleBit(scale);
            }
            at += count;
        }
        file.scalesWithFigures.push_back(withFigures);
    }
    return file;
}

namespace {

std::string Shown(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

}  // namespace

std::string TaxScaleFileProblem(const TaxScaleFile& file, TaxFileKind kind) {
    const TaxFileFields& fields = file.fields;
    if (!fields.readable) return "it cannot be read";
    if (fields.damaged)
        return "line " + std::to_string(fields.damagedLine) + " holds \"" + PrintableText(fields.damagedText) +
               "\" where a number belongs";
    const std::vector<double>& values = fields.values;
    const auto line = [&](std::size_t at) { return "line " + std::to_string(fields.lines[at]); };
    for (std::size_t at = 0; at < values.size(); at += 3) {
        if (at + 2 >= values.size() || fields.lines[at] != fields.lines[at + 2] ||
            (at + 3 < values.size() && fields.lines[at + 3] == fields.lines[at]))
            return line(at) + ": a line holds one row of three numbers, X,a,b";
    }
    std::size_t at = 0;
    // Blocks are walked while values remain, so a file ending exactly at a block end passes, and
    // one ending inside a block is reported with the rows it reached.
    for (int year = TaxFileFirstYear(kind); at < values.size(); ++year) {
        for (int scale = 1; scale <= TaxScaleGroups(kind, year); ++scale) {
            double lastX = 0;
            for (int row = 0; row < TaxScaleRowCount(kind, year, scale); ++row, at += 3) {
                if (at >= values.size())
                    return line(values.size() - 1) + ": the file ends inside the tax year ending 30 June " +
                           std::to_string(year) + " (tax scale " + std::to_string(scale) + " has " +
                           std::to_string(row) + " of its " + std::to_string(TaxScaleRowCount(kind, year, scale)) +
                           " rows)";
                const double x = values[at], a = values[at + 1], b = values[at + 2];
                if (x < 0 || x > 99999 || x != std::floor(x))
                    return line(at) + ": X is " + Shown(x) + "; it must be whole weekly dollars from 0 to 99999";
                if (a < 0 || a > 1) return line(at) + ": a is " + Shown(a) + "; it must lie from 0 to 1";
                if (b < -1000 || b > 10000)
                    return line(at) + ": b is " + Shown(b) + "; it must lie from -1000 to 10000";
                // An all-zero row skips the rising check and leaves lastX alone, so zero rows may
                // follow rows with figures in a group.
                const bool zeroRow = x == 0 && a == 0 && b == 0;
                if (!zeroRow && x < lastX)
                    return line(at) + ": X falls from " + Shown(lastX) + " to " + Shown(x) + " within tax scale " +
                           std::to_string(scale) + " of the tax year ending 30 June " + std::to_string(year);
                if (!zeroRow) lastX = x;
            }
        }
    }
    return {};
}

std::shared_ptr<const TaxScaleFile> ReadTaxScaleFile(const std::filesystem::path& path, TaxFileKind kind,
                                                     DataFileCache* cache) {
    const auto parse = [kind](const std::filesystem::path& file) { return ParseTaxScaleFile(file, kind); };
    if (cache == nullptr) return std::make_shared<const TaxScaleFile>(parse(path));
    // The kind is part of the cache key, because one path parsed as another kind splits into other
    // year blocks.
    return cache->Get<TaxScaleFile>(path, static_cast<int>(kind), parse);
}

}  // namespace kaltor

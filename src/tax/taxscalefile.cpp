#include "tax/taxscalefile.h"

#include <limits>

namespace kaltor {

TaxScaleFile ParseTaxScaleFile(const std::filesystem::path& path, TaxFileKind kind) {
    TaxScaleFile file;
    file.fields = ReadTaxFileFields(path.string(), std::numeric_limits<std::size_t>::max());
    if (!file.Good()) return file;
    const std::vector<double>& values = file.fields.values;
    std::size_t at = 0;
    for (int year = TaxFileFirstYear(kind);; ++year) {
        std::size_t needed = 0;
        for (int scale = 1; scale <= TaxScaleGroups(kind, year); ++scale)
            needed += 3 * static_cast<std::size_t>(TaxScaleRowCount(kind, year, scale));
        if (values.size() - at < needed) break;
        TaxScaleSet withFigures = 0;
        for (int scale = 1; scale <= TaxScaleGroups(kind, year); ++scale) {
            const std::size_t count = 3 * static_cast<std::size_t>(TaxScaleRowCount(kind, year, scale));
            for (std::size_t i = 0; i < count; ++i) {
                if (values[at + i] != 0) withFigures |= TaxScaleBit(scale);
            }
            at += count;
        }
        file.scalesWithFigures.push_back(withFigures);
    }
    return file;
}

std::shared_ptr<const TaxScaleFile> ReadTaxScaleFile(const std::filesystem::path& path, TaxFileKind kind,
                                                     DataFileCache* cache) {
    const auto parse = [kind](const std::filesystem::path& file) { return ParseTaxScaleFile(file, kind); };
    if (cache == nullptr) return std::make_shared<const TaxScaleFile>(parse(path));
    return cache->Get<TaxScaleFile>(path, static_cast<int>(kind), parse);
}

}  // namespace kaltor

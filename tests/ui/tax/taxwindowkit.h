#pragma once
// Shared by the tax window tests: a session whose program folder holds the shipped
// tax-scale files (or a folder of the test's own), and small tax-scale files written
// in the layout the program reads.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <map>
#include <string>
#include <vector>

#include "../calc/calctestkit.h"
#include "tax/taxscales.h"

namespace kaltor {

inline QString ShippedData() { return QStringLiteral(KALTOR_SOURCE_DIR "/data"); }

struct TaxTestSession : CalcTestSession {
    explicit TaxTestSession(const QString& programFolder = ShippedData()) {
        session.programDirectory = FromQt(programFolder) + "/";
    }
};

// The bands of one scale: lower bound of weekly earnings, a, b.
using TaxBands = std::vector<TaxScaleRow>;
// By tax year, then by scale 1 to 7.
using TaxFixture = std::map<int, std::map<int, TaxBands>>;

// A tax-scale file from its first year to the last year of the fixture: every scale
// group with its row count, the top band repeated to fill it (the scan from the last
// row down reads it the same), zeros where the fixture has no bands.
inline bool WriteTaxFile(const QString& folder, const QString& name, TaxFileKind kind, const TaxFixture& fixture) {
    std::string text;
    const int last = fixture.empty() ? 0 : fixture.rbegin()->first;
    for (int year = TaxFileFirstYear(kind); year <= last; ++year) {
        for (int scale = 1; scale <= TaxScaleGroups(kind, year); ++scale) {
            TaxBands bands;
            if (auto y = fixture.find(year); y != fixture.end()) {
                if (auto s = y->second.find(scale); s != y->second.end()) bands = s->second;
            }
            for (int row = 0; row < TaxScaleRowCount(kind, year, scale); ++row) {
                const TaxScaleRow band =
                    bands.empty() ? TaxScaleRow{} : bands[std::min<std::size_t>(row, bands.size() - 1)];
                text += PlainNumber(band.lowerBound) + "," + PlainNumber(band.a) + "," + PlainNumber(band.b) + "\n";
            }
        }
    }
    QFile file(QDir(folder).filePath(name));
    if (!file.open(QIODevice::WriteOnly)) return false;
    return file.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size());
}

}  // namespace kaltor

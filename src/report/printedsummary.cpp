/*
 * Lays out summary lines as plain text and turns the printer's unprintable left margin into a
 * count of leading columns.
 */
#include "report/printedsummary.h"

#include <cmath>

namespace kaltor {

int SummaryLeftColumns(const PageGeometry& geometry) {
    // 1440 twips make an inch. For example, 2160 twips is 1.5 inches, which rounds to 2, while 720
    // twips is 0.5 inches, which rounds to 0. NaN and negative margins give 0.
    const double inches = geometry.unprintableLeft / 1440.0;
    if (!std::isfinite(inches) || inches < 0) return 0;
    return static_cast<int>(std::nearbyint(inches));  // halves to even, as whole-number settings round
}

std::string SummaryLineText(const SummaryLine& line) {
    std::string text;
    for (const SummaryPiece& piece : line.pieces) {
        // A negative column is treated as column 0.
        const std::size_t column = piece.column > 0 ? static_cast<std::size_t>(piece.column) : 0;
        // Blanks pad the text up to the piece's column. When the text already reaches past it, a
        // single blank separates the pieces. For example, "Total" then a piece at column 3 holding
        // "12" gives "Total 12".
        if (text.size() < column) text.append(column - text.size(), ' ');
        else if (!text.empty()) text += ' ';
        text += piece.text;
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::string SummaryText(const std::vector<SummaryLine>& lines) {
    std::string text;
    for (const SummaryLine& line : lines) text += SummaryLineText(line) + "\r\n";
    return text;
}

}  // namespace kaltor

#pragma once
// A one-page summary printed straight to the printer, without the report spool: the
// compound accrual and quick tax calculators print one. Each line holds pieces of text
// at character columns of the line's font; a text copy lays the same pieces out in
// plain character columns.
#include <string>
#include <vector>

#include "shell/platform.h"

namespace kaltor {

// One printed piece: text starting at a character column of the line's font.
struct SummaryPiece {
    int column = 0;
    std::string text;
    // An amount (or the rule under amounts), padded to its width as the text copy shows
    // it: printed, it ends where that width of digits ends, so that the amounts of a
    // column line up on their last digit in any font.
    bool figures = false;
};

// A line of a summary: no pieces is an empty line. The title is in Arial 12 point bold,
// every other line in Arial 10 point.
struct SummaryLine {
    bool title = false;
    std::vector<SummaryPiece> pieces;
};

// Columns a summary is moved right by: the printer's unprintable left margin in whole
// inches (0 for a page with no such margin, as a PDF file or a text copy has).
int SummaryLeftColumns(const PageGeometry& geometry);

// The line as plain text: each piece from its column on, or one blank after the piece
// before when that one reaches past the column. No trailing blanks.
std::string SummaryLineText(const SummaryLine& line);

// The summary as a text file holds it: one line each, CRLF line ends.
std::string SummaryText(const std::vector<SummaryLine>& lines);

}  // namespace kaltor

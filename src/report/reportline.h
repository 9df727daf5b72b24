#pragma once
// Placing text in a fixed-pitch report line.
#include <cstddef>
#include <string>

namespace kaltor {

// Writes text into line from a column counted from 1, widening the line with blanks.
inline void PutText(std::string& line, std::size_t column, const std::string& text) {
    const std::size_t at = column > 0 ? column - 1 : 0;
    if (line.size() < at + text.size()) line.resize(at + text.size(), ' ');
    line.replace(at, text.size(), text);
}

// Writes text so that it ends at a column counted from 1 (a figure, right-aligned).
inline void PutTextEnding(std::string& line, std::size_t end, const std::string& text) {
    PutText(line, end >= text.size() ? end - text.size() + 1 : 1, text);
}

// text cut or padded with blanks to exactly width characters.
inline std::string FitText(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

}  // namespace kaltor

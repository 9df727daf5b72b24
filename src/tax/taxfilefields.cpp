/*
 * Reads a tax-scale text file as comma-separated decimal numbers, up to the number of values
 * wanted, and records the source line of each value. It stops at the first field that is not a
 * plain number and keeps its line and text. A file that cannot be opened, is too large or reads
 * short is marked unreadable. DamagedTaxFileText turns either failure into the message shown to
 * the user.
 */
#include "tax/taxfilefields.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace kaltor {

namespace {

// '\n' is not blank because lines are split on it; '\r' is, so CRLF files read the same as LF
// files.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Accepts an optional leading minus, digits and an optional point with digits, needing at least
// one digit overall. "5.", ".5" and "-.5" pass; "+1", "1e3", "-" and "" fail. This rejects the
// exponent, inf and nan forms that from_chars would take.
bool IsPlainDecimal(const std::string& text) {
    std::size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
    std::size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    }
    return digits > 0 && i == text.size();
}

std::string Trimmed(const std::string& text, std::size_t first, std::size_t last) {
    while (first < last && IsBlank(text[first])) ++first;
    while (last > first && IsBlank(text[last - 1])) --last;
    return text.substr(first, last - first);
}

}  // namespace

TaxFileFields ReadTaxFileFields(const std::string& path, std::size_t wanted) {
    TaxFileFields fields;
    std::ifstream in(path, std::ios::binary);
    std::string text;
    if (in) {
        in.seekg(0, std::ios::end);
        const std::streamoff size = in.tellg();
        in.seekg(0, std::ios::beg);
        // tellg returns -1 on failure; files larger than kMaxTaxFileBytes are refused before any
        // buffer is sized.
        if (size < 0 || static_cast<std::size_t>(size) > kMaxTaxFileBytes) {
            fields.readable = false;
            return fields;
        }
        text.resize(static_cast<std::size_t>(size));
        in.read(text.data(), size);
        if (!in) fields.readable = false;
    } else {
        fields.readable = false;
    }
    if (!fields.readable) return fields;

    int line = 1;
    std::size_t lineStart = 0;
    // The <= lets a last line without a newline be read. A file ending in '\n' adds one empty
    // line, and an empty file one empty line, both skipped.
    while (lineStart <= text.size() && fields.values.size() < wanted) {
        std::size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string::npos) lineEnd = text.size();
        // Blank lines are skipped but still counted, so damagedLine matches the line number of the
        // file.
        if (!Trimmed(text, lineStart, lineEnd).empty()) {
            std::size_t fieldStart = lineStart;
            while (fields.values.size() < wanted) {
                std::size_t fieldEnd = text.find(',', fieldStart);
                // A comma on a later line is ignored, so each field ends at its own line's end.
                if (fieldEnd == std::string::npos || fieldEnd > lineEnd) fieldEnd = lineEnd;
                // An empty field, as in "1,,2" or a trailing comma, fails IsPlainDecimal and marks
                // the file damaged.
                const std::string field = Trimmed(text, fieldStart, fieldEnd);
                double value = 0;
                const auto [ptr, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
                if (!IsPlainDecimal(field) || ec != std::errc() || ptr != field.data() + field.size() ||
                    !std::isfinite(value)) {
                    fields.damaged = true;
                    fields.damagedLine = line;
                    fields.damagedText = field;
                    return fields;
                }
                // Turns -0 into +0, so "-0" is stored the same as "0".
                fields.values.push_back(value == 0 ? 0.0 : value);
                fields.lines.push_back(line);
                // Reading stops as soon as `wanted` values are held, even partway through a line.
                if (fieldEnd == lineEnd) break;
                fieldStart = fieldEnd + 1;
            }
        }
        lineStart = lineEnd + 1;
        ++line;
    }
    return fields;
}

std::string DamagedTaxFileText(const std::string& fileName, const TaxFileFields& fields) {
    if (!fields.readable) return "The Tax Table file " + fileName + " cannot be read.";
    // A binary file would otherwise put its bytes into the message.
    std::string shown;
    // Only the first 20 characters are shown, with anything outside printable ASCII replaced by
    // '?' and "..." added when the text is longer.
    for (char c : fields.damagedText.substr(0, 20)) shown += (c >= ' ' && c <= '~') ? c : '?';
    if (fields.damagedText.size() > 20) shown += "...";
    std::ostringstream text;
    text << "The Tax Table file " << fileName << " is damaged: line " << fields.damagedLine << " holds \"" << shown
         << "\" where a number belongs.";
    return text.str();
}

}  // namespace kaltor

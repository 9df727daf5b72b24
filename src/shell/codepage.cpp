/*
 * Converts text between Windows-1252, one byte per character, and UTF-8 at the program's edges,
 * and finds the characters that one form cannot carry into the other. CodePointOf and ByteOf map
 * single characters both ways, using a table only for the bytes 0x80 to 0x9F. AppendUtf8 and
 * DecodeUtf8 encode and strictly decode single UTF-8 sequences. Every public function is a loop
 * over these four helpers.
 */
#include "shell/codepage.h"

#include <cstdint>
#include <cstdio>

namespace kaltor {

namespace {

// 0x80-0x9F of Windows-1252. The five bytes that stand for no character (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) are shown as the C1 control with the same number, which in turn has
// no Windows-1252 form: text that holds them is refused where it comes in.
constexpr char32_t kHighTable[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char32_t CodePointOf(unsigned char byte) {
    // Bytes outside 0x80..0x9F have the same number as their code point.
    if (byte >= 0x80 && byte <= 0x9F) return kHighTable[byte - 0x80];
    return byte;
}

bool Unassigned(unsigned char byte) {
    return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}

// -1 when the character has no Windows-1252 form.
int ByteOf(char32_t cp) {
    // Code points below 0x80, and from 0xA0 to 0xFF, are their own byte; any other code point must
    // be found in the table.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    for (int i = 0; i < 32; ++i) {
        // A table hit on an unassigned byte is refused, so U+0081, which sits at index 1, gives -1
        // rather than byte 0x81.
        if (kHighTable[i] == cp && !Unassigned(static_cast<unsigned char>(0x80 + i))) return 0x80 + i;
    }
    return -1;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // Two bytes carry 11 bits; U+00E9, for example, gives 0xC0|0x03 = 0xC3 and then 0x80|0x29
        // = 0xA9.
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one well-formed UTF-8 sequence at text[pos]; returns its length, or 0
// when the bytes there are not one (overlong forms and surrogates included).
std::size_t DecodeUtf8(const std::string& text, std::size_t pos, char32_t& cp) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    std::size_t length = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        cp = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        minimum = 0x80;
        cp = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        minimum = 0x800;
        cp = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        minimum = 0x10000;
        cp = lead & 0x07u;
    } else {
        // Continuation bytes (0x80..0xBF) and bytes 0xF8..0xFF cannot start a sequence.
        return 0;
    }
    if (pos + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char b = byte(pos + i);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    // The minimum rejects overlong forms: C0 80 decodes to 0, which is below 0x80. ED A0 80
    // decodes to 0xD800, which is a surrogate, and F4 90 80 80 decodes to more than 0x10FFFF.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

std::string Cp1252ToUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) AppendUtf8(out, CodePointOf(static_cast<unsigned char>(c)));
    return out;
}

std::string Utf8ToCp1252(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        char32_t cp = 0;
        std::size_t length = DecodeUtf8(text, pos, cp);
        if (length == 0) {
            // A stray byte is one unreadable character.
            out += '?';
            // Moving on by a single byte means the bytes after a broken sequence are still read as
            // characters in their own right.
            ++pos;
            continue;
        }
        const int b = ByteOf(cp);
        out += b < 0 ? '?' : static_cast<char>(b);
        pos += length;
    }
    return out;
}

bool IsValidUtf8(const std::string& text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        char32_t cp = 0;
        std::size_t length = DecodeUtf8(text, pos, cp);
        if (length == 0) return false;
        pos += length;
    }
    return true;
}

char32_t FirstCharacterOutsideCp1252(const std::string& utf8) {
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        char32_t cp = 0;
        const std::size_t length = DecodeUtf8(utf8, pos, cp);
        if (length == 0) {
            // Malformed bytes are skipped here and not reported; only a well-formed character with
            // no byte form stops the search.
            ++pos;
            continue;
        }
        if (ByteOf(cp) < 0) return cp;
        pos += length;
    }
    return 0;
}

bool IsCp1252Character(unsigned char byte) { return !Unassigned(byte); }

char32_t FirstByteOutsideCp1252(const std::string& cp1252) {
    for (const char c : cp1252) {
        const auto byte = static_cast<unsigned char>(c);
        // An unassigned byte's code point has the same number as the byte, 0x8D gives U+008D for
        // example.
        if (Unassigned(byte)) return CodePointOf(byte);
    }
    return 0;
}

std::string CodePointName(char32_t character) {
    char name[16];
    // "%04X" pads to at least four hex digits and widens beyond them, so 0x41 gives "U+0041" and
    // 0x1F600 gives "U+1F600"; 16 bytes hold any 32-bit value.
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(character));
    return name;
}

std::string PathForMessage(const std::string& nativePath) { return Utf8ToCp1252(nativePath); }

}  // namespace kaltor

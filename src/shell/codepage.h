#pragma once
#include <string>

namespace kaltor {

// The core keeps every text in Windows-1252, one byte a character, as the data
// files hold it. These convert at the edges (windows, terminals, case files).
// Paths never pass through them: a path stays the bytes the system gave it.
std::string Cp1252ToUtf8(const std::string& text);
// Characters with no Windows-1252 form become "?".
std::string Utf8ToCp1252(const std::string& text);
bool IsValidUtf8(const std::string& text);

// The first character of a UTF-8 text that Windows-1252 has no form for ("中", "😀"),
// or 0 when every character has one. Malformed bytes are not characters and give 0
// (IsValidUtf8 tells them apart).
char32_t FirstCharacterOutsideCp1252(const std::string& utf8);
// Whether a byte of Windows-1252 text stands for a character: all but 0x81, 0x8D, 0x8F,
// 0x90 and 0x9D do.
bool IsCp1252Character(unsigned char byte);
// The first byte of a Windows-1252 text that stands for no character, as the code point
// it is shown as (0x81 is U+0081), or 0 when every byte is a character.
char32_t FirstByteOutsideCp1252(const std::string& cp1252);
// "U+4E2D": how a message names a character it cannot show.
std::string CodePointName(char32_t character);

// A path as a message shows it: the system's bytes read as UTF-8, and any character
// Windows-1252 cannot hold shown as "?". For messages only, never to open a file.
std::string PathForMessage(const std::string& nativePath);

}  // namespace kaltor

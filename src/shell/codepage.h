#pragma once
#include <string>

namespace kaltor {

// The core keeps every text in Windows-1252, one byte a character, as the data
// files hold it. These convert at the edges (windows, terminals, case files).
std::string Cp1252ToUtf8(const std::string& text);
// Characters with no Windows-1252 form become "?".
std::string Utf8ToCp1252(const std::string& text);
bool IsValidUtf8(const std::string& text);

}  // namespace kaltor

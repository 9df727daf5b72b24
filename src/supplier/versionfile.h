#pragma once
#include <optional>
#include <string>

namespace kaltor {

// The version file "version.txt": its first comma-separated field lists products,
// each a two-letter code, one separating character, the version and ")":
// "KL(16.00)CG(3.10)".
inline constexpr char kVersionFileName[] = "version.txt";

// The product code the version file lists this program under: characters 2 and
// 3 of the data-file extension ("DKL" gives "KL").
std::string ProductCode(const std::string& dataFileExtension);

// The first field of the file's text: up to the first comma or line end, blanks
// around it removed; a quoted field runs to its closing quote.
std::string FirstVersionField(const std::string& fileText);

// The version listed for code: from three characters after the code to the next
// ")" (or the field's end), trimmed. Nothing when the code is not in the field
// or no version follows it.
std::optional<std::string> ListedVersion(const std::string& field, const std::string& code);

// Versions compare trimmed and without regard to case.
bool SameVersion(const std::string& installed, const std::string& listed);

// What the window shows for each outcome; lines joined by separator.
std::string CurrentVersionMessage();
std::string OtherVersionMessage(const std::string& installed, const std::string& listed,
                                const std::string& separator);
// The version file was fetched but does not list this product.
std::string UnlistedVersionMessage(const std::string& code);

}  // namespace kaltor

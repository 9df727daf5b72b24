/*
 * Reads the version file's text: the product code comes from the data-file extension, the first
 * field is taken from the text, and the version listed after the code is compared with the
 * installed one. The caller chains ProductCode, FirstVersionField, ListedVersion and SameVersion,
 * and the message functions give the window's wording for each outcome.
 */
#include "supplier/versionfile.h"

#include "shell/numbers.h"

namespace kaltor {

std::string ProductCode(const std::string& dataFileExtension) {
    // Characters at positions 1 and 2 are taken whatever comes first, so "DKL" and ".KL" both give
    // "KL"; a shorter extension gives an empty code, which ListedVersion treats as not listed.
    return dataFileExtension.size() >= 3 ? dataFileExtension.substr(1, 2) : std::string();
}

std::string FirstVersionField(const std::string& fileText) {
    std::size_t i = 0;
    const std::size_t n = fileText.size();
    while (i < n && (fileText[i] == ' ' || fileText[i] == '\t')) ++i;
    if (i < n && fileText[i] == '"') {
        const std::size_t close = fileText.find('"', i + 1);
        // A quote with no close runs to the end of the text, commas and line ends included, and
        // quoted text is not trimmed: "\"KL(1), x\"" gives KL(1), x.
        return fileText.substr(i + 1, (close == std::string::npos ? n : close) - i - 1);
    }
    const std::size_t end = fileText.find_first_of(",\r\n", i);
    // An unquoted field stops at the first comma, CR or LF, and is then trimmed.
    return Trim(fileText.substr(i, (end == std::string::npos ? n : end) - i));
}

std::optional<std::string> ListedVersion(const std::string& field, const std::string& code) {
    if (code.empty()) return std::nullopt;
    // The first place the code occurs wins, wherever in the field it stands.
    const std::size_t at = field.find(code);
    if (at == std::string::npos) return std::nullopt;
    // One separating character after the code is skipped: in "KL(16.00)" the code is at 0, start
    // is 3, ")" is at 8, and the version is "16.00".
    const std::size_t start = at + code.size() + 1;
    // A code at the very end of the field, or followed only by its separator, lists nothing.
    if (start >= field.size()) return std::nullopt;
    const std::size_t close = field.find(')', start);
    // With no ")" the version runs to the field's end; blanks around it are trimmed.
    std::string version = Trim(field.substr(start, (close == std::string::npos ? field.size() : close) - start));
    if (version.empty()) return std::nullopt;
    return version;
}

bool SameVersion(const std::string& installed, const std::string& listed) {
    return ToUpper(Trim(installed)) == ToUpper(Trim(listed));
}

std::string CurrentVersionMessage() { return "The current version is installed - no further action is required"; }

std::string OtherVersionMessage(const std::string& installed, const std::string& listed,
                                const std::string& separator) {
    return "The current version installed is version " + installed + "." + separator +
           "The latest version on the Quorel Web site is version " + listed + "." + separator + separator +
           "If you want to download this version, Go to the Client" + separator +
           "Services section of the Quorel web Site and Enter your" + separator +
           "Username and Password. You will then be able to download" + separator + "the update and install it.";
}

std::string UnlistedVersionMessage(const std::string& code) {
    return "The version file on the server does not list this program (" + code + ").";
}

}  // namespace kaltor

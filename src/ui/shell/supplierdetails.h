#pragma once
#include <array>
#include <string>
#include <vector>

namespace kaltor {

// The supplier's details from "sup.txt" (ten comma-separated fields, text may be
// quoted). Fields the file lacks keep the maker's own built-in values.
struct SupplierDetails {
    static constexpr std::size_t kFields = 10;
    // Field n of the file (counted from 1) is fields[n - 1].
    std::array<std::string, kFields> fields;

    SupplierDetails();  // the built-in values
    const std::string& Field(std::size_t n) const { return fields.at(n - 1); }

    // Reads the file over the built-in values; a missing file changes nothing.
    void Read(const std::string& path);
    // Same, from the file's text.
    void Parse(const std::string& text);
};

// Splits text into fields the way the supplier file is written: fields end at a
// comma or a line end; a quoted field may hold commas; blanks around a field go.
std::vector<std::string> SplitSupplierFields(const std::string& text);

// The maker's own web address, used when the supplier's web text has no "www".
inline constexpr const char* kMakerWebAddress = "http://www.quorel.example";

// The address a web button opens: "http://" + the text from "www" to its end,
// or the maker's own address when there is no "www".
std::string SupplierWebAddress(const std::string& webText);

// Lines of a plain text file (CR LF or LF line ends); empty when it cannot be read.
std::vector<std::string> ReadTextLines(const std::string& path);

}  // namespace kaltor

/*
 * Reads the supplier's details and plain text files. SplitSupplierFields turns the file's text
 * into one flat list of fields. Parse copies that list over the built-in values by position, so a
 * file with one field per line and one with all fields on a single line fill the same slots.
 * SupplierWebAddress builds the web button's address from one field's text.
 */
#include "supplierdetails.h"

#include <fstream>
#include <sstream>

namespace kaltor {

namespace {

// Strips only spaces and tabs from both ends; an all-blank string gives an empty one.
std::string TrimBlanks(const std::string& s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

// Binary mode keeps CR characters, which the splitters then treat as line ends or strip.
bool ReadWholeFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

}  // namespace

SupplierDetails::SupplierDetails()
    : fields{"Quorel Software Pty Ltd",
             "PO Box 1604",
             "Level 3, 18 Harbour Lane",
             "Sydney  NSW  2000",
             "Phone (02) 5550 1234",
             "Fax    (02) 5550 1235",
             "Web   www.quorel.example",
             "Phone (02) 5550 1240",
             "Fax    (02) 5550 1241",
             "support@quorel.example"} {}

void SupplierDetails::Parse(const std::string& text) {
    const std::vector<std::string> read = SplitSupplierFields(text);
    // Fields past the tenth are ignored. When the file has fewer, the rest keep their built-in
    // values.
    for (std::size_t i = 0; i < read.size() && i < kFields; ++i) fields[i] = read[i];
}

void SupplierDetails::Read(const std::string& path) {
    std::string text;
    if (ReadWholeFile(path, text)) Parse(text);
}

std::vector<std::string> SplitSupplierFields(const std::string& text) {
    std::vector<std::string> out;
    std::size_t i = 0;
    const std::size_t n = text.size();
    // For example "\"A, B\",  C ,\n" gives "A, B" (the comma kept inside the quotes), "C" (blanks
    // trimmed) and "" (from the comma before the line end). Blank lines add no field.
    while (i < n) {
        // Skip blanks and empty lines between records.
        while (i < n && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n')) ++i;
        if (i >= n) break;
        std::string field;
        // A quoted field keeps its inner blanks untrimmed, and one with no closing quote runs to
        // the end of the text.
        if (text[i] == '"') {
            ++i;
            while (i < n && text[i] != '"') field += text[i++];
            if (i < n) ++i;  // closing quote
            // Anything between the closing quote and the separator is dropped.
            while (i < n && text[i] != ',' && text[i] != '\r' && text[i] != '\n') ++i;
        } else {
            while (i < n && text[i] != ',' && text[i] != '\r' && text[i] != '\n') field += text[i++];
            field = TrimBlanks(field);
        }
        out.push_back(field);
        if (i < n && text[i] == ',') {
            ++i;
            // A comma at the very end of a line still ends an (empty) field.
            std::size_t j = i;
            while (j < n && (text[j] == ' ' || text[j] == '\t')) ++j;
            if (j >= n || text[j] == '\r' || text[j] == '\n') {
                out.emplace_back();
                i = j;
            }
        }
    }
    return out;
}

std::string SupplierWebAddress(const std::string& webText) {
    const auto at = webText.find("www");
    if (at == std::string::npos) return kMakerWebAddress;
    return "http://" + TrimBlanks(webText.substr(at));
}

std::vector<std::string> ReadTextLines(const std::string& path) {
    std::vector<std::string> lines;
    std::string text;
    if (!ReadWholeFile(path, text)) return lines;
    std::size_t start = 0;
    // A final line end adds no empty last line, while an empty line inside the text gives an empty
    // string. For example "a\r\n\nb\n" gives "a", "" and "b".
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

}  // namespace kaltor

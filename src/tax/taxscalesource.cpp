/*
 * Turns the text of a published coefficient table into bands per scale, writes a year's block of a
 * tax-scale file from them, and splices that block into a file's text. ParsePublishedTaxTable
 * checks the table line by line. TaxYearBlockText pads each scale to its TaxScaleRowCount.
 * TaxFileWithYear counts one line per row up to the year, then replaces or appends the block. Each
 * fault gives nullopt with the reason written through the error pointer when one is given.
 */
#include "tax/taxscalesource.h"

#include <cstdlib>
#include <sstream>

#include "shell/numbers.h"

namespace kaltor {

namespace {

// Strips spaces, tabs, CR and LF at both ends, which also drops the CR that getline leaves on a CR
// LF line. All-blank text gives empty.
std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Accepts 1 to 12 digits in all. "-" and "." fail for lack of digits, while "5." passes. With
// wholeOnly, "5.0" fails because the point is not consumed.
bool IsPlainNumber(const std::string& text, bool wholeOnly) {
    std::size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
    std::size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    if (i < text.size() && text[i] == '.' && !wholeOnly) {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    }
    return digits > 0 && i == text.size() && digits <= 12;
}

// Splits on every comma and trims each part. There is always at least one field, and "1,,2" gives
// an empty middle field.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields(1);
    for (char c : line) {
        if (c == ',')
            fields.emplace_back();
        else
            fields.back() += c;
    }
    for (std::string& field : fields) field = Trimmed(field);
    return fields;
}

std::optional<PublishedTaxTable> Refuse(std::string* error, int line, const std::string& why) {
    if (error) *error = "line " + std::to_string(line) + ": " + why;
    return std::nullopt;
}

// The numbers as they stand in the published table ("0.3227"), so that a block is written
// exactly as the shipped files write theirs.
std::string RowText(const TaxScaleRow& row) {
    return PlainNumber(row.lowerBound) + "," + PlainNumber(row.a) + "," + PlainNumber(row.b);
}

}  // namespace

std::optional<PublishedTaxTable> ParsePublishedTaxTable(const std::string& text, std::string* error) {
    PublishedTaxTable table;
    std::map<int, double> lastLimit;  // by scale; -1 once the open top band is in
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        line = Trimmed(line);
        if (number == 1) {
            if (line != "scale,less_than,a,b") return Refuse(error, 1, "the header \"scale,less_than,a,b\" is missing");
            continue;
        }
        if (line.empty()) continue;
        const std::vector<std::string> f = Fields(line);
        if (f.size() != 4) return Refuse(error, number, "a line holds four fields: scale,less_than,a,b");
        if (!IsPlainNumber(f[0], true) || std::atoi(f[0].c_str()) < 1 || std::atoi(f[0].c_str()) > 7)
            return Refuse(error, number, "the scale is a number from 1 to 7");
        const int scale = std::atoi(f[0].c_str());
        if (!IsPlainNumber(f[2], false)) return Refuse(error, number, "a is not a number: " + PrintableText(f[2]));
        const double a = std::strtod(f[2].c_str(), nullptr);
        if (a < 0 || a > 1) return Refuse(error, number, "a must lie from 0 to 1");
        // Scale 4 keeps one resident row from X 0 with b 0. Its b field is not checked, and a
        // second resident line replaces the first.
        if (scale == 4) {
            if (f[1] == "foreign") continue;
            if (f[1] != "resident") return Refuse(error, number, "scale 4 has a resident and a foreign row");
            table.scales[4] = {TaxScaleRow{0, a, 0}};
            continue;
        }
        if (!IsPlainNumber(f[3], false)) return Refuse(error, number, "b is not a number: " + PrintableText(f[3]));
        const double b = std::strtod(f[3].c_str(), nullptr);
        if (b < -1000 || b > 10000) return Refuse(error, number, "b must lie from -1000 to 10000");
        const auto last = lastLimit.find(scale);
        if (last != lastLimit.end() && last->second < 0)
            return Refuse(error, number, "a band after the open top band of scale " + std::to_string(scale));
        // Each band starts at the previous limit of its scale, and the first starts at 0. Limits
        // 300, 500 and then empty give rows with X 0, 300 and 500.
        const double lower = last == lastLimit.end() ? 0 : last->second;
        // An empty less_than marks the open top band, stored as -1 so that any later band of that
        // scale is refused.
        double limit = -1;
        if (!f[1].empty()) {
            if (!IsPlainNumber(f[1], true)) return Refuse(error, number, "less_than is whole weekly dollars");
            limit = std::strtod(f[1].c_str(), nullptr);
            // A limit must exceed the band's lower bound, so a scale's first limit must be above
            // 0.
            if (limit <= lower || limit > 99999)
                return Refuse(error, number, "the limits of scale " + std::to_string(scale) + " must rise");
        }
        lastLimit[scale] = limit;
        table.scales[scale].push_back(TaxScaleRow{lower, a, b});
    }
    // Every banded scale must end on its open top band. Scale 4 never enters lastLimit, and these
    // end faults report the last line read.
    for (const auto& [scale, limit] : lastLimit) {
        if (limit >= 0) return Refuse(error, number, "scale " + std::to_string(scale) + " has no open top band");
    }
    if (table.scales.empty()) return Refuse(error, number, "the table holds no bands");
    return table;
}

std::optional<PublishedTaxTableName> PublishedTaxTableNameOf(const std::string& fileName) {
    const std::string name = ToLower(fileName);
    // Reads four characters at position at as the year. Non-digits or a short name give 0, which
    // the range check refuses.
    const auto year = [&](std::size_t at) { return name.size() >= at + 4 ? std::atoi(name.substr(at, 4).c_str()) : 0; };
    PublishedTaxTableName found;
    // "schedule1_" plus four year characters plus ".csv" is exactly 18 characters.
    if (name.rfind("schedule1_", 0) == 0 && name.size() == 18 && name.substr(14) == ".csv") {
        found.taxYear = year(10);
        found.kinds = {TaxFileKind::Plain};
    } else if (name.rfind("schedule8_", 0) == 0) {
        found.taxYear = year(10);
        // The text after the year decides which study-loan files the table feeds. An unknown
        // suffix leaves kinds empty, so the name is refused.
        const std::string rest = name.size() >= 14 ? name.substr(14) : std::string();
        if (rest == ".csv")
            found.kinds = {TaxFileKind::Hecs, TaxFileKind::Sfss, TaxFileKind::HecsAndSfss};
        else if (rest == "_help.csv")
            found.kinds = {TaxFileKind::Hecs};
        else if (rest == "_sfss.csv")
            found.kinds = {TaxFileKind::Sfss};
        else if (rest == "_help_sfss.csv")
            found.kinds = {TaxFileKind::HecsAndSfss};
    }
    if (found.kinds.empty() || found.taxYear < 1993 || found.taxYear > 2199) return std::nullopt;
    return found;
}

std::optional<std::string> TaxYearBlockText(const PublishedTaxTable& table, TaxFileKind kind, int taxYear,
                                            std::string* error) {
    std::string text;
    for (int scale = 1; scale <= TaxScaleGroups(kind, taxYear); ++scale) {
        const int rows = TaxScaleRowCount(kind, taxYear, scale);
        const auto found = table.scales.find(scale);
        const std::vector<TaxScaleRow> none;
        const std::vector<TaxScaleRow>& bands = found == table.scales.end() ? none : found->second;
        if (static_cast<int>(bands.size()) > rows) {
            if (error)
                *error = "scale " + std::to_string(scale) + " has " + std::to_string(bands.size()) +
                         " bands; a scale holds at most " + std::to_string(rows);
            return std::nullopt;
        }
        for (int row = 0; row < rows; ++row) {
            // A short scale is padded with its last band: 3 bands in a 40-row group write band 3
            // for rows 3 to 39. A scale missing from the table writes zero rows, which mean no
            // figures.
            const TaxScaleRow band =
                bands.empty() ? TaxScaleRow{}
                              : bands[std::min<std::size_t>(static_cast<std::size_t>(row), bands.size() - 1)];
            text += RowText(band) + "\r\n";
        }
    }
    return text;
}

std::optional<std::string> TaxFileWithYear(const std::string& current, TaxFileKind kind, int taxYear,
                                           const std::string& block, std::string* error) {
    const auto fail = [error](const std::string& why) -> std::optional<std::string> {
        if (error) *error = why;
        return std::nullopt;
    };
    // Blank lines are dropped and each line trimmed, so the walk below can count one line per row.
    std::vector<std::string> lines;
    std::istringstream in(current);
    std::string line;
    while (std::getline(in, line)) {
        line = Trimmed(line);
        if (!line.empty()) lines.push_back(line);
    }
    const int first = TaxFileFirstYear(kind);
    if (taxYear < first) return fail(std::string(TaxFileName(kind)) + " starts with " + std::to_string(first));
    std::size_t start = 0;
    int year = first;
    // Finds the first line of taxYear's block by adding up each earlier block's rows. If the file
    // ends inside an earlier block, the year would leave a gap and is refused.
    for (; year < taxYear; ++year) {
        std::size_t rows = 0;
        for (int scale = 1; scale <= TaxScaleGroups(kind, year); ++scale)
            rows += static_cast<std::size_t>(TaxScaleRowCount(kind, year, scale));
        if (start + rows > lines.size()) {
            return fail(std::string(TaxFileName(kind)) + " ends with the tax year ending 30 June " +
                        std::to_string(year - 1) + ": add " + std::to_string(year) + " first");
        }
        start += rows;
    }
    std::size_t rows = 0;
    for (int scale = 1; scale <= TaxScaleGroups(kind, taxYear); ++scale)
        rows += static_cast<std::size_t>(TaxScaleRowCount(kind, taxYear, scale));
    std::string text;
    for (std::size_t i = 0; i < start; ++i) text += lines[i] + "\r\n";
    text += block;
    // The lines from start to start + rows are dropped: the year's old block, or as much of it as
    // exists. Later lines are kept. When the file ends at start, the block is simply appended.
    for (std::size_t i = std::min(start + rows, lines.size()); i < lines.size(); ++i) text += lines[i] + "\r\n";
    return text;
}

}  // namespace kaltor

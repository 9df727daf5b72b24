/*
 * Reads a text file of amounts and appends them to a column adder's tape. The first non-blank line
 * sets the layout. If it reads as an amount, every line is one amount; otherwise it is a CSV
 * heading whose "Amount" column supplies each later line's amount. Each amount must pass the
 * grid's amount-cell check and fit in the rows left, and the first bad line refuses the whole
 * file, naming that line.
 */
#include "general/columnadderimport.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <system_error>

#include "general/columnaddercalculator.h"
#include "shell/messages.h"

namespace kaltor {

namespace {

// Caps the integer part at 15 significant digits; leading zeros do not count.
constexpr std::size_t kMaxIntegerDigits = 15;
constexpr std::size_t kShownCharacters = 40;
// A leading byte order mark is dropped before the first line is read.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// An amount as the file layout allows it, or nothing.
std::optional<double> ReadAmount(std::string_view text) {
    // The sign is taken off by hand because std::from_chars accepts a leading minus but not a
    // plus. The rest must be digits with at most one point. Example: " -0012.50 " has 2 integer
    // digits and gives -12.5.
    text = TrimBlanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::size_t digits = 0, integerDigits = 0;
    bool point = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            ++digits;
            // Leading zeros carry no size.
            if (!point && (integerDigits > 0 || c != '0')) ++integerDigits;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0 || integerDigits > kMaxIntegerDigits) return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return negative ? -value : value;
}

// A field of the file as a message quotes it: printable, and not too long for a box.
std::string Quoted(std::string_view text) {
    text = TrimBlanks(text);
    std::string shown;
    for (char c : text.substr(0, kShownCharacters)) {
        const auto code = static_cast<unsigned char>(c);
        // Control characters become '?' so a message box shows nothing unprintable.
        shown += code < 0x20 || code == 0x7F ? '?' : c;
    }
    if (text.size() > kShownCharacters) shown += "...";
    return "\"" + shown + "\"";
}

// The fields of a CSV line; nothing when a quoted field is not closed properly.
std::optional<std::vector<std::string>> SplitFields(std::string_view line) {
    // Splits on commas. Example: a, "x""y" ,b gives a, x"y and b. A quoted field loses the blanks
    // around it, an unquoted one keeps them, and a trailing comma adds an empty last field.
    std::vector<std::string> fields;
    std::size_t i = 0;
    for (;;) {
        std::string field;
        std::size_t j = i;
        while (j < line.size() && IsBlank(line[j])) ++j;
        if (j < line.size() && line[j] == '"') {
            bool closed = false;
            for (++j; j < line.size(); ++j) {
                if (line[j] != '"') {
                    field += line[j];
                } else if (j + 1 < line.size() && line[j + 1] == '"') {
                    field += '"';
                    ++j;
                } else {
                    closed = true;
                    ++j;
                    break;
                }
            }
            while (j < line.size() && IsBlank(line[j])) ++j;
            // After the closing quote only blanks may come before the comma or the line end, so a
            // field "ab"c is refused.
            if (!closed || (j < line.size() && line[j] != ',')) return std::nullopt;
        } else {
            for (j = i; j < line.size() && line[j] != ','; ++j) field += line[j];
        }
        fields.push_back(std::move(field));
        if (j >= line.size()) return fields;
        i = j + 1;
    }
}

const FieldSpec& AmountField() { return *FindField(ColumnAdderRules().Fields(), "amount"); }

ColumnAdderImport Refused(int line, const std::string& message) {
    ColumnAdderImport result;
    result.problem = GeneralProblem{message, ""};
    result.problemLine = line;
    return result;
}

ColumnAdderImport RefusedAt(int line, const std::string& detail) {
    return Refused(line, "Line " + std::to_string(line) + " of the import file: " + detail);
}

ColumnAdderImport FileFailed(int errnoValue) {
    ColumnAdderImport result;
    result.problem = ErrorProblem(FileErrorNumber(errnoValue), "");
    return result;
}

}  // namespace

ColumnAdderImport ParseColumnAdderImport(std::string_view text, std::size_t room) {
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
    enum class Layout { NotKnown, Amounts, Csv } layout = Layout::NotKnown;
    std::size_t amountColumn = 0;
    std::vector<double> amounts;
    // Counts every line, blank ones included, so messages cite the line as an editor shows it.
    int number = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (TrimBlanks(line).empty()) continue;

        std::optional<double> amount;
        std::string amountText(line);
        if (layout == Layout::NotKnown) {
            // An amount on the first line fixes the amounts-only layout, and that line counts as
            // an amount.
            amount = ReadAmount(line);
            if (!amount) {
                const auto heading = SplitFields(line);
                if (!heading) return RefusedAt(number, "a quoted field is not closed properly");
                std::size_t column = 0;
                // Takes the first column named "Amount", in any letter case and with blanks around
                // it: "Date, amount ,Notes" gives column 1.
                while (column < heading->size() && !EqualsIgnoringCase(TrimBlanks((*heading)[column]), "Amount"))
                    ++column;
                if (column == heading->size()) return RefusedAt(number, "no \"Amount\" column in the heading");
                layout = Layout::Csv;
                amountColumn = column;
                continue;
            }
            layout = Layout::Amounts;
        } else if (layout == Layout::Amounts) {
            amount = ReadAmount(line);
            if (!amount) return RefusedAt(number, Quoted(line) + " is not an amount");
        } else {
            const auto fields = SplitFields(line);
            if (!fields) return RefusedAt(number, "a quoted field is not closed properly");
            // A line with fewer fields than the heading, or a blank Amount field, is refused.
            if (amountColumn >= fields->size() || TrimBlanks((*fields)[amountColumn]).empty())
                return RefusedAt(number, "no amount in the \"Amount\" column");
            amountText = (*fields)[amountColumn];
            amount = ReadAmount(amountText);
            if (!amount) {
                return RefusedAt(number,
                                 Quoted((*fields)[amountColumn]) + " in the \"Amount\" column is not an amount");
            }
        }
        // The amount goes into a grid cell: the file holds only what the cell takes.
        if (const auto problem = FileValueProblem(AmountField(), std::string(TrimBlanks(amountText)), *amount))
            return RefusedAt(number, *problem);
        // room is the number of rows left on the tape; one amount more refuses the file with the
        // limit message at that line.
        if (amounts.size() >= room) return Refused(number, kColumnAdderLimitMessage);
        amounts.push_back(*amount);
    }
    // A problemLine of 0 marks a problem of the whole file rather than of one line.
    if (amounts.empty()) return Refused(0, "The import file holds no amounts");
    ColumnAdderImport result;
    result.amounts = std::move(amounts);
    return result;
}

ColumnAdderImport ReadColumnAdderImport(const std::filesystem::path& path, std::size_t room) {
    std::error_code status;
    const auto kind = std::filesystem::status(path, status).type();
    if (status) return FileFailed(status.value());
    // A directory, a pipe or a device is no import file (a pipe could keep the read waiting).
    if (kind != std::filesystem::file_type::regular) return FileFailed(EISDIR);

    // errno is cleared so that an error left by an earlier call is not reported for this open.
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return FileFailed(errno);
    // One byte beyond the limit is read, so a larger file shows itself without being read in full.
    std::string text(kColumnAdderImportMaxBytes + 1, '\0');
    const std::size_t read = std::fread(text.data(), 1, text.size(), file);
    const int error = std::ferror(file) ? (errno != 0 ? errno : EIO) : 0;
    std::fclose(file);
    if (error != 0) return FileFailed(error);
    if (read > kColumnAdderImportMaxBytes) return Refused(0, "The import file is too large (more than 1 MB)");
    text.resize(read);
    return ParseColumnAdderImport(text, room);
}

std::optional<GeneralProblem> ImportIntoColumnAdder(ColumnAdder& adder, const std::filesystem::path& path) {
    const std::size_t rows = adder.amounts.size();
    const auto limit = static_cast<std::size_t>(kColumnAdderMaxRows);
    // room is 500 less the rows already present, or 0 on a full tape: with 3 rows, 497 amounts may
    // come in.
    ColumnAdderImport imported = ReadColumnAdderImport(path, rows < limit ? limit - rows : 0);
    if (imported.problem) return imported.problem;
    // The copy takes the new rows and the recalculation, and the case is replaced only when both
    // succeed. A refused import leaves the tape and total as they were. Imported amounts follow
    // every existing row, empty ones included.
    ColumnAdder extended = adder;
    extended.amounts.insert(extended.amounts.end(), imported.amounts.begin(), imported.amounts.end());
    if (auto problem = CalculateColumnAdder(extended)) return problem;
    adder = std::move(extended);
    return std::nullopt;
}

}  // namespace kaltor

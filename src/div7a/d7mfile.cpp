/*
 * Writes a Division 7A case in the entity file's text layout and reads it back, checking what the
 * file gives against the case's field rules. D7mText writes a header line of seven fields, then
 * one line for each movement row, then tagged lines for planned repayments and the distributable
 * surplus. ParseD7m reads the same three parts, in that order, into a copy of the base case, and
 * each refusal returns the base with a FileProblem naming the line. StoreD7mFile, RetrieveD7mFile,
 * DeleteD7mFile and ListD7mEntities find an entity code's file in a folder and turn system errors
 * into file error numbers and messages.
 */
#include "div7a/d7mfile.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <fstream>
#include <limits>
#include <system_error>

#include "div7a/div7acalculator.h"
#include "shell/codepage.h"
#include "shell/messages.h"
#include "shell/numbers.h"

namespace kaltor {

namespace {

constexpr int kEndOfFile = 62;
constexpr int kHeaderFields = 7;
constexpr int kRowFields = 5;
constexpr double kD7mAmountLimit = 1e15;
// A stored case is some 20 KB; a larger file is read no further than this.
constexpr std::streamsize kReadLimit = 1 << 20;
// The list needs only the header line.
constexpr std::streamsize kHeaderReadLimit = 4096;

const DateSettings& FileDates(const DateSettings& dates) {
    static const DateSettings dayFirst = DateSettingsFor('d');
    // A negative dateOrder selects day-first settings, built once on first use. Any other setting
    // is used as given, both for writing and for reading dates.
    return dates.dateOrder < 0 ? dayFirst : dates;
}

// Neither SplitLine nor Lines knows an escape. A double quote inside the text therefore becomes a
// single quote, and a CR or LF becomes a blank; otherwise the value would end its field or its
// line early.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"') {
            out += '\'';
        } else if (c == '\r' || c == '\n') {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// A missing value is written as an empty quoted field, which ParseD7m reads back as empty and
// leaves unset.
std::string Number(const std::optional<double>& value) { return value ? PlainNumber(*value) : "\"\""; }

struct Field {
    std::string text;
    bool quoted = false;
};

// Fields of one line: a quoted field runs to the next double quote, an unquoted one to
// the next comma, without the blanks around it. Nothing when a quote is left open.
std::optional<std::vector<Field>> SplitLine(const std::string& line) {
    // Unlike the rate file's splitter, a quoted field has no doubled-quote escape, and blanks
    // around each field are dropped. For example, ` "a b" , 2 ,` gives a b, 2 and an empty last
    // field.
    std::vector<Field> fields;
    std::size_t i = 0;
    for (;;) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        Field field;
        if (i < line.size() && line[i] == '"') {
            const std::size_t close = line.find('"', i + 1);
            if (close == std::string::npos) return std::nullopt;
            field.text = line.substr(i + 1, close - i - 1);
            field.quoted = true;
            i = close + 1;
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
            // After a closing quote, only blanks and then a comma may follow.
            if (i < line.size() && line[i] != ',') return std::nullopt;
        } else {
            const std::size_t comma = line.find(',', i);
            field.text = Trim(line.substr(i, comma == std::string::npos ? std::string::npos : comma - i));
            i = comma == std::string::npos ? line.size() : comma;
        }
        fields.push_back(std::move(field));
        if (i >= line.size()) break;
        ++i;
        if (i == line.size()) {
            fields.emplace_back();
            break;
        }
    }
    return fields;
}

std::optional<double> ReadNumber(const std::string& text) {
    if (!IsNumeric(text)) return std::nullopt;
    const double value = LeadingNumber(text);
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<int> ReadInteger(const std::string& text) {
    const auto value = ReadNumber(text);
    // Values within half a unit of the 16-bit short range are passed on to ToInt16. Anything
    // further out, or anything that is not a number, gives nothing.
    if (!value || *value < SHRT_MIN - 0.5 || *value > SHRT_MAX + 0.5) return std::nullopt;
    return ToInt16(*value);
}

// The balance is shown text ("10,595.00", "(12.50)"): what cannot be read is left empty,
// since the calculation writes it again.
std::optional<double> ReadBalance(const std::string& text) {
    // Commas and blanks are dropped, and any parenthesis marks the value negative: "10,595.00"
    // gives 10595 and "(12.50)" gives -12.5.
    std::string digits;
    bool negative = false;
    for (const char c : text) {
        if (c == ',' || c == ' ') continue;
        if (c == '(' || c == ')') {
            negative = true;
            continue;
        }
        digits += c;
    }
    const auto value = ReadNumber(digits);
    if (!value) return std::nullopt;
    return negative ? -*value : *value;
}

std::vector<std::string> Lines(const std::string& bytes, std::size_t limit = kD7mLines) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Returns at most `limit` lines, ending each at LF and dropping a CR before it. A final LF
    // adds no empty line, because the loop stops once start passes the end.
    while (start < bytes.size() && lines.size() < limit) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// `what` follows the line number: "has a double quote that is not closed", or ": " and a
// value its box would not take.
FileProblem LayoutProblem(const std::string& fileLabel, int lineNumber, const std::string& what) {
    return {0, "The file " + fileLabel + " cannot be read as a Division 7A entity file: line " +
                   std::to_string(lineNumber) + (what.starts_with(":") ? "" : " ") + what + "."};
}

std::error_code ReadFile(const std::filesystem::path& path, std::string& bytes, std::streamsize limit = kReadLimit) {
    // errno is cleared first, so a failure that sets no errno falls back to ENOENT on opening or
    // EIO on reading.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) return {errno != 0 ? errno : ENOENT, std::generic_category()};
    // The buffer is filled to `limit` bytes and then cut back to the count actually read, so a
    // longer file is read only up to the limit.
    bytes.assign(static_cast<std::size_t>(limit), '\0');
    in.read(bytes.data(), limit);
    if (in.bad()) return {errno != 0 ? errno : EIO, std::generic_category()};
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return {};
}

std::string Label(const std::filesystem::path& path) { return Utf8ToCp1252(path.filename().string()); }

}  // namespace

std::string D7mText(const Div7aCase& c, const DateSettings& dates) {
    std::string text;
    text.reserve(24 * kD7mLines);
    // The header's field order is what ParseD7m and ListD7mEntities read back. The list takes the
    // client name from field 1; the year indexes, term, balance and last row come after it.
    text += Quoted(c.otherDetails) + "," + Quoted(c.clientName) + "," + std::to_string(c.startYearIndex) + "," +
            std::to_string(c.currentYearIndex) + "," + std::to_string(c.originalTerm) + "," +
            PlainNumber(c.openingBalance) + "," + std::to_string(c.lastRowIndex) + "\r\n";
    // Every row up to kDiv7aLastRow is written, empty ones included, so the row lines always fill
    // the fixed layout whatever the size of c.rows.
    for (int r = 0; r <= kDiv7aLastRow; ++r) {
        const MovementRow row = r < static_cast<int>(c.rows.size()) ? c.rows[static_cast<std::size_t>(r)] : MovementRow{};
        text += Quoted(row.date ? Div7aDateText(*row.date, FileDates(dates)) : std::string()) + ",";
        // Fields 2 and 3 both take the principal. ParseD7m stores field 3 and only checks that
        // field 2 reads as a number.
        text += Number(row.amount) + "," + Number(row.principal) + "," + Number(row.principal) + ",";
        // The balance is written as shown text, which ReadBalance reads back.
        text += Quoted(row.balance ? FormatPicture(*row.balance, "###,###,##0.00") : std::string()) + "\r\n";
    }
    // Only what the user typed beyond the original case follows the rows: readers of the
    // original layout stop after line 502.
    for (const auto& [year, amount] : c.plannedRepayments) {
        text += Quoted(kD7mPlannedRepaymentTag) + "," + std::to_string(year) + "," + PlainNumber(amount) + "\r\n";
    }
    if (c.distributableSurplus) {
        text += Quoted(kD7mDistributableSurplusTag) + "," + PlainNumber(*c.distributableSurplus) + "\r\n";
    }
    return text;
}

D7mParse ParseD7m(const std::string& bytes, const std::string& fileLabel, const DateSettings& dates, Div7aCase base) {
    D7mParse parse;
    const std::vector<std::string> lines = Lines(bytes);
    // A file with no line at all gives the kEndOfFile error in its Open form rather than a layout
    // message.
    if (lines.empty()) {
        parse.entity = std::move(base);
        parse.problem = FileProblem{kEndOfFile, FileErrorText(kEndOfFile, FileErrorForm::Open)};
        return parse;
    }
    // Each refusal hands back the base case untouched, so a half-read file changes nothing.
    // Because parse is moved out, each caller returns at once.
    const auto refuse = [&](int lineNumber, const std::string& what) {
        parse.entity = std::move(base);
        parse.problem = LayoutProblem(fileLabel, lineNumber, what);
        return std::move(parse);
    };

    Div7aCase c = base;
    // Rows are padded to the full count so that each row line below can be stored by its index.
    if (c.rows.size() < static_cast<std::size_t>(kDiv7aRowCount)) c.rows.resize(kDiv7aRowCount);
    const auto header = SplitLine(lines[0]);
    if (!header) return refuse(1, "has a double quote that is not closed");
    if (header->size() != kHeaderFields)
        return refuse(1, "should hold 7 fields but holds " + std::to_string(header->size()));
    const auto startYear = ReadNumber((*header)[2].text);
    const auto currentYear = ReadNumber((*header)[3].text);
    const auto term = ReadNumber((*header)[4].text);
    const auto opening = ReadNumber((*header)[5].text);
    const auto lastRow = ReadInteger((*header)[6].text);
    // Fields 2 to 6 must all be numbers, while fields 0 and 1 are text.
    if (!startYear || !currentYear || !term || !opening || !lastRow)
        return refuse(1, "holds a year, term, balance or row number that is not a number");
    // What the file gives must be what the case's boxes take (the window's and the case
    // file's field table); the years are kept as indexes, 0 for the year ending in 1997.
    const Div7aCalculator& rules = Div7aRules();
    const auto fieldOf = [&rules](const char* key) -> const FieldSpec& { return *FindField(rules.Fields(), key); };
    struct HeaderValue {
        const char* key;
        std::size_t at;  // the field of the header line
        double value;    // a year index is checked as the year end it stands for
    };
    // The years are checked as year ends rather than indexes. With indexes starting at 1997, index
    // 27 is checked as 2024, and a refusal quotes the index as written.
    const HeaderValue values[] = {
        {"otherDetails", 0, 0},
        {"clientName", 1, 0},
        {"startYear", 2, kFirstDiv7aYearEnd + *startYear},
        {"currentYear", 3, kFirstDiv7aYearEnd + *currentYear},
        {"originalTerm", 4, *term},
        {"openingBalance", 5, *opening},
    };
    for (const HeaderValue& v : values) {
        const std::string& text = (*header)[v.at].text;
        const bool year = v.at == 2 || v.at == 3;
        // FileValueProblem receives the year end's text for the two years and the field's own text
        // otherwise. The text fields are checked with the value 0.
        if (const auto problem = FileValueProblem(fieldOf(v.key), year ? NumberText(v.value) : text, v.value)) {
            return refuse(1, ": " + *problem + (year ? " (the year index " + PrintableText(text) + ")" : ""));
        }
    }
    c.otherDetails = (*header)[0].text;
    c.clientName = (*header)[1].text;
    c.startYearIndex = ToInt16(*startYear);
    c.currentYearIndex = ToInt16(*currentYear);
    c.originalTerm = ToInt16(*term);
    c.openingBalance = *opening;
    c.lastRowIndex = *lastRow;

    // A row's amount takes what the grid's amount cell takes; the opening row's principal is
    // the opening balance.
    const FieldSpec& amountCell = rules.Cell("amount");
    // A copy of the opening balance's rules, keyed as "principal", checks the principal on row 0
    // only.
    FieldSpec openingPrincipal = fieldOf("openingBalance");
    openingPrincipal.key = "principal";
    const DateSettings& fileDates = FileDates(dates);
    for (int r = 0; r <= kDiv7aLastRow && r + 1 < static_cast<int>(lines.size()); ++r) {
        const int lineNumber = r + 2;
        // Past kD7mQuietRow, a malformed row ends the reading quietly and keeps the rows before
        // it. A value outside its box is still refused there.
        const bool quiet = r > kD7mQuietRow;
        const auto fields = SplitLine(lines[static_cast<std::size_t>(r) + 1]);
        std::string trouble;
        std::string outside;  // a value past its box: refused after row 200 too
        MovementRow row;
        if (!fields) {
            trouble = "has a double quote that is not closed";
        } else if (fields->size() != kRowFields) {
            trouble = "should hold 5 fields but holds " + std::to_string(fields->size());
        } else {
            const std::string& dateText = (*fields)[0].text;
            if (!dateText.empty()) {
                const auto date = ParseDate(NormaliseDate(dateText, fileDates), fileDates);
                if (date) {
                    row.date = Div7aDayNumber(*date);
                } else {
                    trouble = "holds \"" + PrintableText(dateText) + "\" where a date belongs";
                }
            }
            // Only the first fault on a row is reported: once trouble is set, later fields are not
            // read. Empty amounts stay unset.
            for (int f : {1, 3}) {
                const std::string& number = (*fields)[static_cast<std::size_t>(f)].text;
                if (number.empty() || !trouble.empty()) continue;
                const auto value = ReadNumber(number);
                if (!value) {
                    trouble = "holds \"" + PrintableText(number) + "\" where an amount belongs";
                } else if (f == 1) {
                    row.amount = value;
                    if (const auto problem = FileValueProblem(amountCell, number, *value)) outside = *problem;
                } else {
                    row.principal = value;
                    // Row 0's principal is checked only when its amount raised no range problem,
                    // so the first message found is the one kept.
                    if (r == 0 && outside.empty()) {
                        if (const auto problem = FileValueProblem(openingPrincipal, number, *value)) outside = *problem;
                    }
                }
            }
            if ((*fields)[2].text.size() > 0 && !ReadNumber((*fields)[2].text) && trouble.empty())
                trouble = "holds \"" + PrintableText((*fields)[2].text) + "\" where an amount belongs";
            if (!(*fields)[4].text.empty()) row.balance = ReadBalance((*fields)[4].text);
        }
        // A layout fault is weighed before a range problem. A range problem stops the reading even
        // on quiet rows.
        if (!trouble.empty()) {
            if (quiet) break;
            return refuse(lineNumber, trouble);
        }
        if (!outside.empty()) return refuse(lineNumber, ": " + outside);
        c.rows[static_cast<std::size_t>(r)] = row;
    }
    // The extras are cleared first, so a file without them carries none over from the base case.
    c.plannedRepayments.clear();
    c.distributableSurplus.reset();
    const std::vector<std::string> all = Lines(bytes, std::numeric_limits<std::size_t>::max());
    // The tagged lines are everything after the fixed layout, split again from all the bytes with
    // no line limit. A line whose first field is unquoted, or whose tag is unknown, is skipped.
    for (std::size_t i = kD7mLines; i < all.size(); ++i) {
        const int lineNumber = static_cast<int>(i) + 1;
        const auto fields = SplitLine(all[i]);
        if (!fields || fields->empty() || !(*fields)[0].quoted) continue;
        const std::string& tag = (*fields)[0].text;
        if (tag == kD7mPlannedRepaymentTag) {
            const auto year = fields->size() == 3 ? ReadNumber((*fields)[1].text) : std::nullopt;
            const auto amount = fields->size() == 3 ? ReadNumber((*fields)[2].text) : std::nullopt;
            // A planned repayment needs exactly three fields: a whole year from kFirstDiv7aYearEnd
            // to kLatestRateYearEnd, and an amount from 0 up to but not including 1e15. A second
            // line for the same year replaces the first.
            if (!year || !amount || *year != std::floor(*year) || *year < kFirstDiv7aYearEnd ||
                *year > kLatestRateYearEnd || *amount < 0 || *amount >= kD7mAmountLimit) {
                return refuse(lineNumber, "does not give a year and a repayment of 0 or more");
            }
            c.plannedRepayments[static_cast<int>(*year)] = *amount;
        } else if (tag == kD7mDistributableSurplusTag) {
            const auto amount = fields->size() == 2 ? ReadNumber((*fields)[1].text) : std::nullopt;
            // The surplus may be negative, but its size must stay below 1e15.
            if (!amount || std::fabs(*amount) >= kD7mAmountLimit) {
                return refuse(lineNumber, "does not give the distributable surplus as an amount");
            }
            c.distributableSurplus = *amount;
        }
    }
    parse.entity = std::move(c);
    return parse;
}

D7mStore StoreD7mFile(const std::filesystem::path& folder, const std::string& code, const Div7aCase& entity,
                      const DateSettings& dates, const FileWriteFunction& write) {
    D7mStore store;
    // A code that cannot name a file gives error number 0 with the resolver's message, and nothing
    // is written.
    const EntityPath path = ResolveEntityFile(folder, code, kD7mExtension);
    if (!path.Ok()) {
        store.problem = FileProblem{0, path.problem};
        return store;
    }
    // The path is set before writing, so the caller has it on failure too.
    store.path = path.path;
    if (const std::error_code ec = WriteFileSafely(path.path, D7mText(entity, dates), write)) {
        const int number = FileErrorNumber(ec);
        // The write's error code becomes a file error number and its long message, and the outcome
        // stays at its default.
        store.problem = FileProblem{number, FileErrorText(number, FileErrorForm::Long)};
        return store;
    }
    store.outcome = D7mOutcome::Done;
    return store;
}

D7mRetrieve RetrieveD7mFile(const std::filesystem::path& folder, const std::string& code, const DateSettings& dates,
                            Div7aCase base) {
    D7mRetrieve retrieve;
    // The code is checked first, then FindEntityFile looks for an existing file. A missing file
    // gives NotFound with no problem and returns the base case.
    const EntityPath path = EntityFilePath(folder, code, kD7mExtension);
    if (!path.Ok()) {
        retrieve.entity = std::move(base);
        retrieve.problem = FileProblem{0, path.problem};
        return retrieve;
    }
    const auto existing = FindEntityFile(folder, code, kD7mExtension);
    if (!existing) {
        retrieve.entity = std::move(base);
        retrieve.outcome = D7mOutcome::NotFound;
        return retrieve;
    }
    return ReadD7mFile(*existing, dates, std::move(base));
}

D7mRetrieve ReadD7mFile(const std::filesystem::path& path, const DateSettings& dates, Div7aCase base) {
    D7mRetrieve retrieve;
    retrieve.path = path;
    std::string bytes;
    // Only up to kReadLimit bytes are read. A read fault returns the base case.
    if (const std::error_code ec = ReadFile(path, bytes)) {
        const int number = FileErrorNumber(ec);
        retrieve.entity = std::move(base);
        retrieve.problem = FileProblem{number, FileErrorText(number, FileErrorForm::Open)};
        return retrieve;
    }
    D7mParse parse = ParseD7m(bytes, Label(path), dates, std::move(base));
    retrieve.entity = std::move(parse.entity);
    retrieve.problem = std::move(parse.problem);
    // Done is set only when parsing raised no problem.
    if (!retrieve.problem) retrieve.outcome = D7mOutcome::Done;
    return retrieve;
}

D7mDelete DeleteD7mFile(const std::filesystem::path& folder, const std::string& code) {
    D7mDelete result;
    const EntityPath path = EntityFilePath(folder, code, kD7mExtension);
    if (!path.Ok()) {
        result.problem = FileProblem{0, path.problem};
        return result;
    }
    const auto existing = FindEntityFile(folder, code, kD7mExtension);
    if (!existing) {
        result.outcome = D7mOutcome::NotFound;
        return result;
    }
    std::error_code ec;
    // remove returning false with no error means the file was already gone, which is reported as
    // ENOENT.
    if (!std::filesystem::remove(*existing, ec) || ec) {
        const int number = ec ? FileErrorNumber(ec) : FileErrorNumber(ENOENT);
        result.problem = FileProblem{number, FileErrorText(number, FileErrorForm::Open)};
        return result;
    }
    result.outcome = D7mOutcome::Done;
    return result;
}

std::string D7mDeleteQuestion(const std::string& workDirectory, const std::string& code) {
    // A slash goes between the folder and the code unless the folder already ends in one: "/data"
    // and "AB1" give "/data/AB1".
    const bool separated = !workDirectory.empty() && workDirectory.back() == '/';
    return "You are Deleting\n" + Utf8ToCp1252(workDirectory + (separated ? "" : "/") + code);
}

D7mEntityList ListD7mEntities(const std::filesystem::path& folder) {
    D7mEntityList list;
    std::error_code ec;
    const std::vector<EntityFileName> files = ListEntityFiles(folder, kD7mExtension, ec);
    // A folder that cannot be listed gives an empty list with the problem.
    if (ec) {
        const int number = FileErrorNumber(ec);
        list.problem = FileProblem{number, D7mListErrorText(number)};
        return list;
    }
    for (const EntityFileName& file : files) {
        D7mEntity entity{file.fileName, file.code, {}};
        std::string bytes;
        // Only the first kHeaderReadLimit bytes are read, because the list needs the header line
        // alone.
        const std::error_code readError = ReadFile(folder / file.fileName, bytes, kHeaderReadLimit);
        int number = readError ? FileErrorNumber(readError) : 0;
        if (!readError) {
            // Only the text up to and including the first newline is split. A header that yields
            // no fields counts as kEndOfFile.
            const std::vector<std::string> lines = Lines(bytes.substr(0, bytes.find('\n') + 1));
            const auto fields = lines.empty() ? std::nullopt : SplitLine(lines[0]);
            if (!fields) {
                number = kEndOfFile;
            } else if (fields->size() > 1) {
                entity.clientName = (*fields)[1].text;
            }
        }
        // A file with a fault still appears in the list, without a client name. Only the first
        // fault's number becomes the list's problem.
        if (number != 0 && !list.problem) list.problem = FileProblem{number, D7mListErrorText(number)};
        list.entities.push_back(std::move(entity));
    }
    return list;
}

std::string D7mEntityListLine(const D7mEntity& entity) {
    // Builds a line of exactly kD7mListLineWidth characters: the code from column 0 and the client
    // name from column 13, each cut to fit.
    std::string line(kD7mListLineWidth, ' ');
    const std::string code = Utf8ToCp1252(entity.code);
    line.replace(0, std::min(code.size(), line.size()), code.substr(0, line.size()));
    const std::size_t nameAt = 13;
    const std::string name = entity.clientName.substr(0, kD7mListLineWidth - nameAt);
    line.replace(nameAt, name.size(), name);
    return line;
}

std::string D7mListErrorText(int number) {
    // The listed numbers take FileErrorText's short form, 68 takes a fixed text, and every other
    // number takes the general error text.
    switch (number) {
    case 53:
    case 62:
    case 70:
    case 71:
    case 72:
    case 75:
    case 76: return FileErrorText(number, FileErrorForm::Short);
    case 68: return "Disk UnAvailable";
    default: return ErrorOccurredText(number);
    }
}

}  // namespace kaltor

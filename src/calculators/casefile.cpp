/*
 * Reads, checks, stores, prints and describes case files: one section line naming a case kind,
 * then key=value lines. ParseCaseFile turns the bytes into the kind and a list of canonical key
 * names with their raw values. LoadCase then starts the case, stores each value through
 * StoreValue, which checks it by the key's type, range or choices before the key's own check and
 * setter run, and ends with the kind's complete step. ReadCase does both in that order. SolveCase
 * and the report functions run the kind's steps behind WatchingPlatform, so a step that shows an
 * error or warning box counts as failed even when it returns success.
 */
#include "calculators/casefile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <sstream>
#include <unordered_set>

#include "calculators/calculatorcase.h"
#include "calculators/calculatorregistry.h"
#include "report/reportengine.h"
#include "report/textreport.h"
#include "shell/codepage.h"
#include "shell/datafiles.h"
#include "shell/dates.h"
#include "shell/messages.h"
#include "shell/numbers.h"

namespace kaltor {

namespace {

// Key and section names are matched without regard to case.
bool SameName(const std::string& a, const std::string& b) { return ToLower(a) == ToLower(b); }

// std::getline splits on LF only, so a file with CRLF line ends leaves a CR at the end of each
// line.
std::string WithoutLineEnd(std::string line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    return line;
}

// Only spaces and tabs are trimmed; any other character at either end is kept.
std::string TrimBlanks(const std::string& text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    std::size_t b = 0, e = text.size();
    while (b < e && blank(text[b])) ++b;
    while (e > b && blank(text[e - 1])) --e;
    return text.substr(b, e - b);
}

std::string Printable(const std::string& value) { return PrintableText(value); }

// Shows a value in a message, in quotes.
std::string Shown(const std::string& value) { return "\"" + Printable(value) + "\""; }

// The key's low and high as CaseNumber writes them, joined by " to ", for the out-of-range
// message.
std::string RangeText(const CaseKey& key) {
    return CaseNumber(key.low) + " to " + CaseNumber(key.high);
}

// Checks one value against its key (a family's member: the number) and stores it.
CaseOutcome StoreValue(CaseContext& context, const CaseKey& key, int number, const std::string& value) {
    // A family's member is named in messages by its own name from MemberName, so the error points
    // at the exact key the file wrote.
    const std::string name = key.Numbered() ? key.MemberName(number) : key.name;
    const auto bad = [&](const std::string& why) {
        return CaseOutcome::Fail(CaseStatus::BadCase, name + ": " + Shown(value) + " " + why, name);
    };
    // number_ is the parsed numeric value, not the member number; the member number is passed on
    // to Store separately. A refusal from the key's check or numbered setter becomes a BadCase
    // failure naming the key.
    const auto store = [&](const std::string& text, double number_) -> CaseOutcome {
        if (std::optional<std::string> refused = key.Store(context, text, number_, number)) {
            return CaseOutcome::Fail(CaseStatus::BadCase, name + ": " + *refused, name);
        }
        return {};
    };
    switch (key.type) {
    // Result keys are outputs: a value given for one is accepted and dropped.
    case CaseValueType::Result:
        return {};
    case CaseValueType::Text: {
        if (std::optional<std::string> refused = TextWidthProblem(value, key.maxLength)) return bad(*refused);
        return store(value, 0);
    }
    case CaseValueType::YesNo: {
        // Y and N are taken in either case and stored in upper case, so "y" is stored as "Y".
        const std::string upper = ToUpper(value);
        if (upper != "Y" && upper != "N") return bad("is not Y or N");
        return store(upper, 0);
    }
    case CaseValueType::Date: {
        // An empty date is stored as it stands; any other value must be valid under the session's
        // date settings and is stored in normalised form.
        if (value.empty()) return store(value, 0);
        if (!IsValidDate(value, context.session.dates)) return bad("is not a date (dd/mm/yyyy)");
        return store(NormaliseDate(value, context.session.dates), 0);
    }
    default:
        break;
    }

    // Numbers. An empty value counts as 0, as an empty box does.
    double parsed = 0;
    if (!value.empty() && !ParseNumberText(value, parsed)) return bad("is not a number");
    // Negative zero compares equal to zero, so this assignment replaces it with positive zero.
    if (parsed == 0) parsed = 0;  // no "-0"
    switch (key.type) {
    // Amounts are rounded to a multiple of the key's step, or of 0.01 when the key's step is not
    // positive; rates likewise with 0.001. The range test below sees the rounded number.
    case CaseValueType::Amount: RoundToStep(parsed, key.step > 0 ? key.step : 0.01, 0); break;
    case CaseValueType::Rate: RoundToStep(parsed, key.step > 0 ? key.step : 0.001, 0); break;
    case CaseValueType::Count:
    case CaseValueType::Choice:
    case CaseValueType::Flag:
        // Counts, choices and flags must be whole: 2.5 is refused, while 3.0 passes.
        if (parsed != std::floor(parsed)) return bad("is not a whole number");
        break;
    default: break;
    }
    if (key.type == CaseValueType::Choice) {
        const long whole = static_cast<long>(parsed);
        // With choices {1, 2, 3} and a value of 4, the message reads "is not one of 1, 2, 3".
        if (std::find(key.choices.begin(), key.choices.end(), whole) == key.choices.end()) {
            std::string allowed;
            for (long c : key.choices) allowed += (allowed.empty() ? "" : ", ") + std::to_string(c);
            return bad("is not one of " + allowed);
        }
    } else if (key.type == CaseValueType::Flag) {
        if (parsed != 0 && parsed != 1) return bad("is not 0 or 1");
    } else if (parsed < key.low || parsed > key.high) {
        return bad("is outside " + RangeText(key));
    }
    // The setter receives the text exactly as written and, separately, the parsed and rounded
    // number.
    return store(value, parsed);
}

// Forwards to the caller's platform and remembers the error and warning boxes.
class WatchingPlatform : public Platform {
public:
    explicit WatchingPlatform(Platform& inner) : inner_(inner) {}
    // Only the first error or warning text is kept, and information boxes are not recorded. Every
    // box is still passed on to the wrapped platform, so it is shown as it would have been.
    std::string firstProblem;

    MessageAnswer ShowMessage(MessageKind kind, MessageButtons buttons, const std::string& title,
                              const std::string& text, MessageAnswer defaultButton) override {
        if ((kind == MessageKind::Error || kind == MessageKind::Warning) && firstProblem.empty()) {
            firstProblem = text;
        }
        return inner_.ShowMessage(kind, buttons, title, text, defaultButton);
    }
    void Beep() override { inner_.Beep(); }
    void SetBusy(bool busy) override { inner_.SetBusy(busy); }
    void ProcessPendingEvents() override { inner_.ProcessPendingEvents(); }
    void SetClipboardText(const std::string& text) override { inner_.SetClipboardText(text); }
    int OpenDocument(const std::string& path) override { return inner_.OpenDocument(path); }
    bool OpenWebAddress(const std::string& address) override { return inner_.OpenWebAddress(address); }
    std::string ActiveWindowCaption() override { return inner_.ActiveWindowCaption(); }
    std::vector<std::string> InstalledPrinters() override { return inner_.InstalledPrinters(); }
    std::string DefaultPrinterName() override { return inner_.DefaultPrinterName(); }
    bool SetDefaultPrinter(const std::string& name) override { return inner_.SetDefaultPrinter(name); }
    std::optional<PageGeometry> DefaultPrinterGeometry() override { return inner_.DefaultPrinterGeometry(); }

private:
    Platform& inner_;
};

// Drops each CR and turns each LF into a single blank, unless one already precedes it, then trims
// the ends: "Rate too high\r\nTry again" becomes "Rate too high Try again".
std::string OneLine(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\r') continue;
        if (c == '\n') {
            if (!out.empty() && out.back() != ' ') out += ' ';
            continue;
        }
        out += c;
    }
    return TrimBlanks(out);
}

}  // namespace

// A family is shown with its number range, as name + "N (N = first..last)"; a plain key by its
// name alone.
std::string CaseKey::HelpName() const {
    if (!numbers) return name;
    return name + "N (N = " + std::to_string(numbers->first) + ".." + std::to_string(numbers->last) + ")";
}

// The key's own check runs first, and its message is returned unchanged. A numbered setter may
// refuse, but a plain setter cannot, so the plain path always succeeds once the check has passed.
std::optional<std::string> CaseKey::Store(CaseContext& context, const std::string& text, double value,
                                          int number) const {
    if (check) {
        if (std::optional<std::string> refused = check(text)) return refused;
    }
    if (numbers) return setNumbered(context, text, value, number);
    set(context, text, value);
    return std::nullopt;
}

namespace {

// False on an empty string, so a bare family name with no number is never taken for a member.
bool AllDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// Plain keys are tried first, so a plain key wins over a family member spelled the same way.
CaseKeyMatch CaseKind::FindKey(const std::string& name) const {
    for (const CaseKey& key : keys) {
        if (!key.Numbered() && SameName(key.name, name)) return {&key, 0, key.name, {}};
    }
    // A family's member; when none takes the name, the family with the longest matching
    // prefix says why (so that "interestA0" is judged by interestA, not by interest).
    const CaseKey* closest = nullptr;
    for (const CaseKey& key : keys) {
        if (!key.Numbered() || name.size() < key.name.size() ||
            !SameName(name.substr(0, key.name.size()), key.name)) {
            continue;
        }
        const std::string digits = name.substr(key.name.size());
        // Nine digits at most keep stoi in range; longer numbers are out of range anyway.
        if (AllDigits(digits) && (digits.size() == 1 || digits[0] != '0') && digits.size() <= 9) {
            const int number = std::stoi(digits);
            if (number >= key.numbers->first && number <= key.numbers->last) {
                return {&key, number, key.MemberName(number), {}};
            }
        }
        // The family with the longest matching name is kept even when its digits matched but fell
        // outside the range, so its range appears in the message.
        if (closest == nullptr || key.name.size() > closest->name.size()) closest = &key;
    }
    CaseKeyMatch refused;
    const std::string where = Shown(name) + " in [" + section + "]";
    if (closest == nullptr) {
        refused.error = "unknown key " + where;
        return refused;
    }
    const std::string digits = name.substr(closest->name.size());
    const std::string family = closest->name + "N takes N = " + std::to_string(closest->numbers->first) + ".." +
                               std::to_string(closest->numbers->last);
    // Examples with a family "rate" numbered 1..12: "rateX" is an unknown key, "rate07" asks for
    // no leading zeros, and "rate13" is out of range.
    if (!AllDigits(digits)) {
        refused.error = "unknown key " + where + " (" + family + ")";
    } else if (digits.size() > 1 && digits[0] == '0') {
        refused.error = "key " + where + ": write the number without leading zeros (" + family + ")";
    } else {
        refused.error = "key " + where + " is out of range (" + family + ")";
    }
    return refused;
}

// Holds references into the static vector of Calculators(), which lives for the rest of the
// program, so they stay valid. The first call builds every registration.
const std::vector<std::reference_wrapper<const CaseKind>>& CaseKinds() {
    // The registrations' own kinds, not copies: a run of kaltor-cli makes each once.
    static const std::vector<std::reference_wrapper<const CaseKind>> kinds = [] {
        std::vector<std::reference_wrapper<const CaseKind>> all;
        for (const CalculatorRegistration& calculator : Calculators()) all.emplace_back(calculator.kind);
        return all;
    }();
    return kinds;
}

// Parsing a file therefore builds only the kind its section names, matched without regard to case.
const CaseKind* FindCaseKind(const std::string& section) { return MakeOneCaseKind(section); }

std::string CaseNumber(double value) { return NumberText(value); }

namespace {

// A number as a case file may write it: sign, seventeen significant digits, a point, an
// exponent, and blanks around them.
constexpr std::size_t kWidestNumberText = 32;
// Comments, blank lines and the section line, beyond the keys themselves.
constexpr std::size_t kCommentRoom = std::size_t{1} << 20;

// An upper bound on a value's bytes as written. A text key of width 40, for example, allows 2 + 3
// * 40 = 122.
std::size_t WidestValue(const CaseKey& key) {
    switch (key.type) {
    case CaseValueType::Text: return 2 + 3 * key.maxLength;  // quotes, and UTF-8 of up to three bytes a character
    case CaseValueType::YesNo: return 1;
    case CaseValueType::Date: return 10;
    default: return kWidestNumberText;
    }
}

}  // namespace

// kCommentRoom plus, for each key member, name + " = " + widest value + CR LF. A plain amount key
// named "rate" adds 4 + 3 + 32 + 2 = 41 bytes. For a family, every member is sized by the name of
// its last member.
std::size_t MaxCaseFileBytes(const CaseKind& kind) {
    std::size_t bytes = kCommentRoom;
    for (const CaseKey& key : kind.keys) {
        const std::size_t members = key.Numbered()
                                        ? static_cast<std::size_t>(key.numbers->last - key.numbers->first + 1)
                                        : 1;
        const std::size_t name = key.Numbered() ? key.MemberName(key.numbers->last).size() : key.name.size();
        bytes += members * (name + 3 + WidestValue(key) + 2);  // " = ", CR LF
    }
    return bytes;
}

std::size_t MaxCaseFileBytes() {
    // Computed once, over every kind, which makes every registration.
    static const std::size_t largest = [] {
        std::size_t most = 0;
        for (const CaseKind& kind : CaseKinds()) most = std::max(most, MaxCaseFileBytes(kind));
        return most;
    }();
    return largest;
}

CaseOutcome ParseCaseFile(const std::string& bytes, CaseFile& caseFile) {
    // Reset first, so a failed parse leaves no values from an earlier case file.
    caseFile = CaseFile{};
    std::string text = bytes;
    // A UTF-8 byte order mark is removed. The size limit below is still checked against the
    // untouched bytes.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    if (text.find('\0') != std::string::npos) {
        return CaseOutcome::Fail(CaseStatus::BadCase, "the case file holds a NUL byte: it is not a text file");
    }
    // Valid UTF-8 with any non-ASCII byte is taken as UTF-8; anything else is Windows-1252.
    const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 128; });
    const bool utf8 = !ascii && IsValidUtf8(text);

    std::vector<std::string> sections;
    // A register's case names tens of thousands of keys: each is looked up once.
    std::unordered_set<std::string> given;
    std::istringstream in(text);
    std::string raw;
    int lineNumber = 0;
    bool inSection = false;
    while (std::getline(in, raw)) {
        ++lineNumber;
        // A character the case's text cannot keep is refused once its key is known, rather
        // than becoming "?" in the reports.
        char32_t outside = 0;
        // The unmappable character is found on the line as read, before Utf8ToCp1252 changes it.
        if (utf8) {
            outside = FirstCharacterOutsideCp1252(raw);
            raw = Utf8ToCp1252(raw);
        } else {
            outside = FirstByteOutsideCp1252(raw);
        }
        const std::string line = TrimBlanks(WithoutLineEnd(raw));
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        // Comments start with ; or # only at the start of a trimmed line; a ; after a value is
        // part of the value.
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line[0] == '[') {
            // "[]" and "[LoanCase" are refused here.
            if (line.back() != ']' || line.size() < 3) {
                return CaseOutcome::Fail(CaseStatus::BadCase, where + "a section line must look like [LoanCase]");
            }
            const std::string name = TrimBlanks(line.substr(1, line.size() - 2));
            sections.push_back(name);
            // A second section is refused even when it repeats the first one's name.
            if (sections.size() > 1) {
                return CaseOutcome::Fail(CaseStatus::BadCase,
                                         where + "a second section [" + Printable(name) +
                                             "]: a case file holds one case (the first is [" +
                                             Printable(sections.front()) + "])");
            }
            caseFile.kind = FindCaseKind(name);
            if (caseFile.kind == nullptr) {
                std::string known;
                for (const CaseKind& kind : CaseKinds()) known += (known.empty() ? "[" : ", [") + kind.section + "]";
                return CaseOutcome::Fail(CaseStatus::BadCase,
                                         where + "unknown section [" + Printable(name) + "] (known: " + known + ")");
            }
            // The limit depends on the kind, so it can only be checked once the section line is
            // known.
            if (const std::size_t most = MaxCaseFileBytes(*caseFile.kind); bytes.size() > most) {
                return CaseOutcome::Fail(CaseStatus::BadCase, "the case file is larger than any [" +
                                                                  caseFile.kind->section + "] case (" +
                                                                  std::to_string(most) + " bytes at most)");
            }
            inSection = true;
            continue;
        }
        // The first '=' splits the line, so a value may itself hold '='.
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) {
            return CaseOutcome::Fail(CaseStatus::BadCase, where + "not a key=value line: " + Shown(line));
        }
        // A key line before the section is refused; a line without '=' before the section is
        // reported as not key=value instead.
        if (!inSection) {
            return CaseOutcome::Fail(CaseStatus::BadCase, where + "a key before the section line (e.g. [LoanCase])");
        }
        const std::string name = TrimBlanks(line.substr(0, eq));
        std::string value = TrimBlanks(line.substr(eq + 1));
        // One pair of enclosing quotes is removed and blanks inside them are kept, so "\" x \""
        // gives " x " and "\"\"" gives an empty value. This undoes the quoting that PrintCase
        // adds.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        const CaseKeyMatch key = caseFile.kind->FindKey(name);
        if (!key) return CaseOutcome::Fail(CaseStatus::BadCase, where + key.error);
        // The character is reported only here, so the message can name the key; on a comment line
        // it is never reported.
        if (outside != 0) {
            return CaseOutcome::Fail(CaseStatus::BadCase,
                                     where + key.name + ": holds the character " + CodePointName(outside) +
                                         ", which Windows-1252 text cannot hold",
                                     key.name);
        }
        // Duplicates are found by canonical name, so "Rate" and "rate" count as the same key given
        // twice.
        if (!given.insert(key.name).second) {
            return CaseOutcome::Fail(CaseStatus::BadCase, where + "key " + key.name + " is given twice", key.name);
        }
        // values and lines stay parallel; LoadCase uses lines to put the line number in its
        // messages.
        caseFile.values.emplace_back(key.name, value);
        caseFile.lines.push_back(lineNumber);
    }
    // A file holding only comments and blank lines has no kind.
    if (caseFile.kind == nullptr) {
        return CaseOutcome::Fail(CaseStatus::BadCase, "the case file has no section line (e.g. [LoanCase])");
    }
    return {};
}

// The case is first set to the kind's start values or, when the kind has no start step, to each
// key's default text, which covers every member of a family but skips derived and result keys. The
// given values are then stored in file order, so an error names the first bad line, and complete
// receives the given names in that same order.
CaseOutcome LoadCase(CaseContext& context, const CaseFile& caseFile) {
    const CaseKind& kind = *caseFile.kind;
    if (kind.start) {
        kind.start(context);
    } else {
        for (const CaseKey& key : kind.keys) {
            if (key.derived || key.type == CaseValueType::Result) continue;
            const int first = key.Numbered() ? key.numbers->first : 0;
            const int last = key.Numbered() ? key.numbers->last : 0;
            for (int number = first; number <= last; ++number) {
                CaseOutcome start = StoreValue(context, key, number, key.defaultText);
                if (!start.Ok()) return start;  // a broken table: caught by the tests
            }
        }
    }
    std::vector<std::string> given;
    for (std::size_t i = 0; i < caseFile.values.size(); ++i) {
        const auto& [name, value] = caseFile.values[i];
        const CaseKeyMatch key = kind.FindKey(name);
        // FindKey runs again because a CaseFile holds names rather than keys; on a parsed file it
        // cannot fail.
        if (!key) return CaseOutcome::Fail(CaseStatus::BadCase, key.error);  // a CaseFile not made by ParseCaseFile
        CaseOutcome stored = StoreValue(context, *key.key, key.number, value);
        if (!stored.Ok()) {
            // The line number comes from lines[i], which must stay parallel to values.
            stored.message = "line " + std::to_string(caseFile.lines[i]) + ": " + stored.message;
            return stored;
        }
        given.push_back(name);
    }
    return kind.complete ? kind.complete(context, given) : CaseOutcome{};
}

// kind is cleared first and set once parsing succeeds, so after a failed load the caller still
// knows which kind the file named.
CaseOutcome ReadCase(CaseContext& context, const std::string& bytes, const CaseKind*& kind) {
    CaseFile caseFile;
    kind = nullptr;
    CaseOutcome parsed = ParseCaseFile(bytes, caseFile);
    if (!parsed.Ok()) return parsed;
    kind = caseFile.kind;
    return LoadCase(context, caseFile);
}

// Writes a case in the form ParseCaseFile reads. Result keys appear only when withResults is set,
// and the text, held as Windows-1252, is converted to UTF-8 at the end.
std::string PrintCase(CaseContext& context, const CaseKind& kind, bool withResults) {
    std::string out = "[" + kind.section + "]\n";
    const auto line = [&out](const std::string& name, std::string value) {
        // " abc" and "\"x\"" are written inside quotes, so that the trimming and quote stripping
        // in ParseCaseFile give back the same value.
        const bool quote = !value.empty() && (value.front() == ' ' || value.back() == ' ' ||
                                              (value.size() >= 2 && value.front() == '"' && value.back() == '"'));
        if (quote) value = "\"" + value + "\"";
        out += name + "=" + value + "\n";
    };
    for (const CaseKey& key : kind.keys) {
        if (key.type == CaseValueType::Result && !withResults) continue;
        if (!key.Numbered()) {
            line(key.name, key.get(context));
            continue;
        }
        // Members start empty (the tests hold every family to that), so an empty member
        // reads back the same as one not given.
        for (int number = key.numbers->first; number <= key.numbers->last; ++number) {
            // Empty members are left out.
            std::string value = key.getNumbered(context, number);
            if (!value.empty()) line(key.MemberName(number), std::move(value));
        }
    }
    return Cp1252ToUtf8(out);
}

namespace {

// A calculation that told the user something went wrong has failed, whatever it returned.
CaseOutcome RunWatched(const std::function<CaseOutcome(Platform&)>& step, Platform& platform) {
    WatchingPlatform watcher(platform);
    CaseOutcome outcome = step(watcher);
    // A step that returned success but showed an error or warning box becomes NoSolution, carrying
    // that box's text on one line; a step that failed keeps its own outcome.
    if (outcome.Ok() && !watcher.firstProblem.empty()) {
        return CaseOutcome::Fail(CaseStatus::NoSolution, OneLine(watcher.firstProblem));
    }
    return outcome;
}

}  // namespace

// No problem means success. A warning lets the step succeed with the warning attached. NotReady is
// always BadCase, whatever failure says. Error takes its message from ErrorOccurredText of the
// error number. Refused and NoSolution take failure with the problem's own message.
CaseOutcome CaseOutcomeOf(const Outcome& outcome, CaseStatus failure) {
    if (!outcome) return {};
    const Problem& problem = *outcome;
    switch (problem.kind) {
    case ProblemKind::Warning: {
        CaseOutcome done;
        done.warnings.push_back(OneLine(problem.message));
        return done;
    }
    case ProblemKind::NotReady: return CaseOutcome::Fail(CaseStatus::BadCase, OneLine(problem.message), problem.field);
    case ProblemKind::Error:
        return CaseOutcome::Fail(failure, OneLine(ErrorOccurredText(problem.errorNumber)), problem.field);
    case ProblemKind::Refused:
    case ProblemKind::NoSolution: break;
    }
    return CaseOutcome::Fail(failure, OneLine(problem.message), problem.field);
}

CaseOutcome SolveCase(CaseContext& context, Platform& platform, const CaseKind& kind) {
    return RunWatched([&](Platform& watched) { return kind.solve(context, watched); }, platform);
}

CaseOutcome WriteModeReport(SessionState& session, Platform& platform, const PreparedReport& report,
                            std::ostream& out) {
    // A summary is written as plain text without the report engine, and neither the watcher nor
    // the session's report settings are involved.
    if (report.IsSummary()) {
        // A text copy has no printer margin to move the columns by.
        const std::string text = SummaryText(report.summary(0));
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        if (!out) return CaseOutcome::Fail(CaseStatus::FileError, "the summary could not be written");
        return {};
    }
    WatchingPlatform watcher(platform);
    // The session is switched away from the screen target before its dimensions are worked out,
    // and it stays that way after return. A width of zero or less means the report cannot be laid
    // out.
    session.report.screenTarget = false;
    ReportDimensions(session, report);
    if (session.report.reportWidth <= 0) {
        return CaseOutcome::Fail(CaseStatus::BadCase, "Report not available");
    }
    ReportEngine engine(session, watcher, report);
    engine.SetFailureMessages(false);
    if (!engine.OpenReport()) {
        return CaseOutcome::Fail(CaseStatus::FileError, engine.Failed() ? engine.Failure() : "the report could not be started");
    }
    const bool written = WriteReportText(engine, out);
    // The engine's failure text is read before CloseReport, and the report is closed on every path
    // once it has opened. The engine's failure is reported first, then any box shown, then a
    // stream that could not be written.
    const std::string failure = engine.Failure();
    engine.CloseReport();
    if (!failure.empty()) return CaseOutcome::Fail(CaseStatus::FileError, failure);
    if (!watcher.firstProblem.empty()) {
        return CaseOutcome::Fail(CaseStatus::FileError, OneLine(watcher.firstProblem));
    }
    if (!written || !out) return CaseOutcome::Fail(CaseStatus::FileError, "the report could not be written");
    return {};
}

CaseOutcome PrepareCaseReport(CaseContext& context, Platform& platform, const CaseKind& kind,
                              PreparedReport& report) {
    const DataFileUses uses;
    // Footer lines are added only to a report that was prepared without failure.
    CaseOutcome prepared = RunWatched([&](Platform& watched) { return kind.prepareReport(context, watched, report); },
                                      platform);
    if (prepared.Ok()) AddFooterLines(report, uses.FooterLines());
    return prepared;
}

CaseOutcome WriteCaseReport(CaseContext& context, Platform& platform, const CaseKind& kind, std::ostream& out) {
    PreparedReport report;
    CaseOutcome prepared = PrepareCaseReport(context, platform, kind, report);
    if (!prepared.Ok()) return prepared;
    CaseOutcome written = WriteModeReport(context.session, platform, report, out);
    // Warnings from preparing the report come before those from writing it.
    written.warnings.insert(written.warnings.begin(), prepared.warnings.begin(), prepared.warnings.end());
    return written;
}

std::string CaseTypeName(const CaseKey& key) {
    switch (key.type) {
    case CaseValueType::Amount: return "amount";
    case CaseValueType::Rate: return "rate";
    case CaseValueType::Count: return "whole number";
    case CaseValueType::Number: return "number";
    // Choices {1, 2, 3} give "1|2|3"; a text key of width 30 gives "text 30".
    case CaseValueType::Choice: {
        std::string allowed;
        for (long c : key.choices) allowed += (allowed.empty() ? "" : "|") + std::to_string(c);
        return allowed;
    }
    case CaseValueType::YesNo: return "Y|N";
    case CaseValueType::Flag: return "0|1";
    case CaseValueType::Text: return "text " + std::to_string(key.maxLength);
    case CaseValueType::Date: return "date";
    case CaseValueType::Result: return "result";
    }
    return "";
}

std::string CaseKeysHelp(const CaseKind& kind) {
    // At least as wide as the column headings, or a short column slips under the next heading.
    std::size_t nameWidth = 3, typeWidth = 4, defaultWidth = 7;
    for (const CaseKey& key : kind.keys) {
        nameWidth = std::max(nameWidth, key.HelpName().size());
        typeWidth = std::max(typeWidth, CaseTypeName(key).size());
        defaultWidth = std::max(defaultWidth, key.defaultText.empty() ? 2 : key.defaultText.size());
    }
    // Pads to the width but never cuts, so a longer text pushes the rest of its row to the right.
    const auto pad = [](std::string text, std::size_t width) {
        text.resize(std::max(width, text.size()), ' ');
        return text;
    };
    std::string out = "[" + kind.section + "]  " + kind.summary + "\n";
    out += "  " + pad("key", nameWidth) + "  " + pad("type", typeWidth) + "  " + pad("default", defaultWidth) +
           "  meaning\n";
    for (const CaseKey& key : kind.keys) {
        const std::string shownDefault = key.type == CaseValueType::Result ? "-"
                                         : key.defaultText.empty()          ? "\"\""
                                                                            : key.defaultText;
        out += "  " + pad(key.HelpName(), nameWidth) + "  " + pad(CaseTypeName(key), typeWidth) + "  " +
               pad(shownDefault, defaultWidth) + "  " + key.meaning + "\n";
    }
    return out;
}

}  // namespace kaltor

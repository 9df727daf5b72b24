/*
 * Defines the [VariableLoan] and [SplitLoan] case kinds, which expose a loan's description,
 * interest method and dated table rows as case-file keys over the session's grid and solve them
 * with the window's own calculation. Setting a row key only stores the row's raw text in its date
 * cell. The complete step then checks the method and parses each given row's text into date and
 * number cells, and solve or prepareReport runs the plain or split calculation over the rows up to
 * the last dated one. The description and the method share the one session string loanDescription,
 * which every getter splits and every setter rebuilds. Result keys read the interest cells and
 * column sums the calculation leaves behind, and ignore anything written to them.
 */
#include "calculators/variableloancasefile.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "loans/splitloan.h"
#include "loans/variableloan.h"
#include "shell/dates.h"
#include "shell/numbers.h"

namespace kaltor {

namespace {

// How a row key's value maps onto the loan table: the date, then numbers into columns.
struct TableShape {
    // The grid width this shape needs; EnsureShape resets the grid to it when the width differs.
    int columns = kVariableLoanColumns;
    std::vector<std::pair<std::string, int>> numbers;  // field name, table column
    // Sample row text, shown in the row key's meaning and in the error for a row with the wrong
    // number of fields.
    std::string example;
};

// The plain loan's row is date, balance, rate. It is a function-local static, so the row key's
// lambdas, which hold a reference to it, can use it until the program ends.
const TableShape& SimpleShape() {
    static const TableShape shape{kVariableLoanColumns,
                                  {{"loan balance", kVarBalanceColumn}, {"rate (%)", kVarRateColumn}},
                                  "01/07/2010, 100000, 8"};
    return shape;
}

// The split loan's row is date, balance A, balance B, then the one rate both loans share, so a
// full row has four fields.
const TableShape& SplitShape() {
    static const TableShape shape{kSplitLoanColumns,
                                  {{"balance A", kSplitBalanceAColumn},
                                   {"balance B", kSplitBalanceBColumn},
                                   {"rate (%)", kVarRateColumn}},
                                  "01/07/2010, 60000, 40000, 8"};
    return shape;
}

// The grid boxes take 15 characters; amounts past that could not have been typed.
constexpr double kLargestNumber = 1e15;

int RowLimit() {
    // One session of defaults, kept: a temporary one here is a whole SessionState built
    // and dropped, in which GCC 12 at -O3 sees uninitialised strings that are not.
    static const SessionState defaults;
    return defaults.variableLoanRowLimit;
}

// Calls Reset only when the row count or the column count differs from what the shape needs. A
// grid already of the right size is left as it is, so cells set by earlier keys stay.
void EnsureShape(SessionState& session, const TableShape& shape) {
    if (session.grid.Rows() != VariableLoanTableRows(session) || session.grid.Columns() != shape.columns) {
        session.grid.Reset(VariableLoanTableRows(session), shape.columns);
    }
}

// The session keeps the description and the method together as the reports show them:
// description + " - (Simple Interest)". A method that is neither is kept as " - (text)"
// until the case is checked, so that the message can name it.
struct DescriptionParts {
    std::string description;
    std::string method;  // "simple", "compound" or the text as given
    // False only when the description ends in " - (text)" and that text is not one of the method
    // suffixes; CompleteTable refuses the case then.
    bool known = false;
};

// Each method's suffix is tried first, so a description built by VariableLoanDescription splits
// back exactly into its two parts. Anything with neither a suffix nor a trailing " - (...)" is a
// bare description read as simple.
DescriptionParts SplitDescription(const std::string& loanDescription) {
    for (InterestMethod method : {InterestMethod::Simple, InterestMethod::Compound}) {
        const std::string suffix = InterestMethodSuffix(method);
        if (loanDescription.size() >= suffix.size() &&
            loanDescription.compare(loanDescription.size() - suffix.size(), suffix.size(), suffix) == 0) {
            return {loanDescription.substr(0, loanDescription.size() - suffix.size()),
                    method == InterestMethod::Simple ? "simple" : "compound", true};
        }
    }
    const std::size_t at = loanDescription.rfind(" - (");
    if (at != std::string::npos && !loanDescription.empty() && loanDescription.back() == ')') {
        // Cut at the last " - (": "Home - (weekly)" (15 characters, " - (" at 4) gives description
        // "Home" and the 6 characters from position 8, "weekly", as an unknown method.
        return {loanDescription.substr(0, at), loanDescription.substr(at + 4, loanDescription.size() - at - 5), false};
    }
    return {loanDescription, "simple", true};
}

// The method is matched ignoring case and surrounding blanks, so " Compound " joins as compound.
// Other text is kept as typed inside " - (...)", so SplitDescription returns it for the error
// message.
std::string Joined(const std::string& description, const std::string& method) {
    const std::string word = ToLower(Trim(method));
    if (word == "simple") return VariableLoanDescription(description, InterestMethod::Simple);
    if (word == "compound") return VariableLoanDescription(description, InterestMethod::Compound);
    return description + " - (" + method + ")";
}

// Any method other than "compound" gives simple, unknown text included; unknown text is refused
// only in CompleteTable.
InterestMethod MethodOf(const SessionState& session) {
    return SplitDescription(session.loanDescription).method == "compound" ? InterestMethod::Compound
                                                                          : InterestMethod::Simple;
}

CaseKey TextKey(std::string name, std::string defaultText, std::string meaning, std::size_t maxLength,
                std::function<std::string(CaseContext&)> get,
                std::function<void(CaseContext&, const std::string&, double)> set) {
    CaseKey key;
    key.name = std::move(name);
    key.type = CaseValueType::Text;
    key.defaultText = std::move(defaultText);
    key.meaning = std::move(meaning);
    key.maxLength = maxLength;
    key.get = std::move(get);
    key.set = std::move(set);
    return key;
}

// A key that solve fills in; its setter does nothing, so a value written for it in a case file
// leaves the session unchanged.
CaseKey ResultKey(std::string name, std::string meaning, std::function<std::string(CaseContext&)> get) {
    CaseKey key;
    key.name = std::move(name);
    key.type = CaseValueType::Result;
    key.meaning = std::move(meaning);
    key.get = std::move(get);
    key.set = [](CaseContext&, const std::string&, double) {};
    return key;
}

// Both keys live in loanDescription. Each setter splits the current string and rebuilds it with
// only its own part replaced, so the description and the method can be set in either order.
std::vector<CaseKey> DescriptionKeys() {
    return {
        TextKey("description", "", "loan description (the report adds the method to it)", 60,
                [](CaseContext& cx) { return SplitDescription(cx.session.loanDescription).description; },
                [](CaseContext& cx, const std::string& text, double) {
                    cx.session.loanDescription = Joined(text, SplitDescription(cx.session.loanDescription).method);
                }),
        TextKey("method", "simple", "interest method: simple or compound", 20,
                [](CaseContext& cx) { return SplitDescription(cx.session.loanDescription).method; },
                [](CaseContext& cx, const std::string& text, double) {
                    cx.session.loanDescription = Joined(SplitDescription(cx.session.loanDescription).description, text);
                }),
    };
}

// The field names for meanings and messages, e.g. "date, loan balance, rate (%)" for the plain
// shape.
std::string RowFields(const TableShape& shape) {
    std::string fields = "date";
    for (const auto& [name, column] : shape.numbers) fields += ", " + name;
    return fields;
}

// The row family keeps each row's text in the row's date cell until the case is checked.
CaseKey RowKey(const TableShape& shape) {
    CaseKey key;
    key.name = "row";
    key.type = CaseValueType::Text;
    key.meaning = "a table row: " + RowFields(shape) + " from that date, e.g. row0 = " + shape.example +
                  "; row0 is the first row, a date alone ends the last period";
    key.maxLength = 100;
    // Row numbers run from row0 up to the default session's row limit.
    key.numbers = CaseKeyNumbers{0, RowLimit()};
    // Before complete, only the date cell holds anything (the raw text), so it comes back
    // unchanged. After complete, an empty row gives an empty string, a date alone gives the date,
    // and an empty number field leaves just its comma: date 01/07/2010, no balance and rate 8 give
    // "01/07/2010,, 8", which SplitFields reads back as three fields.
    key.getNumbered = [&shape](CaseContext& cx, int row) {
        std::vector<std::string> fields{cx.session.grid.At(row, kVarDateColumn).Display()};
        bool any = !fields[0].empty();
        for (const auto& [name, column] : shape.numbers) {
            // Numbers in the case files' own syntax, so that the row reads back.
            const GridCell& cell = cx.session.grid.At(row, column);
            fields.push_back(cell.kind == GridCell::Kind::Number ? NumberText(cell.number) : cell.Display());
            any = any || !fields.back().empty();
        }
        if (!any) return std::string();
        std::string text = fields[0];
        if (std::all_of(fields.begin() + 1, fields.end(), [](const std::string& f) { return f.empty(); })) {
            return text;
        }
        for (std::size_t i = 1; i < fields.size(); ++i) text += fields[i].empty() ? "," : ", " + fields[i];
        return text;
    };
    // Clears the row and stores the text unparsed in the date cell. Checking and parsing happen
    // later in ReadRow, so a bad row is reported by complete, never by this setter.
    key.setNumbered = [&shape](CaseContext& cx, const std::string& text, double,
                               int row) -> std::optional<std::string> {
        EnsureShape(cx.session, shape);
        cx.session.grid.ClearRow(row);
        if (!Trim(text).empty()) cx.session.grid.Set(row, kVarDateColumn, GridCell::OfText(text));
        return std::nullopt;
    };
    return key;
}

CaseOutcome Bad(const std::string& message) { return CaseOutcome::Fail(CaseStatus::BadCase, message); }

// Splits on every comma and trims each piece. Empty pieces are kept, so "a,,b" gives three fields,
// and text without a comma gives one field.
std::vector<std::string> SplitFields(const std::string& text) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        fields.push_back(Trim(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
        if (comma == std::string::npos) return fields;
        start = comma + 1;
    }
}

// Reads one given row's text into its cells.
CaseOutcome ReadRow(SessionState& session, const TableShape& shape, const std::string& key, int row) {
    // The date cell holds the text the setter stored. Clearing the row first means the row's cells
    // end up holding only what this text gives.
    const std::string text = session.grid.At(row, kVarDateColumn).Display();
    session.grid.ClearRow(row);
    if (Trim(text).empty()) return {};
    std::vector<std::string> fields = SplitFields(text);
    // A date alone is the usual last row: it only ends the period before it.
    if (fields.size() == 1) fields.resize(shape.numbers.size() + 1);
    // A plain row needs exactly three fields and a split row four; a lone date has already been
    // padded to that count.
    if (fields.size() != shape.numbers.size() + 1) {
        return Bad(key + ": \"" + text + "\" is not " + RowFields(shape) + " (e.g. " + shape.example + ")");
    }
    if (!fields[0].empty()) {
        if (!IsValidDate(fields[0], session.dates)) {
            return Bad(key + ": date \"" + fields[0] + "\" is not a date (dd/mm/yyyy)");
        }
        // The normalised date, stored as text, replaces the raw row text the cell held.
        session.grid.Set(row, kVarDateColumn, GridCell::OfText(NormaliseDate(fields[0], session.dates)));
    }
    for (std::size_t i = 0; i < shape.numbers.size(); ++i) {
        const std::string& field = fields[i + 1];
        const auto& [name, column] = shape.numbers[i];
        if (field.empty()) continue;
        const double value = LeadingNumber(field);
        // IsNumeric must accept the whole field; the value LeadingNumber reads from it must also
        // be finite and below the grid's size limit.
        if (!IsNumeric(field) || !std::isfinite(value) || std::fabs(value) >= kLargestNumber) {
            return Bad(key + ": " + name + " \"" + field + "\" is not a number (below 1e15)");
        }
        session.grid.Set(row, column, GridCell::OfNumber(value));
    }
    return {};
}

CaseOutcome CompleteTable(SessionState& session, const std::vector<std::string>& given, const TableShape& shape) {
    const DescriptionParts parts = SplitDescription(session.loanDescription);
    // The method is checked before any row, so a bad method is the error reported even when rows
    // are bad as well.
    if (!parts.known) return Bad("method: \"" + parts.method + "\" is not simple or compound");
    EnsureShape(session, shape);
    for (const std::string& key : given) {
        // Only numbered row keys need parsing, and the digits after "row" pick the grid row
        // ("row12" reads grid row 12). Rows are read in the order given, and the first bad one
        // ends the check with its error.
        if (key.rfind("row", 0) != 0) continue;
        if (CaseOutcome read = ReadRow(session, shape, key, std::stoi(key.substr(3))); !read.Ok()) return read;
    }
    return {};
}

// A calculation that fails has shown its warning, and a case that shows one fails.
CaseOutcome Calculate(SessionState& session, Platform& platform, const TableShape& shape) {
    EnsureShape(session, shape);
    // Only rows up to the last one with a date take part in the calculation.
    int rowCount = LastRowWithDate(session.grid, VariableLoanRowLimit(session));
    VariableLoanTotals totals;
    // The shape's width is what tells the split table from the plain one.
    if (shape.columns == kSplitLoanColumns) {
        CalculateSplitLoan(session.grid, rowCount, MethodOf(session), totals, session, platform);
    } else {
        CalculateVariableLoan(session.grid, rowCount, MethodOf(session), totals, session, platform);
    }
    return {};
}

// The sum of an interest column, added up in the order the calculation adds it.
double ColumnSum(const SessionState& session, int column) {
    double total = 0;
    const int last = LastRowWithDate(session.grid, VariableLoanRowLimit(session));
    // Starts at row 1, as the interest keys do.
    for (int row = 1; row <= last; ++row) total += session.grid.At(row, column).Value();
    return total;
}

std::string ColumnTotal(const SessionState& session, int column) { return CaseNumber(ColumnSum(session, column)); }

// Row 0 starts the first period, so interest is numbered from 1.
CaseKey InterestKey(const std::string& prefix, int column, const std::string& which) {
    CaseKey key;
    key.name = prefix;
    key.type = CaseValueType::Result;
    key.meaning = "interest" + which + " for the period ending at rowN's date (written by solve)";
    // The getter shows the interest cell's display text; anything written to these keys is
    // dropped.
    key.numbers = CaseKeyNumbers{1, RowLimit()};
    key.getNumbered = [column](CaseContext& cx, int row) { return cx.session.grid.At(row, column).Display(); };
    key.setNumbered = [](CaseContext&, const std::string&, double, int) { return std::optional<std::string>(); };
    return key;
}

}  // namespace

// Keys are listed as description, method, the row family, interest, then totalInterest.
// prepareReport sets the window's report mode before calculating, then builds the report for that
// mode and returns the calculation's outcome.
CaseKind VariableLoanCaseKind() {
    CaseKind kind;
    kind.section = "VariableLoan";
    kind.summary = "a variable repayment loan: dated balances and rates, simple or compound interest";
    kind.keys = DescriptionKeys();
    kind.keys.push_back(RowKey(SimpleShape()));
    kind.keys.push_back(InterestKey("interest", kVarInterestColumn, ""));
    kind.keys.push_back(ResultKey("totalInterest", "total interest as the window shows it (written by solve)",
                                  [](CaseContext& cx) { return ColumnTotal(cx.session, kVarInterestColumn); }));
    kind.complete = [](CaseContext& cx, const std::vector<std::string>& given) {
        return CompleteTable(cx.session, given, SimpleShape());
    };
    kind.solve = [](CaseContext& cx, Platform& p) { return Calculate(cx.session, p, SimpleShape()); };
    kind.prepareReport = [](CaseContext& cx, Platform& p, PreparedReport& report) {
        cx.session.report.reportMode = kVariableLoanReportMode;
        CaseOutcome outcome = Calculate(cx.session, p, SimpleShape());
        report = ReportForMode(cx.session);
        return outcome;
    };
    return kind;
}

// Built like the plain kind, with two balances per row, two interest families and three totals.
CaseKind SplitLoanCaseKind() {
    CaseKind kind;
    kind.section = "SplitLoan";
    kind.summary = "a variable repayment loan split into loans A and B that share one rate";
    kind.keys = DescriptionKeys();
    kind.keys.push_back(RowKey(SplitShape()));
    kind.keys.push_back(InterestKey("interestA", kSplitInterestAColumn, " of loan A"));
    kind.keys.push_back(InterestKey("interestB", kSplitInterestBColumn, " of loan B"));
    kind.keys.push_back(ResultKey("totalInterestA", "total interest of loan A (written by solve)",
                                  [](CaseContext& cx) { return ColumnTotal(cx.session, kSplitInterestAColumn); }));
    kind.keys.push_back(ResultKey("totalInterestB", "total interest of loan B (written by solve)",
                                  [](CaseContext& cx) { return ColumnTotal(cx.session, kSplitInterestBColumn); }));
    kind.keys.push_back(ResultKey("totalInterest", "total interest of both loans (written by solve)",
                                  [](CaseContext& cx) {
                                      // Adds the two unrounded column sums and formats the result
                                      // once, rather than adding the two formatted totals.
                                      return CaseNumber(ColumnSum(cx.session, kSplitInterestAColumn) +
                                                        ColumnSum(cx.session, kSplitInterestBColumn));
                                  }));
    kind.complete = [](CaseContext& cx, const std::vector<std::string>& given) {
        return CompleteTable(cx.session, given, SplitShape());
    };
    kind.solve = [](CaseContext& cx, Platform& p) { return Calculate(cx.session, p, SplitShape()); };
    kind.prepareReport = [](CaseContext& cx, Platform& p, PreparedReport& report) {
        cx.session.report.reportMode = kSplitLoanReportMode;
        CaseOutcome outcome = Calculate(cx.session, p, SplitShape());
        report = ReportForMode(cx.session);
        return outcome;
    };
    return kind;
}

}  // namespace kaltor

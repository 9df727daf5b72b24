/*
 * Runs the variable loan tables, simple or split, from typed cells to calculated interest and the
 * printed report, and exposes them as calculators for case files. TypeCell and the row buttons
 * change a VariableLoanTable's rows and rowCount. Calculate sets rowCount to the last dated row,
 * and RunCalculation then checks the dates and works out each period's interest. Only if every
 * step succeeds does it write the interest cells and the totals. PrepareReport calculates first,
 * then captures a copy of the table, which LoanTableReport prints. rowCount must be set before
 * RunCalculation, which reads it.
 */
#include "loans/variableloan.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "loans/splitloan.h"
#include "report/reporttable.h"
#include "shell/busypointer.h"
#include "shell/dates.h"
#include "shell/messages.h"
#include "shell/numbers.h"
#include "shell/rowfamily.h"
#include "shell/session.h"

namespace kaltor {

namespace {

// Day numbers count whole days after 31/12/1911, so day 1 is 1/1/1912; the base is converted once
// and kept in a function static.
CivilDate CivilOfDay(long day) {
    static const long base = CivilToDays({1911, 12, 31});
    return DaysToCivil(base + day);
}

// The number cells of a row by their keys.
std::optional<double> VariableLoanRow::* NumberCell(const std::string& key) {
    // Yields a pointer to the member for the key, or a null pointer for any other key, "date"
    // included, so callers handle the date before reaching here.
    if (key == "balance") return &VariableLoanRow::balance;
    if (key == "rate") return &VariableLoanRow::rate;
    if (key == "interest") return &VariableLoanRow::interest;
    if (key == "balanceB") return &VariableLoanRow::balanceB;
    if (key == "interestB") return &VariableLoanRow::interestB;
    if (key == "totalLoan") return &VariableLoanRow::totalLoan;
    return nullptr;
}

// The order of the returned specs is the grid's column order. Result cells get width 15 and no key
// kind, and the split layout adds balanceB after balance and three result columns.
std::vector<FieldSpec> CellsOf(bool split) {
    const auto input = [](const char* key, const char* name, FieldType type, int width, KeyKind keyKind) {
        return FieldSpec{.key = key, .type = type, .width = width, .keyKind = keyKind, .meaning = name};
    };
    const auto result = [](const char* key, const char* name) {
        return FieldSpec{.key = key, .type = FieldType::Result, .width = 15, .meaning = name};
    };
    const FieldSpec date = input("date", "date", FieldType::Date, 10, KeyKind::Date);
    const FieldSpec rate = input("rate", "rate (%)", FieldType::Number, 10, KeyKind::Decimal);
    if (!split) {
        return {date, input("balance", "loan balance", FieldType::Number, 15, KeyKind::Decimal), rate,
                result("interest", "interest")};
    }
    return {date,
            input("balance", "balance A", FieldType::Number, 15, KeyKind::Decimal),
            input("balanceB", "balance B", FieldType::Number, 15, KeyKind::Decimal),
            rate,
            result("interest", "interest A"),
            result("interestB", "interest B"),
            result("totalLoan", "total loan")};
}

// Bounds-checked, so a negative row or one past the vector counts as having no date instead of
// being indexed.
bool HasDate(const VariableLoanTable& loan, int row) {
    return row >= 0 && static_cast<std::size_t>(row) < loan.rows.size() &&
           loan.rows[static_cast<std::size_t>(row)].date.has_value();
}

// Compares against a default row, so any filled cell makes the row in use, calculated cells
// included.
bool RowInUse(const VariableLoanRow& row) { return row != VariableLoanRow{}; }

// Builds the three-line warning "Invalid Data", a blank line, "Check Input for <reason>", tied to
// the row field.
Outcome Refused(const std::string& reason) {
    return Problem::Refusal(JoinLines({"Invalid Data", "", "Check Input for " + reason}), "row");
}

// Steps 1 to 5 of the calculation; the caller fixes the row count afterwards.
Outcome RunCalculation(VariableLoanTable& loan, bool split) {
    std::vector<VariableLoanRow>& rows = loan.rows;
    // Returns before the totals are reset, so this refusal leaves the totals as they were.
    if (!HasDate(loan, 0)) return Problem::Refusal("Invalid Data - First Line Empty", "row");
    // Zeroed before the remaining checks, so a refusal for blank lines, order or overflow leaves
    // zero totals while the interest cells keep their old values.
    loan.totals = {};
    // Counts the dated rows among 0 to rowCount, not the index of the last one. With rows 0, 1 and
    // 3 dated and rowCount 3, inUse is 3 and last is 2, and row 2's missing date then gives "Blank
    // Lines".
    const int covered = std::clamp(loan.rowCount, 0, kVariableLoanRowLimit);
    int inUse = 0;
    for (int row = 0; row <= covered; ++row) {
        if (HasDate(loan, row)) ++inUse;
    }
    const int last = inUse - 1;
    // Row 0 is known to be dated here, so inUse is at least 1 and last is never negative.
    loan.rowCount = last;
    const auto at = [&rows](int row) -> VariableLoanRow& { return rows[static_cast<std::size_t>(row)]; };

    for (int row = 0; row <= last; ++row) {
        if (!at(row).date) return Refused("Blank Lines");
        // Each date must be at least one day after the one above; two rows with the same day
        // number are refused.
        if (row > 0 && *at(row).date < *at(row - 1).date + 1) return Refused("Dates out of Sequence");
    }
    // One year length, taken from the first row's date, divides every period, so a table spanning
    // a leap day still uses 365 or 366 throughout.
    const double year = YearLength(*at(0).date);

    // Worked out in full before any cell changes, so that a failure leaves the table as it was.
    std::vector<double> interestA(static_cast<std::size_t>(last) + 1, 0.0);
    std::vector<double> interestB(interestA.size(), 0.0);
    VariableLoanTotals sums;
    for (int row = 1; row <= last; ++row) {
        const auto i = static_cast<std::size_t>(row);
        const VariableLoanRow& before = at(row - 1);
        // The first period counts both its first and its last day.
        const double d = static_cast<double>(*at(row).date - *before.date + (row == 1 ? 1 : 0));
        // The rate and balance come from the row that opens the period. Rate 8 over 31 days of a
        // 365-day year gives 8 × 31 / 36500 ≈ 0.0067945.
        const double factor = before.rate.value_or(0) * d / (100 * year);
        const double balanceA = before.balance.value_or(0);
        const bool compound = loan.method == InterestMethod::Compound;
        // Compound interest charges the balance plus all interest accrued in earlier periods;
        // simple interest charges the balance alone. For 100000 at the factor above, the result is
        // about 679.45.
        interestA[i] = Cents((compound ? balanceA + sums.interestA : balanceA) * factor);
        sums.interestA += interestA[i];
        // Without split, interestB stays 0, so sums.interestB stays 0 and the total equals loan
        // A's.
        if (split) {
            const double balanceB = before.balanceB.value_or(0);
            interestB[i] = Cents((compound ? balanceB + sums.interestB : balanceB) * factor);
            sums.interestB += interestB[i];
        }
    }
    sums.interest = sums.interestA + sums.interestB;
    // Checked before any cell is written, so an overflow leaves the interest cells untouched.
    if (!std::isfinite(sums.interestA) || !std::isfinite(sums.interestB) || !std::isfinite(sums.interest)) {
        return Problem{ProblemKind::Error, ErrorOccurredText(kOverflowErrorNumber), "row", kOverflowErrorNumber};
    }

    // Row 0 gets no interest because no period ends at it. Rows after last keep whatever interest
    // they held.
    for (int row = 1; row <= last; ++row) {
        const auto i = static_cast<std::size_t>(row);
        at(row).interest = interestA[i];
        if (split) at(row).interestB = interestB[i];
    }
    if (split) {
        // Row 0 is included because its balances open the first period.
        for (int row = 0; row <= last; ++row) {
            at(row).totalLoan = at(row).balance.value_or(0) + at(row).balanceB.value_or(0);
        }
    }
    // VariableLoanTotals is ordered interest, interestA, interestB, so the simple table gets {A,
    // A, 0}.
    loan.totals = split ? sums : VariableLoanTotals{sums.interestA, sums.interestA, 0};
    return std::nullopt;
}

// Owns its own copy of the table, so edits made after the report is prepared do not change it.
// Generate writes the heading, then one line per row up to the last dated row, then totals for the
// split loan.
class LoanTableReport : public ReportGenerator {
public:
    LoanTableReport(VariableLoanTable loan, bool split) : loan_(std::move(loan)), split_(split) {}

    void Generate(ReportEngine& engine) override {
        BusyPointer busy(engine.GetPlatform());
        const std::string description = VariableLoanDescription(loan_.description, loan_.method);
        if (split_) {
            engine.BuildHeading(VariableLoanHeading(
                engine, "VARIABLE SPLIT LOAN DETAILS", description,
                " Date             Loan A      Loan B  Total Loan   Rate (%)    Int A     Int B Total Int   Cum Int",
                98));
        } else {
            engine.BuildHeading(VariableLoanHeading(engine, "VARIABLE LOAN DETAILS", description,
                                                    " Date        Loan Balance   Rate (%)    Interest   Total Interest",
                                                    65));
        }
        if (engine.TableSink()) {
            std::vector<std::string> heading = engine.Heading().Lines(1);
            // The last two heading lines are the column titles and the '=' rule. The table sink
            // keeps only the title and loan information and labels its own columns.
            heading.resize(heading.size() >= 2 ? heading.size() - 2 : 0);  // the column titles
            SetTableHeading(engine, heading);
        }
        const DateSettings& dates = engine.Session().dates;
        // Uses the last dated row rather than rowCount. A dateless row above it prints with an
        // empty date.
        const int last = LastRowWithDate(loan_);
        ReportTable* table = split_ ? StartTable(engine, "Variable Split Loan",
                                                 {{"Date", CellKind::Date},
                                                  {"Loan A", CellKind::Money},
                                                  {"Loan B", CellKind::Money},
                                                  {"Total Loan", CellKind::Money},
                                                  {"Rate (%)", CellKind::Percent},
                                                  {"Int A", CellKind::Money},
                                                  {"Int B", CellKind::Money},
                                                  {"Total Int", CellKind::Money},
                                                  {"Cum Int", CellKind::Money}})
                                    : StartTable(engine, "Variable Loan",
                                                 {{"Date", CellKind::Date},
                                                  {"Loan Balance", CellKind::Money},
                                                  {"Rate (%)", CellKind::Percent},
                                                  {"Interest", CellKind::Money},
                                                  {"Total Interest", CellKind::Money}});
        // total is the running cumulative interest; totalA and totalB are only added to and
        // printed for the split loan.
        double totalA = 0, totalB = 0, total = 0;
        for (int row = 0; row <= last; ++row) {
            const VariableLoanRow& r = loan_.rows[static_cast<std::size_t>(row)];
            const std::string date = ReportDate(r.date ? DateFromDayNumber(*r.date, dates) : std::string());
            const double balanceA = r.balance.value_or(0);
            const double rate = r.rate.value_or(0);
            const double interestA = r.interest.value_or(0);
            const ReportCell dateCell = r.date ? ReportCell::Date(CivilOfDay(*r.date)) : ReportCell::Empty();
            if (!split_) {
                // Added before the line is written, so the Total Interest column includes this
                // row's interest.
                total += interestA;
                if (table) {
                    table->Add({dateCell, ReportCell::Money(balanceA), ReportCell::Percent(rate),
                                ReportCell::Money(interestA), ReportCell::Money(total)});
                }
                engine.AppendReportLine(date + std::string(7, ' ') + FormatCents(balanceA, 10) + std::string(4, ' ') +
                                        FormatCents(rate, 7) + std::string(2, ' ') + FormatCents(interestA, 10) +
                                        std::string(4, ' ') + FormatCents(total, 10));
                continue;
            }
            const double balanceB = r.balanceB.value_or(0);
            const double interestB = r.interestB.value_or(0);
            // Total Loan is worked out from the row's own balances, row 0 included.
            engine.AppendReportLine(date + std::string(4, ' ') + FormatCents(balanceA, 10) + std::string(2, ' ') +
                                    FormatCents(balanceB, 10) + std::string(2, ' ') +
                                    FormatCents(balanceA + balanceB, 10) + FormatCents(rate, 10) +
                                    FormatCents(interestA, 10) + FormatCents(interestB, 10) +
                                    FormatCents(interestA + interestB, 10) +
                                    FormatCents(total + interestA + interestB, 10));
            if (table) {
                table->Add({dateCell, ReportCell::Money(balanceA), ReportCell::Money(balanceB),
                            ReportCell::Money(balanceA + balanceB), ReportCell::Percent(rate),
                            ReportCell::Money(interestA), ReportCell::Money(interestB),
                            ReportCell::Money(interestA + interestB),
                            ReportCell::Money(total + interestA + interestB)});
            }
            // The running sums are updated after the row is written, which is why the row shows
            // total + interestA + interestB as Cum Int.
            totalA += interestA;
            totalB += interestB;
            total += interestA + interestB;
        }
        if (split_) {
            // Underlines the three totals columns: Int A, Int B and Total Int.
            engine.AppendReportLine(std::string(60, ' ') + "--------  --------  --------");
            engine.AppendReportLine(std::string(49, ' ') + " Totals" + FormatCents(totalA, 12) +
                                    FormatCents(totalB, 10) + FormatCents(total, 10));
            if (table) {
                // Nine cells for the nine columns; indexes 5, 6 and 7 are Int A, Int B and Total
                // Int, and Cum Int is left empty.
                std::vector<ReportCell> totals(9);
                totals[0] = ReportCell::Text("Totals");
                totals[5] = ReportCell::Money(totalA);
                totals[6] = ReportCell::Money(totalB);
                totals[7] = ReportCell::Money(total);
                table->AddTotal(std::move(totals));
            }
            engine.AppendReportLine(std::string(60, ' ') + "========  ========  ========");
        }
        engine.SetGenerationDone();
    }

private:
    VariableLoanTable loan_;
    bool split_;
};

}  // namespace

std::string InterestMethodSuffix(InterestMethod method) {
    return method == InterestMethod::Compound ? " - (Compound Interest)" : " - (Simple Interest)";
}

std::string VariableLoanDescription(const std::string& description, InterestMethod method) {
    return description + InterestMethodSuffix(method);
}

std::string InterestMethodKey(InterestMethod method) {
    return method == InterestMethod::Compound ? "compound" : "simple";
}

// Trimmed and lowered, so " Compound " matches; any other word yields no value.
std::optional<InterestMethod> InterestMethodOfKey(const std::string& text) {
    const std::string word = ToLower(Trim(text));
    if (word == "simple") return InterestMethod::Simple;
    if (word == "compound") return InterestMethod::Compound;
    return std::nullopt;
}

// Starts at the row limit, so the spare rows below it never count. The loop stops at row 1, so the
// result is 0 whether or not row 0 has a date.
int LastRowWithDate(const VariableLoanTable& loan) {
    const int last = std::min(kVariableLoanRowLimit, static_cast<int>(loan.rows.size()) - 1);
    for (int row = last; row > 0; --row) {
        if (HasDate(loan, row)) return row;
    }
    return 0;
}

// Same scan as LastRowWithDate but with RowInUse, so a row holding only a balance or a calculated
// value still counts.
int LastRowInUse(const VariableLoanTable& loan) {
    const int last = std::min(kVariableLoanRowLimit, static_cast<int>(loan.rows.size()) - 1);
    for (int row = last; row > 0; --row) {
        if (RowInUse(loan.rows[static_cast<std::size_t>(row)])) return row;
    }
    return 0;
}

// Example: from 1/7/2010 to 1/7/2011 gives 365, and from 1/3/2023 to 1/3/2024 gives 366 because
// 29/2/2024 falls between.
int YearLength(long day) {
    const CivilDate date = CivilOfDay(day);
    return static_cast<int>(CivilToDays(AddMonths(date, 12)) - CivilToDays(date));
}

// ---- the table rules --------------------------------------------------------------

LoanTableRules::LoanTableRules(bool split) : split_(split), cells_(CellsOf(split)) {}

// An unknown key is a programming error, thrown as std::logic_error naming the key and the
// section.
const FieldSpec& LoanTableRules::Cell(const std::string& key) const {
    for (const FieldSpec& cell : cells_) {
        if (cell.key == key) return cell;
    }
    throw std::logic_error("no cell " + key + " in a " + Section() + " row");
}

std::string LoanTableRules::CellText(const VariableLoanRow& row, const std::string& key,
                                     const DateSettings& dates) const {
    // Every key except the date is looked up through Cell first, so an unknown key throws before
    // NumberCell can return null.
    if (key == "date") return row.date ? DateFromDayNumber(*row.date, dates) : std::string();
    const auto member = NumberCell(Cell(key).key);
    return OptionalNumberText(row.*member);
}

CellOutcome LoanTableRules::TypeCell(VariableLoanTable& loan, int row, const std::string& key,
                                     const std::string& text, CellEntry entry, RepeatChoice repeat,
                                     const DateSettings& dates) const {
    VariableLoanRow& cells = GridRow(loan.rows, row);
    const FieldSpec& cell = Cell(key);
    const bool enter = entry == CellEntry::Enter;
    // Result cells refuse any typing with an empty message and keep the cursor where it is.
    if (cell.type == FieldType::Result) return {Problem::Refusal("", key), CellMove::Stay};

    if (key == "date") {
        // Only leaving the cell empties the date; Enter on an empty text goes on to validation and
        // the "Invalid Date" warning.
        if (!enter && Trim(text).empty()) {
            cells.date.reset();
            return {};
        }
        if (!IsValidDate(text, dates)) {
            // Enter warns and still moves on; a cell left with no date in it keeps the old one.
            return {Problem::Refusal(enter ? "Invalid Date" : "", key), CellMove::NextColumn};
        }
        // Stored as a day number of the normalised text, the form RunCalculation compares and
        // subtracts.
        cells.date = DayNumber(NormaliseDate(text, dates), dates);
        return {std::nullopt, CellMove::NextColumn};
    }

    std::optional<double> VariableLoanRow::*member = NumberCell(key);
    const bool isRate = key == "rate";
    if (!enter && Trim(text).empty()) {
        cells.*member = std::nullopt;
    } else if (enter && (isRate ? repeat.rate : repeat.balance) && row > 0) {
        cells.*member = GridRow(loan.rows, row - 1).*member;
    } else {
        cells.*member = LeadingNumber(text);
    }
    if (!isRate) return {std::nullopt, CellMove::NextColumn};
    // After the rate, the cursor goes to the next row's date. On row 200, the last data row, it
    // returns to that row's first column.
    return {std::nullopt, row < kVariableLoanRowLimit ? CellMove::NextRowFirstColumn : CellMove::FirstColumn};
}

void LoanTableRules::Clear(VariableLoanTable& loan) const {
    // Only rows 0 to the limit are emptied; the spare rows are left alone.
    for (int row = 0; row <= kVariableLoanRowLimit; ++row) GridRow(loan.rows, row) = VariableLoanRow{};
    loan.totals = {};
    loan.rowCount = 0;
}

// Example: rows 0 to 4 in use and a row inserted at 2, so rows 2 to 4 move to 3 to 5, row 2 is
// emptied and rowCount becomes 5. If row 200 is already in use, nothing changes.
bool LoanTableRules::InsertRow(VariableLoanTable& loan, int row) const {
    CheckGridIndex(row, loan.rows.size(), "row");
    // The rows typed since the last Calculate count as in use too.
    loan.rowCount = LastRowInUse(loan);
    if (loan.rowCount >= kVariableLoanRowLimit || row > loan.rowCount) return false;
    OpenGridRow(loan.rows, row, loan.rowCount);
    ++loan.rowCount;
    return true;
}

bool LoanTableRules::DeleteRow(VariableLoanTable& loan, int row) const {
    CheckGridIndex(row, loan.rows.size(), "row");
    loan.rowCount = LastRowInUse(loan);
    // The count is refreshed from the rows first, so rows typed since the last Calculate can be
    // deleted.
    if (row > loan.rowCount) return false;
    CloseGridRow(loan.rows, row, loan.rowCount);
    // Kept at 0 when the only row in use is deleted.
    loan.rowCount = std::max(loan.rowCount - 1, 0);
    return true;
}

Outcome LoanTableRules::Calculate(VariableLoanTable& loan, const DateSettings& dates) const {
    // Calculate recounts the rows first, unlike CalculateRows, which uses rowCount as the row
    // buttons left it.
    loan.rowCount = LastRowWithDate(loan);
    return CalculateRows(loan, dates);
}

Outcome LoanTableRules::CalculateRows(VariableLoanTable& loan, const DateSettings&) const {
    // A table too short for the row limit is a fault of its maker.
    CheckGridIndex(kVariableLoanRowLimit, loan.rows.size(), "row");
    Outcome outcome = RunCalculation(loan, split_);
    // Reset after success and refusal alike, since RunCalculation may have left it at the
    // dated-row count minus one.
    loan.rowCount = LastRowWithDate(loan);
    return outcome;
}

int LoanTableRules::EntryRowAfterCalculate(const VariableLoanTable& loan) const {
    // Example: rowCount 5 gives entry row 6; rowCount 200, or no date in row 0, leaves the grid on
    // rowCount itself.
    return HasDate(loan, 0) && loan.rowCount < kVariableLoanRowLimit ? loan.rowCount + 1 : loan.rowCount;
}

Outcome LoanTableRules::PrepareReport(VariableLoanTable& loan, const SessionState& session,
                                      PreparedReport& report) const {
    // A failed calculation still yields a report, built from the table as it stands, and the
    // problem is returned.
    Outcome outcome = Calculate(loan, session.dates);
    // The lambda holds this copy, so the report shows the table at this moment. It also captures
    // this, so the rules object must outlive the callback; the rules shown here are function
    // statics.
    const VariableLoanTable copy = loan;
    report = {split_ ? kSplitLoanReportMode : kVariableLoanReportMode,
              split_ ? kSplitLoanReportWidth : kVariableLoanReportWidth,
              [this, copy] { return MakeReport(copy); }};
    return outcome;
}

std::unique_ptr<ReportGenerator> LoanTableRules::MakeReport(const VariableLoanTable& loan) const {
    return std::make_unique<LoanTableReport>(loan, split_);
}

// Built once, on the first call.
const LoanTableRules& VariableLoanTableRules() {
    static const LoanTableRules rules(false);
    return rules;
}

// ---- the calculators of the case files ----------------------------------------------

template <class Case>
LoanTableCalculator<Case>::LoanTableCalculator(const LoanTableRules& table) : table_(table) {
    const bool split = table.Split();
    Field<Case> method;
    static_cast<FieldSpec&>(method) = {.key = "method", .type = FieldType::Text, .width = 20,
                                       .defaultText = "simple", .meaning = "interest method: simple or compound"};
    method.get = [](const Case& loan) { return InterestMethodKey(loan.method); };
    method.set = [](Case& loan, double, const std::string& text) {
        // Unknown text falls back to Simple here; the check below is what reports the bad word.
        loan.method = InterestMethodOfKey(text).value_or(InterestMethod::Simple);
    };
    method.check = [](const std::string& text) -> std::optional<std::string> {
        if (InterestMethodOfKey(text)) return std::nullopt;
        return "\"" + text + "\" is not simple or compound";
    };

    // The parts are the date followed by the Number cells in grid order, with result cells left
    // out. names becomes, for example, "date, loan balance, rate (%)".
    std::vector<RowPart<VariableLoanRow>> parts{DayPart("date", &VariableLoanRow::date)};
    for (const FieldSpec& cell : table.Cells()) {
        if (cell.type != FieldType::Number) continue;
        parts.push_back(NumberPart(cell.meaning, NumberCell(cell.key)));
    }
    std::string names;
    for (const auto& part : parts) names += (names.empty() ? "" : ", ") + part.name;
    const std::string example = split ? "01/07/2010, 60000, 40000, 8" : "01/07/2010, 100000, 8";

    // Builds a getter that shows one chosen interest column of a row as text.
    const auto interestOf = [](std::optional<double> VariableLoanRow::*member) {
        return [member](const VariableLoanRow& row) { return OptionalNumberText(row.*member); };
    };
    // Result rows are numbered from 1 because row 0 ends no period, while input rows run from 0.
    const FieldNumbers results{1, kVariableLoanRowLimit};
    fields_ = {
        MemberField<Case, std::string>({.key = "description", .type = FieldType::Text, .width = 60,
                                        .meaning = "loan description (the report adds the method to it)"},
                                       &Case::description),
        method,
        RowFamilyField<Case>({.key = "row", .width = 100,
                              .meaning = "a table row: " + names + " from that date, e.g. row0 = " + example +
                                         "; row0 is the first row, a date alone ends the last period",
                              .numbers = FieldNumbers{0, kVariableLoanRowLimit}},
                             &Case::rows, parts, example),
    };
    // The simple loan gets one interest family and totalInterest. The split loan gets A and B
    // families and three totals.
    if (!split) {
        fields_.push_back(ResultFamilyField<Case>(
            "interest", "interest for the period ending at rowN's date (written by solve)", results, &Case::rows,
            interestOf(&VariableLoanRow::interest)));
        fields_.push_back(ResultField<Case>("totalInterest", "total interest as the window shows it (written by solve)",
                                            [](const Case& loan) { return FieldNumberText(loan.totals.interest); }));
        return;
    }
    fields_.push_back(ResultFamilyField<Case>(
        "interestA", "interest of loan A for the period ending at rowN's date (written by solve)", results,
        &Case::rows, interestOf(&VariableLoanRow::interest)));
    fields_.push_back(ResultFamilyField<Case>(
        "interestB", "interest of loan B for the period ending at rowN's date (written by solve)", results,
        &Case::rows, interestOf(&VariableLoanRow::interestB)));
    fields_.push_back(ResultField<Case>("totalInterestA", "total interest of loan A (written by solve)",
                                        [](const Case& loan) { return FieldNumberText(loan.totals.interestA); }));
    fields_.push_back(ResultField<Case>("totalInterestB", "total interest of loan B (written by solve)",
                                        [](const Case& loan) { return FieldNumberText(loan.totals.interestB); }));
    fields_.push_back(ResultField<Case>("totalInterest", "total interest of both loans (written by solve)",
                                        [](const Case& loan) { return FieldNumberText(loan.totals.interest); }));
}

template <class Case>
std::string LoanTableCalculator<Case>::Summary() const {
    return table_.Split() ? "a variable repayment loan split into loans A and B that share one rate"
                          : "a variable repayment loan: dated balances and rates, simple or compound interest";
}

// Explicit instantiations for the two case kinds, matching the extern declarations.
template class LoanTableCalculator<VariableLoanCase>;
template class LoanTableCalculator<SplitLoanCase>;

// Built once on first call, over the simple table rules returned by VariableLoanTableRules.
const VariableLoanCalculator& VariableLoanRules() {
    static const VariableLoanCalculator rules(VariableLoanTableRules());
    return rules;
}

// ---- the report ---------------------------------------------------------------------

std::string ReportDate(const std::string& date) { return date.find('/') == 1 ? "0" + date : date; }

// Returns exactly ten lines. The caller picks the rule length to match its column titles: 98 for
// the split report, 65 for the simple one.
std::vector<std::string> VariableLoanHeading(const ReportEngine& engine, const std::string& title,
                                             const std::string& description, const std::string& columnTitles,
                                             std::size_t ruleLength) {
    return {
        engine.Centred(title),
        engine.Centred(std::string(title.size(), '=')),
        engine.Centred("Calculated on " + engine.Session().sessionDate),
        " ",
        "LOAN INFORMATION",
        "================",
        "Loan Description  - " + description,
        " ",
        columnTitles,
        std::string(ruleLength, '='),
    };
}

}  // namespace kaltor

/*
 * Describes the Division 7A case to the shell and runs it. MakeFields gives the case-file keys
 * with their widths, defaults, meanings, readers and writers, from the typed inputs through
 * solve's results to the numbered plan figures, and MakeCells gives the five cells of a movement
 * row. Each entry point loads the benchmark rate file from the session's folders and then works on
 * the case in place. Complete commits a case file's values as if typed, Calculate and
 * PrepareReport run CalculateDiv7a and copy its result back, and TypeCell and TypePlanRepayment
 * take grid entries. One calculator is shared through Div7aRules.
 */
#include "div7a/div7acalculator.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>

#include "div7a/div7aplan.h"
#include "div7a/div7areport.h"
#include "shell/numbers.h"
#include "shell/rowfamily.h"
#include "shell/session.h"

namespace kaltor {

namespace {

// The picture of the interest and balance cells; principal and amount cells print without it.
constexpr const char* kBalanceMask = "###,###,##0.00";
constexpr const char* kRowExample = "15/08/2025, 12500";
// The most years a plan can run (the original term's box takes three digits).
constexpr int kPlanYearsLimit = 999;

// A year missing from the rate file gives a rate of 0 rather than a message.
float RateOfIndex(const BenchmarkRateTable& rates, int yearIndex) {
    const BenchmarkRate* rate = rates.FindIndex(yearIndex);
    return rate ? rate->rate : 0.0f;
}

bool Given(const std::vector<std::string>& given, const std::string& key) {
    return std::find(given.begin(), given.end(), key) != given.end();
}

// The years a rate file offers, for a message: "1997 to 2027".
std::string OfferedYearsText(const BenchmarkRateTable& rates) {
    return std::to_string(rates.FirstYearEnd()) + " to " + std::to_string(rates.NewestYearEnd());
}

// The case-file key of the box a calculation's problem puts the focus in.
std::string FieldKeyOf(const std::string& recordField) {
    // Calculation problems name Div7aCase members, while a case file knows the year indexes and
    // the rows by other keys, so they are renamed here. originalTerm is the same in both.
    if (recordField == "currentYearIndex") return "currentYear";
    if (recordField == "startYearIndex") return "startYear";
    if (recordField == "rows") return "row";
    return recordField;
}

// A year end as a case file gives it, held as the index the lists and files use.
Field<Div7aCase> YearField(std::string key, std::string defaultText, std::string meaning, int Div7aCase::*index) {
    Field<Div7aCase> field;
    static_cast<FieldSpec&>(field) = {.key = std::move(key),
                                      .type = FieldType::Count,
                                      .width = 4,
                                      .keyKind = KeyKind::Whole,
                                      .defaultText = std::move(defaultText),
                                      .meaning = std::move(meaning),
                                      .derived = true,
                                      .range = FieldRange{kFirstDiv7aYearEnd, kLatestRateYearEnd}};
    // The file speaks in year ends and the case in indexes: get turns the index into its year end
    // and set turns it back.
    field.get = [index](const Div7aCase& c) { return std::to_string(YearEndOfIndex(c.*index)); };
    field.set = [index](Div7aCase& c, double value, const std::string&) {
        // The value is clamped to 0 to 9999 before the cast, so a huge or negative number cannot
        // leave the range of int.
        c.*index = IndexOfYearEnd(static_cast<int>(std::clamp(value, 0.0, 9999.0)));
    };
    return field;
}

// repaymentYYYY: a repayment typed for the planned year ending 30 June YYYY.
Field<Div7aCase> PlannedRepaymentField() {
    Field<Div7aCase> field;
    static_cast<FieldSpec&>(field) = {
        .key = "repayment",
        .type = FieldType::Text,
        .width = 15,
        .meaning =
            "a repayment planned for the year ending 30 June YYYY in place of its minimum, e.g. "
            "repayment2028 = 30000 (with plan=Y)",
        .numbers = FieldNumbers{kFirstDiv7aYearEnd, kLatestRateYearEnd}};
    // The plain reader and writer do nothing. The values live per year and go through getAt and
    // setAt, with the year taken from the key.
    field.get = [](const Div7aCase&) { return std::string(); };
    field.set = [](Div7aCase&, double, const std::string&) {};
    field.getAt = [](const Div7aCase& c, int year, const DateSettings&) {
        const auto it = c.plannedRepayments.find(year);
        return it == c.plannedRepayments.end() ? std::string() : FieldNumberText(it->second);
    };
    field.setAt = [](Div7aCase& c, int year, const std::string& text,
                     const DateSettings&) -> std::optional<std::string> {
        const std::string t = Trim(text);
        // Empty text takes away that year's repayment, so the plan uses the year's minimum there.
        if (t.empty()) {
            c.plannedRepayments.erase(year);
            return std::nullopt;
        }
        const double value = LeadingNumber(t);
        if (!IsNumeric(t) || !std::isfinite(value) || value < 0 || value >= kRowNumberLimit) {
            return "\"" + text + "\" is not an amount of 0 or more";
        }
        // Stored rounded to the cent: repayment2028 = 30000.456 keeps 30000.46.
        c.plannedRepayments[year] = RoundedToStep(value, 0.01, 0);
        return std::nullopt;
    };
    return field;
}

// The company's distributable surplus: a text box, since a surplus not known (empty) caps
// nothing while a surplus of 0 leaves no deemed dividend.
Field<Div7aCase> DistributableSurplusField() {
    Field<Div7aCase> field;
    static_cast<FieldSpec&>(field) = {.key = "distributableSurplus",
                                      .type = FieldType::Text,
                                      .width = 15,
                                      .keyKind = KeyKind::Decimal,
                                      .meaning =
                                          "the company's distributable surplus, which caps the deemed dividend "
                                          "of a shortfall; empty when not known"};
    field.get = [](const Div7aCase& c) {
        return c.distributableSurplus ? FieldNumberText(*c.distributableSurplus) : std::string();
    };
    // check gives the message for text that is not an amount. set below does not rely on it, since
    // set leaves any text that is not numeric as not known.
    field.check = [](const std::string& text) -> std::optional<std::string> {
        const std::string t = Trim(text);
        if (t.empty()) return std::nullopt;
        const double value = LeadingNumber(t);
        if (!IsNumeric(t) || !std::isfinite(value) || value < 0 || value >= kRowNumberLimit) {
            return "is not an amount of 0 or more";
        }
        return std::nullopt;
    };
    field.set = [](Div7aCase& c, double, const std::string& text) {
        const std::string t = Trim(text);
        // Empty or non-numeric text leaves the surplus unknown, which caps nothing, while "0"
        // gives a surplus of 0.
        if (t.empty() || !IsNumeric(t)) {
            c.distributableSurplus.reset();
        } else {
            c.distributableSurplus = RoundedToStep(LeadingNumber(t), 0.01, 0);
        }
    };
    return field;
}

// planYearN and the other figures of the plan's Nth year, written by solve with plan=Y.
Field<Div7aCase> PlanResultField(std::string key, std::string meaning,
                                 std::function<std::string(const Div7aPlanYear&)> print) {
    Field<Div7aCase> field = ResultField<Div7aCase>(std::move(key), std::move(meaning),
                                                    [](const Div7aCase&) { return std::string(); });
    // N runs from 1 to kPlanYearsLimit, as in planYear1 for the plan's first year.
    field.numbers = FieldNumbers{1, kPlanYearsLimit};
    field.getAt = [print](const Div7aCase& c, int number, const DateSettings&) {
        // Nothing shows when plan is N or the plan has fewer than N years; year N sits at position
        // N-1.
        if (!c.plan || number < 1 || static_cast<std::size_t>(number) > c.planYears.size()) return std::string();
        return print(c.planYears[static_cast<std::size_t>(number) - 1]);
    };
    // Plan figures are results: setting one does nothing and gives no message.
    field.setAt = [](Div7aCase&, int, const std::string&, const DateSettings&) { return std::optional<std::string>(); };
    return field;
}

FieldTable<Div7aCase> MakeFields() {
    using C = Div7aCase;
    const auto money = [](double value) { return FieldNumberText(value); };
    RowPart<MovementRow> amount = NumberPart("amount", &MovementRow::amount);
    // The row after the schedule keeps an amount of 0 from the calculation; with no date
    // it is no movement, and a case printed back leaves it out.
    amount.print = [](const MovementRow& row, const DateSettings&) {
        // An undated row with no amount or an amount of 0 is left out; an undated row with any
        // other amount still prints.
        if (!row.date && row.amount.value_or(0.0) == 0) return std::string();
        return OptionalNumberText(row.amount);
    };
    std::vector<RowPart<MovementRow>> parts{DayPart("date", &MovementRow::date), std::move(amount)};
    // Interest and balance are shown one row past the schedule's last row, since a calculation's
    // closing row keeps its interest and balance.
    const FieldNumbers shown{0, kDiv7aLastRow + 1};
    // Inputs come first, then solve's results and the plan figures. deemedDividend prints N/A when
    // no surplus is given.
    return {
        MemberField({.key = "clientName",
                     .type = FieldType::Text,
                     .width = static_cast<int>(kDiv7aTextLimit),
                     .meaning = "entity (client) name"},
                    &C::clientName),
        MemberField({.key = "otherDetails",
                     .type = FieldType::Text,
                     .width = static_cast<int>(kDiv7aTextLimit),
                     .meaning = "extra detail printed under the client name"},
                    &C::otherDetails),
        YearField("startYear", "currentYear-1",
                  "year end (30 June) of the income year in which the loan was made, e.g. 2024 for 2023-24; "
                  "one of the years of the rate file",
                  &C::startYearIndex),
        YearField("currentYear", "today",
                  "current year end (30 June), e.g. 2027 for 2026-27: the year whose minimum repayment is "
                  "worked out; one of the years of the rate file (default: the income year of today's date)",
                  &C::currentYearIndex),
        MemberField({.key = "originalTerm",
                     .type = FieldType::Count,
                     .width = 3,
                     .keyKind = KeyKind::Whole,
                     .defaultText = "7",
                     .meaning = "original term of the loan, whole years"},
                    &C::originalTerm),
        MemberField({.key = "openingBalance",
                     .type = FieldType::Number,
                     .width = 12,
                     .keyKind = KeyKind::Decimal,
                     .defaultText = "0",
                     .meaning = "balance of the loan at 1 July of the previous income year"},
                    &C::openingBalance),
        RowFamilyField<C>(
            {.key = "row",
             .width = 40,
             .meaning = "a movement of the previous income year: date, amount (above 0 lent, below 0 repaid), e.g. "
                        "row1 = " +
                        std::string(kRowExample) +
                        "; row0 is the opening row, dated 1 July of the previous income year unless given",
             .derived = true,
             .numbers = FieldNumbers{0, kDiv7aLastRow}},
            &C::rows, parts, kRowExample),
        MemberField({.key = "auditTrail",
                     .type = FieldType::YesNo,
                     .defaultText = "N",
                     .meaning = "Y adds the calculation audit trail to the report"},
                    &C::auditTrail),
        MemberField({.key = "plan",
                     .type = FieldType::YesNo,
                     .defaultText = "N",
                     .meaning = "Y adds the plan to the end of the term to solve's results and to the report"},
                    &C::plan),
        PlannedRepaymentField(),
        DistributableSurplusField(),
        ResultField<C>("totalInterest", "interest of the previous income year (written by solve)",
                       [money](const C& c) { return money(c.totalInterest); }),
        ResultField<C>("closingBalance",
                       "balance of the loan at 30 June of the previous income year (written by solve)",
                       [money](const C& c) { return money(c.closingBalance); }),
        ResultField<C>("remainingTerm", "remaining term of the loan, years (written by solve)",
                       [money](const C& c) { return money(c.remainingTerm); }),
        ResultField<C>("minimumRepayment", "minimum yearly repayment of the current year (written by solve)",
                       [money](const C& c) { return money(c.minimumRepayment); }),
        ResultField<C>("previousRate",
                       "benchmark interest rate of the previous income year, percent (written by solve)",
                       [money](const C& c) { return money(SingleValue(c.previousRate)); }),
        ResultField<C>("currentRate", "benchmark interest rate of the current year, percent (written by solve)",
                       [money](const C& c) { return money(SingleValue(c.currentRate)); }),
        ResultField<C>("previousMinimum",
                       "minimum yearly repayment of the previous income year, 0 in the year after the loan's "
                       "year (written by solve)",
                       [money](const C& c) { return money(c.previousMinimum.value_or(0)); }),
        ResultField<C>("previousRepayments", "repayments of the movement schedule (written by solve)",
                       [money](const C& c) { return money(c.previousRepayments); }),
        ResultField<C>("shortfall",
                       "previous income year's minimum less its repayments, when above 0 (written by solve)",
                       [money](const C& c) { return money(c.shortfall); }),
        NotApplicableWhen(
            "no distributableSurplus is given",
            ResultField<C>(
                "deemedDividend", "the shortfall up to the distributable surplus (written by solve)",
                [money](const C& c) { return c.distributableSurplus ? money(c.deemedDividend) : std::string("N/A"); })),
        PlanResultField("planYear", "year end (30 June) of the plan's Nth year (written by solve with plan=Y)",
                        [](const Div7aPlanYear& y) { return std::to_string(y.yearEnd); }),
        PlanResultField("planRate", "benchmark rate of the plan's Nth year, percent (written by solve with plan=Y)",
                        [money](const Div7aPlanYear& y) { return money(SingleValue(y.rate)); }),
        PlanResultField("planEstimated",
                        "Y when the Nth year's rate is not yet published and the newest is carried forward",
                        [](const Div7aPlanYear& y) { return std::string(y.estimated ? "Y" : "N"); }),
        PlanResultField("planOpening", "balance at the start of the plan's Nth year (written by solve with plan=Y)",
                        [money](const Div7aPlanYear& y) { return money(y.opening); }),
        PlanResultField("planInterest", "interest of the plan's Nth year (written by solve with plan=Y)",
                        [money](const Div7aPlanYear& y) { return money(y.interest); }),
        PlanResultField("planRepayment",
                        "repayment of the plan's Nth year: its minimum, or the repaymentYYYY given (written by "
                        "solve with plan=Y)",
                        [money](const Div7aPlanYear& y) { return money(y.repayment); }),
        PlanResultField("planClosing", "balance at the end of the plan's Nth year (written by solve with plan=Y)",
                        [money](const Div7aPlanYear& y) { return money(y.closing); }),
        ResultFamilyField<C>("interest", "interest of the interval ending at rowN's date (written by solve)", shown,
                             &C::rows, [](const MovementRow& row) { return OptionalNumberText(row.interest); }),
        ResultFamilyField<C>("balance", "balance of the loan after rowN, interest included (written by solve)", shown,
                             &C::rows, [](const MovementRow& row) { return OptionalNumberText(row.balance); }),
    };
}

std::vector<FieldSpec> MakeCells() {
    // The three figures a calculation fills are result cells, which TypeCell refuses.
    const auto result = [](const char* key, const char* name) {
        return FieldSpec{.key = key, .type = FieldType::Result, .width = 14, .meaning = name};
    };
    return {
        FieldSpec{.key = "date", .type = FieldType::Date, .width = 10, .keyKind = KeyKind::Date, .meaning = "date"},
        FieldSpec{.key = "amount", .type = FieldType::Number, .width = 15, .keyKind = KeyKind::Decimal,
                  .meaning = "amount"},
        result("principal", "principal"),
        result("interest", "interest"),
        result("balance", "loan balance"),
    };
}

}  // namespace

// LoadBenchmarkRates is called again on every entry point, with the path found from the user data
// and program folders.
BenchmarkRatesLoad LoadSessionRates(const SessionState& session) {
    return LoadBenchmarkRates(BenchmarkRatesPath(session.userDataDirectory, session.programDirectory));
}

CivilDate SessionCivilDate(const SessionState& session) {
    // A session date that does not parse under the session's date settings falls back to today.
    if (auto date = ParseDate(session.sessionDate, session.dates)) return *date;
    return Today();
}

void ApplyYearRates(Div7aCase& entity, const BenchmarkRateTable& rates) {
    entity.currentRate = RateOfIndex(rates, entity.currentYearIndex);
    // The previous year of index 0 is index 0 itself, as in CalculateDiv7a; a year without a rate
    // gets 0.
    entity.previousRate = RateOfIndex(rates, entity.currentYearIndex > 0 ? entity.currentYearIndex - 1 : 0);
}

Problem ProblemOf(const Div7aProblem& problem) {
    const std::string field = FieldKeyOf(problem.field);
    // An error number wins over the other flags. Otherwise a problem that does not stop is a
    // warning and one that stops is a refusal.
    if (problem.errorNumber != 0) return {ProblemKind::Error, problem.message, field, problem.errorNumber};
    if (!problem.stops) return Problem::Warn(problem.message, field);
    return Problem::Refusal(problem.message, field);
}

Div7aCalculator::Div7aCalculator() : fields_(MakeFields()), cells_(MakeCells()) {}

Div7aCase Div7aCalculator::Blank(const SessionState& session) const {
    const BenchmarkRatesLoad load = LoadSessionRates(session);
    // Without a rate file the defaults are worked out from an empty table instead of failing.
    return DefaultDiv7aCase(SessionCivilDate(session), load.table.value_or(BenchmarkRateTable{}));
}

Outcome Div7aCalculator::Complete(Case& entity, const std::vector<std::string>& given,
                                  const SessionState& session) const {
    const BenchmarkRatesLoad load = LoadSessionRates(session);
    if (!load.table) return Problem::Refusal(load.problem);
    const BenchmarkRateTable& rates = *load.table;
    // The lists offer only the years of the rate file.
    for (const auto& [key, index] : {std::pair{"startYear", entity.startYearIndex},
                                     std::pair{"currentYear", entity.currentYearIndex}}) {
        if (!rates.FindIndex(index)) {
            return Problem::Refusal(std::string(key) + " " + std::to_string(YearEndOfIndex(index)) +
                                        " is not a year of the benchmark rate file (it has " +
                                        OfferedYearsText(rates) + ")",
                                    key);
        }
    }
    // The date row 0 had before SelectCurrentYear is put back when the file gave row0, so a given
    // opening date wins over the one the year selection leaves.
    const std::optional<long> givenOpeningDate = entity.rows[0].date;
    SelectCurrentYear(entity, entity.currentYearIndex, rates);
    if (Given(given, "row0")) entity.rows[0].date = givenOpeningDate;
    CommitOpeningBalance(entity, entity.openingBalance);
    // Amounts are committed row by row in order, each followed by the advance that Enter makes in
    // the grid, so a case file ends as typed rows would.
    for (int row = 0; row <= kDiv7aLastRow; ++row) {
        const std::optional<double> amount = entity.rows[static_cast<std::size_t>(row)].amount;
        if (!amount) continue;
        CommitAmount(entity, row, *amount);
        AdvanceAfterAmount(entity, row);
    }
    return std::nullopt;
}

Div7aCalculation Div7aCalculator::Run(Case& entity, const BenchmarkRateTable& rates) const {
    // CalculateDiv7a takes the case by value, and its result is copied back even when it reports a
    // problem, so results worked out before the stop stay.
    Div7aCalculation outcome = CalculateDiv7a(entity, rates);
    entity = outcome.result;
    return outcome;
}

Outcome Div7aCalculator::Calculate(Case& entity, const SessionState& session) const {
    const BenchmarkRatesLoad load = LoadSessionRates(session);
    if (!load.table) return Problem::Refusal(load.problem);
    const Div7aCalculation outcome = Run(entity, *load.table);
    if (outcome.problem) return ProblemOf(*outcome.problem);
    // The plan's message warns only when plan=Y, and a calculation problem comes first.
    if (entity.plan && !outcome.planProblem.empty()) return Problem::Warn(outcome.planProblem, "repayment");
    return std::nullopt;
}

PreparedReport Div7aCalculator::Report(const Case& calculated, const BenchmarkRateTable& rates) const {
    // Whether the current year's rate is estimated is decided now; the report is built later from
    // a copy of the calculated case.
    const bool estimated = rates.IsEstimated(calculated.CurrentYear());
    return {kDiv7aReportMode, kDiv7aReportWidth,
            [calculated, estimated] { return std::make_unique<Div7aReport>(calculated, estimated); }};
}

Outcome Div7aCalculator::PrepareReport(Case& entity, const SessionState& session, PreparedReport& report) const {
    const BenchmarkRatesLoad load = LoadSessionRates(session);
    if (!load.table) return Problem::Refusal(load.problem);
    const Div7aCalculation outcome = Run(entity, *load.table);
    // The report is prepared before the problem is returned, so a case with a problem still gets a
    // report of the case as the calculation left it.
    report = Report(entity, *load.table);
    if (outcome.problem) return ProblemOf(*outcome.problem);
    return std::nullopt;
}

D7mParse Div7aCalculator::ReadEntityFile(const std::string& bytes, const std::string& fileLabel,
                                         const SessionState& session) const {
    // The case defaults are the base. A file that fails to parse keeps its problem and gets no
    // rates.
    D7mParse parse = ParseD7m(bytes, fileLabel, session.dates, NewCase(session));
    if (!parse.problem) {
        const BenchmarkRatesLoad load = LoadSessionRates(session);
        // Rates are not stored in the file, so they are looked up from its years; with no rate
        // file both come out 0.
        ApplyYearRates(parse.entity, load.table.value_or(BenchmarkRateTable{}));
    }
    return parse;
}

const FieldSpec& Div7aCalculator::Cell(const std::string& key) const {
    for (const FieldSpec& cell : cells_) {
        if (cell.key == key) return cell;
    }
    // Unknown keys throw std::logic_error. CellText and TypeCell reach this for any key other than
    // the five cells.
    throw std::logic_error("no cell " + key + " in a Division 7A movement row");
}

std::string Div7aCalculator::CellText(const MovementRow& row, const std::string& key,
                                      const DateSettings& dates) const {
    const auto masked = [](const std::optional<double>& value) {
        // Empty cells stay empty instead of printing a masked 0.
        return value ? FormatPicture(*value, kBalanceMask) : std::string();
    };
    if (key == "date") return row.date ? Div7aDateText(*row.date, dates) : std::string();
    if (key == "amount") return OptionalNumberText(row.amount);
    if (key == "principal") return OptionalNumberText(row.principal);
    if (key == "interest") return masked(row.interest);
    if (key == "balance") return masked(row.balance);
    return Cell(key).key;  // throws for a key that is no cell
}

CellOutcome Div7aCalculator::TypeCell(Case& entity, int row, const std::string& key, const std::string& text,
                                      CellEntry entry, const DateSettings& dates) const {
    GridRow(entity.rows, row);
    const FieldSpec& cell = Cell(key);
    // Result cells take no typing: the refusal has no message and the cursor stays.
    if (cell.type == FieldType::Result) return {Problem::Refusal("", key), CellMove::Stay};
    // The grid shows one row past kDiv7aLastRow for its interest and balance; that row takes no
    // figures.
    if (row > kDiv7aLastRow) {
        return {Problem::Refusal("The movement schedule holds rows 0 to " + std::to_string(kDiv7aLastRow) +
                                     ": the rows below them take no figures.",
                                 key),
                CellMove::Stay};
    }
    const bool enter = entry == CellEntry::Enter;
    if (key == "date") {
        // A date that CommitDate refuses keeps the cursor in the cell; an accepted one moves on to
        // the amount.
        if (const std::optional<Div7aProblem> refused = CommitDate(entity, row, Trim(text), dates)) {
            return {Problem::Refusal(refused->message, key), CellMove::Stay};
        }
        return {std::nullopt, CellMove::NextColumn};
    }
    // An amount of kRowNumberLimit or more, in either direction, is refused before it reaches the
    // case.
    const double amount = LeadingNumber(text);
    if (!std::isfinite(amount) || std::fabs(amount) >= kRowNumberLimit) {
        return {Problem::Refusal("The amount \"" + text + "\" is too large.", key), CellMove::Stay};
    }
    CommitAmount(entity, row, amount);
    // Leaving the cell other than by Enter commits the amount without the advance and gives the
    // default outcome.
    if (!enter) return {};
    AdvanceAfterAmount(entity, row);
    // Enter moves to the next row's date, or on the last row back to the first column of the same
    // row.
    return {std::nullopt, row < kDiv7aLastRow ? CellMove::NextRowFirstColumn : CellMove::FirstColumn};
}

CellOutcome Div7aCalculator::TypePlanRepayment(Case& entity, int row, const std::string& text,
                                               const BenchmarkRateTable& rates) const {
    GridRow(entity.planYears, row);
    const int year = entity.planYears[static_cast<std::size_t>(row)].yearEnd;
    const std::string t = Trim(text);
    // Work on a copy, so a refused repayment leaves the case's typed repayments and plan as they
    // were.
    std::map<int, double> typed = entity.plannedRepayments;
    if (t.empty()) {
        typed.erase(year);
    } else {
        const double amount = LeadingNumber(t);
        if (!IsNumeric(t) || !std::isfinite(amount) || amount < 0 || amount >= kRowNumberLimit) {
            return {Problem::Refusal("The repayment \"" + text + "\" is not an amount of 0 or more.", "repayment"),
                    CellMove::Stay};
        }
        typed[year] = RoundedToStep(amount, 0.01, 0);
    }
    // The plan is worked again from the closing balance, current year and remaining term of the
    // last calculation, with the new repayments.
    Div7aPlanOutcome plan = PlanDiv7a(entity.closingBalance, entity.CurrentYear(), entity.remainingTerm, rates, typed);
    // A repayment that makes the plan shorter than the one on screen is refused with the plan's
    // own message.
    if (plan.years.size() < entity.planYears.size()) {
        return {Problem::Refusal(plan.problem, "repayment"), CellMove::Stay};
    }
    entity.plannedRepayments = std::move(typed);
    entity.planYears = std::move(plan.years);
    return {std::nullopt, CellMove::NextRow};
}

const Div7aCalculator& Div7aRules() {
    // Built once on the first call and shared by every caller after that.
    static const Div7aCalculator rules;
    return rules;
}

}  // namespace kaltor

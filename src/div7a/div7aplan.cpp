/*
 * Works out the plan to the end of a loan's term and the previous income year's shortfall, and
 * prints the plan. PlanOfCase runs PlanDiv7a from the case's closing balance and current year over
 * its remaining term. Each year there takes its rate from PlanRateOf, its minimum from
 * MinimumYearlyRepayment and any typed repayment from plannedRepayments. WorkOutShortfall sets the
 * shortfall fields that ShortfallNote words, comparing the schedule's repayments with the previous
 * year's minimum. Div7aPlanReportLines turns the stored planYears into fixed-column text lines
 * and, when tables are given, a matching report table.
 */
#include "div7a/div7aplan.h"

#include <algorithm>
#include <cmath>

#include "div7a/benchmarkrates.h"
#include "div7a/div7acalculation.h"
#include "report/reportline.h"
#include "report/reporttable.h"
#include "shell/numbers.h"

namespace kaltor {

namespace {

std::string PlanFigure(double value) {
    // Infinite or NaN figures fill the 10-character column with hashes instead of a number.
    if (!std::isfinite(value)) return std::string(10, '#');
    return FormatFixed(value, 10, 0.01);
}

// Where the columns of a plan line end.
constexpr std::size_t kPlanYearEnd = 7;
constexpr std::size_t kPlanRateEnd = 15;
constexpr std::size_t kPlanEstimatedEnd = 25;
constexpr std::size_t kPlanOpeningEnd = 36;
constexpr std::size_t kPlanInterestEnd = 47;
constexpr std::size_t kPlanMinimumEnd = 58;
constexpr std::size_t kPlanRepaymentEnd = 69;
constexpr std::size_t kPlanClosingEnd = 80;
constexpr std::size_t kPlanShortfallEnd = 91;

}  // namespace

Div7aPlanRate PlanRateOf(int yearEnd, const BenchmarkRateTable& rates) {
    // A listed year keeps its own estimated flag. A year missing from the table takes the last
    // entry of Rates(), marked estimated, and an empty table gives 0.
    if (const BenchmarkRate* rate = rates.Find(yearEnd)) return {rate->rate, rate->estimated};
    if (rates.Empty()) return {0, true};
    return {rates.Rates().back().rate, true};
}

Div7aPlanOutcome PlanDiv7a(double openingBalance, int firstYearEnd, int remainingTerm, const BenchmarkRateTable& rates,
                           const std::map<int, double>& typed) {
    Div7aPlanOutcome plan;
    // The plan covers remainingTerm years: a first year of 2025 with a term of 3 runs 2025 to
    // 2027.
    const int lastYearEnd = firstYearEnd + remainingTerm - 1;
    for (const auto& [year, amount] : typed) {
        // A year outside the plan only sets a message, and the plan is still worked out; each such
        // year replaces the message before it, so the last one stays.
        if (year < firstYearEnd || year > lastYearEnd) {
            plan.problem = "The repayment typed for the year ended " + Div7aYearEndText(year) +
                           " is left aside: the plan runs from the year ending " + Div7aYearEndText(firstYearEnd) +
                           " to the one ending " + Div7aYearEndText(lastYearEnd) + ".";
        } else if (amount < 0) {
            // A negative amount inside the plan stops at once, before any year is worked out.
            plan.problem = "The repayment typed for the year ending " + Div7aYearEndText(year) + " is below 0.";
            return plan;
        }
    }
    double opening = Cents(openingBalance);
    for (int year = firstYearEnd; year <= lastYearEnd; ++year) {
        const int left = lastYearEnd - year + 1;
        const Div7aPlanRate rate = PlanRateOf(year, rates);
        Div7aPlanYear y;
        y.yearEnd = year;
        y.rate = rate.rate;
        y.estimated = rate.estimated;
        y.opening = opening;
        // This is a full year's interest on the opening balance: 10,000.00 at 5% gives 500.00.
        y.interest = Cents(opening * static_cast<double>(rate.rate) / 100);
        // The last year's minimum is the whole balance with its interest, so a plan with no typed
        // repayment closes at 0.
        if (left == 1) {
            y.minimum = Cents(opening + y.interest);
        } else {
            const std::optional<double> minimum = MinimumYearlyRepayment(opening, rate.rate, left);
            if (!minimum) {
                // The years already pushed stay in the outcome; the failing year is not added.
                plan.problem = "The minimum repayment of the year ending " + Div7aYearEndText(year) +
                               " is beyond the range of numbers.";
                return plan;
            }
            y.minimum = *minimum;
        }
        // A balance already repaid owes nothing more.
        y.minimum = std::max(y.minimum, 0.0);
        y.repayment = y.minimum;
        if (const auto it = typed.find(year); it != typed.end()) {
            // Half a cent above the balance with interest is allowed. A refused amount ends the
            // plan with only the years before it.
            if (it->second > opening + y.interest + 0.005) {
                plan.problem = "The repayment of $" + MoneyText(it->second) + " typed for the year ending " +
                               Div7aYearEndText(year) +
                               " is more than the loan's balance with that year's interest, $" +
                               MoneyText(Cents(opening + y.interest)) + ".";
                return plan;
            }
            y.repayment = Cents(it->second);
            y.typed = true;
        }
        // The next year opens on this closing balance. A typed repayment below the minimum leaves
        // a shortfall; one above it lowers the closing balance instead.
        y.closing = Cents(opening + y.interest - y.repayment);
        y.shortfall = std::max(Cents(y.minimum - y.repayment), 0.0);
        plan.years.push_back(y);
        opening = y.closing;
    }
    return plan;
}

Div7aPlanOutcome PlanOfCase(const Div7aCase& c, const BenchmarkRateTable& rates) {
    // With no term left, the outcome is a default one: no years and no problem text.
    if (c.remainingTerm <= 0) return {};
    return PlanDiv7a(c.closingBalance, c.CurrentYear(), c.remainingTerm, rates, c.plannedRepayments);
}

void WorkOutShortfall(Div7aCase& c) {
    c.previousMinimum.reset();
    c.previousRepayments = 0;
    c.shortfall = 0;
    c.deemedDividend = 0;
    const int last = std::min(c.lastRowIndex, static_cast<int>(c.rows.size()) - 1);
    for (int row = 0; row <= last; ++row) {
        const MovementRow& r = c.rows[static_cast<std::size_t>(row)];
        // Repayments are the negative amounts of dated rows up to lastRowIndex, summed as a
        // positive figure: -1,000 and -500 give 1,500.
        if (r.date && r.amount && *r.amount < 0) c.previousRepayments -= *r.amount;
    }
    c.previousRepayments = Cents(c.previousRepayments);
    // The repayments are kept, but the year after the loan's year has no minimum, so there is no
    // shortfall.
    if (IsFirstIncomeYear(c)) return;
    // This is the term as it stood in the previous income year: start 2020, term 7 and current
    // 2025 give 2020 + 7 - 2024 + 1 = 4.
    const int term = RemainingTermOf(c.startYearIndex, c.originalTerm, c.currentYearIndex - 1);
    const std::optional<double> minimum = MinimumYearlyRepayment(c.openingBalance, c.previousRate, term);
    // A minimum that cannot be worked out leaves the shortfall and the deemed dividend at 0.
    if (!minimum) return;
    c.previousMinimum = std::max(*minimum, 0.0);
    c.shortfall = std::max(Cents(*c.previousMinimum - c.previousRepayments), 0.0);
    c.deemedDividend = c.shortfall;
    // A minimum of 2,000 against 1,500 repaid gives a shortfall of 500. A surplus of 300 caps the
    // deemed dividend at 300, and a negative surplus counts as 0.
    if (c.distributableSurplus) c.deemedDividend = std::min(c.shortfall, std::max(*c.distributableSurplus, 0.0));
}

std::string ShortfallNote(const Div7aCase& c) {
    // There is no note when the repayments met the minimum or when no minimum was worked out.
    if (c.shortfall <= 0) return {};
    std::string note = "The repayments of the year ended " + Div7aYearEndText(c.CurrentYear() - 1) + " fall $" +
                       MoneyText(c.shortfall) + " short of its minimum yearly repayment of $" +
                       MoneyText(c.previousMinimum.value_or(0)) +
                       ": the shortfall may be a deemed dividend, up to the company's distributable surplus";
    if (c.distributableSurplus) note += " ($" + MoneyText(c.deemedDividend) + " with the surplus given)";
    return note + ".";
}

std::vector<std::string> Div7aPlanReportLines(const Div7aCase& c, ReportTables* tables) {
    std::vector<std::string> lines;
    // An empty plan prints nothing, not even its heading.
    if (c.planYears.empty()) return lines;
    const Div7aPlanYear& first = c.planYears.front();
    const Div7aPlanYear& last = c.planYears.back();
    lines.push_back("PLAN TO THE END OF THE TERM for " + Div7aIncomeYearText(first.yearEnd) + " to " +
                    Div7aIncomeYearText(last.yearEnd) + " (each year's repayment paid on 30 June)");
    lines.push_back(std::string(90, '='));
    lines.push_back(" ");
    std::string heading;
    // The heading's YEAR ends at column 4, not at kPlanYearEnd where the year texts end.
    PutTextEnding(heading, 4, "YEAR");
    PutTextEnding(heading, kPlanRateEnd, "RATE");
    PutTextEnding(heading, kPlanOpeningEnd, "OPENING");
    PutTextEnding(heading, kPlanInterestEnd, "INTEREST");
    PutTextEnding(heading, kPlanMinimumEnd, "MINIMUM");
    PutTextEnding(heading, kPlanRepaymentEnd, "REPAYMENT");
    PutTextEnding(heading, kPlanClosingEnd, "CLOSING");
    PutTextEnding(heading, kPlanShortfallEnd, "SHORTFALL");
    lines.push_back(heading);
    // The table repeats each text line cell for cell, but only when the caller passes tables.
    ReportTable* table = tables ? &tables->Start("Plan to the End of the Term", {{"Year", CellKind::Text},
                                                                                 {"Rate (%)", CellKind::Percent},
                                                                                 {"Estimated", CellKind::Text},
                                                                                 {"Opening Balance", CellKind::Money},
                                                                                 {"Interest", CellKind::Money},
                                                                                 {"Minimum Repayment", CellKind::Money},
                                                                                 {"Repayment", CellKind::Money},
                                                                                 {"Closing Balance", CellKind::Money},
                                                                                 {"Shortfall", CellKind::Money}})
                                : nullptr;
    bool anyEstimated = false;
    bool anyTyped = false;
    for (const Div7aPlanYear& y : c.planYears) {
        std::string line;
        PutTextEnding(line, kPlanYearEnd, Div7aIncomeYearText(y.yearEnd));
        PutTextEnding(line, kPlanRateEnd, FormatPicture(static_cast<double>(y.rate), "##0.00") + "%");
        if (y.estimated) PutTextEnding(line, kPlanEstimatedEnd, "Estimated");
        PutTextEnding(line, kPlanOpeningEnd, PlanFigure(y.opening));
        PutTextEnding(line, kPlanInterestEnd, PlanFigure(y.interest));
        PutTextEnding(line, kPlanMinimumEnd, PlanFigure(y.minimum));
        PutTextEnding(line, kPlanRepaymentEnd, PlanFigure(y.repayment));
        // The mark sits just after the repayment column, and the footnote below explains it.
        if (y.typed) PutTextEnding(line, kPlanRepaymentEnd + 1, "*");
        // A plan ends at 0.00, which the fixed form would print as a dash.
        PutTextEnding(line, kPlanClosingEnd, y.closing == 0 ? std::string("0.00") : PlanFigure(y.closing));
        // A shortfall is printed, and given a table cell, only when it is above 0.
        if (y.shortfall > 0) PutTextEnding(line, kPlanShortfallEnd, PlanFigure(y.shortfall));
        lines.push_back(line);
        anyEstimated = anyEstimated || y.estimated;
        anyTyped = anyTyped || y.typed;
        if (table) {
            table->Add(
                {ReportCell::Text(Div7aIncomeYearText(y.yearEnd)), ReportCell::Percent(static_cast<double>(y.rate)),
                 ReportCell::Text(y.estimated ? "Estimated" : ""), ReportCell::Money(y.opening),
                 ReportCell::Money(y.interest), ReportCell::Money(y.minimum), ReportCell::Money(y.repayment),
                 ReportCell::Money(y.closing), y.shortfall > 0 ? ReportCell::Money(y.shortfall) : ReportCell::Empty()});
        }
    }
    lines.push_back(" ");
    if (anyTyped) lines.push_back("* a repayment typed for the year in place of its minimum");
    if (anyEstimated) lines.push_back(kPlanEstimatedNote);
    // A closing blank line follows the footnotes only when at least one footnote was printed.
    if (anyTyped || anyEstimated) lines.push_back(" ");
    return lines;
}

}  // namespace kaltor

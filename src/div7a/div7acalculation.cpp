/*
 * Works out a Division 7A case's minimum yearly repayment. CalculateDiv7a checks the term, the
 * year order and the benchmark rates. It then dates a closing row on 30 June after the schedule
 * and builds each row's principal and simple interest from the row before. Finally it totals the
 * year and clears the closing row again. The shortfall and the plan are worked out by other units
 * once the balance is known. Every exit after the rates are found goes through Finish, so
 * lastRowIndex is recounted even when the schedule is refused.
 */
#include "div7a/div7acalculation.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "div7a/benchmarkrates.h"
#include "div7a/div7aplan.h"
#include "shell/messages.h"
#include "shell/numbers.h"

namespace kaltor {

namespace {

// What the program shows when an amount leaves the range of numbers.
constexpr int kOverflowErrorNumber = 6;

// Warning and Stop differ in the message kind and in the two flags after it. The calculator's
// ProblemOf reads whether a problem stops to choose between a warning and a refusal.
Div7aProblem Warning(std::string message, std::string field) {
    return {std::move(message), std::move(field), MessageKind::Warning, false, true};
}

Div7aProblem Stop(std::string message, std::string field) {
    return {std::move(message), std::move(field), MessageKind::Error, true, false};
}

// The error number goes into the problem too, and ProblemOf turns any problem with a non-zero
// number into an error. The focus goes to the rows.
Div7aProblem Overflow() {
    return {ErrorOccurredText(kOverflowErrorNumber), "rows", MessageKind::Error, false, true, kOverflowErrorNumber};
}

MovementRow& At(Div7aCase& entity, int row) { return entity.rows[static_cast<std::size_t>(row)]; }

// The end of every calculation, also after a refused schedule: the used rows are those
// up to the highest dated one.
Div7aCalculation Finish(Div7aCalculation outcome) {
    outcome.result.lastRowIndex = HighestDatedRow(outcome.result);
    return outcome;
}

}  // namespace

std::optional<double> MinimumYearlyRepayment(double closingBalance, float currentRate, int remainingTerm) {
    if (remainingTerm <= 0) return std::nullopt;
    const double r = static_cast<double>(currentRate) * 0.01;
    const double divisor = 1 - std::pow(1 / (1 + r), remainingTerm);
    if (divisor == 0) return std::nullopt;
    double repayment = closingBalance * r / divisor;
    if (!std::isfinite(repayment)) return std::nullopt;
    RoundToStep(repayment, 0.01, 0);
    return repayment;
}

std::string Div7aYearEndText(int yearEnd) { return "30 June " + std::to_string(yearEnd); }

std::string Div7aIncomeYearText(int yearEnd) {
    // Taking the remainder twice keeps the two digits between 0 and 99; 2009 gives "2008/09"
    // through the added zero.
    const int last = (yearEnd % 100 + 100) % 100;
    return std::to_string(yearEnd - 1) + "/" + (last < 10 ? "0" : "") + std::to_string(last);
}

std::string RemainingTermZeroText(const Div7aCase& entity) {
    const int lastYear = entity.StartYear() + entity.originalTerm;
    return "The loan's remaining term is 0 years: its original term of " + std::to_string(entity.originalTerm) +
           (entity.originalTerm == 1 ? " year" : " years") + " from the year ended " +
           Div7aYearEndText(entity.StartYear()) + " ran out with the year ended " + Div7aYearEndText(lastYear) +
           ", before the current year ending " + Div7aYearEndText(entity.CurrentYear()) +
           ", so no minimum yearly repayment can be worked out. Check the original term and the two year ends.";
}

Div7aCalculation CalculateDiv7a(Div7aCase entity, const BenchmarkRateTable& rates) {
    Div7aCalculation outcome;
    outcome.result = std::move(entity);
    Div7aCase& c = outcome.result;
    // Results of an earlier run are cleared first, so a calculation that stops early does not
    // leave them standing in the returned case.
    c.planYears.clear();
    c.previousMinimum.reset();
    c.previousRepayments = c.shortfall = c.deemedDividend = 0;
    if (c.rows.size() < static_cast<std::size_t>(kDiv7aRowCount)) c.rows.resize(kDiv7aRowCount);

    c.lastRowIndex = HighestDatedRow(c);
    if (c.originalTerm <= 0) {
        outcome.problem = Stop(kOriginalTermMessage, "originalTerm");
        return outcome;
    }
    if (c.startYearIndex >= c.currentYearIndex) {
        outcome.problem = Stop(kYearOrderMessage, "currentYearIndex");
        return outcome;
    }
    // The year lists offer only years with a rate, but a stored file may name another.
    const BenchmarkRate* current = rates.FindIndex(c.currentYearIndex);
    const int previousIndex = c.currentYearIndex > 0 ? c.currentYearIndex - 1 : 0;
    const BenchmarkRate* previous = rates.FindIndex(previousIndex);
    if (!current || !previous) {
        // The message names the year that lacks a rate: the previous year when the current one has
        // a rate, otherwise the current year.
        const int year = YearEndOfIndex(current ? previousIndex : c.currentYearIndex);
        outcome.problem = Warning(
            "There is no benchmark interest rate for the income year ended " + Div7aYearEndText(year) + ".",
            "currentYearIndex");
        return outcome;
    }
    c.currentRate = current->rate;

    if (!c.rows[0].date) {
        outcome.problem = Warning(kFirstLineEmptyMessage, "rows");
        return Finish(std::move(outcome));
    }
    const CivilDate first = Div7aCivilDate(*c.rows[0].date);
    // The year's length is counted from row 0's date to the same date a year later: 365, or 366
    // when a 29 February falls between.
    const double yearDays = static_cast<double>(Div7aDayNumber(AddMonths(first, 12)) - *c.rows[0].date);
    c.totalInterest = 0;
    outcome.noInterestNote = false;

    // When the dated rows have a gap, rows 0 to n cannot all be dated. With rows 0, 1 and 3 dated,
    // n is 2 and row 2 is blank, which the check below refuses.
    int dated = 0;
    for (int row = 0; row <= c.lastRowIndex; ++row) {
        if (c.rows[static_cast<std::size_t>(row)].date) ++dated;
    }
    const int n = dated - 1;
    const long closingDate = Div7aDayNumber({first.year + 1, 6, 30});
    const auto refuse = [&](const char* reason) {
        outcome.problem = Warning(JoinLines({"Invalid Data", "", std::string("Check Input for ") + reason}), "rows");
        return Finish(std::move(outcome));
    };
    for (int k = 0; k <= n; ++k) {
        const auto& date = c.rows[static_cast<std::size_t>(k)].date;
        if (!date) return refuse("Blank Lines");
        if (k > 0 && *date < *c.rows[static_cast<std::size_t>(k) - 1].date) return refuse("Dates out of Sequence");
    }
    // A movement after the 30 June that closes the year would give its last interval a
    // negative number of days and take interest off the loan.
    if (*c.rows[static_cast<std::size_t>(n)].date > closingDate) return refuse("Dates out of Sequence");

    c.lastRowIndex = n;
    const int closing = n + 1;
    MovementRow& closingRow = At(c, closing);
    closingRow.date = closingDate;
    closingRow.amount = 0.0;
    closingRow.principal = At(c, n).principal.value_or(0.0);

    c.previousRate = previous->rate;
    for (int l = 1; l <= closing; ++l) {
        // Row 0's principal is taken as it stands and each later row adds its amount, so 100000
        // then -20000 gives 80000.
        At(c, l).principal = At(c, l - 1).principal.value_or(0.0) + At(c, l).amount.value_or(0.0);
    }
    const bool firstIncomeYear = IsFirstIncomeYear(c);
    for (int l = 1; l <= closing; ++l) {
        MovementRow& row = At(c, l);
        // The closing interval gets one more day so that 30 June itself bears interest. Example:
        // 100000 at 8 percent over 73 days of a 365-day year gives 1600.
        const long days = *row.date - *At(c, l - 1).date + (l == closing ? 1 : 0);
        double interest = At(c, l - 1).principal.value_or(0.0) * static_cast<double>(c.previousRate) *
                          static_cast<double>(days) / (100 * yearDays);
        RoundToStep(interest, 0.01, 0);
        if (firstIncomeYear) interest = 0;
        row.interest = interest;
        c.totalInterest += interest;
        // Interest is never added to principal: the balance is the row's principal plus the
        // interest so far.
        row.balance = row.principal.value_or(0.0) + c.totalInterest;
    }
    outcome.noInterestNote = firstIncomeYear;

    c.remainingTerm = std::max(RemainingTermOf(c.startYearIndex, c.originalTerm, c.currentYearIndex), 0);
    c.closingBalance = c.totalInterest + At(c, n).principal.value_or(0.0);
    // The closing row is dated only while the calculation runs.
    closingRow.date.reset();
    closingRow.amount = 0.0;
    closingRow.principal = 0.0;

    if (!std::isfinite(c.totalInterest) || !std::isfinite(c.closingBalance)) {
        outcome.problem = Overflow();
        return Finish(std::move(outcome));
    }
    // The shortfall is worked out before the zero-term exit, so a case whose term has run out
    // still gets it.
    WorkOutShortfall(c);
    if (c.remainingTerm == 0) {
        c.minimumRepayment = 0;
        outcome.problem = {RemainingTermZeroText(c), "originalTerm", MessageKind::Warning, false, true, 0, false};
        return Finish(std::move(outcome));
    }
    const std::optional<double> repayment = MinimumYearlyRepayment(c.closingBalance, c.currentRate, c.remainingTerm);
    if (!repayment) {
        outcome.problem = Overflow();
        return Finish(std::move(outcome));
    }
    c.minimumRepayment = *repayment;
    Div7aPlanOutcome plan = PlanOfCase(c, rates);
    c.planYears = std::move(plan.years);
    outcome.planProblem = std::move(plan.problem);
    return Finish(std::move(outcome));
}

}  // namespace kaltor

/*
 * Keeps a Division 7A case's years, rates and movement schedule consistent as the window edits
 * them. Schedule dates are day numbers counted from 31/12/1911. The chosen years take their rates
 * from the rate table. Grid commits update each row's amount and principal and the schedule's last
 * row index. Row edits index the vector without checks past ValidRow, so they rely on the
 * kDiv7aRowCount rows that EmptyDiv7aSchedule builds.
 */
#include "div7a/div7acase.h"

#include <algorithm>

#include "div7a/benchmarkrates.h"
#include "shell/numbers.h"

namespace kaltor {

namespace {

// Day 1 is 1 January 1912; both conversions below subtract or add this base.
constexpr CivilDate kDayNumberBase{1911, 12, 31};

bool ValidRow(const Div7aCase& entity, int row) { return row >= 0 && row < static_cast<int>(entity.rows.size()); }

// There is no bounds check here: callers test ValidRow first or stay within 0..kDiv7aLastRow + 1,
// which the 503 rows hold.
MovementRow& Row(Div7aCase& entity, int row) { return entity.rows[static_cast<std::size_t>(row)]; }

float RateOf(const BenchmarkRateTable& rates, int yearIndex) {
    const BenchmarkRate* rate = rates.FindIndex(yearIndex);
    return rate ? rate->rate : 0.0f;
}

}  // namespace

long Div7aDayNumber(const CivilDate& date) { return CivilToDays(date) - CivilToDays(kDayNumberBase); }

CivilDate Div7aCivilDate(long dayNumber) { return DaysToCivil(dayNumber + CivilToDays(kDayNumberBase)); }

std::string Div7aDateText(long dayNumber, const DateSettings& dates) {
    return FormatDate(Div7aCivilDate(dayNumber), dates.longMask.empty() ? "dd/mm/yyyy" : dates.longMask);
}

std::vector<MovementRow> EmptyDiv7aSchedule() {
    // Only row 0 starts with an amount and a principal of 0; every other field is empty.
    std::vector<MovementRow> rows(kDiv7aRowCount);
    rows[0].amount = 0.0;
    rows[0].principal = 0.0;
    return rows;
}

Div7aYears DefaultDiv7aYears(const CivilDate& sessionDate, const BenchmarkRateTable& rates) {
    // An income year ends on 30 June: a session on 15 August 2024 gives the year ending 2025, one
    // on 15 May 2024 gives 2024.
    int current = sessionDate.month >= 7 ? sessionDate.year + 1 : sessionDate.year;
    const std::vector<int> offered = rates.OfferedYearEnds();
    if (offered.empty()) return {IndexOfYearEnd(current - 1), IndexOfYearEnd(current)};
    // A session past the newest rate opens on the newest year there is, one before the
    // oldest on the oldest; the start year needs an offered year before the current one.
    auto at = std::upper_bound(offered.begin(), offered.end(), current);
    // This expects an ascending list and takes the newest offered year not after the session's:
    // offered 2020..2024 with 2025 gives 2024.
    current = at == offered.begin() ? offered.front() : *(at - 1);
    // The current year is kept off the oldest offered year while another exists, so that an
    // offered start year lies below it.
    if (current == offered.front() && offered.size() > 1) current = offered[1];
    at = std::lower_bound(offered.begin(), offered.end(), current);
    // The start year is the offered year just below the current one (2023 in the example); only a
    // single offered year falls back to current - 1.
    const int start = at == offered.begin() ? current - 1 : *(at - 1);
    return {IndexOfYearEnd(start), IndexOfYearEnd(current)};
}

Div7aCase DefaultDiv7aCase(const CivilDate& sessionDate, const BenchmarkRateTable& rates) {
    Div7aCase entity;
    const Div7aYears years = DefaultDiv7aYears(sessionDate, rates);
    entity.startYearIndex = years.startYearIndex;
    SelectCurrentYear(entity, years.currentYearIndex, rates);
    return entity;
}

void SelectCurrentYear(Div7aCase& entity, int currentYearIndex, const BenchmarkRateTable& rates) {
    entity.currentYearIndex = currentYearIndex;
    entity.currentRate = RateOf(rates, currentYearIndex);
    entity.previousRate = RateOf(rates, currentYearIndex > 0 ? currentYearIndex - 1 : 0);
    // For a current year of 2025, row 0 is dated 1 July 2023, the start of the previous income
    // year.
    Row(entity, 0).date = Div7aDayNumber({YearEndOfIndex(currentYearIndex) - 2, 7, 1});
}

int RemainingTermOf(int startYearIndex, int originalTerm, int currentYearIndex) {
    // A start of 2020, a term of 7 and a current year of 2025 give 2020 + 7 - 2025 + 1 = 3,
    // counting the current year.
    return YearEndOfIndex(startYearIndex) + originalTerm - YearEndOfIndex(currentYearIndex) + 1;
}

std::optional<int> RemainingTermPreview(const Div7aCase& entity) {
    const int term = RemainingTermOf(entity.startYearIndex, entity.originalTerm, entity.currentYearIndex);
    if (term < 0) return std::nullopt;
    return term;
}

bool IsFirstIncomeYear(const Div7aCase& entity) { return entity.currentYearIndex - entity.startYearIndex < 2; }

int HighestDatedRow(const Div7aCase& entity) {
    const int last = std::min(kDiv7aLastRow, static_cast<int>(entity.rows.size()) - 1);
    // Row 0 is never tested, because 0 is returned anyway when no row above it is dated.
    for (int row = last; row > 0; --row) {
        if (entity.rows[static_cast<std::size_t>(row)].date) return row;
    }
    return 0;
}

void CommitOpeningBalance(Div7aCase& entity, double openingBalance) {
    entity.openingBalance = openingBalance;
    Row(entity, 0).principal = openingBalance;
    Row(entity, 0).balance = openingBalance;
}

void CommitAmount(Div7aCase& entity, int row, double amount) {
    if (!ValidRow(entity, row)) return;
    MovementRow& target = Row(entity, row);
    target.amount = amount;
    // Row 0 has no row above, so its principal builds on the opening balance: 10,000 with -2,000
    // gives 8,000.
    if (row == 0) {
        if (entity.openingBalance > 0) {
            target.principal = entity.openingBalance + amount;
        } else if (entity.openingBalance == 0) {
            target.principal = amount;
        }
        return;
    }
    // An empty principal above counts as 0; rows below are not updated here.
    target.principal = Row(entity, row - 1).principal.value_or(0.0) + amount;
}

void AdvanceAfterAmount(Div7aCase& entity, int row) {
    if (entity.lastRowIndex < kDiv7aLastRow && row >= entity.lastRowIndex) ++entity.lastRowIndex;
}

std::optional<Div7aProblem> CommitDate(Div7aCase& entity, int row, const std::string& text,
                                       const DateSettings& dates) {
    if (text.empty() || !ValidRow(entity, row)) return std::nullopt;
    // Two checks run: the text must pass IsValidDate, and its normalised form must parse. Either
    // failure gives the same warning on the rows field.
    if (!IsValidDate(text, dates)) return Div7aProblem{"Invalid Date", "rows", MessageKind::Warning, false, true};
    const auto date = ParseDate(NormaliseDate(text, dates), dates);
    if (!date) return Div7aProblem{"Invalid Date", "rows", MessageKind::Warning, false, true};
    Row(entity, row).date = Div7aDayNumber(*date);
    return std::nullopt;
}

bool InsertMovementRow(Div7aCase& entity, int row) {
    const int last = std::clamp(entity.lastRowIndex, 0, kDiv7aLastRow);
    if (last == kDiv7aLastRow || row < 0 || row > last) return false;
    // Rows move from the bottom up, so none is overwritten before it moves. With last 3 and row 1,
    // rows 3, 2 and 1 move to 4, 3 and 2.
    for (int from = last; from >= row; --from) Row(entity, from + 1) = Row(entity, from);
    Row(entity, row) = MovementRow{};
    entity.lastRowIndex = last + 1;
    return true;
}

bool DeleteMovementRow(Div7aCase& entity, int row) {
    const int last = std::clamp(entity.lastRowIndex, 0, kDiv7aLastRow);
    if (row < 0 || row > last) return false;
    // The old last row and the one after it are emptied, so no leftover closing row remains.
    for (int to = row; to < last; ++to) Row(entity, to) = Row(entity, to + 1);
    Row(entity, last) = MovementRow{};
    Row(entity, last + 1) = MovementRow{};
    entity.lastRowIndex = std::max(last - 1, 0);
    return true;
}

void ClearSchedule(Div7aCase& entity) {
    // Row 0's amount and principal become empty here too, unlike EmptyDiv7aSchedule; rows 501 and
    // 502 are left as they are.
    for (int row = 0; row <= kDiv7aLastRow; ++row) Row(entity, row) = MovementRow{};
    entity.totalInterest = 0;
    entity.closingBalance = 0;
    entity.minimumRepayment = 0;
    entity.lastRowIndex = 0;
}

std::string BenchmarkRateText(float rate) { return FormatPicture(static_cast<double>(rate), "#0.00") + "%"; }

std::string Div7aMoneyText(double amount) { return FormatPicture(amount, "###,###,##0.00"); }

std::string OpeningBalanceCaption(const Div7aCase& entity, const DateSettings& dates) {
    return "Balance of Loan as at " + Div7aDateText(Div7aDayNumber({entity.CurrentYear() - 2, 7, 1}), dates);
}

std::string MovementScheduleCaption(const Div7aCase& entity) {
    const int year = entity.CurrentYear();
    return "Loan Movement Schedule " + std::to_string(year - 2) + "/" + std::to_string(year - 1) + "  (BMI " +
           FormatPicture(static_cast<double>(entity.previousRate) / 100, "#0.00%") + ")";
}

bool SameTypedCase(const Div7aCase& a, const Div7aCase& b) {
    if (a.clientName != b.clientName || a.otherDetails != b.otherDetails || a.startYearIndex != b.startYearIndex ||
        a.currentYearIndex != b.currentYearIndex || a.originalTerm != b.originalTerm ||
        a.openingBalance != b.openingBalance || a.auditTrail != b.auditTrail || a.plan != b.plan ||
        a.plannedRepayments != b.plannedRepayments || a.distributableSurplus != b.distributableSurplus)
        return false;
    // Rows past the shorter vector compare as empty ones. Only date and amount count, not the
    // worked figures.
    const std::size_t rows = std::max(a.rows.size(), b.rows.size());
    for (std::size_t r = 0; r < rows; ++r) {
        const MovementRow none;
        const MovementRow& x = r < a.rows.size() ? a.rows[r] : none;
        const MovementRow& y = r < b.rows.size() ? b.rows[r] : none;
        if (x.date != y.date || x.amount != y.amount) return false;
    }
    return true;
}

}  // namespace kaltor

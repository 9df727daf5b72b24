#include "loans/variableloan.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "shell/dates.h"
#include "shell/messages.h"
#include "shell/busypointer.h"
#include "shell/numbers.h"
#include "shell/session.h"

namespace kaltor {

namespace {

std::optional<long> DayOf(const GridCell& cell, const DateSettings& dates) {
    const auto date = ParseDate(NormaliseDate(cell.Display(), dates), dates);
    if (!date) return std::nullopt;
    return CivilToDays(*date);
}



// Steps 1 to 5 of the calculation; the caller fixes the row count afterwards.
bool RunCalculation(GridTable& table, int& rowCount, InterestMethod method, const LoanTableLayout& layout,
                    VariableLoanTotals& totals, const SessionState& session, Platform& platform) {
    const int limit = VariableLoanRowLimit(session);
    if (!HasDate(table, 0)) {
        ValidationWarning(platform, session, "Invalid Data - First Line Empty");
        return false;
    }
    totals = {};
    const int covered = std::clamp(rowCount, 0, limit);
    int inUse = 0;
    for (int row = 0; row <= covered; ++row) {
        if (HasDate(table, row)) ++inUse;
    }
    rowCount = inUse - 1;

    std::vector<long> days(static_cast<std::size_t>(rowCount) + 1);
    const auto fail = [&](const char* reason) {
        ValidationWarning(platform, session, JoinLines({"Invalid Data", "", std::string("Check Input for ") + reason}));
        return false;
    };
    for (int row = 0; row <= rowCount; ++row) {
        if (!HasDate(table, row)) return fail("Blank Lines");
        // A text that is not a date cannot follow the date before it.
        const std::optional<long> day = DayOf(table.At(row, kVarDateColumn), session.dates);
        if (!day) return fail("Dates out of Sequence");
        if (row > 0 && *day < days[static_cast<std::size_t>(row) - 1] + 1) return fail("Dates out of Sequence");
        days[static_cast<std::size_t>(row)] = *day;
    }
    const double year = YearLength(table.At(0, kVarDateColumn).Display(), session);

    // Worked out in full before any cell changes, so that a failure leaves the table as it was.
    const bool split = layout.balanceB >= 0;
    std::vector<double> interestA(static_cast<std::size_t>(rowCount) + 1, 0.0);
    std::vector<double> interestB(interestA.size(), 0.0);
    VariableLoanTotals sums;
    for (int row = 1; row <= rowCount; ++row) {
        const auto i = static_cast<std::size_t>(row);
        // The first period counts both its first and its last day.
        const double d = static_cast<double>(days[i] - days[i - 1] + (row == 1 ? 1 : 0));
        const double factor = table.At(row - 1, kVarRateColumn).Value() * d / (100 * year);
        const double balanceA = table.At(row - 1, layout.balance).Value();
        interestA[i] = Cents((method == InterestMethod::Compound ? balanceA + sums.interestA : balanceA) * factor);
        sums.interestA += interestA[i];
        if (split) {
            const double balanceB = table.At(row - 1, layout.balanceB).Value();
            interestB[i] = Cents((method == InterestMethod::Compound ? balanceB + sums.interestB : balanceB) * factor);
            sums.interestB += interestB[i];
        }
    }
    sums.interest = sums.interestA + sums.interestB;
    if (!std::isfinite(sums.interestA) || !std::isfinite(sums.interestB) || !std::isfinite(sums.interest)) {
        ReportUnexpectedError(platform, session, kOverflowErrorNumber);
        return false;
    }

    for (int row = 1; row <= rowCount; ++row) {
        const auto i = static_cast<std::size_t>(row);
        table.Set(row, layout.interest, GridCell::OfNumber(interestA[i]));
        if (split) table.Set(row, layout.interestB, GridCell::OfNumber(interestB[i]));
    }
    if (layout.totalLoan >= 0) {
        for (int row = 0; row <= rowCount; ++row) {
            const double total = table.At(row, layout.balance).Value() + table.At(row, layout.balanceB).Value();
            table.Set(row, layout.totalLoan, GridCell::OfNumber(total));
        }
    }
    totals = split ? sums : VariableLoanTotals{sums.interestA, sums.interestA, 0};
    return true;
}

}  // namespace

std::string InterestMethodSuffix(InterestMethod method) {
    return method == InterestMethod::Compound ? " - (Compound Interest)" : " - (Simple Interest)";
}

std::string VariableLoanDescription(const std::string& description, InterestMethod method) {
    return description + InterestMethodSuffix(method);
}

int VariableLoanRowLimit(const SessionState& session) { return std::max(session.variableLoanRowLimit, 0); }

int VariableLoanTableRows(const SessionState& session) { return VariableLoanRowLimit(session) + 1 + kSpareTableRows; }

bool HasDate(const GridTable& table, int row) { return !table.At(row, kVarDateColumn).Display().empty(); }

int LastRowWithDate(const GridTable& table, int rowLimit) {
    for (int row = std::min(rowLimit, table.Rows() - 1); row > 0; --row) {
        if (HasDate(table, row)) return row;
    }
    return 0;
}

int LastRowInUse(const GridTable& table, int rowLimit) {
    for (int row = std::min(rowLimit, table.Rows() - 1); row > 0; --row) {
        for (int column = 0; column < table.Columns(); ++column) {
            if (!table.At(row, column).IsEmpty()) return row;
        }
    }
    return 0;
}

void ClearLoanTable(GridTable& table, int rowLimit) {
    for (int row = 0; row <= rowLimit; ++row) table.ClearRow(row);
}

bool InsertLoanRow(GridTable& table, int& rowCount, int row, int rowLimit) {
    if (rowCount >= rowLimit || row < 0 || row > rowCount) return false;
    for (int from = rowCount; from >= row; --from) table.CopyRow(from, from + 1);
    table.ClearRow(row);
    ++rowCount;
    return true;
}

bool DeleteLoanRow(GridTable& table, int& rowCount, int row) {
    if (row < 0 || row > rowCount) return false;
    for (int to = row; to < rowCount; ++to) table.CopyRow(to + 1, to);
    table.ClearRow(rowCount);
    rowCount = std::max(rowCount - 1, 0);
    return true;
}

int YearLength(const std::string& firstDate, const SessionState& session) {
    const auto date = ParseDate(NormaliseDate(firstDate, session.dates), session.dates);
    if (!date) return 0;
    return static_cast<int>(CivilToDays(AddMonths(*date, 12)) - CivilToDays(*date));
}

bool CalculateLoanTable(GridTable& table, int& rowCount, InterestMethod method, const LoanTableLayout& layout,
                        VariableLoanTotals& totals, const SessionState& session, Platform& platform) {
    const bool calculated = RunCalculation(table, rowCount, method, layout, totals, session, platform);
    rowCount = LastRowWithDate(table, VariableLoanRowLimit(session));
    return calculated;
}

bool CalculateVariableLoan(GridTable& table, int& rowCount, InterestMethod method, VariableLoanTotals& totals,
                           const SessionState& session, Platform& platform) {
    return CalculateLoanTable(table, rowCount, method, LoanTableLayout{}, totals, session, platform);
}

std::string ReportDate(const std::string& date) {
    return date.find('/') == 1 ? "0" + date : date;
}

std::vector<std::string> VariableLoanHeading(const ReportEngine& engine, const std::string& title,
                                             const std::string& columnTitles, std::size_t ruleLength) {
    return {
        engine.Centred(title),
        engine.Centred(std::string(title.size(), '=')),
        engine.Centred("Calculated on " + engine.Session().sessionDate),
        " ",
        "LOAN INFORMATION",
        "================",
        "Loan Description  - " + engine.Session().loanDescription,
        " ",
        columnTitles,
        std::string(ruleLength, '='),
    };
}

void VariableLoanReport::Generate(ReportEngine& engine) {
    BusyPointer busy(engine.GetPlatform());

    engine.BuildHeading(VariableLoanHeading(
        engine, "VARIABLE LOAN DETAILS", " Date        Loan Balance   Rate (%)    Interest   Total Interest", 65));

    const SessionState& session = engine.Session();
    const GridTable& table = session.grid;
    const int rowCount = LastRowWithDate(table, VariableLoanRowLimit(session));
    double running = 0;
    for (int row = 0; row <= rowCount; ++row) {
        const double interest = table.At(row, kVarInterestColumn).Value();
        running += interest;
        engine.AppendReportLine(ReportDate(table.At(row, kVarDateColumn).Display()) + std::string(7, ' ') +
                                FormatCents(table.At(row, kVarBalanceColumn).Value(), 10) + std::string(4, ' ') +
                                FormatCents(table.At(row, kVarRateColumn).Value(), 7) + std::string(2, ' ') +
                                FormatCents(interest, 10) + std::string(4, ' ') + FormatCents(running, 10));
    }
    engine.SetGenerationDone();
}

}  // namespace kaltor

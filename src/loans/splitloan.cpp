#include "loans/splitloan.h"

#include <cmath>

#include "shell/busypointer.h"
#include "shell/numbers.h"
#include "shell/session.h"

namespace kaltor {

namespace {

std::string FF(double value, int width) {
    if (!std::isfinite(value)) return std::string(static_cast<std::size_t>(std::abs(width)), '#');
    return FormatFixed(value, width, 0.01);
}

}  // namespace

bool CalculateSplitLoan(GridTable& table, int& rowCount, InterestMethod method, VariableLoanTotals& totals,
                        const SessionState& session, Platform& platform) {
    const LoanTableLayout layout{kSplitBalanceAColumn, kSplitInterestAColumn, kSplitBalanceBColumn,
                                 kSplitInterestBColumn, kSplitTotalLoanColumn};
    return CalculateLoanTable(table, rowCount, method, layout, totals, session, platform);
}

std::optional<RepaymentApportion> ApportionRepayment(double openingA, double openingB, double amount,
                                                     std::string* why) {
    const double total = openingA + openingB;
    if (total == 0 || !std::isfinite(total)) {
        if (why) *why = openingA == 0 && openingB == 0 ? kBothBalancesZeroText : kBalancesCancelText;
        return std::nullopt;
    }
    RepaymentApportion result;
    result.shareA = RoundedToStep(openingA * amount / total, 0.01, 0);
    result.shareB = amount - result.shareA;
    result.closingA = openingA - result.shareA;
    result.closingB = openingB - result.shareB;
    return result;
}

void WriteRepaymentRow(GridTable& table, int row, const std::string& date, const RepaymentApportion& apportion,
                       double rate) {
    if (!date.empty()) table.Set(row, kVarDateColumn, GridCell::OfText(date));
    table.Set(row, kSplitBalanceAColumn, GridCell::OfNumber(apportion.closingA));
    table.Set(row, kVarRateColumn, GridCell::OfNumber(rate));
    table.Set(row, kSplitBalanceBColumn, GridCell::OfNumber(apportion.closingB));
}

void SplitLoanReport::Generate(ReportEngine& engine) {
    BusyPointer busy(engine.GetPlatform());

    engine.BuildHeading(VariableLoanHeading(
        engine, "VARIABLE SPLIT LOAN DETAILS",
        " Date             Loan A      Loan B  Total Loan   Rate (%)    Int A     Int B Total Int   Cum Int", 98));

    const SessionState& session = engine.Session();
    const GridTable& table = session.grid;
    const int rowCount = LastRowWithDate(table, VariableLoanRowLimit(session));
    double totalA = 0, totalB = 0, total = 0;
    for (int row = 0; row <= rowCount; ++row) {
        const double balanceA = table.At(row, kSplitBalanceAColumn).Value();
        const double balanceB = table.At(row, kSplitBalanceBColumn).Value();
        const double interestA = table.At(row, kSplitInterestAColumn).Value();
        const double interestB = table.At(row, kSplitInterestBColumn).Value();
        engine.AppendReportLine(ReportDate(table.At(row, kVarDateColumn).Display()) + std::string(4, ' ') +
                                FF(balanceA, 10) + std::string(2, ' ') + FF(balanceB, 10) + std::string(2, ' ') +
                                FF(balanceA + balanceB, 10) + FF(table.At(row, kVarRateColumn).Value(), 10) +
                                FF(interestA, 10) + FF(interestB, 10) + FF(interestA + interestB, 10) +
                                FF(total + interestA + interestB, 10));
        totalA += interestA;
        totalB += interestB;
        total += interestA + interestB;
    }
    engine.AppendReportLine(std::string(60, ' ') + "--------  --------  --------");
    engine.AppendReportLine(std::string(49, ' ') + " Totals" + FF(totalA, 12) + FF(totalB, 10) + FF(total, 10));
    engine.AppendReportLine(std::string(60, ' ') + "========  ========  ========");
    engine.SetGenerationDone();
}

}  // namespace kaltor

#include "loans/splitloan.h"

#include <cmath>

#include "shell/busypointer.h"
#include "shell/numbers.h"
#include "shell/session.h"

namespace kaltor {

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
                                FormatCents(balanceA, 10) + std::string(2, ' ') + FormatCents(balanceB, 10) + std::string(2, ' ') +
                                FormatCents(balanceA + balanceB, 10) + FormatCents(table.At(row, kVarRateColumn).Value(), 10) +
                                FormatCents(interestA, 10) + FormatCents(interestB, 10) + FormatCents(interestA + interestB, 10) +
                                FormatCents(total + interestA + interestB, 10));
        totalA += interestA;
        totalB += interestB;
        total += interestA + interestB;
    }
    engine.AppendReportLine(std::string(60, ' ') + "--------  --------  --------");
    engine.AppendReportLine(std::string(49, ' ') + " Totals" + FormatCents(totalA, 12) + FormatCents(totalB, 10) + FormatCents(total, 10));
    engine.AppendReportLine(std::string(60, ' ') + "========  ========  ========");
    engine.SetGenerationDone();
}

}  // namespace kaltor

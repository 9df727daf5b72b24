#pragma once
#include <optional>
#include <string>

#include "loans/variableloan.h"

namespace kaltor {

// The split-balance loan table: the variable loan's columns, then loan B's balance and
// interest and the total of the two balances (columns count from 0 here).
constexpr int kSplitBalanceAColumn = kVarBalanceColumn;
constexpr int kSplitInterestAColumn = kVarInterestColumn;
constexpr int kSplitBalanceBColumn = 4;
constexpr int kSplitInterestBColumn = 5;
constexpr int kSplitTotalLoanColumn = 6;
constexpr int kSplitLoanColumns = 7;

// The Calculate of the split-balance loan: as CalculateVariableLoan, with the interest of
// loan A and loan B worked out apart (both at the row's rate) and the total loan of every
// row calculated. totals.interest is the sum of the A and B totals.
bool CalculateSplitLoan(GridTable& table, int& rowCount, InterestMethod method, VariableLoanTotals& totals,
                        const SessionState& session, Platform& platform);

// A repayment shared between the two loans in proportion to their opening balances.
struct RepaymentApportion {
    double shareA = 0;
    double shareB = 0;
    double closingA = 0;
    double closingB = 0;
};

// Opening balances that add up to nothing leave nothing to share a repayment by.
constexpr const char* kBothBalancesZeroText = "Both opening balances are zero - nothing to apportion";
constexpr const char* kBalancesCancelText = "The opening balances add up to zero - nothing to apportion";

// Loan A's share is rounded to the cent and loan B takes the rest. No result (and the
// message to show in *why) when the opening balances add up to zero.
std::optional<RepaymentApportion> ApportionRepayment(double openingA, double openingB, double amount,
                                                     std::string* why = nullptr);

// Writes an apportioned repayment into row `row`: its date (left as it was when `date`
// is empty), the two closing balances and the rate from that date.
void WriteRepaymentRow(GridTable& table, int row, const std::string& date, const RepaymentApportion& apportion,
                       double rate);

// Report mode 15, "VARIABLE SPLIT LOAN DETAILS": a line per row of the session's split
// loan table, 0 to the last row with a date, and the interest totals.
class SplitLoanReport : public ReportGenerator {
public:
    void Generate(ReportEngine& engine) override;
};

constexpr int kSplitLoanReportMode = 15;
constexpr int kSplitLoanReportWidth = 100;

}  // namespace kaltor

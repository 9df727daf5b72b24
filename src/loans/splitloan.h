#pragma once
// The split-balance variable loan: the variable loan table with the balance split into
// loans A and B at one rate (report mode 15), and a repayment apportioned between the two
// loans in proportion to their balances (the "Variable Loan Repayment Apportion" window).
#include <optional>
#include <string>

#include "loans/variableloan.h"

namespace kaltor {

constexpr int kSplitLoanReportMode = 15;
constexpr int kSplitLoanReportWidth = 100;

const LoanTableRules& SplitLoanTableRules();

using SplitLoanCalculator = LoanTableCalculator<SplitLoanCase>;
const SplitLoanCalculator& SplitLoanRules();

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

// What the apportion window gathers for row r of the table: the repayment, and the rate
// the loans bear from its date.
struct RepaymentCase {
    std::string date;   // as typed; its box puts a date in the long form when it is left
    double amount = 0;
    double rate = 0;    // percent a year
    RepaymentApportion apportioned;  // result
};

// Its boxes: "date", "amount" and "rate" (a box holding no number keeps its figure).
const FieldTable<RepaymentCase>& RepaymentFields();

// A rate outside 0 to 100 keeps the focus in its box, without a message: a quiet refusal.
Outcome LeaveRepaymentRate(const RepaymentCase& repayment);

// Apportion: the repayment shared by the balances of row `row` - 1, written into row
// `row` (its date, unless none was typed; the two closing balances; the rate). A date that
// is not one is refused with "Invalid Date" and balances that add up to nothing with their
// message; either way the table is left as it was. GridRangeError unless row - 1 and row
// are rows of the table.
Outcome ApportionIntoRow(VariableLoanTable& loan, int row, RepaymentCase& repayment, const DateSettings& dates);

}  // namespace kaltor

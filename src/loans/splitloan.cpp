/*
 * Provides the split-balance loan's shared rules and the repayment apportion: a repayment is
 * divided between loans A and B in proportion to their opening balances, and the result is written
 * into a row of the variable loan table.
 */
#include "loans/splitloan.h"

#include <cmath>

#include "shell/dates.h"
#include "shell/numbers.h"

namespace kaltor {

const LoanTableRules& SplitLoanTableRules() {
    static const LoanTableRules rules(true);
    return rules;
}

const SplitLoanCalculator& SplitLoanRules() {
    // The calculator is built on the table rules from SplitLoanTableRules, whose own
    // function-local static creates them first.
    static const SplitLoanCalculator rules(SplitLoanTableRules());
    return rules;
}

std::optional<RepaymentApportion> ApportionRepayment(double openingA, double openingB, double amount,
                                                     std::string* why) {
    const double total = openingA + openingB;
    // A zero or non-finite total gives no proportion to share by. The both-zero message is chosen
    // only when each balance is exactly 0.
    if (total == 0 || !std::isfinite(total)) {
        if (why) *why = openingA == 0 && openingB == 0 ? kBothBalancesZeroText : kBalancesCancelText;
        return std::nullopt;
    }
    RepaymentApportion result;
    // A's share is rounded to the cent and B takes the exact remainder, so the two shares always
    // add up to the amount. Balances 3000 and 1000 with 100 repaid give shares 75 and 25 and
    // closing balances 2925 and 975.
    result.shareA = RoundedToStep(openingA * amount / total, 0.01, 0);
    result.shareB = amount - result.shareA;
    result.closingA = openingA - result.shareA;
    result.closingB = openingB - result.shareB;
    return result;
}

const FieldTable<RepaymentCase>& RepaymentFields() {
    using R = RepaymentCase;
    static const FieldTable<R> fields{
        MemberField({.key = "date", .type = FieldType::Date, .width = 10, .keyKind = KeyKind::Date,
                     .meaning = "date of the repayment"},
                    &R::date),
        MemberField({.key = "amount", .type = FieldType::Number, .width = 15, .keyKind = KeyKind::Decimal,
                     .defaultText = "0", .meaning = "repayment amount", .blankKeeps = true},
                    &R::amount),
        MemberField({.key = "rate", .type = FieldType::Number, .width = 15, .keyKind = KeyKind::Decimal,
                     .defaultText = "0", .meaning = "annual rate from the repayment's date, percent (0 to 100)",
                     .range = FieldRange{0, 100}, .blankKeeps = true},
                    &R::rate),
    };
    return fields;
}

Outcome LeaveRepaymentRate(const RepaymentCase& repayment) {
    // A NaN rate fails both comparisons and is refused as well.
    if (repayment.rate >= 0 && repayment.rate <= 100) return std::nullopt;
    return Problem::Refusal("", "rate");
}

Outcome ApportionIntoRow(VariableLoanTable& loan, int row, RepaymentCase& repayment, const DateSettings& dates) {
    const VariableLoanRow& before = GridRow(loan.rows, row - 1);
    VariableLoanRow& target = GridRow(loan.rows, row);
    std::optional<long> day;
    // A blank date is allowed and leaves the target row's date unchanged.
    if (!Trim(repayment.date).empty()) {
        if (!IsValidDate(repayment.date, dates)) return Problem::Refusal("Invalid Date", "date");
        day = DayNumber(NormaliseDate(repayment.date, dates), dates);
    }
    std::string why;
    // A previous row with no balance counts as 0.
    const std::optional<RepaymentApportion> shared =
        ApportionRepayment(before.balance.value_or(0), before.balanceB.value_or(0), repayment.amount, &why);
    // Both refusals return before anything is written, so the row changes only when the apportion
    // succeeds.
    if (!shared) return Problem::Refusal(why, "amount");
    repayment.apportioned = *shared;
    if (day) target.date = day;
    target.balance = shared->closingA;
    target.rate = repayment.rate;
    target.balanceB = shared->closingB;
    return std::nullopt;
}

}  // namespace kaltor

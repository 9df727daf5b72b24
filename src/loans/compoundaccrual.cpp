/*
 * Works out what a principal grows to under compound interest, names the compounding frequency,
 * builds the printed summary lines and defines the calculator's fields. Calculate hands the case
 * straight to CalculateCompoundAccrual. That function writes amount and totalInterest only when
 * both are finite, so a refusal leaves the last results in place. PrepareReport always answers
 * NotReady, because printing goes through the summary lines instead. The field table is built
 * once, on first use.
 */
#include "loans/compoundaccrual.h"

#include <cmath>

#include "loans/paymentfrequency.h"
#include "shell/numbers.h"

namespace kaltor {

Outcome CalculateCompoundAccrual(CompoundAccrualCase& accrual) {
    // A frequency of zero or less counts as once a year, so the rate is never divided by zero.
    const double m = accrual.paymentsPerYear > 0 ? accrual.paymentsPerYear : 1;
    // For example, 12% compounded monthly gives growth = 1 + 12 / 12 x 0.01 = 1.01.
    const double growth = 1 + accrual.annualRate / m * 0.01;
    // Below zero the power has no real value for a fraction of a period and flips sign for whole ones.
    if (growth < 0) return Problem::Refusal("Invalid Interest Rate", "annualRate");
    // For example, P = 1000, growth 1.01 and n = 12 give 1126.825..., which rounds to 1126.83, so
    // the interest is 126.83. A fractional n gives part of a period.
    double amount = accrual.principal * std::pow(growth, accrual.periods);
    RoundToStep(amount, 0.01, 0);
    // The interest is taken from the already rounded amount and then rounded again, which removes
    // floating residue left by the subtraction.
    double interest = amount - accrual.principal;
    RoundToStep(interest, 0.01, 0);
    // The overflow check runs before anything is written, and it puts the focus on the periods
    // box.
    if (!std::isfinite(amount) || !std::isfinite(interest))
        return Problem::Refusal("Amount too large to calculate", "periods");
    // A negative zero becomes 0 here, so a zero result is not shown with a minus sign; the same
    // holds for the interest below.
    accrual.amount = amount == 0 ? 0 : amount;
    accrual.totalInterest = interest == 0 ? 0 : interest;
    return std::nullopt;
}

// Any frequency not listed gives an empty word, so the summary's frequency line is left blank.
std::string AccrualFrequencyWord(short perYear) {
    switch (perYear) {
    case 52: return "Weekly";
    case 26: return "Fortnightly";
    case 24: return "Bi-Monthly";
    case 12: return "Monthly";
    case 4: return "Quarterly";
    case 2: return "Half Yearly";
    case 1: return "Annually";
    default: return "";
    }
}

std::vector<SummaryLine> CompoundAccrualSummary(const CompoundAccrualCase& accrual, const std::string& sessionDate,
                                                int leftColumns) {
    // Every column is offset by leftColumns: captions sit 10 columns in and values 50 columns in.
    const int a = leftColumns;
    const auto field = [a](const std::string& caption, const std::string& value) {
        return SummaryLine{false, {{a + 10, caption}, {a + 50, value}}};
    };
    const auto amount = [a](const std::string& caption, double value) {
        return SummaryLine{false, {{a + 10, caption}, {a + 50, FormatFixed(value, 12, 0.01), true}}};
    };
    const SummaryLine empty{};
    return {
        {true, {{a + 33, "Compound Accrual of Loan"}}},
        {false, {{a + 48, "Today's Date - " + sessionDate}}},
        empty,
        field("Client Name - ", accrual.clientName),
        empty,
        amount("Principal - ", accrual.principal),
        amount("Interest (%) - ", accrual.annualRate),
        amount("Number of Payments - ", accrual.periods),
        field("Payment Frequency - ", AccrualFrequencyWord(accrual.paymentsPerYear)),
        empty,
        amount("Total Amount - ", accrual.amount),
        amount("Total Interest - ", accrual.amount - accrual.principal),
    };
}

// ---- the rules --------------------------------------------------------------------

const FieldTable<CompoundAccrualCase>& CompoundAccrualCalculator::Fields() const {
    using F = CompoundAccrualCase;
    static const FieldTable<F> fields = [] {
        // The frequency options offer no daily compounding.
        std::vector<long> frequencies;
        // Only the daily option, 365 a year, is dropped; every other frequency is offered in its
        // listed order.
        for (const PaymentFrequency& f : PaymentFrequencies())
            if (f.perYear != 365) frequencies.push_back(f.perYear);
        // Each box stores its value at every change, unrounded; a box without a number is 0.
        const auto number = [](const char* key, const char* meaning, int width, double F::*member) {
            return MemberField({.key = key, .type = FieldType::Number, .width = width, .keyKind = KeyKind::Decimal,
                                .defaultText = "0", .meaning = meaning},
                               member);
        };
        return FieldTable<F>{
            MemberField({.key = "clientName", .type = FieldType::Text, .width = 60, .keyKind = KeyKind::Text,
                         .meaning = "client name (60 characters)"},
                        &F::clientName),
            number("principal", "principal, dollars", 15, &F::principal),
            number("annualRate", "interest rate, percent a year", 6, &F::annualRate),
            number("periods", "number of compounding periods; may carry decimals", 4, &F::periods),
            MemberField({.key = "paymentsPerYear", .type = FieldType::Choice, .defaultText = "12",
                         .choices = frequencies, .meaning = "compounding periods a year"},
                        &F::paymentsPerYear),
            ResultField<F>("amount", "the accrued amount (written by solve)",
                           [](const F& a) { return FieldNumberText(a.amount); }),
            ResultField<F>("totalInterest", "the interest accrued (written by solve)",
                           [](const F& a) { return FieldNumberText(a.totalInterest); }),
        };
    }();
    return fields;
}

Outcome CompoundAccrualCalculator::Calculate(Case& accrual, const SessionState&) const {
    return CalculateCompoundAccrual(accrual);
}

Outcome CompoundAccrualCalculator::PrepareReport(Case&, const SessionState&, PreparedReport&) const {
    // The problem names no field, so no box takes the focus.
    return Problem{ProblemKind::NotReady,
                   "[CompoundAccrual] has no report: the window prints its one-page summary straight to the printer",
                   {}, 0};
}

// One shared instance, made on first call.
const CompoundAccrualCalculator& CompoundAccrualRules() {
    static const CompoundAccrualCalculator rules;
    return rules;
}

}  // namespace kaltor

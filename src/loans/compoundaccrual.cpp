#include "loans/compoundaccrual.h"

#include <cmath>

#include "shell/numbers.h"

namespace kaltor {

std::optional<CompoundAccrualProblem> CalculateCompoundAccrual(CompoundAccrualCase& accrual) {
    const double m = accrual.paymentsPerYear > 0 ? accrual.paymentsPerYear : 1;
    const double growth = 1 + accrual.annualRate / m * 0.01;
    // Below zero the power has no real value for a fraction of a period and flips sign for whole ones.
    if (growth < 0) return CompoundAccrualProblem{CompoundAccrualBox::Interest, "Invalid Interest Rate"};
    double amount = accrual.principal * std::pow(growth, accrual.periods);
    RoundToStep(amount, 0.01, 0);
    double interest = amount - accrual.principal;
    RoundToStep(interest, 0.01, 0);
    if (!std::isfinite(amount) || !std::isfinite(interest))
        return CompoundAccrualProblem{CompoundAccrualBox::Number, "Amount too large to calculate"};
    accrual.amount = amount == 0 ? 0 : amount;
    accrual.totalInterest = interest == 0 ? 0 : interest;
    return std::nullopt;
}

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
    const int a = leftColumns;
    const auto field = [a](const std::string& caption, const std::string& value) {
        return SummaryLine{false, {{a + 10, caption}, {a + 50, value}}};
    };
    const auto money = [](double value) { return FormatFixed(value, 12, 0.01); };
    const SummaryLine empty{};
    return {
        {true, {{a + 33, "Compound Accrual of Loan"}}},
        {false, {{a + 48, "Today's Date - " + sessionDate}}},
        empty,
        field("Client Name - ", accrual.clientName),
        empty,
        field("Principal - ", money(accrual.principal)),
        field("Interest (%) - ", money(accrual.annualRate)),
        field("Number of Payments - ", money(accrual.periods)),
        field("Payment Frequency - ", AccrualFrequencyWord(accrual.paymentsPerYear)),
        empty,
        field("Total Amount - ", money(accrual.amount)),
        field("Total Interest - ", money(accrual.amount - accrual.principal)),
    };
}

}  // namespace kaltor

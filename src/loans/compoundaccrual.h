#pragma once
// Compound accrual: what a principal grows to when interest compounds for a number
// of periods (fractions allowed) with nothing repaid, and its one-page printed summary.
#include <optional>
#include <string>
#include <vector>

#include "report/printedsummary.h"

namespace kaltor {

struct CompoundAccrualCase {
    std::string clientName;
    double principal = 0;
    double annualRate = 0;       // percent a year
    double periods = 0;          // may carry a fraction
    short paymentsPerYear = 12;
    double amount = 0;           // of the last Calculate
    double totalInterest = 0;
};

enum class CompoundAccrualBox { Interest, Number };

struct CompoundAccrualProblem {
    CompoundAccrualBox box;
    std::string message;
};

// Amount = P x (1 + r / m x 0.01)^n and interest = amount - P, each to the cent.
// A rate that takes more than the whole balance each period, or a result beyond the
// range of numbers, is refused and leaves the last results as they were.
std::optional<CompoundAccrualProblem> CalculateCompoundAccrual(CompoundAccrualCase& accrual);

// "Weekly" ... "Annually", as the summary names the compounding frequency.
std::string AccrualFrequencyWord(short perYear);

// The twelve lines of the printed summary. The total amount is the one of the last
// Calculate; the interest line is that amount less the principal now shown.
std::vector<SummaryLine> CompoundAccrualSummary(const CompoundAccrualCase& accrual, const std::string& sessionDate,
                                                int leftColumns);

}  // namespace kaltor

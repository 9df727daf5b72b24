#pragma once
// Compound accrual: what a principal grows to when interest compounds for a number
// of periods (fractions allowed) with nothing repaid, and its one-page printed summary.
#include <string>
#include <vector>

#include "report/calculator.h"
#include "shell/platform.h"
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

// Amount = P x (1 + r / m x 0.01)^n and interest = amount - P, each to the cent.
// A rate that takes more than the whole balance each period, or a result beyond the
// range of numbers, is refused and leaves the last results as they were.
Outcome CalculateCompoundAccrual(CompoundAccrualCase& accrual);

// "Weekly" ... "Annually", as the summary names the compounding frequency.
std::string AccrualFrequencyWord(short perYear);

// The twelve lines of the printed summary. The total amount is the one of the last
// Calculate; the interest line is that amount less the principal now shown.
std::vector<SummaryLine> CompoundAccrualSummary(const CompoundAccrualCase& accrual, const std::string& sessionDate,
                                                int leftColumns);

// "Compound Accrual of Loan": Calculate shows the amount and the interest; Print sends
// the summary of the last Calculate straight to the printer, so there is no report.
class CompoundAccrualCalculator : public Calculator<CompoundAccrualCase> {
public:
    std::string Section() const override { return "CompoundAccrual"; }
    std::string Summary() const override {
        return "a principal left to compound for a number of periods (fractions allowed)";
    }
    const FieldTable<Case>& Fields() const override;
    Outcome Calculate(Case& accrual, const SessionState&) const override;
    Outcome PrepareReport(Case&, const SessionState&, PreparedReport&) const override;
};

const CompoundAccrualCalculator& CompoundAccrualRules();

}  // namespace kaltor

#pragma once
// Sinking fund: the level payment that builds a fund up to an amount over a term,
// the fund reached after some of those payments, and the present value of the
// amount (report mode 12).
#include <memory>
#include <string>

#include "report/calculator.h"

namespace kaltor {

struct SinkingFundCase {
    double amount = 0;           // F, the amount to accumulate
    float annualRate = 0;        // r, percent, single precision
    short termYears = 5;         // T
    short paymentsPerYear = 12;  // m
    // k. Wider than the 16 bits of the other counts: 99 years of daily payments pass 32767.
    int paymentsCounted = 60;
    double payment = 0;
    double fundAfterPayments = 0;
    double presentValue = 0;
};

// N = m x T, the payments in the term.
int SinkingFundPayments(const SinkingFundCase& fund);
bool TooManyPaymentsCounted(const SinkingFundCase& fund);
std::string TooManyPaymentsText(int payments);
bool SinkingFundRateOutOfRange(float annualRate);
extern const char* const kSinkingFundRateWarning;
extern const char* const kSinkingFundTermWarning;

// The three results, each to the cent. A term without payments, or figures beyond the
// range of numbers, give 0 rather than a division by zero.
void CalculateSinkingFund(SinkingFundCase& fund);

// The window's picture for the three results.
std::string SinkingFundMoney(double value);

constexpr int kSinkingFundReportMode = 12;
constexpr int kSinkingFundReportWidth = 85;
// The report of a fund, printing its own copy of the figures.
std::unique_ptr<ReportGenerator> MakeSinkingFundReport(const SinkingFundCase& fund);

// "Sinking Fund + Present Value": recalculated at every change. A rate outside 0 to 100
// is refused; more payments counted than the term holds is told and still calculated.
class SinkingFundCalculator : public Calculator<SinkingFundCase> {
public:
    std::string Section() const override { return "SinkingFund"; }
    std::string Summary() const override {
        return "the level payment that builds a fund up to an amount, and its present value";
    }
    const FieldTable<Case>& Fields() const override;
    Outcome Complete(Case& fund, const std::vector<std::string>& given, const SessionState&) const override;
    // A new term or frequency counts every payment of the term.
    void Typed(Case& fund, const std::string& key, const SessionState&) const override;
    Outcome Leave(const Case& fund, const std::string& key, const SessionState&) const override;
    Outcome Calculate(Case& fund, const SessionState&) const override;
    Outcome PrepareReport(Case& fund, const SessionState& session, PreparedReport& report) const override;
};

const SinkingFundCalculator& SinkingFundRules();

}  // namespace kaltor

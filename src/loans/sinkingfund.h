#pragma once
// Sinking fund and present value: the level payment that builds a fund up to a
// target over a term, the fund after some of those payments, and the present value
// of the target (report mode 12).
#include <memory>
#include <string>

namespace kaltor {

class ReportGenerator;
struct ReportContext;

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

// The three results, each to the cent. A term without payments, or figures beyond the
// range of numbers, give 0 rather than a division by zero.
void CalculateSinkingFund(SinkingFundCase& fund);

// The window's picture for the three results.
std::string SinkingFundMoney(double value);

// ReportFigures 1 to 8: F, r, T, m, k, payment, fund after k payments, present value.
void StoreSinkingFundFigures(const SinkingFundCase& fund, ReportContext& report);

constexpr int kSinkingFundReportMode = 12;
constexpr int kSinkingFundReportWidth = 85;
std::unique_ptr<ReportGenerator> MakeSinkingFundReport();

}  // namespace kaltor

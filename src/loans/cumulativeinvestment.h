#pragma once
// Cumulative investment: an opening balance earning a fixed return, with a periodic
// contribution or reduction that grows with inflation (report mode 11).
#include <memory>
#include <string>

#include "report/calculator.h"

namespace kaltor {

// Where in each period the payment falls (d); the numbers are the case files' 0 and 1.
enum class PaymentPoint : short { StartOfPeriod = 0, EndOfPeriod = 1 };
// Whether the payment is added or taken (s); the numbers are the case files' 1 and -1.
enum class PaymentType : short { Reduction = -1, Contribution = 1 };

struct CumulativeInvestmentCase {
    double openingBalance = 0;   // O
    double periodicPayment = 0;  // P
    short inflation = 0;         // g, whole percent
    float annualReturn = 0;      // r, percent, single precision
    short paymentCount = 0;      // n
    short paymentsPerYear = 1;   // m
    PaymentPoint paymentAtEnd = PaymentPoint::EndOfPeriod;  // named as its case-file key
    PaymentType paymentType = PaymentType::Contribution;
    double balance = 0;
};

// O x c^n plus the payments compounded with their inflation uplift, to the cent. Figures
// beyond the range of numbers leave a balance that is not finite (see the rules).
void CalculateCumulativeInvestment(CumulativeInvestmentCase& investment);

// The window's picture for the balance ("$1420.00"); a balance beyond the range of
// numbers fills it with "#".
std::string CumulativeBalanceText(double balance);
extern const char* const kCumulativeBalanceTooLarge;

constexpr int kCumulativeInvestmentReportMode = 11;
constexpr int kCumulativeInvestmentReportWidth = 85;
// The report of an investment, printing its own copy of the figures.
std::unique_ptr<ReportGenerator> MakeCumulativeInvestmentReport(const CumulativeInvestmentCase& investment);

// "Cumulative Investment": recalculated at every change. A balance beyond the range of
// numbers is refused (the window shows it as too wide and gives no report).
class CumulativeInvestmentCalculator : public Calculator<CumulativeInvestmentCase> {
public:
    std::string Section() const override { return "CumulativeInvestment"; }
    std::string Summary() const override {
        return "an investment with regular contributions or reductions at a fixed earning rate";
    }
    const FieldTable<Case>& Fields() const override;
    Outcome Calculate(Case& investment, const SessionState&) const override;
    Outcome PrepareReport(Case& investment, const SessionState& session, PreparedReport& report) const override;
};

const CumulativeInvestmentCalculator& CumulativeInvestmentRules();

}  // namespace kaltor

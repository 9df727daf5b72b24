#pragma once
// Cumulative investment: an opening balance earning a fixed return, with a periodic
// contribution or reduction that grows with inflation (report mode 11).
#include <memory>
#include <string>

namespace kaltor {

class ReportGenerator;
struct ReportContext;

struct CumulativeInvestmentCase {
    double openingBalance = 0;   // O
    double periodicPayment = 0;  // P
    short inflation = 0;         // g, whole percent
    float annualReturn = 0;      // r, percent, single precision
    short paymentCount = 0;      // n
    short paymentsPerYear = 1;   // m
    short paymentAtEnd = 1;      // d: 1 end of period, 0 start
    short paymentType = 1;       // s: +1 contribution, -1 reduction
    double balance = 0;
};

// O x c^n plus the payments compounded with their inflation uplift, to the cent.
void CalculateCumulativeInvestment(CumulativeInvestmentCase& investment);

// The window's picture for the balance ("$1420.00").
std::string CumulativeBalanceText(double balance);

// ReportFigures 1 to 9: O, r, n, m, d, P, balance, s, g.
void StoreCumulativeInvestmentFigures(const CumulativeInvestmentCase& investment, ReportContext& report);

constexpr int kCumulativeInvestmentReportMode = 11;
constexpr int kCumulativeInvestmentReportWidth = 85;
std::unique_ptr<ReportGenerator> MakeCumulativeInvestmentReport();

}  // namespace kaltor

#pragma once
// Lease versus buy: paying cash for an asset, leasing it and buying it on hire purchase
// compared year by year after tax, as present values and rates of return. The report
// is LeaseBuyReport (mode 10).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "leasing/leasingproblem.h"

namespace kaltor {

enum class LeaseBuyPaymentType : short { Arrears = 0, Advance = 1 };
enum class DepreciationType : short { DiminishingValue = 0, PrimeCost = 1 };

// One year of a schedule. Columns as in the report: payment, interest (forgone on cash,
// the interest part of hire purchase, 0 on the lease), depreciation, tax deduction, tax
// benefit (a year late), net cash effect and present value.
struct LeaseBuyRow {
    bool residual = false;  // the residual row, labelled "RV"
    double payment = 0;
    double interest = 0;
    double depreciation = 0;
    double taxDeduction = 0;
    double taxBenefit = 0;
    double netCashEffect = 0;
    double presentValue = 0;
};

struct LeaseBuySchedule {
    // Cash: years 0 to T + 1. Lease and hire purchase: years 1 to T, the residual row
    // when there is a residual, then year T + 1.
    std::vector<LeaseBuyRow> rows;
    LeaseBuyRow totals;           // the column sums
    double periodicPayment = 0;   // lease and hire purchase
    // Nominal annual rate, percent to the cent; nothing ("N/A") when the total present
    // value or the price is not positive or the rate is not a number.
    std::optional<double> rateOfReturn;
};

enum class LeaseBuyOption { None, Cash, Lease, HirePurchase };

struct LeaseBuyResult {
    short paymentsPerYear = 1;  // m as used (0 becomes 1)
    LeaseBuySchedule cash;
    LeaseBuySchedule lease;
    LeaseBuySchedule hirePurchase;
    LeaseBuyOption best = LeaseBuyOption::None;  // the option marked "*"

    // The results by the names a case file gives them.
    double cashPresentValue() const { return cash.totals.presentValue; }
    double leasePresentValue() const { return lease.totals.presentValue; }
    double hpPresentValue() const { return hirePurchase.totals.presentValue; }
    const std::optional<double>& cashRateOfReturn() const { return cash.rateOfReturn; }
    const std::optional<double>& leaseRateOfReturn() const { return lease.rateOfReturn; }
    const std::optional<double>& hpRateOfReturn() const { return hirePurchase.rateOfReturn; }
};

// One comparison. Rates are percent; the single-precision fields are those the window
// keeps in single precision.
struct LeaseBuyCase {
    std::string title;                // at most 80 characters
    double purchasePrice = 0;         // P
    double pvRate = 0;                // d, the discount rate of the present values
    double depreciationLimit = 0;     // the largest depreciable base; 0 = no limit
    float taxRate = 47;               // t
    double opportunityCost = 0;       // return forgone on cash, a year
    short termYears = 5;              // T, 1 to 50
    short paymentsPerYear = 12;       // m, 1 to 52
    LeaseBuyPaymentType paymentType = LeaseBuyPaymentType::Advance;
    bool hpRuleOf78 = false;          // hire purchase interest by the Rule of 78, else actuarially
    float cashDepRate = 0;
    DepreciationType cashDepType = DepreciationType::DiminishingValue;
    double leaseInitial = 0;          // balloon / initial payment
    float leaseRate = 0;
    double leaseResidual = 0;
    double hpInitial = 0;
    float hpRate = 0;
    float hpDepRate = 0;
    double hpResidual = 0;
    DepreciationType hpDepType = DepreciationType::DiminishingValue;

    // The results of the last calculation; none while the term or the payments a year
    // lie outside their range.
    std::optional<LeaseBuyResult> result;
};

constexpr short kLeaseBuyMaxTerm = 50;
constexpr short kLeaseBuyMaxPaymentsPerYear = 52;
constexpr std::size_t kLeaseBuyTitleLength = 80;

inline constexpr char kLeaseBuyTermTooLongText[] = "Term must not be more than 50 years";
inline constexpr char kLeaseBuyTermTooShortText[] = "Term must be at least one year";
inline constexpr char kLeaseBuyPaymentsPerYearText[] = "There must be at least one payment per year";
inline constexpr char kLeaseBuyRateRangeText[] = "Rate must be not be less than 0% or greater then 100%";

// The values as the window holds them: the title without leading and trailing blanks
// (and cut to 80 characters), and 0 payments a year taken as 1.
void NormaliseLeaseBuy(LeaseBuyCase& leaseBuy);

// The check made while the term is typed: above 50 years.
std::optional<LeasingProblem> CheckLeaseBuyTermTyped(short termYears);
// The check made on leaving the box of a field (termYears, paymentsPerYear, taxRate,
// cashDepRate, hpDepRate, pvRate, opportunityCost); nothing for any other field.
std::optional<LeasingProblem> CheckLeaseBuyField(const LeaseBuyCase& leaseBuy, std::string_view field);
// Every range check, in the order of the boxes: the first problem of a case taken
// whole. A term above 50 gives the message typing it would give.
std::optional<LeasingProblem> CheckLeaseBuy(const LeaseBuyCase& leaseBuy);

// The three schedules, payments, rates of return and the best option. Nothing when the
// term lies outside 1 to 50 years or the payments a year outside 1 to 52 (0 counts as 1);
// rates out of range are still worked out, as the window does while they are typed.
std::optional<LeaseBuyResult> CalculateLeaseBuy(const LeaseBuyCase& leaseBuy);

// Whole-dollar depreciation of years 1 to `years`: a rate of the written-down value
// (diminishing value) or of the price (prime cost), on a base of at most the limit (0 =
// none), never more than the price in all.
std::vector<double> LeaseBuyDepreciation(double price, double limit, double ratePercent, DepreciationType type,
                                         int years);

// The periodic payment, to the cent, of a lease or hire purchase of `price` with an
// initial payment, a residual, an annual rate and T x m payments; 0 when the rate is not
// positive or no payment is left after the initial one.
double LeaseBuyPeriodicPayment(double price, double initial, double residual, double ratePercent,
                               int paymentsPerYear, int termYears, LeaseBuyPaymentType type);

// Hire purchase interest of years 1 to T in whole dollars, by the Rule of 78 or
// actuarially.
std::vector<double> HirePurchaseInterestByYear(double price, double initial, double residual, double payment,
                                               double ratePercent, int paymentsPerYear, int termYears,
                                               LeaseBuyPaymentType type, bool ruleOf78);

// The nominal annual rate at which totalPresentValue grows to price over `payments`
// periods of which paymentsPerYear make a year, percent to the cent. 0 when the price is
// 0; nothing (N/A) when the total or the price is negative, the total is 0, or the rate
// is not a finite number.
std::optional<double> LeaseBuyRateOfReturn(double price, double totalPresentValue, int payments,
                                           int paymentsPerYear);

// The option marked "*": cash when its total present value is positive, replaced by the
// lease and then the hire purchase when theirs is positive and strictly lower. None
// when the cash total is not positive (or not a finite number).
LeaseBuyOption BestLeaseBuyOption(double cashTotal, double leaseTotal, double hirePurchaseTotal);

// "cash", "lease", "hp", or "none".
std::string LeaseBuyOptionKey(LeaseBuyOption option);
// "N/A" for no rate; otherwise the rate as plain decimal text.
std::string LeaseBuyRateText(const std::optional<double>& rate);

}  // namespace kaltor

#pragma once
// Property versus shares: a borrowed amount invested for one year in a rental property
// or in franked shares, compared before and after tax (annual tax from "PPTAX.DAT").
#include <optional>
#include <string>
#include <vector>

#include "tax/taxcase.h"
#include "tax/taxcoverage.h"
#include "tax/taxscales.h"

namespace kaltor {

// Every amount as worked out; the windows show a loss as its size with the caption
// and colour the flags give.
struct PropertySharesResult {
    double taxOnTaxableIncome = 0;  // T0
    double interest = 0;            // I, on the loan
    double dividend = 0;            // the dividend used (worked out, or typed)
    double frankingCredits = 0;     // FC
    double propertyCashResult = 0;  // PL, profit (or loss below 0)
    double sharesCashResult = 0;    // SL
    double propertyAdjustedTax = 0; // Tp
    double sharesAdjustedTax = 0;   // Ts
    double propertyTaxSaving = 0;   // T0 - Tp, to the cent
    double sharesTaxSaving = 0;     // T0 - Ts, to the cent
    double propertyAfterTax = 0;    // T0 - Tp + PL
    double sharesAfterTax = 0;      // T0 - Ts + SL, to the cent

    // The red captions: "Cash Loss", "Loss", "Loss after Tax", and savings below 0.
    bool propertyCashLoss = false;
    bool sharesCashLoss = false;
    bool propertyAfterTaxLoss = false;
    bool sharesAfterTaxLoss = false;
    bool propertySavingNegative = false;
    bool sharesSavingNegative = false;
};

struct PropertySharesCase {
    double taxableIncome = 0;   // before the investment
    double amountBorrowed = 0;  // and invested
    double interestRate = 0;    // percent a year, on the loan
    short taxYear = kNewestTaxYear;
    double propertyIncome = 0;  // rent received
    double expenses = 0;
    double depreciation = 0;    // claimed, not paid
    double yield = 5;           // percent of the amount, paid as dividends
    double frankingTaxRate = 30;
    double percentFranked = 100;
    double dividendIncome = 0;  // worked out from the yield until the user types an amount
    bool dividendTypedByUser = false;
    // Of the last calculation of the case.
    PropertySharesResult result{};
};

// The four percentages checked when their box is left, in the window's order.
enum class PropertySharesPercent { Yield, InterestRate, PercentFranked, FrankingTaxRate };

// "Yield must be betwenn 0% and 100%! Please Correct" and its three siblings when the
// percentage is below 0 or above 100. It is only reported: the calculation runs with
// the value as typed.
std::optional<TaxProblem> PropertySharesRangeProblem(const PropertySharesCase& shares, PropertySharesPercent percent);

// Amounts that are numbers, and a tax year with annual tax scale 2 in "PPTAX.DAT".
std::optional<TaxProblem> CheckPropertyShares(const PropertySharesCase& shares, const TaxScaleCoverage& coverage);

struct PropertySharesCalculation {
    std::optional<TaxProblem> problem;  // the result is all zero when set
    PropertySharesResult result;
};

// The comparison with the year's scales of "PPTAX.DAT" (LoadTaxScales of Plain and
// the case's year). A franking tax rate of exactly 100 % leaves nothing to gross up
// the dividend with and is refused.
PropertySharesCalculation CalculatePropertyShares(const PropertySharesCase& shares, const TaxScaleTables& tables);

// The shown size of an amount: R2(|value|).
double PropertySharesShown(double value);
// "Cash Profit" / "Cash Loss", "Profit" / "Loss", "Profit after Tax" / "Loss after Tax".
std::string PropertyCashCaption(const PropertySharesResult& result);
std::string SharesCashCaption(const PropertySharesResult& result);
std::string AfterTaxCaption(bool loss);

}  // namespace kaltor

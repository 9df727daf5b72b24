/*
 * Compares one year of a borrowed amount invested in a rental property with the same amount in
 * franked shares. The annual tax is worked three times: on the taxable income alone, with the
 * property's taxable result added, and with the dividend and its grossed-up franking credits
 * added. CheckPropertyShares is meant to run first. CalculatePropertyShares needs the tables of
 * the case's year already loaded. The percentage range check only reports. The savings and
 * after-tax results are differences from the first tax, and sign flags choose the captions the
 * caption helpers return.
 */
#include "tax/propertyshares.h"

#include <cmath>

#include "shell/numbers.h"
#include "tax/periodtax.h"

namespace kaltor {

namespace {

// Rounds to the cent; adding 0.0 turns a negative zero into positive zero, so a tiny negative
// amount that rounds away does not come out as -0.
double R2(double value) { return RoundedToStep(value, 0.01, 0) + 0.0; }

// Annual tax of an income for a resident claiming the general exemption with a tax
// file number, no study debt, no Medicare variation and no rebates.
double AnnualTax(double income, int taxYear, const TaxScaleTables& tables) {
    // The whole income goes in as one annual period, so netTaxPayable is already the year's tax.
    TaxCase taxCase;
    taxCase.periodIncome = income;
    taxCase.frequencyCode = PayFrequency::Annual;
    taxCase.taxYear = static_cast<short>(taxYear);
    return CalculatePeriodTax(taxCase, tables).netTaxPayable;
}

}  // namespace

// The range is inclusive, so 0 and 100 pass; a NaN fails both comparisons and is reported like a
// value out of range.
std::optional<TaxProblem> PropertySharesRangeProblem(const PropertySharesCase& shares, PropertySharesPercent percent) {
    double value = 0;
    const char* name = "";
    const char* field = "";
    switch (percent) {
    case PropertySharesPercent::Yield: value = shares.yield, name = "Yield", field = "yield"; break;
    case PropertySharesPercent::InterestRate:
        value = shares.interestRate, name = "Interest Rate", field = "interestRate";
        break;
    case PropertySharesPercent::PercentFranked:
        value = shares.percentFranked, name = "Percentage Franked", field = "percentFranked";
        break;
    case PropertySharesPercent::FrankingTaxRate:
        value = shares.frankingTaxRate, name = "Franking Tax Rate", field = "frankingTaxRate";
        break;
    }
    if (value >= 0 && value <= 100) return std::nullopt;
    return TaxProblem{std::string(name) + " must be betwenn 0% and 100%! Please Correct", field};
}

std::optional<TaxProblem> CheckPropertyShares(const PropertySharesCase& shares, const TaxScaleCoverage& coverage) {
    const struct {
        double value;
        const char* caption;
        const char* field;
    } amounts[] = {
        {shares.taxableIncome, "Taxable Income", "taxableIncome"},
        {shares.amountBorrowed, "Amount to Borrow", "amountBorrowed"},
        {shares.interestRate, "Interest Rate (%)", "interestRate"},
        {shares.propertyIncome, "Property Income", "propertyIncome"},
        {shares.expenses, "Expenses", "expenses"},
        {shares.depreciation, "Depreciation", "depreciation"},
        {shares.yield, "Yield (%)", "yield"},
        {shares.frankingTaxRate, "Franking Tax Rate (%)", "frankingTaxRate"},
        {shares.percentFranked, "Percentage Franked (%)", "percentFranked"},
        {shares.dividendIncome, "Dividend Income", "dividendIncome"},
    };
    // Amounts are tested in the listed order and only the first infinite or NaN one is reported;
    // no sign or range is checked here.
    for (const auto& amount : amounts) {
        if (!std::isfinite(amount.value)) return TaxProblem{std::string(amount.caption) + " must be a number", amount.field};
    }
    // A missing or damaged file gives its own problem text plus the year; otherwise the file lacks
    // that year, and the message lists the years with scale 2 figures.
    if (!HasTaxFigures(coverage, TaxFileKind::Plain, shares.taxYear, 2)) {
        const TaxFileCoverage& file = CoverageOf(coverage, TaxFileKind::Plain, shares.taxYear);
        if (file.status == TaxFileStatus::Missing || file.status == TaxFileStatus::Damaged)
            return TaxProblem{file.problem + " No tax can be worked out for the tax year ending 30 June " +
                                  std::to_string(shares.taxYear) + ".",
                              "taxYear"};
        const std::string covered = CoveredYearsText(CoveredTaxYears(coverage, TaxFileKind::Plain, TaxScaleBit(2)));
        return TaxProblem{"There are no tax scales for the tax year ending 30 June " + std::to_string(shares.taxYear) +
                              ". Tax years covered: " + covered + ".",
                          "taxYear"};
    }
    return std::nullopt;
}

PropertySharesCalculation CalculatePropertyShares(const PropertySharesCase& shares, const TaxScaleTables& tables) {
    PropertySharesCalculation calculation;
    PropertySharesResult& r = calculation.result;
    // Franking credits are grossed up by rate / (1 - rate): a dividend of 5000, 100 % franked at
    // 30 %, gives 5000 × 0.30 / 0.70 = 2142.857…, so 2142.86. At exactly 100 the divisor is zero
    // and the case is refused before any tax is worked out.
    const double grossUp = 1 - shares.frankingTaxRate / 100;
    if (grossUp == 0) {
        calculation.problem =
            TaxProblem{"Franking Tax Rate must be below 100% to work out the Franking Credits! Please Correct",
                       "frankingTaxRate"};
        return calculation;
    }
    const int year = shares.taxYear;
    r.taxOnTaxableIncome = AnnualTax(shares.taxableIncome, year, tables);
    r.interest = R2(shares.amountBorrowed * shares.interestRate / 100);
    // A typed dividend is used as is; otherwise 5 % yield on 100000 borrowed gives 5000.00.
    r.dividend = shares.dividendTypedByUser ? shares.dividendIncome : R2(shares.yield / 100 * shares.amountBorrowed);
    r.frankingCredits = R2(r.dividend * shares.percentFranked / 100 * shares.frankingTaxRate / 100 / grossUp);

    // Depreciation stays out of the cash result because it is not paid, but it still lowers the
    // income taxed in propertyAdjustedTax.
    r.propertyCashResult = shares.propertyIncome - shares.expenses - r.interest;
    r.propertyAdjustedTax = AnnualTax(shares.taxableIncome + r.propertyCashResult - shares.depreciation, year, tables);
    r.sharesCashResult = r.dividend - r.interest;
    // The franking credit is grossed up into income, then taken off the tax.
    r.sharesAdjustedTax =
        AnnualTax(shares.taxableIncome + r.sharesCashResult + r.frankingCredits, year, tables) - r.frankingCredits;

    // Tax saved plus cash result: a property cash loss of 3000 that saves 1000 of tax gives -2000.
    r.propertyAfterTax = r.taxOnTaxableIncome - r.propertyAdjustedTax + r.propertyCashResult;
    r.sharesAfterTax = R2(r.taxOnTaxableIncome - r.sharesAdjustedTax + r.sharesCashResult);
    r.propertyTaxSaving = R2(r.taxOnTaxableIncome - r.propertyAdjustedTax);
    r.sharesTaxSaving = R2(r.taxOnTaxableIncome - r.sharesAdjustedTax);

    // Flags keep the signs so the windows can show each amount as its size with a loss or profit
    // caption.
    r.propertyCashLoss = r.propertyCashResult < 0;
    r.sharesCashLoss = r.sharesCashResult < 0;
    r.propertyAfterTaxLoss = r.propertyAfterTax < 0;
    r.sharesAfterTaxLoss = r.sharesAfterTax < 0;
    r.propertySavingNegative = r.propertyTaxSaving < 0;
    r.sharesSavingNegative = r.sharesTaxSaving < 0;

    // An overflow in any worked amount wipes the whole result, flags included, so the caller gets
    // zeros along with the problem.
    const double all[] = {r.taxOnTaxableIncome, r.interest, r.dividend, r.frankingCredits, r.propertyCashResult,
                          r.sharesCashResult, r.propertyAdjustedTax, r.sharesAdjustedTax, r.propertyAfterTax,
                          r.sharesAfterTax};
    for (double value : all) {
        if (!std::isfinite(value)) {
            calculation = PropertySharesCalculation{};
            calculation.problem = TaxProblem{"Amount too large to calculate", "amountBorrowed"};
            return calculation;
        }
    }
    return calculation;
}

// -2000.004 shows as 2000.00; the sign is carried by the flags instead.
double PropertySharesShown(double value) { return R2(std::fabs(value)); }

std::string PropertyCashCaption(const PropertySharesResult& result) {
    return result.propertyCashLoss ? "Cash Loss" : "Cash Profit";
}

std::string SharesCashCaption(const PropertySharesResult& result) { return result.sharesCashLoss ? "Loss" : "Profit"; }

std::string AfterTaxCaption(bool loss) { return loss ? "Loss after Tax" : "Profit after Tax"; }

}  // namespace kaltor

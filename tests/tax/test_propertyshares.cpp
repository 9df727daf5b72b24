// Property versus shares over the shipped 2026-27 scales. Annual tax of an income I is
// 52 x (weekly tax of whole(I / 52) + 0.99), scale 2 of schedule1_2027.csv; the figures
// in the comments are worked out from those coefficients.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tax/propertyshares.h"
#include "taxtestkit.h"

namespace kaltor {
namespace {

using testing::ShippedDataDir;

// Loads the shipped Plain scales of 2027 that every property-versus-shares figure below is
// computed from. A failed load is reported but does not stop the test.
TaxScaleTables Tables2027() {
    const TaxScaleLoad load = LoadTaxScales(ShippedDataDir(), TaxFileKind::Plain, 2027);
    EXPECT_EQ(load.status, TaxFileStatus::Good) << load.problem;
    return load.tables;
}

// Base case of the worked comparison: 100,000 borrowed at 6 %, so 6,000 interest. The unset yield,
// franking share and franking rate evidently default to 5 %, fully franked and 30 %, which give
// the dividend of 5,000 and the 2,142.86 of credits.
PropertySharesCase Example() {
    PropertySharesCase shares;
    shares.taxYear = 2027;
    shares.taxableIncome = 80000;
    shares.amountBorrowed = 100000;
    shares.interestRate = 6;
    shares.propertyIncome = 5000;
    shares.expenses = 1000;
    shares.depreciation = 500;
    return shares;
}

// Property taxable income is 80,000 + 5,000 - 1,000 - 6,000 - 500 = 77,500. Shares taxable income
// is 80,000 + 5,000 + 2,142.86 - 6,000 = 81,142.86. Each annual tax is 52 times the weekly tax,
// and the savings are 16,172 less each adjusted tax.
TEST(PropertySharesTest, WorkedComparison) {
    const PropertySharesCalculation calculation = CalculatePropertyShares(Example(), Tables2027());
    ASSERT_FALSE(calculation.problem.has_value());
    const PropertySharesResult& r = calculation.result;
    // 80,000: x 1538.99, 0.32 x - 181.7319 = 310.74 -> 311 a week.
    EXPECT_EQ(r.taxOnTaxableIncome, 16172);
    EXPECT_EQ(r.interest, 6000);
    EXPECT_EQ(r.dividend, 5000);                         // 5 % of 100,000
    // The credit is compared with a tolerance at 2,142.86, so it is rounded to cents, not the raw
    // 2,142.857....
    EXPECT_NEAR(r.frankingCredits, 2142.86, 1e-9);       // 5000 x 0.3 / 0.7
    EXPECT_EQ(r.propertyCashResult, -2000);              // 5000 - 1000 - 6000
    EXPECT_EQ(r.propertyAdjustedTax, 15340);             // 77,500: x 1490.99 -> 295 a week
    EXPECT_EQ(r.sharesCashResult, -1000);
    // The shares' adjusted tax is the tax on the grossed-up income less the franking credits,
    // which is why the shares' saving can exceed the property's.
    EXPECT_NEAR(r.sharesAdjustedTax, 16536 - 2142.86, 1e-9);  // 81,142.86: x 1560.99 -> 318 a week
    EXPECT_EQ(r.propertyTaxSaving, 832);
    EXPECT_NEAR(r.sharesTaxSaving, 1778.86, 1e-9);
    EXPECT_EQ(r.propertyAfterTax, -1168);                // 832 - 2000
    EXPECT_NEAR(r.sharesAfterTax, 778.86, 1e-9);         // 1778.86 - 1000
    EXPECT_TRUE(r.propertyCashLoss);
    EXPECT_TRUE(r.sharesCashLoss);
    EXPECT_TRUE(r.propertyAfterTaxLoss);
    EXPECT_FALSE(r.sharesAfterTaxLoss);
    EXPECT_FALSE(r.propertySavingNegative);
    EXPECT_FALSE(r.sharesSavingNegative);
    // Property captions read "Cash Loss" or "Cash Profit", and the shares' read only "Loss" or
    // "Profit".
    EXPECT_EQ(PropertyCashCaption(r), "Cash Loss");
    EXPECT_EQ(SharesCashCaption(r), "Loss");
    EXPECT_EQ(AfterTaxCaption(r.propertyAfterTaxLoss), "Loss after Tax");
    EXPECT_EQ(AfterTaxCaption(r.sharesAfterTaxLoss), "Profit after Tax");
    // The shown figure is the magnitude in whole dollars: -2000 shows 2000, and -1168.004 rounds
    // to 1168.
    EXPECT_EQ(PropertySharesShown(r.propertyCashResult), 2000);
    EXPECT_EQ(PropertySharesShown(-1168.004), 1168);
}

// With nothing borrowed and no property figures, both sides equal the plain tax. The saving must
// be +0, not -0, since its sign would otherwise flip the captions.
TEST(PropertySharesTest, NothingBorrowedChangesNothing) {
    PropertySharesCase shares;
    shares.taxYear = 2027;
    shares.taxableIncome = 80000;
    const PropertySharesResult r = CalculatePropertyShares(shares, Tables2027()).result;
    EXPECT_EQ(r.propertyCashResult, 0);
    EXPECT_EQ(r.sharesCashResult, 0);
    EXPECT_EQ(r.propertyAdjustedTax, r.taxOnTaxableIncome);
    EXPECT_EQ(r.sharesAdjustedTax, r.taxOnTaxableIncome);
    EXPECT_EQ(r.propertyTaxSaving, 0);
    EXPECT_EQ(r.sharesTaxSaving, 0);
    EXPECT_FALSE(std::signbit(r.propertyTaxSaving));
    EXPECT_EQ(PropertyCashCaption(r), "Cash Profit");
    EXPECT_EQ(SharesCashCaption(r), "Profit");
    EXPECT_FALSE(r.propertyAfterTaxLoss);
}

// While dividendTypedByUser is set, the typed dividend survives changes to the yield and to the
// amount borrowed. Once the flag is cleared, the dividend is the yield again: 9 % of 50,000 =
// 4,500.
TEST(PropertySharesTest, TypedDividendIsKeptUntilItIsZero) {
    PropertySharesCase shares = Example();
    shares.dividendIncome = 7000;
    shares.dividendTypedByUser = true;
    shares.yield = 9;
    EXPECT_EQ(CalculatePropertyShares(shares, Tables2027()).result.dividend, 7000);
    shares.amountBorrowed = 50000;
    EXPECT_EQ(CalculatePropertyShares(shares, Tables2027()).result.dividend, 7000);
    // Typing 0 clears the flag: the dividend follows the yield again.
    shares.dividendIncome = 0;
    shares.dividendTypedByUser = false;
    EXPECT_EQ(CalculatePropertyShares(shares, Tables2027()).result.dividend, 4500);
}

// Depreciation enters the property's taxable income but not its cash result. 5,200 a year lowers
// the weekly figure by exactly 100, which stays within the 32 % band.
TEST(PropertySharesTest, DepreciationLowersTheTaxNotTheCash) {
    PropertySharesCase shares = Example();
    shares.depreciation = 0;
    const PropertySharesResult without = CalculatePropertyShares(shares, Tables2027()).result;
    shares.depreciation = 5200;
    const PropertySharesResult with = CalculatePropertyShares(shares, Tables2027()).result;
    EXPECT_EQ(with.propertyCashResult, without.propertyCashResult);
    // 5,200 a year is 100 a week at 32 %.
    EXPECT_EQ(without.propertyAdjustedTax - with.propertyAdjustedTax, 32 * 52);
}

// The property loss exceeds the 10,000 income, and the negative taxable income is taxed 0, never
// negative. With both taxes 0 the saving is 0, so the after-tax result is the cash result.
TEST(PropertySharesTest, LossBeyondTheIncomeIsTaxedNothing) {
    PropertySharesCase shares = Example();
    shares.taxableIncome = 10000;
    shares.expenses = 30000;
    const PropertySharesResult r = CalculatePropertyShares(shares, Tables2027()).result;
    EXPECT_EQ(r.propertyAdjustedTax, 0);
    EXPECT_EQ(r.taxOnTaxableIncome, 0);  // 10,000: x 192.99, under the 362 of scale 2
    EXPECT_EQ(r.propertyAfterTax, r.propertyCashResult);
}

// Each row names a percentage field through a pointer to member, so one loop checks all four
// fields with their messages. 0 and 100 are accepted, and anything outside that range is reported.
TEST(PropertySharesTest, PercentagesOutOfRangeAreReportedWithTheirMessages) {
    struct Case {
        PropertySharesPercent percent;
        double PropertySharesCase::*member;
        const char* message;
        const char* field;
    };
    const Case cases[] = {
        {PropertySharesPercent::Yield, &PropertySharesCase::yield, "Yield must be betwenn 0% and 100%! Please Correct",
         "yield"},
        {PropertySharesPercent::InterestRate, &PropertySharesCase::interestRate,
         "Interest Rate must be betwenn 0% and 100%! Please Correct", "interestRate"},
        {PropertySharesPercent::PercentFranked, &PropertySharesCase::percentFranked,
         "Percentage Franked must be betwenn 0% and 100%! Please Correct", "percentFranked"},
        {PropertySharesPercent::FrankingTaxRate, &PropertySharesCase::frankingTaxRate,
         "Franking Tax Rate must be betwenn 0% and 100%! Please Correct", "frankingTaxRate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        for (double value : {0.0, 55.5, 100.0}) {
            PropertySharesCase shares;
            shares.*c.member = value;
            EXPECT_FALSE(PropertySharesRangeProblem(shares, c.percent).has_value());
        }
        for (double value : {-0.001, 100.001, -50.0}) {
            PropertySharesCase shares;
            shares.*c.member = value;
            const auto problem = PropertySharesRangeProblem(shares, c.percent);
            ASSERT_TRUE(problem.has_value());
            EXPECT_EQ(problem->message, c.message);
            EXPECT_EQ(problem->field, c.field);
            // Only reported: the calculation uses the value as typed.
            shares.taxYear = 2027;
            // A range problem is only a message: CalculatePropertyShares still runs on the typed
            // value and reports no problem of its own.
            EXPECT_FALSE(CalculatePropertyShares(shares, Tables2027()).problem.has_value());
        }
    }
}

// A 100 % franking rate would divide by zero in the gross-up, so the calculation returns a problem
// on frankingTaxRate and leaves the credits at 0.
TEST(PropertySharesTest, FullFrankingRateCannotGrossUp) {
    PropertySharesCase shares = Example();
    shares.frankingTaxRate = 100;
    const PropertySharesCalculation calculation = CalculatePropertyShares(shares, Tables2027());
    ASSERT_TRUE(calculation.problem.has_value());
    EXPECT_EQ(calculation.problem->field, "frankingTaxRate");
    EXPECT_EQ(calculation.problem->message,
              "Franking Tax Rate must be below 100% to work out the Franking Credits! Please Correct");
    EXPECT_EQ(calculation.result.frankingCredits, 0);
}

// CheckPropertyShares needs scale 2 of the year in the shipped coverage, and its message lists the
// covered years. A NaN amount is blamed on its field. Finite extremes pass the check, but their
// sum overflows during calculation, which then reports the overflow and leaves the cash result at
// 0.
TEST(PropertySharesTest, YearMustHaveScaleTwo) {
    const TaxScaleCoverage coverage = ReadTaxScaleCoverage(ShippedDataDir());
    PropertySharesCase shares = Example();
    EXPECT_FALSE(CheckPropertyShares(shares, coverage).has_value());
    shares.taxYear = 2018;  // scale 2 only is enough here
    EXPECT_FALSE(CheckPropertyShares(shares, coverage).has_value());
    shares.taxYear = 2015;
    const auto problem = CheckPropertyShares(shares, coverage);
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(problem->message,
              "There are no tax scales for the tax year ending 30 June 2015. Tax years covered: 2008 to 2011, 2013, "
              "2014, 2016 to 2027.");
    shares.taxYear = 2027;
    shares.expenses = std::nan("");
    EXPECT_EQ(CheckPropertyShares(shares, coverage)->field, "expenses");
    shares.propertyIncome = 1.7e308;
    shares.expenses = -1.7e308;
    EXPECT_FALSE(CheckPropertyShares(shares, coverage).has_value());
    const PropertySharesCalculation overflow = CalculatePropertyShares(shares, Tables2027());
    ASSERT_TRUE(overflow.problem.has_value());
    EXPECT_EQ(overflow.problem->message, "Amount too large to calculate");
    EXPECT_EQ(overflow.result.propertyCashResult, 0);
}

}  // namespace
}  // namespace kaltor

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "leasing/leasebuy.h"

namespace kaltor {
namespace {

using Rows = std::vector<std::vector<double>>;

std::vector<double> Columns(const LeaseBuyRow& row) {
    return {row.payment, row.interest, row.depreciation, row.taxDeduction,
            row.taxBenefit, row.netCashEffect, row.presentValue};
}

Rows AllRows(const LeaseBuySchedule& schedule) {
    Rows rows;
    for (const LeaseBuyRow& row : schedule.rows) rows.push_back(Columns(row));
    return rows;
}

std::vector<bool> ResidualMarks(const LeaseBuySchedule& schedule) {
    std::vector<bool> marks;
    for (const LeaseBuyRow& row : schedule.rows) marks.push_back(row.residual);
    return marks;
}

TEST(LeaseBuyDepreciationTest, ByYear) {
    struct Case {
        const char* source;
        double price, limit;
        double rate;
        DepreciationType type;
        int years;
        std::vector<double> expected;
    };
    const auto pc = DepreciationType::PrimeCost;
    const auto dv = DepreciationType::DiminishingValue;
    const Case cases[] = {
        {"worked example: prime cost 22 %, capped at the price", 10000, 0, 22, pc, 5, {2200, 2200, 2200, 2200, 1200}},
        {"worked example: diminishing value 22 %", 10000, 0, 22, dv, 5, {2200, 1716, 1338, 1044, 814}},
        {"net advantage to leasing, worked answer (wizedu.com): $400,000 straight line over 5 years", 400000, 0, 20,
         pc, 5,
         {80000, 80000, 80000, 80000, 80000}},
        {"broker example (jhbstnorwest.com.au, which finance): 25 % of $50,000, first year $12,500", 50000, 0, 25,
         dv, 1, {12500}},
        // 57466 x 25 % = 14366.50, half a dollar rounds up; the base stays at the limit.
        {"prime cost on a base held at the limit", 80000, 57466, 25, pc, 2, {14367, 14367}},
        // 25000 x 30 % = 7500; the written-down 22500 is below the limit: 6750; then 15750 x 30 % = 4725.
        {"diminishing value from the limit down", 30000, 25000, 30, dv, 3, {7500, 6750, 4725}},
        {"no rate", 10000, 0, 0, dv, 2, {0, 0}},
        {"all in the first year", 10000, 0, 100, pc, 3, {10000, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(LeaseBuyDepreciation(c.price, c.limit, c.rate, c.type, c.years), c.expected);
    }
}

// The payment that the initial payment, the periodic payments and the residual together
// repay, found by summing the discount factors payment by payment.
double PaymentBySummation(double price, double initial, double residual, double rate, int m, int term,
                          bool advance) {
    const double i = rate / 100 / m;
    const int count = term * m - (initial > 0 ? 1 : 0);
    double factors = 0;
    for (int k = 0; k < count; ++k) factors += std::pow(1 + i, -(advance ? k : k + 1));
    const double p = (price - initial - residual * std::pow(1 + i, -count)) / factors;
    return std::floor(p * 100 + 0.5) / 100;
}

TEST(LeaseBuyPaymentTest, PeriodicPayment) {
    const auto advance = LeaseBuyPaymentType::Advance;
    const auto arrears = LeaseBuyPaymentType::Arrears;
    // Broker example (jhbstnorwest.com.au, "which finance"): $55,000 at 9.5 % over 36
    // months in advance with a $25,000 residual costs $1,150 a month (the page's figure,
    // rounded to the dollar).
    const double broker = LeaseBuyPeriodicPayment(55000, 0, 25000, 9.5, 12, 3, advance);
    EXPECT_DOUBLE_EQ(broker, 1149.80);
    EXPECT_EQ(std::round(broker), 1150);

    struct Case {
        double price, initial, residual, rate;
        int m, term;
        bool advance;
    };
    const Case cases[] = {
        {12000, 0, 3000, 10, 2, 3, false}, {12000, 2000, 0, 12, 2, 3, false}, {30000, 3000, 0, 8, 4, 2, true},
        {30000, 0, 6000, 9, 4, 2, true},   {250000, 0, 0, 7.25, 52, 50, false}, {5000, 500, 1000, 15, 1, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        EXPECT_DOUBLE_EQ(LeaseBuyPeriodicPayment(c.price, c.initial, c.residual, c.rate, c.m, c.term,
                                                 c.advance ? advance : arrears),
                         PaymentBySummation(c.price, c.initial, c.residual, c.rate, c.m, c.term, c.advance));
    }

    EXPECT_EQ(LeaseBuyPeriodicPayment(10000, 0, 0, 0, 12, 5, advance), 0);   // no rate, no payment
    EXPECT_EQ(LeaseBuyPeriodicPayment(10000, 0, 0, -3, 12, 5, advance), 0);
    // One payment in all, and the initial payment is it: nothing periodic is left.
    EXPECT_EQ(LeaseBuyPeriodicPayment(10000, 2000, 0, 10, 1, 1, advance), 0);
    EXPECT_EQ(LeaseBuyPeriodicPayment(10000, 2000, 0, 10, 1, 1, arrears), 0);
}

TEST(LeaseBuyRateOfReturnTest, FromTheTotalPresentValue) {
    // The nominal annual rate at which V grows to P over n periods, m a year, worked out here.
    const auto expected = [](double price, double total, int n, int m) {
        return std::floor((std::pow(price / total, 1.0 / n) - 1) * 100 * m * 100 + 0.5) / 100;
    };
    EXPECT_EQ(LeaseBuyRateOfReturn(10000, 10000, 12, 12), 0.0);
    struct Case {
        double price, total;
        int n, m;
    };
    const Case cases[] = {{12000, 11619, 6, 2}, {12000, 13870, 6, 2}, {250000, 1, 2600, 52}, {55000, 48000, 36, 12}};
    for (const Case& c : cases) {
        const auto rate = LeaseBuyRateOfReturn(c.price, c.total, c.n, c.m);
        ASSERT_TRUE(rate) << c.total;
        EXPECT_DOUBLE_EQ(*rate, expected(c.price, c.total, c.n, c.m)) << c.total;
    }
    EXPECT_GT(*LeaseBuyRateOfReturn(12000, 11619, 6, 2), 0);  // a total below the price
    EXPECT_LT(*LeaseBuyRateOfReturn(12000, 13870, 6, 2), 0);  // above it

    // No logarithm of a total that is not positive: "N/A", never a NaN or an infinity.
    EXPECT_EQ(LeaseBuyRateOfReturn(12000, 0, 6, 2), std::nullopt);
    EXPECT_EQ(LeaseBuyRateOfReturn(12000, -500, 6, 2), std::nullopt);
    EXPECT_EQ(LeaseBuyRateOfReturn(-12000, 500, 6, 2), std::nullopt);
    EXPECT_EQ(LeaseBuyRateOfReturn(12000, HUGE_VAL, 6, 2), std::nullopt);
    EXPECT_EQ(LeaseBuyRateOfReturn(0, 500, 6, 2), 0.0);

    EXPECT_EQ(LeaseBuyRateText(std::nullopt), "N/A");
    EXPECT_EQ(LeaseBuyRateText(7.8), "7.8");
    EXPECT_EQ(LeaseBuyRateText(-2.05), "-2.05");
}

TEST(LeaseBuyBestTest, LowestPositiveTotalFromCash) {
    struct Case {
        double cash, lease, hp;
        LeaseBuyOption best;
    };
    const Case cases[] = {
        {11619, 9539, 9707, LeaseBuyOption::Lease},
        {9000, 9539, 9707, LeaseBuyOption::Cash},
        {11619, 9707, 9539, LeaseBuyOption::HirePurchase},
        {9539, 9539, 9539, LeaseBuyOption::Cash},   // only a strictly lower total replaces cash
        {9600, 9539, 9539, LeaseBuyOption::Lease},  // and the lease
        {11619, -200, 9707, LeaseBuyOption::HirePurchase},
        {11619, 0, -1, LeaseBuyOption::Cash},
        {0, 9539, 9707, LeaseBuyOption::None},      // no candidate without a positive cash total
        {-5, 9539, 9707, LeaseBuyOption::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BestLeaseBuyOption(c.cash, c.lease, c.hp), c.best) << c.cash << " " << c.lease << " " << c.hp;
    }
    EXPECT_EQ(LeaseBuyOptionKey(LeaseBuyOption::Cash), "cash");
    EXPECT_EQ(LeaseBuyOptionKey(LeaseBuyOption::Lease), "lease");
    EXPECT_EQ(LeaseBuyOptionKey(LeaseBuyOption::HirePurchase), "hp");
    EXPECT_EQ(LeaseBuyOptionKey(LeaseBuyOption::None), "none");
}

// Three years, two payments a year in arrears; a lease with a residual, hire purchase
// with an initial payment, actuarial interest.
LeaseBuyCase VanCase() {
    LeaseBuyCase c;
    c.title = "Delivery van";
    c.purchasePrice = 12000;
    c.pvRate = 8;
    c.taxRate = 30;
    c.opportunityCost = 6;
    c.termYears = 3;
    c.paymentsPerYear = 2;
    c.paymentType = LeaseBuyPaymentType::Arrears;
    c.cashDepRate = 25;
    c.cashDepType = DepreciationType::DiminishingValue;
    c.leaseRate = 10;
    c.leaseResidual = 3000;
    c.hpInitial = 2000;
    c.hpRate = 12;
    c.hpDepRate = 20;
    c.hpDepType = DepreciationType::PrimeCost;
    return c;
}

// Two years, four payments a year in advance, a depreciation limit; a lease with an
// initial payment, hire purchase with a residual, Rule of 78 interest.
LeaseBuyCase TruckCase() {
    LeaseBuyCase c;
    c.purchasePrice = 30000;
    c.pvRate = 5;
    c.depreciationLimit = 25000;
    c.taxRate = 40;
    c.opportunityCost = 4;
    c.termYears = 2;
    c.paymentsPerYear = 4;
    c.paymentType = LeaseBuyPaymentType::Advance;
    c.hpRuleOf78 = true;
    c.cashDepRate = 30;
    c.leaseInitial = 3000;
    c.leaseRate = 8;
    c.hpRate = 9;
    c.hpDepRate = 30;
    c.hpResidual = 6000;
    return c;
}

// The schedules below were worked through by hand, year by year, from the rules of each
// option; the comments show the steps that are easy to get wrong.
TEST(LeaseBuyScheduleTest, VanCase) {
    const auto result = CalculateLeaseBuy(VanCase());
    ASSERT_TRUE(result);

    // Forgone interest 70 % x 12000 x 6 % = 504. Depreciation 3000, 2250, 1687.50 -> 1688.
    // Benefits a year late at 30 %; present values at 8 %: -396 / 1.08^2 = -339.51 -> -340.
    EXPECT_EQ(AllRows(result->cash), (Rows{{12000, 0, 0, 0, 0, 12000, 12000},
                                           {0, 504, 3000, 3000, 0, 504, 467},
                                           {0, 504, 2250, 2250, 900, -396, -340},
                                           {0, 504, 1688, 1688, 675, -171, -136},
                                           {0, 0, 0, 0, 506, -506, -372}}));
    EXPECT_EQ(Columns(result->cash.totals), (std::vector<double>{12000, 1512, 6938, 6938, 2081, 11431, 11619}));
    EXPECT_EQ(result->cash.rateOfReturn, 1.08);

    // 5 % a half-year, 6 payments in arrears: (12000 - 3000 x 1.05^-6) / 5.0757 = 1923.16.
    // The residual row is discounted over T years, the closing row over T + 1.
    EXPECT_EQ(result->lease.periodicPayment, 1923.16);
    EXPECT_EQ(AllRows(result->lease), (Rows{{3846, 0, 0, 3846, 0, 3846, 3561},
                                            {3846, 0, 0, 3846, 1154, 2692, 2308},
                                            {3846, 0, 0, 3846, 1154, 2692, 2137},
                                            {3000, 0, 0, 0, 0, 3000, 2381},
                                            {0, 0, 0, 0, 1154, -1154, -848}}));
    EXPECT_EQ(ResidualMarks(result->lease), (std::vector<bool>{false, false, false, true, false}));
    EXPECT_EQ(Columns(result->lease.totals), (std::vector<double>{14538, 0, 0, 11538, 3462, 11076, 9539}));
    EXPECT_EQ(result->lease.rateOfReturn, 7.8);

    // 10000 after the initial payment over 5 half-years at 6 %: 2373.96. Year 1 pays the
    // initial payment and one instalment: 4374. Interest 600 + 493.56 = 1093.56 -> 1094.
    EXPECT_EQ(result->hirePurchase.periodicPayment, 2373.96);
    EXPECT_EQ(AllRows(result->hirePurchase), (Rows{{4374, 1094, 2400, 3494, 0, 4374, 4050},
                                                   {4748, 642, 2400, 3042, 1048, 3700, 3172},
                                                   {4748, 134, 2400, 2534, 913, 3835, 3044},
                                                   {0, 0, 0, 0, 760, -760, -559}}));
    EXPECT_EQ(Columns(result->hirePurchase.totals), (std::vector<double>{13870, 1870, 7200, 9070, 2721, 11149, 9707}));
    EXPECT_EQ(result->hirePurchase.rateOfReturn, 7.2);

    EXPECT_EQ(result->best, LeaseBuyOption::Lease);
    EXPECT_EQ(result->cashPresentValue(), 11619);
    EXPECT_EQ(result->leasePresentValue(), 9539);
    EXPECT_EQ(result->hpPresentValue(), 9707);
    EXPECT_EQ(result->cashRateOfReturn(), 1.08);
    EXPECT_EQ(result->leaseRateOfReturn(), 7.8);
    EXPECT_EQ(result->hpRateOfReturn(), 7.2);
}

TEST(LeaseBuyScheduleTest, TruckCase) {
    const auto result = CalculateLeaseBuy(TruckCase());
    ASSERT_TRUE(result);

    // The base is held at the 25000 limit: 7500, then 30 % of 22500 = 6750.
    EXPECT_EQ(AllRows(result->cash), (Rows{{30000, 0, 0, 0, 0, 30000, 30000},
                                           {0, 720, 7500, 7500, 0, 720, 686},
                                           {0, 720, 6750, 6750, 3000, -2280, -2068},
                                           {0, 0, 0, 0, 2700, -2700, -2332}}));
    EXPECT_EQ(result->cash.rateOfReturn, 6.66);

    // The initial payment stands for the first of 8 payments: 7 in advance at 2 % a quarter.
    // Year 1: 3 x 4090.02 + 3000 = 15270.06 -> 15270. The second year's rentals earn their
    // benefit a year later like the first year's: 40 % of 16360 = 6544.
    EXPECT_EQ(result->lease.periodicPayment, 4090.02);
    EXPECT_EQ(AllRows(result->lease), (Rows{{15270, 0, 0, 15270, 0, 15270, 14543},
                                            {16360, 0, 0, 16360, 6108, 10252, 9299},
                                            {0, 0, 0, 0, 6544, -6544, -5653}}));
    EXPECT_EQ(result->lease.rateOfReturn, 25.82);

    // Charges 8 x 3370.79 - 30000 + 6000 = 2966.32, by the sum of the digits 1..8 = 36:
    // year 1 takes (8 + 7 + 6 + 5) / 36 = 2142.34, year 2 the rest, 823.98.
    EXPECT_EQ(result->hirePurchase.periodicPayment, 3370.79);
    EXPECT_EQ(AllRows(result->hirePurchase), (Rows{{13483, 2142, 7500, 9642, 0, 13483, 12841},
                                                   {13483, 824, 6750, 7574, 3857, 9626, 8731},
                                                   {6000, 0, 0, 0, 0, 6000, 5183},
                                                   {0, 0, 0, 0, 3030, -3030, -2617}}));
    EXPECT_EQ(ResidualMarks(result->hirePurchase), (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(result->hirePurchase.rateOfReturn, 11.02);

    EXPECT_EQ(result->best, LeaseBuyOption::Lease);
}

TEST(LeaseBuyScheduleTest, HirePurchaseInterest) {
    const auto advance = LeaseBuyPaymentType::Advance;
    const auto arrears = LeaseBuyPaymentType::Arrears;
    // Actuarially in advance the first period runs free of interest and the last year
    // takes one more period: 1200 at 1 % a month, 12 payments of 105.56 in advance leave
    // 1094.44 after the first, then 10.94, 10.00, 9.04, ... 1.05 of interest, 66.76 in all
    // (against 12 x 105.56 - 1200 = 66.72 of charges).
    EXPECT_EQ(HirePurchaseInterestByYear(1200, 0, 0, 105.56, 12, 12, 1, advance, false), (std::vector<double>{67}));
    // Rule of 78 over 12 instalments of 100 on 1100: charges 100 split 12/78, 11/78, ...:
    // the first six months (12 + 11 + 10 + 9 + 8 + 7) / 78 = 73.08 -> 73, the rest 26.92 -> 27.
    EXPECT_EQ(HirePurchaseInterestByYear(1100, 0, 0, 100, 10, 6, 2, arrears, true), (std::vector<double>{73, 27}));
    // No rate: no payment and no interest by either method.
    EXPECT_EQ(HirePurchaseInterestByYear(12000, 0, 0, 0, 0, 12, 2, arrears, true), (std::vector<double>{0, 0}));
    EXPECT_EQ(HirePurchaseInterestByYear(12000, 0, 0, 0, 0, 12, 2, arrears, false), (std::vector<double>{0, 0}));
}

TEST(LeaseBuyScheduleTest, WorkedExamples) {
    LeaseBuyCase plain;
    plain.purchasePrice = 10000;
    plain.taxRate = 0;
    plain.termYears = 1;
    const auto result = CalculateLeaseBuy(plain);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->cash.totals.presentValue, 10000);
    EXPECT_EQ(result->cash.rateOfReturn, 0.0);
    EXPECT_EQ(result->cash.rows.size(), 3u);  // years 0, 1 and 2

    LeaseBuyCase withResidual = VanCase();
    withResidual.termYears = 4;
    const auto four = CalculateLeaseBuy(withResidual);
    ASSERT_TRUE(four);
    EXPECT_EQ(four->lease.rows.size(), 6u);  // T + 2 rows
    EXPECT_TRUE(four->lease.rows[4].residual);
    EXPECT_EQ(four->hirePurchase.rows.size(), 5u);  // no residual on the hire purchase
}

TEST(LeaseBuyScheduleTest, OneYearLeaseGetsItsTaxBenefit) {
    LeaseBuyCase c = VanCase();
    c.termYears = 1;
    c.paymentsPerYear = 12;
    c.leaseResidual = 0;
    const auto result = CalculateLeaseBuy(c);
    ASSERT_TRUE(result);
    const LeaseBuyRow& year1 = result->lease.rows[0];
    const LeaseBuyRow& closing = result->lease.rows[1];
    // 12 payments of 1054.99 (12000 at 10/12 % a month in arrears) = 12659.88 -> 12660.
    EXPECT_EQ(year1.taxDeduction, 12660);
    EXPECT_EQ(closing.taxBenefit, 3798);  // 30 % of 12660
}

TEST(LeaseBuyScheduleTest, PaymentsPerYearAndTermRange) {
    LeaseBuyCase c = VanCase();
    c.paymentsPerYear = 0;
    const auto zero = CalculateLeaseBuy(c);
    ASSERT_TRUE(zero);
    EXPECT_EQ(zero->paymentsPerYear, 1);  // 0 is taken as 1
    NormaliseLeaseBuy(c);
    EXPECT_EQ(c.paymentsPerYear, 1);

    for (short term : {short{0}, short{-1}, short{51}}) {
        LeaseBuyCase bad = VanCase();
        bad.termYears = term;
        EXPECT_FALSE(CalculateLeaseBuy(bad)) << term;
    }
    for (short m : {short{-1}, short{53}}) {
        LeaseBuyCase bad = VanCase();
        bad.paymentsPerYear = m;
        EXPECT_FALSE(CalculateLeaseBuy(bad)) << m;
    }

    LeaseBuyCase longest = VanCase();
    longest.termYears = 50;
    longest.paymentsPerYear = 52;
    longest.hpRuleOf78 = true;
    const auto fifty = CalculateLeaseBuy(longest);
    ASSERT_TRUE(fifty);
    EXPECT_EQ(fifty->cash.rows.size(), 52u);
    EXPECT_EQ(fifty->lease.rows.size(), 52u);
    double interest = 0;
    for (const LeaseBuyRow& row : fifty->hirePurchase.rows) interest += row.interest;
    // Rule of 78 spreads all the charges: p x 2599 - 12000 + 2000 (each year rounded).
    EXPECT_NEAR(interest, fifty->hirePurchase.periodicPayment * 2599 - 10000, 26);
}

TEST(LeaseBuyCheckTest, RangeMessages) {
    struct Case {
        const char* name;
        void (*change)(LeaseBuyCase&);
        const char* message;
        const char* field;
    };
    const Case cases[] = {
        {"term 51", [](LeaseBuyCase& c) { c.termYears = 51; }, "Term must not be more than 50 years", "termYears"},
        {"term 0", [](LeaseBuyCase& c) { c.termYears = 0; }, "Term must be at least one year", "termYears"},
        {"term -2", [](LeaseBuyCase& c) { c.termYears = -2; }, "Term must be at least one year", "termYears"},
        {"53 payments", [](LeaseBuyCase& c) { c.paymentsPerYear = 53; },
         "There must be at least one payment per year", "paymentsPerYear"},
        {"-1 payments", [](LeaseBuyCase& c) { c.paymentsPerYear = -1; },
         "There must be at least one payment per year", "paymentsPerYear"},
        {"tax rate", [](LeaseBuyCase& c) { c.taxRate = 100.5f; },
         "Rate must be not be less than 0% or greater then 100%", "taxRate"},
        {"cash depreciation", [](LeaseBuyCase& c) { c.cashDepRate = -1; },
         "Rate must be not be less than 0% or greater then 100%", "cashDepRate"},
        {"hire purchase depreciation", [](LeaseBuyCase& c) { c.hpDepRate = 101; },
         "Rate must be not be less than 0% or greater then 100%", "hpDepRate"},
        {"present value rate", [](LeaseBuyCase& c) { c.pvRate = -0.01; },
         "Rate must be not be less than 0% or greater then 100%", "pvRate"},
        {"opportunity cost", [](LeaseBuyCase& c) { c.opportunityCost = 250; },
         "Rate must be not be less than 0% or greater then 100%", "opportunityCost"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LeaseBuyCase leaseBuy = VanCase();
        c.change(leaseBuy);
        EXPECT_EQ(CheckLeaseBuy(leaseBuy), (LeasingProblem{c.message, c.field}));
    }

    LeaseBuyCase edges = VanCase();
    edges.termYears = 50;
    edges.paymentsPerYear = 52;
    edges.taxRate = 100;
    edges.pvRate = 0;
    edges.opportunityCost = 100;
    edges.cashDepRate = 0;
    edges.hpDepRate = 100;
    // Interest rates have no range: a negative one only gives no payment.
    edges.leaseRate = -5;
    edges.hpRate = 150;
    EXPECT_EQ(CheckLeaseBuy(edges), std::nullopt);
    edges.paymentsPerYear = 0;  // taken as 1
    EXPECT_EQ(CheckLeaseBuy(edges), std::nullopt);

    // Several faults: the first box in the order of the window.
    LeaseBuyCase several = VanCase();
    several.hpDepRate = -1;
    several.termYears = 0;
    several.pvRate = 120;
    EXPECT_EQ(CheckLeaseBuy(several)->field, "pvRate");
    several.pvRate = 8;
    EXPECT_EQ(CheckLeaseBuy(several)->field, "termYears");

    EXPECT_EQ(CheckLeaseBuyTermTyped(50), std::nullopt);
    EXPECT_EQ(CheckLeaseBuyTermTyped(51), (LeasingProblem{"Term must not be more than 50 years", "termYears"}));
    // Leaving the box, any term outside 1 to 50 gets the "at least one year" message.
    LeaseBuyCase longTerm = VanCase();
    longTerm.termYears = 60;
    EXPECT_EQ(CheckLeaseBuyField(longTerm, "termYears")->message, "Term must be at least one year");
    EXPECT_EQ(CheckLeaseBuyField(longTerm, "title"), std::nullopt);
}

TEST(LeaseBuyCaseTest, NormaliseTrimsTheTitle) {
    LeaseBuyCase c;
    c.title = "  Photocopier  ";
    NormaliseLeaseBuy(c);
    EXPECT_EQ(c.title, "Photocopier");
    c.title = std::string(90, 'x');
    NormaliseLeaseBuy(c);
    EXPECT_EQ(c.title.size(), 80u);
}

}  // namespace
}  // namespace kaltor

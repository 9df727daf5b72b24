/*
 * Tests the sale of a leased car. CalculateLeasedCarSale turns one case into the deemed cost, the
 * termination value, two day counts, the notional depreciation, the actual profit, the deductible
 * lease charges and the assessable profit, which is the least of the last three. The table tests
 * start from ExampleSale and change one field through a plain function pointer, so each expected
 * figure differs from the worked example only by that change. CheckLeasedCarSale reports the first
 * problem in a fixed order of checks, and a case it rejects also gets no calculation and no report
 * body. NormaliseLeasedCarSaleDates rewrites dates typed in short forms, and LeasedCarSaleReport
 * prints the inputs and then the audit trail.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "leasing/leasedcarsale.h"
#include "leasing/leasedcarsalereport.h"
#include "reportrun.h"

namespace kaltor {
namespace {

// Every date in these tests is written day first, so each call reads dates with these settings.
const DateSettings kDayFirst = DateSettingsFor('d');

// The worked example of the sale: a $60,000 car under the 2010-11 limit, leased for three
// years, bought from the lessor for $20,000 and sold for $25,000.
LeasedCarSaleCase ExampleSale() {
    // The lease and the lessor's ownership span the same days, so no share of the depreciation is
    // cut off, and the transfer falls on the lease end, which is the earliest day the checks
    // accept.
    LeasedCarSaleCase sale;
    sale.heading = "Sedan ABC-123";
    sale.originalCost = 60000;
    // The limit is given here and used as it stands; the deemed cost is the lesser of this limit
    // and the original cost.
    sale.luxuryLimit = 57009;
    sale.costFromLessor = 20000;
    sale.lessorAcquired = "01/07/2010";
    sale.leaseStart = "01/07/2010";
    sale.leaseEnd = "30/06/2013";
    sale.transferDate = "30/06/2013";
    sale.salesPrice = 25000;
    sale.capitalExpenditure = 0;
    sale.paymentCount = 36;
    sale.payment = 1500;
    sale.businessUse = 80;
    return sale;
}

TEST(LeasedCarSaleTest, WorkedExample) {
    const auto r = CalculateLeasedCarSale(ExampleSale(), kDayFirst);
    ASSERT_TRUE(r);
    // 36 x 1500 = 54000, and 80 % business use of that is the 43200 of deductible charges.
    EXPECT_EQ(r->totalLeasePayments, 54000);
    // The 25000 sale price less the 20000 paid to the lessor, with no capital expenditure.
    EXPECT_EQ(r->actualProfit, 5000);
    EXPECT_EQ(r->deductibleLeaseCharges, 43200);
    // The limit of 57009 is below the 60000 cost, so the limit is the deemed cost.
    EXPECT_EQ(r->deemedCost, 57009);
    // 20000 x 57009 / 60000 = 19003 exactly, so the double comparison holds without any rounding.
    EXPECT_DOUBLE_EQ(r->terminationValue, 19003);
    // Days are counted with both ends included (a one-day lease counts 1), so three years that
    // hold one leap day give 1096.
    EXPECT_EQ(r->leaseDays, 1096);
    EXPECT_EQ(r->lessorDays, 1096);
    // 57009 - 19003 = 38006, with no scaling, because the lease took every day the lessor owned
    // the car.
    EXPECT_EQ(r->notionalDepreciation, 38006.00);
    // The least of 38006, 5000 and 43200.
    EXPECT_EQ(r->assessableProfit, 5000.00);
    // Amounts are shown whole, with thousands separators.
    EXPECT_EQ(AssessableProfitText(r->assessableProfit), "5,000");
    EXPECT_EQ(LeasedCarSaleAmountText(r->notionalDepreciation), "38,006");
}

// Each row sets one field through a capture-less lambda, which converts to the function pointer.
// The assessable value is std::nullopt where the actual profit is negative, because there is then
// no assessable profit at all.
TEST(LeasedCarSaleTest, Amounts) {
    struct Case {
        const char* name;
        void (*change)(LeasedCarSaleCase&);
        double deemedCost, terminationValue, notionalDepreciation;
        std::optional<double> assessable;
    };
    // The termination value is the lessor's cost scaled by the deemed cost over the original cost,
    // and the notional depreciation is the deemed cost less that value. With an original cost of
    // 0, all three come out as 0.
    const Case cases[] = {
        // ATO TD 2015/16: Laura's $60,000 car of July 2015 has its cost reduced to $57,466.
        {"TD 2015/16 limit", [](LeasedCarSaleCase& s) { s.luxuryLimit = 57466; }, 57466,
         20000.0 * 57466 / 60000, 57466 - 20000.0 * 57466 / 60000, 5000},
        // ATO TD 2003/18: a $65,009 car of July 2003 is depreciated on $57,009.
        {"TD 2003/18 limit", [](LeasedCarSaleCase& s) { s.originalCost = 65009; }, 57009,
         20000.0 * 57009 / 65009, 57009 - 20000.0 * 57009 / 65009, 5000},
        {"cost below the limit", [](LeasedCarSaleCase& s) { s.luxuryLimit = 69674; }, 60000, 20000, 40000, 5000},
        // The lessor owned the car from 01/01/2010, 1277 days to the lease end, of which the
        // lease took 1096 (s 20-120: depreciation over the lease period only):
        // 38006 x 1096 / 1277 = 41654576 / 1277 = 32619.09.
        {"lessor owned the car before the lease", [](LeasedCarSaleCase& s) { s.lessorAcquired = "01/01/2010"; },
         57009, 19003, 32619.09, 5000},
        {"no original cost", [](LeasedCarSaleCase& s) { s.originalCost = 0; }, 0, 0, 0, 0},
        {"sold below the lessor's cost", [](LeasedCarSaleCase& s) { s.salesPrice = 19000; }, 57009, 19003, 38006,
         std::nullopt},
        {"capital expenditure eats the profit", [](LeasedCarSaleCase& s) { s.capitalExpenditure = 6000; }, 57009,
         19003, 38006, std::nullopt},
        {"charges the least", [](LeasedCarSaleCase& s) { s.businessUse = 5; }, 57009, 19003, 38006, 2700},
        {"no payments", [](LeasedCarSaleCase& s) { s.paymentCount = 0; }, 57009, 19003, 38006, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LeasedCarSaleCase sale = ExampleSale();
        c.change(sale);
        const auto r = CalculateLeasedCarSale(sale, kDayFirst);
        ASSERT_TRUE(r);
        // The deemed cost is one of the two inputs taken whole, so it compares exactly. Each row
        // writes the termination value as the same expression the code computes, so DOUBLE_EQ is
        // enough for it.
        EXPECT_EQ(r->deemedCost, c.deemedCost);
        EXPECT_DOUBLE_EQ(r->terminationValue, c.terminationValue);
        // The rows give depreciation to the cent, such as 32619.09 for 32619.094..., so half a
        // cent of difference is allowed.
        EXPECT_NEAR(r->notionalDepreciation, c.notionalDepreciation, 0.005);
        // This compares optionals: nullopt matches only a missing profit, so an expected 0, as
        // with no payments, must be a real zero.
        EXPECT_EQ(r->assessableProfit, c.assessable);
    }
}

// Each row expects only the first problem, in this order: lease start, lessor acquisition, lease
// end and transfer must each read as dates. Then the end is checked against the start, the start
// against the acquisition, and the transfer against the end.
TEST(LeasedCarSaleTest, ChecksInTheirOrder) {
    struct Case {
        const char* name;
        void (*change)(LeasedCarSaleCase&);
        const char* message;
        const char* field;
    };
    const Case cases[] = {
        {"no lease start", [](LeasedCarSaleCase& s) { s.leaseStart = ""; }, "Invalid Lease Start Date", "leaseStart"},
        {"lease start and all else bad",
         [](LeasedCarSaleCase& s) { s.leaseStart = "31/02/2011", s.lessorAcquired = "x", s.transferDate = ""; },
         "Invalid Lease Start Date", "leaseStart"},
        {"lessor acquisition", [](LeasedCarSaleCase& s) { s.lessorAcquired = "1/13/2010"; },
         "Invalid Lessor Acquisition Date", "lessorAcquired"},
        {"lease end", [](LeasedCarSaleCase& s) { s.leaseEnd = "30-06-2013"; }, "Invalid Lease End Date", "leaseEnd"},
        {"transfer", [](LeasedCarSaleCase& s) { s.transferDate = "soon"; }, "Invalid Transfer Date", "transferDate"},
        {"end before start", [](LeasedCarSaleCase& s) { s.leaseEnd = "30/06/2010"; }, "Lease End Date before Start",
         "leaseEnd"},
        {"start before acquisition", [](LeasedCarSaleCase& s) { s.lessorAcquired = "02/07/2010"; },
         "Lease Start Date before Lessor Acquistion DAte", "lessorAcquired"},
        {"transfer the day before the end", [](LeasedCarSaleCase& s) { s.transferDate = "29/06/2013"; },
         "Lease Transfer Date before End Date", "transferDate"},
        // Both order faults: the end before the start is found first.
        {"two order faults",
         [](LeasedCarSaleCase& s) { s.leaseEnd = "30/06/2009", s.transferDate = "30/06/2009"; },
         "Lease End Date before Start", "leaseEnd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LeasedCarSaleCase sale = ExampleSale();
        c.change(sale);
        // LeasingProblem pairs the message with the field the fault belongs to. The extra
        // parentheses keep the braced initializer's comma out of the macro's arguments.
        EXPECT_EQ(CheckLeasedCarSale(sale, kDayFirst), (LeasingProblem{c.message, c.field}));
        // A case that fails its checks gives no result at all.
        EXPECT_FALSE(CalculateLeasedCarSale(sale, kDayFirst));
    }

    // Equal dates pass every test: a one-day lease, acquired, ended and transferred that day.
    LeasedCarSaleCase oneDay = ExampleSale();
    // Chained assignment sets all four dates to the same day.
    oneDay.lessorAcquired = oneDay.leaseStart = oneDay.leaseEnd = oneDay.transferDate = "15/03/2012";
    EXPECT_EQ(CheckLeasedCarSale(oneDay, kDayFirst), std::nullopt);
    const auto r = CalculateLeasedCarSale(oneDay, kDayFirst);
    ASSERT_TRUE(r);
    // Both counts include the first and the last day, so a single day counts 1, not 0.
    EXPECT_EQ(r->leaseDays, 1);
    EXPECT_EQ(r->lessorDays, 1);
}

// Six or eight digits without separators, and a one-digit day and month with a two-digit year, all
// read as dates; only the transfer date here cannot be read.
TEST(LeasedCarSaleTest, DatesAreReadAsTypedAndRewritten) {
    LeasedCarSaleCase sale = ExampleSale();
    sale.lessorAcquired = "010710";
    sale.leaseStart = "1/7/10";
    sale.leaseEnd = "30062013";
    sale.transferDate = "3006x";
    // The check names only the transfer date, so the other three short forms passed.
    EXPECT_EQ(CheckLeasedCarSale(sale, kDayFirst), (LeasingProblem{"Invalid Transfer Date", "transferDate"}));
    // Only dates that can be read are rewritten, into the dd/mm/yyyy form.
    NormaliseLeasedCarSaleDates(sale, kDayFirst);
    EXPECT_EQ(sale.lessorAcquired, "01/07/2010");
    EXPECT_EQ(sale.leaseStart, "01/07/2010");
    EXPECT_EQ(sale.leaseEnd, "30/06/2013");
    EXPECT_EQ(sale.transferDate, "3006x");  // left as typed for the message
    // Six digits read as day, month and a two-digit year, so the calculation can run.
    sale.transferDate = "300613";
    const auto r = CalculateLeasedCarSale(sale, kDayFirst);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->leaseDays, 1096);
}

// The lambda captures the case by value, so each report it builds works on its own copy of the
// caller's case.
testing::ReportRun Render(const LeasedCarSaleCase& sale) {
    return testing::RenderReport(kLeasedCarSaleReportMode, kLeasedCarSaleReportWidth,
                                 [sale] { return std::make_unique<LeasedCarSaleReport>(sale); });
}

TEST(LeasedCarSaleReportTest, WorkedExample) {
    LeasedCarSaleCase sale = ExampleSale();
    // Given in short form, this date must appear in the input section written out in full.
    sale.lessorAcquired = "1/7/10";  // the report shows the dates rewritten
    const testing::ReportRun run = Render(sale);
    EXPECT_TRUE(run.messages.empty());
    // 85 is the report's width, and the heading lines are centred on it.
    EXPECT_EQ(run.width, 85);
    EXPECT_EQ(run.heading, (std::vector<std::string>{CentredLine("SALE OF LEASED MOTOR VEHICLE REPORT", 85),
                                                     CentredLine("===================================", 85),
                                                     CentredLine("Calculated on 13/12/2026", 85), " ",
                                                     "INPUT INFORMATION", "================="}));
    // Rules sit under the amount column: 44 spaces, then 8 characters.
    const std::string rule(44, ' ');
    const std::vector<std::string> expected = {
        "Lease Details  - Sedan ABC-123",
        "Original Cost Price        -      60000",
        "Cost from Lessor           -      20000",
        "Capital Expenditure        -          -",
        "Final Sales Price          -      25000",
        "Applicable Luxury Limit    -      57009",
        "Number of Lease Payments   -  36    Each of $ 1500.00",
        "Date Lessor Acquired Car   - 01/07/2010",
        "Lease Start Date           - 01/07/2010",
        "Lease End Date             - 30/06/2013",
        "Date of Transfer to Lessee - 30/06/2013",
        "Business Use               -   80.00%",
        " ",
        "CALCULATION AUDIT TRAIL",
        "=======================",
        "Deemed Cost of Car...................... $     57009",
        "Termination Value....................... $     19003",
        "Number of Days in Lease Period...........       1096",
        "Number of Days Lessor Owned Car..........       1096",
        " ",
        "[A] Notional Depreciation............... $     38006",
        rule + "========",
        " ",
        "Sales Price of Motor Car................ $     25000",
        "Less: Cost from Lessor.................. $     20000",
        "Less: Capital Expenditure............... $         -",
        rule + "--------",
        "[B] Actual Profit on Sale............... $      5000",
        rule + "========",
        " ",
        "[C] Deductible Lease Charges Calculated",
        "     as ( 36 x 1500.00 x  80.00%)....... $     43200",
        " ",
        "     Assessable Profit.................. $      5000",
        rule + "========",
        "    (Being the minimum of [A], [B] and [C] above)",
    };
    EXPECT_EQ(run.body, expected);
}

// 18500 - 20000 gives a profit of -1500, so there is no assessable profit. Its amount reads N/A,
// and the closing line naming the minimum is left out.
TEST(LeasedCarSaleReportTest, NoAssessableProfitBelowTheLessorsCost) {
    LeasedCarSaleCase sale = ExampleSale();
    sale.salesPrice = 18500;
    const testing::ReportRun run = Render(sale);
    // The worked example's body has 36 lines; losing the last one gives 35, which keeps the
    // indices below in range.
    ASSERT_EQ(run.body.size(), 35u);  // no "(Being the minimum ..." line
    EXPECT_EQ(run.body[27], "[B] Actual Profit on Sale............... $     -1500");
    EXPECT_EQ(run.body[33], "     Assessable Profit.................. $       N/A");
    EXPECT_EQ(run.body[34], std::string(44, ' ') + "========");
    // The case passes its checks, so the optional result is present and may be dereferenced.
    EXPECT_EQ(AssessableProfitText(CalculateLeasedCarSale(sale, kDayFirst)->assessableProfit), "N/A");
}

// A transfer one day before the lease end fails the checks, so no body line is printed and the
// error is given as a message instead.
TEST(LeasedCarSaleReportTest, ACaseThatFailsItsChecksEndsTheReport) {
    LeasedCarSaleCase sale = ExampleSale();
    sale.transferDate = "29/06/2013";
    const testing::ReportRun run = Render(sale);
    EXPECT_TRUE(run.body.empty());
    EXPECT_FALSE(run.written) << "a report that ended in an error is not a written one";
    ASSERT_FALSE(run.messages.empty());
    EXPECT_NE(run.messages[0].text.find("An Error Has Occurred"), std::string::npos);
}

}  // namespace
}  // namespace kaltor

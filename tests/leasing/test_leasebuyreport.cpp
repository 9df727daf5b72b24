/*
 * Checks the text that LeaseBuyReport lays out for a lease-or-buy case, through the shared helper
 * that renders a report and returns its heading, body lines, messages, whole text and written
 * flag. Each test starts from the van case, changes a few fields, renders it and then compares
 * whole lines, picks out lines by their opening words, or searches the text. One test also calls
 * CalculateLeaseBuy directly, so that the rates and best option it returns can be matched against
 * what the report prints. The last test checks the row formatter on its own: a five-character
 * label, then 70 characters of value columns, 75 in all.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

#include "leasing/leasebuyreport.h"
#include "reportrun.h"
#include "shell/numbers.h"

namespace kaltor {
namespace {

// The factory lambda holds its own copy of the case, so the report it builds does not depend on
// the caller's variable.
testing::ReportRun Render(const LeaseBuyCase& leaseBuy) {
    return testing::RenderReport(kLeaseBuyReportMode, kLeaseBuyReportWidth,
                                 [leaseBuy] { return std::make_unique<LeaseBuyReport>(leaseBuy); });
}

// The title has spaces on both sides, and the Lines test expects the heading to show it trimmed as
// "Delivery van".
LeaseBuyCase VanCase() {
    LeaseBuyCase c;
    c.title = "  Delivery van ";
    c.purchasePrice = 12000;
    c.pvRate = 8;
    c.taxRate = 30;
    c.opportunityCost = 6;
    c.termYears = 3;
    c.paymentsPerYear = 2;
    c.paymentType = LeaseBuyPaymentType::Arrears;
    c.cashDepRate = 25;
    c.leaseRate = 10;
    c.leaseResidual = 3000;
    c.hpInitial = 2000;
    c.hpRate = 12;
    c.hpDepRate = 20;
    c.hpDepType = DepreciationType::PrimeCost;
    return c;
}

TEST(LeaseBuyReportTest, Lines) {
    const testing::ReportRun run = Render(VanCase());
    EXPECT_TRUE(run.messages.empty());
    // The heading is laid out at 85 characters, while the schedule rules below are 75 and body
    // lines are compared at their own lengths.
    EXPECT_EQ(run.width, 85);
    const std::string blank(85, ' ');
    // With no depreciation limit set, the heading prints N/A for it; HeadingVariants shows a set
    // limit printed as its number.
    EXPECT_EQ(run.heading, (std::vector<std::string>{
                               CentredLine("LEASE/BUY - PURCHASE COMPARISON REPORT", 85),
                               CentredLine("Printed on - 13/12/2026", 85),
                               blank,
                               CentredLine("Delivery van", 85),
                               blank,
                               "  Purchase Price          $12000        Term (Years)                 3",
                               "  Payments Per Year            2        Depreciation Limit         N/A",
                               "  Effective Tax Rate       30.00%       PV Infl/Disc Rate         8.00%",
                               blank,
                           }));
    // The lease table leaves interest and depreciation blank and labels its residual row "RV". It
    // prints "-" for the missing initial payment, while hire purchase shows $2000. The hire
    // purchase title names the actuarial method because hpRuleOf78 is not set.
    const std::string equals(75, '='), dashes(75, '-');
    const std::vector<std::string> expected = {
        "Cash Purchase  (Internal Rate of Return -   1.08%)",
        "-------------",
        "  Opportunity Cost      6.00%               Depreciation Rate        25.00%",
        " ",
        "                     Lost               Total       Tax  Net Cash   Present",
        "Yr      Payment  Interest    Deprec   Tax Ded   Benefit    Effect     Value",
        equals,
        "0         12000                                             12000     12000",
        "1                     504      3000      3000                 504       467",
        "2                     504      2250      2250       900      -396      -340",
        "3                     504      1688      1688       675      -171      -136",
        "4                                                   506      -506      -372",
        dashes,
        "TOTAL     12000      1512      6938      6938      2081     11431     11619",
        equals,
        " ",
        "Lease (Internal Rate of Return -   7.80%)",
        "-----",
        "  Interest Rate      10.000%               Balloon/Initial Payment       -",
        "  Periodic Payment $1923.16",
        "                                        Total       Tax  Net Cash   Present",
        "Yr       Rental                       Tax Ded   Benefit    Effect     Value",
        equals,
        "1          3846                          3846                3846      3561",
        "2          3846                          3846      1154      2692      2308",
        "3          3846                          3846      1154      2692      2137",
        "RV         3000                                              3000      2381",
        "4                                                  1154     -1154      -848",
        dashes,
        "TOTAL     14538                         11538      3462     11076      9539",
        equals,
        " ",
        "HP/Loan (Actuarial)(Internal Rate of Return -   7.20%)",
        "-----------------",
        "  Interest Rate      12.000%               Balloon/Initial Payment   $2000",
        "  Periodic Payment  $2373.96               Depreciation Rate        20.00%",
        " ",
        "                 Interest               Total       Tax  Net Cash   Present",
        "Yr      Payment Component    Deprec   Tax Ded   Benefit    Effect     Value",
        equals,
        "1          4374      1094      2400      3494                4374      4050",
        "2          4748       642      2400      3042      1048      3700      3172",
        "3          4748       134      2400      2534       913      3835      3044",
        "4                                                   760      -760      -559",
        dashes,
        "TOTAL     13870      1870      7200      9070      2721     11149      9707",
        equals,
    };
    EXPECT_EQ(run.body, expected);
}

TEST(LeaseBuyReportTest, HeadingVariants) {
    LeaseBuyCase c = VanCase();
    c.title = "   ";
    c.depreciationLimit = 57466;
    c.hpRuleOf78 = true;
    const testing::ReportRun run = Render(c);
    // No title: no title line and no blank line after it.
    ASSERT_EQ(run.heading.size(), 7u);
    // With the title and its following blank gone, the payments line moves from index 6 to 4, and
    // the set limit replaces N/A.
    EXPECT_EQ(run.heading[4], "  Payments Per Year            2        Depreciation Limit          57466");
    // Index 32 is the hire purchase title: 16 cash lines and 16 lease lines come before it. Rule
    // of 78 changes only the method name in the parentheses.
    EXPECT_EQ(run.body[32].substr(0, 20), "HP/Loan (Rule 78)(In");
}

// Over five years with a residual on both options, the RV row sits between year 5 and the closing
// year 6 and takes no year number of its own.
TEST(LeaseBuyReportTest, ResidualRowTakesNoYear) {
    LeaseBuyCase c = VanCase();
    c.termYears = 5;
    c.hpResidual = 1000;
    const testing::ReportRun run = Render(c);
    std::vector<std::string> leaseLabels, hpLabels;
    // The flags follow the section titles. Cash rows come before any title sets a flag, so they
    // are never collected.
    bool inLease = false, inHp = false;
    for (const std::string& line : run.body) {
        if (line.rfind("Lease (", 0) == 0) inLease = true;
        if (line.rfind("HP/Loan", 0) == 0) inLease = false, inHp = true;
        // First totals, rules and short lines such as titles are dropped, then headers and
        // parameter lines, which start with "Yr" or a space. What is left are the 75-character
        // schedule rows, whose first five characters are the label.
        if (line.rfind("TOTAL", 0) == 0 || line[0] == '=' || line[0] == '-' || line.size() < 75) continue;
        if (line.rfind("Yr", 0) == 0 || line[0] == ' ') continue;
        if (inLease) leaseLabels.push_back(line.substr(0, 5));
        if (inHp) hpLabels.push_back(line.substr(0, 5));
    }
    const std::vector<std::string> labels = {"1    ", "2    ", "3    ", "4    ", "5    ", "RV   ", "6    "};
    EXPECT_EQ(leaseLabels, labels);
    EXPECT_EQ(hpLabels, labels);
}

// A total present value that is not positive has no rate of return: the report says
// "N/A" and no byte of it reads as a NaN or an infinity.
TEST(LeaseBuyReportTest, RatesThatCannotBeWorkedOutAreNotAvailable) {
    struct Case {
        const char* name;
        double price;
        bool cashAvailable;
    };
    // Each price is expected to leave cash with no rate, so the report prints N/A for it and no
    // option is chosen as best.
    const Case cases[] = {
        {"negative price: every total is negative", -12000, false},
        {"no price: every total is 0", 0, false},
        {"a price beyond the sums of the schedule", DBL_MAX, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LeaseBuyCase leaseBuy = VanCase();
        leaseBuy.purchasePrice = c.price;
        const auto result = CalculateLeaseBuy(leaseBuy);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->cash.rateOfReturn.has_value(), c.cashAvailable);
        EXPECT_EQ(LeaseBuyRateText(result->cash.rateOfReturn), "N/A");
        EXPECT_EQ(result->best, LeaseBuyOption::None);

        const testing::ReportRun run = Render(leaseBuy);
        EXPECT_TRUE(run.messages.empty());
        EXPECT_EQ(run.body[0], "Cash Purchase  (Internal Rate of Return -     N/A)");
        // Lower-casing catches NaN or infinity in any letter case. The caption is cut out first
        // because "infl" itself contains "inf"; only its first occurrence is erased, and the
        // heading prints it once.
        std::string text = ToLower(run.text);
        const std::string caption = "pv infl/disc rate";
        ASSERT_NE(text.find(caption), std::string::npos);
        text.erase(text.find(caption), caption.size());
        EXPECT_EQ(text.find("nan"), std::string::npos);
        EXPECT_EQ(text.find("inf"), std::string::npos);
    }

    // With a negative price the lease total present value is negative too, so the lease title also
    // shows N/A, not only the cash title.
    LeaseBuyCase negative = VanCase();
    negative.purchasePrice = -12000;
    const auto result = CalculateLeaseBuy(negative);
    ASSERT_TRUE(result);
    EXPECT_LT(result->cash.totals.presentValue, 0);
    EXPECT_LT(result->lease.totals.presentValue, 0);
    EXPECT_FALSE(result->lease.rateOfReturn);
    const testing::ReportRun run = Render(negative);
    EXPECT_NE(std::find(run.body.begin(), run.body.end(), "Lease (Internal Rate of Return -     N/A)"), run.body.end());
}

// A rate below one per cent keeps its leading zero ("0.50%", never ".50%").
TEST(LeaseBuyReportTest, RatesBelowOnePercentKeepTheirLeadingZero) {
    LeaseBuyCase c = VanCase();
    c.taxRate = 0.5;
    c.pvRate = 0.75;
    c.opportunityCost = 0.25;
    c.cashDepRate = 0.5;
    c.leaseRate = 0.125;
    const testing::ReportRun run = Render(c);
    // Returns the first line that begins with the prefix, or an empty string, so a missing line
    // fails the comparison instead of breaking the test.
    const auto first = [](const std::vector<std::string>& lines, const std::string& start) {
        for (const std::string& line : lines)
            if (line.rfind(start, 0) == 0) return line;
        return std::string();
    };
    EXPECT_EQ(first(run.heading, "  Effective"),
              "  Effective Tax Rate        0.50%       PV Infl/Disc Rate         0.75%");
    EXPECT_EQ(first(run.body, "  Opportunity"),
              "  Opportunity Cost      0.25%               Depreciation Rate         0.50%");
    // Interest rates print with three decimals, so 0.125 shows in full.
    EXPECT_EQ(first(run.body, "  Interest Rate").substr(0, 28), "  Interest Rate       0.125%");
    // A rate that lost its zero would show as a space followed by a point, so no heading or body
    // line may contain " .".
    for (const std::string& line : run.heading) EXPECT_EQ(line.find(" ."), std::string::npos) << line;
    for (const std::string& line : run.body) EXPECT_EQ(line.find(" ."), std::string::npos) << line;
}

// A term of 0 is refused by CalculateLeaseBuy. The report then stops before any body line, is not
// marked written, and records an error message.
TEST(LeaseBuyReportTest, ACaseTheCalculationRefusesEndsTheReport) {
    LeaseBuyCase c = VanCase();
    c.termYears = 0;
    const testing::ReportRun run = Render(c);
    EXPECT_TRUE(run.body.empty());
    EXPECT_FALSE(run.written) << "a report that ended in an error is not a written one";
    ASSERT_EQ(run.messages.size(), 2u);  // the screen pass and the text pass
    EXPECT_NE(run.messages[0].text.find("An Error Has Occurred"), std::string::npos);
}

TEST(LeaseBuyReportTest, ScheduleLine) {
    LeaseBuyRow row;
    row.payment = 1234567;
    row.netCashEffect = -0.4;  // a value that rounds to nothing still prints its "-"
    // "TOTAL" fills the five-character label and the payment is right-aligned in ten ("
    // 1234567"). The four zero columns print as 40 blanks. -0.4 rounds to nothing but keeps its
    // sign, giving 9 blanks and "-", and the zero present value gives 10 blanks.
    EXPECT_EQ(LeaseBuyScheduleLine("TOTAL", row),
              "TOTAL   1234567" + std::string(40 + 9, ' ') + "-" + std::string(10, ' '));
    // An all-zero row prints only its label, "RV" padded to five, followed by 70 blanks.
    EXPECT_EQ(LeaseBuyScheduleLine("RV", LeaseBuyRow{}), "RV   " + std::string(70, ' '));
}

}  // namespace
}  // namespace kaltor

/*
 * Checks the loan repayments report: the page width, the heading block, the per-payment rows, the
 * year lines, the Resid/Adj line, the totals and the GST columns, for compound, simple and lease
 * loans. The fixture solves a loan for its instalment with LoanSolver, then runs LoanReportOf
 * through ReportDimensions and a ReportEngine, and reads every line back. Run sorts the lines by
 * their opening text into rows, year lines, Resid/Adj and TOTAL, and reads each amount from a
 * fixed 12-character column, so the checks can do arithmetic on the report. The report works on
 * its own copy of the loan, so the caller's typed instalment is left as it was.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "loans/loanreport.h"
#include "loans/loansolver.h"
#include "recordingplatform.h"
#include "shell/dates.h"
#include "shell/session.h"

namespace kaltor {
namespace {

// Rounds half up to whole cents. For example, 1.005 × 100 + 0.5 is floored to 100 or 101,
// depending on how the double stores 1.005.
double Cents(double v) { return std::floor(v * 100 + 0.5) / 100; }

// The amount in a fixed column of a report line: "-" is zero, a column of "#" is NaN.
double Amount(const std::string& line, std::size_t start, std::size_t width = 12) {
    // A line too short for the column, a blank field or a field holding '#' gives NaN, so any
    // arithmetic on a missing figure fails its check.
    if (line.size() < start + width) return std::nan("");
    std::string field = line.substr(start, width);
    field.erase(0, field.find_first_not_of(' '));
    field.erase(field.find_last_not_of(' ') + 1);
    // The report writes a zero amount as "-", so "-" reads back as 0.
    if (field == "-") return 0;
    if (field.empty() || field.find('#') != std::string::npos) return std::nan("");
    return std::stod(field);
}

// Column starts shared by the rows, year lines and totals.
constexpr std::size_t kPrincipalCol = 10, kInterestCol = 22, kCumulativeCol = 34, kOwingCol = 46,
                      kBalanceCol = 58, kAccountCol = 70, kGstCol = 82, kExGstCol = 94;

// One payment row as read back. first holds the six characters before the first amount column, and
// a column that could not be read holds NaN.
struct Row {
    std::string first;  // payment number or mm/yy
    double principal, interest, cumulative, owing, balance, account, gst, exGst;
};

struct Report {
    std::vector<std::string> heading;
    std::vector<std::string> lines;  // page-break records included
    std::vector<Row> rows;
    std::vector<std::string> yearLines;
    // For each year line, the number of rows that came before it. For example, {5, 17, 29, 30}
    // means the first year closed after row 5.
    std::vector<int> yearAfterRow;  // rows written before each year line
    std::string resid;
    std::string total;
    int pageBreaks = 0;

    double TotalPrincipal() const { return Amount(total, kPrincipalCol); }
    double TotalInterest() const { return Amount(total, kInterestCol); }
    double TotalGst() const { return Amount(total, kGstCol); }
    // The Resid/Adj label fills the line up to column 10, so its shown principal is read from
    // column 11 with width 11. Its interest and GST use the ordinary columns.
    double ResidShown() const { return Amount(resid, 11, 11); }
    double ResidAdj() const { return Amount(resid, kInterestCol); }
    double ResidGst() const { return Amount(resid, kGstCol); }
    // Adds up one column over all rows, chosen by a pointer to a Row member such as
    // &Row::interest.
    double SumRows(double Row::*column) const {
        double sum = 0;
        for (const Row& r : rows) sum += r.*column;
        return sum;
    }
};

// rfind from position 0 can only match at the start, so this tests for a prefix.
bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

class LoanReportTest : public ::testing::Test {
protected:
    SessionState session;
    RecordingPlatform platform;
    LoanCase loan;

    // Day-first dates are needed so the report can read the typed first payment dates as day,
    // month, year.
    void SetUp() override {
        session.sessionDate = "01/07/2024";
        session.dates = DateSettingsFor('d');
    }

    // The first year gets a full year of payments by default. The instalment is then solved for,
    // so every row has a real figure.
    void Compound(double principal, double rate, short count, short perYear = 12) {
        loan.loanKind = LoanKind::Compound;
        loan.principal = principal;
        loan.annualRate = rate;
        loan.paymentCount = count;
        loan.paymentsPerYear = perYear;
        loan.firstYearPayments = perYear;
        Solve();
    }

    // The contract kind and the advance count arrive as integers and are cast to their enums, so
    // the tables can give them as 1, 2, 0 and 1.
    void Lease(int contract, double principal, double rate, short count, double residual, int advance) {
        loan.contractKind = static_cast<ContractKind>(contract);
        loan.loanKind = LoanKind::Lease;
        loan.principal = principal;
        loan.annualRate = rate;
        loan.paymentCount = count;
        loan.residual = residual;
        loan.advanceCount = static_cast<PaymentTiming>(advance);
        Solve();
    }

    // A loan that will not solve stops the calling test at once. On success the fixture keeps the
    // solver's copy, which holds the computed instalment.
    void Solve() {
        loan.unknown = UnknownItem::Instalment;
        const LoanSolveResult solved = LoanSolver(loan);
        ASSERT_EQ(solved.status, SolveStatus::Solved);
        loan = solved.loan;
    }

    Report Run() {
        const PreparedReport prepared = LoanReportOf(loan);
        // ReportDimensions writes the width into the session, which the engine reads while laying
        // out lines.
        ReportDimensions(session, prepared);
        ReportEngine engine(session, platform, prepared);
        Report report;
        EXPECT_TRUE(engine.OpenReport());
        std::string text;
        while (engine.ReadNextLine(text)) report.lines.push_back(text);
        // The heading is taken after all lines have been read.
        report.heading = engine.Heading().Lines(1);
        engine.CloseReport();

        for (const std::string& line : report.lines) {
            // Every page break in these reports must be the record PageBreakRecord(2). The number
            // of breaks is counted for the year block checks.
            if (IsPageBreakRecord(line)) {
                EXPECT_EQ(line, PageBreakRecord(2));
                ++report.pageBreaks;
            } else if (StartsWith(line, " Year ")) {
                report.yearLines.push_back(line);
                report.yearAfterRow.push_back(static_cast<int>(report.rows.size()));
            } else if (StartsWith(line, " Resid/Adj ")) {
                report.resid = line;
            } else if (StartsWith(line, "    TOTAL ")) {
                report.total = line;
            } else if (line.size() >= kAccountCol + 12 && line[0] == ' ' && line.substr(6, 4) == "    " &&
                       line.find("---------") == std::string::npos &&
                       line.find("=========") == std::string::npos) {
                report.rows.push_back({line.substr(0, 6), Amount(line, kPrincipalCol), Amount(line, kInterestCol),
                                       Amount(line, kCumulativeCol), Amount(line, kOwingCol),
                                       Amount(line, kBalanceCol), Amount(line, kAccountCol),
                                       Amount(line, kGstCol), Amount(line, kExGstCol)});
            }
        }
        return report;
    }
};

TEST_F(LoanReportTest, WidthFollowsTheGstOptions) {
    struct Case {
        bool gstOn;
        int method;
        int width;
    };
    // Without GST the report is 85 columns wide. GST adds a GST column (100), and methods 2 and 3
    // add an ex-GST column as well (110). Method 1 stays at 100.
    const Case cases[] = {
        {false, 1, 85}, {false, 3, 85}, {true, 1, 100}, {true, 2, 110}, {true, 3, 110},
    };
    for (const Case& c : cases) {
        loan.gstOn = c.gstOn;
        loan.gstMethod = static_cast<GstMethod>(c.method);
        EXPECT_EQ(LoanReportWidth(loan), c.width) << c.gstOn << c.method;
        // The width is checked both from LoanReportWidth and from the session after
        // ReportDimensions, so both give the same figure.
        ReportDimensions(session, LoanReportOf(loan));  // as the readers take it
        EXPECT_EQ(session.report.reportWidth, c.width);
    }
}

TEST_F(LoanReportTest, HeadingBlockOfALeaseWithEveryOption) {
    loan.clientName = "A & B Smith Pty Ltd";
    loan.gstOn = true;
    loan.gstMethod = GstMethod::InterestSpread;
    loan.gstFreeAmount = 1500;
    loan.motorVehicle = true;
    loan.luxuryLimit = 57466;
    loan.privateUsePercent = 25;
    loan.assetAcquired = "Toyota Hilux";
    loan.lender = "First Finance";
    loan.contractNumber = "HP-1234";
    loan.showDates = true;
    loan.firstPaymentDate = "15/08/2024";
    // The loan is not solved in this test, so the heading must take the instalment from the case
    // as given.
    loan.instalment = 850;  // the typed instalment: the heading shows it, not the recomputed one
    loan.contractKind = ContractKind::HirePurchase;
    loan.loanKind = LoanKind::Lease;
    loan.principal = 80000;
    loan.annualRate = 7.25;
    loan.paymentCount = 48;

    const Report report = Run();
    const std::string title = "LOAN REPAYMENTS REPORT (HP CALCULATION)";
    // 110 columns: centre 55, and 55 - 39 / 2 = 35.5 rounds to the even 36, so the
    // 39-character title starts in column 36 (after 35 blanks).
    const std::vector<std::string> expected = {
        std::string(35, ' ') + title + std::string(27, ' ') + "\\p" + std::string(7, ' '),
        std::string(35, ' ') + std::string(39, '=') + std::string(36, ' '),
        std::string(42, ' ') + "Calculated on 01/07/2024" + std::string(44, ' '),
        std::string(110, ' '),
        "Client Name          - A & B Smith Pty Ltd",
        "Principal Amount     -     80000.00    Annual Interest Rate  -   7.250%",
        "Number of Payments   -     48          Each of  -     850.00   Paid Monthly",
        "Interest Allocation  - Actuarial Method    GST Free Component   1500.00",
        "Motor Vehicle Luxury Limit :      57466    Private Use  : 25.00%",
        "Asset Acquired : Toyota Hilux",
        "Finance Company: First Finance",
        "Date of Acquisition: Not Given     Contract Number: HP-1234",
        std::string(110, ' '),
        " Instalment  Principal    Interest  Cumulative    Interest   Principal     Account         GST    Interest",
        "     Date    Component   Component    Interest       Owing Outstanding     Balance   Component    GST Excl",
        "  " + std::string(104, '='),
    };
    EXPECT_EQ(report.heading, expected);
    ASSERT_FALSE(report.rows.empty());
    // With dates shown and monthly payments, the first column reads mm/yy from the first payment
    // date: 15/08/2024 gives " 08/24".
    EXPECT_EQ(report.rows[0].first, " 08/24");
}

TEST_F(LoanReportTest, OptionalHeadingLines) {
    struct Case {
        const char* name;
        std::function<void(LoanCase&)> set;
        std::vector<std::string> extra;  // between the interest allocation and the blank line
    };
    // The base heading has 12 lines, and each optional line is inserted from index 8, after the
    // interest allocation line. The date and contract line always names both: a missing date reads
    // "Not Given" and a missing contract number is left empty.
    const Case cases[] = {
        {"none", [](LoanCase&) {}, {}},
        {"rule of 78", [](LoanCase& l) { l.ruleOf78 = true; }, {}},
        {"lender only", [](LoanCase& l) { l.lender = "Bank"; }, {"Finance Company: Bank"}},
        {"date without contract",
         [](LoanCase& l) { l.dateOfAcquisition = "03/02/2024"; },
         {"Date of Acquisition: 03/02/2024     Contract Number: "}},
        {"asset and contract",
         [](LoanCase& l) {
             l.assetAcquired = "Truck";
             l.contractNumber = "77";
         },
         {"Asset Acquired : Truck", "Date of Acquisition: Not Given     Contract Number: 77"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loan = LoanCase{};
        Compound(1200, 10, 12);
        c.set(loan);
        const Report report = Run();
        ASSERT_EQ(report.heading.size(), 12 + c.extra.size());
        // Rule of 78 changes only the wording of the allocation line and adds no line.
        EXPECT_EQ(report.heading[7], std::string("Interest Allocation  - ") +
                                         (loan.ruleOf78 ? "Rule of 78s" : "Actuarial Method"));
        for (std::size_t j = 0; j < c.extra.size(); ++j) EXPECT_EQ(report.heading[8 + j], c.extra[j]);
        EXPECT_EQ(report.heading[8 + c.extra.size()], std::string(85, ' '));
        EXPECT_EQ(report.heading.back(), "  " + std::string(80, '='));
    }
}

TEST_F(LoanReportTest, TitleNamesTheLoanKind) {
    struct Case {
        LoanKind kind;
        ContractKind contract;
        const char* title;
    };
    const Case cases[] = {{LoanKind::Compound, ContractKind::Lease, "LOAN REPAYMENTS REPORT (COMPOUND INTEREST)"},
                          {LoanKind::Simple, ContractKind::Lease, "LOAN REPAYMENTS REPORT (SIMPLE INTEREST)"},
                          {LoanKind::Lease, ContractKind::Lease, "LOAN REPAYMENTS REPORT (LEASE CALCULATION)"},
                          {LoanKind::Lease, ContractKind::HirePurchase, "LOAN REPAYMENTS REPORT (HP CALCULATION)"}};
    for (const Case& c : cases) {
        loan = LoanCase{};
        loan.loanKind = c.kind;
        loan.contractKind = c.contract;
        loan.principal = 1000;
        loan.annualRate = 10;
        loan.paymentCount = 12;
        const Report report = Run();
        EXPECT_NE(report.heading[0].find(c.title), std::string::npos) << c.title;
        // In an 85-column heading, the two characters "\p" sit at columns 76 and 77, with 7 blanks
        // after them, just as they sit 7 blanks from the right edge at 110 columns.
        EXPECT_EQ(report.heading[0].substr(76, 2), "\\p");
        EXPECT_EQ(report.heading[0].size(), 85u);
    }
}

TEST_F(LoanReportTest, CompoundArrearsClosesOnThePrincipal) {
    Compound(1200, 10, 12);
    // Solving gives 105.50. Setting 105.00 afterwards tests that the heading shows the typed
    // figure while the rows use the recomputed one.
    loan.instalment = 105.00;  // as typed; the report recomputes 105.50 in its own copy of the loan
    const Report report = Run();
    EXPECT_DOUBLE_EQ(loan.instalment, 105.00);
    EXPECT_NE(report.heading[6].find("105.00"), std::string::npos);
    // The interest still to come is what the typed instalment would cost over the term.
    double balance = 1200;
    double typedInterest = 0;
    // The interest per period is rounded to cents, as the report rounds it, and runs 12 periods at
    // 10 / 1200 a month with the typed 105.00 paid each time.
    for (int e = 1; e <= 12; ++e) {
        const double h = std::floor(balance * (10.0 / 1200) * 100 + 0.5) / 100;
        typedInterest += h;
        balance += h - 105.00;
    }
    // The first row's cumulative plus owing interest is the interest for the whole term. It is
    // worked out from the typed instalment, not the recomputed one.
    EXPECT_NEAR(report.rows.at(0).cumulative + report.rows.at(0).owing, typedInterest, 1e-9);

    ASSERT_EQ(report.rows.size(), 12u);
    EXPECT_EQ(report.rows[0].first, "     1");
    EXPECT_DOUBLE_EQ(report.rows[0].interest, 10.00);  // 1200 x 10% / 12
    EXPECT_DOUBLE_EQ(report.rows[0].principal, 95.50);
    // The account balance after the first payment is the 11 instalments still to come.
    EXPECT_DOUBLE_EQ(report.rows[0].account, 11 * 105.50);
    const Row& last = report.rows.back();
    // Level payments of 105.50 leave −0.03 after the last row (see PeriodicYearBlockLayout).
    // Resid/Adj shows that amount and takes it back out of the interest.
    EXPECT_NE(last.balance, 0);  // the rounding of the schedule...
    EXPECT_DOUBLE_EQ(report.ResidShown(), last.balance);  // ...is carried by Resid/Adj
    EXPECT_DOUBLE_EQ(report.ResidAdj(), -last.balance);
    EXPECT_DOUBLE_EQ(report.TotalPrincipal(), 1200.00);
    // The totals must equal all money paid: 1200 + 66 = 12 × 105.50.
    EXPECT_NEAR(report.TotalPrincipal() + report.TotalInterest(), 12 * 105.50, 1e-9);
    EXPECT_NEAR(report.TotalInterest(), report.SumRows(&Row::interest) + report.ResidAdj(), 1e-9);
    // The busy indicator must be back to zero once the report is closed.
    EXPECT_EQ(platform.busyDepth, 0);
}

TEST_F(LoanReportTest, RuleOf78SplitsTheActuarialTotalByDigits) {
    Compound(5000, 11.5, 12);
    const Report actuarial = Run();
    loan.ruleOf78 = true;
    const Report r78 = Run();
    ASSERT_EQ(r78.rows.size(), 12u);
    // The total interest is taken from the first row, cumulative plus owing. It must match the
    // actuarial schedule's final cumulative interest to within a cent.
    const double totalInterest = r78.rows[0].cumulative + r78.rows[0].owing;
    EXPECT_NEAR(totalInterest, actuarial.rows.back().cumulative, 0.011);
    for (int e = 1; e <= 12; ++e) {
        const Row& row = r78.rows[static_cast<std::size_t>(e - 1)];
        // Twelve payments have digits 12 + 11 + … + 1 = 78, so payment e takes 13 − e of them. The
        // first takes 12/78 of the interest.
        EXPECT_DOUBLE_EQ(row.interest, Cents(totalInterest * (13 - e) / 78)) << e;
        EXPECT_NEAR(row.principal, loan.instalment - row.interest, 1e-9) << e;
    }
    EXPECT_DOUBLE_EQ(r78.TotalPrincipal(), 5000);
}

TEST_F(LoanReportTest, YearLinesFollowTheFirstYearAndEveryYearAfter) {
    struct Case {
        short perYear;
        short count;
        short firstYear;
        std::vector<int> afterRows;
    };
    // The first year closes after firstYear rows and each later year after every perYear rows. A
    // last year that ends early still closes. For 12 a year, 30 payments and a first year of 5,
    // the closes come after rows 5, 17, 29 and 30. A first year of 0 is raised to 1 and one of 99
    // is cut to 12.
    const Case cases[] = {
        {12, 30, 5, {5, 17, 29, 30}},
        {1, 4, 1, {1, 2, 3, 4}},       // yearly: a year after every payment
        {4, 10, 4, {4, 8, 10}},
        {12, 24, 12, {12, 24}},        // the last year closes once, not twice
        {12, 14, 0, {1, 13, 14}},      // out of range: held to 1..m
        {12, 14, 99, {12, 14}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.perYear << " " << c.count << " " << c.firstYear);
        loan = LoanCase{};
        Compound(10000, 6, c.count, c.perYear);
        // This is set after solving, so only the report sees the unusual first year.
        loan.firstYearPayments = c.firstYear;
        const Report periodic = Run();
        EXPECT_EQ(periodic.yearAfterRow, c.afterRows);
        ASSERT_EQ(periodic.yearLines.size(), c.afterRows.size());
        // Each year line brings one page break, and one more comes before the TOTAL block.
        EXPECT_EQ(periodic.pageBreaks, static_cast<int>(c.afterRows.size()) + 1);

        // Each year: page break, rule, year line, one blank; year totals add up to the grand total.
        double principal = 0;
        double interest = 0;
        for (std::size_t y = 0; y < periodic.yearLines.size(); ++y) {
            // The year number is padded to three characters: " Year   1 ", " Year  10 ".
            EXPECT_EQ(periodic.yearLines[y].substr(0, 10), " Year " + std::string(y + 1 < 10 ? "  " : " ") +
                                                               std::to_string(y + 1) + " ");
            principal += Amount(periodic.yearLines[y], kPrincipalCol);
            interest += Amount(periodic.yearLines[y], kInterestCol);
        }
        // The year lines do not include Resid/Adj. Adding it back must give the grand totals.
        EXPECT_NEAR(principal + periodic.ResidShown(), periodic.TotalPrincipal(), 1e-6);
        EXPECT_NEAR(interest + periodic.ResidAdj(), periodic.TotalInterest(), 1e-6);

        // The annual report: just the year lines, each with the running columns of its last row.
        loan.reportByYear = true;
        const Report annual = Run();
        EXPECT_TRUE(annual.rows.empty());
        ASSERT_EQ(annual.yearLines.size(), c.afterRows.size());
        EXPECT_EQ(annual.pageBreaks, periodic.pageBreaks);
        for (std::size_t y = 0; y < c.afterRows.size(); ++y) {
            const Row& lastOfYear = periodic.rows[static_cast<std::size_t>(c.afterRows[y] - 1)];
            const std::string& line = annual.yearLines[y];
            // The first 34 characters hold the label, principal and interest columns. These must
            // match the periodic report, while the running columns repeat the year's last row.
            EXPECT_EQ(line.substr(0, 34), periodic.yearLines[y].substr(0, 34));
            EXPECT_DOUBLE_EQ(Amount(line, kCumulativeCol), lastOfYear.cumulative);
            EXPECT_DOUBLE_EQ(Amount(line, kBalanceCol), lastOfYear.balance);
            EXPECT_DOUBLE_EQ(Amount(line, kAccountCol), lastOfYear.account);
        }
        EXPECT_EQ(annual.total, periodic.total);
    }
}

TEST_F(LoanReportTest, PeriodicYearBlockLayout) {
    Compound(1200, 10, 12);
    const Report report = Run();
    // ... row 12, page break, rule, year, blank, Resid/Adj, page break, rule, TOTAL, double rule
    const std::vector<std::string> tail(report.lines.end() - 9, report.lines.end());
    const std::vector<std::string> expected = {
        PageBreakRecord(2),
        "             ---------   ---------",
        " Year   1      1200.03       65.97",
        " ",
        " Resid/Adj       -0.03        0.03",
        PageBreakRecord(2),
        "             ---------   ---------",
        "    TOTAL      1200.00       66.00",
        "             =========   =========",
    };
    EXPECT_EQ(tail, expected);
    // Index 11 is the twelfth line, so no page break comes before the first year's rows. The last
    // row's owing interest and account are zero and print as "-".
    EXPECT_EQ(report.lines[11], "    12          104.63        0.87       65.97         -         -0.03         -  ");
}

TEST_F(LoanReportTest, SimpleInterestShowsThePrincipalAtTheEnd) {
    struct Case {
        double rate;
        double instalment;
        double interest;
    };
    // At 12 %, each period's interest is 1000 × 12 % / 12 = 10.00, and the instalment is (1000 +
    // 120) / 12 = 93.33. With no interest it is 1000 / 12 = 83.33. Principal is repaid only at the
    // end, so it stays 1000 in every row.
    const Case cases[] = {{12, 93.33, 10.00}, {0, 83.33, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        loan = LoanCase{};
        loan.loanKind = LoanKind::Simple;
        loan.principal = 1000;
        loan.annualRate = c.rate;
        loan.paymentCount = 12;
        const Report report = Run();
        ASSERT_EQ(report.rows.size(), 12u);
        EXPECT_DOUBLE_EQ(report.rows[0].account, 11 * c.instalment);  // the instalment the report works out
        for (const Row& row : report.rows) {
            EXPECT_EQ(row.principal, 0);
            EXPECT_DOUBLE_EQ(row.interest, c.interest);
            EXPECT_DOUBLE_EQ(row.balance, 1000);
        }
        EXPECT_DOUBLE_EQ(report.ResidShown(), 1000);
        EXPECT_EQ(report.ResidAdj(), 0);
        EXPECT_DOUBLE_EQ(report.TotalPrincipal(), 1000);
        EXPECT_DOUBLE_EQ(report.TotalInterest(), 12 * c.interest);
    }
}

TEST_F(LoanReportTest, LeaseInAdvance) {
    // Paid in advance, the first instalment comes before any interest, so row 1 is all principal.
    // Row 2 charges interest on 30000 − 811.33.
    Lease(1, 30000, 8, 36, 5000, 1);
    ASSERT_DOUBLE_EQ(loan.instalment, 811.33);
    const Report actuarial = Run();
    ASSERT_EQ(actuarial.rows.size(), 36u);
    EXPECT_EQ(actuarial.rows[0].interest, 0);
    EXPECT_DOUBLE_EQ(actuarial.rows[0].principal, 811.33);
    EXPECT_DOUBLE_EQ(actuarial.rows[1].interest, Cents((30000 - 811.33) * 0.08 / 12));
    EXPECT_DOUBLE_EQ(actuarial.rows.back().account, 5000);
    // The residual falls due a period after the last payment: a period's interest is the adjustment.
    EXPECT_NEAR(actuarial.ResidShown(), 5000 / (1 + 0.08 / 12), 0.2);
    EXPECT_DOUBLE_EQ(actuarial.ResidShown() + actuarial.ResidAdj(), 5000);
    EXPECT_DOUBLE_EQ(actuarial.TotalPrincipal(), 30000);
    EXPECT_NEAR(actuarial.TotalPrincipal() + actuarial.TotalInterest(), 36 * 811.33 + 5000, 1e-6);

    loan.ruleOf78 = true;
    const Report r78 = Run();
    // In advance, the first row has nothing accrued yet, so its owing interest is the whole
    // interest of the term.
    const double totalInterest = r78.rows[0].owing;  // nothing accrued before the first payment
    // Only the 35 payments after the first carry interest, so the digits add to 35 × 36 / 2 = 630.
    // Payment e takes 37 − e of them: 35 for the second and 1 for the last.
    const double perDigit = totalInterest / (35 * 36 / 2);
    EXPECT_EQ(r78.rows[0].interest, 0);
    for (int e = 2; e <= 36; ++e)
        EXPECT_DOUBLE_EQ(r78.rows[static_cast<std::size_t>(e - 1)].interest, Cents(perDigit * (37 - e))) << e;
    EXPECT_NEAR(r78.SumRows(&Row::interest), totalInterest, 0.2);
}

TEST_F(LoanReportTest, BalloonIsTheFirstRow) {
    loan.balloon = true;
    loan.balloonAmount = 2000;
    // The balloon is paid first, so only 35 level instalments remain. Row 1 is the balloon alone:
    // principal 2000, no interest, balance 8000.
    Lease(2, 10000, 9, 36, 0, 1);
    const double level = loan.instalment;

    const Report actuarial = Run();
    ASSERT_EQ(actuarial.rows.size(), 36u);
    EXPECT_DOUBLE_EQ(actuarial.rows[0].principal, 2000);
    EXPECT_EQ(actuarial.rows[0].interest, 0);
    EXPECT_DOUBLE_EQ(actuarial.rows[0].balance, 8000);  // not reduced again by the balloon
    EXPECT_DOUBLE_EQ(actuarial.rows[0].account, 35 * level);
    // Interest starts on the 8000 left after the balloon, in arrears: 8000 × 9 % / 12 = 60.00.
    EXPECT_DOUBLE_EQ(actuarial.rows[1].interest, 60.00);  // 8000 x 9% / 12, in arrears
    EXPECT_DOUBLE_EQ(actuarial.TotalPrincipal(), 10000);
    EXPECT_NEAR(actuarial.TotalPrincipal() + actuarial.TotalInterest(), 2000 + 35 * level, 1e-6);

    // Rule of 78 runs its digits over the 35 level payments: 35 for the first, 1 for the last.
    loan.ruleOf78 = true;
    const Report r78 = Run();
    const double totalInterest = r78.rows[0].owing;
    EXPECT_NEAR(totalInterest, actuarial.rows.back().cumulative, 0.011);
    const double perDigit = totalInterest / (35 * 36 / 2);
    EXPECT_EQ(r78.rows[0].interest, 0);
    EXPECT_DOUBLE_EQ(r78.rows[1].interest, Cents(perDigit * 35));
    EXPECT_DOUBLE_EQ(r78.rows.back().interest, Cents(perDigit));
    EXPECT_LT(std::fabs(r78.ResidAdj()), 0.2);
    EXPECT_DOUBLE_EQ(r78.TotalPrincipal(), 10000);
}

TEST_F(LoanReportTest, GstByLoanTypeAndMethod) {
    enum Shape { kHirePurchase, kLeaseArrears, kLeaseBalloon };
    // What the GST of the whole contract comes to, from the figures of the report.
    struct Figures {
        // principal and charges are the contract's cost, split into amount lent and the rest.
        // balloon, residShown and adj come from the case and Resid/Adj, and levelTotal is the
        // instalments alone.
        double principal, charges, balloon, residShown, adj, levelTotal;
    };
    using Expected = double (*)(const Figures&);
    struct Case {
        const char* name;
        Shape shape;
        int method;
        Expected gstBase;
    };
    // Each case gives the amount its GST method taxes. For example, a lease with method 3 taxes
    // principal plus charges plus the Resid/Adj interest adjustment.
    const Case cases[] = {
        {"hire purchase, individual payments", kHirePurchase, 1, [](const Figures& f) { return f.principal; }},
        {"hire purchase, all on the first", kHirePurchase, 2,
         [](const Figures& f) { return f.principal + f.charges; }},
        {"hire purchase, interest spread", kHirePurchase, 3,
         [](const Figures& f) { return f.principal + f.charges; }},
        {"lease, individual payments", kLeaseArrears, 1,
         [](const Figures& f) { return f.levelTotal + f.residShown; }},
        {"lease, all on the first", kLeaseArrears, 2, [](const Figures& f) { return f.principal + f.charges; }},
        {"lease, interest spread", kLeaseArrears, 3,
         [](const Figures& f) { return f.principal + f.charges + f.adj; }},
        {"lease with balloon, individual payments", kLeaseBalloon, 1,
         [](const Figures& f) { return f.balloon + f.levelTotal + f.residShown; }},
        {"lease with balloon, all on the first", kLeaseBalloon, 2, [](const Figures& f) { return f.balloon; }},
        {"lease with balloon, interest spread", kLeaseBalloon, 3,
         [](const Figures& f) { return f.balloon + f.charges + f.adj; }},
    };
    const double gstFree = 2000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loan = LoanCase{};
        loan.gstOn = true;
        loan.gstMethod = static_cast<GstMethod>(c.method);
        loan.gstFreeAmount = gstFree;
        const short count = 24;
        if (c.shape == kLeaseBalloon) {
            loan.balloon = true;
            loan.balloonAmount = 3000;
        }
        if (c.shape == kHirePurchase)
            Lease(2, 20000, 8.5, count, 0, 0);
        else
            Lease(1, 20000, 8.5, count, 4000, 0);
        // With a balloon, one of the 24 payments is the balloon, which leaves 23 level
        // instalments.
        const double level = count - (c.shape == kLeaseBalloon ? 1 : 0);
        const double payments = level * loan.instalment + loan.balloonAmount + loan.residual;

        const Report report = Run();
        ASSERT_EQ(report.rows.size(), static_cast<std::size_t>(count));
        // The TOTAL line stops at the end of the GST column (94) for method 1. With the ex-GST
        // column it runs to 106.
        ASSERT_EQ(report.total.size(), c.method == 1 ? 94u : 106u);
        EXPECT_DOUBLE_EQ(report.TotalPrincipal(), 20000);
        EXPECT_NEAR(report.TotalPrincipal() + report.TotalInterest(), payments, 1e-6);
        EXPECT_NEAR(report.TotalGst(), report.SumRows(&Row::gst) + report.ResidGst(), 1e-6);

        const Figures f{20000, payments - 20000, loan.balloonAmount, report.ResidShown(), report.ResidAdj(),
                        level * loan.instalment};
        // The GST-free part of 2000 out of 20000 leaves 0.9 taxable. GST is one eleventh of the
        // taxed amount, and the tolerance allows half a cent of rounding per row plus one.
        const double taxable = 1 - gstFree / 20000;
        EXPECT_NEAR(report.TotalGst(), c.gstBase(f) * taxable / 11, 0.005 * (count + 1));
        if (c.method == 2) {
            // Method 2 puts all the GST on the first row, so every later row must show none.
            for (std::size_t r = 1; r < report.rows.size(); ++r) EXPECT_EQ(report.rows[r].gst, 0) << r;
        }
    }
}

TEST_F(LoanReportTest, MethodTwoStillTakesTheSpreadGstOutOfTheInterest) {
    struct Case {
        int contract;
        std::function<double(const Row&, double average)> spreadGst;  // what method 3 puts on a later row
    };
    // Even when all GST goes on the first row, the ex-GST interest on later rows still removes a
    // spread GST. For a lease (1) it is the average charge a period over 11. For contract 2 it is
    // that row's interest over 11.
    const Case cases[] = {
        {1, [](const Row&, double average) { return Cents(average / 11); }},
        {2, [](const Row& row, double) { return Cents(row.interest / 11); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contract);
        loan = LoanCase{};
        loan.gstOn = true;
        loan.gstMethod = GstMethod::AllOnFirstPayment;
        Lease(c.contract, 15000, 9, 12, 0, 0);
        const Report report = Run();
        const double charges = 12 * loan.instalment - 15000;
        ASSERT_EQ(report.rows.size(), 12u);
        EXPECT_DOUBLE_EQ(report.rows[0].gst, Cents((15000 + charges) / 11));
        // The first row's ex-GST interest is its interest × 100 / 110.
        EXPECT_DOUBLE_EQ(report.rows[0].exGst, Cents(report.rows[0].interest * 100 / 110));
        for (std::size_t r = 1; r < report.rows.size(); ++r) {
            const Row& row = report.rows[r];
            EXPECT_EQ(row.gst, 0);
            EXPECT_DOUBLE_EQ(row.exGst, Cents(row.interest - c.spreadGst(row, charges / 12))) << r;
        }
    }
}

TEST_F(LoanReportTest, CarLimitsReduceTheGst) {
    loan.gstOn = true;
    loan.gstMethod = GstMethod::IndividualPayments;
    loan.motorVehicle = true;
    loan.luxuryLimit = 57466;
    loan.privateUsePercent = 25;
    Lease(1, 80000, 7, 36, 0, 0);
    const Report report = Run();
    // The factor is (57466 / 80000) × (1 − 25 %) = 0.718325 × 0.75 = 0.5387. It scales the GST of
    // every payment.
    const float factor = (57466.0f / 80000.0f) * 0.75f;
    ASSERT_FALSE(report.rows.empty());
    EXPECT_NEAR(report.rows[0].gst, Cents(loan.instalment / 11 * factor), 0.011);
    // The note about the factor takes the last four lines: a blank, two lines of text and a blank.
    const std::vector<std::string> note(report.lines.end() - 4, report.lines.end());
    const std::vector<std::string> expected = {
        " ",
        "       Please Note: Because of the Luxury Limit and/or Private Use, a reducing factor of 0.5387",
        "                    has been applied to the GST Calculations",
        " ",
    };
    EXPECT_EQ(note, expected);
    EXPECT_EQ(report.heading[8], "Motor Vehicle Luxury Limit :      57466    Private Use  : 25.00%");

    // Limits above the price and negative private use never raise the GST.
    loan.luxuryLimit = 200000;
    loan.privateUsePercent = -10;
    const Report uncapped = Run();
    EXPECT_EQ(uncapped.lines[uncapped.lines.size() - 3],
              "       Please Note: Because of the Luxury Limit and/or Private Use, a reducing factor of 1.0000");
    EXPECT_DOUBLE_EQ(uncapped.rows[0].gst, Cents(loan.instalment / 11));
}

TEST_F(LoanReportTest, PaymentDates) {
    struct Case {
        short perYear;
        const char* firstDate;
        std::vector<std::string> firstColumns;
    };
    // Each date advances by 12 / perYear months and shows as mm/yy. A month-end or leap-day start
    // keeps its month: 31/12/2024 gives 01/25, and 29/02/2024 gives 02/25. Text that is not a
    // date, or a frequency more often than monthly, falls back to payment numbers.
    const Case cases[] = {
        {12, "15/01/2024", {" 01/24", " 02/24", " 03/24"}},
        {12, "31/12/2024", {" 12/24", " 01/25", " 02/25"}},
        {4, "31/01/2024", {" 01/24", " 04/24", " 07/24"}},
        {1, "29/02/2024", {" 02/24", " 02/25", " 02/26"}},
        {2, "010324", {" 03/24", " 09/24", " 03/25"}},   // typed without separators
        {12, "not a date", {"     1", "     2", "     3"}},
        {26, "15/01/2024", {"     1", "     2", "     3"}},  // dates only for monthly or longer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstDate);
        loan = LoanCase{};
        Compound(3000, 5, 3, c.perYear);
        loan.showDates = true;
        loan.firstPaymentDate = c.firstDate;
        const Report report = Run();
        ASSERT_EQ(report.rows.size(), 3u);
        std::vector<std::string> columns;
        for (const Row& row : report.rows) columns.push_back(row.first);
        EXPECT_EQ(columns, c.firstColumns);
        // The second heading line of the first column reads "Number" when the rows are numbered
        // and "Date" when they are dated. A numbered row has a blank at index 1.
        EXPECT_EQ(report.heading[10].substr(0, 11), c.firstColumns[0][1] == ' ' ? "   Number  " : "     Date  ");
    }
}

TEST_F(LoanReportTest, DegenerateCases) {
    struct Case {
        const char* name;
        std::function<void(LoanCase&)> set;
        bool bodyEmpty;
        double totalPrincipal;
    };
    // A frequency not in the list, no principal, or a balloon taking the whole principal gives no
    // body at all. A count of zero or below still gives totals, with the principal shown as
    // Resid/Adj.
    const Case cases[] = {
        {"frequency outside the list", [](LoanCase& l) { l.paymentsPerYear = 3; }, true, 0},
        {"no principal", [](LoanCase& l) { l.principal = 0; }, true, 0},
        {"balloon takes the whole principal",
         [](LoanCase& l) {
             l.loanKind = LoanKind::Lease;
             l.balloon = true;
             l.balloonAmount = l.principal;
         },
         true, 0},
        {"no payments", [](LoanCase& l) { l.paymentCount = 0; }, false, 1200},
        {"negative count", [](LoanCase& l) { l.paymentCount = -5; }, false, 1200},
        {"interest free compound", [](LoanCase& l) { l.annualRate = 0; }, false, 1200},
        {"interest free lease", [](LoanCase& l) {
             l.loanKind = LoanKind::Lease;
             l.annualRate = 0;
         }, false, 1200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loan = LoanCase{};
        Compound(1200, 10, 12);
        // The change is made after solving, so the report meets inputs the solver never checked.
        // The report must still finish without any message.
        c.set(loan);
        const Report report = Run();
        EXPECT_TRUE(platform.messages.empty());
        EXPECT_EQ(report.heading.size(), 12u);
        if (c.bodyEmpty) {
            EXPECT_TRUE(report.lines.empty());
            continue;
        }
        EXPECT_DOUBLE_EQ(report.TotalPrincipal(), c.totalPrincipal);
        if (loan.paymentCount <= 0) {
            EXPECT_TRUE(report.rows.empty());
            EXPECT_TRUE(report.yearLines.empty());
            EXPECT_DOUBLE_EQ(report.ResidShown(), 1200);
        } else {
            for (const Row& row : report.rows) {
                EXPECT_EQ(row.interest, 0);
                // With no interest, each of the 12 rows repays 1200 / 12 = 100.
                EXPECT_DOUBLE_EQ(row.principal, 100);  // interest free: P / n
            }
        }
    }
}

TEST_F(LoanReportTest, ExtremeInputsMakeAWholeReport) {
    struct Case {
        const char* name;
        LoanKind kind;
        double principal, rate;
        short count;
        short perYear;
    };
    // These inputs push amounts past any column, run the loan as long as a short allows, or use
    // negative principal and rate. Every row must still be written, and every line must fit in 110
    // columns.
    const Case cases[] = {
        {"largest amounts", LoanKind::Compound, 1e14, 999.999, 9999, 365},
        {"largest lease", LoanKind::Lease, 1e14, 999.999, 9999, 1},
        {"negative principal", LoanKind::Compound, -50000, 7, 60, 12},
        {"negative rate", LoanKind::Simple, 50000, -7, 60, 12},
        {"longest loan", LoanKind::Lease, 250000, 6.5, 32767, 52},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loan = LoanCase{};
        loan.loanKind = c.kind;
        loan.principal = c.principal;
        loan.annualRate = c.rate;
        loan.paymentCount = c.count;
        loan.paymentsPerYear = c.perYear;
        // Any instalment is replaced, because the report works out its own figure. A value of 1
        // just makes sure the field is set.
        loan.instalment = 1;
        loan.gstOn = c.kind == LoanKind::Lease;
        loan.gstMethod = GstMethod::InterestSpread;
        // Messages from the previous case are cleared, so each case must raise none of its own.
        platform.Clear();
        const Report report = Run();
        EXPECT_TRUE(platform.messages.empty());
        EXPECT_EQ(report.rows.size(), static_cast<std::size_t>(c.count));
        EXPECT_FALSE(report.total.empty());
        for (const std::string& line : report.lines) ASSERT_LE(line.size(), 110u);
        EXPECT_EQ(platform.busyDepth, 0);
    }
}

TEST_F(LoanReportTest, RateThatCannotBeEvaluatedEndsTheReportWithAnError) {
    loan.principal = 1000;
    // −1200 % a year is −100 % a period, which leaves a per-period growth factor of zero. The
    // report must then stop with no lines and exactly one error message.
    loan.annualRate = -1200;  // -100% a month
    loan.paymentCount = 12;
    const Report report = Run();
    EXPECT_TRUE(report.lines.empty());
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].kind, MessageKind::Error);
    // Even on an error, the busy indicator must be back to zero.
    EXPECT_EQ(platform.busyDepth, 0);
}

}  // namespace
}  // namespace kaltor

/*
 * Tests the Rule of 78s interest apportionment report and the checks on its inputs. The fixture
 * holds a session, a recording platform and a case. Set fills in the loan figures, Generated
 * copies the case into a PreparedReport and runs it through testing::RunReport, and Run also
 * expects that no platform message was recorded. Helpers cut fixed columns out of report lines and
 * reduce a body to a token shape, so layout tests can compare sequences of payment, year, dash,
 * total and double lines. Other tests call the weight function directly, check the order in which
 * Calculate refuses fields, and check that a prepared report stays fixed once prepared.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calcreportkit.h"
#include "loans/ruleof78.h"
#include "shell/numbers.h"

namespace kaltor {
namespace {

using testing::ReportRun;
using testing::StartsWith;

// Lines are compared with these by exact equality, so any change to the report's rule spacing
// stops Shape from recognising them.
const std::string kDashes = "                ----------              -------------";
const std::string kDoubles = "                ==========              =============";

// Columns of a line: label 0-3, percentage 19-25, interest 41-52.
std::string Label(const std::string& line) { return Trim(line.substr(0, 4)); }
// Seven characters cover the percentage columns 19-25, and the interest field below covers twelve
// characters, columns 41-52.
std::string PercentText(const std::string& line) { return line.substr(19, 7); }
std::string InterestText(const std::string& line) { return line.substr(41, 12); }
// A field shown as "-" counts as zero; any other text goes to std::stod, which throws if the text
// is not numeric.
double Number(const std::string& field) {
    const std::string t = Trim(field);
    return t == "-" ? 0 : std::stod(t);
}

// The body as tokens: P<n> payment line, Y<year> year line, "-" dashes, "T" total, "=" double line.
std::vector<std::string> Shape(const std::vector<std::string>& body) {
    // The tests run in order, so dash, double and total lines are matched before labels are
    // parsed. Payment labels are right-aligned in four columns and begin with a space, so only a
    // line with text in column 0, a four-digit label and a value above 1900 is a year line. A
    // payment numbered 1000 therefore stays P1000.
    std::vector<std::string> shape;
    for (const std::string& line : body) {
        if (line == kDashes) shape.push_back("-");
        else if (line == kDoubles) shape.push_back("=");
        else if (StartsWith(line, "Total")) shape.push_back("T");
        else if (line[0] != ' ' && Label(line).size() == 4 && std::stoi(Label(line)) > 1900) shape.push_back("Y" + Label(line));
        else shape.push_back("P" + Label(line));
    }
    return shape;
}

// Yields the inclusive run P<from>..P<to>, and nothing when from is greater than to.
std::vector<std::string> Payments(int from, int to) {
    std::vector<std::string> out;
    for (int j = from; j <= to; ++j) out.push_back("P" + std::to_string(j));
    return out;
}

// Concatenates the parts in the order given, so a case's expected shape reads top to bottom like
// the report.
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// Readable names for the reportByYear flag passed to Set.
constexpr bool kByYear = true;
constexpr bool kByPayment = false;

class RuleOf78Test : public ::testing::Test {
protected:
    SessionState session;
    RecordingPlatform platform;
    RuleOf78Case rule;

    void SetUp() override {
        // Day-first dates. The session date falls one month before the default first payment date.
        session.dates = DateSettingsFor('d');
        session.sessionDate = "01/07/2024";
        rule.firstPaymentDate = "01/08/2024";
    }
    // n is the payment count, m the payments per year and f the payments falling in the first
    // year.
    void Set(short n, short m, short f, double charges, bool byYear) {
        rule.paymentCount = n;
        rule.paymentsPerYear = m;
        rule.paymentsInYear1 = f;
        rule.totalCharges = charges;
        rule.reportByYear = byYear;
    }
    // The report of the case as it stands, checks and all.
    ReportRun Generated() {
        // Because the lambda captures a copy, the report reflects the case as it was when
        // Generated was called.
        const RuleOf78Case copy = rule;
        return testing::RunReport(session, platform, PreparedReport{kRuleOf78ReportMode, kRuleOf78ReportWidth,
                                                                    [copy] { return MakeRuleOf78Report(copy); }});
    }
    ReportRun Run() {
        ReportRun run = Generated();
        // Any message, such as a refusal box, fails the test and shows the last text that was
        // recorded.
        EXPECT_TRUE(platform.messages.empty()) << platform.LastText();
        return run;
    }
};

TEST_F(RuleOf78Test, HeadingBlock) {
    rule.clientName = "Jane Citizen";
    rule.loanDetails = "Car loan";
    rule.notes = "Settled early";
    Set(48, 12, 5, 1234.5, kByYear);
    ReportRun run = Run();
    // The heading has 13 lines. Index 11 holds the column caption, whose first column changes
    // between the by-year and by-payment layouts.
    EXPECT_EQ(run.width, 85);
    const std::vector<std::string> expected = {
        CentredLine("Interest Apportionment by Rule of 78s", 85),
        std::string(85, ' '),
        "Client Name       : Jane Citizen",
        "Loan Details      : Car loan",
        "Other Notes       : Settled early",
        "First Payment     : 01/08/2024",
        "Number of Payments: 48",
        "Payments in Year 1: 5",
        "Payments per Year : 12",
        "Total Charges     : 1234.50",
        std::string(80, ' '),
        "Date               Rate (%)            Interest Amount ($)",
        std::string(60, '='),
    };
    EXPECT_EQ(run.heading, expected);

    rule.reportByYear = kByPayment;
    EXPECT_EQ(Run().heading[11], "Date/Payment Number    Rate (%)            Interest Amount ($)");
}

// With 12 payments the weights sum to 78, and payment j carries (13-j)/78. Of 780 that is
// 10*(13-j): payment 1 gets 120.00, which is 1200/78 = 15.38%.
TEST_F(RuleOf78Test, TwelvePaymentsCarryTwelveToOneSeventyEighths) {
    Set(12, 12, 12, 780, kByPayment);
    ReportRun run = Run();
    ASSERT_EQ(run.body.size(), 12u + 3 + 3);  // payments, the year between dashes, dashes, total, double line
    double percentSum = 0;
    for (int j = 1; j <= 12; ++j) {
        const std::string& line = run.body[static_cast<std::size_t>(j - 1)];
        SCOPED_TRACE(line);
        EXPECT_EQ(line.size(), 53u);
        EXPECT_EQ(line.substr(0, 4), FormatFixed(j, -4, 0));
        EXPECT_EQ(InterestText(line), FormatFixed(10.0 * (13 - j), 12, 0.01));
        if (j < 12) {
            // The twelfth percentage is left out of this comparison because it absorbs the
            // rounding left over by the others.
            EXPECT_EQ(PercentText(line), FormatFixed(RuleOf78Weight(12, j), 7, 0.01));
        }
        percentSum += Number(PercentText(line));
    }
    EXPECT_EQ(run.body[0], "   1               " + std::string("  15.38") + std::string(15, ' ') + "      120.00");
    // The last line takes up the rounding.
    EXPECT_NEAR(percentSum, 100, 1e-9);
    EXPECT_EQ(run.body.end()[-3], kDashes);
    EXPECT_EQ(run.body.end()[-2], "Total" + std::string(14, ' ') + " 100.00" + std::string(15, ' ') + "      780.00");
    EXPECT_EQ(run.body.end()[-1], kDoubles);
}

TEST_F(RuleOf78Test, YearLinesFollowTheFirstYearsLength) {
    struct Case {
        const char* name;
        short n, m, f;
        bool byYear;
        std::vector<std::string> shape;
    };
    // Every body ends with dashes, the total and the double line. In a by-payment body each year
    // line also sits between two dash lines.
    const std::vector<std::string> end = {"-", "T", "="};
    const auto year = [](const char* label) { return std::vector<std::string>{"-", label, "-"}; };
    const Case cases[] = {
        {"full first year, by payment", 48, 12, 12, kByPayment,
         Join({Payments(1, 12), year("Y2025"), Payments(13, 24), year("Y2026"), Payments(25, 36), year("Y2027"),
               Payments(37, 48), year("Y2028"), end})},
        {"five in the first year, by payment", 48, 12, 5, kByPayment,
         Join({Payments(1, 5), year("Y2025"), Payments(6, 17), year("Y2026"), Payments(18, 29), year("Y2027"),
               Payments(30, 41), year("Y2028"), Payments(42, 48), year("Y2029"), end})},
        {"five in the first year, by year", 48, 12, 5, kByYear,
         Join({{"Y2025", "Y2026", "Y2027", "Y2028", "Y2029"}, end})},
        {"full first year, by year", 48, 12, 12, kByYear, Join({{"Y2025", "Y2026", "Y2027", "Y2028"}, end})},
        {"quarterly, two in year one", 10, 4, 2, kByYear, Join({{"Y2024", "Y2025", "Y2026"}, end})},
        // Payments left after the last full year still get their year line, also when the
        // first year was a full one, or the by-year report would lose their interest.
        {"part year after full years, by year", 30, 12, 12, kByYear, Join({{"Y2025", "Y2026", "Y2027"}, end})},
        {"part year after full years, by payment", 30, 12, 12, kByPayment,
         Join({Payments(1, 12), year("Y2025"), Payments(13, 24), year("Y2026"), Payments(25, 30), year("Y2027"),
               end})},
        // A short first year whose last year ends on the last payment gets no empty extra year.
        {"last payment ends a year", 18, 12, 6, kByYear, Join({{"Y2025", "Y2026"}, end})},
        {"last payment ends a year, by payment", 18, 12, 6, kByPayment,
         Join({Payments(1, 6), year("Y2025"), Payments(7, 18), year("Y2026"), end})},
        {"one payment", 1, 12, 12, kByYear, Join({{"Y2025"}, end})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The charges stay fixed at 4800 because only the layout and the 100.00% total are checked
        // here.
        Set(c.n, c.m, c.f, 4800, c.byYear);
        ReportRun run = Run();
        EXPECT_EQ(Shape(run.body), c.shape);
        EXPECT_EQ(PercentText(run.body.end()[-2]), " 100.00");
    }
}

// Each year line must equal the sum of the payment lines since the previous year line, in both
// percentage and interest.
TEST_F(RuleOf78Test, YearLinesAddTheirPaymentLines) {
    Set(48, 12, 5, 9876.54, kByPayment);
    ReportRun run = Run();
    double yearPercent = 0, yearInterest = 0, totalInterest = 0;
    int yearLines = 0;
    for (const std::string& line : run.body) {
        if (line == kDashes || line == kDoubles || StartsWith(line, "Total")) continue;
        const double percent = Number(PercentText(line)), interest = Number(InterestText(line));
        // With fewer than 1000 payments, only year labels are four characters wide.
        if (Label(line).size() == 4) {
            SCOPED_TRACE(line);
            EXPECT_NEAR(percent, yearPercent, 1e-9);
            EXPECT_NEAR(interest, yearInterest, 1e-9);
            yearPercent = yearInterest = 0;
            ++yearLines;
        } else {
            yearPercent += percent;
            yearInterest += interest;
            totalInterest += interest;
        }
    }
    // Five in the first year, then 12, 12 and 12 reach payment 41. The remaining 7 payments form a
    // fifth year.
    EXPECT_EQ(yearLines, 5);
    EXPECT_NEAR(Number(InterestText(run.body.end()[-2])), totalInterest, 1e-6);
    // The total of the rounded payment lines may drift by a few cents from the charges.
    EXPECT_NEAR(totalInterest, 9876.54, 0.05);
}

TEST_F(RuleOf78Test, ByYearMatchesTheYearsOfTheReportByPayment) {
    Set(60, 12, 7, 15000, kByPayment);
    std::vector<std::string> fromPayments;
    for (const std::string& line : Run().body)
        if (Shape({line})[0][0] == 'Y') fromPayments.push_back(InterestText(line));
    rule.reportByYear = kByYear;
    std::vector<std::string> byYear;
    for (const std::string& line : Run().body)
        if (Shape({line})[0][0] == 'Y') byYear.push_back(InterestText(line));
    ASSERT_EQ(byYear.size(), fromPayments.size());
    // Each year's interest is rounded once by year and line by line by payment: cents apart at most.
    for (std::size_t i = 0; i < byYear.size(); ++i)
        EXPECT_NEAR(Number(byYear[i]), Number(fromPayments[i]), 0.01 * 12);
}

TEST_F(RuleOf78Test, EveryCountUpTo9999TotalsOneHundredPercent) {
    // Counts on both sides of 327/328 are included because 328 is where the weight numerator
    // outgrows 16 bits, and 9999 is the largest count tested.
    for (short n : {short(1), short(2), short(327), short(328), short(1000), short(5000), short(9999)}) {
        for (const bool byYear : {kByYear, kByPayment}) {
            SCOPED_TRACE(std::to_string(n) + (byYear ? " by year" : " by payment"));
            Set(n, 12, 12, 100000, byYear);
            ReportRun run = Run();
            ASSERT_GE(run.body.size(), 3u);
            const std::string& total = run.body.end()[-2];
            EXPECT_TRUE(StartsWith(total, "Total")) << total;
            EXPECT_EQ(PercentText(total), " 100.00");
            // The tolerance allows one cent of rounding per payment.
            EXPECT_NEAR(Number(InterestText(total)), 100000, 0.01 * n);
            for (const std::string& line : run.body) ASSERT_EQ(line.find('#'), std::string::npos) << line;
        }
    }
}

// The weight is the percentage for payment j: 100*(n-j+1)/(n(n+1)/2). For example, 12 payments
// give 78 as the divisor, so payment 1 gets 1200/78. Results are compared as float.
TEST(RuleOf78WeightTest, WeightsPastSixteenBits) {
    struct Case {
        int n, j;
        double expected;
    };
    const Case cases[] = {
        {12, 1, 100.0 * 12 / 78},
        {12, 12, 100.0 / 78},
        {327, 1, 32700.0 / 53628},
        {328, 1, 32800.0 / 53956},            // the numerator no longer fits 16 bits
        {9999, 1, 999900.0 / 49995000},       // 0.02
        {9999, 9999, 100.0 / 49995000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.n) + "/" + std::to_string(c.j));
        EXPECT_EQ(RuleOf78Weight(c.n, c.j), static_cast<float>(c.expected));
    }
    double sum = 0;
    // Over all 9999 payments the float weights must still add up to 100 within 0.001.
    for (int j = 1; j <= 9999; ++j) sum += RuleOf78Weight(9999, j);
    EXPECT_NEAR(sum, 100, 1e-3);
}

TEST(RuleOf78CheckTest, RefusalsInOrder) {
    struct Case {
        const char* name;
        const char* date;
        short m, f, n;
        const char* message;  // empty: accepted
        const char* field;
    };
    // A case's message is empty when it is accepted. The date is checked first, so a case that is
    // wrong everywhere reports only the date.
    const Case cases[] = {
        {"valid", "01/08/2024", 12, 12, 48, "", ""},
        {"digits-only date", "010824", 12, 12, 48, "", ""},
        {"no date", "", 12, 12, 48, "Invalid Date", "firstPaymentDate"},
        {"impossible date before everything else", "31/02/2024", 0, 0, 0, "Invalid Date", "firstPaymentDate"},
        {"no payments per year", "01/08/2024", 0, 0, 0, "Invalid Payments per year", "paymentsPerYear"},
        {"negative payments per year", "01/08/2024", -12, 1, 48, "Invalid Payments per year", "paymentsPerYear"},
        {"none in year one", "01/08/2024", 12, 0, 48, "Invalid Payments in year one", "paymentsInYear1"},
        {"more in year one than a year holds", "01/08/2024", 12, 13, 48, "Invalid Payments in year one",
         "paymentsInYear1"},
        {"no payments", "01/08/2024", 12, 12, 0, "Invalid Number of payments", "paymentCount"},
        {"negative payments", "01/08/2024", 12, 12, -5, "Invalid Number of payments", "paymentCount"},
    };
    SessionState session;
    session.dates = DateSettingsFor('d');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RuleOf78Case rule;
        rule.firstPaymentDate = c.date;
        rule.paymentsPerYear = c.m;
        rule.paymentsInYear1 = c.f;
        rule.paymentCount = c.n;
        // Calculate returns no value when the case is accepted, and it may rewrite
        // firstPaymentDate into the long form.
        const Outcome problem = RuleOf78Rules().Calculate(rule, session);
        if (std::string(c.message).empty()) {
            EXPECT_FALSE(problem.has_value());
            EXPECT_EQ(rule.firstPaymentDate, "01/08/2024");  // in the long form once checked
            continue;
        }
        ASSERT_TRUE(problem.has_value());
        EXPECT_EQ(problem->kind, ProblemKind::Refused);
        EXPECT_EQ(problem->message, c.message);
        EXPECT_EQ(problem->field, c.field);
        // The field named is one of the calculator's, so its box takes the focus.
        EXPECT_EQ(RuleOf78Rules().FieldOf(c.field).key, c.field);
    }
}

TEST_F(RuleOf78Test, PreparedReportPrintsTheCaseAsItWasPrepared) {
    rule.clientName = "Jane Citizen";
    rule.firstPaymentDate = "1/8/24";
    Set(12, 12, 12, 780, kByPayment);
    PreparedReport report;
    ASSERT_FALSE(RuleOf78Rules().PrepareReport(rule, session, report).has_value());
    EXPECT_EQ(report.mode, kRuleOf78ReportMode);
    EXPECT_EQ(report.width, 85);
    // Changes after Display was pressed reach neither this report nor a second reader's.
    rule.clientName = "Someone Else";
    // These edits come after preparation, so the printed report must ignore them.
    rule.totalCharges = 0;
    rule.reportByYear = kByYear;
    // The same report is run twice to show that running it does not consume or alter it.
    for (int reader = 0; reader < 2; ++reader) {
        ReportRun run = testing::RunReport(session, platform, report);
        ASSERT_EQ(run.heading.size(), 13u);
        EXPECT_EQ(run.heading[2], "Client Name       : Jane Citizen");
        EXPECT_EQ(run.heading[5], "First Payment     : 01/08/2024");
        ASSERT_FALSE(run.body.empty());
        // Payment 1 of 780 over 12 payments is 12/78 of the charges, which is 120.00.
        EXPECT_EQ(InterestText(run.body[0]), "      120.00");
    }
    EXPECT_TRUE(platform.messages.empty()) << platform.LastText();
}

TEST_F(RuleOf78Test, CaseThatFailsTheChecksEndsTheReportWithTheErrorBox) {
    // Zero payments per year fails the checks. Generated is used instead of Run because a message
    // is expected.
    Set(48, 0, 12, 100, kByYear);
    ReportRun run = Generated();
    // The failing checks leave the body empty, and exactly one error box is recorded.
    EXPECT_TRUE(run.body.empty());
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].kind, MessageKind::Error);
    EXPECT_NE(platform.messages[0].text.find("An Error Has Occurred"), std::string::npos);
}

}  // namespace
}  // namespace kaltor

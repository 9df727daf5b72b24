/*
 * Tests compound accrual. The amount is the principal grown by the annual rate divided by the
 * payments per year, once for each period, and fractional and negative period counts are allowed.
 * For example, 1000 at 12 % monthly for 12 periods is 1000 x 1.01^12 = 1126.83, and the interest
 * is the amount less the principal. A calculation returns an empty outcome on success and fills
 * the case's results, while a refusal leaves the earlier results in place. The summary places
 * labels and amounts at fixed columns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "loans/compoundaccrual.h"
#include "shell/numbers.h"
#include "shell/session.h"

namespace kaltor {
namespace {

TEST(CompoundAccrualTest, AmountAndInterest) {
    struct Case {
        const char* name;
        double principal, rate, periods;
        short perYear;
        double amount, interest;
    };
    // -1200 monthly is -100 % a period, a factor of 0 that leaves nothing; -12 periods divide
    // instead of multiply, so 1000 / 1.01^12 = 887.45.
    const Case cases[] = {
        {"a year monthly at 12 %", 1000, 12, 12, 12, 1126.83, 126.83},
        {"six and a half periods", 1000, 12, 6.5, 12, 1066.81, 66.81},
        {"fraction quarterly", 2500, 5.5, 10.25, 4, 2875.62, 375.62},
        {"weekly", 1000, 10, 52, 52, 1105.06, 105.06},
        {"yearly", 1000, 10, 2, 1, 1210, 210},
        {"no interest", 1000, 0, 24, 12, 1000, 0},
        {"no periods", 1000, 12, 0, 12, 1000, 0},
        {"periods before now", 1000, 12, -12, 12, 887.45, -112.55},
        {"negative rate", 1000, -12, 12, 12, 886.38, -113.62},
        {"the whole balance lost", 1000, -1200, 3, 12, 0, -1000},
        {"no principal", 0, 12, 12, 12, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CompoundAccrualCase accrual;
        accrual.principal = c.principal;
        accrual.annualRate = c.rate;
        accrual.periods = c.periods;
        accrual.paymentsPerYear = c.perYear;
        EXPECT_FALSE(CalculateCompoundAccrual(accrual).has_value());
        // Both sides go through PlainNumber, so the results are compared as printed, to the cent,
        // not as exact doubles.
        EXPECT_EQ(PlainNumber(accrual.amount), PlainNumber(c.amount));
        EXPECT_EQ(PlainNumber(accrual.totalInterest), PlainNumber(c.interest));
    }
}

TEST(CompoundAccrualTest, RefusedFiguresKeepTheLastResults) {
    struct Case {
        const char* name;
        double principal, rate, periods;
        const char* field;  // whose box takes the focus
        const char* message;
    };
    // -1300 monthly is below -100 % a period, which gives a negative factor. Growing a zero
    // balance backwards divides by zero, and the second row's figures overflow.
    const Case cases[] = {
        {"more than the balance lost each period", 1000, -1300, 6.5, "annualRate", "Invalid Interest Rate"},
        {"beyond the range of numbers", 999999999999999, 999999, 9999, "periods", "Amount too large to calculate"},
        {"nothing left to grow backwards", 1000, -1200, -1, "periods", "Amount too large to calculate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CompoundAccrualCase accrual;
        // Results of an earlier calculation, which a refusal must leave untouched.
        accrual.amount = 1126.83;
        accrual.totalInterest = 126.83;
        accrual.principal = c.principal;
        accrual.annualRate = c.rate;
        accrual.periods = c.periods;
        // The field in the problem names the box that takes the focus along with the message.
        const Outcome problem = CompoundAccrualRules().Calculate(accrual, SessionState{});
        ASSERT_TRUE(problem.has_value());
        EXPECT_EQ(problem->kind, ProblemKind::Refused);
        EXPECT_EQ(problem->field, c.field);
        EXPECT_EQ(problem->message, c.message);
        EXPECT_EQ(accrual.amount, 1126.83);
        EXPECT_EQ(accrual.totalInterest, 126.83);
    }
}

std::vector<std::string> Texts(const SummaryLine& line) {
    std::vector<std::string> out;
    // An amount's piece is marked "#": printed, it lines up on its last digit.
    for (const SummaryPiece& piece : line.pieces)
        out.push_back(std::to_string(piece.column) + ":" + piece.text + (piece.figures ? "#" : ""));
    return out;
}

TEST(CompoundAccrualTest, SummaryLinesAndColumns) {
    CompoundAccrualCase accrual;
    accrual.clientName = "Jane Citizen";
    accrual.principal = 1000;
    accrual.annualRate = 12;
    accrual.periods = 6.5;
    // One period a year: 1000 x 1.12^6.5 = 2088.90.
    accrual.paymentsPerYear = 1;
    ASSERT_FALSE(CalculateCompoundAccrual(accrual).has_value());
    // With 1 as the last argument, labels start at column 11 and values at column 51; with 0, the
    // values move to column 50.
    const std::vector<SummaryLine> lines = CompoundAccrualSummary(accrual, "01/07/2024", 1);
    using Pieces = std::vector<std::string>;
    const std::vector<Pieces> expected = {
        {"34:Compound Accrual of Loan"},
        {"49:Today's Date - 01/07/2024"},
        {},
        {"11:Client Name - ", "51:Jane Citizen"},
        {},
        {"11:Principal - ", "51:     1000.00#"},
        {"11:Interest (%) - ", "51:       12.00#"},
        {"11:Number of Payments - ", "51:        6.50#"},
        {"11:Payment Frequency - ", "51:Annually"},
        {},
        {"11:Total Amount - ", "51:     2088.90#"},
        {"11:Total Interest - ", "51:     1088.90#"},
    };
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i + 1));
        EXPECT_EQ(Texts(lines[i]), expected[i]);
        // Only the first line is marked as the title.
        EXPECT_EQ(lines[i].title, i == 0);
    }
}

TEST(CompoundAccrualTest, SummaryBeforeAnyCalculate) {
    CompoundAccrualCase accrual;
    accrual.principal = 2500;
    // Nothing has been calculated yet, so the amount shows as a dash and the interest is 0 less
    // the 2500 principal.
    const std::vector<SummaryLine> lines = CompoundAccrualSummary(accrual, "01/07/2024", 0);
    EXPECT_EQ(lines[10].pieces[1].text, "         -  ");
    EXPECT_EQ(lines[11].pieces[1].text, "    -2500.00");
    EXPECT_EQ(lines[3].pieces[1].column, 50);
}

TEST(CompoundAccrualTest, FrequencyWords) {
    const std::pair<short, const char*> words[] = {{52, "Weekly"},    {26, "Fortnightly"}, {24, "Bi-Monthly"},
                                                   {12, "Monthly"},   {4, "Quarterly"},    {2, "Half Yearly"},
                                                   {1, "Annually"}};
    for (const auto& [perYear, word] : words) EXPECT_EQ(AccrualFrequencyWord(perYear), word) << perYear;
}

TEST(CompoundAccrualTest, LeftColumnsAreWholeInchesOfTheUnprintableMargin) {
    // Twips are divided by 1440 per inch and rounded to the nearest whole, with halves going to
    // the even number: 720 is half an inch and gives 0, 2160 gives 2, 1000 gives 1, and -100 gives
    // 0.
    const std::pair<double, int> cases[] = {{0, 0}, {250, 0}, {720, 0}, {1000, 1}, {1440, 1}, {2160, 2}, {-100, 0}};
    for (const auto& [twips, columns] : cases) {
        PageGeometry geometry;
        geometry.unprintableLeft = twips;
        EXPECT_EQ(SummaryLeftColumns(geometry), columns) << twips;
    }
}

}  // namespace
}  // namespace kaltor

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cgt/capitalprofitsschedule.h"
#include "cgt/cpitable.h"
#include "cgt/parcelentry.h"
#include "cgttestdata.h"
#include "schedulekit.h"
#include "shell/numbers.h"

namespace kaltor {
namespace {

using testing::Columns;
using testing::Parcel;
using testing::ParcelFields;
using testing::ReportRun;
using testing::RunSchedule;

const std::string kDash =
    "                         ----------                         ----------   ---------  ----------  ----------  "
    "----------  ---------  ---------";
const std::string kEquals =
    "                         ==========                         ==========   =========  ==========  ==========  "
    "==========  =========  =========";
const std::string kInvalid = "Invalid Dates - edit input data";

std::string Blanks(std::size_t n) { return std::string(n, ' '); }

// The body as tokens: "H:code" group heading, "D" detail line, "I" invalid dates, " " blank
// line, "-" dash line, "T" total, "G" grand total, "=" equals line, "text:..." anything else.
std::vector<std::string> Shape(const std::vector<std::string>& body) {
    std::vector<std::string> shape;
    for (const std::string& line : body) {
        if (line == kDash) shape.push_back("-");
        else if (line == kEquals) shape.push_back("=");
        else if (line == " ") shape.push_back(" ");
        else if (line == kInvalid) shape.push_back("I");
        else if (line.rfind("Total ", 0) == 0) shape.push_back("T");
        else if (line.rfind("GRAND TOTAL ", 0) == 0) shape.push_back("G");
        else if (line.size() > 10 && line.substr(0, 2) == "  " && line[4] == '/' && line[7] == '/') shape.push_back("D");
        else if (line.find(" - ") != std::string::npos) shape.push_back("H:" + line.substr(0, line.find(" - ")));
        else shape.push_back("text:" + line);
    }
    return shape;
}

// The lines of a shape token, in order.
std::vector<std::string> LinesOf(const ReportRun& run, const std::string& token) {
    std::vector<std::string> lines;
    const std::vector<std::string> shape = Shape(run.body);
    for (std::size_t i = 0; i < shape.size(); ++i) {
        if (shape[i] == token) lines.push_back(run.body[i]);
    }
    return lines;
}

std::string Trimmed(const std::string& line, int first, int last) { return Trim(Columns(line, first, last)); }

class ScheduleTest : public ::testing::Test {
protected:
    SessionState session;
    RecordingPlatform platform;
    CgtRegister reg;

    void SetUp() override {
        session.dates = testing::DayFirst();
        session.sessionDate = "01/07/2024";
        session.resultsValid = true;
        reg.clientName = "Jane Citizen";
        reg.otherDetails = "Share portfolio";
        reg.yearEnd = "30/06/2000";
        reg.entityType = EntityType::Individual;
    }

    ReportRun Run() { return RunSchedule(reg, session, platform); }
};

// An individual's parcel bought 01/07/1990 for 1000 (CPI 100.0), sold 01/07/2000 for 3000
// (CPI 125.0): ratio 125.0 / 100.0 = 1.250, indexed cost 1250.00; book profit 3000 - 1000 =
// 2000.00; indexed profit 3000 - 1250 = 1750.00; held over a year and sold after 21/09/1999,
// so the discount halves the book profit to 1000.00, which is also the better result.
TEST_F(ScheduleTest, DetailLineHoldsEveryColumnInItsPlace) {
    reg.rows = {Parcel({"BHP", "BHP shares", "01/07/1990", "01/07/2000", 100, 1000, 100.0, 125.0, 3000})};
    const ReportRun run = Run();
    ASSERT_EQ(run.width, kCgtReportWidth);
    const std::string expected = std::string("  ") + "01/07/90" + "    " + "      100" + "     1000.00" + "  " +
                                 "01/07/00" + "  100.0" + " 125.0" + "     1250.00" + "     3000.00" +
                                 "     2000.00" + Blanks(12) + "     1750.00" + "    1000.00" + "    1000.00";
    ASSERT_EQ(expected.size(), 140u);
    // One group of one parcel: no total and no grand total.
    EXPECT_EQ(run.body, (std::vector<std::string>{"BHP - BHP shares", expected}));
}

// Held, indexed and discounted by dates and entity; expected figures worked out in each row.
TEST_F(ScheduleTest, IndexationAndDiscountByHoldingPeriodAndEntity) {
    struct Case {
        const char* name;
        EntityType entity;
        const char* purchase;
        const char* sale;
        double cpiPurchase, cpiSale;
        const char* indexedCost;    // columns 59-70
        const char* bookProfit;     // 83-94
        const char* indexedProfit;  // 107-118
        const char* ralph;          // 119-129
        const char* best;           // 130-140
    };
    const Case cases[] = {
        // 1.250 x 1000; discount 2000 / 2.
        {"sold 01/07/2000", EntityType::Individual, "01/07/1990", "01/07/2000", 100.0, 125.0, "1250.00", "2000.00",
         "1750.00", "1000.00", "1000.00"},
        // Sold before 21/09/1999: no discount, the indexed profit 1750 is better than 2000.
        {"sold 20/09/1999", EntityType::Individual, "01/07/1990", "20/09/1999", 100.0, 125.0, "1250.00", "2000.00",
         "1750.00", "2000.00", "1750.00"},
        {"sold 21/09/1999, the first day of the discount", EntityType::Individual, "01/07/1990", "21/09/1999", 100.0,
         125.0, "1250.00", "2000.00", "1750.00", "1000.00", "1000.00"},
        // 01/07/2000 to 01/07/2001 is 365 days: neither indexed nor discounted.
        {"held exactly 365 days", EntityType::Individual, "01/07/2000", "01/07/2001", 125.0, 130.0, "1000.00",
         "2000.00", "2000.00", "2000.00", "2000.00"},
        // 366 days: 130.0 / 125.0 = 1.040, indexed 1040.00, profit 1960.00; discount 1000.00.
        {"held 366 days", EntityType::Individual, "01/07/2000", "02/07/2001", 125.0, 130.0, "1040.00", "2000.00",
         "1960.00", "1000.00", "1000.00"},
        // Super fund: 2000 x 2 / 3 = 1333.33.
        {"super fund", EntityType::SuperFund, "01/07/1990", "01/07/2000", 100.0, 125.0, "1250.00", "2000.00", "1750.00",
         "1333.33", "1333.33"},
        // Company: no discount, the indexed profit is better.
        {"company", EntityType::Company, "01/07/1990", "01/07/2000", 100.0, 125.0, "1250.00", "2000.00", "1750.00",
         "2000.00", "1750.00"},
        // 120.0 / 125.0 = 0.960: the indexed cost stays at the cost.
        {"CPI fell", EntityType::Individual, "01/07/2000", "01/07/2002", 125.0, 120.0, "1000.00", "2000.00", "2000.00",
         "1000.00", "1000.00"},
        // No purchase CPI: not indexed.
        {"no purchase CPI", EntityType::Individual, "01/07/1990", "01/07/2000", 0, 125.0, "1000.00", "2000.00",
         "2000.00", "1000.00", "1000.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reg.entityType = c.entity;
        reg.rows = {Parcel({"BHP", "BHP shares", c.purchase, c.sale, 100, 1000, c.cpiPurchase, c.cpiSale, 3000})};
        const ReportRun run = Run();
        ASSERT_EQ(run.body.size(), 2u);
        const std::string& line = run.body[1];
        EXPECT_EQ(Trimmed(line, 59, 70), c.indexedCost);
        EXPECT_EQ(Trimmed(line, 83, 94), c.bookProfit);
        EXPECT_EQ(Trimmed(line, 95, 106), "");
        EXPECT_EQ(Trimmed(line, 107, 118), c.indexedProfit);
        EXPECT_EQ(Trimmed(line, 119, 129), c.ralph);
        EXPECT_EQ(Trimmed(line, 130, 140), c.best);
        EXPECT_EQ(line.size(), 140u);
    }
}

// Sold for 800 against a cost of 1000: a loss of 200 in every profit column; each negative
// figure is one column wider, in parentheses.
TEST_F(ScheduleTest, SaleBelowCostShowsTheLossInParentheses) {
    reg.rows = {Parcel({"BHP", "BHP shares", "01/07/1990", "01/07/2000", 100, 1000, 100.0, 125.0, 800})};
    const ReportRun run = Run();
    ASSERT_EQ(run.body.size(), 2u);
    const std::string expected = std::string("  ") + "01/07/90" + "    " + "      100" + "     1000.00" + "  " +
                                 "01/07/00" + "  100.0" + " 125.0" + "     1250.00" + "      800.00" +
                                 "     (200.00)" + Blanks(11) + "     (200.00)" + "   (200.00)" + "   (200.00)";
    EXPECT_EQ(run.body[1], expected);
}

// Two parcels of one code; the first is exempt. Its book profit 1500 - 1000 = 500.00 shows in
// the book and the tax-free columns and nothing else; the second is the 1990 -> 2000 parcel
// above. Totals: cost 2000, indexed cost 1250 + 1250 = 2500, sales 4500, book 2500, tax free
// 500, indexed profit 1750 and discounted 1000 from the second parcel alone, best 1000.
TEST_F(ScheduleTest, ExemptParcelIsPrintedTwiceAndLeftOutOfIndexedAndDiscountTotals) {
    reg.rows = {Parcel({"CBA", "CBA shares", "01/07/1990", "01/07/2000", 50, 1000, 100.0, 125.0, 1500, true}),
                Parcel({"CBA", "CBA shares", "02/07/1990", "01/07/2000", 100, 1000, 100.0, 125.0, 3000})};
    const ReportRun run = Run();
    EXPECT_EQ(Shape(run.body), (std::vector<std::string>{"H:CBA", "D", "D", "-", "T", "="}));
    const std::string& exempt = run.body[1];
    EXPECT_EQ(Columns(exempt, 83, 94), "      500.00");
    EXPECT_EQ(Columns(exempt, 95, 106), "      500.00");
    EXPECT_EQ(exempt.size(), 106u);
    const std::string total = "Total                  " + std::string("     2000.00") + Blanks(23) + "     2500.00" +
                              "     4500.00" + "     2500.00" + "      500.00" + "     1750.00" + "    1000.00" +
                              "    1000.00";
    EXPECT_EQ(run.body[4], total);
}

// An exempt parcel sold at a loss: the tax-free column drops the first character of its
// wider negative figure.
TEST_F(ScheduleTest, ExemptLossKeepsTheTaxFreeColumnWidth) {
    reg.rows = {Parcel({"CBA", "CBA shares", "01/07/1990", "01/07/2000", 50, 1000, 100.0, 125.0, 900, true})};
    const ReportRun run = Run();
    ASSERT_EQ(run.body.size(), 2u);
    EXPECT_EQ(Columns(run.body[1], 83, 95), "     (100.00)");
    EXPECT_EQ(Columns(run.body[1], 96, 107), "    (100.00)");
    EXPECT_EQ(run.body[1].size(), 107u);
}

// Two losses within a year (not indexed): cost 2000, sales 800 + 900 = 1700, book, indexed
// and discount totals -300. Each total after a negative one takes the narrower mask, so the
// columns stay in place.
TEST_F(ScheduleTest, TotalLineShiftsMasksAfterNegativeTotals) {
    reg.rows = {Parcel({"NAB", "NAB shares", "01/07/2000", "01/01/2001", 10, 1000, 125.0, 126.0, 800}),
                Parcel({"NAB", "NAB shares", "01/08/2000", "01/02/2001", 10, 1000, 125.0, 126.0, 900})};
    const ReportRun run = Run();
    ASSERT_EQ(Shape(run.body), (std::vector<std::string>{"H:NAB", "D", "D", "-", "T", "="}));
    const std::string total = "Total                  " + std::string("     2000.00") + Blanks(23) + "     2000.00" +
                              "     1700.00" + "     (300.00)" + "        -  " + "     (300.00)" + "   (300.00)" +
                              "   (300.00)";
    EXPECT_EQ(run.body[4], total);
}

// Losses within a year (not indexed) too large for the narrow masks of the last columns:
// cost 700000 + 600000 + 650000 + 650000 = 2600000 against sales 300000 + 250000 + 275000 +
// 275000 = 1100000, a loss of 1500000.00 in the book, indexed, discount and best columns.
// "(1500000.00)" needs 12 columns where the discount and best columns hold 11 after a
// negative figure: the total line leaves them blank and a continuation line prints them in
// full, named, ending under the best column. The parcels and the group totals still fit
// (their parentheses meeting, as always), so their lines stay as they were.
TEST_F(ScheduleTest, TotalTooWideForItsColumnIsPrintedInFullOnAContinuationLine) {
    const auto loss = [](const char* code, const char* purchase, double cost, double sale) {
        return Parcel({code, "Shares", purchase, "01/01/2001", 10, cost, 125.0, 126.0, sale});
    };
    const std::vector<ParcelRow> twoCodes = {
        loss("AAA", "01/07/2000", 700000, 300000), loss("AAA", "01/08/2000", 600000, 250000),
        loss("BBB", "01/07/2000", 650000, 275000), loss("BBB", "01/08/2000", 650000, 275000)};
    std::vector<ParcelRow> oneCode = twoCodes;
    for (ParcelRow& row : oneCode) row.code = "AAA";
    const std::string groupTotal = "Total                  " + std::string("  1300000.00") + Blanks(23) +
                                   "  1300000.00" + "   550000.00" + "  (750000.00)" + "        -  " + "  (750000.00)" +
                                   "(750000.00)" + "(750000.00)";
    // Up to the indexed profit as before; the discount and best columns left blank.
    const std::string bigTotal = std::string("  2600000.00") + Blanks(23) + "  2600000.00" + "  1100000.00" +
                                 " (1500000.00)" + "        -  " + " (1500000.00)";
    const std::string named = "Ralph Profit (1500000.00)   Best Result (1500000.00)";
    const std::string continuation = Blanks(141 - named.size()) + named;
    struct Case {
        const char* name;
        std::vector<ParcelRow> rows;
        std::vector<std::string> totals;  // the total lines and their continuation lines, in order
    };
    const Case cases[] = {
        {"the grand total of two groups",
         twoCodes,
         {groupTotal, groupTotal, "GRAND TOTAL            " + bigTotal, continuation}},
        {"the total of one group", oneCode, {"Total                  " + bigTotal, continuation}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reg.rows = c.rows;
        const ReportRun run = Run();
        std::vector<std::string> totals;
        for (const std::string& line : run.body) {
            EXPECT_LE(line.size(), static_cast<std::size_t>(kCgtReportWidth)) << line;
            EXPECT_EQ(line.find('#'), std::string::npos) << line;
            const bool detail = line.size() > 10 && line[4] == '/' && line[7] == '/';
            if (!detail && line.find("0.00") != std::string::npos) totals.push_back(line);
        }
        EXPECT_EQ(totals, c.totals);
        EXPECT_EQ(run.body.back(), kEquals);
    }
}

TEST_F(ScheduleTest, GroupsAndGrandTotal) {
    const ParcelFields a{"AAA", "Alpha", "01/07/1990", "01/07/2000", 1, 1000, 100.0, 125.0, 3000};
    const ParcelFields b{"BBB", "Beta", "01/07/1990", "01/07/2000", 1, 1000, 100.0, 125.0, 2000};
    struct Case {
        const char* name;
        std::vector<ParcelFields> rows;
        std::vector<std::string> shape;
    };
    ParcelFields b2 = b;
    b2.purchase = "02/07/1990";
    ParcelFields a2 = a;
    a2.purchase = "02/07/1990";
    const Case cases[] = {
        {"one group of one parcel: nothing after it", {a}, {"H:AAA", "D"}},
        {"one group of two parcels: its total, no grand total", {a, a2}, {"H:AAA", "D", "D", "-", "T", "="}},
        {"a single parcel group is followed by a blank line; the last group's total comes before the grand total",
         {a, b, b2},
         {"H:AAA", "D", " ", "H:BBB", "D", "D", "-", "T", "=", "G", "="}},
        {"a last group of one parcel gets a dash line before the grand total",
         {a, a2, b},
         {"H:AAA", "D", "D", "-", "T", "=", "H:BBB", "D", "-", "G", "="}},
        {"two single parcel groups", {a, b}, {"H:AAA", "D", " ", "H:BBB", "D", "-", "G", "="}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reg.rows.clear();
        for (const ParcelFields& fields : c.rows) reg.rows.push_back(Parcel(fields));
        EXPECT_EQ(Shape(Run().body), c.shape);
    }
}

// AAA: the 1990 -> 2000 parcel (book 2000, indexed profit 1750, discounted 1000).
// BBB: the same sold for 2000 (book 1000, indexed profit 750, discounted 500).
// Grand total: cost 2000, indexed 2500, sales 5000, book 3000, indexed profit 2500,
// discounted 1500, best 1500.
TEST_F(ScheduleTest, GrandTotalAddsTheGroups) {
    reg.rows = {Parcel({"AAA", "Alpha", "01/07/1990", "01/07/2000", 1, 1000, 100.0, 125.0, 3000}),
                Parcel({"BBB", "Beta", "01/07/1990", "01/07/2000", 1, 1000, 100.0, 125.0, 2000})};
    const std::vector<std::string> grand = LinesOf(Run(), "G");
    ASSERT_EQ(grand.size(), 1u);
    const std::string expected = "GRAND TOTAL            " + std::string("     2000.00") + Blanks(23) + "     2500.00" +
                                 "     5000.00" + "     3000.00" + "         -  " + "     2500.00" + "    1500.00" +
                                 "    1500.00";
    EXPECT_EQ(grand[0], expected);
}

TEST_F(ScheduleTest, RowWithoutDatesIsFlaggedAndNotCounted) {
    reg.rows = {Parcel({"AAA", "Alpha", "01/07/1990", "01/07/2000", 1, 1000, 100.0, 125.0, 3000}),
                Parcel({"AAA", "Alpha", "02/07/1990", "", 1, 500, 100.0, 0, 0})};
    const ReportRun run = Run();
    // The group counts one detail line, so it has no total.
    EXPECT_EQ(Shape(run.body), (std::vector<std::string>{"H:AAA", "D", "I"}));
}

// Rows are listed by code and purchase date; rows without a code are left out.
TEST_F(ScheduleTest, RowsAreSortedAndEmptyCodesRemoved) {
    reg.rows = {Parcel({"ZZZ", "Zeta", "01/07/1990", "01/07/2000", 1, 100, 100.0, 125.0, 300}),
                Parcel({"", "no code", "01/07/1990", "01/07/2000", 1, 100, 100.0, 125.0, 300}),
                Parcel({"AAA", "Alpha late", "05/07/1990", "01/07/2000", 2, 100, 100.0, 125.0, 300}),
                Parcel({"AAA", "Alpha early", "03/07/1990", "01/07/2000", 1, 100, 100.0, 125.0, 300})};
    const ReportRun run = Run();
    ASSERT_EQ(Shape(run.body),
              (std::vector<std::string>{"H:AAA", "D", "D", "-", "T", "=", "H:ZZZ", "D", "-", "G", "="}));
    EXPECT_EQ(run.body[0], "AAA - Alpha early");
    EXPECT_EQ(Columns(run.body[1], 3, 10), "03/07/90");
    EXPECT_EQ(Columns(run.body[2], 3, 10), "05/07/90");

    // A register shared with the generator rather than copied is prepared all the same
    // when it is not yet, and left as it was.
    const auto shared = std::make_shared<const CgtRegister>(reg);
    const ReportRun sharedRun = testing::RunReport(
        session, platform,
        {kCgtReportMode, CgtReportWidth(session), [shared] { return MakeCapitalProfitsSchedule(shared); }});
    EXPECT_EQ(sharedRun.body, run.body);
    EXPECT_EQ(shared->rows.size(), 4u);
    EXPECT_EQ(shared->rows[0].description, "Zeta");
}

// A pooled ("*") group is worked out on its totals. Its rows print their description
// (unless blank) as a line of its own; a row without both a cost and a sale price ends after
// the sale price.
// Purchases 01/07/1990 of 1000 and 2000 (CPI 100.0), one sale 01/07/2000 (CPI 125.0) of 5000
// recorded on the second: costs 3000, indexed 1250 + 2500 = 3750, sales 5000; book 2000,
// indexed profit 5000 - 3750 = 1250, discounted 2000 / 2 = 1000 (the sale row was
// discounted), best 1000.
TEST_F(ScheduleTest, PooledGroupIsWorkedOutOnItsTotals) {
    reg.rows = {Parcel({"*POOL", "Pooled units", "01/07/1990", "01/07/2000", 10, 1000, 100.0, 125.0, 0}),
                Parcel({"*POOL", "Second lot", "02/07/1990", "01/07/2000", 20, 2000, 100.0, 125.0, 5000}),
                Parcel({"*POOL", " ", "03/07/1990", "01/07/2000", 0, 0, 100.0, 125.0, 0})};
    const ReportRun run = Run();
    ASSERT_EQ(Shape(run.body), (std::vector<std::string>{"H:*POOL", "D", "text:Second lot", "D", "D", "-", "T", "="}));
    EXPECT_EQ(run.body[0], "*POOL - Pooled units");
    EXPECT_EQ(run.body[1].size(), 82u);  // no profit columns
    EXPECT_EQ(Trimmed(run.body[1], 59, 70), "1250.00");
    EXPECT_EQ(Trimmed(run.body[3], 83, 94), "3000.00");  // the row's own figures still print
    EXPECT_EQ(run.body[4].size(), 82u);
    const std::string& total = run.body[6];
    EXPECT_EQ(Trimmed(total, 24, 35), "3000.00");
    EXPECT_EQ(Trimmed(total, 59, 70), "3750.00");
    EXPECT_EQ(Trimmed(total, 71, 82), "5000.00");
    EXPECT_EQ(Trimmed(total, 83, 94), "2000.00");
    EXPECT_EQ(Trimmed(total, 107, 118), "1250.00");
    EXPECT_EQ(Trimmed(total, 119, 129), "1000.00");
    EXPECT_EQ(Trimmed(total, 130, 140), "1000.00");
}

// A pooled group whose last worked-out row is exempt keeps its book profit but no indexed,
// discounted or best figure; a pooled group that has no row with both a cost and a sale
// price takes no discount, whatever an earlier group took.
TEST_F(ScheduleTest, PooledGroupFlagsComeFromItsOwnRows) {
    reg.rows = {Parcel({"*EX", "Exempt pool", "01/07/1990", "01/07/2000", 1, 1000, 100.0, 125.0, 3000, true}),
                Parcel({"*EX", "Exempt pool", "02/07/1990", "01/07/2000", 1, 1000, 100.0, 125.0, 3000, true}),
                Parcel({"*NEW", "Bought", "01/07/1990", "01/07/2000", 1, 1000, 100.0, 125.0, 0}),
                Parcel({"*NEW", "Sold", "02/07/1990", "01/07/2000", 0, 0, 100.0, 125.0, 3000}),
                Parcel({"*A", "Discounted", "01/07/1990", "01/07/2000", 1, 1000, 100.0, 125.0, 3000})};
    const ReportRun run = Run();
    // "*A" (one discounted parcel, no total line) comes first.
    ASSERT_EQ(run.body[0], "*A - Discounted");
    const std::vector<std::string> totals = LinesOf(run, "T");
    ASSERT_EQ(totals.size(), 2u);
    // *EX: book 2 x 2000 = 4000 and tax free 4000; nothing else.
    EXPECT_EQ(Trimmed(totals[0], 83, 94), "4000.00");
    EXPECT_EQ(Trimmed(totals[0], 95, 106), "4000.00");
    EXPECT_EQ(Trimmed(totals[0], 107, 118), "-");
    EXPECT_EQ(Trimmed(totals[0], 119, 129), "-");
    EXPECT_EQ(Trimmed(totals[0], 130, 140), "-");
    // *NEW: cost 1000, indexed 1250 + 0, sales 3000: book 2000, indexed profit 1750, and no
    // discount (2000), best 1750.
    EXPECT_EQ(Trimmed(totals[1], 83, 94), "2000.00");
    EXPECT_EQ(Trimmed(totals[1], 107, 118), "1750.00");
    EXPECT_EQ(Trimmed(totals[1], 119, 129), "2000.00");
    EXPECT_EQ(Trimmed(totals[1], 130, 140), "1750.00");
}

// ATO Guide to CGT 2000, "Val" (https://www.ato.gov.au/Forms/Guide-to-CGT-2000/?page=46):
// contract 24 June 1991 for $150,000; deposit $15,000 paid 24 June 1991 (June 1991 quarter,
// CPI 106.0), balance $135,000 paid 5 August 1991 (September 1991 quarter, CPI 106.6), stamp
// duty $5,000 paid 20 July 1991, solicitor $2,000 paid 5 August 1991; sold 15 October 1999
// for $215,000 with sale costs of $1,500 and $4,000, which are not indexed. Published:
// deposit 15,000 x 1.164 = 17,460; balance 135,000 x 1.158 = 156,330; stamp duty 5,790;
// solicitor 2,316; cost base 187,396; capital gain 215,000 - 187,396 = 27,604.
// As one pooled group entered through the grid with the shipped CPI table (sale quarter
// figure frozen at 123.4), the sale costs as parcels bought on the day of the sale.
// Not published (the guide's discount half is not seen), worked out here: an individual's
// discounted gain (215,000 - 162,500) / 2 = 26,250.
TEST_F(ScheduleTest, AtoGuideToCgt2000ValExample) {
    CpiTable cpi;
    ASSERT_TRUE(LoadCpiTable(std::string(KALTOR_SOURCE_DIR) + "/data/VUCON.DAT", cpi).Ok());
    ParcelEntryMemory memory;
    const auto enter = [&](const std::string& description, const std::string& paid, double cost, double price) {
        ParcelRow row;
        const std::vector<std::pair<ParcelColumn, std::string>> cells = {
            {ParcelColumn::Code, "*VAL"},           {ParcelColumn::Description, description},
            {ParcelColumn::Exempt, "N"},            {ParcelColumn::Cost, PlainNumber(cost)},
            {ParcelColumn::PurchaseDate, paid},     {ParcelColumn::SaleDate, "15/10/1999"},
            {ParcelColumn::Quantity, "1"},          {ParcelColumn::SalePrice, PlainNumber(price)}};
        for (const auto& [column, text] : cells) {
            EXPECT_FALSE(CheckParcelCell(row, column, text, session.dates).has_value()) << text;
            CommitParcelCell(row, column, text, cpi, session.dates, memory);
        }
        reg.rows.push_back(row);
    };
    enter("Deposit", "24/06/1991", 15000, 0);
    enter("Balance on settlement", "05/08/1991", 135000, 215000);
    enter("Stamp duty", "20/07/1991", 5000, 0);
    enter("Solicitor, purchase", "05/08/1991", 2000, 0);
    enter("Solicitor, sale", "15/10/1999", 1500, 0);
    enter("Real estate fees", "15/10/1999", 4000, 0);
    EXPECT_EQ(reg.rows[0].cpiPurchase, 106.0);
    EXPECT_EQ(reg.rows[1].cpiPurchase, 106.6);
    EXPECT_EQ(reg.rows[0].cpiSale, 123.4);

    const ReportRun run = Run();
    const std::vector<std::string> details = LinesOf(run, "D");
    ASSERT_EQ(details.size(), 6u);
    std::vector<std::string> indexed;
    for (const std::string& line : details) indexed.push_back(Trimmed(line, 24, 35) + "->" + Trimmed(line, 59, 70));
    std::sort(indexed.begin(), indexed.end());
    EXPECT_EQ(indexed, (std::vector<std::string>{"135000.00->156330.00", "1500.00->1500.00", "15000.00->17460.00",
                                                 "2000.00->2316.00", "4000.00->4000.00", "5000.00->5790.00"}));
    const std::vector<std::string> totals = LinesOf(run, "T");
    ASSERT_EQ(totals.size(), 1u);
    EXPECT_EQ(Trimmed(totals[0], 24, 35), "162500.00");
    EXPECT_EQ(Trimmed(totals[0], 59, 70), "187396.00");  // the published cost base
    EXPECT_EQ(Trimmed(totals[0], 71, 82), "215000.00");
    EXPECT_EQ(Trimmed(totals[0], 107, 118), "27604.00");  // the published capital gain
    EXPECT_EQ(Trimmed(totals[0], 119, 129), "26250.00");
    EXPECT_EQ(Trimmed(totals[0], 130, 140), "26250.00");
    EXPECT_TRUE(LinesOf(run, "G").empty());
}

TEST_F(ScheduleTest, HeadingLines) {
    reg.rows = {Parcel({"BHP", "BHP shares", "01/07/1990", "01/07/2000", 100, 1000, 100.0, 125.0, 3000})};
    const ReportRun run = Run();
    ASSERT_EQ(run.heading.size(), 8u);
    EXPECT_EQ(run.heading[0], CentredLine("Jane Citizen", 142).replace(133, 2, "\\p"));
    EXPECT_EQ(run.heading[1], CentredLine("Share portfolio", 142));
    EXPECT_EQ(run.heading[2],
              CentredLine("Capital Profits Schedule (Individual - Factor .5) for the Year End 30/06/2000", 142));
    EXPECT_EQ(run.heading[3], CentredLine("Printed on 01/07/2024", 142));
    EXPECT_EQ(run.heading[4], Blanks(142));
    EXPECT_EQ(run.heading[5], "   Purch" + Blanks(23) +
                                  "Orig   Date of |   CPI at  |    Indexed       Sales        Book    Tax Free  |  "
                                  "Indexed      Ralph       Best");
    EXPECT_EQ(run.heading[6],
              "   Date             Qty        Cost      Sale |Purch  Sale|       Cost       Price      Profit      "
              "Profit  |   Profit     Profit     Result");
    EXPECT_EQ(run.heading[7], std::string(140, '='));
    EXPECT_EQ(EntityFactorText(EntityType::SuperFund), "Super Fund - Factor .66");
    EXPECT_EQ(EntityFactorText(EntityType::Company), "Company - Factor 1.0");
}

TEST_F(ScheduleTest, NoReportWhileResultsAreNotValid) {
    session.resultsValid = false;
    EXPECT_EQ(CgtReportWidth(session), -1);
    session.resultsValid = true;
    EXPECT_EQ(CgtReportWidth(session), kCgtReportWidth);
}

// The schedule is written 21 rows a call; the reader asks for more as it needs them.
TEST_F(ScheduleTest, WritesInBatchesOfTwentyOneRows) {
    for (int i = 0; i < 50; ++i) {
        const std::string day = (i % 28 + 1 < 10 ? "0" : "") + std::to_string(i % 28 + 1);
        reg.rows.push_back(Parcel({"AAA", "Alpha", day + "/07/1990", "01/07/2000", 1, 100, 100.0, 125.0, 300}));
    }
    const testing::FirstCall first = testing::RunFirstCall(reg, session, platform);
    EXPECT_FALSE(first.done);
    EXPECT_EQ(first.lines, 1 + 21);  // the group heading and 21 detail lines
    const ReportRun run = Run();
    EXPECT_EQ(LinesOf(run, "D").size(), 50u);
    EXPECT_EQ(LinesOf(run, "T").size(), 1u);
}

TEST_F(ScheduleTest, CancelEndsTheReportAtOnce) {
    for (int i = 0; i < 50; ++i)
        reg.rows.push_back(Parcel({"AAA", "Alpha", "01/07/1990", "01/07/2000", 1, 100, 100.0, 125.0, 300}));
    // Cancel is pressed once the first batch is written.
    platform.onPendingEvents = [this] {
        if (session.report.heading.LineCount(1) > 0) session.report.abortRequested = true;
    };
    const ReportRun run = Run();
    EXPECT_EQ(LinesOf(run, "D").size(), 21u);
    EXPECT_TRUE(LinesOf(run, "T").empty());
}

}  // namespace
}  // namespace kaltor

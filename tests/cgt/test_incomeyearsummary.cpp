#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "cgt/capitalprofitsschedule.h"
#include "cgt/incomeyearreport.h"
#include "cgt/incomeyearsummary.h"
#include "cgttestdata.h"
#include "report/reporttable.h"
#include "reportrun.h"

namespace kaltor {
namespace {

using testing::Parcel;
using testing::ParcelFields;

// The September 1999 quarter's CPI figure of the published examples.
constexpr double kSeptember1999 = 123.4;

struct Expected {
    double gains;    // label H
    double net;      // label A, whole dollars
    double carried;  // label V
};

CgtRegister Register(EntityType entity, std::vector<ParcelFields> parcels, std::vector<PriorLoss> prior = {}) {
    CgtRegister reg;
    reg.entityType = entity;
    for (const ParcelFields& fields : parcels) reg.rows.push_back(Parcel(fields));
    reg.priorLosses = std::move(prior);
    return reg;
}

// Lyn, Guide to CGT 2000: 800 shares bought July 1996 for 2,400 with 100 of fees (indexed
// 123.4 / 120.1 = 1.027), 75 of fees at the sale in December 1999, one pooled asset. The
// rows hold the December 1999 quarter's figure: the indexation stops at September 1999.
CgtRegister Lyn(double proceeds) {
    return Register(EntityType::Individual,
                    {{"*COA", "800 Co A shares", "01/07/1996", "10/12/1999", 800, 2400, 120.1, 124.1, 0},
                     {"*COA", "Fees (buy)", "01/07/1996", "10/12/1999", 0, 100, 120.1, 124.1, 0},
                     {"*COA", "Fees (sell)", "10/12/1999", "10/12/1999", 0, 75, 0, 0, proceeds}});
}

// Each published example, to the dollar; sources in cgt_examples_income_year.md.
TEST(IncomeYearSummary, PublishedExamples) {
    struct Case {
        const char* name;
        CgtRegister reg;
        int year;
        Expected expected;
        std::vector<GainMethod> methods;
    };
    const Case cases[] = {
        // Guide to CGT 2002-03, Step 9, "Kathleen": 520 - 600 = -80; 3,000 - 80 = 2,920;
        // less the earlier 400 = 2,520; x 50 % = 1,260.
        {"Kathleen",
         Register(EntityType::Individual,
                  {{"A", "shares under 12 months", "01/08/2002", "01/02/2003", 1, 1000, 0, 0, 1520},
                   {"B", "discount gain", "01/07/2000", "01/03/2003", 1, 5000, 0, 0, 8000},
                   {"C", "loss", "01/07/2001", "01/05/2003", 1, 1600, 0, 0, 1000}},
                  {{2002, 400}}),
         2003,
         {3520, 1260, 0},
         {GainMethod::Other, GainMethod::Discount, GainMethod::Loss}},
        // s 102-15 (former text): gains 1,000, losses 600, earlier losses 200 (the year
        // before last) and 300 (last year): 200 then 200 of the 300 used, 100 carried.
        {"s 102-15",
         Register(EntityType::Individual,
                  {{"G", "gain", "01/01/2023", "01/03/2023", 1, 1000, 0, 0, 2000},
                   {"L", "loss", "01/01/2020", "01/03/2023", 1, 1600, 0, 0, 1000}},
                  {{2021, 200}, {2022, 300}}),
         2023,
         {1000, 0, 100},
         {GainMethod::Other, GainMethod::Loss}},
        // Capital gains tax guide 2019, Example 11, "Justin": land with a discount gain of
        // 10,000 or an indexed gain of 7,000 (100,000 x 123.4 / 119.8 = 1.030), a 5,000 loss on
        // shares: indexation 7,000 - 5,000 = 2,000 beats (10,000 - 5,000) x 50 % = 2,500.
        {"Justin, with the loss: indexation",
         Register(EntityType::Individual,
                  {{"LAND", "land", "01/07/1990", "01/03/2019", 1, 100000, 119.8, 123.4, 110000},
                   {"SHR", "shares", "01/07/2015", "01/03/2019", 1, 10000, 0, 0, 5000}}),
         2019,
         {7000, 2000, 0},
         {GainMethod::Indexation, GainMethod::Loss}},
        // The same land bought after 21 September 1999 has only the discount: 2,500.
        {"Justin, the discount alone",
         Register(EntityType::Individual,
                  {{"LAND", "land", "01/07/2000", "01/03/2019", 1, 100000, 119.8, 123.4, 110000},
                   {"SHR", "shares", "01/07/2015", "01/03/2019", 1, 10000, 0, 0, 5000}}),
         2019,
         {10000, 2500, 0},
         {GainMethod::Discount, GainMethod::Loss}},
        // Justin without the loss: the discount, 5,000.
        {"Justin, no loss",
         Register(EntityType::Individual,
                  {{"LAND", "land", "01/07/1990", "01/03/2019", 1, 100000, 119.8, 123.4, 110000}}),
         2019,
         {10000, 5000, 0},
         {GainMethod::Discount}},
        // Lyn: 625 by the discount (557 indexed), 50 % printed as 312.
        {"Lyn", Lyn(3200), 2000, {625, 312, 0}, {GainMethod::Discount, GainMethod::Discount, GainMethod::Discount}},
        // Lyn's loss variant: 2,000 against the reduced cost base 2,575.
        {"Lyn, loss", Lyn(2000), 2000, {0, 0, 575}, {GainMethod::Loss, GainMethod::Loss, GainMethod::Loss}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const IncomeYearSummary summary = SummariseIncomeYear(c.reg, c.year, kSeptember1999);
        EXPECT_EQ(WholeDollars(summary.currentYearGains), c.expected.gains);
        EXPECT_EQ(WholeDollars(summary.netCapitalGain), c.expected.net);
        EXPECT_EQ(WholeDollars(summary.netLossCarriedForward), c.expected.carried);
        EXPECT_EQ(summary.rowMethods, c.methods);
    }
}

TEST(IncomeYearSummary, LossesAreAppliedInTheOrderOfTheMethodStatement) {
    // Kathleen: this year's 600 takes all of the 520 and 80 of the discount gain, the earlier
    // 400 the rest from it.
    const CgtRegister kathleen = Register(
        EntityType::Individual,
        {{"B", "discount gain", "01/07/2000", "01/03/2003", 1, 5000, 0, 0, 8000},
         {"A", "shares under 12 months", "01/08/2002", "01/02/2003", 1, 1000, 0, 0, 1520},
         {"C", "loss", "01/07/2001", "01/05/2003", 1, 1600, 0, 0, 1000}},
        {{2002, 400}, {2003, 999}});  // a loss of the year itself is not earlier
    IncomeYearSummary summary = SummariseIncomeYear(kathleen, 2003, kSeptember1999);
    ASSERT_EQ(summary.assets.size(), 3u);
    EXPECT_EQ(summary.assets[0].lossApplied, 480);
    EXPECT_EQ(summary.assets[1].lossApplied, 520);
    EXPECT_EQ(summary.assets[2].gain, -600);
    EXPECT_EQ(summary.currentYearLosses, 600);
    EXPECT_EQ(summary.discountAfterLosses, 2520);
    EXPECT_EQ(summary.discountAmount, 1260);
    ASSERT_EQ(summary.priorLosses.size(), 1u);
    EXPECT_EQ(summary.priorLosses[0].applied, 400);

    // s 102-15: the earlier years oldest first.
    const CgtRegister statutory = Register(EntityType::Individual,
                                           {{"G", "gain", "01/01/2023", "01/03/2023", 1, 1000, 0, 0, 2000},
                                            {"L", "loss", "01/01/2020", "01/03/2023", 1, 1600, 0, 0, 1000}},
                                           {{2021, 200}, {2022, 300}});
    summary = SummariseIncomeYear(statutory, 2023, kSeptember1999);
    ASSERT_EQ(summary.priorLosses.size(), 2u);
    EXPECT_EQ(summary.priorLosses[0].applied, 200);
    EXPECT_EQ(summary.priorLosses[0].carried, 0);
    EXPECT_EQ(summary.priorLosses[1].applied, 200);
    EXPECT_EQ(summary.priorLosses[1].carried, 100);

    // Losses beyond the gains: this year's net capital loss joins the earlier losses left.
    const CgtRegister moreLoss = Register(EntityType::Individual,
                                          {{"G", "gain", "01/01/2023", "01/03/2023", 1, 1000, 0, 0, 1300},
                                           {"L", "loss", "01/01/2020", "01/03/2023", 1, 1600, 0, 0, 1000}},
                                          {{2022, 300}});
    summary = SummariseIncomeYear(moreLoss, 2023, kSeptember1999);
    EXPECT_EQ(summary.netCapitalGain, 0);
    EXPECT_EQ(summary.netLossCarriedForward, 600);
}

TEST(IncomeYearSummary, IndexedFiguresOfTheExamples) {
    // Lyn: 2,400 x 1.027 + 100 x 1.027 + 75 = 2,642.50, printed 2,643; gain 557.
    IncomeYearSummary summary = SummariseIncomeYear(Lyn(3200), 2000, kSeptember1999);
    ASSERT_EQ(summary.assets.size(), 1u);
    EXPECT_EQ(summary.assets[0].cost, 2575);
    EXPECT_EQ(summary.assets[0].indexedCost, 2642.5);
    EXPECT_EQ(WholeDollars(summary.assets[0].indexedGain), 557);
    EXPECT_EQ(summary.assets[0].gain, 625);
    EXPECT_EQ(summary.rowGains, (std::vector<double>{625, 0, 0}));

    // Val, Guide to CGT 2000: the elements of the cost base indexed each by its own quarter
    // (123.4 / 106.0 = 1.164, 123.4 / 106.6 = 1.158), the costs of the sale not indexed:
    // 187,396; sold 15 October 1999 for 215,000: 27,604 by indexation, the net capital gain
    // with no other gains or losses where no discount applies (a company).
    const std::vector<ParcelFields> val = {
        {"*HOUSE", "Deposit", "24/06/1991", "15/10/1999", 1, 15000, 106.0, 124.1, 0},
        {"*HOUSE", "Balance", "05/08/1991", "15/10/1999", 0, 135000, 106.6, 124.1, 0},
        {"*HOUSE", "Stamp duty", "20/07/1991", "15/10/1999", 0, 5000, 106.6, 124.1, 0},
        {"*HOUSE", "Solicitor (purchase)", "05/08/1991", "15/10/1999", 0, 2000, 106.6, 124.1, 0},
        {"*HOUSE", "Solicitor (sale)", "15/10/1999", "15/10/1999", 0, 1500, 0, 0, 0},
        {"*HOUSE", "Real estate fees", "15/10/1999", "15/10/1999", 0, 4000, 0, 0, 215000},
    };
    summary = SummariseIncomeYear(Register(EntityType::Company, val), 2000, kSeptember1999);
    ASSERT_EQ(summary.assets.size(), 1u);
    EXPECT_EQ(summary.assets[0].indexedCost, 187396);
    EXPECT_EQ(summary.assets[0].indexedGain, 27604);
    EXPECT_EQ(summary.assets[0].method, GainMethod::Indexation);
    EXPECT_EQ(summary.netCapitalGain, 27604);
}

// s 115-100 and the Guide to CGT 2000: 50 % for an individual or a trust, 33 1/3 % for a
// complying super fund, none for a company.
TEST(IncomeYearSummary, TheDiscountByEntity) {
    struct Case {
        EntityType entity;
        double net;
        GainMethod method;
    };
    const Case cases[] = {
        {EntityType::Individual, 1500, GainMethod::Discount},
        {EntityType::Trust, 1500, GainMethod::Discount},
        {EntityType::SuperFund, 2000, GainMethod::Discount},
        {EntityType::Company, 3000, GainMethod::Other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(EntityTypeName(c.entity));
        const CgtRegister reg = Register(c.entity, {{"X", "x", "01/07/2015", "01/07/2019", 1, 1000, 0, 0, 4000}});
        const IncomeYearSummary summary = SummariseIncomeYear(reg, 2020, kSeptember1999);
        EXPECT_EQ(summary.netCapitalGain, c.net);
        EXPECT_EQ(summary.currentYearGains, 3000);
        EXPECT_EQ(summary.rowMethods[0], c.method);
    }
}

// TD 2002/10: a clear 12 months between the day of acquisition and the day of the CGT event.
TEST(IncomeYearSummary, TheTwelveMonthRuleByTheCalendar) {
    struct Case {
        const char* purchase;
        const char* sale;
        int year;
        GainMethod method;
    };
    const Case cases[] = {
        {"01/03/2019", "01/03/2020", 2020, GainMethod::Other},  // 366 days, across 29 February 2020
        {"01/03/2019", "02/03/2020", 2020, GainMethod::Discount},
        {"28/02/2020", "28/02/2021", 2021, GainMethod::Other},
        {"29/02/2020", "28/02/2021", 2021, GainMethod::Other},  // bought on 29 February: 28 February is the anniversary
        {"29/02/2020", "01/03/2021", 2021, GainMethod::Discount},
        {"01/07/2018", "01/07/2019", 2020, GainMethod::Other},  // 365 days
        {"01/07/2018", "02/07/2019", 2020, GainMethod::Discount},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.purchase) + " to " + c.sale);
        const CgtRegister reg = Register(EntityType::Individual, {{"X", "x", c.purchase, c.sale, 1, 1000, 0, 0, 3000}});
        const IncomeYearSummary summary = SummariseIncomeYear(reg, c.year, kSeptember1999);
        EXPECT_EQ(summary.rowMethods[0], c.method);
        EXPECT_EQ(summary.netCapitalGain, c.method == GainMethod::Discount ? 1000 : 2000);
    }
}

TEST(IncomeYearSummary, OnlyTheYearsSalesCount) {
    const CgtRegister reg = Register(
        EntityType::Individual,
        {{"A", "sold on the year's last day", "01/07/2000", "30/06/2020", 1, 1000, 0, 0, 1500},
         {"B", "sold on the next year's first day", "01/07/2000", "01/07/2020", 1, 1000, 0, 0, 1500},
         {"C", "not sold", "01/07/2000", "", 1, 1000, 0, 0, 0},
         {"D", "exempt", "01/07/2000", "01/07/2019", 1, 1000, 0, 0, 9000, true},
         {"", "no code", "01/07/2000", "01/07/2019", 1, 1000, 0, 0, 9000}});
    const IncomeYearSummary summary = SummariseIncomeYear(reg, 2020, kSeptember1999);
    EXPECT_EQ(summary.rowMethods,
              (std::vector<GainMethod>{GainMethod::Discount, GainMethod::Outside, GainMethod::Outside,
                                       GainMethod::Exempt, GainMethod::Outside}));
    EXPECT_EQ(summary.rowGains, (std::vector<double>{500, 0, 0, 0, 0}));
    EXPECT_EQ(summary.netCapitalGain, 250);
    EXPECT_EQ(summary.currentYearGains, 500);
}

// With losses to absorb, indexation on enough parcels to take them and the discount on the
// rest; the exhaustive choice and the one for many parcels agree where both apply.
TEST(IncomeYearSummary, IndexationAndTheDiscountAreChosenForTheYearAsAWhole) {
    // Three pre-1999 parcels, each 10,000 over a cost of 100,000 (indexed gain 7,000), and a
    // loss of 7,000: indexation on one parcel (7,000 - 7,000 = 0) and the discount on two
    // (20,000 x 50 % = 10,000) is the smallest; all discount gives (30,000 - 7,000) / 2 = 11,500.
    std::vector<ParcelFields> parcels;
    for (const char* code : {"L1", "L2", "L3"})
        parcels.push_back({code, "land", "01/07/1990", "01/03/2019", 1, 100000, 119.8, 123.4, 110000});
    parcels.push_back({"SHR", "shares", "01/07/2015", "01/03/2019", 1, 17000, 0, 0, 10000});
    IncomeYearSummary summary = SummariseIncomeYear(Register(EntityType::Individual, parcels), 2019, kSeptember1999);
    EXPECT_EQ(summary.netCapitalGain, 10000);
    EXPECT_EQ(summary.rowMethods, (std::vector<GainMethod>{GainMethod::Indexation, GainMethod::Discount,
                                                           GainMethod::Discount, GainMethod::Loss}));

    // Thirty such parcels (past the exhaustive search) and a loss of 21,000: three indexed.
    parcels.clear();
    for (int i = 0; i < 30; ++i)
        parcels.push_back(
            {"L" + std::to_string(i), "land", "01/07/1990", "01/03/2019", 1, 100000, 119.8, 123.4, 110000});
    parcels.push_back({"SHR", "shares", "01/07/2015", "01/03/2019", 1, 31000, 0, 0, 10000});
    summary = SummariseIncomeYear(Register(EntityType::Individual, parcels), 2019, kSeptember1999);
    EXPECT_EQ(summary.netCapitalGain, 135000);  // 27 x 10,000 x 50 %
    EXPECT_EQ(std::count(summary.rowMethods.begin(), summary.rowMethods.end(), GainMethod::Indexation), 3);
}

CgtRegister KathleenRegister() {
    CgtRegister reg = Register(EntityType::Individual,
                               {{"A", "shares", "01/08/2002", "01/02/2003", 1, 1000, 0, 0, 1520},
                                {"B", "land", "01/07/2000", "01/03/2003", 1, 5000, 0, 0, 8000},
                                {"C", "units", "01/07/2001", "01/05/2003", 1, 1600, 0, 0, 1000},
                                {"D", "not sold", "01/07/2001", "", 1, 1600, 0, 0, 0}},
                               {{2002, 400}});
    reg.clientName = "Kathleen";
    reg.otherDetails = "Guide to CGT 2002-03";
    return reg;
}

std::shared_ptr<const IncomeYearReportData> KathleenReportData() {
    const CgtRegister reg = KathleenRegister();
    return std::make_shared<const IncomeYearReportData>(
        IncomeYearReportData{reg.clientName, reg.otherDetails, SummariseIncomeYear(reg, 2003, kSeptember1999)});
}

bool HasLine(const std::vector<std::string>& lines, const std::string& wanted) {
    return std::find(lines.begin(), lines.end(), wanted) != lines.end();
}

TEST(IncomeYearReport, SetsOutEachAssetTheLabelsAndTheSources) {
    const auto data = KathleenReportData();
    const testing::ReportRun run = testing::RenderReport(kIncomeYearReportMode, kIncomeYearReportWidth,
                                                         [data] { return MakeIncomeYearReport(data); });
    ASSERT_GE(run.heading.size(), 7u);
    EXPECT_NE(run.heading[2].find("Income Year Summary 2002-03 (Individual - discount 50 %)"), std::string::npos);
    EXPECT_EQ(run.heading[5],
              "Code     Description          Bought    Sold      Method         Gain/Loss  Loss Applied     Remaining");
    const std::vector<std::string>& body = run.body;
    EXPECT_TRUE(HasLine(body,
                        "A        shares               01/08/02  01/02/03  other             520.00        "
                        "520.00           -  "));
    EXPECT_TRUE(HasLine(body,
                        "B        land                 01/07/00  01/03/03  discount         3000.00        "
                        "480.00       2520.00"));
    EXPECT_TRUE(HasLine(body,
                        "C        units                01/07/01  01/05/03  loss            (600.00)           "
                        "-             -  "));
    const auto figure = [](const std::string& label, const std::string& value) {
        std::string line = label;
        line.resize(72, ' ');
        return line + value;
    };
    EXPECT_TRUE(HasLine(body, figure("Total current year capital gains (label H)", "       3520   ")));
    EXPECT_TRUE(HasLine(body, figure("Net capital loss of 2001-02: 400.00, carried on 0.00", "        400.00")));
    EXPECT_TRUE(HasLine(body, figure("Net capital gain (label A)", "       1260   ")));
    EXPECT_TRUE(
        HasLine(body, figure("Net capital losses carried forward to later income years (label V)", "          0   ")));
    ASSERT_FALSE(body.empty());
    EXPECT_EQ(body.back(), "Figures for the return's labels are whole dollars, the cents dropped.");
    EXPECT_NE(run.text.find("Sources: ITAA 1997 s 100-50"), std::string::npos);
    EXPECT_NE(run.text.find("TD 2002/10"), std::string::npos);
    for (const std::string& line : body)
        EXPECT_LE(line.size(), static_cast<std::size_t>(kIncomeYearReportWidth)) << line;
}

TEST(IncomeYearReport, FollowsTheScheduleOnAPageWithItsOwnHeading) {
    const auto reg = std::make_shared<const CgtRegister>(KathleenRegister());
    const auto data = KathleenReportData();
    const testing::ReportRun run = testing::RenderReport(kCgtReportMode, kCgtReportWidth,
                                                         [reg, data] { return MakeScheduleWithIncomeYear(reg, data); });
    // The schedule first, as it prints alone.
    const testing::ReportRun schedule = testing::RenderReport(kCgtReportMode, kCgtReportWidth,
                                                              [reg] { return MakeCapitalProfitsSchedule(reg); });
    ASSERT_GT(run.text.size(), schedule.text.size());
    EXPECT_EQ(run.text.substr(0, schedule.text.size()), schedule.text);
    const std::string after = run.text.substr(schedule.text.size());
    EXPECT_NE(after.find("Income Year Summary 2002-03"), std::string::npos);
    EXPECT_NE(after.find("Net capital gain (label A)"), std::string::npos);
    EXPECT_EQ(after.find("Capital Profits Schedule"), std::string::npos);  // the schedule's heading stays with it
}

TEST(IncomeYearReport, ItsTableGoesToTheSpreadsheet) {
    const auto data = KathleenReportData();
    SessionState session;
    session.sessionDate = "01/07/2024";
    session.dates = DateSettingsFor('d');
    RecordingPlatform platform;
    const PreparedReport report{kIncomeYearReportMode, kIncomeYearReportWidth,
                                [data] { return MakeIncomeYearReport(data); }};
    ReportDimensions(session, report);
    ReportEngine engine(session, platform, report);
    ReportTables tables;
    ASSERT_TRUE(CollectReportTables(engine, tables));
    ASSERT_EQ(tables.tables.size(), 2u);
    const ReportTable& assets = tables.tables[0];
    EXPECT_EQ(assets.name, "Income Year Summary");
    ASSERT_EQ(assets.rows.size(), 3u);
    EXPECT_EQ(assets.rows[1].cells[4].text, "discount");
    EXPECT_EQ(assets.rows[1].cells[8].number, 3000);
    EXPECT_EQ(assets.rows[1].cells[9].number, 480);
    const ReportTable& figures = tables.tables[1];
    bool found = false;
    for (const ReportRow& row : figures.rows) {
        if (row.cells[0].text == "Net capital gain (label A)") {
            found = true;
            EXPECT_EQ(row.cells[1].number, 1260);
        }
    }
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace kaltor

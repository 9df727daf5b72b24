#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cgt/parcelfigures.h"
#include "cgt/partialsale.h"
#include "cgttestdata.h"

// The cases name only the fields they use; the rest keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace kaltor {
namespace {

using testing::Day;
using testing::Parcel;

long long CentsOf(double value) { return std::llround(value * 100); }

// Three parcels of XYZ, none sold, with one of another code between them:
//   row 0: 01/07/2018, 1000 at 2.50 (held long: a gain is discounted)
//   row 2: 15/03/2023, 1000 at 5.00 and a cent (a loss at 4.00)
//   row 3: 01/02/2024, 1000 at 3.00 (held less than 12 months: no discount)
CgtRegister Holding(EntityType entity = EntityType::Individual) {
    CgtRegister reg;
    reg.entityType = entity;
    reg.rows = {
        Parcel({.code = "XYZ", .description = "first", .purchase = "01/07/2018", .quantity = 1000, .cost = 2500}),
        Parcel({.code = "ABC", .description = "other", .purchase = "01/07/2018", .quantity = 1000, .cost = 100}),
        Parcel({.code = "XYZ", .description = "second", .purchase = "15/03/2023", .quantity = 1000, .cost = 5000.01}),
        Parcel({.code = "XYZ", .description = "third", .purchase = "01/02/2024", .quantity = 1000, .cost = 3000}),
    };
    return reg;
}

// 1500 shares at 4.00 less 19.95 brokerage.
PartSale Sale(SaleMethod method, std::vector<std::size_t> chosen = {}) {
    return {.code = "XYZ",
            .saleDate = Day("01/06/2024"),
            .quantity = 1500,
            .proceeds = 5980.05,
            .method = method,
            .chosenRows = std::move(chosen)};
}

struct Taken {
    std::string description;
    double quantity;
};

struct MethodCase {
    const char* name;
    SaleMethod method;
    EntityType entity;
    std::vector<std::size_t> chosen;
    std::vector<Taken> taken;  // in the order the method takes them; the last is split
};

TEST(PartialSale, EachMethodTakesItsParcelsAcrossTwoOfThree) {
    const MethodCase cases[] = {
        {"fifo", SaleMethod::FirstInFirstOut, EntityType::Individual, {}, {{"first", 1000}, {"second", 500}}},
        {"lifo", SaleMethod::LastInFirstOut, EntityType::Individual, {}, {{"third", 1000}, {"second", 500}}},
        {"highest cost", SaleMethod::HighestCostFirst, EntityType::Individual, {}, {{"second", 1000}, {"third", 500}}},
        // The loss first (-1.00 a share), then the discounted gain of the first parcel (1.50 / 2 = 0.75)
        // before the third's undiscounted 1.00.
        {"minimise, individual",
         SaleMethod::SmallestGain,
         EntityType::Individual,
         {},
         {{"second", 1000}, {"first", 500}}},
        // A company has no discount: 1.00 on the third is less than 1.50 on the first.
        {"minimise, company", SaleMethod::SmallestGain, EntityType::Company, {}, {{"second", 1000}, {"third", 500}}},
        {"chosen", SaleMethod::Chosen, EntityType::Individual, {3, 0}, {{"third", 1000}, {"first", 500}}},
    };
    for (const MethodCase& c : cases) {
        SCOPED_TRACE(c.name);
        CgtRegister reg = Holding(c.entity);
        const CgtRegister before = reg;
        const PartSaleOutcome outcome = SellPartOfHolding(reg, Sale(c.method, c.chosen));
        ASSERT_TRUE(outcome.Ok()) << outcome.problem;
        ASSERT_EQ(outcome.pieces.size(), c.taken.size());
        ASSERT_EQ(reg.rows.size(), before.rows.size() + 1);  // one parcel split in two
        long long proceeds = 0;
        for (std::size_t i = 0; i < c.taken.size(); ++i) {
            const SoldPiece& piece = outcome.pieces[i];
            const ParcelRow& sold = reg.rows[piece.row];
            EXPECT_EQ(sold.description, c.taken[i].description);
            EXPECT_EQ(sold.quantity, c.taken[i].quantity);
            EXPECT_EQ(piece.quantity, c.taken[i].quantity);
            EXPECT_EQ(sold.saleDate, Day("01/06/2024"));
            EXPECT_EQ(piece.split, i + 1 == c.taken.size());
            proceeds += CentsOf(sold.salePrice);
        }
        // The proceeds go by shares: 1000 / 1500 of 5980.05 is 3986.70, the rest 1993.35.
        EXPECT_EQ(CentsOf(reg.rows[outcome.pieces[0].row].salePrice), 398670);
        EXPECT_EQ(proceeds, 598005);
        // The split parcel: its sold row, then its unsold row, adding back to the parcel.
        const SoldPiece& last = outcome.pieces.back();
        const ParcelRow& sold = reg.rows[last.row];
        const ParcelRow& rest = reg.rows[last.row + 1];
        EXPECT_EQ(rest.description, sold.description);
        EXPECT_EQ(rest.saleDate, kNoDate);
        EXPECT_EQ(rest.salePrice, 0);
        EXPECT_EQ(rest.quantity, 500);
        const auto original = std::find_if(before.rows.begin(), before.rows.end(),
                                           [&](const ParcelRow& row) { return row.description == sold.description; });
        ASSERT_NE(original, before.rows.end());
        EXPECT_EQ(CentsOf(sold.cost) + CentsOf(rest.cost), CentsOf(original->cost));
        EXPECT_EQ(sold.quantity + rest.quantity, original->quantity);
        EXPECT_EQ(sold.purchaseDate, original->purchaseDate);
        // The other code's parcel is untouched.
        EXPECT_EQ(std::count(reg.rows.begin(), reg.rows.end(), before.rows[1]), 1);
    }
}

TEST(PartialSale, SplitCostAddsBackToTheCentAndHalvesGoUp) {
    CgtRegister reg = Holding();
    // Half of 5000.01 is 2500.005: the sold row takes 2500.01, the unsold row 2500.00.
    PartSale sale{.code = "xyz",
                  .saleDate = Day("01/06/2024"),
                  .quantity = 500,
                  .proceeds = 2000,
                  .method = SaleMethod::Chosen,
                  .chosenRows = {2}};
    ASSERT_TRUE(SellPartOfHolding(reg, sale).Ok());
    EXPECT_EQ(CentsOf(reg.rows[2].cost), 250001);
    EXPECT_EQ(CentsOf(reg.rows[3].cost), 250000);

    // A third of 100.00 three times over never loses or gains a cent.
    CgtRegister thirds;
    thirds.rows = {Parcel({.code = "T", .purchase = "01/07/2020", .quantity = 3, .cost = 100})};
    for (int n = 0; n < 2; ++n) {
        PartSale one{.code = "T",
                     .saleDate = Day("01/08/2021"),
                     .quantity = 1,
                     .proceeds = 40,
                     .method = SaleMethod::LastInFirstOut};
        ASSERT_TRUE(SellPartOfHolding(thirds, one).Ok());
    }
    ASSERT_EQ(thirds.rows.size(), 3u);
    long long total = 0;
    for (const ParcelRow& row : thirds.rows) total += CentsOf(row.cost);
    EXPECT_EQ(total, 10000);
    EXPECT_EQ(CentsOf(thirds.rows[0].cost), 3333);
    EXPECT_EQ(thirds.rows.back().saleDate, kNoDate);
}

TEST(PartialSale, RefusesMoreThanIsHeldAndChangesNothing) {
    struct Refused {
        const char* name;
        PartSale sale;
        const char* problem;
    };
    const Refused cases[] = {
        {"more than the holding",
         {.code = "XYZ", .saleDate = Day("01/06/2024"), .quantity = 3001, .proceeds = 1},
         "Cannot sell 3001 XYZ on 01/06/2024: 3000 are held"},
        // The third parcel was bought after this sale: it is not yet held.
        {"bought later",
         {.code = "XYZ", .saleDate = Day("01/01/2024"), .quantity = 2500, .proceeds = 1},
         "Cannot sell 2500 XYZ on 01/01/2024: 2000 are held"},
        {"no holding",
         {.code = "QQQ", .saleDate = Day("01/06/2024"), .quantity = 1},
         "No shares of QQQ are held on 01/06/2024"},
        {"nothing sold",
         {.code = "XYZ", .saleDate = Day("01/06/2024"), .quantity = 0},
         "The quantity sold must be more than 0"},
        {"chosen too few",
         {.code = "XYZ",
          .saleDate = Day("01/06/2024"),
          .quantity = 1500,
          .method = SaleMethod::Chosen,
          .chosenRows = {3}},
         "The parcels chosen hold 1000 XYZ; the sale is of 1500"},
        {"chosen another code",
         {.code = "XYZ",
          .saleDate = Day("01/06/2024"),
          .quantity = 10,
          .method = SaleMethod::Chosen,
          .chosenRows = {1}},
         "Row 2 is not an unsold parcel of XYZ held on 01/06/2024"},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.name);
        CgtRegister reg = Holding();
        const PartSaleOutcome outcome = SellPartOfHolding(reg, c.sale);
        EXPECT_EQ(outcome.problem, c.problem);
        EXPECT_EQ(reg, Holding());
    }
    // A parcel already sold is no longer held.
    CgtRegister reg = Holding();
    ASSERT_TRUE(SellPartOfHolding(reg, Sale(SaleMethod::FirstInFirstOut)).Ok());
    EXPECT_EQ(SharesHeld(reg, "XYZ", Day("01/06/2024")), 1500);
    PartSale again = Sale(SaleMethod::FirstInFirstOut);
    again.quantity = 1501;
    EXPECT_EQ(SellPartOfHolding(reg, again).problem, "Cannot sell 1501 XYZ on 01/06/2024: 1500 are held");
}

TEST(PartialSale, TwelveMonthsAreCountedByTheCalendar) {
    struct Held {
        const char* bought;
        const char* sold;
        bool clear;
    };
    const Held cases[] = {
        {"01/03/2019", "01/03/2020", false},  // 366 days, but not a clear year
        {"01/03/2019", "02/03/2020", true},  {"28/02/2019", "28/02/2020", false}, {"28/02/2019", "29/02/2020", true},
        {"29/02/2020", "28/02/2021", false}, {"29/02/2020", "01/03/2021", true},  {"01/07/2023", "30/06/2024", false},
    };
    for (const Held& c : cases) {
        EXPECT_EQ(HeldTwelveMonths(Day(c.bought), Day(c.sold)), c.clear) << c.bought << " " << c.sold;
    }

    // Minimising takes the rule into account: the parcel bought a year to the day before
    // (366 days over a leap year) gains 1.20 a share undiscounted; the one bought a day
    // earlier gains 2.00, discounted to 1.00, and is sold first.
    CgtRegister reg;
    reg.entityType = EntityType::Individual;
    reg.rows = {
        Parcel({.code = "L", .description = "year to the day", .purchase = "01/06/2023", .quantity = 100, .cost = 280}),
        Parcel({.code = "L", .description = "clear year", .purchase = "31/05/2023", .quantity = 100, .cost = 200}),
    };
    PartSale sale{.code = "L",
                  .saleDate = Day("01/06/2024"),
                  .quantity = 100,
                  .proceeds = 400,
                  .method = SaleMethod::SmallestGain};
    const PartSaleOutcome outcome = SellPartOfHolding(reg, sale);
    ASSERT_TRUE(outcome.Ok());
    EXPECT_EQ(reg.rows[outcome.pieces[0].row].description, "clear year");
}

}  // namespace
}  // namespace kaltor

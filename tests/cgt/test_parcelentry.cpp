/*
 * Exercises the parcel grid's entry rules. CheckParcelCell judges typed text for one column of a
 * ParcelRow and returns a CgtProblem only when the edit is refused. CommitParcelCell then stores
 * the text, looks up the CPI figure for each date from a CpiTable, and carries a sale date forward
 * through ParcelEntryMemory. IndexedCostLabel and the figures behind it turn a committed row into
 * its indexed cost. The last two tests cover row insertion, deletion and appending up to
 * kMaxParcelRows, and TypeParcelCell, which adds the cursor move and appends a row on Enter.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "cgt/cpitable.h"
#include "cgt/parcelentry.h"
#include "cgt/parcelfigures.h"
#include "cgttestdata.h"

namespace kaltor {
namespace {

using testing::Day;
using testing::DayFirst;
using testing::Parcel;

TEST(ParcelEntry, ChecksBeforeACellIsAccepted) {
    // This row has a purchase date of 01/07/1990, so the sale-date cases have a purchase to
    // compare against; `exempt` is the same row marked exempt.
    ParcelRow bought = Parcel({"BHP", "x", "01/07/1990", "", 0, 0, 0, 0, 0});
    ParcelRow exempt = bought;
    exempt.exempt = true;
    const ParcelRow blank;
    struct Case {
        const char* name;
        // Held by reference: `bought`, `exempt` and `blank` are declared above the array and
        // outlive it.
        const ParcelRow& row;
        ParcelColumn column;
        const char* text;
        std::optional<std::string> message;  // nothing when the edit is accepted
        bool beep = true;
        bool cursorLeft = false;
    };
    // The date cases pin the boundaries. 20/09/1985 is accepted and 19/09/1985 is refused, unless
    // the row is exempt. The six-digit "190985" is read the same way as 19/09/1985. A sale on the
    // purchase day passes, and a sale date is not compared when the row has no purchase date. An
    // unreadable date is the only refusal that does not beep. The Cost text "abc" shows that this
    // check leaves number columns alone.
    const Case cases[] = {
        {"empty code", blank, ParcelColumn::Code, "", "Must be > 1 character"},
        {"a star alone", blank, ParcelColumn::Code, "*", "Must be > 1 character after *", true, true},
        {"pooled code", blank, ParcelColumn::Code, "*A", std::nullopt},
        {"E lower case", blank, ParcelColumn::Exempt, "y", std::nullopt},
        {"E other", blank, ParcelColumn::Exempt, "X", "Must be Y or N"},
        {"E empty", blank, ParcelColumn::Exempt, "", "Must be Y or N"},
        {"no such date", blank, ParcelColumn::PurchaseDate, "31/02/1990", "Invalid Date", false},
        {"not a date", blank, ParcelColumn::PurchaseDate, "soon", "Invalid Date", false},
        {"before capital gains tax", blank, ParcelColumn::PurchaseDate, "19/09/1985", "Purchase is Pre Capital Gains"},
        {"before capital gains tax, exempt", exempt, ParcelColumn::PurchaseDate, "19/09/1985", std::nullopt},
        {"the first day of capital gains tax", blank, ParcelColumn::PurchaseDate, "20/09/1985", std::nullopt},
        {"six digits before capital gains tax", blank, ParcelColumn::PurchaseDate, "190985", "Purchase is Pre Capital Gains"},
        {"sale not a date", bought, ParcelColumn::SaleDate, "1/13/2000", "Invalid Date", false},
        {"sale before purchase", bought, ParcelColumn::SaleDate, "30/06/1990", "Sale Date before Purchase Date"},
        {"sale on the purchase day", bought, ParcelColumn::SaleDate, "01/07/1990", std::nullopt},
        {"sale with no purchase date", blank, ParcelColumn::SaleDate, "01/07/1980", std::nullopt},
        {"numbers are not checked", blank, ParcelColumn::Cost, "abc", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // DayFirst reads "31/02/1990" as day 31 of February, which does not exist, so that case is
        // refused as an invalid date.
        const std::optional<CgtProblem> problem = CheckParcelCell(c.row, c.column, c.text, DayFirst());
        // An ASSERT rather than an EXPECT, so `*c.message` below is reached only when both sides
        // hold a value.
        ASSERT_EQ(problem.has_value(), c.message.has_value());
        if (!problem) continue;
        EXPECT_EQ(problem->message, *c.message);
        // The problem names its field with the same text that ParcelFieldName gives the column.
        EXPECT_EQ(problem->field, ParcelFieldName(c.column));
        EXPECT_EQ(problem->beep, c.beep);
        EXPECT_EQ(problem->cursorLeft, c.cursorLeft);
    }
}

// Each test gets a fresh CPI table, memory and row. Successive Commit calls in one test build up
// that single row and memory.
class ParcelCommitTest : public ::testing::Test {
protected:
    CpiTable cpi;
    ParcelEntryMemory memory;
    ParcelRow row;

    void SetUp() override {
        // Only three quarters are filled. DatesLookUpTheirQuartersCpi shows a 1 July date reading
        // the figure stored here under September of the same year.
        SetCpiFigure(cpi, 41, 3, 100.0);  // September 1990
        SetCpiFigure(cpi, 46, 3, 120.5);  // September 1995
        SetCpiFigure(cpi, 51, 3, 125.0);  // September 2000
    }
    // The text must pass CheckParcelCell before it is committed, which is the order the grid
    // keeps. The result is CommitParcelCell's own: true in these tests once the row has a cost,
    // and false for a row with none.
    bool Commit(ParcelColumn column, const std::string& text) {
        EXPECT_FALSE(CheckParcelCell(row, column, text, DayFirst()).has_value()) << text;
        return CommitParcelCell(row, column, text, cpi, DayFirst(), memory);
    }
};

// Text columns are stored with these changes: double quotes become single quotes, an empty
// description is kept as one space, "y" sets exempt and is shown back as "Y", and a quantity takes
// its leading number, so "12.5 units" gives 12.5.
TEST_F(ParcelCommitTest, TextColumns) {
    Commit(ParcelColumn::Code, "*BHP");
    EXPECT_EQ(row.code, "*BHP");
    Commit(ParcelColumn::Description, "The \"big\" one");
    EXPECT_EQ(row.description, "The 'big' one");
    Commit(ParcelColumn::Description, "");
    EXPECT_EQ(row.description, " ");
    Commit(ParcelColumn::Exempt, "y");
    EXPECT_TRUE(row.exempt);
    EXPECT_EQ(ParcelCellText(row, ParcelColumn::Exempt, DayFirst()), "Y");
    Commit(ParcelColumn::Quantity, "12.5 units");
    EXPECT_EQ(row.quantity, 12.5);
}

// A purchase on 01/07/1990 at cost 1000 (CPI 100.0) sold on 01/07/1995 (CPI 120.5): the ratio
// 120.5 / 100.0 = 1.205 gives an indexed cost of $1205.00.
TEST_F(ParcelCommitTest, DatesLookUpTheirQuartersCpi) {
    // Cost goes in first so that the date commits after it report true.
    EXPECT_TRUE(Commit(ParcelColumn::Cost, "1000"));
    // A short date with a two-digit year is accepted and shown padded with a four-digit year.
    EXPECT_TRUE(Commit(ParcelColumn::PurchaseDate, "1/7/90"));
    EXPECT_EQ(ParcelCellText(row, ParcelColumn::PurchaseDate, DayFirst()), "01/07/1990");
    EXPECT_EQ(row.cpiPurchase, 100.0);
    EXPECT_TRUE(Commit(ParcelColumn::SaleDate, "010795"));
    EXPECT_EQ(row.saleDate, Day("01/07/1995"));
    EXPECT_EQ(row.cpiSale, 120.5);
    EXPECT_EQ(IndexedCostLabel(row), "    $1205.00");
    // Committing a sale date also records it in the shared memory, for the next row entered.
    EXPECT_EQ(memory.rememberedSaleDate, Day("01/07/1995"));

    // The next purchase date entered takes the remembered sale date with it.
    ParcelRow next;
    // A fresh row has no sale date of its own, so committing its purchase date copies the
    // remembered sale date and that date's CPI, 120.5.
    CommitParcelCell(next, ParcelColumn::PurchaseDate, "15/08/1990", cpi, DayFirst(), memory);
    EXPECT_EQ(next.saleDate, Day("01/07/1995"));
    EXPECT_EQ(next.cpiSale, 120.5);
    // The same commit returns false here because `next` has no cost to index.
    EXPECT_FALSE(CommitParcelCell(next, ParcelColumn::PurchaseDate, "15/08/1990", cpi, DayFirst(), memory));  // no cost yet

    // A typed CPI figure replaces the looked-up one.
    EXPECT_TRUE(Commit(ParcelColumn::CpiSale, "125"));
    // The typed 125 replaces the looked-up 120.5: 125 / 100.0 = 1.25, and 1000 x 1.25 gives
    // $1250.00.
    EXPECT_EQ(IndexedCostLabel(row), "    $1250.00");
}

// Labels are right-aligned to twelve characters. A trailing asterisk marks a parcel not held over
// a year or with no sale date; then the plain cost is shown. 01/07/1990 to 01/07/1991 is 365 days
// and gets the asterisk, while one day more is indexed at 120.5 / 100.0. A falling CPI or a
// missing purchase CPI leaves the cost at 1000, with no asterisk.
TEST(IndexedCostLabel, HeldOverAYearOrNot) {
    struct Case {
        const char* name;
        const char* purchase;
        const char* sale;
        double cpiPurchase, cpiSale;
        const char* label;
    };
    const Case cases[] = {
        {"365 days: not held", "01/07/1990", "01/07/1991", 100.0, 120.5, "    $1000.00*"},
        {"366 days", "01/07/1990", "02/07/1991", 100.0, 120.5, "    $1205.00"},
        {"the CPI fell: the cost stays", "01/07/1995", "01/07/1998", 120.5, 100.0, "    $1000.00"},
        {"no sale date", "01/07/1990", "", 100.0, 0, "    $1000.00*"},
        {"no purchase CPI", "01/07/1990", "01/07/1995", 0, 120.5, "    $1000.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // In positional form the fields here are code, description, purchase, sale, then quantity
        // 1, cost 1000, the two CPI figures and a final 0.
        EXPECT_EQ(IndexedCostLabel(Parcel({"A", "a", c.purchase, c.sale, 1, 1000, c.cpiPurchase, c.cpiSale, 0})), c.label);
    }
}

// With the shipped table: bought 15/02/1990 (March 1990 quarter, 100.9) for 10,000, sold
// 01/08/2024 (indexation frozen at 123.4): ratio 123.4 / 100.9 = 1.22299... = 1.223 to three
// places, indexed cost 10,000 x 1.223 = 12,230.00.
TEST(IndexedCostLabel, ShippedTableStopsAtTheSeptember1999Quarter) {
    CpiTable cpi;
    // The table is read from the source tree through KALTOR_SOURCE_DIR, so the test does not
    // depend on the working directory.
    ASSERT_TRUE(LoadCpiTable(std::string(KALTOR_SOURCE_DIR) + "/data/VUCON.DAT", cpi).Ok());
    ParcelRow row;
    ParcelEntryMemory memory;
    CommitParcelCell(row, ParcelColumn::Cost, "10000", cpi, DayFirst(), memory);
    CommitParcelCell(row, ParcelColumn::PurchaseDate, "15/02/1990", cpi, DayFirst(), memory);
    CommitParcelCell(row, ParcelColumn::SaleDate, "01/08/2024", cpi, DayFirst(), memory);
    EXPECT_EQ(row.cpiPurchase, 100.9);
    EXPECT_EQ(row.cpiSale, 123.4);
    // A double comparison, because the ratio is rounded to three places: 123.4 / 100.9 gives
    // 1.223.
    EXPECT_DOUBLE_EQ(IndexationRatio(row.cpiPurchase, row.cpiSale), 1.223);
    // IndexedCost takes the held-over-a-year decision as an argument. Here it comes from the row
    // itself, and the rounded ratio gives 10000 x 1.223.
    EXPECT_EQ(IndexedCost(row, HeldOverAYear(row)), 12230.00);
    EXPECT_EQ(IndexedCostLabel(row), "   $12230.00");
}

TEST(ParcelRows, InsertDeleteAndAppend) {
    CgtRegister reg;
    // Deleting from an empty register is refused; appending adds one default row.
    EXPECT_FALSE(DeleteParcelRow(reg, 0));
    EXPECT_TRUE(AppendParcelRow(reg));
    reg.rows[0].code = "B";
    EXPECT_TRUE(InsertParcelRow(reg, 0));
    reg.rows[0].code = "A";
    // Index 5 lies past the two rows, so the insert is refused and the size stays 2.
    EXPECT_FALSE(InsertParcelRow(reg, 5));
    ASSERT_EQ(reg.rows.size(), 2u);
    EXPECT_EQ(reg.rows[1].code, "B");
    // The row moved down by the insert keeps its default exempt value of false.
    EXPECT_EQ(reg.rows[1].exempt, false);
    EXPECT_TRUE(DeleteParcelRow(reg, 0));
    ASSERT_EQ(reg.rows.size(), 1u);
    EXPECT_EQ(reg.rows[0].code, "B");
    reg.rows.resize(kMaxParcelRows);
    // At kMaxParcelRows rows, both append and insert are refused.
    EXPECT_FALSE(AppendParcelRow(reg));
    EXPECT_FALSE(InsertParcelRow(reg, 0));
    ClearRegister(reg);
    // ClearRegister returns every field to its default, and the default entity is Company.
    EXPECT_EQ(reg, CgtRegister{});
    EXPECT_EQ(reg.entityType, EntityType::Company);
}

// Enter in "Sale Price" always stores it; on the last row it appends a row, unless the
// register is full, when the price is still taken and the cursor stays with a message.
TEST(ParcelEntry, EnterInTheLastSalePriceAppendsWhileThereIsRoom) {
    CgtRegister reg;
    reg.rows.resize(2);
    CpiTable cpi;
    ParcelEntryMemory memory;
    // Row 0 is not the last row, so Enter on empty text is taken, the cursor goes to the next
    // row's first column, and no row is added.
    ParcelCellOutcome typed = TypeParcelCell(reg, 0, ParcelColumn::SalePrice, "", CellEntry::Enter, cpi, DayFirst(), memory);
    EXPECT_TRUE(typed.cell.Taken());
    EXPECT_EQ(typed.cell.move, CellMove::NextRowFirstColumn);
    EXPECT_EQ(reg.rows.size(), 2u);
    // On the last row, Enter stores the price and appends one default row, giving 3.
    typed = TypeParcelCell(reg, 1, ParcelColumn::SalePrice, "450.5", CellEntry::Enter, cpi, DayFirst(), memory);
    EXPECT_EQ(reg.rows[1].salePrice, 450.5);
    EXPECT_EQ(typed.cell.move, CellMove::NextRowFirstColumn);
    ASSERT_EQ(reg.rows.size(), 3u);
    EXPECT_EQ(reg.rows[2], ParcelRow{});

    reg.rows.resize(kMaxParcelRows);
    // The index of the last row when the register is full.
    const int last = static_cast<int>(kMaxParcelRows) - 1;
    typed = TypeParcelCell(reg, last, ParcelColumn::SalePrice, "75", CellEntry::Enter, cpi, DayFirst(), memory);
    EXPECT_EQ(reg.rows.size(), kMaxParcelRows);
    EXPECT_EQ(reg.rows.back().salePrice, 75.0);
    EXPECT_TRUE(typed.cell.Taken());
    EXPECT_EQ(typed.cell.move, CellMove::Stay);
    ASSERT_TRUE(typed.problem.has_value());
    EXPECT_EQ(typed.problem->message, "The register holds at most 32767 parcels");
    // Even when the append is refused, the indexed cost is still offered for display.
    EXPECT_TRUE(typed.showIndexedCost);
}

}  // namespace
}  // namespace kaltor

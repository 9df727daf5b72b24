/*
 * Checks how broker trade files are imported into a capital gains register. ImportBrokerTrades
 * takes a starting register, the file text and a sale method, and returns a TradeImport. That
 * result holds the new register, the counts of parcels added, sales made and trades imported
 * before, one preview line per trade, and any problem. Buys become parcels, and sells are matched
 * against held parcels first in, first out, splitting a parcel when a sale takes only part of it.
 * Each trade leaves a key in the register, so running the same file again adds nothing, even after
 * the register has been written out and read back. ReadTradeFile is checked for its size limit and
 * for a path that cannot be read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "cgt/registerfile.h"
#include "cgt/tradeimport.h"
#include "cgttestdata.h"
#include "tempdir.h"

// The cases name only the fields they use; the rest keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace kaltor {
namespace {

using testing::Day;
using testing::DayFirst;

// Rounds a money amount to whole cents, so comparisons ignore binary fraction noise; 2519.95 * 100
// may come out a hair under 251995, and llround still gives 251995.
long long TradeCents(double value) { return std::llround(value * 100); }

// One expected register row: dates as day-first text for Day, money in whole cents. Rows not yet
// sold give no sale date and 0 proceeds.
struct ExpectedParcel {
    const char* code;
    const char* bought;
    const char* sold;
    double quantity;
    long long costCents;
    long long proceedsCents;
};

// Compares row by row in order, so the order the import leaves rows in (the sold part of a parcel
// before what remains of it) is part of what is tested. The size is asserted first so the loop
// never indexes past either vector.
void ExpectRows(const CgtRegister& reg, const std::vector<ExpectedParcel>& rows) {
    ASSERT_EQ(reg.rows.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        const ParcelRow& row = reg.rows[i];
        EXPECT_EQ(row.code, rows[i].code);
        EXPECT_EQ(row.purchaseDate, Day(rows[i].bought));
        EXPECT_EQ(row.saleDate, Day(rows[i].sold));
        // Compared exactly as doubles; the quantities in these cases are whole numbers and so are
        // exact.
        EXPECT_EQ(row.quantity, rows[i].quantity);
        EXPECT_EQ(TradeCents(row.cost), rows[i].costCents);
        EXPECT_EQ(TradeCents(row.salePrice), rows[i].proceedsCents);
    }
}

// Header names other than the plain ones, quoted amounts with "$" and thousands, a sale
// listed before the buys it comes from, and lines with no reference.
const std::string kTradeFile =
    "Trade Date,Type,Symbol,Qty,Price,Commission,Contract Note\r\n"
    "01/06/2024,Sell,XYZ,1500,4.00,19.95,CN3\r\n"
    "1/07/2020,Buy,xyz,1000,2.50,19.95,CN1\r\n"
    "2023-03-15,BOUGHT,XYZ,\"1,000\",$5.00,\"19.95\",\r\n"
    "\r\n"
    "02/01/2024,B,ABC,10,1.005,0,\r\n";

TEST(TradeImport, TradeFileRoundTripsToParcelsAndASaleAcrossTwo) {
    const TradeImport import = ImportBrokerTrades(CgtRegister{}, kTradeFile, SaleMethod::FirstInFirstOut);
    ASSERT_TRUE(import.Ok()) << import.problem;
    // Three buys in three date forms (dd/mm/yyyy, d/mm/yyyy, yyyy-mm-dd) and three buy words (Buy,
    // BOUGHT, B); the lower-case "xyz" joins the XYZ parcels, and the blank line counts for
    // nothing.
    EXPECT_EQ(import.parcelsAdded, 3);
    EXPECT_EQ(import.salesMade, 1);
    // 1500 at 4.00 less 19.95: the first parcel whole, 500 of the second (cost 5019.95 / 2).
    ExpectRows(import.result, {
                                  {"XYZ", "01/07/2020", "01/06/2024", 1000, 251995, 398670},
                                  {"XYZ", "15/03/2023", "01/06/2024", 500, 250998, 199335},
                                  {"XYZ", "15/03/2023", "", 500, 250997, 0},
                                  {"ABC", "02/01/2024", "", 10, 1005, 0},
                              });
    // The parcel's description is taken from the Contract Note column.
    EXPECT_EQ(import.result.rows[0].description, "CN1");
    ASSERT_EQ(import.preview.size(), 4u);
    EXPECT_EQ(import.preview[0], "Line 3: 01/07/2020 buy 1000 XYZ at 2.5, cost 2,519.95: a new parcel");
    EXPECT_EQ(import.preview[3],
              "Line 2: 01/06/2024 sell 1500 XYZ at 4, proceeds 5,980.05: 1000 of the 1000 bought 01/07/2020; "
              "500 of the 1000 bought 15/03/2023");
    // One key for each of the four trades, the sell included, also in date order; a trade with a
    // reference is keyed by that reference alone.
    ASSERT_EQ(import.result.importedTradeKeys.size(), 4u);
    EXPECT_EQ(import.result.importedTradeKeys[0], "CN1");
    // No reference: the whole line, its double quotes as the register file keeps them.
    EXPECT_EQ(import.result.importedTradeKeys[1], "2023-03-15,BOUGHT,XYZ,'1,000',$5.00,'19.95',");
}

// The bank's transaction list layout: each trade is read from the Details text "B|S quantity code
// @ price". The debit is taken as the buy's full cost and the credit as the sale's proceeds. A
// line whose details are not a trade, such as the direct credit, is passed over without a problem.
TEST(TradeImport, TransactionListRoundTripsToParcels) {
    const std::string list =
        "Date,Reference,Details,Debit($),Credit($),Balance($)\n"
        "10/09/2020,C117745643,B 24931 DRO @ 0.125,3116.375,,1\n"
        "5/05/2021,C117794351,S 50000 DEM @ 0.34,,16950,1\n"
        "22/04/2021,DEM SPP,B 107142 DEM @ 0.28,30000,,1\n"
        "12/05/2021,,Direct credit from bank,,100,1\n";
    const TradeImport import = ImportBrokerTrades(CgtRegister{}, list, SaleMethod::FirstInFirstOut);
    ASSERT_TRUE(import.Ok()) << import.problem;
    // The 5/05/2021 sale is listed before the 22/04/2021 buy it draws on, and is still matched to
    // it.
    EXPECT_EQ(import.parcelsAdded, 2);
    EXPECT_EQ(import.salesMade, 1);
    // The debit is the cost with brokerage; 50000 of 107142 shares take 14,000.11 of 30,000.
    ExpectRows(import.result, {
                                  {"DRO", "10/09/2020", "", 24931, 311638, 0},
                                  {"DEM", "22/04/2021", "05/05/2021", 50000, 1400011, 1695000},
                                  {"DEM", "22/04/2021", "", 57142, 1599989, 0},
                              });
    // Keys in date order (10/09/2020, 22/04/2021, 5/05/2021); the direct credit leaves no key.
    EXPECT_EQ(import.result.importedTradeKeys, (std::vector<std::string>{"C117745643", "DEM SPP", "C117794351"}));
}

TEST(TradeImport, ABadLineAddsNothingAndNamesItsLine) {
    struct Bad {
        const char* name;
        std::string file;
        const char* problem;
    };
    const std::string header = "Date,Action,Code,Quantity,Price,Brokerage,Reference\n";
    // In the "quantity" case the first line is good, yet nothing is added: one bad line refuses
    // the whole file. "Sell more than held" asks for 150 against the 100 bought. The "empty" file
    // gets a message with no line number.
    const Bad cases[] = {
        {"quantity", header + "01/07/2020,Buy,XYZ,100,1,0,A\n01/07/2020,Buy,XYZ,abc,1,0,B\n",
         "Line 3: the quantity \"abc\" is not a number above 0"},
        {"date", header + "31/02/2020,Buy,XYZ,100,1,0,A\n",
         "Line 2: the date \"31/02/2020\" is not a date (d/mm/yyyy)"},
        {"action", header + "01/07/2020,Dividend,XYZ,100,1,0,A\n", "Line 2: \"Dividend\" is neither a buy nor a sell"},
        {"brokerage", header + "01/07/2020,Buy,XYZ,100,1,-5,A\n",
         "Line 2: the brokerage \"-5\" is not a number of 0 or more"},
        {"sell more than held", header + "01/07/2020,Buy,XYZ,100,1,0,A\n02/07/2020,Sell,XYZ,150,1,0,B\n",
         "Line 3: Cannot sell 150 XYZ on 02/07/2020: 100 are held"},
        {"no price column", "Date,Action,Code,Quantity\n01/07/2020,Buy,XYZ,1\n",
         "Line 1: no column for the price (price, price ($) ...); the header is neither a trade file's nor "
         "Date,Reference,Details,Debit($),Credit($),Balance($)"},
        {"transaction details",
         "Date,Reference,Details,Debit($),Credit($),Balance($)\n10/09/2020,C1,B 24931 DRO at 0.125,3116.375,,1\n",
         "Line 2: the details \"B 24931 DRO at 0.125\" are not \"B|S quantity code @ price\""},
        {"empty", "", "The file holds no trades"},
    };
    CgtRegister reg;
    reg.rows = {testing::Parcel({.code = "OLD", .purchase = "01/07/2019", .quantity = 5, .cost = 10})};
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.name);
        const TradeImport import = ImportBrokerTrades(reg, c.file, SaleMethod::FirstInFirstOut);
        EXPECT_EQ(import.problem, c.problem);
        // The sum being 0 checks both counts at once, since neither can be negative here.
        EXPECT_EQ(import.parcelsAdded + import.salesMade, 0);
        EXPECT_TRUE(import.result.rows.empty());
        EXPECT_TRUE(import.result.importedTradeKeys.empty());
    }
}

// The first result goes through RegisterFileText and ParseRegisterText with day-first dates, so
// this also checks that the keys survive storage.
TEST(TradeImport, ASecondImportAddsNothingAlsoAfterTheRegisterIsStored) {
    const TradeImport first = ImportBrokerTrades(CgtRegister{}, kTradeFile, SaleMethod::FirstInFirstOut);
    ASSERT_TRUE(first.Ok());
    CgtRegister stored;
    ASSERT_TRUE(ParseRegisterText(RegisterFileText(first.result, DayFirst()), DayFirst(), stored).Ok());
    // This includes the key made from a whole line, whose double quotes were turned into single
    // ones to fit the register file.
    EXPECT_EQ(stored.importedTradeKeys, first.result.importedTradeKeys);

    const TradeImport second = ImportBrokerTrades(stored, kTradeFile, SaleMethod::FirstInFirstOut);
    ASSERT_TRUE(second.Ok()) << second.problem;
    EXPECT_EQ(second.parcelsAdded, 0);
    EXPECT_EQ(second.salesMade, 0);
    // All four trades, the sell among them, are recognised by their keys and skipped.
    EXPECT_EQ(second.importedBefore, 4);
    // The register comes back unchanged, equal field by field to the stored one.
    EXPECT_EQ(second.result, stored);
    // A skipped trade's preview line leaves out the cost and says nothing was added.
    EXPECT_EQ(second.preview[0], "Line 3: 01/07/2020 buy 1000 XYZ at 2.5: imported before, nothing added");

    // A file with one trade more adds only that one.
    const TradeImport third = ImportBrokerTrades(stored, kTradeFile + "03/01/2024,Sell,ABC,4,2,0,CN9\r\n",
                                                 SaleMethod::FirstInFirstOut);
    ASSERT_TRUE(third.Ok()) << third.problem;
    // The appended line sells 4 of the 10 ABC bought 02/01/2024; only its key is new, so only it
    // is imported.
    EXPECT_EQ(third.salesMade, 1);
    EXPECT_EQ(third.parcelsAdded, 0);
    // The sale splits the ABC parcel into a sold 4 and a held 6, so the register grows by exactly
    // one row.
    EXPECT_EQ(third.result.rows.size(), stored.rows.size() + 1);
}

}  // namespace
// A file larger than any register's trades is refused before it is read into memory; a
// missing one says why it cannot be read.
TEST(TradeImport, AFileTooLargeForAnyRegisterIsNotRead) {
    TempDir dir;
    const std::filesystem::path big = dir.Path() / "big.csv";
    TempDir::Write(big, "Date,Action,Symbol,Quantity,Price\n");
    // One byte over kMaxTradeFileBytes is enough to be refused.
    std::filesystem::resize_file(big, kMaxTradeFileBytes + 1);  // sparse: no disk used
    // The size is checked before reading, so the bytes stay empty.
    const TradeFileBytes read = ReadTradeFile(big);
    EXPECT_TRUE(read.tooLarge);
    EXPECT_TRUE(read.bytes.empty());
    // The message names the file by its name alone, not its full path.
    EXPECT_EQ(read.problem, "The file big.csv is larger than 64 MiB, more than a register's trades can be");

    // For a missing file only "cannot read" is pinned; the rest of the wording is left free.
    const TradeFileBytes missing = ReadTradeFile(dir.Path() / "missing.csv");
    EXPECT_FALSE(missing.tooLarge);
    EXPECT_NE(missing.problem.find("cannot read"), std::string::npos);
}

}  // namespace kaltor

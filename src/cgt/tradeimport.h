#pragma once
// Trades from a broker's CSV file into the register: buys become parcels, sells are made
// from the holding by a sale method (see partialsale.h). Two layouts are read:
//
//   a trade file: a header row naming the columns date, buy/sell, code, quantity, price
//   and, if there, brokerage and reference (common header names are understood, see
//   TradeColumnNames), then one trade a line;
//   the transaction list: "Date,Reference,Details,Debit($),Credit($),Balance($)", a trade's
//   Details reading "B 24931 DRO @ 0.125" (Debit the cost with brokerage) or
//   "S 50000 DEM @ 0.34" (Credit the proceeds after brokerage); other rows are not trades.
//
// Dates are day first (d/mm/yyyy), or yyyy-mm-dd.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "cgt/cgtregister.h"
#include "cgt/cpitable.h"
#include "cgt/partialsale.h"

namespace kaltor {

enum class TradeLayout { TradeFile, TransactionList };
enum class TradeSide { Buy, Sell };

struct BrokerTrade {
    std::size_t line = 0;  // in the file, from 1
    long date = kNoDate;
    TradeSide side = TradeSide::Buy;
    std::string code;
    double quantity = 0;
    double price = 0;
    double brokerage = 0;
    // A buy's cost with its brokerage, a sell's proceeds after it, to the cent.
    double amount = 0;
    std::string reference;
    // What the register remembers of an imported trade: its reference, or the whole line
    // when it has none (double quotes as apostrophes, as the register file keeps text).
    std::string key;
};

struct TradeReading {
    TradeLayout layout = TradeLayout::TradeFile;
    std::vector<BrokerTrade> trades;  // in file order
    std::string problem;              // "Line 4: ..." when the file cannot be read
    bool Ok() const { return problem.empty(); }
};

// The header names each column of a trade file may have, for the help and the manual:
// "date: Date, Trade Date, ...", one line a column.
std::vector<std::string> TradeColumnNames();

// Reads every trade of the file; nothing when any line is not understood.
TradeReading ReadBrokerTrades(const std::string& bytes);

// The bytes of a file of trades. A file larger than any register's trades could make
// (kMaxTradeFileBytes) is not read: tooLarge, with the problem to tell.
constexpr std::size_t kMaxTradeFileBytes = std::size_t{64} << 20;
struct TradeFileBytes {
    std::string bytes;
    std::string problem;  // empty when read
    bool tooLarge = false;
    bool Ok() const { return problem.empty(); }
};
TradeFileBytes ReadTradeFile(const std::filesystem::path& path);

struct TradeImport {
    std::string problem;               // empty when the trades can be added
    CgtRegister result;                // the register with the trades added
    std::vector<std::string> preview;  // one line a trade: what it adds, or that it was imported before
    int parcelsAdded = 0;
    int salesMade = 0;
    int importedBefore = 0;
    bool Ok() const { return problem.empty(); }
};

// The register with the file's trades added, in date order (buys before sells on the
// same day): each buy a new parcel (cost = quantity x price + brokerage), each sell taken
// from the holding by `method`. A trade whose key the register remembers is left out;
// the keys of those added are remembered. With a problem (a line not understood, a sell
// of more than is held) nothing is added and the problem names the line.
TradeImport ImportBrokerTrades(const CgtRegister& reg, const std::string& bytes, SaleMethod method,
                               const CpiTable* cpi = nullptr);

}  // namespace kaltor

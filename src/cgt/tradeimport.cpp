/*
 * Reads a broker's CSV of trades into BrokerTrade records and applies them to a copy of a
 * register. A file is read in one of two layouts: a header whose columns are matched against lists
 * of known names, or the fixed Date,Reference,Details,Debit($),Credit($),Balance($) transaction
 * list whose Details text holds the trade. ImportBrokerTrades sorts the trades by date and skips
 * any whose key the register already holds. It adds each buy as a new parcel and passes each sell
 * to SellPartOfHolding. Any bad line or refused trade discards the whole file. ReadTradeFile
 * supplies the bytes and refuses files over kMaxTradeFileBytes.
 */
#include "cgt/tradeimport.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <set>

#include "shell/codepage.h"
#include "shell/numbers.h"

namespace kaltor {

namespace {

// The order here matches the entries of Columns(), and kColumnCount sizes the column-position
// array.
enum TradeColumn { kDate, kSide, kCode, kQuantity, kPrice, kBrokerage, kReference, kColumnCount };

struct ColumnNames {
    const char* field;
    // When a header holds several of these names, the one earlier in this list wins.
    std::vector<std::string> names;  // lower case, the preferred first
    bool required;
};

const std::vector<ColumnNames>& Columns() {
    static const std::vector<ColumnNames> columns = {
        {"date",
         {"trade date", "date", "transaction date", "contract date", "activity date", "run date", "process date",
          "settlement date"},
         true},
        {"buy/sell",
         {"buy/sell", "b/s", "side", "action", "type", "transaction type", "trans type", "trade type", "activity type",
          "order type"},
         true},
        {"code",
         {"code", "asx code", "security code", "stock code", "symbol", "ticker", "stock", "security", "instrument"},
         true},
        {"quantity",
         {"quantity", "qty", "units", "shares", "volume", "number of shares", "no. of shares", "no of shares"},
         true},
        {"price",
         {"price", "price ($)", "trade price", "execution price", "unit price", "price per share", "price / share",
          "average price", "avg price"},
         true},
        {"brokerage",
         {"brokerage", "brokerage ($)", "commission", "commission ($)", "fee", "fees", "fees ($)", "transaction fee",
          "brokerage fee"},
         false},
        {"reference",
         {"reference", "ref", "contract note", "contract note number", "contract note no", "confirmation number",
          "confirmation no", "order number", "trade id", "transaction id", "id"},
         false},
    };
    return columns;
}

// A header is matched against these names after Lower, field by field and in this order.
const char* const kTransactionHeader[] = {"date", "reference", "details", "debit($)", "credit($)", "balance($)"};

std::string Lower(const std::string& text) {
    // The text is trimmed and lower-cased, and runs of spaces are cut to one. "  Trade   Date "
    // gives "trade date".
    std::string lower = ToLower(Trim(text));
    // "Trade  Date" and "Trade Date" are one name.
    std::string squeezed;
    for (char c : lower) {
        if (c == ' ' && !squeezed.empty() && squeezed.back() == ' ') continue;
        squeezed += c;
    }
    return squeezed;
}

// The fields of one CSV line: commas part them, a field in double quotes may hold commas
// and "" for a double quote.
std::vector<std::string> CsvFields(const std::string& line) {
    // Starting with one empty field means an empty line gives one field, and a trailing comma adds
    // an empty last field. The line a,"b,c", gives "a", "b,c" and "".
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // Inside quotes, a doubled quote becomes one literal quote; a single quote ends the
            // quoted part.
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                fields.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                fields.back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    // Trimming comes after unquoting, so blanks just inside the quotes are removed as well.
    for (std::string& field : fields) field = Trim(field);
    return fields;
}

// An amount as brokers write it: "$1,234.50", "1234.5"; empty is none.
bool Amount(const std::string& text, double& value) {
    std::string plain;
    for (char c : text) {
        // Dollar signs, commas and blanks are dropped, so "$1,234.50" becomes "1234.50".
        if (c != '$' && c != ',' && c != ' ') plain += c;
    }
    // A text that is empty after stripping is none. Non-finite values are refused too.
    return !plain.empty() && ParseNumberText(plain, value) && std::isfinite(value);
}

// d/m/yyyy (or with "-" or "."), or yyyy-mm-dd.
long TradeDate(const std::string& text) {
    // Three numeric parts are collected. A fifth digit in any part fails the date.
    int parts[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    int part = 0;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            if (digits[part] == 4) return kNoDate;
            parts[part] = parts[part] * 10 + (c - '0');
            ++digits[part];
        } else if ((c == '/' || c == '-' || c == '.') && part < 2 && digits[part] > 0) {
            ++part;
        } else {
            return kNoDate;
        }
    }
    // Exactly three parts, each with digits, are needed.
    if (part != 2 || digits[2] == 0) return kNoDate;
    CivilDate date;
    // A four-digit first part is read as y-m-d, so "2023-07-03". Otherwise the last part must have
    // four digits and the others at most two, read as d-m-y, so "3/07/2023" is the same day.
    // "3/7/23" fails.
    if (digits[0] == 4) {
        date = {parts[0], parts[1], parts[2]};
    } else if (digits[2] == 4 && digits[0] <= 2 && digits[1] <= 2) {
        date = {parts[2], parts[1], parts[0]};
    } else {
        return kNoDate;
    }
    // Impossible days such as 31/02/2024 are refused here.
    if (!IsCivilDate(date.year, date.month, date.day)) return kNoDate;
    return ParcelDayNumber(date);
}

std::string LineProblem(std::size_t line, const std::string& why) {
    return "Line " + std::to_string(line) + ": " + why;
}

std::string Quoted(const std::string& text) { return "\"" + PrintableText(text) + "\""; }

// The key is the reference, or the whole CSV line when the reference is empty, passed through
// QuotesToApostrophes and trimmed. ImportBrokerTrades compares it with the register's
// importedTradeKeys.
std::string KeyOf(const std::string& reference, const std::string& line) {
    return Trim(QuotesToApostrophes(reference.empty() ? line : reference));
}

// A trade's code, quantity and price, checked; the problem or "".
std::string CheckTrade(BrokerTrade& trade, const std::string& quantity, const std::string& price) {
    // The code is trimmed and upper-cased before the empty and 15-character checks.
    trade.code = ToUpper(Trim(trade.code));
    if (trade.code.empty()) return "no code";
    if (trade.code.size() > 15) return "the code " + Quoted(trade.code) + " is longer than 15 characters";
    // Only an unreadable or zero quantity is refused. A negative one such as "-100" is kept as 100
    // by the fabs below.
    if (!Amount(quantity, trade.quantity) || trade.quantity == 0) {
        return "the quantity " + Quoted(quantity) + " is not a number above 0";
    }
    trade.quantity = std::fabs(trade.quantity);
    // A price of 0 is accepted.
    if (!Amount(price, trade.price) || trade.price < 0)
        return "the price " + Quoted(price) + " is not a number of 0 or more";
    return {};
}

std::string ReadTradeFileLine(const std::vector<std::string>& fields, const int (&at)[kColumnCount],
                              BrokerTrade& trade) {
    // A column the header lacks (-1), or a line shorter than the header, reads as an empty field.
    const auto field = [&](TradeColumn column) {
        return at[column] >= 0 && static_cast<std::size_t>(at[column]) < fields.size()
                   ? fields[static_cast<std::size_t>(at[column])]
                   : std::string();
    };
    trade.date = TradeDate(field(kDate));
    if (trade.date == kNoDate) return "the date " + Quoted(field(kDate)) + " is not a date (d/mm/yyyy)";
    const std::string side = Lower(field(kSide));
    if (side == "b" || side == "buy" || side == "bought" || side == "purchase") {
        trade.side = TradeSide::Buy;
    } else if (side == "s" || side == "sell" || side == "sold" || side == "sale") {
        trade.side = TradeSide::Sell;
    } else {
        return Quoted(field(kSide)) + " is neither a buy nor a sell";
    }
    trade.code = field(kCode);
    if (std::string problem = CheckTrade(trade, field(kQuantity), field(kPrice)); !problem.empty()) return problem;
    const std::string brokerage = field(kBrokerage);
    // An empty brokerage field leaves trade.brokerage as it was and is no error.
    if (!brokerage.empty() && (!Amount(brokerage, trade.brokerage) || trade.brokerage < 0)) {
        return "the brokerage " + Quoted(brokerage) + " is not a number of 0 or more";
    }
    trade.reference = field(kReference);
    // A buy's amount adds brokerage and a sell's subtracts it. 100 at 2.50 with 10.00 brokerage
    // gives 260.00 for a buy and 240.00 for a sell, passed through Cents.
    const double value = trade.quantity * trade.price;
    trade.amount = Cents(trade.side == TradeSide::Buy ? value + trade.brokerage : value - trade.brokerage);
    return {};
}

// A row of the transaction list: a trade, nothing (not a trade), or a problem.
std::string ReadTransactionLine(const std::vector<std::string>& fields, BrokerTrade& trade, bool& isTrade) {
    isTrade = false;
    const std::string details = fields.size() > 2 ? fields[2] : std::string();
    // Rows whose details do not begin "B " or "S ", such as deposits, are skipped without a
    // problem.
    if (details.size() < 2 || (details[0] != 'B' && details[0] != 'S') || details[1] != ' ') return {};
    isTrade = true;
    trade.side = details[0] == 'B' ? TradeSide::Buy : TradeSide::Sell;
    // "<B|S> <quantity> <code> @ <price>"
    std::vector<std::string> words;
    std::string word;
    // The appended blank flushes the last word, and runs of blanks give no empty words.
    for (char c : details + ' ') {
        if (c == ' ') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    // Exactly five words are needed, as in "B 100 BHP @ 45.20".
    if (words.size() != 5 || words[3] != "@")
        return "the details " + Quoted(details) + " are not \"B|S quantity code @ price\"";
    trade.date = TradeDate(fields[0]);
    if (trade.date == kNoDate) return "the date " + Quoted(fields[0]) + " is not a date (d/mm/yyyy)";
    trade.code = words[2];
    if (std::string problem = CheckTrade(trade, words[1], words[4]); !problem.empty()) return problem;
    trade.reference = fields.size() > 1 ? fields[1] : std::string();
    // A buy's cost is its debit, a sell's proceeds its credit; a row with its amount in the
    // other column is read from there.
    const std::string debit = fields.size() > 3 ? fields[3] : std::string();
    const std::string credit = fields.size() > 4 ? fields[4] : std::string();
    const std::string& own = trade.side == TradeSide::Buy ? debit : credit;
    // The amount comes from the side's own column when it is filled, and otherwise from the other
    // column.
    const std::string& amount = !own.empty() ? own : (trade.side == TradeSide::Buy ? credit : debit);
    if (!Amount(amount, trade.amount) || trade.amount < 0) {
        return "the amount " + Quoted(amount) + " is not a number of 0 or more";
    }
    trade.amount = Cents(trade.amount);
    // Brokerage is the gap between the amount and quantity × price. A buy of 100 @ 45.20 with
    // debit 4529.95 gives 9.95.
    trade.brokerage = Cents(std::fabs(trade.amount - trade.quantity * trade.price));
    return {};
}

// The file's lines in the register's code page: a UTF-8 file (with or without its byte
// order mark) is converted, any other taken as Windows-1252.
std::vector<std::string> FileLines(const std::string& file) {
    std::vector<std::string> lines;
    // A UTF-8 byte order mark is dropped before the UTF-8 test.
    const std::string unmarked = file.compare(0, 3, "\xEF\xBB\xBF") == 0 ? file.substr(3) : file;
    const std::string bytes = IsValidUtf8(unmarked) ? Utf8ToCp1252(unmarked) : unmarked;
    std::size_t start = 0;
    // Lines split at "\n" with a trailing "\r" removed. A final newline adds no empty line, but
    // blank lines in between are kept.
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

}  // namespace

// Each column gives one line, such as "brokerage (may be left out): brokerage, brokerage ($),
// ...".
std::vector<std::string> TradeColumnNames() {
    std::vector<std::string> lines;
    for (const ColumnNames& column : Columns()) {
        std::string line = std::string(column.field) + (column.required ? "" : " (may be left out)") + ":";
        for (std::size_t i = 0; i < column.names.size(); ++i) line += (i == 0 ? " " : ", ") + column.names[i];
        lines.push_back(line);
    }
    return lines;
}

TradeReading ReadBrokerTrades(const std::string& bytes) {
    TradeReading reading;
    const std::vector<std::string> lines = FileLines(bytes);
    std::size_t headerAt = 0;
    while (headerAt < lines.size() && Trim(lines[headerAt]).empty()) ++headerAt;
    if (headerAt == lines.size()) {
        reading.problem = "The file holds no trades";
        return reading;
    }
    const std::vector<std::string> header = CsvFields(lines[headerAt]);
    // The transaction-list layout is chosen only for exactly its six names, in order.
    bool transactionList = header.size() == std::size(kTransactionHeader);
    for (std::size_t i = 0; transactionList && i < header.size(); ++i) {
        transactionList = Lower(header[i]) == kTransactionHeader[i];
    }
    int at[kColumnCount];
    std::fill(std::begin(at), std::end(at), -1);
    if (transactionList) {
        reading.layout = TradeLayout::TransactionList;
    } else {
        for (int column = 0; column < kColumnCount; ++column) {
            const ColumnNames& names = Columns()[static_cast<std::size_t>(column)];
            // best starts past every real rank, and a header name not in the list gets rank
            // names.size(), so only real matches count. With both "date" and "trade date" present,
            // "trade date" (rank 0) wins. On equal ranks, the leftmost column wins.
            std::size_t best = names.names.size();
            for (std::size_t i = 0; i < header.size(); ++i) {
                const auto found = std::find(names.names.begin(), names.names.end(), Lower(header[i]));
                const auto rank = static_cast<std::size_t>(found - names.names.begin());
                if (rank < best) {
                    best = rank;
                    at[column] = static_cast<int>(i);
                }
            }
            // A missing required column fails the whole read. A missing optional one stays -1 and
            // reads as empty.
            if (at[column] < 0 && names.required) {
                reading.problem = LineProblem(headerAt + 1, std::string("no column for the ") + names.field + " (" +
                                                                names.names[0] + ", " + names.names[1] +
                                                                " ...); the header is neither a trade file's nor "
                                                                "Date,Reference,Details,Debit($),Credit($),Balance($)");
                return reading;
            }
        }
    }
    for (std::size_t i = headerAt + 1; i < lines.size(); ++i) {
        if (Trim(lines[i]).empty()) continue;
        const std::vector<std::string> fields = CsvFields(lines[i]);
        BrokerTrade trade;
        // Line numbers are one-based, matching the messages.
        trade.line = i + 1;
        std::string problem;
        bool isTrade = true;
        if (transactionList)
            problem = ReadTransactionLine(fields, trade, isTrade);
        else
            problem = ReadTradeFileLine(fields, at, trade);
        // The first bad line clears every trade read so far, so a file is read whole or not at
        // all.
        if (!problem.empty()) {
            reading.trades.clear();
            reading.problem = LineProblem(trade.line, problem);
            return reading;
        }
        if (!isTrade) continue;
        trade.key = KeyOf(trade.reference, lines[i]);
        reading.trades.push_back(std::move(trade));
    }
    // This also covers a file whose rows were all skipped as non-trades.
    if (reading.trades.empty()) reading.problem = "The file holds no trades";
    return reading;
}

TradeImport ImportBrokerTrades(const CgtRegister& reg, const std::string& bytes, SaleMethod method,
                               const CpiTable* cpi) {
    TradeImport import;
    TradeReading reading = ReadBrokerTrades(bytes);
    if (!reading.Ok()) {
        import.problem = reading.problem;
        return import;
    }
    // Trades are stable-sorted by date, with buys ahead of sells on the same day, so a same-day
    // buy is in place before its sell. Otherwise the file order is kept.
    std::stable_sort(reading.trades.begin(), reading.trades.end(), [](const BrokerTrade& a, const BrokerTrade& b) {
        if (a.date != b.date) return a.date < b.date;
        return a.side == TradeSide::Buy && b.side == TradeSide::Sell;
    });
    // A problem half way adds nothing: no rows, no keys, no counts.
    const auto refused = [](std::string problem) {
        TradeImport none;
        none.problem = std::move(problem);
        return none;
    };
    // All changes go to a copy, and reg is never altered. The copy is returned only if every trade
    // succeeds.
    CgtRegister result = reg;
    // The keys are taken as they were before this import, so a key repeated within the same file
    // is not matched against itself.
    const std::set<std::string> before(reg.importedTradeKeys.begin(), reg.importedTradeKeys.end());
    for (const BrokerTrade& trade : reading.trades) {
        std::string line = "Line " + std::to_string(trade.line) + ": " + TradeDateText(trade.date) +
                           (trade.side == TradeSide::Buy ? " buy " : " sell ") + PlainNumber(trade.quantity) + " " +
                           trade.code + " at " + PlainNumber(trade.price);
        if (before.count(trade.key) != 0) {
            import.preview.push_back(line + ": imported before, nothing added");
            ++import.importedBefore;
            continue;
        }
        if (trade.side == TradeSide::Buy) {
            // The parcel cap is checked before adding. Reaching it refuses the whole import.
            if (result.rows.size() >= kMaxParcelRows) {
                return refused(LineProblem(trade.line, std::string(kParcelRowLimitMessage)));
            }
            ParcelRow parcel;
            parcel.code = trade.code;
            // The description is the reference cut to 40 characters, or a single blank when there
            // is none.
            parcel.description = trade.reference.empty() ? " " : trade.reference.substr(0, 40);
            parcel.purchaseDate = trade.date;
            parcel.quantity = trade.quantity;
            parcel.cost = trade.amount;
            // Without a CPI table, cpiPurchase keeps its default.
            if (cpi != nullptr) parcel.cpiPurchase = CpiForDate(*cpi, trade.date);
            result.rows.push_back(std::move(parcel));
            import.preview.push_back(line + ", cost " + MoneyText(trade.amount) + ": a new parcel");
            ++import.parcelsAdded;
        } else {
            PartSale sale;
            sale.code = trade.code;
            sale.saleDate = trade.date;
            sale.quantity = trade.quantity;
            sale.proceeds = trade.amount;
            sale.method = method;
            // The sell works on result, which may already hold buys added earlier in this import.
            // A failure discards everything.
            const PartSaleOutcome sold = SellPartOfHolding(result, sale, cpi);
            if (!sold.Ok()) {
                return refused(LineProblem(trade.line, sold.problem));
            }
            std::string from;
            // piece.row indexes result.rows, which gives the purchase date of each parcel sold
            // from.
            for (const SoldPiece& piece : sold.pieces) {
                from += (from.empty() ? "" : "; ") + PlainNumber(piece.quantity) + " of the " +
                        PlainNumber(piece.heldBefore) + " bought " + TradeDateText(result.rows[piece.row].purchaseDate);
            }
            import.preview.push_back(line + ", proceeds " + MoneyText(trade.amount) + ": " + from);
            ++import.salesMade;
        }
        // Every applied buy and sell records its key; skipped trades add none.
        result.importedTradeKeys.push_back(trade.key);
    }
    import.result = std::move(result);
    return import;
}

TradeFileBytes ReadTradeFile(const std::filesystem::path& path) {
    TradeFileBytes read;
    // Binary mode keeps the bytes as they are; FileLines handles the "\r\n" line ends.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        read.problem = "cannot read " + path.string() + ": " + std::strerror(errno);
        return read;
    }
    std::error_code ec;
    // The size cap applies only when the size can be read; if file_size fails, the whole file is
    // read.
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec && size > kMaxTradeFileBytes) {
        read.tooLarge = true;
        read.problem = "The file " + path.filename().string() + " is larger than " +
                       std::to_string(kMaxTradeFileBytes >> 20) + " MiB, more than a register's trades can be";
        return read;
    }
    read.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // After a failed read, no partial bytes are returned.
    if (in.bad()) {
        read.problem = "cannot read " + path.string() + ": " + std::strerror(errno);
        read.bytes.clear();
    }
    return read;
}

}  // namespace kaltor

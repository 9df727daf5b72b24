/*
 * Makes a sale of part of a holding in SellPartOfHolding: it checks the sale, orders the code's
 * unsold parcels by the sale method (InMethodOrder), takes whole parcels until fewer shares are
 * left than the next parcel holds, and splits that one. Proceeds and split costs are apportioned
 * in whole cents with ApportionedCents, the last share taking the remainder so the parts add back
 * exactly. The new row list is built aside and moved into reg.rows only after every check has
 * passed, so a refused sale leaves the register unchanged. UnsoldParcels decides which rows count
 * as held, for both the checks and the ordering.
 */
#include "cgt/partialsale.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "cgt/parcelfigures.h"
#include "shell/numbers.h"

namespace kaltor {

namespace {

// Quantities are typed with decimals; a difference below this is none.
constexpr double kQuantityTolerance = 1e-9;

// Codes match ignoring surrounding spaces and letter case, so " bhp" and "BHP" are one holding.
bool SameCode(const std::string& a, const std::string& b) { return ToUpper(Trim(a)) == ToUpper(Trim(b)); }

// Rounds to the nearest cent through long double, e.g. 12.34 gives 1234.
long long CentsOf(double value) { return std::llround(static_cast<long double>(value) * 100); }

// The share of a gain left after the discount of the entity (a loss is never discounted).
double DiscountedShare(EntityType type) {
    switch (type) {
    case EntityType::Individual:
    case EntityType::Trust: return 0.5;
    case EntityType::SuperFund: return 2.0 / 3.0;
    case EntityType::Company: break;
    }
    return 1;
}

// What one share of the parcel adds to the year's net capital gain when sold for
// `proceedsEach`: a loss in full (it comes off the gains before any discount), a gain
// after the discount when the parcel has been held a clear 12 months, or by indexation
// frozen at the September 1999 quarter where that is smaller, and nothing for an exempt
// parcel.
double NetGainEach(const CgtRegister& reg, const ParcelRow& row, long saleDate, double proceedsEach,
                   const CpiTable* cpi) {
    if (row.exempt) return 0;
    // quantity is above 0 here, since UnsoldParcels drops rows of 0 or fewer shares.
    const double costEach = row.cost / row.quantity;
    const double gain = proceedsEach - costEach;
    if (gain < 0) return gain;
    // A gain on a parcel not held a clear 12 months counts in full.
    if (!HeldTwelveMonths(row.purchaseDate, saleDate)) return gain;
    // The discount applies only to sales on or after the discount start day; e.g. an individual's
    // gain of 6 a share counts as 3.
    double least = saleDate >= DiscountStartDay() ? gain * DiscountedShare(reg.entityType) : gain;
    // For a parcel bought before that day with a purchase CPI, indexation frozen at the start
    // day's quarter is the alternative: cost 4 with a ratio of 1.5 gives 6, proceeds of 10 leave
    // 4, so the discounted 3 is kept.
    if (cpi != nullptr && row.purchaseDate < DiscountStartDay() && row.cpiPurchase > 0) {
        const double frozen = CpiForDate(*cpi, ParcelCivilDate(DiscountStartDay()));
        if (frozen > 0) {
            // The ratio is floored at 1 and the indexed gain at 0, so indexation never turns a
            // gain into a loss.
            const double indexedEach = costEach * std::max(1.0, IndexationRatio(row.cpiPurchase, frozen));
            least = std::min(least, std::max(0.0, proceedsEach - indexedEach));
        }
    }
    return least;
}

// The unsold parcels in the order the method takes them.
std::vector<std::size_t> InMethodOrder(const CgtRegister& reg, const PartSale& sale, const CpiTable* cpi) {
    std::vector<std::size_t> order = UnsoldParcels(reg, sale.code, sale.saleDate);
    const auto bought = [&](std::size_t i) { return reg.rows[i].purchaseDate; };
    const auto costEach = [&](std::size_t i) { return reg.rows[i].cost / reg.rows[i].quantity; };
    switch (sale.method) {
    case SaleMethod::FirstInFirstOut:
        // Stable, so purchases on the same day stay in register order.
        std::stable_sort(order.begin(), order.end(), [&](auto a, auto b) { return bought(a) < bought(b); });
        break;
    case SaleMethod::LastInFirstOut:
        // Reversing first makes the stable sort leave same-day purchases in reverse register
        // order, so the later row of the day goes first.
        std::reverse(order.begin(), order.end());
        std::stable_sort(order.begin(), order.end(), [&](auto a, auto b) { return bought(a) > bought(b); });
        break;
    case SaleMethod::HighestCostFirst:
        std::stable_sort(order.begin(), order.end(), [&](auto a, auto b) {
            // Highest cost a share first; equal costs go earliest purchase first.
            if (costEach(a) != costEach(b)) return costEach(a) > costEach(b);
            return bought(a) < bought(b);
        });
        break;
    case SaleMethod::SmallestGain: {
        // sale.quantity is above 0 when SellPartOfHolding calls this.
        const double proceedsEach = sale.proceeds / sale.quantity;
        std::map<std::size_t, double> net;
        // Each parcel's net gain a share is worked out once before sorting; the smallest, losses
        // included, goes first, and ties go earliest purchase first.
        for (std::size_t i : order) net[i] = NetGainEach(reg, reg.rows[i], sale.saleDate, proceedsEach, cpi);
        std::stable_sort(order.begin(), order.end(), [&](auto a, auto b) {
            if (net[a] != net[b]) return net[a] < net[b];
            return bought(a) < bought(b);
        });
        break;
    }
    // The user's list replaces the order as given; SellPartOfHolding checks its rows afterwards.
    case SaleMethod::Chosen: order = sale.chosenRows; break;
    }
    return order;
}

}  // namespace

std::string TradeDateText(long day) { return FormatDate(ParcelCivilDate(day), "dd/mm/yyyy"); }

const char* SaleMethodName(SaleMethod method) {
    switch (method) {
    case SaleMethod::FirstInFirstOut: return "First in, first out";
    case SaleMethod::LastInFirstOut: return "Last in, first out";
    case SaleMethod::HighestCostFirst: return "Highest cost first";
    case SaleMethod::SmallestGain: return "Smallest net gain";
    case SaleMethod::Chosen: return "Parcels chosen";
    }
    return "";
}

std::optional<SaleMethod> SaleMethodOfWord(const std::string& word) {
    // Words match exactly, in lower case only.
    if (word == "fifo") return SaleMethod::FirstInFirstOut;
    if (word == "lifo") return SaleMethod::LastInFirstOut;
    if (word == "highest") return SaleMethod::HighestCostFirst;
    if (word == "minimise") return SaleMethod::SmallestGain;
    return std::nullopt;
}

std::vector<std::size_t> UnsoldParcels(const CgtRegister& reg, const std::string& code, long saleDate) {
    std::vector<std::size_t> parcels;
    for (std::size_t i = 0; i < reg.rows.size(); ++i) {
        const ParcelRow& row = reg.rows[i];
        // Skips other codes, rows already sold and rows holding no shares.
        if (!SameCode(row.code, code) || row.saleDate != kNoDate || row.quantity <= 0) continue;
        // A purchase on the sale day itself counts as held.
        if (row.purchaseDate == kNoDate || row.purchaseDate > saleDate) continue;
        parcels.push_back(i);
    }
    return parcels;
}

double SharesHeld(const CgtRegister& reg, const std::string& code, long saleDate) {
    double held = 0;
    for (std::size_t i : UnsoldParcels(reg, code, saleDate)) held += reg.rows[i].quantity;
    return held;
}

long long ApportionedCents(long long cents, double part, double whole) {
    // Returns 0 for a whole of 0 or less; otherwise rounds cents x part / whole, e.g. 1000 cents
    // for 1 of 3 shares gives 333, leaving 667.
    if (whole <= 0) return 0;
    return std::llround(static_cast<long double>(cents) * part / whole);
}

PartSaleOutcome SellPartOfHolding(CgtRegister& reg, const PartSale& sale, const CpiTable* cpi) {
    PartSaleOutcome outcome;
    if (sale.saleDate == kNoDate) {
        outcome.problem = "The sale needs a date";
        return outcome;
    }
    // Written as !(quantity > 0) so that a NaN quantity is refused too.
    if (!(sale.quantity > 0) || !std::isfinite(sale.quantity)) {
        outcome.problem = "The quantity sold must be more than 0";
        return outcome;
    }
    const std::vector<std::size_t> unsold = UnsoldParcels(reg, sale.code, sale.saleDate);
    const double held = SharesHeld(reg, sale.code, sale.saleDate);
    if (unsold.empty()) {
        outcome.problem = "No shares of " + ToUpper(Trim(sale.code)) + " are held on " + TradeDateText(sale.saleDate);
        return outcome;
    }
    // The tolerance lets a sale of the whole holding pass when the summed decimal quantities
    // differ from it only by rounding.
    if (sale.quantity > held + kQuantityTolerance) {
        outcome.problem = "Cannot sell " + PlainNumber(sale.quantity) + " " + ToUpper(Trim(sale.code)) + " on " +
                          TradeDateText(sale.saleDate) + ": " + PlainNumber(held) + " are held";
        return outcome;
    }
    const std::vector<std::size_t> order = InMethodOrder(reg, sale, cpi);
    // A chosen row must be one of the unsold parcels and must not repeat an earlier entry; rows
    // chosen beyond what the sale needs are left untouched by the take loop.
    if (sale.method == SaleMethod::Chosen) {
        double chosen = 0;
        for (std::size_t i = 0; i < order.size(); ++i) {
            if (std::find(unsold.begin(), unsold.end(), order[i]) == unsold.end() ||
                std::find(order.begin(), order.begin() + static_cast<long>(i), order[i]) !=
                    order.begin() + static_cast<long>(i)) {
                outcome.problem = "Row " + std::to_string(order[i] + 1) + " is not an unsold parcel of " +
                                  ToUpper(Trim(sale.code)) + " held on " + TradeDateText(sale.saleDate);
                return outcome;
            }
            chosen += reg.rows[order[i]].quantity;
        }
        // The chosen rows together must hold at least the quantity sold.
        if (sale.quantity > chosen + kQuantityTolerance) {
            outcome.problem = "The parcels chosen hold " + PlainNumber(chosen) + " " + ToUpper(Trim(sale.code)) +
                              "; the sale is of " + PlainNumber(sale.quantity);
            return outcome;
        }
    }

    // What is taken from each parcel, in the method's order.
    struct Take {
        std::size_t row;
        double quantity;
        bool split;
    };
    std::vector<Take> takes;
    double left = sale.quantity;
    std::size_t splits = 0;
    for (std::size_t i : order) {
        // Stops once nothing is left, so later parcels in the order are untouched.
        if (left <= kQuantityTolerance) break;
        const double parcel = reg.rows[i].quantity;
        // A parcel no larger than what is left goes whole; otherwise only what is left is taken
        // and the parcel is split. E.g. parcels of 100 and 50 for a sale of 120: 100 whole, then
        // 20 of the 50.
        const bool whole = parcel <= left + kQuantityTolerance;
        const double quantity = whole ? parcel : left;
        takes.push_back({i, quantity, !whole});
        if (!whole) ++splits;
        left -= quantity;
    }
    // Each split adds one row, so the limit is checked with them counted before anything changes.
    if (reg.rows.size() + splits > kMaxParcelRows) {
        outcome.problem = std::string(kParcelRowLimitMessage);
        return outcome;
    }

    // The proceeds go to the parcels by the shares each gave, the last taking what is left.
    const long long proceedsCents = CentsOf(sale.proceeds);
    long long proceedsLeft = proceedsCents;
    std::map<std::size_t, std::pair<std::size_t, long long>> taken;  // row -> (take index, proceeds)
    for (std::size_t t = 0; t < takes.size(); ++t) {
        // The last take gets what the others left, so the shares sum to proceedsCents exactly:
        // 1000 cents for takes of 1 and 2 of 3 shares gives 333, then 667.
        const long long share = t + 1 == takes.size()
                                    ? proceedsLeft
                                    : ApportionedCents(proceedsCents, takes[t].quantity, sale.quantity);
        proceedsLeft -= share;
        // Keyed by row; each row appears once, since the Chosen check refuses repeats and the
        // other orders come from a single UnsoldParcels list.
        taken[takes[t].row] = {t, share};
    }

    std::vector<ParcelRow> rows;
    rows.reserve(reg.rows.size() + splits);
    outcome.pieces.resize(takes.size());
    // The sale CPI is looked up once; without a table the sold rows keep the cpiSale they had.
    const double cpiSale = cpi != nullptr ? CpiForDate(*cpi, sale.saleDate) : 0;
    // Rows are rebuilt in register order, the sold row in the parcel's place and its unsold rest
    // right after it, so later rows shift down by the splits before them.
    for (std::size_t i = 0; i < reg.rows.size(); ++i) {
        const auto found = taken.find(i);
        if (found == taken.end()) {
            rows.push_back(reg.rows[i]);
            continue;
        }
        const Take& take = takes[found->second.first];
        const ParcelRow& parcel = reg.rows[i];
        ParcelRow sold = parcel;
        sold.saleDate = sale.saleDate;
        // The sale price is stored in dollars from the apportioned cents.
        sold.salePrice = static_cast<double>(found->second.second) / 100;
        if (cpi != nullptr) sold.cpiSale = cpiSale;
        ParcelRow rest = parcel;
        if (take.split) {
            // The sold part's cost is apportioned in cents and the rest takes the remainder, so
            // the two costs add back to the parcel's cost to the cent.
            const long long costCents = CentsOf(parcel.cost);
            const long long soldCents = ApportionedCents(costCents, take.quantity, parcel.quantity);
            sold.quantity = take.quantity;
            sold.cost = static_cast<double>(soldCents) / 100;
            rest.quantity = parcel.quantity - take.quantity;
            rest.cost = static_cast<double>(costCents - soldCents) / 100;
        }
        // pieces follow take order, and row is the sold row's index in the new list.
        outcome.pieces[found->second.first] = {rows.size(), take.quantity, parcel.quantity, take.split};
        rows.push_back(std::move(sold));
        if (take.split) rows.push_back(std::move(rest));
    }
    reg.rows = std::move(rows);
    return outcome;
}

}  // namespace kaltor

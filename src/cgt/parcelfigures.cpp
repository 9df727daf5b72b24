/*
 * Per-parcel figures the grid and the schedule share: the 12-month holding test, the CPI-indexed
 * cost and the discount by entity type, each rounded through RoundedToStep.
 */
#include "cgt/parcelfigures.h"

#include <string>

#include "shell/dates.h"
#include "shell/numbers.h"

namespace kaltor {

namespace {

constexpr double kRatioStep = 0.001;
constexpr double kCent = 0.01;

}  // namespace

bool HeldTwelveMonths(long purchaseDay, long saleDay) {
    if (purchaseDay == kNoDate || saleDay == kNoDate) return false;
    const CivilDate bought = ParcelCivilDate(purchaseDay);
    CivilDate anniversary{bought.year + 1, bought.month, bought.day};
    if (bought.month == 2 && bought.day == 29) anniversary.day = 28;
    // Held only when the sale is strictly after the anniversary: bought 01/03/2020, a sale on
    // 01/03/2021 is not held and one on 02/03/2021 is.
    return saleDay > ParcelDayNumber(anniversary);
}

bool HeldOverAYear(const ParcelRow& row) { return HeldTwelveMonths(row.purchaseDate, row.saleDate); }

double IndexationRatio(double cpiPurchase, double cpiSale) {
    // The caller must keep cpiPurchase above 0; for example 120 / 100 gives 1.2.
    return RoundedToStep(cpiSale / cpiPurchase, kRatioStep, 0);
}

double IndexedCost(const ParcelRow& row, bool held) {
    double indexed = row.cost;
    if (held && row.cpiPurchase > 0) {
        indexed = RoundedToStep(row.cost * IndexationRatio(row.cpiPurchase, row.cpiSale), kCent, 0);
        // A fall in CPI never lowers the cost.
        if (indexed < row.cost) indexed = row.cost;
    }
    return indexed;
}

double DiscountedProfit(double profit, EntityType entityType) {
    switch (entityType) {
    case EntityType::Individual:
    case EntityType::Trust: return RoundedToStep(profit / 2, kCent, 0);
    case EntityType::SuperFund: return RoundedToStep(profit * 2 / 3, kCent, 0);
    case EntityType::Company: break;
    }
    // A company keeps the whole profit, rounded to the cent.
    return RoundedToStep(profit, kCent, 0);
}

long DiscountStartDay() {
    static const long day = ParcelDayNumber({1999, 9, 21});
    return day;
}

std::string IndexedCostLabel(const ParcelRow& row) {
    const bool held = HeldOverAYear(row);
    return FormatMasked(IndexedCost(row, held), "$#######0.00") + (held ? "" : "*");
}

}  // namespace kaltor

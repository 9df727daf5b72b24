#pragma once
// The figures of one parcel that both the data-entry grid and the capital profits schedule
// show: whether it was held long enough, its CPI-indexed cost and its discounted profit.
#include "cgt/cgtregister.h"

namespace kaltor {

// A clear 12 months passed between the day the parcel was bought and the day it was sold
// (both dates present): the sale falls after the purchase's anniversary, which for a
// purchase on 29 February is 28 February. A year that holds a 29 February therefore
// needs 367 days, where any other needs 366.
bool HeldTwelveMonths(long purchaseDay, long saleDay);
bool HeldOverAYear(const ParcelRow& row);

// cpiSale / cpiPurchase rounded to 0.001, halves up.
double IndexationRatio(double cpiPurchase, double cpiSale);

// The cost, or when held and the purchase CPI is above 0 the cost times the indexation
// ratio rounded to the cent (halves up), never below the cost.
double IndexedCost(const ParcelRow& row, bool held);

// The discount ("Ralph") method: the profit / 2 for an individual, x 2 / 3 for a super
// fund, x 1 for a company, rounded to the cent (halves up).
double DiscountedProfit(double profit, EntityType entityType);

// The first sale day of the discount method, 21/09/1999, as a day number.
long DiscountStartDay();

// The indexed cost label of the data-entry window: the indexed cost in the mask
// "$#######0.00", followed by "*" when the parcel is not held over a year.
std::string IndexedCostLabel(const ParcelRow& row);

}  // namespace kaltor

/*
 * Checks and calculates a leased car sale case. The four dates are taken from kDates in one fixed
 * order, both for rewriting them in the long form and for checking them, so the first invalid date
 * in that order is the one reported. The order of the dates is checked after that.
 * CalculateLeasedCarSale runs the same checks again and gives nothing for a case that fails them.
 * Otherwise it derives the actual profit, the lease charges and the notional depreciation, and
 * takes the least of the three.
 */
#include "leasing/leasedcarsale.h"

#include <algorithm>
#include <initializer_list>

#include "shell/numbers.h"

namespace kaltor {

namespace {

// Links a date member of the case to its field key and the message given when it is invalid.
struct DateField {
    std::string LeasedCarSaleCase::*date;
    const char* field;
    const char* invalidText;
};

// In the order the checks take them.
constexpr DateField kDates[] = {
    {&LeasedCarSaleCase::leaseStart, "leaseStart", kInvalidLeaseStartText},
    {&LeasedCarSaleCase::lessorAcquired, "lessorAcquired", kInvalidLessorAcquisitionText},
    {&LeasedCarSaleCase::leaseEnd, "leaseEnd", kInvalidLeaseEndText},
    {&LeasedCarSaleCase::transferDate, "transferDate", kInvalidTransferText},
};

// The date is normalised before it becomes a day number, so callers must already have checked that
// it is valid.
long Day(const std::string& text, const DateSettings& settings) {
    return DayNumber(NormaliseDate(text, settings), settings);
}

}  // namespace

void NormaliseLeasedCarSaleDates(LeasedCarSaleCase& sale, const DateSettings& settings) {
    for (const DateField& d : kDates) {
        std::string& text = sale.*d.date;
        // Invalid dates stay as typed, so CheckLeasedCarSale can still report them.
        if (IsValidDate(text, settings)) text = NormaliseDate(text, settings);
    }
}

std::optional<LeasingProblem> CheckLeasedCarSale(const LeasedCarSaleCase& sale, const DateSettings& settings) {
    for (const DateField& d : kDates) {
        if (!IsValidDate(sale.*d.date, settings)) return LeasingProblem{d.invalidText, d.field};
    }
    const long start = Day(sale.leaseStart, settings);
    const long acquired = Day(sale.lessorAcquired, settings);
    const long end = Day(sale.leaseEnd, settings);
    const long transfer = Day(sale.transferDate, settings);
    // Order checks: end against start, then acquisition against start, then transfer against end.
    // Equal days pass each of them.
    if (start > end) return LeasingProblem{kLeaseEndBeforeStartText, "leaseEnd"};
    if (acquired > start) return LeasingProblem{kLeaseStartBeforeAcquisitionText, "lessorAcquired"};
    if (transfer < end) return LeasingProblem{kTransferBeforeEndText, "transferDate"};
    return std::nullopt;
}

std::optional<LeasedCarSaleResult> CalculateLeasedCarSale(const LeasedCarSaleCase& sale,
                                                          const DateSettings& settings) {
    if (CheckLeasedCarSale(sale, settings)) return std::nullopt;
    LeasedCarSaleResult r;
    r.totalLeasePayments = sale.paymentCount * sale.payment;
    r.actualProfit = sale.salesPrice - sale.costFromLessor - sale.capitalExpenditure;
    // Rounded to whole dollars. For example, 36 payments of 500 make 18000, and at 80% business
    // use that gives 14400.
    r.deductibleLeaseCharges = RoundedToStep(r.totalLeasePayments * sale.businessUse / 100, 1, 0);
    r.deemedCost = std::min(sale.originalCost, sale.luxuryLimit);
    // An original cost of 0 gives a termination value of 0 instead of a division by zero. For
    // example, a cost of 60000 and a limit of 57581 give a deemed cost of 57581, and 30000 from
    // the lessor then gives 30000 x 57581 / 60000 = 28790.5.
    r.terminationValue = sale.originalCost == 0 ? 0 : sale.costFromLessor * r.deemedCost / sale.originalCost;
    const long end = Day(sale.leaseEnd, settings);
    // Both end days are counted, so a lease that starts and ends on the same day has 1 day.
    r.leaseDays = end - Day(sale.leaseStart, settings) + 1;
    r.lessorDays = end - Day(sale.lessorAcquired, settings) + 1;
    // The checks put the lessor's acquisition on or before the lease start, so lessorDays >= leaseDays >= 1.
    r.notionalDepreciation = RoundedToStep((r.deemedCost - r.terminationValue) * static_cast<double>(r.leaseDays) /
                                               static_cast<double>(r.lessorDays),
                                           0.01, 0);
    r.leastAmount = std::min({r.actualProfit, r.notionalDepreciation, r.deductibleLeaseCharges});
    // A negative least amount leaves assessableProfit empty, and it is shown as N/A.
    if (r.leastAmount >= 0) r.assessableProfit = r.leastAmount;
    return r;
}

std::string LeasedCarSaleAmountText(double value) { return WholeDollarsText(value); }

std::string AssessableProfitText(const std::optional<double>& assessableProfit) {
    return assessableProfit ? LeasedCarSaleAmountText(*assessableProfit) : "N/A";
}

}  // namespace kaltor

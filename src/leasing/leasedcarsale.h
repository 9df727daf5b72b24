#pragma once
// Sale of a leased motor vehicle: the assessable profit when a leased car is transferred
// to the lessee and then sold, the least of the actual profit, the notional depreciation
// over the lease and the deductible lease charges. The report is LeasedCarSaleReport
// (mode 5).
#include <optional>
#include <string>

#include "leasing/leasingproblem.h"
#include "shell/dates.h"

namespace kaltor {

struct LeasedCarSaleResult {
    double totalLeasePayments = 0;       // number of payments x each payment
    double actualProfit = 0;             // [B] sales price - cost from lessor - capital expenditure
    double deductibleLeaseCharges = 0;   // [C] total payments x business use, whole dollars
    double deemedCost = 0;               // the lesser of the original cost and the luxury limit
    double terminationValue = 0;         // cost from lessor x deemed cost / original cost, unrounded
    long leaseDays = 0;                  // lease start to lease end, both days counted
    long lessorDays = 0;                 // lessor's acquisition to lease end, both days counted
    double notionalDepreciation = 0;     // [A] to the cent
    double leastAmount = 0;              // the least of [A], [B] and [C]
    // The least amount when it is 0 or more; nothing ("N/A") when it is negative.
    std::optional<double> assessableProfit;
};

// Dates are kept as typed (the checks report a date that is not one); the checks'
// NormaliseLeasedCarSaleDates rewrites them in the long form.
struct LeasedCarSaleCase {
    std::string heading;             // the lease details of the report, at most 55 characters
    double originalCost = 0;         // the car's original cost price
    std::string lessorAcquired;      // date the lessor acquired the car
    double costFromLessor = 0;       // what the lessee paid the lessor
    double salesPrice = 0;
    short paymentCount = 0;          // number of lease payments
    double payment = 0;              // each lease payment
    std::string leaseStart;
    std::string leaseEnd;
    double businessUse = 0;          // percent
    double capitalExpenditure = 0;
    double luxuryLimit = 0;          // the car limit that applies
    std::string transferDate;        // transfer to the lessee

    // The results of the last calculation; none before one, or after its checks failed.
    std::optional<LeasedCarSaleResult> result;
};

inline constexpr char kInvalidLeaseStartText[] = "Invalid Lease Start Date";
inline constexpr char kInvalidLessorAcquisitionText[] = "Invalid Lessor Acquisition Date";
inline constexpr char kInvalidLeaseEndText[] = "Invalid Lease End Date";
inline constexpr char kInvalidTransferText[] = "Invalid Transfer Date";
inline constexpr char kLeaseEndBeforeStartText[] = "Lease End Date before Start";
inline constexpr char kLeaseStartBeforeAcquisitionText[] = "Lease Start Date before Lessor Acquistion DAte";
inline constexpr char kTransferBeforeEndText[] = "Lease Transfer Date before End Date";

// Rewrites each date that is valid in the long form, leaving the others as typed (as
// the Calculate checks do on their way through the dates).
void NormaliseLeasedCarSaleDates(LeasedCarSaleCase& sale, const DateSettings& settings);

// The checks of Calculate and of the report, in their order: the four dates (lease
// start, lessor acquisition, lease end, transfer), then their order. Equal dates pass.
std::optional<LeasingProblem> CheckLeasedCarSale(const LeasedCarSaleCase& sale, const DateSettings& settings);

// Nothing when the case fails CheckLeasedCarSale.
std::optional<LeasedCarSaleResult> CalculateLeasedCarSale(const LeasedCarSaleCase& sale,
                                                          const DateSettings& settings);

// The window's text of an amount, in whole dollars and grouped
// ("38,006"), and of the assessable profit ("N/A" when there is none).
std::string LeasedCarSaleAmountText(double value);
std::string AssessableProfitText(const std::optional<double>& assessableProfit);

}  // namespace kaltor

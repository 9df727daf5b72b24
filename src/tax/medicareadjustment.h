#pragma once
// The parameters of the Medicare levy adjustment (the Medicare variation) by tax year:
// a standard set for tax scales 1 to 5, and sets of their own for scales 6 and 7.
#include <optional>

namespace kaltor {

struct MedicareParameters {
    double L = 0;  // Medicare levy rate, percent
    double F = 0;  // family income threshold, dollars a year
    double D = 0;  // added per dependant, dollars a year
    double S = 0;  // shading-out rate
    double E = 0;  // weekly earnings threshold
    double U = 0;  // weekly low-income (shade-in) limit
    double C = 0;  // combined rate for the phase-in and the shading-out point
    // Weekly floor below which nothing is adjusted: the whole dollars of E.
    double G() const;
};

// The years the table holds: 1996 to 2027.
constexpr int kFirstMedicareYear = 1996;
constexpr int kLastMedicareYear = 2027;

// The set of tax scale `scale` (6 and 7 have their own, every other scale the standard
// set) for the tax year ending 30 June `taxYear`; none outside the years held.
std::optional<MedicareParameters> MedicareAdjustmentParameters(int taxYear, int scale);

}  // namespace kaltor

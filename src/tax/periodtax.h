#pragma once
// The PAYG withholding of one pay period: scale selection, weekly earnings, the
// coefficients, rounding, rebates, the Medicare variation and, before 2003, the HECS
// component; and the flood levy of the tax year 2012.
#include <optional>

#include "tax/taxcase.h"
#include "tax/taxcoverage.h"
#include "tax/taxscales.h"

namespace kaltor {

// 1 for a HECS debt, 2 for an SFSS debt, 3 for both, else 0; 0 for every year before 2003.
TaxFileKind TaxFileKindFor(const TaxCase& taxCase);

// 5, 6 or 7 for a Medicare variation with those tax scales; otherwise 4 without a tax
// file number, 3 for a non-resident, 1 without the general exemption, else 2.
int SelectTaxScale(const TaxCase& taxCase);

// x: the weekly equivalent of a period's income, cents dropped, plus 0.99. Monthly
// income whose cents are exactly 33 counts one cent more, so that a twelfth of a
// whole-dollar yearly figure lands on its week.
double WeeklyEarnings(double periodIncome, PayFrequency frequency);

// Before 2001 to the 5 cents, half up; from 2001 to the whole dollar, half up, or cut
// to the whole dollar when `truncate` (no tax file number and no Medicare variation).
double RoundWithheld(double value, int taxYear, bool truncate);

// Whether a case cuts its amounts to whole dollars instead of rounding them.
bool TruncatesWithheld(const TaxCase& taxCase);

// The tax of the case from the scales of its year and file. A negative income, or one
// that is not a finite number, gives no tax; so do tables that are all zero.
TaxResult CalculatePeriodTax(const TaxCase& taxCase, const TaxScaleTables& tables);

// The flood levy of a period's income (used for the tax year 2012 only), to the cent.
double FloodLevyForPeriod(double periodIncome, PayFrequency frequency, bool generalExemption);

// Amounts from this size on are refused: the amount boxes take 12 characters.
constexpr double kLargestTaxAmount = 1e12;

// The checks before a calculation: amounts that are numbers below kLargestTaxAmount
// either way, dependants 0 to 99, a tax
// year whose file holds real figures for the scale the case needs (the message lists
// the years that do), and tax scale 7 only up to 2012.
std::optional<TaxProblem> CheckTaxCase(const TaxCase& taxCase, const TaxScaleCoverage& coverage);

}  // namespace kaltor

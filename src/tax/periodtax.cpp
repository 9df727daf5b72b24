/*
 * Works out the tax withheld for one pay period. The period's income becomes a weekly earnings
 * figure, the scale row that figure reaches gives weekly tax, and that is rounded and turned back
 * into the period's amount. Rebates and any Medicare levy variation then come off, pre-2003 HECS
 * is added, and in 2012 a flood levy is worked out apart. The rounding depends on the year and the
 * case: 5 cents before 2001, whole dollars after, and truncated when no TFN is given and there is
 * no variation. CheckTaxCase is the check of a case against the scale files before it is
 * calculated.
 */
#include "tax/periodtax.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "shell/numbers.h"
#include "tax/medicareadjustment.h"

namespace kaltor {

namespace {

// From this tax year amounts go to whole dollars; before it, to multiples of 5 cents.
constexpr int kFirstWholeDollarYear = 2001;
// From this year HECS and SFSS debts pick their own scale files; before it, HECS is worked out
// here from PreLoanFileHecsRate.
constexpr int kFirstLoanFileYear = 2003;
// The flood levy is worked out for this tax year only.
constexpr int kFloodLevyYear = 2012;

// Coefficients of four decimals applied to earnings of two give six decimals; dropping
// what lies beyond them removes the binary noise that would turn an exact half into
// 0.4999... and round it the wrong way.
double Clean(double value) {
    // The negated test also lets NaN through unchanged, and below 1e9 the value times 1e6 stays
    // well inside the range where doubles are exact integers.
    if (!(std::fabs(value) < 1e9)) return value;
    // For example, 12.3449999999 becomes 12.345.
    return std::round(value * 1e6) / 1e6;
}

// Half up to a multiple of 1/unitsPerDollar, counted in those units so that the
// half is exact.
double HalfUp(double value, double unitsPerDollar) {
    double units = Clean(value) * unitsPerDollar;
    RoundToStep(units, 1, 0);
    // Adding 0.0 turns a negative zero into a plain zero.
    return units / unitsPerDollar + 0.0;
}

double WeeklyEquivalent(double periodIncome, PayFrequency frequency) {
    switch (frequency) {
    case PayFrequency::Weekly: return periodIncome;
    case PayFrequency::Fortnightly: return periodIncome / 2;
    // Twenty-four half-months make 52 weeks, so a week is 24/52 = 6/13 of a half-month's income; a
    // month's is 12/52 = 3/13.
    case PayFrequency::HalfMonthly: return periodIncome * 6 / 13;
    case PayFrequency::FourWeekly: return periodIncome / 4;
    case PayFrequency::Monthly: return periodIncome * 3 / 13;
    case PayFrequency::Quarterly: return periodIncome / 13;
    case PayFrequency::Annual: return periodIncome / 52;
    }
    return periodIncome;
}

// Weeks in a period: the factor from a weekly amount to the period's.
double WeeksInPeriod(PayFrequency frequency) {
    switch (frequency) {
    case PayFrequency::Weekly: return 1;
    case PayFrequency::Fortnightly: return 2;
    case PayFrequency::HalfMonthly: return 13.0 / 6;
    case PayFrequency::FourWeekly: return 4;
    case PayFrequency::Monthly: return 13.0 / 3;
    case PayFrequency::Quarterly: return 13;
    case PayFrequency::Annual: return 52;
    }
    return 1;
}

double RebateFactor(PayFrequency frequency) {
    switch (frequency) {
    case PayFrequency::Weekly: return 0.019;
    case PayFrequency::Fortnightly: return 0.038;
    case PayFrequency::HalfMonthly: return 0.0417;
    case PayFrequency::FourWeekly: return 0.0769;
    case PayFrequency::Monthly: return 0.083;
    case PayFrequency::Quarterly: return 0.25;
    case PayFrequency::Annual: return 1;
    }
    return 0.019;
}

// A weekly amount (already rounded) as the period's: monthly and quarterly amounts are
// rounded again, half-monthly ones keep their cents.
double WeeklyToPeriod(double weekly, PayFrequency frequency, int taxYear, bool truncate) {
    switch (frequency) {
    case PayFrequency::Weekly: return weekly;
    case PayFrequency::Fortnightly: return weekly * 2;
    case PayFrequency::HalfMonthly: return weekly * 13 / 6;
    case PayFrequency::FourWeekly: return weekly * 4;
    case PayFrequency::Monthly: return RoundWithheld(weekly * 13 / 3, taxYear, truncate);
    case PayFrequency::Quarterly: return RoundWithheld(weekly * 13, taxYear, truncate);
    case PayFrequency::Annual: return weekly * 52;
    }
    return weekly;
}

// HECS repayment rate of the whole weekly earnings, tax years 1996 to 2002: the lower
// limits of the 3 %, 3.5 %, 4 %, 4.5 %, 5 %, 5.5 % and 6 % bands (0 where a year has no
// such band).
double PreLoanFileHecsRate(int taxYear, double x) {
    // Every band whose limit x reaches sets the rate, so the highest one wins, and a 0 limit never
    // applies: in 2001 an x of 500.99 reaches 424, 448 and 483 and gets 4 %, and a year not listed
    // gives 0.
    struct HecsYear {
        int year;
        double from[7];
    };
    static const HecsYear kHecsRates[] = {
        {1996, {525, 0, 596, 0, 834, 0, 0}},
        {1997, {540, 570, 614, 712, 859, 904, 972}},
        {1998, {393, 414, 446, 517, 624, 657, 706}},
        {1999, {404, 427, 460, 533, 643, 677, 728}},
        {2000, {417, 440, 474, 549, 663, 698, 750}},
        {2001, {424, 448, 483, 561, 678, 714, 768}},
        {2002, {441, 466, 502, 584, 705, 743, 799}},
    };
    static const double kRates[7] = {0.03, 0.035, 0.04, 0.045, 0.05, 0.055, 0.06};
    for (const HecsYear& year : kHecsRates) {
        if (year.year != taxYear) continue;
        double rate = 0;
        for (int band = 0; band < 7; ++band) {
            if (year.from[band] > 0 && x >= year.from[band]) rate = kRates[band];
        }
        return rate;
    }
    return 0;
}

}  // namespace

TaxFileKind TaxFileKindFor(const TaxCase& taxCase) {
    // Before 2003 the debts do not change the file: HECS is worked out from the table above
    // instead.
    if (taxCase.taxYear < kFirstLoanFileYear) return TaxFileKind::Plain;
    if (taxCase.hecsDebt && taxCase.sfssDebt) return TaxFileKind::HecsAndSfss;
    if (taxCase.hecsDebt) return TaxFileKind::Hecs;
    if (taxCase.sfssDebt) return TaxFileKind::Sfss;
    return TaxFileKind::Plain;
}

int SelectTaxScale(const TaxCase& taxCase) {
    // A chosen scale 5, 6 or 7 wins; None and Scale2 fall through to the tests below, where no TFN
    // gives 4 whatever the residency.
    switch (taxCase.variationScale) {
    case MedicareVariation::Scale5: return 5;
    case MedicareVariation::Scale6: return 6;
    case MedicareVariation::Scale7: return 7;
    case MedicareVariation::None:
    case MedicareVariation::Scale2: break;
    }
    if (!taxCase.tfnProvided) return 4;
    if (!taxCase.residentTaxpayer) return 3;
    if (!taxCase.generalExemption) return 1;
    return 2;
}

double WeeklyEarnings(double periodIncome, PayFrequency frequency) {
    // A non-finite income gives 0.99, the figure for a zero income.
    if (!std::isfinite(periodIncome)) return 0.99;
    double income = periodIncome;
    if (frequency == PayFrequency::Monthly) {
        const double cents = std::round(100 * income - 100 * std::floor(income));
        // Monthly cents of exactly 33 are raised by one: 1000.33 becomes 1000.34, a weekly
        // 230.847..., and the result is 230.99.
        if (cents == 33) income += 0.01;
    }
    // Earnings are whole dollars plus 99 cents: a fortnightly 1000 gives 500.99.
    return std::floor(Clean(WeeklyEquivalent(income, frequency))) + 0.99;
}

double RoundWithheld(double value, int taxYear, bool truncate) {
    if (!std::isfinite(value)) return 0;
    // Before 2001 truncate is ignored and the amount goes to 5 cents.
    if (taxYear < kFirstWholeDollarYear) return HalfUp(value, 20);
    // Truncation is toward zero, after Clean has removed any binary noise.
    if (truncate) return std::trunc(Clean(value)) + 0.0;
    return HalfUp(value, 1);
}

bool TruncatesWithheld(const TaxCase& taxCase) {
    return taxCase.variationScale == MedicareVariation::None && !taxCase.tfnProvided;
}

TaxResult CalculatePeriodTax(const TaxCase& taxCase, const TaxScaleTables& tables) {
    TaxResult result;
    const int year = taxCase.taxYear;
    // One truncate choice is kept for the whole case, so every rounding below follows it.
    const bool truncate = TruncatesWithheld(taxCase);
    const PayFrequency frequency = taxCase.frequencyCode;
    const auto rounded = [&](double value) { return RoundWithheld(value, year, truncate); };

    result.scale = SelectTaxScale(taxCase);
    // A non-finite income leaves everything but the scale at its default.
    if (!std::isfinite(taxCase.periodIncome)) return result;
    // The scale is a local copy, so the foreign-resident change below leaves the tables as they
    // are.
    TaxScale scale = tables.Scale(result.scale);
    // The standard set supplies the levy rate L; a year with no parameters gives a levy of 0, and
    // nothing is changed.
    const std::optional<MedicareParameters> standard = MedicareAdjustmentParameters(year, 2);
    if (result.scale == 4 && !taxCase.residentTaxpayer) {
        // No Medicare levy for a foreign resident: the levy comes off the no-TFN rate of
        // the second row, and of the copies of it that fill a group of 40 rows.
        const double levy = standard ? standard->L / 100 : 0;
        // Row 1 is left alone, and from row 2 on, both coefficients of each row lose L/100: with L
        // = 2, each drops by 0.02.
        for (int row = 2; row <= scale.rowCount; ++row) {
            scale.rows[static_cast<std::size_t>(row - 1)].a -= levy;
            scale.rows[static_cast<std::size_t>(row - 1)].b -= levy;
        }
    }
    const double x = WeeklyEarnings(taxCase.periodIncome, frequency);
    result.weeklyEarnings = x;

    if (year < kFirstLoanFileYear && taxCase.hecsDebt) {
        const double weekly = PreLoanFileHecsRate(year, x) * x;
        result.hecsForPeriod = rounded(weekly * WeeksInPeriod(frequency));
    }

    double y = 0;
    // The search runs from the last row down, and the first row whose lower bound x reaches is
    // used; an x below every bound leaves y at 0.
    for (int row = scale.rowCount; row >= 1; --row) {
        const TaxScaleRow& band = scale.rows[static_cast<std::size_t>(row - 1)];
        if (x >= band.lowerBound) {
            y = band.a * x - band.b;
            break;
        }
    }
    // Weekly tax is rounded before it is turned into the period's amount, and monthly and
    // quarterly amounts are rounded again.
    double tax = WeeklyToPeriod(rounded(y), frequency, year, truncate);
    result.incomeTaxForPeriod = tax;

    const double rebates = std::isfinite(taxCase.annualRebates) ? taxCase.annualRebates : 0;
    // Rebates under half a cent, including negative ones, are ignored.
    if (rebates >= 0.005) {
        result.rebatesForPeriod = rounded(rebates * RebateFactor(frequency));
        tax = std::max(tax - result.rebatesForPeriod, 0.0);
    }

    const std::optional<MedicareParameters> medicare = MedicareAdjustmentParameters(year, result.scale);
    if (medicare && taxCase.variationScale != MedicareVariation::None && x >= medicare->G() &&
        taxCase.generalExemption && taxCase.residentTaxpayer && taxCase.tfnProvided) {
        const MedicareParameters& p = *medicare;
        // The weekly family threshold goes to the cent: with F 40000, D 3000 and 2 dependants,
        // 46000/52 = 884.615... gives 884.62.
        const double wft = HalfUp((p.F + p.D * taxCase.dependants) / 52, 100);
        // The shading-out point goes down to whole dollars; at or above it no variation is made.
        const double sop = std::floor(Clean(p.C * wft / p.S));
        if (x < sop) {
            double weekly = 0;
            // The three ranges are: below U, the phase-in from E; from U to the threshold, the
            // whole levy; and beyond it, the levy shaded out at rate S.
            if (x < p.U) weekly = p.C * (x - p.E);
            if (p.U <= x && x < wft) weekly = x * p.L / 100;
            if (wft <= x && x < sop) weekly = wft * p.L / 100 - (x - wft) * p.S;
            double variation = WeeklyToPeriod(rounded(weekly), frequency, year, truncate);
            // For scale 5 the variation is worked out but set to 0, so nothing comes off.
            if (result.scale == 5) variation = 0;
            result.medicareVariationForPeriod = variation;
            tax = std::max(tax - variation, 0.0);
        }
    }

    // HECS is added after rebates and the variation, so neither reduces it; it is nonzero only
    // before 2003.
    result.netTaxPayable = tax + result.hecsForPeriod;
    // The flood levy is kept apart and is not part of netTaxPayable.
    if (year == kFloodLevyYear)
        result.floodLevy = FloodLevyForPeriod(taxCase.periodIncome, frequency, taxCase.generalExemption);
    return result;
}

double FloodLevyForPeriod(double periodIncome, PayFrequency frequency, bool generalExemption) {
    if (!std::isfinite(periodIncome)) return 0;
    // Unlike WeeklyEarnings, the weekly figure is not floored before the 0.99 is added.
    const double w = WeeklyEquivalent(periodIncome, frequency) + 0.99;
    double weekly = 0;
    if (generalExemption) {
        // A fortnightly 2000 with the exemption gives w 1000.99, a weekly 0.19725, and 0.3945 for
        // the fortnight, which rounds to 0.39.
        if (w > 1923) weekly = 0.01 * w - 14.4231;
        else if (w > 961) weekly = 0.005 * w - 4.8077;
    } else {
        if (w > 1605) weekly = 0.01 * w - 11.25;
        else if (w > 644) weekly = 0.005 * w - 3.2212;
    }
    // The levy goes to the cent whatever the year.
    return HalfUp(weekly * WeeksInPeriod(frequency), 100);
}

std::optional<TaxProblem> CheckTaxCase(const TaxCase& taxCase, const TaxScaleCoverage& coverage) {
    // Checks run in order and the first problem is returned, with the name of the field it
    // concerns.
    if (!std::isfinite(taxCase.periodIncome))
        return TaxProblem{"Taxable Income for Period must be a number", "periodIncome"};
    if (!(std::fabs(taxCase.periodIncome) < kLargestTaxAmount))
        return TaxProblem{"Taxable Income for Period is too large", "periodIncome"};
    if (!std::isfinite(taxCase.annualRebates)) return TaxProblem{"Total Rebates must be a number", "annualRebates"};
    if (!(std::fabs(taxCase.annualRebates) < kLargestTaxAmount))
        return TaxProblem{"Total Rebates is too large", "annualRebates"};
    if (taxCase.dependants < 0 || taxCase.dependants > 99)
        return TaxProblem{"Dependants must be between 0 and 99", "dependants"};

    const int year = taxCase.taxYear;
    const int scale = SelectTaxScale(taxCase);
    // Tax scale 7 is refused for any year after kLastScale7Year.
    if (scale == 7 && year > kLastScale7Year)
        return TaxProblem{"Tax Scale 7 applies only to tax years up to " + std::to_string(kLastScale7Year),
                          "variationScale"};
    const TaxFileKind kind = TaxFileKindFor(taxCase);
    const std::string yearText = "the tax year ending 30 June " + std::to_string(year);
    if (!HasTaxFigures(coverage, kind, year, scale)) {
        const TaxFileCoverage& file = CoverageOf(coverage, kind, year);
        const std::string covered = CoveredYearsText(CoveredTaxYears(coverage, kind, TaxScaleBit(scale)));
        // A missing or damaged file reports its own problem; a file that exists but lacks this
        // year or scale lists the years it covers.
        if (file.status == TaxFileStatus::Missing || file.status == TaxFileStatus::Damaged)
            return TaxProblem{file.problem + " No tax can be worked out for " + yearText + ".", "taxYear"};
        return TaxProblem{"There are no tax scales for " + yearText + " in " +
                              TaxFileName(EffectiveTaxFileKind(kind, year)) + " (tax scale " +
                              std::to_string(scale) + "). Tax years covered: " + covered + ".",
                          "taxYear"};
    }
    // A variation needs Medicare parameters for the year and scale, which exist only from 1996 to
    // 2027.
    if (taxCase.variationScale != MedicareVariation::None && !MedicareAdjustmentParameters(year, scale))
        return TaxProblem{"There are no Medicare levy parameters for " + yearText + ".", "taxYear"};
    return std::nullopt;
}

}  // namespace kaltor

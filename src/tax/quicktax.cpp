/*
 * Backs the quick tax calculator: the years and Medicare variation scales to offer, one checked
 * calculation of a case, the reverse search for the income that leaves a wanted net amount, and
 * the printed summary. CalculateTaxCase checks the case against the coverage, then loads the
 * year's file for the case's debt kind. The reverse search calls CalculatePeriodTax repeatedly on
 * tables already loaded.
 */
#include "tax/quicktax.h"

#include <cmath>

#include "shell/numbers.h"

namespace kaltor {

// Years are offered only when their file has figures for every tax scale, not just the one a case
// needs.
std::vector<int> QuickTaxYears(const TaxScaleCoverage& coverage, TaxFileKind kind) {
    return CoveredTaxYears(coverage, kind, kEveryTaxScale);
}

std::vector<int> VariationTaxScalesOffered(int taxYear) {
    std::vector<int> scales(kVariationTaxScales.begin(), kVariationTaxScales.end());
    // CheckTaxCase allows tax scale 7 only up to 2012, so for later years the last variation scale
    // is not offered.
    if (taxYear > kLastScale7Year) scales.pop_back();
    return scales;
}

TaxCalculation CalculateTaxCase(const TaxCase& taxCase, const TaxScaleCoverage& coverage, const DataFolders& folders,
                                DataFileCache* cache) {
    TaxCalculation calculation;
    calculation.problem = CheckTaxCase(taxCase, coverage);
    if (calculation.problem) return calculation;
    // The file kind follows the case's HECS and SFSS debts, so the tables carry the matching debt
    // component.
    const TaxScaleLoad load = LoadTaxScales(folders, TaxFileKindFor(taxCase), taxCase.taxYear, cache);
    if (load.status != TaxFileStatus::Good) {
        // The file changed after the coverage was read.
        calculation.problem = TaxProblem{load.problem, "taxYear"};
        return calculation;
    }
    calculation.result = CalculatePeriodTax(taxCase, load.tables);
    return calculation;
}

std::string QuickTaxAmount(double value) { return FormatMasked(value, "#######0.00"); }

// Includes the HECS component; QuickTaxDebtNote tells which debts are in it.
double QuickTaxIncomeTaxShown(const TaxResult& result) { return result.incomeTaxForPeriod + result.hecsForPeriod; }

std::string QuickTaxDebtNote(const TaxCase& taxCase) {
    if (taxCase.hecsDebt && taxCase.sfssDebt) return "Includes HECS + SFSS";
    if (taxCase.hecsDebt) return "Includes HECS";
    if (taxCase.sfssDebt) return "Includes SFSS";
    return {};
}

bool FloodLevyShown(int taxYear) { return taxYear == 2012; }

std::string FloodLevyText(double floodLevy) { return PlainNumber(floodLevy); }

// No answer or a blank one gives a target of 0; otherwise the number the answer starts with.
double ReverseTaxTarget(const std::optional<std::string>& answer) {
    if (!answer || Trim(*answer).empty()) return 0;
    return LeadingNumber(*answer);
}

ReverseTaxResult ReverseTaxCalculation(const TaxCase& taxCase, const TaxScaleTables& tables, double target) {
    ReverseTaxResult reverse;
    TaxCase trial = taxCase;
    trial.periodIncome = kReverseTaxStartIncome;
    // Each round lowers the income by how far its net (income less tax) lies above the target.
    // With a target of 1000, an income of 1200 taxed 150 nets 1050 and misses by 50, so the next
    // trial is 1150. The search settles within a dollar, keeping both the exact and the
    // whole-dollar income. Otherwise it gives up after kReverseTaxRounds rounds or a non-finite
    // value, and the case is never changed.
    while (reverse.rounds < kReverseTaxRounds && std::isfinite(trial.periodIncome) && std::isfinite(target)) {
        const TaxResult result = CalculatePeriodTax(trial, tables);
        ++reverse.rounds;
        const double miss = (trial.periodIncome - result.netTaxPayable) - target;
        if (std::fabs(miss) < 1) {
            reverse.status = ReverseTaxStatus::Settled;
            reverse.settledIncome = trial.periodIncome;
            reverse.income = RoundedToStep(trial.periodIncome, 1, 0) + 0.0;
            return reverse;
        }
        trial.periodIncome -= miss;
    }
    reverse.problem = TaxProblem{"The Reverse Tax Calculation did not settle on an income for that net value within " +
                                     std::to_string(kReverseTaxRounds) + " rounds. The income has not been changed.",
                                 "periodIncome"};
    return reverse;
}

std::vector<SummaryLine> QuickTaxSummary(const TaxCase& taxCase, const TaxResult& result,
                                            const std::string& sessionDate, int leftColumns) {
    // Every column is offset by leftColumns; captions sit at 10 (11 for the variation lines) and
    // values at 50.
    const int m = leftColumns;
    const auto field = [m](const std::string& caption, const std::string& value, int captionColumn = 10) {
        return SummaryLine{false, {{m + captionColumn, caption}, {m + 50, value}}};
    };
    const auto amount = [m](const std::string& caption, double value) {
        return SummaryLine{false, {{m + 10, caption}, {m + 50, FormatFixed(value, 12, 0.01), true}}};
    };
    const auto yesNo = [](bool value) { return std::string(value ? "Yes" : "No"); };
    const SummaryLine empty{};
    const bool variation = taxCase.variationScale != MedicareVariation::None;

    std::vector<SummaryLine> lines = {
        {true, {{m + 30, "QUICK TAX CALCULATOR SUMMARY"}}},
        {false, {{m + 48, "Today's Date - " + sessionDate}}},
        empty,
        field("Client Name - ", taxCase.clientName),
        empty,
        field("Tax Year - ", FormatMasked(taxCase.taxYear, "####")),
        field("Payment Frequency - ", FrequencyName(taxCase.frequencyCode)),
        empty,
        field("General Exemption - ", yesNo(taxCase.generalExemption)),
        field("Tax File Number Provided - ", yesNo(taxCase.tfnProvided)),
        field("Resident Taxpayer - ", yesNo(taxCase.residentTaxpayer)),
        field("HECS Debt - ", yesNo(taxCase.hecsDebt)),
        field("SFSS Debt - ", yesNo(taxCase.sfssDebt)),
        empty,
        field("Medicare Variation - ", yesNo(variation)),
    };
    // Dependants and tax scale are listed only with a Medicare variation.
    if (variation) {
        lines.push_back(field("Dependants - ", FormatMasked(taxCase.dependants, "###"), 11));
        lines.push_back(field("Tax Scale - ", FormatMasked(VariationTaxScale(taxCase.variationScale), "###"), 11));
    }
    const std::vector<SummaryLine> rest = {
        empty,
        amount("Taxable Income for Period - ", taxCase.periodIncome),
        amount("Total Rebates - ", taxCase.annualRebates),
        empty,
        amount("Income Tax for Period - ", result.incomeTaxForPeriod),
        amount("Less: Allowable Rebates - ", result.rebatesForPeriod),
        amount("Less: Medicare Variation - ", result.medicareVariationForPeriod),
        empty,
        amount("Net Tax Payable - ", result.netTaxPayable),
        // Under the net amount, as wide as the amounts.
        {false, {{m + 50, std::string(12, '='), true}}},
    };
    lines.insert(lines.end(), rest.begin(), rest.end());
    return lines;
}

}  // namespace kaltor

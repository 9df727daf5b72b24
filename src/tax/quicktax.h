#pragma once
// The quick tax calculator without its window: the figures it shows, the reverse
// calculation (the gross income that leaves a chosen net amount) and the lines of its
// printed one-page summary.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "report/printedsummary.h"
#include "tax/periodtax.h"
#include "tax/taxcase.h"
#include "tax/taxcoverage.h"
#include "tax/taxscales.h"

namespace kaltor {

// The frequency list, in its order.
constexpr std::array<PayFrequency, 7> kQuickTaxFrequencies = {
    PayFrequency::Weekly,  PayFrequency::Fortnightly, PayFrequency::HalfMonthly, PayFrequency::FourWeekly,
    PayFrequency::Monthly, PayFrequency::Quarterly,   PayFrequency::Annual};
// The tax scales a Medicare variation can name, in the list's order.
constexpr std::array<int, 4> kVariationTaxScales = {2, 5, 6, 7};
// Those offered for a tax year: scale 7 only up to 2012.
std::vector<int> VariationTaxScalesOffered(int taxYear);

// The year list: the covered years of the case's file for every scale the window can
// choose (scale 7 only up to 2012), ascending; the window selects the last.
std::vector<int> QuickTaxYears(const TaxScaleCoverage& coverage, TaxFileKind kind);

// Checks the case, then loads its year's scales from `folders` (through the cache when
// one is given) and calculates.
struct TaxCalculation {
    std::optional<TaxProblem> problem;  // the result is all zero when set
    TaxResult result;
};
TaxCalculation CalculateTaxCase(const TaxCase& taxCase, const TaxScaleCoverage& coverage, const DataFolders& folders,
                                DataFileCache* cache = nullptr);

// An amount as the result labels show it ("#######0.00").
std::string QuickTaxAmount(double value);
// The income tax label: the tax with the HECS component of the years before 2003.
double QuickTaxIncomeTaxShown(const TaxResult& result);
// "Includes HECS", "Includes SFSS", "Includes HECS + SFSS", or empty without a debt.
std::string QuickTaxDebtNote(const TaxCase& taxCase);
// The flood levy labels are shown for the tax year 2012 only.
bool FloodLevyShown(int taxYear);
// The flood levy as its label shows it: the shortest plain number ("0.2", "1.78", "0").
std::string FloodLevyText(double floodLevy);

// ---- reverse calculation ----------------------------------------------------

inline constexpr const char* kReverseTaxPrompt = "Net Value that you wish to Achieve";
inline constexpr const char* kReverseTaxTitle = "Reverse Tax Calculation";
constexpr double kReverseTaxStartIncome = 50000;
// Each round moves the income by the whole miss, so a tax table whose marginal rates
// stay below 100 % settles in a few dozen rounds; tables that cannot settle stop here.
constexpr int kReverseTaxRounds = 200;

// The target typed in the input box: Cancel or an empty answer is 0, otherwise the
// leading number of the text.
double ReverseTaxTarget(const std::optional<std::string>& answer);

enum class ReverseTaxStatus { Settled, NotSettled };

struct ReverseTaxResult {
    ReverseTaxStatus status = ReverseTaxStatus::NotSettled;
    double settledIncome = 0;  // the income whose net pay is within a dollar of the target
    double income = 0;         // settledIncome to the whole dollar, for the income box
    int rounds = 0;            // calculations made
    std::optional<TaxProblem> problem;  // set when NotSettled; the income is left as it was
};

// Starts from 50,000 and moves the income by its miss (income - net tax - target)
// until the miss is under a dollar, using the tables given for every round.
ReverseTaxResult ReverseTaxCalculation(const TaxCase& taxCase, const TaxScaleTables& tables, double target);

// ---- printed summary --------------------------------------------------------

// The lines of "Print Details", moved right by leftColumns (the printer's unprintable
// left margin in whole inches).
std::vector<SummaryLine> QuickTaxSummary(const TaxCase& taxCase, const TaxResult& result,
                                            const std::string& sessionDate, int leftColumns);

}  // namespace kaltor

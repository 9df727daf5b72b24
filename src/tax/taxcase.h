#pragma once
// The withholding-tax case: one pay period's taxable income and the employee's
// declarations, as the quick tax calculator and property versus shares fill it.
#include <optional>
#include <string>

namespace kaltor {

// A tax year is held as the four-digit year in which it ends on 30 June. The tax-scale
// files and the parameter tables count years from 1993 (index 0).
constexpr int kTaxYearIndexBase = 1993;
constexpr int TaxYearIndex(int taxYear) { return taxYear - kTaxYearIndexBase; }
constexpr int TaxYearOfIndex(int index) { return index + kTaxYearIndexBase; }
// The newest year the shipped tax-scale files hold.
constexpr short kNewestTaxYear = 2027;

enum class PayFrequency { Weekly, Fortnightly, HalfMonthly, FourWeekly, Monthly, Quarterly, Annual };

// 52, 26, 24, 13, 12, 4 or 1.
short PeriodsPerYear(PayFrequency frequency);
// The stored letter: "W", "B", "H", "F", "M", "Q" or "A".
char FrequencyLetter(PayFrequency frequency);
std::optional<PayFrequency> FrequencyOfLetter(char letter);
// As the frequency list names it: "Weekly", "Fortnightly", "Bi-Monthly", "Four Weekly",
// "Monthly", "Quarterly", "Annually".
std::string FrequencyName(PayFrequency frequency);

// The Medicare levy variation declared, by the tax scale it goes with (codes 0 to 4).
enum class MedicareVariation : short { None = 0, Scale2 = 1, Scale5 = 2, Scale6 = 3, Scale7 = 4 };
// 2, 5, 6 or 7; 0 for None.
int VariationTaxScale(MedicareVariation variation);
// The variation that goes with tax scale 2, 5, 6 or 7; None for any other number.
MedicareVariation VariationForTaxScale(int scale);

// Which tax-scale file holds the coefficients: 0 "PPTAX.DAT", 1 "PPTAXH.DAT",
// 2 "PPTAXS.DAT", 3 "PPTAXHS.DAT".
enum class TaxFileKind : short { Plain = 0, Hecs = 1, Sfss = 2, HecsAndSfss = 3 };

// What one calculation gives, in dollars for the pay period.
struct TaxResult {
    double netTaxPayable = 0;
    double incomeTaxForPeriod = 0;  // before rebates and variation, without the HECS component
    double rebatesForPeriod = 0;
    double medicareVariationForPeriod = 0;
    double hecsForPeriod = 0;  // only before 2003
    double floodLevy = 0;      // only for the tax year 2012; not part of netTaxPayable
    int scale = 0;             // the tax scale used, 1 to 7
    double weeklyEarnings = 0; // x: whole weekly dollars plus 99 cents
};

struct TaxCase {
    std::string clientName;
    double periodIncome = 0;  // taxable income of the pay period, dollars
    PayFrequency frequencyCode = PayFrequency::Weekly;
    short taxYear = kNewestTaxYear;  // year ending 30 June
    bool generalExemption = true;    // tax-free threshold claimed
    bool tfnProvided = true;
    bool residentTaxpayer = true;
    bool hecsDebt = false;
    bool sfssDebt = false;
    MedicareVariation variationScale = MedicareVariation::None;
    short dependants = 0;       // 0 to 99, for the Medicare variation
    double annualRebates = 0;   // tax offsets claimed for the year, dollars
    // Of the last calculation of the case: what the quick tax calculator shows and its
    // printed summary reads. CalculatePeriodTax neither reads nor writes it.
    TaxResult result{};
};

// A check that failed: the message to show and the field (the record's field name) to
// put the focus in.
struct TaxProblem {
    std::string message;
    std::string field;
};

}  // namespace kaltor

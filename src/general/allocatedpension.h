#pragma once
// Allocated pension limits: the least and the most an allocated pension may pay in a
// year from an account balance, by the pensioner's age, through the pension valuation
// factors; in the year the pension commences both are pro-rated by the part of the tax
// year left (the date factor).
#include <optional>
#include <string>

#include "general/generalproblem.h"
#include "general/pensionfactortable.h"
#include "report/reportengine.h"
#include "shell/dates.h"

namespace kaltor {

struct AllocatedPension {
    double balance = 0;                          // account balance, dollars
    int age = 65;                                // whole years
    std::string commencementDate = "01/07/2001"; // date of the first payment, date text
    // Results of the last calculation.
    double dateFactor = 1;   // unrounded
    double minFactor = 0;    // to 0.1
    double maxFactor = 0;    // to 0.1
    double minPayment = 0;   // to the nearest 10 dollars
    double maxPayment = 0;
};

// The part of the tax year (1 July to 30 June) from the commencement day to its end,
// both days counted, over the days of that year (365 or 366); 1 for 1 July.
double PensionDateFactor(const CivilDate& commencement);
// The date factor as the window shows it: rounded to 0.0001, plain digits.
std::string PensionDateFactorText(double dateFactor);
// dateFactor x balance / factor to the nearest 10 dollars (halves up); the balance
// itself when the factor is not above 0.
double PensionPayment(double balance, double factor, double dateFactor);

// Calculate. The window only ever passes a valid commencement date (an invalid one is
// ignored there); a case file's invalid date gives "Invalid Commencement Date"
// (commencementDate). The date is rewritten in the long form; a refused case keeps its
// last results.
std::optional<GeneralProblem> CalculateAllocatedPension(AllocatedPension& pension, const DateSettings& dates);

constexpr int kAllocatedPensionReportMode = 13;
constexpr int kAllocatedPensionReportWidth = 85;
// Ages the report shows after the current one.
constexpr int kAllocatedPensionReportYears = 25;

// Report mode 13: the case, then the limits at its age (with the date factor) and at
// each of the next 25 ages (whole years, from the same table).
class AllocatedPensionReport : public ReportGenerator {
public:
    explicit AllocatedPensionReport(AllocatedPension pension) : pension_(std::move(pension)) {}
    void Generate(ReportEngine& engine) override;

private:
    AllocatedPension pension_;
};

}  // namespace kaltor

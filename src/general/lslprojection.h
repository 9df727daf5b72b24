#pragma once
// Projected long service leave liability: the leave an employer owes an employee at a
// date, pro rata to service. The leave a full qualifying period earns is spread evenly
// over that period's days and multiplied by the days served that earn leave.
#include <optional>
#include <string>

#include "general/generalproblem.h"
#include "report/reportengine.h"
#include "shell/dates.h"

namespace kaltor {

struct LslProjection {
    std::string name;
    double salary = 0;             // current annual salary, dollars
    int qualifyingYears = 15;      // years of service that earn the full entitlement
    float entitlementWeeks = 13;   // weeks of leave a full qualifying period earns, single precision
    std::string startDate;         // service period start, date text
    std::string asAtDate;          // the date the liability is wanted at, date text
    int daysNoEntitlement = 0;     // days within the period that earn no leave
    // Results of the last calculation.
    long serviceDays = 0;          // days of service that earn leave, never below 0
    double liability = 0;          // to the cent
};

// Calculate: reads the two dates (rewriting each valid one in the long form, in box
// order), checks the case and fills the results. A refused case keeps its last results.
// Messages: "Invalid Service Date" (startDate), "Invalid As at Date" (asAtDate),
// "As at Date Before Period Start" (asAtDate) and, for a qualifying period of 0, the
// "An Error Has Occurred" box with error number 11 (qualifyingYears).
std::optional<GeneralProblem> CalculateLslProjection(LslProjection& lsl, const DateSettings& dates);

// The window's answer: "Liability as at " + date + " is $" + the liability as an amount
// ("... is $8,665.48"). The report keeps its own " is - $" line.
std::string LslProjectionAnswer(const LslProjection& lsl);

constexpr int kLslProjectionReportMode = 3;
constexpr int kLslProjectionReportWidth = 85;

// Report mode 3: the inputs and the liability of a calculated case.
class LslProjectionReport : public ReportGenerator {
public:
    explicit LslProjectionReport(LslProjection lsl) : lsl_(std::move(lsl)) {}
    void Generate(ReportEngine& engine) override;

private:
    LslProjection lsl_;
};

}  // namespace kaltor

#pragma once
// Long service leave on retirement: splits a lump sum paid for unused leave by the
// service before 16 August 1978, from then to 17 August 1993, and after 17 August 1993,
// into the part taxed at no more than 30 % plus Medicare levy and the part taxed at
// marginal rates.
#include <optional>
#include <string>

#include "general/generalproblem.h"
#include "report/reportengine.h"
#include "shell/dates.h"

namespace kaltor {

struct LslCalculation {
    std::string name;              // the person retiring
    bool invalidity = false;       // leave due to invalidity: no post-17 August 1993 component
    std::string startDate;         // start of the eligible service period, date text
    std::string retirementDate;    // date text
    double lumpSum = 0;            // L, paid for the unused leave
    int unusedDays = 0;            // U
    int usedBefore93 = 0;          // P, days of leave used before 18 August 1993
    int usedAfter93 = 0;           // Q, days of leave used after 17 August 1993
    // Results of the last calculation.
    long serviceDays = 0;          // T, the eligible service period, both ends counted
    long daysAfter78 = 0;          // D78, the days of it after 15 August 1978
    long daysAfter93 = 0;          // D93, the days of it after 17 August 1993
    double post78Component = 0;    // A78, whole dollars
    double pre78Component = 0;     // B78, the assessable 5 % of the rest, whole dollars
    double post93Component = 0;    // A93, whole dollars
    double taxedAt30 = 0;          // A78 - A93: at most 30 % plus Medicare (eligible assessable income)
    double taxedMarginal = 0;      // B78 + A93: at marginal rates
};

// Calculate: reads the two dates (rewriting each valid one in the long form, in box
// order), checks the case and fills the results; a refused case keeps its last results.
// Messages in order: "Invalid Service Date" (startDate), "Invalid As at Date"
// (retirementDate), "As at Date Before Period Start" (retirementDate), "Unused Leave must
// be >0" (unusedDays), "Days LSL used must not be negative" (usedBefore93, usedAfter93).
std::optional<GeneralProblem> CalculateLsl(LslCalculation& lsl, const DateSettings& dates);

constexpr int kLslCalculationReportMode = 4;
constexpr int kLslCalculationReportWidth = 85;

// Report mode 4: the inputs, the day counts and components, and the tax position.
class LslCalculationReport : public ReportGenerator {
public:
    explicit LslCalculationReport(LslCalculation lsl) : lsl_(std::move(lsl)) {}
    void Generate(ReportEngine& engine) override;

private:
    LslCalculation lsl_;
};

}  // namespace kaltor

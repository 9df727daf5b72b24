#pragma once
#include <string>
#include <vector>

#include "div7a/div7acase.h"
#include "report/reportengine.h"

namespace kaltor {

struct ReportTables;

constexpr int kDiv7aReportMode = 14;
constexpr int kDiv7aReportWidth = 95;

// Report mode 14, "Division 7A - MINIMUM YEARLY PAYMENT CALCULATION": the case, the
// movement schedule of the previous income year and, when the case asks for it, the
// audit trail of the two formulas. It prints the case as it is given (the values as they
// stand when the calculation stopped short).
class Div7aReport : public ReportGenerator {
public:
    // The case after CalculateDiv7a, and whether the rate file marks the current year's
    // rate as an estimate.
    Div7aReport(Div7aCase calculated, bool currentRateEstimated);
    void Generate(ReportEngine& engine) override;

private:
    Div7aCase case_;
    bool estimated_;
};

// The heading lines of set 1 and the body lines, for a report width and date settings;
// the body's figures and schedule also go to `tables` when given.
std::vector<std::string> Div7aReportHeading(const Div7aCase& entity, const std::string& sessionDate, int width);
std::vector<std::string> Div7aReportBody(const Div7aCase& entity, bool currentRateEstimated, const DateSettings& dates,
                                         ReportTables* tables = nullptr);

}  // namespace kaltor

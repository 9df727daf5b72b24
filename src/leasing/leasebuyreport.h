#pragma once
// Report mode 10: the cash, lease and hire purchase schedules of a lease versus buy case.
#include "leasing/leasebuy.h"
#include "report/reportengine.h"

namespace kaltor {

constexpr int kLeaseBuyReportMode = 10;
constexpr int kLeaseBuyReportWidth = 85;

class LeaseBuyReport : public ReportGenerator {
public:
    // The report keeps its own copy of the case. A case the calculation refuses (term or
    // payments a year out of range) ends the report with an error.
    explicit LeaseBuyReport(LeaseBuyCase leaseBuy);
    void Generate(ReportEngine& engine) override;

private:
    LeaseBuyCase case_;
};

// A schedule line: the label left-aligned in 5 characters, then the seven columns in
// whole dollars, 10 characters each, blank where the value is 0.
std::string LeaseBuyScheduleLine(const std::string& label, const LeaseBuyRow& row);

}  // namespace kaltor

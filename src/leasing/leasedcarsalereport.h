#pragma once
// Report mode 5: the sale of a leased motor vehicle, its inputs and the audit trail of
// the assessable profit.
#include "leasing/leasedcarsale.h"
#include "report/reportengine.h"

namespace kaltor {

constexpr int kLeasedCarSaleReportMode = 5;
constexpr int kLeasedCarSaleReportWidth = 85;

class LeasedCarSaleReport : public ReportGenerator {
public:
    // The report keeps its own copy of the case; its dates are read with the session's
    // date settings. A case that fails the checks ends the report with an error.
    explicit LeasedCarSaleReport(LeasedCarSaleCase sale);
    void Generate(ReportEngine& engine) override;

private:
    LeasedCarSaleCase case_;
};

}  // namespace kaltor

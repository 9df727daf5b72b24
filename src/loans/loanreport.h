#pragma once
#include "report/reportengine.h"

namespace kaltor {

// The loan repayments report (report mode 1) of the compound, simple and lease windows:
// a line per payment or per year splitting each instalment into principal and interest,
// with the GST of leases and hire purchase when asked for. Writes the whole report in
// one call and stores the recomputed instalment back into session.loan.
class LoanReport : public ReportGenerator {
public:
    void Generate(ReportEngine& engine) override;
};

constexpr int kLoanReportMode = 1;

// ReportWidth of the loan repayments report; -1 while the report selection was not confirmed.
int LoanReportWidth(const SessionState& session);

}  // namespace kaltor

#pragma once
#include <memory>

#include "loans/loancase.h"
#include "report/reportengine.h"

namespace kaltor {

// The loan repayments report (report mode 1) of the compound, simple and lease windows:
// a line per payment or per year splitting each instalment into principal and interest,
// with the GST of leases and hire purchase when asked for. The generator prints its own
// copy of the loan, as solved and with the report options chosen; it writes the whole
// report in one call.
constexpr int kLoanReportMode = 1;

// ReportWidth of the loan repayments report: 85, 100 with the GST, 110 with the GST
// and its interest-excluding-GST column (methods 2 and 3).
int LoanReportWidth(const LoanCase& loan);

std::unique_ptr<ReportGenerator> MakeLoanReport(const LoanCase& loan);

// The report of a solved loan, ready for a reader.
PreparedReport LoanReportOf(const LoanCase& loan);

}  // namespace kaltor

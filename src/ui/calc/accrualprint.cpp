/*
 * Turns a compound accrual case into summary lines and hands them, with the session's date, to the
 * shared summary printer.
 */
#include "accrualprint.h"

#include "loans/compoundaccrual.h"
#include "pdf/summaryprint.h"

namespace kaltor {

SummaryLines CompoundAccrualLines(const CompoundAccrualCase& accrual, const std::string& sessionDate) {
    // The lambda captures copies of the case and date, so the lines stay valid after the caller's
    // case changes.
    return
        [accrual, sessionDate](int leftColumns) { return CompoundAccrualSummary(accrual, sessionDate, leftColumns); };
}

bool PrintCompoundAccrualSummary(const CompoundAccrualCase& accrual, SessionState& session, Platform& platform,
                                 QtPrintDevice& device) {
    return PrintSummary(session, platform, device, CompoundAccrualLines(accrual, session.sessionDate));
}

}  // namespace kaltor

#include "accrualprint.h"

#include "loans/compoundaccrual.h"
#include "pdf/summaryprint.h"

namespace kaltor {

bool PrintCompoundAccrualSummary(const CompoundAccrualCase& accrual, SessionState& session, Platform& platform,
                                 QtPrintDevice& device) {
    const std::string sessionDate = session.sessionDate;
    return PrintSummary(session, platform, device, [&](int leftColumns) {
        return CompoundAccrualSummary(accrual, sessionDate, leftColumns);
    });
}

}  // namespace kaltor

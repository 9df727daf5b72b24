#include "accrualprint.h"

#include "loans/compoundaccrual.h"
#include "print/summaryprint.h"

namespace kaltor {

bool PrintCompoundAccrualSummary(SessionState& session, Platform& platform, QtPrintDevice& device) {
    const CompoundAccrualCase accrual = session.compoundAccrual;
    const std::string sessionDate = session.sessionDate;
    return PrintSummary(session, platform, device, [&](int leftColumns) {
        return CompoundAccrualSummary(accrual, sessionDate, leftColumns);
    });
}

}  // namespace kaltor

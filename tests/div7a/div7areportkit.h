#pragma once
// Runs the Division 7A report over a session and hands back its heading and body lines.
#include <memory>

#include "div7a/div7acase.h"
#include "div7a/div7areport.h"
#include "reportrun.h"

namespace kaltor::testing {

inline ReportRun RunDiv7aReport(SessionState& session, RecordingPlatform& platform, const Div7aCase& calculated,
                                bool estimated = false) {
    return RunReport(session, platform, {kDiv7aReportMode, kDiv7aReportWidth, [calculated, estimated] {
                                             return std::make_unique<Div7aReport>(calculated, estimated);
                                         }});
}

}  // namespace kaltor::testing

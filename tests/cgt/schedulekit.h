#pragma once
// Runs the capital profits schedule of a register and hands back its heading and body
// lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cgt/capitalprofitsschedule.h"
#include "reportrun.h"

namespace kaltor::testing {

inline PreparedReport ScheduleReport(const CgtRegister& reg, const SessionState& session) {
    return {kCgtReportMode, CgtReportWidth(session), [reg] { return MakeCapitalProfitsSchedule(reg); }};
}

inline ReportRun RunSchedule(const CgtRegister& reg, SessionState& session, RecordingPlatform& platform) {
    return RunReport(session, platform, ScheduleReport(reg, session));
}

}  // namespace kaltor::testing

namespace kaltor::testing {

// What the first generator call leaves: the body lines appended and whether it finished.
struct FirstCall {
    int lines = 0;
    bool done = false;
};

inline FirstCall RunFirstCall(const CgtRegister& reg, SessionState& session, RecordingPlatform& platform) {
    const PreparedReport report = ScheduleReport(reg, session);
    ReportDimensions(session, report);
    ReportEngine engine(session, platform, report);
    EXPECT_TRUE(engine.OpenReport());
    engine.GenerateMore();
    FirstCall call{engine.LineCounter(), engine.GenerationDone()};
    engine.CloseReport();
    return call;
}

}  // namespace kaltor::testing

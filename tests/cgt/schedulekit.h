#pragma once
// Runs the capital profits schedule of a register and hands back its heading and body
// lines. The one place the tests make a report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cgt/capitalprofitsschedule.h"
#include "recordingplatform.h"
#include "report/reportengine.h"
#include "shell/session.h"

namespace kaltor::testing {

struct ScheduleRun {
    int width = 0;
    std::vector<std::string> heading;
    std::vector<std::string> body;
};

inline PreparedReport ScheduleReport(const CgtRegister& reg, const SessionState& session) {
    return {kCgtReportMode, CgtReportWidth(session), [reg] { return MakeCapitalProfitsSchedule(reg); }};
}

inline ScheduleRun RunSchedule(const CgtRegister& reg, SessionState& session, RecordingPlatform& platform) {
    const PreparedReport report = ScheduleReport(reg, session);
    ReportDimensions(session, report);
    ScheduleRun run;
    run.width = session.report.reportWidth;
    ReportEngine engine(session, platform, report);
    EXPECT_TRUE(engine.OpenReport());
    std::string text;
    while (!engine.AtEnd() && engine.ReadNextLine(text)) run.body.push_back(text);
    run.heading = engine.Heading().Lines(1);
    engine.CloseReport();
    return run;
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

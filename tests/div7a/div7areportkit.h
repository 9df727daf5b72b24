#pragma once
// Runs the Division 7A report over a session and hands back its heading and body lines.
// The one place the tests meet the report engine's registration.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "div7a/div7acase.h"
#include "div7a/div7areport.h"
#include "recordingplatform.h"
#include "report/reportengine.h"
#include "shell/session.h"

namespace kaltor::testing {

struct Div7aReportRun {
    int width = 0;
    std::vector<std::string> heading;
    std::vector<std::string> body;
};

inline Div7aReportRun RunDiv7aReport(SessionState& session, RecordingPlatform& platform, const Div7aCase& calculated,
                                     bool estimated = false) {
    const PreparedReport report{kDiv7aReportMode, kDiv7aReportWidth, [calculated, estimated] {
                                    return std::make_unique<Div7aReport>(calculated, estimated);
                                }};
    ReportDimensions(session, report);
    Div7aReportRun run;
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

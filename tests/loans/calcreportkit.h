#pragma once
// Runs a prepared report over a session and hands back its heading and body lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recordingplatform.h"
#include "report/reportengine.h"
#include "shell/session.h"

namespace kaltor::testing {

struct ReportRun {
    int width = 0;
    std::vector<std::string> heading;
    std::vector<std::string> body;
};

inline ReportRun RunReport(SessionState& session, RecordingPlatform& platform, const PreparedReport& report) {
    ReportDimensions(session, report);
    ReportRun run;
    run.width = session.report.reportWidth;
    ReportEngine engine(session, platform, report);
    EXPECT_TRUE(engine.OpenReport());
    std::string text;
    while (!engine.AtEnd() && engine.ReadNextLine(text)) run.body.push_back(text);
    run.heading = engine.Heading().Lines(1);
    engine.CloseReport();
    return run;
}

inline bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace kaltor::testing

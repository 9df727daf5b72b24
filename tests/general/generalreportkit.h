#pragma once
// Runs one of this module's report generators over its own copy of a case and hands
// back the heading and body lines. The only test code that knows how a generator is
// registered and driven.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "recordingplatform.h"
#include "report/reportengine.h"
#include "shell/session.h"

namespace kaltor::testing {

struct GeneralReportRun {
    int width = 0;
    std::vector<std::string> heading;
    std::vector<std::string> body;
};

constexpr const char* kReportSessionDate = "15/03/2024";

template <typename Generator, typename Case>
GeneralReportRun RunGeneralReport(int mode, int width, const Case& reportCase) {
    SessionState session;
    session.sessionDate = kReportSessionDate;
    session.dates = DateSettingsFor('d');
    RecordingPlatform platform;
    const PreparedReport report{mode, width, [reportCase] { return std::make_unique<Generator>(reportCase); }};
    ReportDimensions(session, report);
    GeneralReportRun run;
    run.width = session.report.reportWidth;
    ReportEngine engine(session, platform, report);
    EXPECT_TRUE(engine.OpenReport());
    std::string text;
    while (!engine.AtEnd() && engine.ReadNextLine(text)) run.body.push_back(text);
    run.heading = engine.Heading().Lines(1);
    engine.CloseReport();
    EXPECT_TRUE(platform.messages.empty()) << platform.LastText();
    return run;
}

}  // namespace kaltor::testing

#pragma once
// Runs a prepared report through the report engine as the viewer reads it, and as the
// File command writes it: the one place the core tests drive a report to its lines.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "recordingplatform.h"
#include "report/reportengine.h"
#include "report/textreport.h"
#include "shell/dates.h"
#include "shell/session.h"

namespace kaltor::testing {

struct ReportRun {
    int width = 0;
    std::vector<std::string> heading;        // of page 1
    std::vector<std::string> screenHeading;  // of page 1, as the viewer shows it
    std::vector<std::string> body;
    std::string text;      // as a text file holds it (RenderReport only)
    bool written = false;  // the text is the whole report
    std::vector<RecordingPlatform::Message> messages;
};

// The heading and body lines of `report` over the session.
inline ReportRun RunReport(SessionState& session, RecordingPlatform& platform, const PreparedReport& report) {
    ReportDimensions(session, report);
    ReportRun run;
    run.width = session.report.reportWidth;
    ReportEngine engine(session, platform, report);
    EXPECT_TRUE(engine.OpenReport());
    std::string line;
    while (!engine.AtEnd() && engine.ReadNextLine(line)) run.body.push_back(line);
    run.heading = engine.Heading().Lines(1);
    run.screenHeading = engine.HeadingLines(1);
    engine.CloseReport();
    return run;
}

// One generator registered under its mode and width, run in a day-first session of its
// own: its lines, then the bytes the File command would write and what it told the user.
inline ReportRun RenderReport(int mode, int width, std::function<std::unique_ptr<ReportGenerator>()> make,
                              const std::string& sessionDate = "13/12/2026") {
    SessionState session;
    session.sessionDate = sessionDate;
    session.dates = DateSettingsFor('d');
    RecordingPlatform platform;
    const PreparedReport report{mode, width, std::move(make)};
    ReportRun run = RunReport(session, platform, report);

    ReportEngine engine(session, platform, report);
    std::ostringstream out;
    EXPECT_TRUE(engine.OpenReport());
    run.written = WriteReportText(engine, out);
    engine.CloseReport();
    run.text = out.str();
    run.messages = platform.messages;
    // A report whose generator said nothing is written whole.
    if (run.messages.empty()) {
        EXPECT_TRUE(run.written);
    }
    return run;
}

}  // namespace kaltor::testing

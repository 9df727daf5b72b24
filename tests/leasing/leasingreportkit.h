#pragma once
// Runs one report generator, registered under its mode and width in a table of its own,
// and hands back its heading and body lines and the bytes the File button would write.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "recordingplatform.h"
#include "report/reportengine.h"
#include "report/textreport.h"
#include "shell/session.h"

namespace kaltor::testing {

struct ReportRun {
    int width = 0;
    std::vector<std::string> heading;
    std::vector<std::string> body;
    std::string text;                               // as a text file holds it
    bool written = false;                           // the text is the whole report
    std::vector<RecordingPlatform::Message> messages;
};

inline ReportRun RenderReport(int mode, int width, std::function<std::unique_ptr<ReportGenerator>()> make,
                              const std::string& sessionDate = "13/12/2026") {
    SessionState session;
    session.sessionDate = sessionDate;
    session.dates = DateSettingsFor('d');
    RecordingPlatform platform;
    const PreparedReport report{mode, width, std::move(make)};
    ReportDimensions(session, report);

    ReportRun run;
    run.width = session.report.reportWidth;
    ReportEngine engine(session, platform, report);
    EXPECT_TRUE(engine.OpenReport());
    std::string line;
    while (!engine.AtEnd() && engine.ReadNextLine(line)) run.body.push_back(line);
    run.heading = engine.Heading().Lines(1);
    engine.CloseReport();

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

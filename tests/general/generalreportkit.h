#pragma once
// Runs one of this module's report generators over its own copy of a case and hands
// back the heading and body lines.
#include <memory>

#include "reportrun.h"

namespace kaltor::testing {

constexpr const char* kReportSessionDate = "15/03/2024";

template <typename Generator, typename Case>
ReportRun RunGeneralReport(int mode, int width, const Case& reportCase) {
    ReportRun run = RenderReport(
        mode, width, [reportCase] { return std::make_unique<Generator>(reportCase); }, kReportSessionDate);
    EXPECT_TRUE(run.messages.empty()) << run.messages.front().text;
    return run;
}

}  // namespace kaltor::testing

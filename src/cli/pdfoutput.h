#pragma once
#include <string>

#include "headlessplatform.h"
#include "report/reportengine.h"
#include "shell/session.h"

namespace kaltor {

// Prints the report into a PDF file through the printing layout. Starts Qt without a
// display (offscreen) when no application object exists yet. False with a one-line
// reason when no file was written.
bool WriteReportPdf(SessionState& session, HeadlessPlatform& platform, const PreparedReport& report,
                    const std::string& path, std::string& error);

}  // namespace kaltor

#pragma once
#include <string>

#include "report/reportengine.h"
#include "shell/platform.h"
#include "shell/session.h"

namespace kaltor {

struct PdfReportResult {
    bool written = false;
    int pages = 0;
    std::string error;  // why nothing was written (empty when a layout message said so)
};

// Prints the report into a PDF file, laid out as on
// a printer: A4 portrait, the margins and bold choice of the settings file. No
// printer and no window are needed. The file is replaced only when complete.
PdfReportResult PrintReportToPdf(SessionState& session, Platform& platform, const std::string& path,
                                 const PreparedReport& report);

}  // namespace kaltor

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

// Prints the report into a PDF file, laid out as on a printer: A4 portrait, the
// margins and bold choice of the settings file. No printer and no window are needed
// (Qt's GUI module only). The file is written through a SafeOutput: a plain file is
// replaced only by a complete report, links are followed, a device or FIFO is written
// through. A failure of the spool or the generator is an error too: the report would
// be incomplete. The engine shows no message of its own; the reason is in `error`.
PdfReportResult PrintReportToPdf(SessionState& session, Platform& platform, const std::string& path,
                                 const PreparedReport& report);

}  // namespace kaltor

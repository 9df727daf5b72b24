#pragma once
// Printing a one-page summary (compound accrual, quick tax) straight to a printer or a
// PDF file, without the report spool: the lines from the top of the printable area,
// each piece at a character column of its line's font.
#include <functional>
#include <string>
#include <vector>

#include "pdf/painterprintdevice.h"
#include "pdf/pdfreport.h"
#include "report/printedsummary.h"
#include "shell/platform.h"
#include "shell/session.h"

namespace kaltor {

// The lines for a printer whose unprintable left margin is leftColumns whole inches.
using SummaryLines = std::function<std::vector<SummaryLine>(int leftColumns)>;

// Prints the summary on the device's page, from the top margin of Page Setup down.
// False, after telling the user ("Printer Error"), when there is no printer or it
// refuses the document.
bool PrintSummary(SessionState& session, Platform& platform, PainterPrintDevice& device, const SummaryLines& lines);

// The summary into a PDF file on A4 with no unprintable margin, as kaltor-cli --pdf
// writes it, through a SafeOutput: an earlier file is replaced only by a whole one.
PdfReportResult PrintSummaryToPdf(SessionState& session, Platform& platform, const std::string& path,
                                  const SummaryLines& lines);

}  // namespace kaltor

#pragma once
#include <filesystem>
#include <ostream>
#include <string>

#include "report/reportengine.h"

namespace kaltor {

// Copies the open report to a plain text stream: CRLF line ends, the heading lines of
// the first record's code and again before every line whose code changes ("\p" and
// the character after it as three blanks), page-break records left out. A report of
// no lines gives its heading lines and one empty line. Clears AbortRequested first and
// stops after the line in hand once it is set. The text-file window and kaltor-cli
// both write through here, so their bytes are the same.
// False when the stream failed or the report was cut short by a failure of its
// spool or generator (ReportEngine::Failed): the text is then incomplete.
bool WriteReportText(ReportEngine& engine, std::ostream& out);

// Opens the report, writes it to path through a SafeOutput (a plain file is replaced
// only by the whole report) and closes the report. False with the reason in *error
// when the file could not be written or the report failed (an existing file is then
// left as it was), or the mode has no report. The engine shows no message of its own.
bool WriteReportTextFile(ReportEngine& engine, const std::filesystem::path& path, std::string* error = nullptr);

}  // namespace kaltor

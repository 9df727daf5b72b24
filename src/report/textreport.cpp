/*
 * Copies an open report line by line to a stream, and wraps that copy in a whole-file write.
 * WriteReportText writes headings at the start and again wherever the record code changes. It lets
 * pending events run every thousand lines so a Cancel can set abortRequested. WriteReportTextFile
 * checks the report's width, opens the output file, opens the report, copies it, and then commits
 * the file or discards it. The order is such that a file that cannot be created never starts the
 * report.
 */
#include "report/textreport.h"

#include "shell/safeoutput.h"

namespace kaltor {

namespace {

// A copy that generates nothing more still lets Cancel be noticed now and then.
constexpr long kLinesBetweenEvents = 1000;

void WriteLine(std::ostream& out, const std::string& text) {
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.write("\r\n", 2);
}

// Writes nothing for a code that has no heading lines.
void WriteHeadings(std::ostream& out, const ReportEngine& engine, int code) {
    for (const std::string& line : engine.TextHeadingLines(code)) WriteLine(out, line);
}

}  // namespace

bool WriteReportText(ReportEngine& engine, std::ostream& out) {
    ReportContext& report = engine.Session().report;
    report.abortRequested = false;
    engine.GetPlatform().ProcessPendingEvents();

    // True at the start, so the first record is preceded by the heading lines of its own code.
    bool headingsDue = true;
    bool first = true;
    long sinceEvents = 0;
    std::string text;
    while (out) {
        if (!engine.ReadNextLine(text)) {
            // A report with no lines at all still gets its current heading and one blank line.
            if (first) {
                WriteHeadings(out, engine, engine.CurrentHeadingCode());
                WriteLine(out, std::string());
            }
            break;
        }
        first = false;
        if (engine.CodeChanged()) headingsDue = true;
        if (headingsDue) {
            WriteHeadings(out, engine, engine.LastCode());
            headingsDue = false;
        }
        // A page-break record is still counted for the code check and for the end test, but it is
        // not written.
        if (!IsPageBreakRecord(text)) WriteLine(out, text);
        // The line in hand is written before stopping, so an abort or the end never loses it.
        if (engine.AtEnd() || report.abortRequested) break;
        if (++sinceEvents >= kLinesBetweenEvents) {
            sinceEvents = 0;
            engine.GetPlatform().ProcessPendingEvents();
            if (report.abortRequested) break;
        }
    }
    out.flush();
    // Checking the stream and the engine separately means a complete write of a failed report
    // still counts as a failure.
    return static_cast<bool>(out) && !engine.Failed();
}

bool WriteReportTextFile(ReportEngine& engine, const std::filesystem::path& path, std::string* error) {
    SessionState& session = engine.Session();
    session.report.screenTarget = false;
    ReportDimensions(session, engine.Report());
    if (session.report.reportWidth <= 0) {
        if (error) *error = "Report not available";
        return false;
    }
    SafeOutput file;
    if (!file.Open(path)) {
        if (error) *error = file.Error();
        return false;
    }
    engine.SetFailureMessages(false);
    // If the report cannot be opened, the half-made file is discarded so that an existing file
    // keeps its old contents.
    if (!engine.OpenReport()) {
        file.Discard();
        if (error) *error = engine.Failed() ? engine.Failure() : "The report could not be started";
        return false;
    }
    const bool written = WriteReportText(engine, file.Stream());
    const std::string failure = engine.Failure();
    engine.CloseReport();
    if (!written) {
        // The reason given is the report's failure first, then the file's error, and then a plain
        // message naming the path.
        const std::string reason = !failure.empty() ? failure : file.Error();
        file.Discard();
        if (error) *error = reason.empty() ? "Could not write " + path.string() : reason;
        return false;
    }
    if (!file.Commit()) {
        if (error) *error = file.Error();
        return false;
    }
    return true;
}

}  // namespace kaltor

#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "report/printedsummary.h"
#include "shell/platform.h"
#include "shell/session.h"
#include "shell/temporaryfiles.h"

namespace kaltor {

class ReportEngine;
struct ReportTables;

// One object per report mode: start, generate-more and finish steps. A generator
// writes only through ReportEngine::AppendReportLine and the PageHeading.
class ReportGenerator {
public:
    virtual ~ReportGenerator() = default;
    // Default: shows the busy pointer and restores it.
    virtual void Start(ReportEngine& engine);
    // Called whenever a reader needs lines; must call engine.SetGenerationDone()
    // once the last line is appended. May throw: the engine ends the report then
    // (beep, Finish, "An Error Has Occurred" box), see ReportErrorNumber.
    virtual void Generate(ReportEngine& engine) = 0;
    // Closes whatever the generator opened and drops its scratch data. Runs at
    // CloseReport and after a generator error; must be safe to call twice.
    virtual void Finish(ReportEngine& engine);
};

// A generator error with a number of its own for the "Error Message" line.
class ReportError : public std::runtime_error {
public:
    ReportError(int number, const std::string& what) : std::runtime_error(what), number_(number) {}
    int Number() const { return number_; }

private:
    int number_;
};

// A report ready for a reader: its mode, its width and how to make its generator,
// which holds its own copy of the figures it prints. Each reader makes the generator
// afresh, so a report can be shown, then printed, then filed.
struct PreparedReport {
    int mode = 0;
    int width = -1;  // ReportWidth; no report when 0 or less
    std::function<std::unique_ptr<ReportGenerator>()> make;
    // Instead of a spooled report, a one-page summary printed straight to the printer:
    // its lines for a printer whose unprintable left margin is leftColumns whole inches.
    // It has no mode: the viewer, the printing window and the File window never get one.
    std::function<std::vector<SummaryLine>(int leftColumns)> summary{};
    // Lines after the report's last one: which of the user's own data files its figures
    // came from (AddFooterLines).
    std::vector<std::string> footer{};

    bool IsSummary() const { return static_cast<bool>(summary); }
    // A mode with a generator; without one, readers say "Report not available". The
    // modes are in report/reportmodes.h.
    bool Known() const;
    // Known, and with a width: a report that can be read.
    bool Available() const { return Known() && width > 0; }
};

constexpr int kFixedColumns = 42;
constexpr char kFormFeed = '\f';
// A record length must fit the signed 16-bit length field: 32758 + 9 = 32767.
constexpr std::int32_t kMaxLineLength = 32758;
constexpr std::int32_t kRecordOverhead = 9;

// A line of reportWidth blanks with the text written in from column s, where
// c = width / 2 rounded half to even and s = c - length / 2, the whole rounded half to
// even (never before column 1). A text longer than the line is kept whole rather
// than cut.
std::string CentredLine(const std::string& text, int reportWidth);
// A form feed followed by at least one character: the keep-together count.
bool IsPageBreakRecord(const std::string& text);
std::string PageBreakRecord(int keepTogether);
// The keep-together count of a page-break record, -1 for any other line.
int PageBreakCount(const std::string& text);

// The page-number place "\p" (any case) of a heading line as the viewer and the
// clipboard show it: two blanks.
std::string ScreenHeadingLine(const std::string& line);
// As a text file holds it: "\p" and the character after it become three blanks;
// the line keeps its length.
std::string TextHeadingLine(const std::string& line);

// Adds lines to the report's footer (each once); a summary ends with them too.
void AddFooterLines(PreparedReport& report, const std::vector<std::string>& lines);

// Sets ReportMode, ReportWidth and FixedColumns for the report; ReportWidth is -1 when
// the report is not available.
void ReportDimensions(SessionState& session, const PreparedReport& report);

// The number shown in "Error Message n" for an exception that ended a generator:
// ReportError's own number, the file error number of a system error (53 for a
// missing file), 7 when memory ran out, and 51 for anything else.
int ReportErrorNumber(std::exception_ptr error);
constexpr int kInternalErrorNumber = 51;
constexpr int kOutOfMemoryNumber = 7;

// The spool's reads and writes at a file offset, as pread and pwrite: the number of
// bytes moved, or -1 with errno set. Tests put failing ones in place.
struct SpoolIo {
    std::function<std::ptrdiff_t(int fd, const char* data, std::size_t size, std::int64_t offset)> write;
    std::function<std::ptrdiff_t(int fd, char* data, std::size_t size, std::int64_t offset)> read;
};

// The six-line message shown when a closing step of a report fails.
std::string SpoolRemovalText(const std::string& spoolPath);

// The single current report: the spool file, the writer and the reader.
//
// The spool holds one record per line: L (int16, n + 9), HeadingCode (byte),
// LineNumber (int32), the n text bytes, L again; little-endian, no gaps. Only one
// line is in memory at a time, apart from a small read and write buffer.
class ReportEngine {
public:
    ReportEngine(SessionState& session, Platform& platform, PreparedReport report);
    // Deletes the spool without showing messages (readers call CloseReport themselves).
    ~ReportEngine();
    ReportEngine(const ReportEngine&) = delete;
    ReportEngine& operator=(const ReportEngine&) = delete;

    SessionState& Session() { return session_; }
    const SessionState& Session() const { return session_; }
    Platform& GetPlatform() { return platform_; }
    const PreparedReport& Report() const { return report_; }
    PageHeading& Heading() { return session_.report.heading; }
    const PageHeading& Heading() const { return session_.report.heading; }
    int Width() const { return session_.report.reportWidth; }
    std::string Centred(const std::string& text) const { return CentredLine(text, Width()); }

    // Creates the spool "wrkXXXXXX.tmp" in the temporary directory ($TMPDIR, else /tmp),
    // resets the writer and reader state, makes the generator and calls its start step.
    // False when the report is not available (no message: the reader says "Report not
    // available") or the spool cannot be created (a failure, see Failed()).
    bool OpenReport();
    bool IsOpen() const { return fd_ >= 0; }
    // Finish step, close and delete the spool, empty PageHeading. Each failing step
    // beeps and shows SpoolRemovalText; the following steps still run.
    void CloseReport();
    const std::string& SpoolPath() const { return path_; }

    // Whether the report was cut short by a failure: the spool could not be created,
    // written or read, or the generator stopped with an error. Readers then hold only
    // part of the report and must not pass it off as the whole. A failure is shown to
    // the user at once (beep and an error box naming the cause) unless the reader has
    // turned that off to say it in its own message.
    bool Failed() const { return !failure_.empty(); }
    // The cause in a phrase ("the report's spool file ... could not be written: No
    // space left on device"); empty while all is well.
    const std::string& Failure() const { return failure_; }
    void SetFailureMessages(bool shown) { showFailures_ = shown; }
    void SetSpoolIo(SpoolIo io) { io_ = std::move(io); }
    // Where the generator also puts its tables (report/reporttable.h); none by default.
    void SetTableSink(ReportTables* tables) { tables_ = tables; }
    ReportTables* TableSink() const { return tables_; }

    // Writer. Lines longer than kMaxLineLength are cut to that length.
    void AppendReportLine(const std::string& text);
    int CurrentHeadingCode() const { return headingCode_; }
    void SetHeadingCode(int code) { headingCode_ = code; }
    // The generator's first call: sets the code to 1, sizes the heading table for codes
    // 0 and 1 and stores the lines as set 1. False (and nothing changed) on later calls.
    bool BuildHeading(std::vector<std::string> lines);
    bool GenerationDone() const { return generationDone_; }
    void SetGenerationDone() { generationDone_ = true; }
    std::int32_t LineCounter() const { return lineCounter_; }
    std::int64_t WrittenEnd() const { return writtenEnd_; }
    // One generator call; the read position is kept.
    void GenerateMore();

    // Reader. Positions count from 1. The Read operations return false when no
    // record was read (the caller's text is left as it was).
    bool ReadNextLine(std::string& text);
    bool ReadPreviousLine(std::string& text);
    bool PeekLine(std::string& text);
    // HeadingCode of the record at the read position, generating if needed; 0 (and
    // AtEnd set) when the report has no more records.
    int PeekNextCode();
    void SeekTo(std::int64_t position) { readPos_ = position < 1 ? 1 : position; }
    std::int64_t ReadPosition() const { return readPos_; }

    // The last record read.
    const std::string& LastText() const { return lastText_; }
    int LastCode() const { return lastCode_; }
    std::int32_t LastLineNumber() const { return lastLineNumber_; }
    std::int64_t LastStart() const { return lastStart_; }
    bool AtStart() const { return atStart_; }
    bool AtEnd() const { return atEnd_; }
    bool CodeChanged() const { return codeChanged_; }
    bool NextCodeDiffers() const { return nextCodeDiffers_; }
    bool HasLines() const { return writtenEnd_ > 0; }

    // Heading lines of a code as the viewer shows them ("\p" as two blanks).
    std::vector<std::string> HeadingLines(int code) const;
    // Heading lines of a code as a text file holds them ("\p" + 1 as three blanks).
    std::vector<std::string> TextHeadingLines(int code) const;

    // Generator calls in a row that append nothing without finishing the report;
    // past this the report is ended where it stands.
    static constexpr int kMaxIdleGeneratorCalls = 1000;

private:
    struct Record {
        int code = 0;
        std::int32_t lineNumber = 0;
        std::string text;
        std::int64_t start = 0;
        std::int64_t length = 0;
    };
    bool RecordFollows() const { return readPos_ <= writtenEnd_; }
    void GenerateUntilRecordFollows();
    bool ReadRecordAt(std::int64_t position, Record& record);
    bool ReadBytes(std::int64_t offset, std::size_t count, char* out, bool backwards);
    void Accept(const Record& record);
    void FlushWrites();
    void RunGenerator();
    void GeneratorFailed(std::exception_ptr error);
    void NoteFooterLines(const std::vector<std::string>& lines);
    void ReleaseSpool(bool showMessages);
    void ShowSpoolRemovalError();
    // Keeps the first failure, ends the report and shows the message (when shown).
    void RecordFailure(const std::string& cause, const std::string& message);
    void SpoolFailed(const char* doing, int error);

    SessionState& session_;
    Platform& platform_;
    PreparedReport report_;
    std::unique_ptr<ReportGenerator> generator_;
    SpoolIo io_;
    ReportTables* tables_ = nullptr;
    int fd_ = -1;
    std::string path_;
    TemporaryFileClaim claim_;
    std::string failure_;
    bool showFailures_ = true;
    std::int64_t writtenEnd_ = 0;
    std::int64_t flushedEnd_ = 0;
    std::string writeBuffer_;
    std::vector<char> readCache_;
    std::int64_t cacheStart_ = 0;   // file offset of readCache_[0]
    std::size_t cacheLength_ = 0;
    std::int32_t lineCounter_ = 0;
    int headingCode_ = 0;
    bool generationDone_ = false;
    std::vector<std::string> footer_;  // the report's footer and the user's files its generator read
    bool footerWritten_ = false;
    bool generating_ = false;
    int idleCalls_ = 0;
    std::int64_t readPos_ = 1;
    std::string lastText_;
    int lastCode_ = 0;
    int previousCode_ = 0;
    std::int32_t lastLineNumber_ = 0;
    std::int64_t lastStart_ = 0;
    bool atStart_ = true;
    bool atEnd_ = false;
    bool codeChanged_ = false;
    bool nextCodeDiffers_ = false;
};

}  // namespace kaltor

#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "shell/platform.h"
#include "shell/session.h"

namespace kaltor {

class ReportEngine;

// One object per report mode: start, generate-more and finish steps. A generator
// writes only through ReportEngine::AppendReportLine and the PageHeading.
class ReportGenerator {
public:
    virtual ~ReportGenerator() = default;
    virtual void Start(ReportEngine& engine);
    // Called whenever a reader needs lines; must call engine.SetGenerationDone()
    // once the last line is appended. May throw: the engine ends the report then.
    virtual void Generate(ReportEngine& engine) = 0;
    virtual void Finish(ReportEngine& engine);
};

// The report modes and their widths. A mode without an entry has no report.
struct ReportModeEntry {
    std::function<int(const SessionState&)> width;  // ReportWidth for the mode
    std::function<std::unique_ptr<ReportGenerator>()> make;
};

class ReportModeTable {
public:
    void Register(int mode, ReportModeEntry entry);
    const ReportModeEntry* Find(int mode) const;
    bool Has(int mode) const { return Find(mode) != nullptr; }
    // The table with every report this build has (filled by the calculators).
    static ReportModeTable& Instance();

private:
    std::map<int, ReportModeEntry> entries_;
};

constexpr int kFixedColumns = 42;
constexpr char kFormFeed = '\f';
constexpr std::int32_t kMaxLineLength = 32758;

// Text of a heading or body line as centred in the current ReportWidth.
std::string CentredLine(const std::string& text, int reportWidth);
bool IsPageBreakRecord(const std::string& text);
std::string PageBreakRecord(int keepTogether);
// Sets ReportWidth and FixedColumns for the session's ReportMode; -1 when the mode has no report.
void ReportDimensions(SessionState& session, const ReportModeTable& table = ReportModeTable::Instance());

// The single current report: the spool file, the writer and the reader.
class ReportEngine {
public:
    ReportEngine(SessionState& session, Platform& platform,
                 const ReportModeTable& table = ReportModeTable::Instance());
    ~ReportEngine();  // closes (and deletes) the spool
    ReportEngine(const ReportEngine&) = delete;
    ReportEngine& operator=(const ReportEngine&) = delete;

    SessionState& Session() { return session_; }
    Platform& GetPlatform() { return platform_; }
    PageHeading& Heading() { return session_.report.heading; }
    int Width() const { return session_.report.reportWidth; }
    std::string Centred(const std::string& text) const { return CentredLine(text, Width()); }

    // Creates the spool in the temporary directory ("wrk" prefix) and calls the start step.
    // False when the mode has no report or the spool cannot be created.
    bool OpenReport();
    bool IsOpen() const { return file_ != nullptr; }
    void CloseReport();
    const std::string& SpoolPath() const { return path_; }

    // Writer.
    void AppendReportLine(const std::string& text);
    int CurrentHeadingCode() const { return headingCode_; }
    void SetHeadingCode(int code) { headingCode_ = code; }
    bool GenerationDone() const { return generationDone_; }
    void SetGenerationDone() { generationDone_ = true; }
    std::int32_t LineCounter() const { return lineCounter_; }
    std::int64_t WrittenEnd() const { return writtenEnd_; }
    void GenerateMore();

    // Reader. Positions count from 1. The Read operations return false when no
    // record was read (the caller's text is left as it was).
    bool ReadNextLine(std::string& text);
    bool ReadPreviousLine(std::string& text);
    bool PeekLine(std::string& text);
    int PeekNextCode();
    void SeekTo(std::int64_t position) { readPos_ = position; }
    std::int64_t ReadPosition() const { return readPos_; }

    // The last record read.
    int LastCode() const { return lastCode_; }
    std::int32_t LastLineNumber() const { return lastLineNumber_; }
    std::int64_t LastStart() const { return lastStart_; }
    bool AtStart() const { return atStart_; }
    bool AtEnd() const { return atEnd_; }
    bool CodeChanged() const { return codeChanged_; }
    bool NextCodeDiffers() const { return nextCodeDiffers_; }
    bool HasLines() const { return writtenEnd_ > 0; }

    // Heading lines of a code with the page place "\p" replaced (see the readers).
    std::vector<std::string> HeadingLines(int code) const;

private:
    struct Record {
        int code = 0;
        std::int32_t lineNumber = 0;
        std::string text;
        std::int64_t start = 0;
        std::int64_t length = 0;
    };
    bool ReadRecordAt(std::int64_t position, Record& record);
    void Accept(const Record& record);
    void RunGenerator();

    SessionState& session_;
    Platform& platform_;
    const ReportModeTable& table_;
    std::unique_ptr<ReportGenerator> generator_;
    std::FILE* file_ = nullptr;
    std::string path_;
    std::int64_t writtenEnd_ = 0;
    std::int32_t lineCounter_ = 0;
    int headingCode_ = 0;
    bool generationDone_ = false;
    std::int64_t readPos_ = 1;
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

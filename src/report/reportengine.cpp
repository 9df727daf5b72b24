/*
 * Runs a report generator into a temporary spool file and reads the lines back from it.
 * AppendReportLine frames each line as a record: a 2-byte length, a heading-code byte, a 4-byte
 * line number, the text, and the length again. Records are buffered and flushed with pwrite when
 * 64 KiB collect or when generation finishes, and readers take unflushed records straight from the
 * buffer. The readers walk 1-based record positions and call the generator on demand through a 64
 * KiB read cache, with a guard against re-entering the generator. The first failure is recorded
 * once and ends generation. CloseReport and ReleaseSpool remove the file.
 */
#include "report/reportengine.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <system_error>

#include "report/reportmodes.h"
#include "shell/codepage.h"
#include "shell/datafiles.h"
#include "shell/messages.h"
#include "shell/numbers.h"

namespace kaltor {

namespace {

constexpr std::size_t kWriteBufferSize = 64 * 1024;
constexpr std::size_t kReadCacheSize = 64 * 1024;
constexpr std::size_t kBackwardSlack = 1024;
// The trailer repeats the length in 2 more bytes, so a record can be read backwards from its end.
constexpr std::size_t kHeaderSize = 7;  // L, HeadingCode, LineNumber

// A spool that could not be written: the engine has recorded and shown it already.
class SpoolWriteError : public ReportError {
public:
    explicit SpoolWriteError(int error) : ReportError(FileErrorNumber(error), "the report spool could not be written") {}
};

std::string SystemText(int error) { return std::generic_category().message(error); }

// A path as messages show it (they are Windows-1252 text).
std::string Shown(const std::string& path) { return Utf8ToCp1252(path); }

// n / 2 rounded to nearest, ties to even (n >= 0).
long long HalfToEven(long long n) {
    // For example, 5 gives 2, because q = 2 is already even. 7 gives 4, because q = 3 is odd and
    // is raised. So halves round to the even neighbour.
    long long q = n / 2;
    if (n % 2 != 0 && q % 2 != 0) ++q;
    return q;
}

std::int32_t Int16At(const char* p) {
    const auto lo = static_cast<unsigned char>(p[0]);
    const auto hi = static_cast<unsigned char>(p[1]);
    // The value is little-endian and signed, so the bytes 0xFF 0xFF read as -1.
    return static_cast<std::int32_t>(static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8))));
}

std::int32_t Int32At(const char* p) {
    std::uint32_t v = 0;
    // The value is little-endian, built by shifting in the bytes from the highest one down.
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(p[i]);
    return static_cast<std::int32_t>(v);
}

void PutInt16(std::string& out, std::int32_t value) {
    // Only the low 16 bits are kept, written low byte first to match Int16At.
    const auto v = static_cast<std::uint16_t>(value);
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

void PutInt32(std::string& out, std::int32_t value) {
    auto v = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>(v & 0xFF));
        v >>= 8;
    }
}

// Overwrites every page-number place "\p" (either case) and the characters after it
// with `blanks` blanks, never past the end of the line.
std::string BlankPagePlace(const std::string& line, std::size_t blanks) {
    std::string out = line;
    std::size_t i = 0;
    while (i + 1 < out.size()) {
        if (out[i] == '\\' && (out[i + 1] == 'p' || out[i + 1] == 'P')) {
            // The count is cut short at the line's end. Screen headings use 2 blanks, which cover
            // just "\p". Text headings use 3, which also blank the character after it.
            const std::size_t n = std::min(blanks, out.size() - i);
            out.replace(i, n, n, ' ');
            i += n;
        } else {
            ++i;
        }
    }
    return out;
}

}  // namespace

// ---- generator defaults and the mode table ----------------------------------

void ReportGenerator::Start(ReportEngine& engine) {
    // The default Start only switches the busy state on and off again.
    engine.GetPlatform().SetBusy(true);
    engine.GetPlatform().SetBusy(false);
}

void ReportGenerator::Finish(ReportEngine&) {}

// ---- free helpers -------------------------------------------------------------

std::string CentredLine(const std::string& text, int reportWidth) {
    // A width of 0 or less returns the text unchanged.
    if (reportWidth <= 0) return text;
    const auto length = static_cast<long long>(std::min<std::size_t>(text.size(), 1u << 30));
    // The whole of c - length / 2 is rounded, not the half length on its own; the two
    // differ for an odd length when the centre c is odd (widths 110 and 142).
    const long long twiceStart = 2 * HalfToEven(reportWidth) - length;
    // For example, width 80 and text length 10 give 2 × 40 − 10 = 70, so the text starts at column
    // 35. Text too wide to centre starts at column 1.
    const long long start = twiceStart <= 2 ? 1 : HalfToEven(twiceStart);
    std::string line(static_cast<std::size_t>(reportWidth), ' ');
    const auto at = static_cast<std::size_t>(start - 1);
    // Text longer than the width makes the line grow instead of being cut.
    if (at + text.size() > line.size()) line.resize(at + text.size(), ' ');
    line.replace(at, text.size(), text);
    return line;
}

bool IsPageBreakRecord(const std::string& text) {
    // A page-break record is a form feed followed by a count byte. A lone form feed is not one.
    return text.size() >= 2 && text[0] == kFormFeed;
}

std::string PageBreakRecord(int keepTogether) {
    std::string record(1, kFormFeed);
    // The keep-together count is clamped into a single byte, 0 to 255.
    record.push_back(static_cast<char>(static_cast<unsigned char>(std::clamp(keepTogether, 0, 255))));
    return record;
}

int PageBreakCount(const std::string& text) {
    // -1 marks an ordinary line, which matches the k that StartsNewPage expects.
    return IsPageBreakRecord(text) ? static_cast<int>(static_cast<unsigned char>(text[1])) : -1;
}

std::string ScreenHeadingLine(const std::string& line) {
    return BlankPagePlace(line, 2);
}

std::string TextHeadingLine(const std::string& line) {
    return BlankPagePlace(line, 3);
}

bool PreparedReport::Known() const {
    // A report is known only when its mode lies in the mode range and it has a factory.
    return mode >= kFirstReportMode && mode <= kLastReportMode && static_cast<bool>(make);
}

void ReportDimensions(SessionState& session, const PreparedReport& prepared) {
    ReportContext& report = session.report;
    report.reportMode = prepared.mode;
    if (!prepared.Available()) {
        report.reportWidth = -1;
        return;
    }
    report.reportWidth = prepared.width;
    report.fixedColumns = kFixedColumns;
}

// This maps a failure to a message number. A ReportError keeps its own number, generic and system
// errors go through FileErrorNumber, and bad_alloc becomes out-of-memory. Anything else, including
// a null pointer, is internal.
int ReportErrorNumber(std::exception_ptr error) {
    if (!error) return kInternalErrorNumber;
    try {
        std::rethrow_exception(error);
    } catch (const ReportError& e) {
        return e.Number();
    } catch (const std::system_error& e) {
        const std::error_category& category = e.code().category();
        if (category == std::generic_category() || category == std::system_category()) {
            return FileErrorNumber(e.code());
        }
        return kInternalErrorNumber;
    } catch (const std::bad_alloc&) {
        return kOutOfMemoryNumber;
    } catch (...) {
        return kInternalErrorNumber;
    }
}

std::string SpoolRemovalText(const std::string& spoolPath) {
    // The folder is the one the spool was made in (TMPDIR, else /tmp), named as it is.
    const std::string folder = std::filesystem::path(Trim(spoolPath)).parent_path().string();
    return JoinLines({"An error has occurred when the system tried to KILL a temporary spool file.", "",
                      "You must have access rights to the " + folder + " directory.",
                      "Have your System Administrator organise this for you ASAP.", "",
                      "The file name in question is " + Trim(spoolPath)});
}

// ---- the engine ---------------------------------------------------------------

ReportEngine::ReportEngine(SessionState& session, Platform& platform, PreparedReport report)
    : session_(session), platform_(platform), report_(std::move(report)) {}

ReportEngine::~ReportEngine() {
    // The destructor releases the spool quietly, without showing any messages.
    ReleaseSpool(false);
}

bool ReportEngine::OpenReport() {
    // Reopening first closes the previous spool, with messages shown.
    if (IsOpen()) CloseReport();
    failure_.clear();
    if (!report_.Available()) return false;
    ReportDimensions(session_, report_);

    const std::string directory = TemporaryDirectory().string();
    std::string name = (std::filesystem::path(directory) / "wrkXXXXXX.tmp").string();
    errno = 0;
    // mkostemps replaces the six X's and keeps the 4-character ".tmp" suffix. The descriptor is
    // close-on-exec.
    const int fd = ::mkostemps(name.data(), 4, O_CLOEXEC);
    if (fd < 0) {
        const int error = errno != 0 ? errno : EIO;
        RecordFailure("the report's spool file could not be created in " + Shown(directory) + ": " + SystemText(error),
                      JoinLines({"Can not create the report's spool file in " + Shown(directory),
                                 "Due to error " + SystemText(error)}));
        return false;
    }
    fd_ = fd;
    path_ = name;
    claim_ = TemporaryFileClaim(name);

    writtenEnd_ = 0;
    flushedEnd_ = 0;
    writeBuffer_.clear();
    cacheStart_ = 0;
    cacheLength_ = 0;
    lineCounter_ = 0;
    headingCode_ = 0;
    generationDone_ = false;
    footer_ = report_.footer;
    footerWritten_ = false;
    generating_ = false;
    idleCalls_ = 0;
    // Positions are 1-based, so the first record starts at position 1, which is byte offset 0.
    readPos_ = 1;
    lastText_.clear();
    lastCode_ = 0;
    previousCode_ = 0;
    lastLineNumber_ = 0;
    lastStart_ = 0;
    atStart_ = true;
    atEnd_ = false;
    codeChanged_ = false;
    nextCodeDiffers_ = false;

    try {
        // A factory that throws is treated as having no generator, so the spool is removed and
        // false is returned.
        generator_ = report_.make();
    } catch (...) {
        generator_.reset();
    }
    if (!generator_) {
        ReleaseSpool(false);
        return false;
    }
    try {
        const DataFileUses uses;
        generator_->Start(*this);
        NoteFooterLines(uses.FooterLines());
    } catch (...) {
        // A failing Start still returns true. The report stays open with its failure recorded, so
        // readers see the end and Failed().
        GeneratorFailed(std::current_exception());
    }
    return true;
}

void ReportEngine::CloseReport() {
    if (generator_) {
        try {
            generator_->Finish(*this);
        } catch (...) {
            ShowSpoolRemovalError();
        }
        generator_.reset();
    }
    if (IsOpen()) {
        const int fd = fd_;
        // fd_ is cleared before closing, so a failing close is not retried. Each failing step
        // shows the removal message.
        fd_ = -1;
        writeBuffer_.clear();
        if (::close(fd) != 0) ShowSpoolRemovalError();
        if (std::remove(path_.c_str()) != 0) ShowSpoolRemovalError();
        claim_.Release();
    }
    try {
        Heading().Clear();
    } catch (...) {
        ShowSpoolRemovalError();
    }
    writtenEnd_ = 0;
    flushedEnd_ = 0;
    cacheLength_ = 0;
    readPos_ = 1;
}

// Without messages, close and remove errors are ignored. The heading and readPos_ are not reset
// here, unlike in CloseReport.
void ReportEngine::ReleaseSpool(bool showMessages) {
    if (showMessages) {
        CloseReport();
        return;
    }
    if (generator_) {
        try {
            generator_->Finish(*this);
        } catch (...) {
        }
        generator_.reset();
    }
    if (IsOpen()) {
        ::close(fd_);
        fd_ = -1;
        std::remove(path_.c_str());
        claim_.Release();
    }
    writeBuffer_.clear();
    writtenEnd_ = 0;
    flushedEnd_ = 0;
    cacheLength_ = 0;
}

void ReportEngine::RecordFailure(const std::string& cause, const std::string& message) {
    // Generation and reading both end even when a failure is already recorded. Only the first
    // cause is kept and shown.
    generationDone_ = true;
    atEnd_ = true;
    if (!failure_.empty()) return;
    failure_ = cause;
    if (!showFailures_) return;
    platform_.Beep();
    platform_.SetBusy(false);
    ShowError(platform_, session_, message);
}

void ReportEngine::SpoolFailed(const char* doing, int error) {
    RecordFailure("the report's spool file " + Shown(path_) + " could not be " + doing + ": " + SystemText(error),
                  JoinLines({std::string("Can not ") + (doing[0] == 'r' ? "read" : "write") +
                                 " the report's spool file " + Shown(path_),
                             "Due to error " + SystemText(error)}));
}

void ReportEngine::ShowSpoolRemovalError() {
    platform_.Beep();
    ShowError(platform_, session_, SpoolRemovalText(path_));
}

// ---- writer -------------------------------------------------------------------

void ReportEngine::AppendReportLine(const std::string& text) {
    if (!IsOpen() || Failed()) return;
    const std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(kMaxLineLength));
    // Lines starting with a form feed do not advance the line number, but empty lines do.
    if (n == 0 || text[0] != kFormFeed) ++lineCounter_;
    const auto length = static_cast<std::int32_t>(n) + kRecordOverhead;
    PutInt16(writeBuffer_, length);
    writeBuffer_.push_back(static_cast<char>(static_cast<unsigned char>(headingCode_ & 0xFF)));
    PutInt32(writeBuffer_, lineCounter_);
    writeBuffer_.append(text, 0, n);
    PutInt16(writeBuffer_, length);
    // writtenEnd_ counts flushed and buffered bytes together. It is the limit that every read is
    // checked against.
    writtenEnd_ += length;
    atEnd_ = false;
    if (writeBuffer_.size() >= kWriteBufferSize) FlushWrites();
}

bool ReportEngine::BuildHeading(std::vector<std::string> lines) {
    // The heading is built only once per opened report. headingCode_ goes from 0 to 1, and later
    // calls return false.
    if (headingCode_ >= 1) return false;
    headingCode_ = 1;
    Heading().Size(1);
    Heading().SetLines(1, std::move(lines));
    return true;
}

void ReportEngine::FlushWrites() {
    std::size_t done = 0;
    while (done < writeBuffer_.size()) {
        const char* data = writeBuffer_.data() + done;
        const std::size_t size = writeBuffer_.size() - done;
        // Each write is positioned at the flushed end plus the bytes already done, and a partial
        // write simply continues.
        const std::int64_t offset = flushedEnd_ + static_cast<std::int64_t>(done);
        errno = 0;
        const std::ptrdiff_t n = io_.write ? io_.write(fd_, data, size, offset)
                                           : ::pwrite(fd_, data, size, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that makes no progress is a full disk in all but name.
            const int error = n == 0 ? ENOSPC : (errno != 0 ? errno : EIO);
            // The records that did not reach the disk are dropped whole.
            writeBuffer_.clear();
            // writtenEnd_ goes back to the flushed end, so readers never look for the dropped
            // records.
            writtenEnd_ = flushedEnd_;
            SpoolFailed("written", error);
            // The failure is recorded before the throw. GeneratorFailed then sees Failed() and
            // does not replace the message.
            throw SpoolWriteError(error);
        }
        done += static_cast<std::size_t>(n);
    }
    flushedEnd_ += static_cast<std::int64_t>(writeBuffer_.size());
    writeBuffer_.clear();
}

void ReportEngine::GenerateMore() {
    const std::int64_t position = readPos_;
    RunGenerator();
    // The generator may call the readers, so the reading position is restored after it runs.
    readPos_ = position;
}

void ReportEngine::RunGenerator() {
    // This guard makes a read from inside Generate return at once instead of running the generator
    // again.
    if (!IsOpen() || generating_) return;
    if (!generator_ || generationDone_) {
        generationDone_ = true;
        return;
    }
    generating_ = true;
    const std::int64_t before = writtenEnd_;
    try {
        const DataFileUses uses;
        generator_->Generate(*this);
        NoteFooterLines(uses.FooterLines());
        // The footer is written once, after the generator finishes, and is preceded by an empty
        // line when it has lines.
        if (IsOpen() && !Failed() && generationDone_ && !footerWritten_) {
            footerWritten_ = true;
            if (!footer_.empty()) AppendReportLine("");
            for (const std::string& line : footer_) AppendReportLine(line);
        }
        // A report still being made reaches the spool a full buffer at a time (the reader
        // takes what is not there yet from the buffer); a finished one all at once.
        if (IsOpen() && !Failed() && generationDone_) FlushWrites();
    } catch (...) {
        GeneratorFailed(std::current_exception());
    }
    generating_ = false;
    if (Failed()) {
        // A generator that swallowed the spool's error still ends here.
        generationDone_ = true;
        return;
    }
    // Generator calls that add nothing and do not finish are counted. After kMaxIdleGeneratorCalls
    // of them in a row, generation is forced to end so that readers cannot wait forever.
    if (!generationDone_ && writtenEnd_ == before) {
        if (++idleCalls_ >= kMaxIdleGeneratorCalls) generationDone_ = true;
    } else {
        idleCalls_ = 0;
    }
}

void ReportEngine::NoteFooterLines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        // A footer line already present is not added twice, and the order of the others is kept.
        if (std::find(footer_.begin(), footer_.end(), line) == footer_.end()) footer_.push_back(line);
    }
}

void AddFooterLines(PreparedReport& report, const std::vector<std::string>& lines) {
    std::vector<std::string> added;
    for (const std::string& line : lines) {
        if (std::find(report.footer.begin(), report.footer.end(), line) != report.footer.end()) continue;
        report.footer.push_back(line);
        added.push_back(line);
    }
    if (added.empty() || !report.summary) return;
    // Only lines new to the footer are added to the printed summary, after an empty line and each
    // at column 0.
    report.summary = [summary = report.summary, added](int leftColumns) {
        std::vector<SummaryLine> summaryLines = summary(leftColumns);
        summaryLines.push_back(SummaryLine{});
        for (const std::string& line : added)
            summaryLines.push_back(SummaryLine{false, {SummaryPiece{0, line, false}}});
        return summaryLines;
    };
}

void ReportEngine::GeneratorFailed(std::exception_ptr error) {
    if (generator_) {
        // Finish lets the generator release what it holds. ManualReport, for example, closes its
        // file there.
        try {
            generator_->Finish(*this);
        } catch (...) {
        }
    }
    if (IsOpen() && !Failed()) {
        try {
            // Buffered records are flushed so that lines made before the failure can still be
            // read. A second error is ignored.
            FlushWrites();
        } catch (...) {
        }
    }
    platform_.SetBusy(false);
    // A spool that could not be written has been named already.
    if (Failed()) return;
    const int number = ReportErrorNumber(error);
    RecordFailure("the report could not be completed (Error Message " + std::to_string(number) + ")",
                  ErrorOccurredText(number));
}

// ---- reader -------------------------------------------------------------------

void ReportEngine::GenerateUntilRecordFollows() {
    while (IsOpen() && !RecordFollows() && !generationDone_ && !generating_) {
        // Events are processed between generator calls, and IsOpen is checked again because
        // handling them may close the report.
        platform_.ProcessPendingEvents();
        if (!IsOpen()) return;
        GenerateMore();
    }
}

bool ReportEngine::ReadBytes(std::int64_t offset, std::size_t count, char* out, bool backwards) {
    if (offset < 0 || offset + static_cast<std::int64_t>(count) > writtenEnd_) return false;
    if (offset + static_cast<std::int64_t>(count) > flushedEnd_) {
        // What has not reached the spool yet is still in the write buffer.
        const std::int64_t buffered = std::max(offset, flushedEnd_);
        const auto n = static_cast<std::size_t>(offset + static_cast<std::int64_t>(count) - buffered);
        std::copy_n(writeBuffer_.data() + (buffered - flushedEnd_), n, out + (buffered - offset));
        count -= n;
        if (count == 0) return true;
    }
    const auto cached = [&]() {
        return offset >= cacheStart_ &&
               offset + static_cast<std::int64_t>(count) <= cacheStart_ + static_cast<std::int64_t>(cacheLength_);
    };
    if (!cached()) {
        if (readCache_.size() < kReadCacheSize) readCache_.resize(kReadCacheSize);
        std::int64_t start = offset;
        if (backwards) {
            // Room is left after the range for the header of the record that follows,
            // which the reader looks at next.
            start = std::max<std::int64_t>(0, offset + static_cast<std::int64_t>(count + kBackwardSlack) -
                                                  static_cast<std::int64_t>(kReadCacheSize));
        }
        const std::size_t want = static_cast<std::size_t>(
            std::min<std::int64_t>(static_cast<std::int64_t>(kReadCacheSize), flushedEnd_ - start));
        std::size_t got = 0;
        int error = 0;
        while (got < want) {
            const std::int64_t at = start + static_cast<std::int64_t>(got);
            errno = 0;
            const std::ptrdiff_t n = io_.read ? io_.read(fd_, readCache_.data() + got, want - got, at)
                                              : ::pread(fd_, readCache_.data() + got, want - got, static_cast<off_t>(at));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) error = errno != 0 ? errno : EIO;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        cacheStart_ = start;
        cacheLength_ = got;
        if (!cached()) {
            // The bytes were written: a read that cannot return them is a fault of
            // the spool (an error, or a file cut short behind our back).
            SpoolFailed("read", error != 0 ? error : EIO);
            return false;
        }
    }
    std::copy_n(readCache_.data() + (offset - cacheStart_), count, out);
    return true;
}

bool ReportEngine::ReadRecordAt(std::int64_t position, Record& record) {
    const std::int64_t offset = position - 1;
    char header[kHeaderSize];
    if (!ReadBytes(offset, kHeaderSize, header, false)) return false;
    const std::int32_t length = Int16At(header);
    // A length below the overhead, or one reaching past the written end, means the spool is
    // damaged.
    if (length < kRecordOverhead || offset + length > writtenEnd_) {
        SpoolFailed("read", EIO);  // lengths that do not fit: the spool was damaged
        return false;
    }
    const auto n = static_cast<std::size_t>(length - kRecordOverhead);
    record.text.resize(n);
    char trailer[2];
    if (!ReadBytes(offset + static_cast<std::int64_t>(kHeaderSize), n, record.text.data(), false) ||
        !ReadBytes(offset + length - 2, 2, trailer, false)) {
        return false;
    }
    // A header length that does not match the trailer also marks the spool as damaged.
    if (Int16At(trailer) != length) {
        SpoolFailed("read", EIO);
        return false;
    }
    record.code = static_cast<unsigned char>(header[2]);
    record.lineNumber = Int32At(header + 3);
    record.start = position;
    record.length = length;
    return true;
}

void ReportEngine::Accept(const Record& record) {
    lastText_ = record.text;
    lastCode_ = record.code;
    lastLineNumber_ = record.lineNumber;
    lastStart_ = record.start;
    // A change is reported only between two records that both have a heading code. The first
    // record, and records with code 0, never report one.
    codeChanged_ = record.code != previousCode_ && previousCode_ > 0;
    previousCode_ = record.code;
    // The record after this one, when it has been written already.
    const std::int64_t next = record.start + record.length;
    char header[kHeaderSize];
    // When the next record is not written yet, it is counted as having a different code.
    if (next <= writtenEnd_ && ReadBytes(next - 1, kHeaderSize, header, false)) {
        nextCodeDiffers_ = static_cast<unsigned char>(header[2]) != record.code;
    } else {
        nextCodeDiffers_ = true;
    }
}

bool ReportEngine::ReadNextLine(std::string& text) {
    GenerateUntilRecordFollows();
    Record record;
    if (!IsOpen() || !RecordFollows() || !ReadRecordAt(readPos_, record)) {
        atEnd_ = true;
        return false;
    }
    atStart_ = false;
    // The position moves past this record before more is generated, so the end test looks at the
    // record after it.
    readPos_ = record.start + record.length;
    GenerateUntilRecordFollows();
    atEnd_ = !IsOpen() || (!RecordFollows() && generationDone_);
    Accept(record);
    text = std::move(record.text);
    return true;
}

bool ReportEngine::ReadPreviousLine(std::string& text) {
    if (!IsOpen()) return false;
    platform_.ProcessPendingEvents();
    if (!IsOpen()) return false;
    if (readPos_ <= 1) {
        atStart_ = true;
        return false;
    }
    char trailer[2];
    // The previous record's trailer is the two bytes just before this position. The backwards
    // cache keeps the records before it at hand.
    if (readPos_ - 1 > writtenEnd_ || !ReadBytes(readPos_ - 3, 2, trailer, true)) return false;
    const std::int32_t length = Int16At(trailer);
    Record record;
    if (length < kRecordOverhead || readPos_ - length < 1 || !ReadRecordAt(readPos_ - length, record) ||
        record.length != length) {
        return false;
    }
    readPos_ = record.start;
    atStart_ = record.start == 1;
    atEnd_ = false;
    Accept(record);
    text = std::move(record.text);
    return true;
}

bool ReportEngine::PeekLine(std::string& text) {
    if (!IsOpen()) return false;
    platform_.ProcessPendingEvents();
    if (!IsOpen()) return false;
    // PeekLine reads the record at the current position without moving past it, and calls the
    // generator at most once.
    if (!RecordFollows() && !generationDone_) GenerateMore();
    Record record;
    if (!IsOpen() || !RecordFollows() || !ReadRecordAt(readPos_, record)) {
        if (generationDone_) atEnd_ = true;
        return false;
    }
    atStart_ = record.start == 1;
    // The end is reached only when this is the last record written and generation is done.
    atEnd_ = record.start + record.length > writtenEnd_ && generationDone_;
    Accept(record);
    text = std::move(record.text);
    return true;
}

int ReportEngine::PeekNextCode() {
    GenerateUntilRecordFollows();
    char header[kHeaderSize];
    // This returns the code byte of the next record, or 0 when no record follows.
    if (!IsOpen() || !RecordFollows() || !ReadBytes(readPos_ - 1, kHeaderSize, header, false)) {
        atEnd_ = true;
        return 0;
    }
    return static_cast<unsigned char>(header[2]);
}

std::vector<std::string> ReportEngine::HeadingLines(int code) const {
    std::vector<std::string> lines;
    // A negative code gives no heading lines.
    if (code < 0) return lines;
    for (const std::string& line : Heading().Lines(code)) lines.push_back(ScreenHeadingLine(line));
    return lines;
}

std::vector<std::string> ReportEngine::TextHeadingLines(int code) const {
    std::vector<std::string> lines;
    if (code < 0) return lines;
    for (const std::string& line : Heading().Lines(code)) lines.push_back(TextHeadingLine(line));
    return lines;
}

}  // namespace kaltor

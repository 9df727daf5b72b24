/*
 * Implements the record format declared in cgtrecords.h: splitting a file's bytes into lines and a
 * line into fields, reading number fields, appending text, number and single-precision fields with
 * commas to a record, and reading and writing whole files. Both readers go through one helper that
 * opens the path, accepts only a regular file within a size cap and appends 64 KiB chunks,
 * stopping at the first line end when asked to. Writing hands the bytes to WriteFileSafely and
 * converts its result with FileErrorNumber. SplitCgtLines returns views into the bytes it is
 * given, so those bytes must outlive the lines.
 */
#include "cgt/cgtrecords.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "shell/messages.h"
#include "shell/numbers.h"
#include "shell/safeoutput.h"

namespace kaltor {

namespace {

// The cap is checked twice: against the size fstat reports, and against the bytes actually read,
// since a file can grow between the two.
constexpr off_t kMaxFileBytes = 256L * 1024 * 1024;
// Returned in place of a file error number when the cap is passed.
constexpr int kOutOfMemory = 7;

bool IsFieldBlank(char c) { return c == ' ' || c == '\t'; }

// Closes a descriptor once, keeping the errno of the failure that matters.
class FileDescriptor {
public:
    // Takes ownership of the descriptor; a negative value means there is nothing to close.
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { Close(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return fd_; }
    // fd_ is set to -1 before close is called, so the destructor never closes the same descriptor
    // a second time; an already closed object reports success.
    bool Close() {
        if (fd_ < 0) return true;
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// A failing call may leave errno at 0; EIO is used then, so that a failure never converts to 0,
// the success result.
int ErrnoNumber() { return FileErrorNumber(errno != 0 ? errno : EIO); }

// Reads the file into bytes; with firstLineOnly it stops once a line end was read. Only
// regular files are read (a pipe or device would never end), and no more than
// kMaxFileBytes, far beyond any register (32767 rows).
int ReadAll(const std::filesystem::path& path, std::string& bytes, bool firstLineOnly) {
    bytes.clear();
    errno = 0;
    // O_NONBLOCK makes open return at once on a FIFO with no writer, so the regular-file check
    // below can refuse it instead of the open blocking.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.Get() < 0) return ErrnoNumber();
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0) return ErrnoNumber();
    // A directory reports EISDIR; any other kind of file that is not regular reports EACCES.
    if (S_ISDIR(info.st_mode)) return FileErrorNumber(EISDIR);
    if (!S_ISREG(info.st_mode)) return FileErrorNumber(EACCES);
    if (info.st_size > kMaxFileBytes) return kOutOfMemory;
    std::array<char, 64 * 1024> buffer{};
    for (;;) {
        const ssize_t n = ::read(fd.Get(), buffer.data(), buffer.size());
        if (n < 0) {
            // A read interrupted by a signal is simply retried.
            if (errno == EINTR) continue;
            return ErrnoNumber();
        }
        if (n == 0) break;
        if (bytes.size() + static_cast<std::size_t>(n) > static_cast<std::size_t>(kMaxFileBytes)) return kOutOfMemory;
        const std::size_t before = bytes.size();
        bytes.append(buffer.data(), static_cast<std::size_t>(n));
        if (firstLineOnly) {
            // The search starts at the new chunk, so earlier bytes are not scanned again. The line
            // end is kept: a first chunk "A,B\r\nC" leaves "A,B\r\n".
            const std::size_t end = bytes.find('\n', before);
            if (end != std::string::npos) {
                bytes.resize(end + 1);
                break;
            }
        }
    }
    return 0;
}

}  // namespace

// Example: `  "AB" x , 5 ` gives two fields, "AB" quoted and "5"; "a," gives "a" and an empty
// field, because the trailing comma starts one more pass.
std::vector<CgtField> SplitCgtRecord(std::string_view line) {
    std::vector<CgtField> fields;
    std::size_t i = 0;
    const std::size_t n = line.size();
    if (n == 0) return fields;
    for (;;) {
        while (i < n && IsFieldBlank(line[i])) ++i;
        CgtField field;
        // A quote that is never closed takes the rest of the line as the field's text.
        if (i < n && line[i] == '"') {
            field.quoted = true;
            const std::size_t close = line.find('"', i + 1);
            const std::size_t end = close == std::string_view::npos ? n : close;
            field.text.assign(line.substr(i + 1, end - i - 1));
            i = close == std::string_view::npos ? n : close + 1;
            while (i < n && line[i] != ',') ++i;
        } else {
            const std::size_t comma = line.find(',', i);
            std::size_t end = comma == std::string_view::npos ? n : comma;
            const std::size_t start = i;
            i = end;
            while (end > start && IsFieldBlank(line[end - 1])) --end;
            field.text.assign(line.substr(start, end - start));
        }
        fields.push_back(std::move(field));
        if (i >= n) break;
        ++i;  // the comma
    }
    return fields;
}

std::vector<std::string_view> SplitCgtLines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        const std::size_t next = end == std::string_view::npos ? bytes.size() : end + 1;
        if (end == std::string_view::npos) end = bytes.size();
        std::size_t stop = end;
        // Only a CR just before the line end is dropped; a CR anywhere else stays in the line.
        // "\n\n" gives two empty lines.
        if (stop > start && bytes[stop - 1] == '\r') --stop;
        lines.push_back(bytes.substr(start, stop - start));
        start = next;
    }
    return lines;
}

// The text is trimmed first, so a field of blanks counts as empty and reads as 0.
bool CgtNumberField(const CgtField& field, double& value) {
    const std::string text = Trim(field.text);
    if (text.empty()) {
        value = 0;
        return true;
    }
    if (!IsNumeric(text)) return false;
    value = LeadingNumber(text);
    return std::isfinite(value);
}

void AppendCgtText(std::string& record, const std::string& text) {
    record += '"';
    for (char c : text) {
        // A CR LF inside the text becomes two blanks, since each character is replaced on its own.
        if (c == '"') record += '\'';
        else if (c == '\r' || c == '\n') record += ' ';
        else record += c;
    }
    record += '"';
}

void AppendCgtNumber(std::string& record, double value) {
    // A value that is not finite is written as 0.
    record += PlainNumber(std::isfinite(value) ? value : 0.0);
}

void AppendCgtSingle(std::string& record, float value) {
    if (!std::isfinite(value)) value = 0;
    std::array<char, 64> buffer{};
    // to_chars with a format and no precision writes the shortest fixed form that reads back as
    // the same float, e.g. 0.1f as 0.1.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
    record.append(buffer.data(), result.ptr);
}

void AppendCgtComma(std::string& record) { record += ','; }

int ReadCgtFile(const std::filesystem::path& path, std::string& bytes) {
    return ReadAll(path, bytes, false);
}

int ReadCgtFirstLine(const std::filesystem::path& path, std::string& line) {
    return ReadAll(path, line, true);
}

int WriteCgtFile(const std::filesystem::path& path, const std::string& bytes) {
    return FileErrorNumber(WriteFileSafely(path, bytes));
}

}  // namespace kaltor

#pragma once
// Writing a file the user named (a report, a PDF, the settings, an entity file) so that
// a failure never costs the user the earlier file of that name.
#include <sys/stat.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>

#include "shell/temporaryfiles.h"

namespace kaltor {

// The writer of the safe writes: writes at most size bytes and returns the number
// written, or -1 with errno set. Tests put a failing one in its place.
using FileWriteFunction = std::function<std::ptrdiff_t(int fd, const char* data, std::size_t size)>;

// How an output reaches its target.
enum class OutputKind {
    NewFile,      // no file of that name yet: a temporary file renamed to it at the end
    ReplaceFile,  // a plain file (links followed): replaced by a finished temporary file
    WriteThrough  // a device, a FIFO or an open descriptor (/dev/stdout): written directly
};

// One output file. A plain file target is written under a temporary name in its own
// folder (".NAME.XXXXXX", removed if the run is interrupted), flushed to the disk with
// its folder and renamed over the target only by Commit; a symbolic link is followed
// and its target replaced, keeping that file's permissions (a new file gets 0666 less
// the umask). A device node or FIFO is written through and never replaced (so /dev/null
// stays a device); /dev/stdout, /dev/fd/N and /proc/self/fd/N write to the process's
// own descriptor. A dangling or looping link, a folder, a block device, a socket, a
// FIFO no program reads and a write-protected file are refused with the reason.
// Opening a temporary file also removes the leftovers of saves that were killed before
// they could clean up: files of that naming in the same folder older than a day (plain
// files of this user only; links, folders and fresh files are left alone).
class SafeOutput {
public:
    explicit SafeOutput(FileWriteFunction write = {});
    ~SafeOutput();  // discards what was not committed
    SafeOutput(const SafeOutput&) = delete;
    SafeOutput& operator=(const SafeOutput&) = delete;

    // The permissions of the finished file whatever it replaces (a copy keeps its
    // source's). Set before Open.
    void SetMode(mode_t mode) { forcedMode_ = mode & 07777; }
    // False with the reason in Error() when nothing can be written there.
    bool Open(const std::filesystem::path& path);
    bool IsOpen() const { return fd_ >= 0; }
    OutputKind Kind() const { return kind_; }

    // Both false once a write has failed (the first failure is kept).
    bool Write(std::string_view bytes);
    std::ostream& Stream();

    // Writes out what is buffered; for a file, syncs it, renames it over the target and
    // syncs the folder. False with the reason when the target was left as it was, and
    // also in the one case where it was not: the folder could not be synced after the
    // rename (the new file may then not survive a crash, and success is not told).
    bool Commit();
    // Closes and deletes the temporary file (a device keeps what reached it).
    void Discard();

    const std::filesystem::path& Path() const { return path_; }
    // The file really written: the target of a link, or the path itself.
    const std::filesystem::path& Target() const { return target_; }
    const std::filesystem::path& TemporaryPath() const { return temporary_; }
    const std::error_code& ErrorCode() const { return error_; }
    // The reason in words ("No space left on device"); empty while all is well.
    const std::string& Error() const { return errorText_; }

private:
    static constexpr mode_t kNoMode = static_cast<mode_t>(-1);
    class Buffer;
    bool Fail(std::error_code code, std::string text = {});
    bool FailErrno(int fallback = EIO);
    bool OpenTemporary(const struct stat* existing);
    bool OpenThrough(const struct stat& info);
    bool FlushStream();
    void CloseFd();

    FileWriteFunction write_;
    std::filesystem::path path_;
    std::filesystem::path target_;
    std::filesystem::path temporary_;
    TemporaryFileClaim claim_;
    OutputKind kind_ = OutputKind::NewFile;
    int fd_ = -1;
    mode_t forcedMode_ = kNoMode;
    std::error_code error_;
    std::string errorText_;
    std::unique_ptr<Buffer> buffer_;
    std::unique_ptr<std::ostream> stream_;
};

// Replaces path with bytes through a SafeOutput: on any failure the earlier file is
// left as it was and the temporary file is removed.
std::error_code WriteFileSafely(const std::filesystem::path& path, std::string_view bytes,
                                const FileWriteFunction& write = {});

// Copies `from` (a plain file) to `to` in the same way: an earlier `to` is replaced
// only by a complete, flushed copy, and `from` is never changed.
std::error_code CopyFileSafely(const std::filesystem::path& from, const std::filesystem::path& to,
                               const FileWriteFunction& write = {});

// Whether two output paths would write the same plain file: the same file on the disk
// when it exists (links followed), else the same canonical path. Devices and FIFOs
// can take both.
bool SameOutputFile(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace kaltor

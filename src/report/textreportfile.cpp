/*
 * Writes a text file under a hidden temporary name in the target's own directory, and moves it
 * over the real name only when Commit succeeds. Open creates the temporary file with mkstemp,
 * gives it the target's permissions and reopens it as a stream. Commit flushes and closes the
 * stream, then renames the file. Discard, which Open, the destructor and each failing Commit also
 * call, closes the stream and deletes any temporary file that is left.
 */
#include "report/textreportfile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

namespace kaltor {

namespace {

std::string SystemText(int error) {
    return std::generic_category().message(error);
}

// Mode a newly created file would get, or that of the file being replaced.
mode_t TargetMode(const std::filesystem::path& path) {
    struct stat info {};
    // An existing file keeps its permission bits, the special bits included.
    if (::stat(path.c_str(), &info) == 0) return info.st_mode & 07777;
    // umask can only be read by setting it, so it is set and at once put back; with a umask of 022
    // the mode is 0666 & ~022 = 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

}  // namespace

TextReportFile::~TextReportFile() {
    Discard();
}

bool TextReportFile::Open(const std::filesystem::path& path) {
    Discard();
    error_.clear();
    path_ = path;
    const std::filesystem::path directory = path.has_parent_path() ? path.parent_path() : ".";
    // The temporary file sits in the same directory, so the final rename stays within one file
    // system.
    std::string name = (directory / ("." + path.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        error_ = SystemText(errno);
        return false;
    }
    ::fchmod(fd, TargetMode(path));
    ::close(fd);
    temporary_ = name;
    stream_.open(temporary_, std::ios::binary | std::ios::trunc);
    if (!stream_.is_open()) {
        error_ = SystemText(errno != 0 ? errno : EIO);
        std::remove(temporary_.c_str());
        temporary_.clear();
        return false;
    }
    return true;
}

bool TextReportFile::Commit() {
    if (!stream_.is_open()) {
        if (error_.empty()) error_ = SystemText(EBADF);
        return false;
    }
    // errno is cleared first so that a failing flush or close can be told apart from an earlier
    // error; when no errno is left, EIO is reported.
    errno = 0;
    stream_.flush();
    const bool good = static_cast<bool>(stream_);
    stream_.close();
    if (!good || stream_.fail()) {
        error_ = SystemText(errno != 0 ? errno : EIO);
        Discard();
        return false;
    }
    if (std::rename(temporary_.c_str(), path_.c_str()) != 0) {
        error_ = SystemText(errno);
        Discard();
        return false;
    }
    // After the rename the temporary name no longer exists, so clearing it leaves nothing for
    // Discard or the destructor to remove.
    temporary_.clear();
    return true;
}

void TextReportFile::Discard() {
    if (stream_.is_open()) stream_.close();
    if (!temporary_.empty()) {
        std::remove(temporary_.c_str());
        temporary_.clear();
    }
}

}  // namespace kaltor

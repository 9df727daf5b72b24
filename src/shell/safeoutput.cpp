#include "shell/safeoutput.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <streambuf>
#include <vector>

namespace kaltor {

namespace fs = std::filesystem;

namespace {

// Longest file name most Linux file systems take; the temporary name adds a dot in
// front and ".XXXXXX" behind.
constexpr std::size_t kMaxFileName = 255;
constexpr std::size_t kTemporaryExtra = 8;
// Links followed before a chain counts as a loop (the kernel's own limit).
constexpr int kMaxLinks = 40;
constexpr std::size_t kStreamBufferSize = 64 * 1024;
// The random part mkostemp puts in place of "XXXXXX".
constexpr std::size_t kRandomSuffix = 6;
// A temporary file this old is no save in progress but the leftover of a run that was
// killed (SIGKILL, a power cut) between creating it and renaming it.
constexpr std::time_t kStaleTemporaryAge = 24 * 60 * 60;
// Entries of a folder read per save when looking for leftovers: a huge folder costs a
// save no more than this.
constexpr int kMaxEntriesScanned = 4096;

std::error_code ErrnoCode(int fallback = EIO) { return {errno != 0 ? errno : fallback, std::generic_category()}; }

std::string Quoted(const fs::path& path) {
    // Built by appending: GCC 12 sees a false overlap (-Wrestrict) in "..." + string.
    std::string text(1, '"');
    text += path.string();
    text += '"';
    return text;
}

// What a new file gets: 0666 less the umask.
mode_t UmaskMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

// fsync on a folder or a device that cannot be synced is not a failure of the write.
bool SyncFailed(int result) { return result != 0 && errno != EINVAL && errno != EROFS && errno != ENOTSUP; }

bool SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return true;
    const bool failed = SyncFailed(::fsync(fd));
    const int error = errno;
    ::close(fd);
    errno = error;
    return !failed;
}

fs::path FolderOf(const fs::path& path) { return path.has_parent_path() ? path.parent_path() : fs::path("."); }

// The descriptor a path names when it stands for one of the process's own open files:
// /dev/stdout, /dev/stderr, /dev/fd/N, /proc/self/fd/N; -1 for any other path.
int DescriptorOf(const fs::path& path) {
    std::error_code ec;
    const std::string text = fs::absolute(path, ec).lexically_normal().string();
    if (text == "/dev/stdout") return 1;
    if (text == "/dev/stderr") return 2;
    const std::string own = "/proc/" + std::to_string(::getpid()) + "/fd/";
    for (const std::string& prefix : {std::string("/dev/fd/"), std::string("/proc/self/fd/"),
                                     std::string("/proc/thread-self/fd/"), own}) {
        if (text.size() <= prefix.size() || text.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string number = text.substr(prefix.size());
        if (number.size() > 9 || number.find_first_not_of("0123456789") != std::string::npos) return -1;
        return std::stoi(number);
    }
    return -1;
}

bool IsRandomSuffix(std::string_view text) {
    if (text.size() != kRandomSuffix) return false;
    bool lower = false, upper = false, digit = false;
    for (const char c : text) {
        if (c >= 'a' && c <= 'z') {
            lower = true;
        } else if (c >= 'A' && c <= 'Z') {
            upper = true;
        } else if (c >= '0' && c <= '9') {
            digit = true;
        } else {
            return false;
        }
    }
    // A suffix of one kind of character only ("backup", "BACKUP", "202401") is far more
    // likely a user's own copy (".zshrc.backup") than a random one, and is left alone.
    return static_cast<int>(lower) + static_cast<int>(upper) + static_cast<int>(digit) >= 2;
}

// Whether a name has the shape of our temporary files: ".NAME.XXXXXX".
bool IsTemporaryName(std::string_view name) {
    if (name.size() < 3 + kRandomSuffix || name.size() > kMaxFileName || name.front() != '.') return false;
    const std::size_t dot = name.size() - kRandomSuffix - 1;
    return dot > 1 && name[dot] == '.' && IsRandomSuffix(name.substr(dot + 1));
}

// Removes the leftovers of killed saves from a folder: files named like our temporary
// files, older than a day, plain files of this user with no other link. Links,
// folders and anything else are never touched, and a fresh temporary file may be
// another copy's save in progress. Names are resolved against the open folder, so a
// folder swapped for a link meanwhile cannot send a removal elsewhere.
void RemoveStaleTemporaryFiles(const fs::path& folder, const fs::path& own) {
    const int savedErrno = errno;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* listing = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (listing == nullptr) {
        if (fd >= 0) ::close(fd);
        errno = savedErrno;
        return;
    }
    const std::string ownName = own.filename().string();
    const std::time_t now = std::time(nullptr);
    const uid_t user = ::geteuid();
    for (int seen = 0; seen < kMaxEntriesScanned; ++seen) {
        const dirent* entry = ::readdir(listing);
        if (entry == nullptr) break;
        const std::string_view name(entry->d_name);
        if (!IsTemporaryName(name) || name == ownName) continue;
        struct stat info {};
        if (::fstatat(::dirfd(listing), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(info.st_mode) || info.st_uid != user || info.st_nlink != 1) continue;
        if (now - info.st_mtime < kStaleTemporaryAge) continue;
        ::unlinkat(::dirfd(listing), entry->d_name, 0);
    }
    ::closedir(listing);
    errno = savedErrno;
}

ssize_t SystemWrite(int fd, const char* data, std::size_t size) { return ::write(fd, data, size); }

}  // namespace

// The stream's buffer: collects bytes and hands them to SafeOutput::Write.
class SafeOutput::Buffer : public std::streambuf {
public:
    explicit Buffer(SafeOutput& owner) : owner_(owner), space_(kStreamBufferSize) { Clear(); }
    void Clear() { setp(space_.data(), space_.data() + space_.size()); }
    bool Drain() {
        const auto n = static_cast<std::size_t>(pptr() - pbase());
        Clear();
        return n == 0 || owner_.Write(std::string_view(space_.data(), n));
    }

protected:
    int_type overflow(int_type ch) override {
        if (!Drain()) return traits_type::eof();
        if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
        *pptr() = traits_type::to_char_type(ch);
        pbump(1);
        return ch;
    }
    int sync() override { return Drain() ? 0 : -1; }
    std::streamsize xsputn(const char* data, std::streamsize count) override {
        if (count >= static_cast<std::streamsize>(space_.size())) {
            if (!Drain() || !owner_.Write(std::string_view(data, static_cast<std::size_t>(count)))) return 0;
            return count;
        }
        return std::streambuf::xsputn(data, count);
    }

private:
    SafeOutput& owner_;
    std::vector<char> space_;
};

SafeOutput::SafeOutput(FileWriteFunction write) : write_(std::move(write)) {}

SafeOutput::~SafeOutput() { Discard(); }

bool SafeOutput::Fail(std::error_code code, std::string text) {
    if (!error_) {
        error_ = code ? code : std::make_error_code(std::errc::io_error);
        errorText_ = text.empty() ? error_.message() : std::move(text);
    }
    return false;
}

bool SafeOutput::FailErrno(int fallback) { return Fail(ErrnoCode(fallback)); }

bool SafeOutput::Open(const fs::path& path) {
    Discard();
    error_.clear();
    errorText_.clear();
    if (stream_) stream_->clear();
    path_ = path;
    target_ = path;
    if (path.empty()) return Fail(std::make_error_code(std::errc::no_such_file_or_directory), "no file name was given");

    // Follow the links one by one, so that a descriptor path, a dangling link and a
    // loop can each be told apart from a file that is simply not there yet.
    fs::path current = path;
    for (int hops = 0;; ++hops) {
        if (const int descriptor = DescriptorOf(current); descriptor >= 0) {
            errno = 0;
            fd_ = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 3);
            if (fd_ < 0) return FailErrno(EBADF);
            kind_ = OutputKind::WriteThrough;
            target_ = current;
            return true;
        }
        struct stat info {};
        errno = 0;
        if (::lstat(current.c_str(), &info) != 0) {
            if (errno == ENOENT && hops > 0) {
                return Fail(ErrnoCode(), Quoted(path) + " is a symbolic link to " + Quoted(current) +
                                             ", which does not exist");
            }
            if (errno != ENOENT) return FailErrno();
            kind_ = OutputKind::NewFile;
            target_ = current;
            return OpenTemporary(nullptr);
        }
        if (S_ISLNK(info.st_mode)) {
            if (hops >= kMaxLinks) {
                return Fail(std::make_error_code(std::errc::too_many_symbolic_link_levels),
                            Quoted(path) + " is a symbolic link that loops");
            }
            std::error_code ec;
            const fs::path link = fs::read_symlink(current, ec);
            if (ec) return Fail(ec);
            current = link.is_absolute() ? link : FolderOf(current) / link;
            continue;
        }
        target_ = current;
        if (S_ISREG(info.st_mode)) {
            kind_ = OutputKind::ReplaceFile;
            // A rename would quietly get round a write-protected file.
            errno = 0;
            if (::access(current.c_str(), W_OK) != 0) return FailErrno(EACCES);
            return OpenTemporary(&info);
        }
        return OpenThrough(info);
    }
}

bool SafeOutput::OpenTemporary(const struct stat* existing) {
    const fs::path folder = FolderOf(target_);
    std::string name = target_.filename().string();
    if (name.size() > kMaxFileName - kTemporaryExtra) name.resize(kMaxFileName - kTemporaryExtra);
    std::string pattern = (folder / ("." + name + ".XXXXXX")).string();
    errno = 0;
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return FailErrno();
    fd_ = fd;
    temporary_ = pattern;
    claim_ = TemporaryFileClaim(pattern);
    RemoveStaleTemporaryFiles(folder, temporary_);
    mode_t mode = existing != nullptr ? existing->st_mode & 07777 : UmaskMode();
    if (forcedMode_ != kNoMode) mode = forcedMode_;
    // Owner and group first: a change of owner clears the set-id bits of the mode.
    if (existing != nullptr && (existing->st_uid != ::geteuid() || existing->st_gid != ::getegid())) {
        [[maybe_unused]] const int ignored = ::fchown(fd_, existing->st_uid, existing->st_gid);
    }
    if (::fchmod(fd_, mode) != 0) {
        FailErrno();
        Discard();
        return false;
    }
    return true;
}

bool SafeOutput::OpenThrough(const struct stat& info) {
    kind_ = OutputKind::WriteThrough;
    if (S_ISDIR(info.st_mode)) return Fail(std::make_error_code(std::errc::is_a_directory));
    if (S_ISBLK(info.st_mode)) {
        return Fail(std::make_error_code(std::errc::operation_not_permitted),
                    Quoted(path_) + " is a disk device; a report is not written onto a disk");
    }
    if (!S_ISCHR(info.st_mode) && !S_ISFIFO(info.st_mode)) {
        return Fail(std::make_error_code(std::errc::no_such_device_or_address),
                    Quoted(path_) + " is a socket or another special file that cannot be written");
    }
    // Not blocking: a FIFO that no program reads would otherwise hold the run for ever.
    errno = 0;
    const int fd = ::open(target_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENXIO && S_ISFIFO(info.st_mode)) {
            return Fail(ErrnoCode(), Quoted(path_) + " is a FIFO that no program is reading");
        }
        return FailErrno();
    }
    fd_ = fd;
    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags < 0 || ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        FailErrno();
        Discard();
        return false;
    }
    return true;
}

bool SafeOutput::Write(std::string_view bytes) {
    if (error_) return false;
    if (fd_ < 0) return Fail(std::make_error_code(std::errc::bad_file_descriptor));
    const char* data = bytes.data();
    std::size_t size = bytes.size();
    while (size > 0) {
        errno = 0;
        const std::ptrdiff_t written = write_ ? write_(fd_, data, size) : SystemWrite(fd_, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return FailErrno();
        }
        if (written == 0) {
            // A writer that makes no progress is a full disk in all but name.
            return Fail(std::make_error_code(std::errc::no_space_on_device));
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

std::ostream& SafeOutput::Stream() {
    if (!stream_) {
        buffer_ = std::make_unique<Buffer>(*this);
        stream_ = std::make_unique<std::ostream>(buffer_.get());
    }
    if (error_) stream_->setstate(std::ios::badbit);
    return *stream_;
}

bool SafeOutput::FlushStream() {
    if (buffer_ && !buffer_->Drain()) return false;
    return !error_;
}

void SafeOutput::CloseFd() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

bool SafeOutput::Commit() {
    if (fd_ < 0) return error_ ? false : Fail(std::make_error_code(std::errc::bad_file_descriptor));
    if (!FlushStream()) {
        Discard();
        return false;
    }
    errno = 0;
    if (kind_ == OutputKind::WriteThrough) {
        const bool synced = !SyncFailed(::fsync(fd_));
        const std::error_code syncError = ErrnoCode();
        const int fd = fd_;
        fd_ = -1;
        errno = 0;
        if (::close(fd) != 0 && errno != EINTR) return FailErrno();
        if (!synced) return Fail(syncError);
        return true;
    }
    // The data reaches the disk before the rename, so that after a crash the target is
    // either the old file or the whole new one; the folder is synced once, after the
    // rename, so that the new name has reached the disk too before success is told.
    if (::fsync(fd_) != 0) {
        FailErrno();
        Discard();
        return false;
    }
    const int fd = fd_;
    fd_ = -1;
    errno = 0;
    if (::close(fd) != 0) {
        FailErrno();
        Discard();
        return false;
    }
    claim_.Release();
    errno = 0;
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        FailErrno();
        std::remove(temporary_.c_str());
        temporary_.clear();
        return false;
    }
    temporary_.clear();
    if (!SyncFolder(FolderOf(target_))) {
        const std::error_code code = ErrnoCode();
        return Fail(code, "the file was replaced, but the disk did not confirm it: " + code.message());
    }
    return true;
}

void SafeOutput::Discard() {
    // Whatever is still buffered is dropped, and the stream takes no more.
    if (buffer_) buffer_->Clear();
    if (stream_) stream_->setstate(std::ios::badbit);
    CloseFd();
    if (!temporary_.empty()) {
        std::remove(temporary_.c_str());
        temporary_.clear();
    }
    claim_.Release();
}

std::error_code WriteFileSafely(const fs::path& path, std::string_view bytes, const FileWriteFunction& write) {
    SafeOutput output(write);
    if (!output.Open(path) || !output.Write(bytes) || !output.Commit()) return output.ErrorCode();
    return {};
}

std::error_code CopyFileSafely(const fs::path& from, const fs::path& to, const FileWriteFunction& write) {
    errno = 0;
    const int source = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (source < 0) return ErrnoCode();
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{source};
    struct stat info {};
    if (::fstat(source, &info) != 0) return ErrnoCode();
    if (!S_ISREG(info.st_mode)) return std::make_error_code(std::errc::is_a_directory);
    SafeOutput output(write);
    output.SetMode(info.st_mode);
    if (!output.Open(to)) return output.ErrorCode();
    std::vector<char> buffer(65536);
    for (;;) {
        errno = 0;
        const ssize_t got = ::read(source, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR) continue;
            return ErrnoCode();
        }
        if (got == 0) break;
        if (!output.Write(std::string_view(buffer.data(), static_cast<std::size_t>(got)))) return output.ErrorCode();
    }
    if (!output.Commit()) return output.ErrorCode();
    return {};
}

bool SameOutputFile(const fs::path& a, const fs::path& b) {
    struct stat first {}, second {};
    const bool firstExists = ::stat(a.c_str(), &first) == 0;
    const bool secondExists = ::stat(b.c_str(), &second) == 0;
    if (firstExists && secondExists) {
        if (!S_ISREG(first.st_mode) || !S_ISREG(second.st_mode)) return false;
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    }
    if (firstExists != secondExists) return false;
    std::error_code ea, eb;
    const fs::path ca = fs::weakly_canonical(fs::absolute(a, ea), ea);
    const fs::path cb = fs::weakly_canonical(fs::absolute(b, eb), eb);
    if (ea || eb) return fs::absolute(a, ea).lexically_normal() == fs::absolute(b, eb).lexically_normal();
    return ca == cb;
}

}  // namespace kaltor

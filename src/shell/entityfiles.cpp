#include "shell/entityfiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>

#include "shell/codepage.h"
#include "shell/messages.h"
#include "shell/numbers.h"

namespace kaltor {

namespace {

// Longest file name most Linux file systems take.
constexpr std::size_t kMaxFileName = 255;
// The temporary name adds a dot in front and ".XXXXXX" behind.
constexpr std::size_t kTemporaryExtra = 8;

std::error_code LastError(int fallback = EIO) {
    return {errno != 0 ? errno : fallback, std::generic_category()};
}

// Echoes a code in a message: control characters cannot be shown and become "?".
std::string Shown(const std::string& code) {
    std::string text = Utf8ToCp1252(code);
    for (char& c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) c = '?';
    }
    return text;
}

// The mode a new file gets, or that of the file it replaces.
mode_t TargetMode(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) return info.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

std::ptrdiff_t SystemWrite(int fd, const char* data, std::size_t size) { return ::write(fd, data, size); }

bool WriteAll(int fd, const char* data, std::size_t size, const FileWriteFunction& write) {
    while (size > 0) {
        errno = 0;
        const std::ptrdiff_t written = write ? write(fd, data, size) : SystemWrite(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (written == 0) {
            // A writer that makes no progress is a full disk in all but name.
            errno = ENOSPC;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A file being written under a temporary name beside its final path.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::filesystem::path& target) : target_(target) {}
    ~TemporaryFile() { Abandon(); }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    std::error_code Create(mode_t mode) {
        const std::filesystem::path folder = target_.has_parent_path() ? target_.parent_path() : ".";
        std::string name = target_.filename().string();
        if (name.size() > kMaxFileName - kTemporaryExtra) name.resize(kMaxFileName - kTemporaryExtra);
        std::string pattern = (folder / ("." + name + ".XXXXXX")).string();
        errno = 0;
        fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd_ < 0) return LastError();
        path_ = pattern;
        ::fchmod(fd_, mode);
        return {};
    }
    int Fd() const { return fd_; }

    // Flushes to the disk, closes and renames over the target.
    std::error_code Commit() {
        errno = 0;
        if (::fsync(fd_) != 0) return LastError();
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) return LastError();
        if (std::rename(path_.c_str(), target_.c_str()) != 0) return LastError();
        path_.clear();
        SyncFolder(target_.has_parent_path() ? target_.parent_path() : ".");
        return {};
    }

    void Abandon() {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
        if (!path_.empty()) {
            std::remove(path_.c_str());
            path_.clear();
        }
    }

private:
    std::filesystem::path target_;
    std::string path_;
    int fd_ = -1;
};

}  // namespace

std::optional<std::string> EntityCodeProblem(const std::string& code, const std::string& extension) {
    const std::string lead = "The entity code \"" + Shown(code) + "\" cannot be used: ";
    const std::string rule =
        " An entity code names a file in the work folder and may not contain \"..\", \"/\", \"\\\" or control "
        "characters.";
    if (code.empty()) return std::string("An entity code is needed to name the file.");
    if (code.find("..") != std::string::npos) return lead + "it contains \"..\"." + rule;
    if (code.find('/') != std::string::npos) return lead + "it contains \"/\"." + rule;
    if (code.find('\\') != std::string::npos) return lead + "it contains \"\\\"." + rule;
    for (const char c : code) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return lead + "it contains a control character." + rule;
    }
    if (code.size() + 1 + extension.size() > kMaxFileName - kTemporaryExtra)
        return lead + "it is too long for a file name.";
    return std::nullopt;
}

EntityPath EntityFilePath(const std::filesystem::path& folder, const std::string& code, const std::string& extension) {
    if (auto problem = EntityCodeProblem(code, extension)) return {{}, *problem};
    return {folder / (code + "." + extension), {}};
}

std::optional<std::filesystem::path> FindEntityFile(const std::filesystem::path& folder, const std::string& code,
                                                    const std::string& extension) {
    const EntityPath exact = EntityFilePath(folder, code, extension);
    if (!exact.Ok()) return std::nullopt;
    std::error_code ec;
    if (std::filesystem::is_regular_file(exact.path, ec)) return exact.path;
    const std::string wanted = ToUpper(code + "." + extension);
    std::filesystem::directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (ToUpper(name) == wanted && it->is_regular_file(ec)) return it->path();
    }
    return std::nullopt;
}

EntityPath ResolveEntityFile(const std::filesystem::path& folder, const std::string& code,
                             const std::string& extension) {
    EntityPath path = EntityFilePath(folder, code, extension);
    if (!path.Ok()) return path;
    if (auto existing = FindEntityFile(folder, code, extension)) path.path = *existing;
    return path;
}

std::string EntityCodeOf(const std::string& fileName) {
    const std::size_t dot = fileName.find('.');
    if (dot == std::string::npos) return {};
    return fileName.substr(0, dot);
}

std::vector<EntityFileName> ListEntityFiles(const std::filesystem::path& folder, const std::string& extension,
                                            std::error_code& error) {
    error.clear();
    std::vector<EntityFileName> files;
    const std::string wanted = ToUpper(extension);
    std::filesystem::directory_iterator it(folder, error), end;
    for (; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (ToUpper(FileExtension(name)) != wanted) continue;
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        const std::string upper = ToUpper(name);
        const std::string code = EntityCodeOf(upper);
        if (code.empty()) continue;
        files.push_back({name, upper, code});
    }
    if (error) return {};
    std::sort(files.begin(), files.end(),
              [](const EntityFileName& a, const EntityFileName& b) { return a.upperName < b.upperName; });
    return files;
}

EntityFileDelete DeleteEntityFile(const std::filesystem::path& folder, const std::string& code,
                                  const std::string& extension) {
    EntityFileDelete result;
    if (auto problem = EntityCodeProblem(code, extension)) {
        result.problem = FileProblem{0, *problem};
        return result;
    }
    const auto existing = FindEntityFile(folder, code, extension);
    if (!existing) {
        result.status = EntityFileStatus::NotFound;
        return result;
    }
    std::error_code ec;
    if (!std::filesystem::remove(*existing, ec) || ec) {
        const int number = FileErrorNumber(ec ? ec : std::make_error_code(std::errc::no_such_file_or_directory));
        result.problem = FileProblem{number, FileErrorText(number, FileErrorForm::Open)};
        return result;
    }
    result.status = EntityFileStatus::Done;
    return result;
}

std::error_code WriteFileSafely(const std::filesystem::path& path, std::string_view bytes,
                                const FileWriteFunction& write) {
    TemporaryFile file(path);
    if (auto ec = file.Create(TargetMode(path))) return ec;
    if (!WriteAll(file.Fd(), bytes.data(), bytes.size(), write)) return LastError();
    return file.Commit();
}

std::error_code CopyFileSafely(const std::filesystem::path& from, const std::filesystem::path& to,
                               const FileWriteFunction& write) {
    errno = 0;
    const int source = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (source < 0) return LastError();
    struct stat info {};
    if (::fstat(source, &info) != 0) {
        const std::error_code ec = LastError();
        ::close(source);
        return ec;
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(source);
        return std::make_error_code(std::errc::is_a_directory);
    }
    TemporaryFile file(to);
    if (auto ec = file.Create(info.st_mode & 07777)) {
        ::close(source);
        return ec;
    }
    char buffer[65536];
    for (;;) {
        errno = 0;
        const ssize_t got = ::read(source, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            const std::error_code ec = LastError();
            ::close(source);
            return ec;
        }
        if (got == 0) break;
        if (!WriteAll(file.Fd(), buffer, static_cast<std::size_t>(got), write)) {
            const std::error_code ec = LastError();
            ::close(source);
            return ec;
        }
    }
    ::close(source);
    return file.Commit();
}

}  // namespace kaltor

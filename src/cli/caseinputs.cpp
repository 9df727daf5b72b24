/*
 * Turns the paths named on the command line into one entry per case, and reads case text.
 * CollectCaseInputs walks the paths in order: "-" is read at once through ReadFileBytes and cut
 * into cases by SplitCases, a folder becomes its matching files sorted by name, and any other path
 * is listed to be read later. ReadFileBytes waits on anything but a regular file with poll, so a
 * silent FIFO ends the read after a fixed quiet time, and it asks for the size limit only once the
 * text grows large. OutputNames remembers every name it has handed out, so reports written to one
 * folder get distinct names.
 */
#include "caseinputs.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "shell/codepage.h"
#include "shell/numbers.h"

namespace fs = std::filesystem;

namespace kaltor {
namespace {

// A FIFO (or a device) that sends nothing for this long is given up, so that a FIFO
// no program writes to cannot hold the run for ever.
constexpr int kQuietInputMilliseconds = 10000;
// Standard input may hold a whole practice's cases, but not without end.
constexpr std::size_t kMostStandardInputBytes = std::size_t{256} << 20;

// Every read failure becomes a FileError outcome, with the path passed through PathForMessage.
CaseOutcome CannotRead(const std::string& path, const std::string& why) {
    return CaseOutcome::Fail(CaseStatus::FileError, "cannot read " + PathForMessage(path) + ": " + why);
}

// The extension is upper-cased first, so "case.ini" and "CASE.INI" both match; .INI always counts,
// .D7M and .DCM only when files asks for stored files too.
bool IsFolderFile(const fs::path& file, FolderFiles files) {
    const std::string extension = ToUpper(file.extension().string());
    if (extension == ".INI") return true;
    return files == FolderFiles::CaseAndStoredFiles && (extension == ".D7M" || extension == ".DCM");
}

// "dir/client-017.ini" gives "client-017"; when the stem is empty, the file name is used instead.
std::string StemOf(const std::string& path) {
    const fs::path file(path);
    const std::string stem = file.stem().string();
    return stem.empty() ? file.filename().string() : stem;
}

}  // namespace

CaseOutcome ReadFileBytes(const std::string& path, std::string& bytes, const std::function<std::size_t()>& mostBytes) {
    // Telling the largest case file of any kind needs every kind's table: ask only when
    // the text is larger than most case files.
    constexpr std::size_t kSmall = std::size_t{1} << 20;
    std::size_t most = 0;
    // most is cached, so mostBytes is called at most once per read. For standard input the limit
    // is never below kMostStandardInputBytes. Example: after 2 MiB are read and mostBytes returns
    // 1.5 MiB, the text is too large.
    const auto tooLarge = [&] {
        if (bytes.size() <= kSmall) return false;
        if (most == 0) most = path == "-" ? std::max(mostBytes(), kMostStandardInputBytes) : mostBytes();
        return bytes.size() > most;
    };
    // For "-" the read uses standard input; Closer closes only a descriptor opened here, so
    // standard input stays open.
    int fd = STDIN_FILENO;
    bool waitBounded = false;
    struct Closer {
        int fd = -1;
        ~Closer() {
            if (fd >= 0) ::close(fd);
        }
    } closer;
    if (path != "-") {
        errno = 0;
        // O_NONBLOCK lets opening a FIFO with no writer return at once rather than block; O_NOCTTY
        // keeps a terminal device from becoming the controlling terminal.
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        if (fd < 0) return CannotRead(path, std::strerror(errno));
        closer.fd = fd;
        struct stat info {};
        if (::fstat(fd, &info) != 0) return CannotRead(path, std::strerror(errno));
        if (S_ISDIR(info.st_mode)) return CannotRead(path, "it is a directory");
        // Only a regular file is read with blocking calls; a FIFO or device keeps O_NONBLOCK and
        // gets bounded waits. Standard input is never bounded.
        waitBounded = !S_ISREG(info.st_mode);
        if (!waitBounded) {
            const int flags = ::fcntl(fd, F_GETFL);
            if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
        }
    }
    bytes.clear();
    char buffer[65536];
    for (;;) {
        if (waitBounded) {
            pollfd ready{fd, POLLIN, 0};
            // poll returns 0 when nothing arrives within the quiet time, which ends the read with
            // a message; an interrupted poll is retried.
            const int n = ::poll(&ready, 1, kQuietInputMilliseconds);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return CannotRead(path, std::strerror(errno));
            if (n == 0) {
                return CannotRead(path, "nothing came from it for " + std::to_string(kQuietInputMilliseconds / 1000) +
                                            " seconds (a FIFO that no program writes to?)");
            }
        }
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            // Standard input waits here without a limit; a FIFO or device waits at most the quiet
            // time before the loop goes round again.
            if (errno == EAGAIN) {
                // A descriptor handed over non-blocking: wait for it rather than spin.
                pollfd ready{fd, POLLIN, 0};
                ::poll(&ready, 1, waitBounded ? kQuietInputMilliseconds : -1);
                continue;
            }
            // Messages name standard input in words rather than as "-".
            return CannotRead(path == "-" ? "standard input" : path, std::strerror(errno));
        }
        // A read of 0 bytes is end of file; for a FIFO, that comes once every writer has closed
        // it.
        if (got == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
        // The limit is checked after each chunk, so up to one buffer (64 KiB) past it may be held
        // before the text is refused.
        if (tooLarge()) {
            return CaseOutcome::Fail(CaseStatus::BadCase, Utf8ToCp1252(path == "-" ? "standard input" : path) +
                                                              " is too large to be a case file");
        }
    }
    return {};
}

std::vector<std::string> SplitCases(const std::string& text) {
    std::vector<std::string> cases;
    std::size_t start = 0;     // where the current case's text begins
    int startLine = 1;         // its first line's number in the whole
    bool sectionSeen = false;  // the current case has had its section line
    int lineNumber = 1;
    std::size_t at = 0;
    const auto finish = [&](std::size_t end) {
        cases.push_back(std::string(static_cast<std::size_t>(startLine - 1), '\n') + text.substr(start, end - start));
    };
    while (at < text.size()) {
        // With no newline left, find gives npos, and min caps it at the text's end.
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::size_t first = at;
        // A UTF-8 byte order mark at the very start is skipped, so a first line reading "[...]"
        // after it still counts as a section line.
        if (at == 0 && text.rfind("\xEF\xBB\xBF", 0) == 0) first += 3;
        while (first < end && (text[first] == ' ' || text[first] == '\t')) ++first;
        if (first < end && text[first] == '[') {
            // The first section line does not split the text, so anything before it stays with the
            // first case.
            if (sectionSeen) {
                finish(at);
                start = at;
                startLine = lineNumber;
            }
            sectionSeen = true;
        }
        at = end + 1;
        ++lineNumber;
    }
    // Empty text still gives one empty case, so standard input always yields at least one entry.
    if (start < text.size() || cases.empty()) finish(text.size());
    return cases;
}

CaseOutcome CollectCaseInputs(const std::vector<std::string>& given, FolderFiles files,
                              std::vector<CaseInput>& inputs) {
    bool standardInputTaken = false;
    for (const std::string& path : given) {
        if (path == "-") {
            if (standardInputTaken) return CaseOutcome::Fail(CaseStatus::Usage, "- (standard input) is given twice");
            standardInputTaken = true;
            std::string text;
            // Standard input is capped at kMostStandardInputBytes. A failed read still gives one
            // entry, which carries the outcome, and the run goes on.
            if (CaseOutcome read = ReadFileBytes(path, text, [] { return kMostStandardInputBytes; }); !read.Ok()) {
                CaseInput input{path, "standard input", "stdin", std::nullopt, read};
                inputs.push_back(std::move(input));
                continue;
            }
            std::vector<std::string> parts = SplitCases(text);
            for (std::size_t i = 0; i < parts.size(); ++i) {
                const std::string number = std::to_string(i + 1);
                CaseInput input;
                input.path = path;
                // A single case keeps the plain names; several are numbered from 1, as "stdin-2".
                input.label = parts.size() == 1 ? "standard input" : "standard input, case " + number;
                input.name = parts.size() == 1 ? "stdin" : "stdin-" + number;
                input.bytes = std::move(parts[i]);
                inputs.push_back(std::move(input));
            }
            continue;
        }
        std::error_code ec;
        // Anything is_directory does not report as a folder, including a path that does not exist,
        // is listed as a file; its read later reports any failure.
        if (!fs::is_directory(path, ec)) {
            inputs.push_back({path, path, StemOf(path), std::nullopt, std::nullopt});
            continue;
        }
        std::vector<std::string> found;
        fs::directory_iterator folder(path, ec);
        // increment(ec) stops the walk at the first error, which then makes the entry for the
        // whole folder a problem.
        for (; !ec && folder != fs::directory_iterator(); folder.increment(ec)) {
            std::error_code typeError;
            // An entry whose type cannot be told is not skipped, and is judged by its extension
            // alone.
            if (folder->is_directory(typeError)) continue;
            if (IsFolderFile(folder->path(), files)) found.push_back(folder->path().string());
        }
        if (ec) {
            inputs.push_back(
                {path, path, StemOf(path), std::nullopt, CannotRead(path, ec.message() + " (a folder of case files)")});
            continue;
        }
        if (found.empty()) {
            const std::string kinds = files == FolderFiles::CaseFiles ? "*.ini" : "*.ini, *.D7M or *.DCM";
            inputs.push_back({path, path, StemOf(path), std::nullopt,
                              CaseOutcome::Fail(CaseStatus::FileError, "the folder " + PathForMessage(path) +
                                                                           " holds no case files (" + kinds + ")")});
            continue;
        }
        // The sort compares whole path strings byte by byte, so "B.ini" comes before "a.ini".
        std::sort(found.begin(), found.end());
        for (std::string& file : found) {
            const std::string name = StemOf(file);
            inputs.push_back({file, file, name, std::nullopt, std::nullopt});
        }
    }
    return {};
}

// Example: the cases "x/a.ini", "y/a.D7M" and "z/a.D7M" get "a", "a.D7M" and then "a-2". Numbered
// names are built from input.name, not the full file name. For standard input the name is kept and
// numbered.
std::string OutputNames::Take(const CaseInput& input) {
    std::string name = input.name;
    if (taken_.count(name) != 0) {
        const std::string full = fs::path(input.path).filename().string();
        name = input.path != "-" ? full : name;
        for (int number = 2; taken_.count(name) != 0; ++number) name = input.name + "-" + std::to_string(number);
    }
    taken_.insert(name);
    return name;
}

}  // namespace kaltor

/*
 * Reads and writes INI-style settings files through one parsed snapshot per path, held in a
 * process-wide cache guarded by a mutex. Each read asks the cache, which stats the file and
 * reloads it when the snapshot is missing, too fresh to trust, or no longer matches the file's
 * device, inode, size or times. A snapshot keeps the raw lines with their line ends, the entries
 * in file order, and an index to each key's first entry by case-folded section and key. A write
 * edits a copy of those lines and replaces the file through SafeOutput. It then puts a snapshot of
 * what it wrote into the cache.
 */
#include "shell/inifile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <unordered_map>

#include "shell/codepage.h"
#include "shell/numbers.h"
#include "shell/safeoutput.h"

namespace kaltor {

namespace fs = std::filesystem;

namespace {

// A line of the file without its line end ("\r\n", "\n" or nothing on the last line).
std::string Body(const std::string& line) {
    // At most one "\n" and then one "\r" are removed, so "a\r\n" gives "a", and a last line ending
    // in a lone "\r" loses it too.
    std::size_t end = line.size();
    if (end > 0 && line[end - 1] == '\n') --end;
    if (end > 0 && line[end - 1] == '\r') --end;
    return line.substr(0, end);
}

bool HasLineEnd(const std::string& line) { return !line.empty() && line.back() == '\n'; }

// Names are compared after Trim and ToLower, so " Main " matches "main".
bool SameName(const std::string& a, const std::string& b) { return ToLower(Trim(a)) == ToLower(Trim(b)); }

bool IsComment(const std::string& trimmed) {
    return !trimmed.empty() && (trimmed[0] == ';' || trimmed[0] == '#');
}

// Anything after the first "]" is ignored, so "[Main] ; note" names Main. A "[" with no "]" is not
// a header, and "[]" names an empty section.
bool ParseSection(const std::string& body, std::string& name) {
    const std::string t = Trim(body);
    if (t.empty() || t[0] != '[') return false;
    const std::size_t close = t.find(']');
    if (close == std::string::npos) return false;
    name = Trim(t.substr(1, close - 1));
    return true;
}

// key=value; the value loses its blanks and one pair of surrounding quotes.
bool ParseKey(const std::string& body, std::string& key, std::string& value) {
    const std::string t = Trim(body);
    // Comment lines and header-like lines are never keys. The split is at the first "=", so
    // "a=b=c" gives key a and value "b=c".
    if (t.empty() || IsComment(t) || t[0] == '[') return false;
    const std::size_t eq = body.find('=');
    if (eq == std::string::npos) return false;
    key = Trim(body.substr(0, eq));
    if (key.empty()) return false;
    value = Trim(body.substr(eq + 1));
    // Quotes are removed only when the same kind opens and closes the value: 'x' gives x, while a
    // value opened by one kind and closed by the other is kept whole.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return true;
}

std::string LineEndOf(const std::vector<std::string>& lines) {
    bool anyLf = false;
    for (const std::string& line : lines) {
        // The first line ending in "\r\n" decides for the whole file; otherwise any line ending in
        // "\n" makes the file use "\n".
        if (line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0) return "\r\n";
        if (HasLineEnd(line)) anyLf = true;
    }
    return anyLf ? "\n" : "\r\n";  // a new file gets the line ends of the program's data files
}

// Stores the message only when the caller gave somewhere to put it, and returns false so callers
// can return its result directly.
bool Fail(std::string* error, const std::string& text) {
    if (error) *error = text;
    return false;
}

// Strips a byte-order mark for parsing only.
std::string ParsableBody(const std::string& line, std::size_t index) {
    std::string body = Body(line);
    if (index == 0 && body.compare(0, 3, "\xEF\xBB\xBF") == 0) body.erase(0, 3);
    return body;
}

std::string NameKey(const std::string& section, const std::string& key) {
    // A newline cannot occur in a name parsed from a line, so two different section and key pairs
    // read from the file never give the same map key.
    return ToLower(Trim(section)) + '\n' + ToLower(Trim(key));
}

// The file as it was read: its lines, its keys, and what stat said of it then.
struct Snapshot {
    bool found = false;  // stat succeeded
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    // Holds st_mtim; changed below holds st_ctim. Both are compared to the nanosecond by SameFile.
    timespec modified{};
    timespec changed{};
    std::vector<std::string> lines;  // with their line ends
    struct Entry {
        std::string section;
        std::string key;
        std::string value;
    };
    std::vector<Entry> entries;                           // in file order
    std::unordered_map<std::string, std::size_t> first;  // section + key -> first entry
    // The full message Problem reports; it is set together with why by Unreadable.
    std::optional<std::string> problem;
    std::string why;  // the reason alone, for a write that is refused

    void Unreadable(const fs::path& path, const std::string& reason);

    timespec read{};  // when the snapshot was taken

    // The file stat describes is the one read. A file changed less than a second
    // before it was read may change again within the same tick of the file system's
    // clock, with no trace in its times: such a snapshot is never trusted.
    bool SameFile(const struct stat& info) const {
        // Both times must be more than one whole second behind the read. A file modified at second
        // 100 and read at 101 differs by 1 and is reloaded on the next Get. A snapshot taken at
        // 102 or later can be kept.
        const bool settled = read.tv_sec - info.st_mtim.tv_sec > 1 && read.tv_sec - info.st_ctim.tv_sec > 1;
        return found && settled && device == info.st_dev && inode == info.st_ino && size == info.st_size &&
               modified.tv_sec == info.st_mtim.tv_sec && modified.tv_nsec == info.st_mtim.tv_nsec &&
               changed.tv_sec == info.st_ctim.tv_sec && changed.tv_nsec == info.st_ctim.tv_nsec;
    }
    void Stamp(const struct stat& info) {
        ::clock_gettime(CLOCK_REALTIME, &read);
        found = true;
        device = info.st_dev;
        inode = info.st_ino;
        size = info.st_size;
        modified = info.st_mtim;
        changed = info.st_ctim;
    }
};

// Each piece keeps its "\n" and a last line without one is kept as it is, so joining the pieces
// gives back the content. Empty content gives no lines.
std::vector<std::string> SplitLines(const std::string& content) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < content.size()) {
        const std::size_t nl = content.find('\n', start);
        const std::size_t end = nl == std::string::npos ? content.size() : nl + 1;
        lines.push_back(content.substr(start, end - start));
        start = end;
    }
    return lines;
}

void Parse(Snapshot& snapshot) {
    std::string section;
    // Keys above the first section header are skipped.
    bool inSection = false;
    for (std::size_t i = 0; i < snapshot.lines.size(); ++i) {
        const std::string body = ParsableBody(snapshot.lines[i], i);
        std::string name, key, value;
        if (ParseSection(body, name)) {
            section = name;
            inSection = true;
        } else if (inSection && ParseKey(body, key, value)) {
            // try_emplace leaves an existing index in place, so a key repeated in the file keeps
            // pointing at its earliest entry while every occurrence still goes into entries.
            snapshot.first.try_emplace(NameKey(section, key), snapshot.entries.size());
            snapshot.entries.push_back({section, key, value});
        }
    }
}

std::string ProblemText(const fs::path& path, const std::string& why) {
    return "The settings file " + Utf8ToCp1252(path.string()) + " cannot be read: " + why +
           ". The default settings are used.";
}

void Snapshot::Unreadable(const fs::path& path, const std::string& reason) {
    problem = ProblemText(path, reason);
    why = reason;
}

// Gives a reason worded to follow "cannot be read: ".
std::string KindOfSpecialFile(mode_t mode) {
    if (S_ISDIR(mode)) return "it is a folder";
    if (S_ISFIFO(mode)) return "it is a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device";
    if (S_ISSOCK(mode)) return "it is a socket";
    return "it is not a plain file";
}

// Reads the file without ever waiting on it: opened non-blocking, and only a plain
// file of a sensible size is read.
std::shared_ptr<Snapshot> Load(const fs::path& path) {
    auto snapshot = std::make_shared<Snapshot>();
    // Cleared so a failed open reports the errno it set.
    errno = 0;
    // O_NONBLOCK keeps open from waiting on a FIFO with no writer; O_NOCTTY keeps a terminal
    // device from becoming the controlling terminal.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // A missing file is no problem: the snapshot stays empty with found false, so reads give
        // their defaults and a write creates the file.
        if (errno != ENOENT) snapshot->Unreadable(path, std::strerror(errno));
        return snapshot;
    }
    // Closes the descriptor on every return below.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        snapshot->Unreadable(path, std::strerror(errno));
        return snapshot;
    }
    // Stamped before the type and size checks, so a refused file keeps its identity. It is then
    // not loaded again while it stays unchanged and settled.
    snapshot->Stamp(info);
    if (!S_ISREG(info.st_mode)) {
        snapshot->Unreadable(path, KindOfSpecialFile(info.st_mode));
        return snapshot;
    }
    // Checked on the stat size first, and again while reading, since the file can grow after
    // fstat.
    if (static_cast<std::uintmax_t>(info.st_size) > IniFile::kMaxBytes) {
        // kMaxBytes >> 20 gives the limit in whole megabytes; a limit of 1048576 bytes reads "1
        // MB".
        snapshot->Unreadable(path, "it is larger than " + std::to_string(IniFile::kMaxBytes >> 20) + " MB");
        return snapshot;
    }
    std::string content;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        // A read interrupted by a signal is retried.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            snapshot->Unreadable(path, std::strerror(errno));
            return snapshot;
        }
        if (got == 0) break;
        content.append(buffer, static_cast<std::size_t>(got));
        if (content.size() > IniFile::kMaxBytes) {
            snapshot->Unreadable(path, "it is larger than " + std::to_string(IniFile::kMaxBytes >> 20) + " MB");
            return snapshot;
        }
    }
    snapshot->lines = SplitLines(content);
    Parse(*snapshot);
    return snapshot;
}

// Every settings file read so far, by path.
class SnapshotCache {
public:
    static SnapshotCache& Instance() {
        // A function-local static, built on first use; C++ makes that first construction happen
        // once across threads.
        static SnapshotCache cache;
        return cache;
    }

    std::shared_ptr<const Snapshot> Get(const fs::path& path) {
        std::lock_guard<std::mutex> lock(mutex_);
        // A path not seen before gets an empty pointer. held is a reference into the map, so
        // assigning it replaces the cached entry.
        std::shared_ptr<Snapshot>& held = snapshots_[path.string()];
        struct stat info {};
        errno = 0;
        if (::stat(path.c_str(), &info) != 0) {
            const int error = errno;
            // Nothing there (or nothing reachable): nothing to keep either.
            held = std::make_shared<Snapshot>();
            if (error != ENOENT) held->Unreadable(path, std::strerror(error));
            return held;
        }
        // Callers get a shared_ptr, so a snapshot replaced by a later Get or Put stays alive for
        // whoever still holds it.
        if (!held || !held->SameFile(info)) held = Load(path);
        return held;
    }

    // Replaces whatever the path held, without checking the file.
    void Put(const fs::path& path, std::shared_ptr<Snapshot> snapshot) {
        std::lock_guard<std::mutex> lock(mutex_);
        snapshots_[path.string()] = std::move(snapshot);
    }

private:
    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<Snapshot>> snapshots_;
};

const Snapshot::Entry* Lookup(const Snapshot& snapshot, const std::string& section, const std::string& key) {
    // Goes through first, so a key repeated in a section yields the value of its first occurrence.
    const auto it = snapshot.first.find(NameKey(section, key));
    return it == snapshot.first.end() ? nullptr : &snapshot.entries[it->second];
}

}  // namespace

IniFile::IniFile(fs::path path) : path_(std::move(path)) {}

std::string IniFile::ReadText(const std::string& section, const std::string& key, const std::string& defaultValue,
                              std::size_t room) const {
    const auto snapshot = SnapshotCache::Instance().Get(path_);
    const Snapshot::Entry* entry = Lookup(*snapshot, section, key);
    // room 0 means no limit. Otherwise the value or the default is cut to room bytes: room 3 turns
    // "abcdef" into "abc".
    std::string result = entry != nullptr ? entry->value : defaultValue;
    if (room > 0 && result.size() > room) result.resize(room);
    return result;
}

bool IniFile::HasKey(const std::string& section, const std::string& key) const {
    return Lookup(*SnapshotCache::Instance().Get(path_), section, key) != nullptr;
}

int IniFile::ReadInt(const std::string& section, const std::string& key, int defaultValue) const {
    const auto snapshot = SnapshotCache::Instance().Get(path_);
    const Snapshot::Entry* entry = Lookup(*snapshot, section, key);
    if (entry == nullptr) return defaultValue;
    const std::string t = Trim(entry->value);
    // Takes an optional sign and then digits, ignoring what follows them: "42px" reads 42, while
    // "x", "-" or "" give the default.
    std::size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) negative = t[i++] == '-';
    if (i >= t.size() || t[i] < '0' || t[i] > '9') return defaultValue;
    long long n = 0;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
        n = n * 10 + (t[i] - '0');
        // Capping n at INT_MAX + 1 while reading stops overflow on long digit strings and still
        // reaches INT_MIN after negation. "-99999999999" gives INT_MIN and "99999999999" gives
        // INT_MAX.
        if (n > static_cast<long long>(INT_MAX) + 1) n = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) n = -n;
    if (n > INT_MAX) n = INT_MAX;
    if (n < INT_MIN) n = INT_MIN;
    return static_cast<int>(n);
}

// Goes through the cache, so the answer follows the file as it is now.
std::optional<std::string> IniFile::Problem() const { return SnapshotCache::Instance().Get(path_)->problem; }

bool IniFile::WriteText(const std::string& section, const std::string& key, const std::string& value,
                        std::string* error) {
    const auto hasBreak = [](const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; };
    // A section name holding "]" or a line break would be written as a header that parses back
    // differently.
    if (Trim(section).empty() || hasBreak(section) || section.find(']') != std::string::npos)
        return Fail(error, "Invalid section name \"" + section + "\"");
    const std::string k = Trim(key);
    // A key holding "=", starting with "[" or a comment sign, or holding a break could not be read
    // back as that key.
    if (k.empty() || hasBreak(key) || key.find('=') != std::string::npos || k[0] == '[' || IsComment(k))
        return Fail(error, "Invalid key name \"" + key + "\"");
    if (hasBreak(value)) return Fail(error, "A settings value cannot hold a line break");

    const auto snapshot = SnapshotCache::Instance().Get(path_);
    // The file that cannot be read is not replaced either: say so, not that defaults are used.
    if (snapshot->problem) return Fail(error, "Cannot write " + Utf8ToCp1252(path_.string()) + ": " + snapshot->why);
    // Edits a copy, so the cached snapshot, which other readers may hold, is never changed.
    std::vector<std::string> lines = snapshot->lines;
    const std::string nl = LineEndOf(lines);

    // The first section of that name receives a new key, after its last key.
    constexpr std::size_t kNone = std::string::npos;
    // firstHeader is the first header of that name, currentHeader the latest header seen, and
    // lastKeyOfFirst the last key under firstHeader. keyLine is the first line holding the key.
    std::size_t firstHeader = kNone, currentHeader = kNone, lastKeyOfFirst = kNone, keyLine = kNone;
    bool inSection = false;
    // The loop stops at the first matching key in any section of that name, the same entry Lookup
    // reads, so the value written is the one read back.
    for (std::size_t i = 0; i < lines.size() && keyLine == kNone; ++i) {
        const std::string body = ParsableBody(lines[i], i);
        std::string name, lineKey, lineValue;
        if (ParseSection(body, name)) {
            inSection = SameName(name, section);
            currentHeader = i;
            if (inSection && firstHeader == kNone) firstHeader = i;
        } else if (inSection && ParseKey(body, lineKey, lineValue)) {
            if (SameName(lineKey, key)) keyLine = i;
            // Keys under a later header of the same name do not move the insertion point.
            if (currentHeader == firstHeader) lastKeyOfFirst = i;
        }
    }
    if (keyLine != kNone) {
        // Keep the key's own spelling and spacing; replace what follows "=".
        const std::string body = Body(lines[keyLine]);
        // The same first "=" ParseKey splits at. Blanks after it are kept, so "rate = 5" becomes
        // "rate = 7".
        std::size_t valueStart = body.find('=') + 1;
        while (valueStart < body.size() && (body[valueStart] == ' ' || body[valueStart] == '\t')) ++valueStart;
        // The tail past the body is the line's own line end, put back unchanged.
        lines[keyLine] = body.substr(0, valueStart) + value + lines[keyLine].substr(body.size());
    } else if (firstHeader != kNone) {
        // A section with no keys yet gets the new key directly below its header.
        const std::size_t after = lastKeyOfFirst == kNone ? firstHeader : lastKeyOfFirst;
        // A last line with no line end gets one, so the new line does not join it.
        if (!HasLineEnd(lines[after])) lines[after] += nl;
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(after) + 1, k + "=" + value + nl);
    } else {
        // No section of that name exists, so a header and the key are added at the end of the
        // file.
        if (!lines.empty() && !HasLineEnd(lines.back())) lines.back() += nl;
        lines.push_back("[" + Trim(section) + "]" + nl);
        lines.push_back(k + "=" + value + nl);
    }
    std::string content;
    for (const std::string& line : lines) content += line;

    // Missing folders are created only when the file was not found.
    if (!snapshot->found) {
        const fs::path folder = path_.parent_path();
        std::error_code ec;
        if (!folder.empty() && !fs::exists(folder, ec)) {
            fs::create_directories(folder, ec);
            if (ec) return Fail(error, "Cannot create " + Utf8ToCp1252(folder.string()) + ": " + ec.message());
        }
    }
    SafeOutput output;
    // The three steps run in order and stop at the first that returns false; the message comes
    // from Error.
    if (!output.Open(path_) || !output.Write(content) || !output.Commit()) {
        return Fail(error, "Cannot write " + Utf8ToCp1252(path_.string()) + ": " + Utf8ToCp1252(output.Error()));
    }
    // What was written is what the file now holds: no need to read it again.
    auto written = std::make_shared<Snapshot>();
    struct stat info {};
    // If this stat fails the snapshot stays unstamped with found false, so the next Get loads the
    // file.
    if (::stat(path_.c_str(), &info) == 0) written->Stamp(info);
    written->lines = SplitLines(content);
    Parse(*written);
    SnapshotCache::Instance().Put(path_, std::move(written));
    return true;
}

std::vector<std::pair<std::string, std::string>> IniFile::Section(const std::string& section) const {
    std::vector<std::pair<std::string, std::string>> pairs;
    const auto snapshot = SnapshotCache::Instance().Get(path_);
    // Returns the keys of every section of that name in file order, repeats included.
    for (const Snapshot::Entry& entry : snapshot->entries) {
        if (SameName(entry.section, section)) pairs.emplace_back(entry.key, entry.value);
    }
    return pairs;
}

std::vector<std::string> IniFile::SectionNames() const {
    std::vector<std::string> names;
    const auto snapshot = SnapshotCache::Instance().Get(path_);
    // Scans lines rather than entries, so a section with no keys is listed too. A name met again
    // in another case is skipped, and its first spelling is kept.
    for (std::size_t i = 0; i < snapshot->lines.size(); ++i) {
        std::string name;
        if (!ParseSection(ParsableBody(snapshot->lines[i], i), name)) continue;
        bool known = false;
        for (const std::string& n : names) known = known || SameName(n, name);
        if (!known) names.push_back(name);
    }
    return names;
}

}  // namespace kaltor

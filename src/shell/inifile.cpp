#include "shell/inifile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <system_error>

#include "shell/numbers.h"

namespace kaltor {

namespace fs = std::filesystem;

namespace {

// A line of the file without its line end ("\r\n", "\n" or nothing on the last line).
std::string Body(const std::string& line) {
    std::size_t end = line.size();
    if (end > 0 && line[end - 1] == '\n') --end;
    if (end > 0 && line[end - 1] == '\r') --end;
    return line.substr(0, end);
}

bool HasLineEnd(const std::string& line) { return !line.empty() && line.back() == '\n'; }

bool SameName(const std::string& a, const std::string& b) { return ToLower(Trim(a)) == ToLower(Trim(b)); }

bool IsComment(const std::string& trimmed) {
    return !trimmed.empty() && (trimmed[0] == ';' || trimmed[0] == '#');
}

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
    if (t.empty() || IsComment(t) || t[0] == '[') return false;
    const std::size_t eq = body.find('=');
    if (eq == std::string::npos) return false;
    key = Trim(body.substr(0, eq));
    if (key.empty()) return false;
    value = Trim(body.substr(eq + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return true;
}

std::string LineEndOf(const std::vector<std::string>& lines) {
    bool anyLf = false;
    for (const std::string& line : lines) {
        if (line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0) return "\r\n";
        if (HasLineEnd(line)) anyLf = true;
    }
    return anyLf ? "\n" : "\r\n";  // a new file gets the line ends of the program's data files
}

bool Fail(std::string* error, const std::string& text) {
    if (error) *error = text;
    return false;
}

// Writes content to a new file beside target and renames it over target.
bool ReplaceFile(const fs::path& target, const std::string& content, std::string* error) {
    std::error_code ec;
    fs::path dir = target.parent_path();
    if (!dir.empty()) {
        fs::create_directories(dir, ec);
        if (ec) return Fail(error, "Cannot create " + dir.string() + ": " + ec.message());
    }
    std::random_device seed;
    std::mt19937_64 random(seed());
    fs::path temp;
    std::FILE* file = nullptr;
    for (int attempt = 0; attempt < 16 && !file; ++attempt) {
        std::ostringstream name;
        name << target.filename().string() << ".tmp" << std::hex << (random() & 0xFFFFFFFFu);
        temp = dir / name.str();
        errno = 0;
        file = std::fopen(temp.c_str(), "wbx");
        if (!file && errno != EEXIST) break;
    }
    if (!file) {
        const int code = errno;
        return Fail(error, "Cannot create " + temp.string() + ": " + std::strerror(code));
    }
    bool ok = std::fwrite(content.data(), 1, content.size(), file) == content.size();
    ok = std::fflush(file) == 0 && ok;
    const int writeErrno = errno;
    ok = std::fclose(file) == 0 && ok;
    if (!ok) {
        fs::remove(temp, ec);
        return Fail(error, "Cannot write " + temp.string() + ": " + std::strerror(writeErrno));
    }
    const fs::file_status old = fs::status(target, ec);
    if (!ec && fs::exists(old)) fs::permissions(temp, old.permissions(), ec);
    fs::rename(temp, target, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        return Fail(error, "Cannot replace " + target.string() + ": " + ec.message());
    }
    return true;
}

}  // namespace

IniFile::IniFile(fs::path path) : path_(std::move(path)) {}

std::vector<std::string> IniFile::ReadLines() const {
    std::vector<std::string> lines;
    std::ifstream in(path_, std::ios::binary);
    if (!in) return lines;
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t nl = content.find('\n', start);
        std::size_t end = nl == std::string::npos ? content.size() : nl + 1;
        lines.push_back(content.substr(start, end - start));
        start = end;
    }
    return lines;
}

namespace {

// Strips a byte-order mark for parsing only.
std::string ParsableBody(const std::string& line, std::size_t index) {
    std::string body = Body(line);
    if (index == 0 && body.compare(0, 3, "\xEF\xBB\xBF") == 0) body.erase(0, 3);
    return body;
}

}  // namespace

namespace {

// The value of the first such key in any section of that name.
std::optional<std::string> Lookup(const IniFile& file, const std::string& section, const std::string& key) {
    for (const auto& [k, v] : file.Section(section)) {
        if (SameName(k, key)) return v;
    }
    return std::nullopt;
}

}  // namespace

std::string IniFile::ReadText(const std::string& section, const std::string& key, const std::string& defaultValue,
                              std::size_t room) const {
    std::string result = Lookup(*this, section, key).value_or(defaultValue);
    if (room > 0 && result.size() > room) result.resize(room);
    return result;
}

bool IniFile::HasKey(const std::string& section, const std::string& key) const {
    return Lookup(*this, section, key).has_value();
}

int IniFile::ReadInt(const std::string& section, const std::string& key, int defaultValue) const {
    const std::optional<std::string> found = Lookup(*this, section, key);
    if (!found) return defaultValue;
    const std::string t = Trim(*found);
    std::size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) negative = t[i++] == '-';
    if (i >= t.size() || t[i] < '0' || t[i] > '9') return defaultValue;
    long long n = 0;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
        n = n * 10 + (t[i] - '0');
        if (n > static_cast<long long>(INT_MAX) + 1) n = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) n = -n;
    if (n > INT_MAX) n = INT_MAX;
    if (n < INT_MIN) n = INT_MIN;
    return static_cast<int>(n);
}

bool IniFile::WriteText(const std::string& section, const std::string& key, const std::string& value,
                        std::string* error) {
    const auto hasBreak = [](const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; };
    if (Trim(section).empty() || hasBreak(section) || section.find(']') != std::string::npos)
        return Fail(error, "Invalid section name \"" + section + "\"");
    const std::string k = Trim(key);
    if (k.empty() || hasBreak(key) || key.find('=') != std::string::npos || k[0] == '[' || IsComment(k))
        return Fail(error, "Invalid key name \"" + key + "\"");
    if (hasBreak(value)) return Fail(error, "A settings value cannot hold a line break");

    std::error_code ec;
    fs::path target = path_;
    if (fs::is_symlink(target, ec)) {
        fs::path resolved = fs::weakly_canonical(target, ec);
        if (!ec) target = resolved;
    }
    std::vector<std::string> lines;
    if (fs::exists(target, ec)) {
        std::ifstream probe(target, std::ios::binary);
        if (!probe || fs::is_directory(target, ec)) return Fail(error, "Cannot read " + target.string());
        lines = IniFile(target).ReadLines();
    }
    const std::string nl = LineEndOf(lines);

    // The first section of that name receives a new key, after its last key.
    constexpr std::size_t kNone = std::string::npos;
    std::size_t firstHeader = kNone, currentHeader = kNone, lastKeyOfFirst = kNone, keyLine = kNone;
    bool inSection = false;
    for (std::size_t i = 0; i < lines.size() && keyLine == kNone; ++i) {
        const std::string body = ParsableBody(lines[i], i);
        std::string name, lineKey, lineValue;
        if (ParseSection(body, name)) {
            inSection = SameName(name, section);
            currentHeader = i;
            if (inSection && firstHeader == kNone) firstHeader = i;
        } else if (inSection && ParseKey(body, lineKey, lineValue)) {
            if (SameName(lineKey, key)) keyLine = i;
            if (currentHeader == firstHeader) lastKeyOfFirst = i;
        }
    }
    if (keyLine != kNone) {
        // Keep the key's own spelling and spacing; replace what follows "=".
        const std::string body = Body(lines[keyLine]);
        std::size_t valueStart = body.find('=') + 1;
        while (valueStart < body.size() && (body[valueStart] == ' ' || body[valueStart] == '\t')) ++valueStart;
        lines[keyLine] = body.substr(0, valueStart) + value + lines[keyLine].substr(body.size());
    } else if (firstHeader != kNone) {
        const std::size_t after = lastKeyOfFirst == kNone ? firstHeader : lastKeyOfFirst;
        if (!HasLineEnd(lines[after])) lines[after] += nl;
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(after) + 1, k + "=" + value + nl);
    } else {
        if (!lines.empty() && !HasLineEnd(lines.back())) lines.back() += nl;
        lines.push_back("[" + Trim(section) + "]" + nl);
        lines.push_back(k + "=" + value + nl);
    }
    std::string content;
    for (const std::string& line : lines) content += line;
    return ReplaceFile(target, content, error);
}

std::vector<std::pair<std::string, std::string>> IniFile::Section(const std::string& section) const {
    std::vector<std::pair<std::string, std::string>> pairs;
    bool inSection = false;
    const std::vector<std::string> lines = ReadLines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string body = ParsableBody(lines[i], i);
        std::string name, k, v;
        if (ParseSection(body, name)) {
            inSection = SameName(name, section);
        } else if (inSection && ParseKey(body, k, v)) {
            pairs.emplace_back(k, v);
        }
    }
    return pairs;
}

std::vector<std::string> IniFile::SectionNames() const {
    std::vector<std::string> names;
    const std::vector<std::string> lines = ReadLines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string name;
        if (!ParseSection(ParsableBody(lines[i], i), name)) continue;
        bool known = false;
        for (const std::string& n : names) known = known || SameName(n, name);
        if (!known) names.push_back(name);
    }
    return names;
}

}  // namespace kaltor

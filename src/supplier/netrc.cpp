/*
 * Finds a login and password for a host in text of the netrc format, and decides whether the
 * password file on disk may be read at all. Text flows from Tokens to Entries to FindNetrcLogin.
 * LookUpPassword first lets CheckPasswordFile judge the file's kind and permissions, then caps its
 * size, reads it whole and hands the text to FindNetrcLogin. PasswordFileProblem turns a refused
 * state into the message for the user.
 */
#include "supplier/netrc.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

namespace kaltor {

namespace fs = std::filesystem;

namespace {

// Files larger than this, 1 MiB, are reported as Unreadable before any reading.
constexpr std::uintmax_t kMostBytes = 1 << 20;  // a password file is a few lines

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Splits into tokens; the body of a "macdef" (up to an empty line) is skipped.
std::vector<std::string> Tokens(const std::string& text) {
    // A token is either a run of non-blank characters or a double-quoted text in which a backslash
    // takes the next character literally; an unclosed quote runs to the end. After "macdef", its
    // name and body are skipped up to the first blank line (LF LF or CRLF CRLF), and the scan
    // resumes there.
    std::vector<std::string> tokens;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        while (i < n && IsSpace(text[i])) ++i;
        if (i >= n) break;
        std::string token;
        if (text[i] == '"') {
            ++i;
            while (i < n && text[i] != '"') {
                // So a quoted a\"b yields a"b, while a backslash as the very last character of the
                // text is kept as it is.
                if (text[i] == '\\' && i + 1 < n) ++i;
                token += text[i++];
            }
            if (i < n) ++i;
        } else {
            while (i < n && !IsSpace(text[i])) token += text[i++];
        }
        if (token == "macdef") {
            const std::size_t end = text.find("\n\n", i);
            const std::size_t endCrlf = text.find("\r\n\r\n", i);
            i = std::min(end == std::string::npos ? n : end, endCrlf == std::string::npos ? n : endCrlf);
            continue;
        }
        tokens.push_back(token);
    }
    return tokens;
}

struct Entry {
    bool isDefault = false;
    std::string machine;
    NetrcLogin login;
};

// Each "machine NAME" or "default" opens an entry, and the "login" and "password" tokens after it
// fill the latest one. Tokens before the first entry are ignored, and "account" takes its value
// along unused. A keyword that is the last token has no value and is dropped. A repeated "login"
// in one entry keeps the last one.
std::vector<Entry> Entries(const std::string& text) {
    std::vector<Entry> entries;
    const std::vector<std::string> tokens = Tokens(text);
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const std::string& t = tokens[i];
        const bool hasValue = i + 1 < tokens.size();
        if (t == "machine" && hasValue) {
            entries.push_back({false, tokens[++i], {}});
        } else if (t == "default") {
            entries.push_back({true, {}, {}});
        } else if (entries.empty()) {
            continue;
        } else if (t == "login" && hasValue) {
            entries.back().login.login = tokens[++i];
        } else if (t == "password" && hasValue) {
            entries.back().login.password = tokens[++i];
        } else if (t == "account" && hasValue) {
            ++i;
        }
    }
    return entries;
}

// ASCII case-insensitive equality, so "Mail.Host" matches "mail.host". The lengths must match, and
// there is no trimming.
bool SameHost(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

// Uses two passes so that a matching machine entry anywhere in the file wins over a default entry
// placed before it. Within a pass the first match in file order is taken. An empty login accepts
// any entry, including one with no login.
std::optional<NetrcLogin> FindNetrcLogin(const std::string& text, const std::string& host, const std::string& login) {
    const std::vector<Entry> entries = Entries(text);
    const auto fits = [&login](const Entry& e) { return login.empty() || e.login.login == login; };
    for (const Entry& e : entries)
        if (!e.isDefault && SameHost(e.machine, host) && fits(e)) return e.login;
    for (const Entry& e : entries)
        if (e.isDefault && fits(e)) return e.login;
    return std::nullopt;
}

// Example: settings/app.ini gives settings/netrc.
fs::path PasswordFileFor(const fs::path& settingsPath) { return settingsPath.parent_path() / "netrc"; }

// fs::status follows links, so the target's kind and permissions count. Any group or other bit,
// even write or execute alone, counts as readable by others. A directory or other non-regular file
// is Unreadable, and a status error is treated as Missing.
PasswordFileState CheckPasswordFile(const fs::path& path) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec || !fs::exists(status)) return PasswordFileState::Missing;
    if (!fs::is_regular_file(status)) return PasswordFileState::Unreadable;
    const fs::perms others = fs::perms::group_all | fs::perms::others_all;
    if ((status.permissions() & others) != fs::perms::none) return PasswordFileState::ReadableByOthers;
    return PasswordFileState::Private;
}

PasswordLookup LookUpPassword(const fs::path& path, const std::string& host, const std::string& login) {
    PasswordLookup lookup;
    lookup.state = CheckPasswordFile(path);
    // Only a Private file is opened; every other state is returned with no login.
    if (lookup.state != PasswordFileState::Private) return lookup;
    std::error_code ec;
    // On failure file_size sets ec, which is tested too, so the file is refused both when it is
    // too large and when its size cannot be read.
    if (fs::file_size(path, ec) > kMostBytes || ec) {
        lookup.state = PasswordFileState::Unreadable;
        return lookup;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        lookup.state = PasswordFileState::Unreadable;
        return lookup;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // login stays empty when no entry matches while state remains Private, so callers can tell an
    // absent entry from a file that cannot be used.
    lookup.login = FindNetrcLogin(text.str(), host, login);
    return lookup;
}

// Missing and Private give empty text, so a caller can show the result only when it is not empty.
std::string PasswordFileProblem(const fs::path& path, PasswordFileState state) {
    switch (state) {
    case PasswordFileState::ReadableByOthers:
        return "The password file " + path.string() + " can be read by other users, so it was not used." +
               "\nMake it private (chmod 600 " + path.string() + ") and try again.";
    case PasswordFileState::Unreadable:
        return "The password file " + path.string() + " cannot be read.";
    case PasswordFileState::Missing:
    case PasswordFileState::Private:
        break;
    }
    return {};
}

}  // namespace kaltor

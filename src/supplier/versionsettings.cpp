/*
 * Reads, checks and writes the VersionCheck section, turns it into a VersionSource, and builds the
 * version file's URL. VersionSourceOf is lenient with the timeout, clamping it or using the
 * default. It refuses a bad server, port, account or folder at the first problem and records the
 * key concerned. CheckVersionSettings adds a strict timeout check for the set-up window.
 * VersionFileUrl builds the URL the fetch uses from a source's scheme, host, port and folder.
 */
#include "supplier/versionsettings.h"

#include <algorithm>
#include <optional>

#include "shell/numbers.h"
#include "supplier/emailsettings.h"
#include "supplier/versionfile.h"

namespace kaltor {

namespace {

constexpr std::size_t kRoom = 255;
constexpr int kDefaultTimeout = 10;
// The same 2 to 60 range is used for clamping in VersionSourceOf and for refusing in
// CheckVersionSettings.
constexpr int kShortestTimeout = 2;
constexpr int kLongestTimeout = 60;

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Bytes below 0x20 and DEL count as control characters; bytes from 0x80 up do not, so UTF-8 text
// passes.
bool HasControl(const std::string& text) {
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F) return true;
    return false;
}

// The whole number the text starts with (a sign allowed), as the settings file's numbers
// are read; nothing when it starts with none.
std::optional<long long> LeadingWholeNumber(const std::string& text) {
    std::size_t i = 0;
    bool negative = false;
    // One sign at most: "+5" gives 5, "-3" gives -3, and "--3" gives nothing.
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    if (i >= text.size() || text[i] < '0' || text[i] > '9') return std::nullopt;
    long long n = 0;
    // The value stops growing at 2^40, so a long string of digits cannot overflow;
    // "99999999999999" gives 1099511627776, which the port check refuses and the timeout clamps to
    // 60.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) n = std::min(n * 10 + (text[i] - '0'), 1LL << 40);
    // Text after the digits is ignored, so "15s" gives 15; the port check and the strict timeout
    // check refuse it by comparing the number back with the text.
    return negative ? -n : n;
}

std::string PathEncoded(const std::string& segment) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : segment) {
        // Letters, digits and "-._~" are kept and every other byte becomes %XX with capital hex
        // digits: a space becomes "%20", and the UTF-8 "é" becomes "%C3%A9".
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '.' ||
            c == '_' || c == '~')
            out += static_cast<char>(c);
        else
            out += {'%', kDigits[c >> 4], kDigits[c & 0x0F]};
    }
    return out;
}

}  // namespace

VersionSettings ReadVersionSettings(const IniFile& settings) {
    // Every key is trimmed, and a missing key reads as empty.
    const auto read = [&settings](const char* key) { return Trim(settings.ReadText(kVersionSection, key, "", kRoom)); };
    // These are in the order of VersionSettings' fields, which the braces fill in turn.
    return {read("Server"),  read("Port"),       read("Account"), read("Folder"),
            read("Timeout"), read("KnownHosts"), read("CaFile")};
}

VersionSource VersionSourceOf(const VersionSettings& settings) {
    VersionSource source;
    const std::string& server = settings.server;
    source.account = settings.account;
    source.folder = settings.folder;
    source.knownHosts = settings.knownHosts;
    source.caFile = settings.caFile;
    const std::optional<long long> timeout = LeadingWholeNumber(settings.timeout);
    // "1" gives 2, "300" gives 60, and blank or "abc" gives the default of 10.
    source.timeoutSeconds = timeout
                                ? static_cast<int>(std::clamp<long long>(*timeout, kShortestTimeout, kLongestTimeout))
                                : kDefaultTimeout;
    // Returns a copy of the source with the problem set; the fields filled in so far stay in it.
    const auto refuse = [&source](VersionKey key, std::string text) {
        source.problemKey = key;
        source.problem = std::move(text);
        return source;
    };

    if (server.empty()) {
        source.noServer = true;
        // noServer tells a section with no server at all apart from a server that is malformed.
        return refuse(VersionKey::Server,
                      "No version server has been set up: the Server key of the [VersionCheck] "
                      "section of the settings file names it.");
    }
    const std::size_t mark = server.find("://");
    const std::string scheme = mark == std::string::npos ? std::string() : Lower(server.substr(0, mark));
    if (scheme == "ftp") {
        source.scheme = TransferScheme::Ftp;
    } else if (scheme == "ftps") {
        source.scheme = TransferScheme::Ftps;
    } else if (scheme == "sftp") {
        source.scheme = TransferScheme::Sftp;
    } else {
        return refuse(VersionKey::Server,
                      "The version server " + server + " must start with ftp://, ftps:// or sftp://.");
    }
    // The branch above returned whenever "://" was absent, so mark is a real position here.
    source.host = server.substr(mark + 3);
    if (!source.host.empty() && source.host.back() == '/') source.host.pop_back();
    if (!IsPlainHostName(source.host))
        return refuse(VersionKey::Server, "The version server " + server + " must be a scheme and a host name only.");
    // FTPS shares FTP's default port 21; only SFTP defaults to 22.
    source.port = source.scheme == TransferScheme::Sftp ? 22 : 21;
    if (!settings.port.empty()) {
        const std::optional<long long> n = LeadingWholeNumber(settings.port);
        // The number must read back exactly as the text, so "021", "+21" and "21x" are refused
        // along with 0 and 65536.
        if (!n || *n < 1 || *n > 65535 || std::to_string(*n) != settings.port)
            return refuse(VersionKey::Port, "The Port of the version server must be a number from 1 to 65535.");
        source.port = static_cast<int>(*n);
    }
    // The account is refused if it has a control character or any of ":", "@" or "/".
    if (HasControl(source.account) || source.account.find_first_of(":@/") != std::string::npos)
        return refuse(VersionKey::Account,
                      "The Account of the version server cannot contain control characters, \":\", \"@\" or \"/\".");
    if (HasControl(source.folder))
        return refuse(VersionKey::Folder, "The Folder of the version server cannot contain control characters.");
    return source;
}

VersionSource ReadVersionSource(const IniFile& settings) { return VersionSourceOf(ReadVersionSettings(settings)); }

VersionSource CheckVersionSettings(const VersionSettings& settings) {
    VersionSource source = VersionSourceOf(settings);
    // The strict check runs only when nothing else was refused and a timeout is given; a blank
    // timeout stands for the default.
    if (!source.problem.empty() || settings.timeout.empty()) return source;
    const std::optional<long long> timeout = LeadingWholeNumber(settings.timeout);
    // "1" and "15s", which VersionSourceOf clamps or reads as numbers, are refused here.
    if (!timeout || *timeout < kShortestTimeout || *timeout > kLongestTimeout ||
        std::to_string(*timeout) != settings.timeout) {
        source.problemKey = VersionKey::Timeout;
        source.problem = "The Timeout of the version server must be a whole number of seconds from " +
                         std::to_string(kShortestTimeout) + " to " + std::to_string(kLongestTimeout) + ".";
    }
    return source;
}

bool WriteVersionSettings(IniFile& settings, const VersionSettings& values, std::string* error) {
    // The && stops at the first failed write: later keys are left as they were, and error holds
    // the reason for that write.
    return settings.WriteText(kVersionSection, "Server", Trim(values.server), error) &&
           settings.WriteText(kVersionSection, "Port", Trim(values.port), error) &&
           settings.WriteText(kVersionSection, "Account", Trim(values.account), error) &&
           settings.WriteText(kVersionSection, "Folder", Trim(values.folder), error) &&
           settings.WriteText(kVersionSection, "Timeout", Trim(values.timeout), error) &&
           settings.WriteText(kVersionSection, "KnownHosts", Trim(values.knownHosts), error) &&
           settings.WriteText(kVersionSection, "CaFile", Trim(values.caFile), error);
}

std::string VersionFileUrl(const VersionSource& source) {
    // FTPS asks for TLS on the FTP port (AUTH TLS): the transport is told so, and the URL stays ftp.
    const char* scheme = source.scheme == TransferScheme::Sftp ? "sftp" : "ftp";
    std::string url = std::string(scheme) + "://" + source.host + ":" + std::to_string(source.port) + "/";
    std::string folder = source.folder;
    // An absolute folder keeps its leading "/": FTP then starts from the root
    // ("%2F"), SFTP paths are absolute anyway.
    if (!folder.empty() && folder.front() == '/') {
        if (source.scheme != TransferScheme::Sftp) url += "%2F";
        folder.erase(0, 1);
    } else if (source.scheme == TransferScheme::Sftp) {
        url += "~/";
    }
    std::size_t start = 0;
    while (start < folder.size()) {
        std::size_t end = folder.find('/', start);
        if (end == std::string::npos) end = folder.size();
        const std::string segment = folder.substr(start, end - start);
        // Empty segments from doubled or trailing slashes are dropped, so "a//b/" gives "a/b/".
        if (!segment.empty()) url += PathEncoded(segment) + "/";
        start = end + 1;
    }
    return url + kVersionFileName;
}

}  // namespace kaltor

#include "supplier/versionsettings.h"

#include <algorithm>

#include "shell/numbers.h"
#include "supplier/emailsettings.h"
#include "supplier/versionfile.h"

namespace kaltor {

namespace {

constexpr std::size_t kRoom = 255;
constexpr int kDefaultTimeout = 10;
constexpr int kShortestTimeout = 2;
constexpr int kLongestTimeout = 60;

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

bool HasControl(const std::string& text) {
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F) return true;
    return false;
}

std::string PathEncoded(const std::string& segment) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : segment) {
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '.' ||
            c == '_' || c == '~')
            out += static_cast<char>(c);
        else
            out += {'%', kDigits[c >> 4], kDigits[c & 0x0F]};
    }
    return out;
}

}  // namespace

VersionSource ReadVersionSource(const IniFile& settings) {
    VersionSource source;
    const auto read = [&settings](const char* key) { return Trim(settings.ReadText(kVersionSection, key, "", kRoom)); };
    const std::string server = read("Server");
    source.account = read("Account");
    source.folder = read("Folder");
    source.knownHosts = read("KnownHosts");
    source.timeoutSeconds =
        std::clamp(settings.ReadInt(kVersionSection, "Timeout", kDefaultTimeout), kShortestTimeout, kLongestTimeout);

    if (server.empty()) {
        source.problem = "No version server has been set up: the Server key of the [VersionCheck] section "
                         "of the settings file names it.";
        return source;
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
        source.problem = "The version server " + server + " must start with ftp://, ftps:// or sftp://.";
        return source;
    }
    source.host = server.substr(mark + 3);
    if (!source.host.empty() && source.host.back() == '/') source.host.pop_back();
    if (!IsPlainHostName(source.host)) {
        source.problem = "The version server " + server + " must be a scheme and a host name only.";
        return source;
    }
    source.port = source.scheme == TransferScheme::Sftp ? 22 : 21;
    const std::string port = read("Port");
    if (!port.empty()) {
        const int n = settings.ReadInt(kVersionSection, "Port", 0);
        if (n < 1 || n > 65535 || std::to_string(n) != port) {
            source.problem = "The Port of the version server must be a number from 1 to 65535.";
            return source;
        }
        source.port = n;
    }
    if (HasControl(source.account) || source.account.find_first_of(":@/") != std::string::npos) {
        source.problem = "The Account of the version server cannot contain control characters, \":\", \"@\" or \"/\".";
        return source;
    }
    if (HasControl(source.folder)) {
        source.problem = "The Folder of the version server cannot contain control characters.";
        return source;
    }
    return source;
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
        if (!segment.empty()) url += PathEncoded(segment) + "/";
        start = end + 1;
    }
    return url + kVersionFileName;
}

}  // namespace kaltor

/*
 * Builds the fetch request for the version file, reads the password for a named account from the
 * password file, fetches the file, and compares the version it lists for this product with the
 * installed one. CheckVersion stops before any contact when the source or the password file has a
 * problem. Each problem becomes a Failed check whose message is for the window and whose cause is
 * the log line. A fetched file ends as Current, Different or Unlisted.
 */
#include "supplier/versioncheck.h"

#include <algorithm>
#include <optional>

#include "supplier/netrc.h"
#include "supplier/versionfile.h"

namespace kaltor {

namespace {

// The connect timeout is capped while the total keeps the setting: a timeout of 30 gives 5 and 30,
// and a timeout of 2 gives 2 and 2.
constexpr int kLongestConnectSeconds = 5;

// Folds only ASCII capitals, so "FTP" matches "ftp"; any other byte is compared as it is.
bool SameLetters(const std::string& text, const char* lower) {
    std::string folded = text;
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return folded == lower;
}

VersionCheck Failed(std::string message, std::string cause = {}) {
    VersionCheck check;
    check.status = VersionCheckStatus::Failed;
    // The cause is taken before message is moved on the next line; swapping the two lines would
    // copy an emptied string into cause when none was given.
    check.cause = cause.empty() ? message : std::move(cause);
    check.message = std::move(message);
    return check;
}

}  // namespace

bool IsAnonymousAccount(TransferScheme scheme, const std::string& account) {
    if (account.empty()) return true;
    // An empty account is anonymous for every scheme, but a named SFTP account never is; for FTP
    // and FTPS, "Anonymous" or "FTP" in any case counts as anonymous.
    return scheme != TransferScheme::Sftp && (SameLetters(account, "anonymous") || SameLetters(account, "ftp"));
}

FetchRequest VersionFetchRequest(const VersionSource& source, const std::filesystem::path& passwordFile,
                                 std::string* problem) {
    FetchRequest request;
    request.scheme = source.scheme;
    request.url = VersionFileUrl(source);
    request.username = source.account;
    request.knownHosts = source.knownHosts;
    request.caFile = source.caFile;
    request.connectTimeoutSeconds = std::min(kLongestConnectSeconds, source.timeoutSeconds);
    request.totalTimeoutSeconds = source.timeoutSeconds;
    if (!IsAnonymousAccount(source.scheme, source.account)) {
        request.namedAccount = true;
        const PasswordLookup lookup = LookUpPassword(passwordFile, source.host, source.account);
        // Only these two states stop here, and the request comes back without a password; in any
        // other state the password is set just when a login was found.
        if (lookup.state == PasswordFileState::ReadableByOthers || lookup.state == PasswordFileState::Unreadable) {
            if (problem) *problem = PasswordFileProblem(passwordFile, lookup.state);
            return request;
        }
        if (lookup.login) request.password = lookup.login->password;
    }
    return request;
}

VersionCheck CheckVersion(FileFetcher& fetcher, const VersionSource& source, const std::filesystem::path& passwordFile,
                          const std::string& installedVersion, const std::string& dataFileExtension) {
    // A settings problem has no separate cause, so the message and the cause are the same text.
    if (!source.problem.empty()) return Failed(source.problem);
    std::string problem;
    const FetchRequest request = VersionFetchRequest(source, passwordFile, &problem);
    if (!problem.empty()) return Failed(problem);

    const FetchResult fetched = fetcher.Fetch(request);
    if (!fetched.ok) {
        // TooLarge and Unreachable both fall through to the connection message below.
        if (fetched.failure == FetchFailure::NoEncryption)
            return Failed("The version server " + source.host +
                          " does not offer an encrypted connection, so your password was not sent.");
        // The window gets the short text and the cause gets host, port and the transport's detail:
        // host "srv", port 21 and detail "timed out" give "...version server srv on port 21: timed
        // out".
        return Failed("Unable to establish connection.", "Unable to establish connection to the version server " +
                                                             source.host + " on port " + std::to_string(source.port) +
                                                             (fetched.detail.empty() ? "." : ": " + fetched.detail));
    }

    VersionCheck check;
    check.code = ProductCode(dataFileExtension);
    // Extension "DKL" gives code "KL", and content "KL(16.00)CG(3.10)" then lists "16.00".
    const std::optional<std::string> listed = ListedVersion(FirstVersionField(fetched.content), check.code);
    if (!listed) {
        check.status = VersionCheckStatus::Unlisted;
        check.message = UnlistedVersionMessage(check.code);
        check.cause = check.message;
        return check;
    }
    check.listed = *listed;
    // The comparison ignores surrounding blanks and case, so " 16.00a" and "16.00A" are the same
    // version.
    check.status = SameVersion(installedVersion, *listed) ? VersionCheckStatus::Current : VersionCheckStatus::Different;
    return check;
}

}  // namespace kaltor

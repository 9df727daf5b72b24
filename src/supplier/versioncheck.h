#pragma once
#include <filesystem>
#include <string>

#include "supplier/transport.h"
#include "supplier/versionsettings.h"

namespace kaltor {

// The version check itself, shared by the Version Checker window and
// `kaltor-cli check-version`: the request for the server the settings name (with
// the password of the password file), the fetch, and the version file's entry for
// this program compared with the installed version. The window adds its question
// and its messages; the command line its exit codes.

// Anonymous FTP: no account, or the conventional "anonymous" or "ftp". Such a login
// has no secret, so no password is read for it and it may go over plain FTP.
bool IsAnonymousAccount(TransferScheme scheme, const std::string& account);

// The request for the version file of source; problem (when given) is set and the
// request is not to be sent when the password file cannot be used.
FetchRequest VersionFetchRequest(const VersionSource& source, const std::filesystem::path& passwordFile,
                                 std::string* problem);

enum class VersionCheckStatus {
    Current,    // the file lists the installed version
    Different,  // the file lists another version: the one to install
    Unlisted,   // the file was fetched but does not list this program
    Failed,     // the check could not be made (settings, password file, connection)
};

struct VersionCheck {
    VersionCheckStatus status = VersionCheckStatus::Failed;
    std::string code;     // the product code looked for ("KL")
    std::string listed;   // Current and Different: the version the file lists
    std::string message;  // Failed and Unlisted: what the window says
    std::string cause;    // Failed and Unlisted: one line for a log or a script, naming the server
                          // and, for a failed connection, the transport's own words
};

// Makes the check with fetcher; a source with a problem is not contacted.
VersionCheck CheckVersion(FileFetcher& fetcher, const VersionSource& source, const std::filesystem::path& passwordFile,
                          const std::string& installedVersion, const std::string& dataFileExtension);

}  // namespace kaltor

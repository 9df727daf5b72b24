#pragma once
#include <cstddef>
#include <functional>
#include <string>

#include "supplier/emailsettings.h"
#include "supplier/versionsettings.h"

namespace kaltor {

// The network side of the supplier windows, kept behind interfaces so that the
// core stays free of any network library and the windows can be tested alone.

// ---- sending mail over SMTP -------------------------------------------------
enum class SmtpStep { Connecting, Address, Header, Message, Disconnecting };
// Called as the send moves on; headerLine counts the header lines from 0.
using SmtpProgress = std::function<void(SmtpStep step, int headerLine)>;

struct SmtpRequest {
    SmtpEndpoint endpoint;
    std::string username;  // both empty: no login
    std::string password;
    std::string sender;
    std::string recipient;
    std::string message;  // the whole message, CRLF line ends (BuildEmailMessage)
    int connectTimeoutSeconds = 10;
    int totalTimeoutSeconds = 60;
};

enum class SmtpFailure {
    None,
    Connect,           // no server, no answer, or it broke off before the envelope
    NoEncryption,      // a login was to be sent but the server offers no TLS
    LoginRefused,
    SenderRefused,
    RecipientRefused,
    MessageRefused,    // DATA or the message itself was refused
    Other,
};

struct SmtpResult {
    SmtpFailure failure = SmtpFailure::None;
    int replyCode = 0;   // the server's last reply code, 0 when none
    std::string detail;  // the transport's own description of the failure
};

class MailTransport {
public:
    virtual ~MailTransport() = default;
    virtual SmtpResult Send(const SmtpRequest& request, const SmtpProgress& progress) = 0;
};

// The message the user sees for a failed send (empty for success).
std::string SmtpFailureText(const SmtpResult& result, const SmtpRequest& request);

// ---- fetching the version file ------------------------------------------------
struct FetchRequest {
    TransferScheme scheme = TransferScheme::Ftp;
    std::string url;
    std::string username;  // empty: anonymous
    // Not empty: it goes only over an encrypted connection (TLS or SSH), whatever the scheme.
    std::string password;
    // A named account (not anonymous FTP): its login goes only over an encrypted connection,
    // with or without a password.
    bool namedAccount = false;
    std::string knownHosts;  // SFTP: the known-hosts file
    std::string caFile;      // FTP and FTPS: the certificate authorities trusted (empty: the system's)
    int connectTimeoutSeconds = 5;
    int totalTimeoutSeconds = 10;
    std::size_t mostBytes = 64 * 1024;  // a version file is one line
};

enum class FetchFailure {
    Unreachable,   // no server, no answer, a refused login, no such file
    NoEncryption,  // a password was to be sent but the server offers no TLS: nothing was sent
    TooLarge,
};

struct FetchResult {
    bool ok = false;
    std::string content;
    std::string detail;  // why it failed (for the log of a test, never the password)
    FetchFailure failure = FetchFailure::Unreachable;  // when not ok
};

class FileFetcher {
public:
    virtual ~FileFetcher() = default;
    virtual FetchResult Fetch(const FetchRequest& request) = 0;
};

}  // namespace kaltor

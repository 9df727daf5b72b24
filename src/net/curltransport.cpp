/*
 * Sends one mail message over SMTP and fetches one file over FTP, FTPS or SFTP, each call building
 * its own libcurl easy handle. For mail, an SmtpSession is shared by two callbacks: ReadMessage
 * feeds the message line by line and reports header lines and the start of the body, while
 * WatchSmtp watches the commands sent and the reply codes received. After the transfer, Classify
 * turns the curl code and the last command into a failure kind. For fetching, a Download gathers
 * the body and stops the transfer once it would pass the size limit. Both paths call
 * InitialiseOnce before creating a handle.
 */
#include "net/curltransport.h"

#include <curl/curl.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

namespace kaltor {

namespace {

// Runs curl_global_init at most once per process, however many threads reach Send or Fetch first.
void InitialiseOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct EasyDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
using Easy = std::unique_ptr<CURL, EasyDeleter>;

struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using List = std::unique_ptr<curl_slist, ListDeleter>;

// Prefix test on a buffer that need not end in a null byte. Only the letters of data are
// upper-cased, so prefix must be written in upper case. For example, "ehlo x" matches "EHLO", and
// a buffer shorter than the prefix never matches.
bool StartsWith(const char* data, std::size_t size, const char* prefix) {
    const std::size_t n = std::strlen(prefix);
    if (size < n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        char c = data[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != prefix[i]) return false;
    }
    return true;
}

// ---- SMTP ---------------------------------------------------------------------

enum class SmtpCommand { None, Greeting, Ehlo, StartTls, Auth, Mail, Rcpt, Data };

// Shared by ReadMessage and WatchSmtp through curl's user pointer. request and progress point at
// Send's arguments, which outlive curl_easy_perform.
struct SmtpSession {
    const SmtpRequest* request = nullptr;
    const SmtpProgress* progress = nullptr;
    // Offset in the message of the next byte to hand to curl.
    std::size_t sent = 0;
    // Number given to the next reported header line, counting from 0.
    int headerLine = 0;
    bool inBody = false;
    // Starts at Greeting so that a failure before any command was sent classifies as Connect.
    SmtpCommand lastCommand = SmtpCommand::Greeting;
    // curl says QUIT itself after a refusal, before it returns: that exchange is
    // not the step that failed.
    bool quitting = false;
    // Last three-digit reply code seen, 0 until the server has answered.
    int lastReply = 0;
    std::string lastReplyText;

    // The callback is called only when it is set.
    void Report(SmtpStep step, int line = 0) const {
        if (*progress) (*progress)(step, line);
    }
};

// Hands curl the message one line at a time, so each header line can be reported.
std::size_t ReadMessage(char* buffer, std::size_t size, std::size_t count, void* data) {
    // Returning 0 tells curl the upload is over.
    auto* s = static_cast<SmtpSession*>(data);
    const std::string& m = s->request->message;
    if (s->sent >= m.size()) return 0;
    std::size_t lineEnd = m.find("\r\n", s->sent);
    // lineEnd is one past the CRLF, or the message end for a last line without one.
    lineEnd = lineEnd == std::string::npos ? m.size() : lineEnd + 2;
    // A line starts at offset 0 or just after a CRLF. A line longer than curl's buffer takes
    // several calls, and the later calls land mid-line, so they report nothing.
    const bool lineStart = s->sent == 0 || m.compare(s->sent - 2, 2, "\r\n") == 0;
    if (lineStart && !s->inBody) {
        // A line of exactly two bytes is a bare CRLF: the blank line between header and body.
        // After it, inBody ends all reporting. Example: with "Subject: x\r\n\r\nHi", the first
        // call reports Header 0 and copies 12 bytes, and the second call reports Message.
        if (lineEnd - s->sent == 2) {
            s->inBody = true;  // the empty line that ends the header
            s->Report(SmtpStep::Message);
        } else {
            s->Report(SmtpStep::Header, s->headerLine++);
        }
    }
    // Copies no further than the end of the current line, so each new call starts at a line
    // boundary unless curl's buffer was smaller than the line.
    const std::size_t n = std::min(size * count, lineEnd - s->sent);
    std::memcpy(buffer, m.data() + s->sent, n);
    s->sent += n;
    return n;
}

// Follows the conversation: which command was sent last and what the server said.
// Nothing is kept of the AUTH lines but their verb.
int WatchSmtp(CURL*, curl_infotype type, char* data, std::size_t size, void* user) {
    // HEADER_OUT carries the commands sent to the server, and HEADER_IN carries the server's reply
    // lines.
    auto* s = static_cast<SmtpSession*>(user);
    if (type == CURLINFO_HEADER_OUT) {
        if (StartsWith(data, size, "EHLO") || StartsWith(data, size, "HELO")) s->lastCommand = SmtpCommand::Ehlo;
        else if (StartsWith(data, size, "STARTTLS")) s->lastCommand = SmtpCommand::StartTls;
        else if (StartsWith(data, size, "AUTH")) s->lastCommand = SmtpCommand::Auth;
        else if (StartsWith(data, size, "MAIL FROM")) {
            s->lastCommand = SmtpCommand::Mail;
            // Address is reported as soon as MAIL FROM goes out.
            s->Report(SmtpStep::Address);
        } else if (StartsWith(data, size, "RCPT TO")) s->lastCommand = SmtpCommand::Rcpt;
        else if (StartsWith(data, size, "DATA")) s->lastCommand = SmtpCommand::Data;
        else if (StartsWith(data, size, "QUIT")) s->quitting = true;
    } else if (type == CURLINFO_HEADER_IN && size >= 3 && !s->quitting) {
        // Only lines that begin with a code from 100 to 599 are parsed. Each line of a multi-line
        // reply overwrites the last one, so the final line wins.
        if (data[0] >= '1' && data[0] <= '5' && data[1] >= '0' && data[1] <= '9' && data[2] >= '0' && data[2] <= '9') {
            s->lastReply = (data[0] - '0') * 100 + (data[1] - '0') * 10 + (data[2] - '0');
            std::string text(data, size);
            while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
            // The code of an AUTH reply is still kept, but not its text.
            if (s->lastCommand != SmtpCommand::Auth) s->lastReplyText = text;
        }
    }
    // Returns 0, as curl's debug callback requires.
    return 0;
}

// Specific curl codes come first. Otherwise the failure is blamed on the last command sent.
// Example: a recipient refused with 550 leaves lastCommand at Rcpt, which gives RecipientRefused,
// because the QUIT that follows does not change lastCommand.
SmtpFailure Classify(CURLcode rc, const SmtpSession& s) {
    if (rc == CURLE_OK) return SmtpFailure::None;
    if (rc == CURLE_LOGIN_DENIED) return SmtpFailure::LoginRefused;
    if (rc == CURLE_USE_SSL_FAILED) return SmtpFailure::NoEncryption;
    switch (s.lastCommand) {
    case SmtpCommand::Mail: return SmtpFailure::SenderRefused;
    case SmtpCommand::Rcpt: return SmtpFailure::RecipientRefused;
    case SmtpCommand::Data: return SmtpFailure::MessageRefused;
    case SmtpCommand::Auth: return SmtpFailure::LoginRefused;
    case SmtpCommand::None:
    case SmtpCommand::Greeting:
    case SmtpCommand::Ehlo:
    case SmtpCommand::StartTls: return SmtpFailure::Connect;
    }
    return SmtpFailure::Other;
}

// Expands a leading "~/" from HOME. Any other path, or any path when HOME is unset or empty, comes
// back unchanged. substr(1) keeps the slash, so "~/ca.pem" with HOME "/home/a" becomes
// "/home/a/ca.pem".
std::string HomePath(const std::string& path) {
    if (path.rfind("~/", 0) != 0) return path;
    const char* home = std::getenv("HOME");
    return home && *home ? std::string(home) + path.substr(1) : path;
}

// ---- fetching -----------------------------------------------------------------

struct Download {
    std::string content;
    // Byte limit for the body. With 0, any non-empty body counts as too large.
    std::size_t mostBytes = 0;
    bool tooLarge = false;
};

// Returning fewer bytes than offered makes curl abort the transfer. tooLarge lets Fetch tell that
// abort apart from other failures. Example: with a limit of 100 and 80 bytes stored, a 30-byte
// chunk gives 110, so the transfer stops.
std::size_t WriteDownload(char* data, std::size_t size, std::size_t count, void* user) {
    auto* d = static_cast<Download*>(user);
    const std::size_t n = size * count;
    if (d->content.size() + n > d->mostBytes) {
        d->tooLarge = true;
        return 0;  // stops the transfer
    }
    d->content.append(data, n);
    return n;
}

}  // namespace

SmtpResult CurlMailTransport::Send(const SmtpRequest& request, const SmtpProgress& progress) {
    InitialiseOnce();
    SmtpSession session;
    session.request = &request;
    session.progress = &progress;
    // Reported before any handle exists, so even a libcurl start failure follows a Connecting
    // report.
    session.Report(SmtpStep::Connecting);

    Easy curl(curl_easy_init());
    if (!curl) return {SmtpFailure::Other, 0, "libcurl could not start"};
    const std::string url = std::string(request.endpoint.implicitTls ? "smtps://" : "smtp://") +
                            request.endpoint.host + ":" + std::to_string(request.endpoint.port);
    const std::string from = "<" + request.sender + ">";
    // A list of exactly one recipient, in angle brackets like the sender.
    List recipients(curl_slist_append(nullptr, ("<" + request.recipient + ">").c_str()));
    // curl writes into this buffer during perform, so it must live until the result is built.
    char error[CURL_ERROR_SIZE] = {};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    // Limits the handle to the two SMTP schemes.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // Keeps libcurl from using signals, which threaded callers need.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, static_cast<long>(request.connectTimeoutSeconds));
    curl_easy_setopt(c, CURLOPT_TIMEOUT, static_cast<long>(request.totalTimeoutSeconds));
    // A password never crosses the network in clear: with a login, TLS is required.
    const bool login = !request.username.empty();
    // CURLUSESSL_ALL makes curl fail with CURLE_USE_SSL_FAILED when the server cannot start TLS,
    // and Classify maps that to NoEncryption. CURLUSESSL_TRY uses TLS only if the server offers
    // it.
    curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(login ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    if (login) {
        curl_easy_setopt(c, CURLOPT_USERNAME, request.username.c_str());
        curl_easy_setopt(c, CURLOPT_PASSWORD, request.password.c_str());
    }
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.c_str());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());
    // Upload mode makes curl pull the message through ReadMessage.
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, &ReadMessage);
    curl_easy_setopt(c, CURLOPT_READDATA, &session);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
    // Without VERBOSE, curl never calls WatchSmtp.
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, &WatchSmtp);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &session);

    const CURLcode rc = curl_easy_perform(c);
    SmtpResult result;
    result.failure = Classify(rc, session);
    if (result.failure != SmtpFailure::None) {
        result.replyCode = session.lastReply;
        // The detail is chosen in this order: the server's own text when it was an error reply
        // (400 or more), then curl's error buffer, then the generic text for rc.
        result.detail = !session.lastReplyText.empty() && session.lastReply >= 400 ? session.lastReplyText
                        : error[0] != '\0'                                        ? std::string(error)
                                                                                  : curl_easy_strerror(rc);
    }
    session.Report(SmtpStep::Disconnecting);
    curl.reset();  // sends QUIT
    return result;
}

// Builds a fresh handle for one download. The body is returned only when curl reports success.
FetchResult CurlFileFetcher::Fetch(const FetchRequest& request) {
    InitialiseOnce();
    Easy curl(curl_easy_init());
    if (!curl) return {false, {}, "libcurl could not start"};
    Download download;
    download.mostBytes = request.mostBytes;
    char error[CURL_ERROR_SIZE] = {};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
    // Limits the URL to FTP and SFTP schemes; FTPS goes through the ftp scheme with TLS required
    // below.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp,sftp");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, static_cast<long>(request.connectTimeoutSeconds));
    curl_easy_setopt(c, CURLOPT_TIMEOUT, static_cast<long>(request.totalTimeoutSeconds));
    // A single server reply may take as long as the whole transfer.
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>(request.totalTimeoutSeconds));
    // A login never crosses the network in clear: with a password or a named account, plain
    // FTP must go over TLS as FTPS does, so that a server (or someone between) refusing AUTH
    // TLS never sees it. Anonymous FTP takes TLS when the server offers it.
    if (request.scheme != TransferScheme::Sftp) {
        // TLS is required for FTPS, or whenever a password or a named account is sent.
        const bool tlsRequired = request.scheme == TransferScheme::Ftps || !request.password.empty() ||
                                 request.namedAccount;
        curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(tlsRequired ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    }
    const std::string caFile = HomePath(request.caFile);
    // The CA file applies only to the TLS schemes, and only when one is given.
    if (request.scheme != TransferScheme::Sftp && !caFile.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, caFile.c_str());
    // An SFTP server is only trusted when its key is in the known-hosts file.
    const std::string knownHosts = HomePath(request.knownHosts.empty() ? "~/.ssh/known_hosts" : request.knownHosts);
    if (request.scheme == TransferScheme::Sftp) curl_easy_setopt(c, CURLOPT_SSH_KNOWNHOSTS, knownHosts.c_str());
    // Credentials are set only when a user name is given. Otherwise curl's own defaults apply.
    if (!request.username.empty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, request.username.c_str());
        curl_easy_setopt(c, CURLOPT_PASSWORD, request.password.c_str());
    }
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &WriteDownload);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &download);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);

    const CURLcode rc = curl_easy_perform(c);
    if (rc == CURLE_OK) return {true, std::move(download.content), {}};
    // Checked before the generic case, because the write abort also gives a non-OK code.
    if (download.tooLarge) return {false, {}, "the version file is larger than expected", FetchFailure::TooLarge};
    return {false,
            {},
            error[0] != '\0' ? std::string(error) : std::string(curl_easy_strerror(rc)),
            rc == CURLE_USE_SSL_FAILED ? FetchFailure::NoEncryption : FetchFailure::Unreachable};
}

}  // namespace kaltor

/*
 * Turns the result of an SMTP send into the text the user sees, using the request to name the
 * server, port, login and addresses involved. Only a connection failure gets a hint that depends
 * on where the host is, and a refused sender or recipient is named only for reply codes 501 or
 * 553. For connection, login, message and other failures, the transport's own detail is appended
 * after a blank line.
 */
#include "supplier/transport.h"

#include "shell/numbers.h"

namespace kaltor {

namespace {

// Reply codes a server gives for an address it cannot parse or will not take as a name.
bool IsAddressSyntaxReply(int code) { return code == 501 || code == 553; }

// A server on this computer: nothing of the Internet is involved in reaching it.
bool IsThisComputer(const std::string& host) {
    return host == "localhost" || host.rfind("127.", 0) == 0 || host == "::1" || host == "[::1]";
}

}  // namespace

std::string SmtpFailureText(const SmtpResult& result, const SmtpRequest& request) {
    // A blank line sets the server's words apart from the sentence before them; an empty detail
    // adds nothing at all.
    const std::string serverSaid = result.detail.empty() ? std::string() : "\n\n" + result.detail;
    switch (result.failure) {
    case SmtpFailure::None:
        return {};
    case SmtpFailure::Connect:
        return "Unable to establish connection to the SMTP server " + request.endpoint.host + " on port " +
               std::to_string(request.endpoint.port) + ".\r\n" +
               (IsThisComputer(request.endpoint.host)
                    ? "Make sure that the mail server on this computer is running and uses that port"
                    : "Make sure that you have Connected to the Internet and that the server and port are right") +
               " (Email SMTP Setup)." + serverSaid;
    case SmtpFailure::NoEncryption:
        return "The mail server " + request.endpoint.host +
               " does not offer an encrypted connection, so your password was not sent.";
    case SmtpFailure::LoginRefused:
        return "The mail server " + request.endpoint.host + " refused the login " + ControlsShown(request.username) +
               "." + serverSaid;
    case SmtpFailure::SenderRefused:
        // Only 501 and 553 mean the address itself was refused; any other code gives the general
        // text, without the server's detail.
        if (IsAddressSyntaxReply(result.replyCode)) return request.sender + " is not a valid email address.";
        return "An error has occurred.";
    case SmtpFailure::RecipientRefused:
        if (IsAddressSyntaxReply(result.replyCode)) return request.recipient + " is not a valid email address.";
        return "An error has occurred.";
    case SmtpFailure::MessageRefused:
    case SmtpFailure::Other:
        return "An error has occurred." + serverSaid;
    }
    // Every enumerator returns above, so this is reached only for a value outside them.
    return "An error has occurred.";
}

}  // namespace kaltor

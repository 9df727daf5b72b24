#include "supplier/transport.h"

namespace kaltor {

namespace {

// Reply codes a server gives for an address it cannot parse or will not take as a name.
bool IsAddressSyntaxReply(int code) { return code == 501 || code == 553; }

}  // namespace

std::string SmtpFailureText(const SmtpResult& result, const SmtpRequest& request) {
    const std::string serverSaid = result.detail.empty() ? std::string() : "\n\n" + result.detail;
    switch (result.failure) {
    case SmtpFailure::None:
        return {};
    case SmtpFailure::Connect:
        return "Unable to establish connection to SMTP server.\r\n"
               "Make sure that you have Connected to the Internet before proceeding";
    case SmtpFailure::NoEncryption:
        return "The mail server " + request.endpoint.host +
               " does not offer an encrypted connection, so your password was not sent.";
    case SmtpFailure::LoginRefused:
        return "The mail server " + request.endpoint.host + " refused the login " + request.username + "." +
               serverSaid;
    case SmtpFailure::SenderRefused:
        if (IsAddressSyntaxReply(result.replyCode)) return request.sender + " is not a valid email address.";
        return "An error has occurred.";
    case SmtpFailure::RecipientRefused:
        if (IsAddressSyntaxReply(result.replyCode)) return request.recipient + " is not a valid email address.";
        return "An error has occurred.";
    case SmtpFailure::MessageRefused:
    case SmtpFailure::Other:
        return "An error has occurred." + serverSaid;
    }
    return "An error has occurred.";
}

}  // namespace kaltor

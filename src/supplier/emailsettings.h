#pragma once
#include <string>
#include <vector>

#include "shell/inifile.h"
#include "supplier/supportemail.h"

namespace kaltor {

// The e-mail keys of the settings file: section "Email", and "emtype" in the
// product's own section.
inline constexpr char kEmailSection[] = "Email";

struct EmailSettings {
    std::string smtpServer;      // "SMTPServerDomain"
    std::string smtpService;     // "SMTPServiceName": port number or service name
    std::string returnAddress;   // "EmailAddress"
    std::string defaultAddress;  // "DefaultEmail": kept, not used for sending
};

// Each key read with room for 128 characters and cut at a character of code 0.
EmailSettings ReadEmailSettings(const IniFile& settings);
// Writes the four keys, trimmed. False (with the reason) when a key could not be written.
bool WriteEmailSettings(IniFile& settings, const EmailSettings& values, std::string* error = nullptr);

// "emtype": 1 chooses the desktop mail program, anything else SMTP.
EmailMethod ReadEmailMethod(const IniFile& settings, const std::string& productSection);
bool WriteEmailMethod(IniFile& settings, const std::string& productSection, EmailMethod method,
                      std::string* error = nullptr);

// The service as the setup window shows it: "smtp" when the setting is blank.
std::string ServiceShown(const std::string& service);

// Where the mail goes: the host and port, and whether the connection is TLS from
// the start (port 465, "smtps") rather than upgraded by STARTTLS.
struct SmtpEndpoint {
    std::string host;
    int port = 587;
    bool implicitTls = false;
    std::string problem;  // why the settings name no usable server; empty when they do
};
// A blank service, "smtp" or "submission" is the submission port 587; "smtps"
// is 465; otherwise the service is a port number.
SmtpEndpoint ResolveSmtpEndpoint(const std::string& server, const std::string& service);

// A host name, an IPv4 address or a bracketed IPv6 address: nothing that could
// carry a path, a user or a second host into a URL.
bool IsPlainHostName(const std::string& host);

// The lines of the setup window's list of common SMTP submission servers: a
// provider, a colon and its host; lines without a colon explain the line above.
const std::vector<std::string>& CommonSmtpServers();
// The server a list line names: the text after its first colon, trimmed
// (empty for a line without a colon).
std::string ServerOfListLine(const std::string& line);

}  // namespace kaltor

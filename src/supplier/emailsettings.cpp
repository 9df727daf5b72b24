/*
 * Reads and writes the e-mail keys of the settings file, and turns the SMTP server and service the
 * user entered into a host and port to connect to. ReadEmailSettings and WriteEmailSettings handle
 * the four keys of the "Email" section, and ReadEmailMethod and WriteEmailMethod handle the method
 * key of the product's own section. ResolveSmtpEndpoint trims the server and checks it with
 * IsPlainHostName before it maps the service to a port. It reports the first problem in the
 * endpoint's problem text rather than failing. ServerOfListLine takes the host out of a line of
 * the fixed server list.
 */
#include "supplier/emailsettings.h"

#include "shell/numbers.h"

namespace kaltor {

namespace {

// The room passed to ReadText for every e-mail key, matching the 128 characters the header
// promises.
constexpr std::size_t kRoom = 128;

// The value is cut at its first character of code 0, so text read as "abc" followed by zeros
// becomes "abc". A missing key yields the empty default.
std::string ReadKey(const IniFile& settings, const char* key) {
    std::string value = settings.ReadText(kEmailSection, key, "", kRoom);
    const std::size_t nul = value.find('\0');
    if (nul != std::string::npos) value.resize(nul);
    return value;
}

// Lowers ASCII letters only, so "SMTPS" matches "smtps". Bytes outside A to Z, including those
// above 127, stay as they are.
std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// True only for a non-empty run of 0 to 9. A sign, a blank or empty text fails, so std::stoi below
// sees nothing but digits.
bool AllDigits(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

EmailSettings ReadEmailSettings(const IniFile& settings) {
    return {ReadKey(settings, "SMTPServerDomain"), ReadKey(settings, "SMTPServiceName"),
            ReadKey(settings, "EmailAddress"), ReadKey(settings, "DefaultEmail")};
}

// The && chain stops at the first key that cannot be written. The keys before it stay written, the
// later ones are untouched, and error then holds that key's reason.
bool WriteEmailSettings(IniFile& settings, const EmailSettings& values, std::string* error) {
    return settings.WriteText(kEmailSection, "SMTPServerDomain", Trim(values.smtpServer), error) &&
           settings.WriteText(kEmailSection, "SMTPServiceName", Trim(values.smtpService), error) &&
           settings.WriteText(kEmailSection, "EmailAddress", Trim(values.returnAddress), error) &&
           settings.WriteText(kEmailSection, "DefaultEmail", Trim(values.defaultAddress), error);
}

// Only the integer 1 selects the desktop mail program. A missing key reads as 0, and it and any
// other number mean SMTP.
EmailMethod ReadEmailMethod(const IniFile& settings, const std::string& productSection) {
    return settings.ReadInt(productSection, "emtype", 0) == 1 ? EmailMethod::Mapi : EmailMethod::Smtp;
}

bool WriteEmailMethod(IniFile& settings, const std::string& productSection, EmailMethod method,
                      std::string* error) {
    // Stored as the text "1" or "0", the two values ReadEmailMethod tells apart.
    return settings.WriteText(productSection, "emtype", method == EmailMethod::Mapi ? "1" : "0", error);
}

// Blank here means empty after trimming. Any other value is returned untrimmed, as stored.
std::string ServiceShown(const std::string& service) {
    return Trim(service).empty() ? "smtp" : service;
}

bool IsPlainHostName(const std::string& host) {
    // 253 is the longest DNS name written without its final dot.
    if (host.empty() || host.size() > 253) return false;
    // In the bracketed form the text must be at least four characters, so "[::]" is the shortest
    // accepted, and only hex digits, colons and dots may stand inside the brackets.
    if (host.front() == '[') {
        if (host.size() < 4 || host.back() != ']') return false;
        for (std::size_t i = 1; i + 1 < host.size(); ++i) {
            const char c = host[i];
            const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
            if (!hex && c != ':' && c != '.') return false;
        }
        return true;
    }
    // Otherwise only letters, digits, hyphens and dots are allowed. The name may not start with a
    // dot or hyphen, may not end with a hyphen, and may hold no empty label such as "a..b".
    if (host.front() == '.' || host.front() == '-' || host.back() == '-') return false;
    for (char c : host) {
        const bool plain = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' ||
                           c == '.';
        if (!plain) return false;
    }
    return host.find("..") == std::string::npos;
}

// Returns on the first problem found, with host already set to the trimmed server and port still
// 587, so callers must look at problem before using the port. Example: service " SMTPS " trims and
// lowers to "smtps" and gives 465 with implicit TLS.
SmtpEndpoint ResolveSmtpEndpoint(const std::string& server, const std::string& service) {
    SmtpEndpoint endpoint;
    endpoint.host = Trim(server);
    if (endpoint.host.empty()) {
        endpoint.problem = "No SMTP server has been set up. Press Email SMTP Setup and enter your mail server.";
        return endpoint;
    }
    if (!IsPlainHostName(endpoint.host)) {
        endpoint.problem = endpoint.host + " is not a valid SMTP server name.";
        return endpoint;
    }
    const std::string name = Lower(Trim(service));
    if (name.empty() || name == "smtp" || name == "submission") {
        endpoint.port = 587;
    } else if (name == "smtps") {
        endpoint.port = 465;
    } else if (AllDigits(name) && name.size() <= 5 && std::stoi(name) >= 1 && std::stoi(name) <= 65535) {
        endpoint.port = std::stoi(name);
    } else {
        endpoint.problem = "The SMTP Port must be a port number (normally 587) or smtp.";
        return endpoint;
    }
    // Port 465 speaks TLS from the first byte; asking it for STARTTLS would only time out.
    endpoint.implicitTls = endpoint.port == 465;
    return endpoint;
}

// Built once, on the first call, and returned by reference for the rest of the run.
const std::vector<std::string>& CommonSmtpServers() {
    static const std::vector<std::string> kServers = {
        "Gmail / Google Workspace: smtp.gmail.com",
        "Outlook.com, Hotmail, Live: smtp-mail.outlook.com",
        "Microsoft 365 (work or school): smtp.office365.com",
        "Yahoo Mail: smtp.mail.yahoo.com",
        "AOL Mail: smtp.aol.com",
        "iCloud Mail: smtp.mail.me.com",
        "Zoho Mail (Australia): smtp.zoho.com.au",
        "Zoho Mail: smtp.zoho.com",
        "Fastmail: smtp.fastmail.com",
        "GMX Mail: mail.gmx.com",
        "Telstra Mail: smtp.telstra.com",
        "iiNet: mail.iinet.net.au",
        "TPG: mail.tpg.com.au",
        "Internode: mail.internode.on.net",
        "Optus: mail.optusnet.com.au",
        "Your own domain's mail host: mail.yourdomain.com.au",
        "   (replace yourdomain.com.au by the part of your address after @)",
        "Proton Mail Bridge on this computer: 127.0.0.1",
        "   (enter the port the Bridge shows as SMTP Port)",
    };
    return kServers;
}

// Only the first colon counts, so a host written with a colon of its own keeps it. The explanatory
// lines hold no colon and give empty text.
std::string ServerOfListLine(const std::string& line) {
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) return {};
    return Trim(line.substr(colon + 1));
}

}  // namespace kaltor

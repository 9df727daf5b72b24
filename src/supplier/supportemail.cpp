/*
 * Builds and checks the support or enhancement e-mail: its default text, its validation, and its
 * two outgoing forms, a full SMTP message and a mailto address. CheckSupportEmail has to accept an
 * email before BuildEmailMessage is used. BuildEmailMessage takes its Date and Message-ID from a
 * MailStamp made with MailDate and MessageIdFor. The body passes through MailBody, where line ends
 * become CRLF and controls become blanks, and is then sent as 7bit or quoted-printable. A
 * non-ASCII subject becomes an RFC 2047 word. The mailto path converts Windows-1252 to UTF-8 and
 * percent-encodes it instead.
 */
#include "supplier/supportemail.h"

#include <array>
#include <cstdio>
#include <string_view>
#include <vector>

#include "shell/codepage.h"
#include "shell/dates.h"
#include "shell/numbers.h"

namespace kaltor {

namespace {

// Client codes longer than this many bytes are refused by CheckSupportEmail.
constexpr std::size_t kClientCodeRoom = 7;
constexpr std::size_t kAddressRoom = 254;   // the longest address SMTP carries
// A body line longer than this forces quoted-printable, which can break the line with soft line
// ends.
constexpr std::size_t kSmtpLineRoom = 998;  // longest line SMTP allows, without CRLF
// The quoted-printable line limit. One place is kept for the "=" of a soft line break.
constexpr std::size_t kQuotedLineRoom = 76;

// C0 controls and DEL only. Bytes from 0x80 up are not controls here, so Windows-1252 letters
// pass.
bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

bool HasControl(const std::string& text) {
    for (unsigned char c : text)
        if (IsControl(c)) return true;
    return false;
}

// True for text that is empty or holds only blanks, tabs and line ends.
bool IsBlankText(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

bool AllAscii(const std::string& text) {
    for (unsigned char c : text)
        if (c >= 0x80) return false;
    return true;
}

// Upper-case hex, the form both quoted-printable and percent-encoding use: 0x0A gives "0A".
std::string Hex2(unsigned char c) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return {kDigits[c >> 4], kDigits[c & 0x0F]};
}

// The body's text with every character a mail line must not hold (other control
// characters than the tab) made a blank, line ends made CRLF.
std::string MailBody(const std::string& message) {
    // After WithCrlf every CR is followed by LF, so the loop skips each CRLF pair and blanks any
    // other control except the tab. The body always ends with CRLF: "a\tb\x01" becomes "a\tb "
    // followed by CRLF.
    std::string body = WithCrlf(message);
    for (std::size_t i = 0; i < body.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(body[i]);
        if (c == '\r' && i + 1 < body.size() && body[i + 1] == '\n') {
            ++i;
            continue;
        }
        if (IsControl(c) && c != '\t') body[i] = ' ';
    }
    if (body.size() < 2 || body.compare(body.size() - 2, 2, "\r\n") != 0) body += "\r\n";
    return body;
}

// Splits on CRLF. A final CRLF adds no empty line after it, while an empty line inside, as in
// "a\r\n\r\nb", stays.
std::vector<std::string> SplitCrlf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// 7bit is kept only when every byte is ASCII and every line fits the SMTP limit.
bool NeedsQuotedPrintable(const std::string& body) {
    if (!AllAscii(body)) return true;
    for (const std::string& line : SplitCrlf(body))
        if (line.size() > kSmtpLineRoom) return true;
    return false;
}

// Quoted-printable (RFC 2045): keeps every line short and 7-bit whatever was typed.
std::string QuotedPrintable(const std::string& body) {
    // Each input line is encoded on its own and ends with a hard CRLF. Printable ASCII other than
    // "=" passes, and so does a blank or tab unless it is last on its line; everything else
    // becomes =XX. Pieces are never split, so an encoded line holds at most 75 characters plus the
    // soft-break "=". Example: 80 letters give 75, "=" and CRLF, then the last 5.
    std::string out;
    for (const std::string& line : SplitCrlf(body)) {
        std::string current;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(line[i]);
            const bool last = i + 1 == line.size();
            std::string piece;
            if ((c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !last))
                piece.assign(1, static_cast<char>(c));
            else
                piece = "=" + Hex2(c);
            if (current.size() + piece.size() > kQuotedLineRoom - 1) {
                out += current + "=\r\n";
                current.clear();
            }
            current += piece;
        }
        out += current + "\r\n";
    }
    return out;
}

// RFC 2047 encoded word for a header text that is not plain ASCII.
std::string HeaderText(const std::string& text) {
    // Plain ASCII goes out unchanged. Otherwise the whole text becomes one Q-encoded word: a blank
    // becomes "_", letters and digits are kept, and every other byte, ASCII punctuation included,
    // becomes =XX, so the byte 0xE9 becomes "=E9".
    if (AllAscii(text)) return text;
    std::string out = "=?windows-1252?Q?";
    for (unsigned char c : text) {
        if (c == ' ')
            out += '_';
        else if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            out += static_cast<char>(c);
        else
            out += "=" + Hex2(c);
    }
    return out + "?=";
}

// The unreserved characters of RFC 3986 stay, as do any in alsoPlain. Every other byte becomes
// %XX, including each byte of a multi-byte UTF-8 character, so a blank is "%20" and CRLF is
// "%0D%0A".
std::string PercentEncoded(const std::string& utf8, std::string_view alsoPlain = {}) {
    std::string out;
    for (unsigned char c : utf8) {
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '.' ||
            c == '_' || c == '~' || alsoPlain.find(static_cast<char>(c)) != std::string_view::npos)
            out += static_cast<char>(c);
        else
            out += "%" + Hex2(c);
    }
    return out;
}

// Control characters are checked before trimming, so a trailing line break is refused rather than
// trimmed off. The empty and format checks then use the trimmed text. A default EmailProblem,
// whose field is None and which tests false, means the address is fine.
EmailProblem AddressProblem(const std::string& address, EmailField field, const std::string& name) {
    if (HasControl(address)) return {field, name + " cannot contain line breaks or control characters."};
    if (Trim(address).empty()) return {field, "You must enter " + name + " before sending"};
    if (!IsPlainEmailAddress(Trim(address))) return {field, Trim(address) + " is not a valid email address."};
    return {};
}

}  // namespace

std::string SubjectText(EmailKind kind) {
    return kind == EmailKind::Support ? "Support Request from " : "Enhancement Request from ";
}

std::string FirstLineOf(EmailKind kind) {
    return kind == EmailKind::Support ? "SUPPORT REQUEST" : "ENHANCEMENT REQUEST";
}

namespace {

std::string IntroOf(EmailKind kind, const std::string& productName) {
    return (kind == EmailKind::Support ? "Please find below details of our support query for the system "
                                       : "Please find below a suggested Enhancement to your Software ") +
           productName;
}

}  // namespace

std::string DefaultEmailMessage(EmailKind kind, const std::string& productName) {
    return FirstLineOf(kind) + "\r\n\r\nFrom      : \r\n\r\n" + IntroOf(kind, productName) + "\r\n\r\n";
}

// The first line is compared up to the first CR or LF and must equal the old kind's first line
// exactly. Only the first occurrence of the intro sentence is replaced. Text the user changed in
// either place stays as typed.
std::string MessageForKind(const std::string& text, EmailKind from, EmailKind to, const std::string& productName) {
    std::string out = text;
    if (out.substr(0, out.find_first_of("\r\n")) == FirstLineOf(from))
        out.replace(0, FirstLineOf(from).size(), FirstLineOf(to));
    const std::string intro = IntroOf(from, productName);
    if (const std::size_t at = out.find(intro); at != std::string::npos)
        out.replace(at, intro.size(), IntroOf(to, productName));
    return out;
}

std::string EmailSubject(EmailKind kind, const std::string& clientCode) { return SubjectText(kind) + clientCode; }

// Needs exactly one "@", neither first nor last. Every byte must be printable ASCII above the
// blank and none of the listed specials. The domain may not start or end with a dot, nor hold
// "..".
bool IsPlainEmailAddress(const std::string& address) {
    if (address.empty() || address.size() > kAddressRoom) return false;
    const std::size_t at = address.find('@');
    if (at == std::string::npos || at == 0 || at + 1 == address.size()) return false;
    if (address.find('@', at + 1) != std::string::npos) return false;
    static constexpr std::string_view kNotInAddress = "<>()[]\\,;:\"";
    for (unsigned char c : address) {
        if (c <= ' ' || c >= 0x7F) return false;
        if (kNotInAddress.find(static_cast<char>(c)) != std::string_view::npos) return false;
    }
    const std::string domain = address.substr(at + 1);
    return domain.front() != '.' && domain.back() != '.' && domain.find("..") == std::string::npos;
}

// Checks in this order and returns the first problem: the message, the client code, then the
// return address (for SMTP only), then the supplier address. The client code limit counts bytes.
EmailProblem CheckSupportEmail(const SupportEmail& email, EmailMethod method) {
    if (IsBlankText(email.message)) return {EmailField::Message, "You must include a message before sending"};
    if (HasControl(email.clientCode))
        return {EmailField::ClientCode, "The Client Code cannot contain line breaks or control characters."};
    if (email.clientCode.size() > kClientCodeRoom)
        return {EmailField::ClientCode, "The Client Code has at most 7 characters."};
    if (method == EmailMethod::Smtp) {
        if (EmailProblem p = AddressProblem(email.returnAddress, EmailField::ReturnAddress, "Your Email Address"))
            return p;
    }
    return AddressProblem(email.supplierAddress, EmailField::SupplierAddress, "The supplier's Email address");
}

std::string MailDate(int year, int month, int day, int hour, int minute, int second, int utcOffsetMinutes) {
    static constexpr std::array<const char*, 7> kDays = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Day 0 of CivilToDays, 1 January of the year 1, was a Monday.
    const long days = CivilToDays({year, month, day});
    // days % 7 is 0 for a Monday, which matches the order of kDays.
    const char* weekday = kDays[static_cast<std::size_t>(days % 7)];
    // The offset's sign and size are split: -570 minutes prints as "-0930", and +600 prints as
    // "+1000".
    const int offset = utcOffsetMinutes < 0 ? -utcOffsetMinutes : utcOffsetMinutes;
    char text[64];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d %c%02d%02d", weekday, day,
                  kMonths[static_cast<std::size_t>(month - 1)], year, hour, minute, second,
                  utcOffsetMinutes < 0 ? '-' : '+', offset / 60, offset % 60);
    return text;
}

std::string MessageIdFor(const std::string& token, const std::string& returnAddress) {
    // The domain is everything after the first "@". An address without one gives "localhost", so
    // token "abc" then gives "<abc@localhost>".
    const std::size_t at = returnAddress.find('@');
    const std::string domain = at == std::string::npos ? "localhost" : returnAddress.substr(at + 1);
    return "<" + token + "@" + domain + ">";
}

// Each CR, LF or CRLF becomes one CRLF, so "a\rb\nc\r\nd" gives "a\r\nb\r\nc\r\nd", while "\n\r"
// gives two line ends. No CRLF is added at the end.
std::string WithCrlf(const std::string& text) {
    std::string out;
    // The reserve is only a guess at the room the added CRs need.
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += "\r\n";
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (text[i] == '\n') {
            out += "\r\n";
        } else {
            out += text[i];
        }
    }
    return out;
}

// The encoding is chosen from the cleaned body: charset us-ascii when every byte is ASCII, else
// windows-1252, and quoted-printable when NeedsQuotedPrintable says so, else 7bit. Both addresses
// go into the headers trimmed. The subject holds the client code and may become an encoded word.
std::string BuildEmailMessage(const SupportEmail& email, const MailStamp& stamp) {
    const std::string body = MailBody(email.message);
    const bool quoted = NeedsQuotedPrintable(body);
    const std::string returnAddress = Trim(email.returnAddress);
    std::string m;
    m += "From: " + returnAddress + "\r\n";
    m += "To: " + Trim(email.supplierAddress) + "\r\n";
    m += "Date: " + stamp.date + "\r\n";
    m += "Subject: " + HeaderText(EmailSubject(email.kind, email.clientCode)) + "\r\n";
    m += "Mailer: Quorel Emailer\r\n";
    m += "Message-ID: " + stamp.messageId + "\r\n";
    m += "MIME-Version: 1.0\r\n";
    m += std::string("Content-Type: text/plain; charset=") + (AllAscii(body) ? "us-ascii" : "windows-1252") + "\r\n";
    m += std::string("Content-Transfer-Encoding: ") + (quoted ? "quoted-printable" : "7bit") + "\r\n";
    m += "\r\n";
    m += quoted ? QuotedPrintable(body) : body;
    return m;
}

// The subject and message are converted from Windows-1252 to UTF-8 before percent-encoding, and
// the message's line ends are made CRLF. "@" stays plain only in the address part; in the subject
// and body it is encoded.
std::string MailtoAddress(const SupportEmail& email) {
    return "mailto:" + PercentEncoded(Trim(email.supplierAddress), "@") + "?subject=" +
           PercentEncoded(Cp1252ToUtf8(EmailSubject(email.kind, email.clientCode))) +
           "&body=" + PercentEncoded(Cp1252ToUtf8(WithCrlf(email.message)));
}

}  // namespace kaltor

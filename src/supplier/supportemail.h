#pragma once
#include <string>

namespace kaltor {

// What the user sends the supplier: a support query or an enhancement request.
enum class EmailKind { Support, Enhancement };
// How it is sent ("emtype"): through an SMTP server, or by the desktop's own mail
// program (the choice the window still calls "MAPI").
enum class EmailMethod { Smtp = 0, Mapi = 1 };

// "Support Request from " / "Enhancement Request from ": the client code follows.
std::string SubjectText(EmailKind kind);
// "SUPPORT REQUEST" / "ENHANCEMENT REQUEST"
std::string FirstLineOf(EmailKind kind);
// The text the message box starts with for a kind (CRLF line breaks).
std::string DefaultEmailMessage(EmailKind kind, const std::string& productName);
// A typed message turned into one of the other kind: its first line and the sentence that
// introduces it, where they are still those of the default message, become the other
// kind's; everything else the user typed stays.
std::string MessageForKind(const std::string& text, EmailKind from, EmailKind to, const std::string& productName);
std::string EmailSubject(EmailKind kind, const std::string& clientCode);

struct SupportEmail {
    EmailKind kind = EmailKind::Support;
    std::string clientCode;
    std::string returnAddress;    // the user's own address (sender)
    std::string supplierAddress;  // recipient, field 10 of the supplier file
    std::string message;          // as typed, Windows-1252
};

// Why an e-mail cannot be sent as it stands; the field says which box gets the focus.
enum class EmailField { None, Message, ClientCode, ReturnAddress, SupplierAddress };
struct EmailProblem {
    EmailField field = EmailField::None;
    std::string text;
    explicit operator bool() const { return field != EmailField::None; }
};

// Refuses a message of blanks only, and any header text that could start a new
// header line or an SMTP command (line breaks and other control characters), or
// an address that is not a plain mailbox. The desktop mail program knows the
// user's own address, so that one is checked for SMTP only.
EmailProblem CheckSupportEmail(const SupportEmail& email, EmailMethod method);

// A plain mailbox: one "@", a local part and a domain of printable characters,
// none of the characters that would break out of the SMTP envelope or a header.
bool IsPlainEmailAddress(const std::string& address);

// The parts of the message that depend on when and where it is sent.
struct MailStamp {
    std::string date;       // RFC 5322 date, see MailDate
    std::string messageId;  // "<...@...>", see MessageIdFor
};

// "Tue, 01 Jul 2025 09:05:00 +1000" from local civil time and its offset from UTC.
std::string MailDate(int year, int month, int day, int hour, int minute, int second, int utcOffsetMinutes);
// "<token@domain of the return address>"; token is any unique text of letters and digits.
std::string MessageIdFor(const std::string& token, const std::string& returnAddress);

// Every line of text ended by CRLF, whatever ended it before (CR, LF or CRLF).
std::string WithCrlf(const std::string& text);

// The whole message as it goes over SMTP after DATA (CRLF line ends, lines of
// at most 998 characters; dot-stuffing is the transport's). Header lines: From,
// To, Date, Subject, Mailer, Message-ID, then the MIME lines and the empty line.
// Only for an email CheckSupportEmail accepts.
std::string BuildEmailMessage(const SupportEmail& email, const MailStamp& stamp);

// The desktop mail program's address for this message: mailto: with the
// subject and body, UTF-8 and percent-encoded.
std::string MailtoAddress(const SupportEmail& email);

}  // namespace kaltor

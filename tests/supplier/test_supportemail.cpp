/*
 * Checks the steps that turn a support or enhancement request into mail: default text and subject,
 * swapping the heading when the kind changes, building the header lines and CRLF body, choosing
 * 7bit or quoted-printable, refusing fields that could break headers or the SMTP envelope, and the
 * date, message ID and mailto forms. Email supplies a valid request that each test alters in one
 * field. Stamp fixes the Date and Message-ID headers so built messages compare exactly. Split cuts
 * a built message at its first blank line into header lines and body.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "supplier/supportemail.h"

namespace kaltor {
namespace {

SupportEmail Email() {
    SupportEmail e;
    e.kind = EmailKind::Support;
    e.clientCode = "ACME01";
    e.returnAddress = "jo@client.example";
    e.supplierAddress = "support@quorel.example";
    e.message = "Line one\r\nLine two";
    return e;
}

MailStamp Stamp() { return {"Tue, 01 Jul 2025 09:05:00 +1000", "<abc123@client.example>"}; }

// Header lines (up to the empty line) and the body of a built message.
struct Parts {
    std::vector<std::string> header;
    std::string body;
};
Parts Split(const std::string& message) {
    Parts p;
    const std::size_t end = message.find("\r\n\r\n");
    EXPECT_NE(end, std::string::npos);
    std::size_t start = 0;
    // Split expects CRLF line ends and a blank line; end + 2 covers the CRLF of the last header
    // line, so the loop stops before the empty line.
    while (start < end + 2) {
        const std::size_t eol = message.find("\r\n", start);
        p.header.push_back(message.substr(start, eol - start));
        start = eol + 2;
    }
    // The body starts after the four bytes CR LF CR LF.
    p.body = message.substr(end + 4);
    return p;
}

TEST(SupportEmail, DefaultMessagesAndSubjects) {
    EXPECT_EQ(DefaultEmailMessage(EmailKind::Support, "KALTOR"),
              "SUPPORT REQUEST\r\n\r\nFrom      : \r\n\r\n"
              "Please find below details of our support query for the system KALTOR\r\n\r\n");
    EXPECT_EQ(DefaultEmailMessage(EmailKind::Enhancement, "KALTOR"),
              "ENHANCEMENT REQUEST\r\n\r\nFrom      : \r\n\r\n"
              "Please find below a suggested Enhancement to your Software KALTOR\r\n\r\n");
    EXPECT_EQ(EmailSubject(EmailKind::Support, "ACME01"), "Support Request from ACME01");
    // An empty client code still gives the fixed prefix with nothing after it.
    EXPECT_EQ(EmailSubject(EmailKind::Enhancement, ""), "Enhancement Request from ");
}

// Changing the kind of a message changes its heading and never what the user typed.
TEST(SupportEmail, ChangingTheKindKeepsWhatWasTyped) {
    const std::string support = DefaultEmailMessage(EmailKind::Support, "KALTOR");
    const std::string enhancement = DefaultEmailMessage(EmailKind::Enhancement, "KALTOR");
    struct Case {
        std::string text, expected;
    };
    // Only a heading that fills its whole first line is swapped, LF-only text included; SUPPORT
    // REQUESTS and plain text stay as typed.
    const Case cases[] = {
        {support, enhancement},
        {support + "Reports in CSV, please.", enhancement + "Reports in CSV, please."},
        {"SUPPORT REQUEST\nFrom      : Jo\n", "ENHANCEMENT REQUEST\nFrom      : Jo\n"},
        {"SUPPORT REQUESTS are slow", "SUPPORT REQUESTS are slow"},
        {"My own words", "My own words"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MessageForKind(c.text, EmailKind::Support, EmailKind::Enhancement, "KALTOR"), c.expected) << c.text;
    // The swap also works from enhancement to support, restoring the support description line too.
    EXPECT_EQ(MessageForKind(enhancement + "x", EmailKind::Enhancement, EmailKind::Support, "KALTOR"), support + "x");
}

TEST(SupportEmail, BuildsTheHeaderLinesInOrderThenTheBody) {
    const Parts p = Split(BuildEmailMessage(Email(), Stamp()));
    const std::vector<std::string> expected = {
        "From: jo@client.example",
        "To: support@quorel.example",
        "Date: Tue, 01 Jul 2025 09:05:00 +1000",
        "Subject: Support Request from ACME01",
        "Mailer: Quorel Emailer",
        "Message-ID: <abc123@client.example>",
        "MIME-Version: 1.0",
        "Content-Type: text/plain; charset=us-ascii",
        "Content-Transfer-Encoding: 7bit",
    };
    EXPECT_EQ(p.header, expected);
    // A final CRLF is added after the last body line.
    EXPECT_EQ(p.body, "Line one\r\nLine two\r\n");
}

TEST(SupportEmail, EveryLineEndBecomesCrlfAndNoBareCrOrLfIsLeft) {
    SupportEmail e = Email();
    // A bare LF, a bare CR, CRLF, a lone dot line (dot-stuffing is the transport's) and other controls.
    e.message =
        "a\nb\rc\r\n.\r\nd\x01"
        "e\tf\x7F";
    const std::string m = BuildEmailMessage(e, Stamp());
    // \x01 and \x7F each become a space while the tab stays.
    EXPECT_EQ(Split(m).body, "a\r\nb\r\nc\r\n.\r\nd e\tf \r\n");
    // Headers are scanned too, for a CR without a following LF or an LF without a preceding CR.
    for (std::size_t i = 0; i < m.size(); ++i) {
        if (m[i] == '\r') {
            EXPECT_EQ(m[i + 1], '\n') << i;
        }
        if (m[i] == '\n') {
            EXPECT_EQ(m[i - 1], '\r') << i;
        }
    }
}

TEST(SupportEmail, ForeignLettersAndLongLinesAreQuotedPrintable) {
    SupportEmail e = Email();
    e.clientCode = "Zo\xEB";                                 // e with diaeresis in Windows-1252
    e.message = "caf\xE9 = 5 \r\n" + std::string(100, 'a');  // a trailing blank, a line past 76
    const Parts p = Split(BuildEmailMessage(e, Stamp()));
    // Index 3 is Subject and 7 and 8 the content headers; a non-ASCII subject becomes an encoded
    // word with underscores for blanks.
    EXPECT_EQ(p.header[3], "Subject: =?windows-1252?Q?Support_Request_from_Zo=EB?=");
    EXPECT_EQ(p.header[7], "Content-Type: text/plain; charset=windows-1252");
    EXPECT_EQ(p.header[8], "Content-Transfer-Encoding: quoted-printable");
    // = becomes =3D, the blank before the line end =20, and the 100-character line breaks after 75
    // with a soft break, leaving 25.
    EXPECT_EQ(p.body, "caf=E9 =3D 5=20\r\n" + std::string(75, 'a') + "=\r\n" + std::string(25, 'a') + "\r\n");
}

TEST(SupportEmail, AsciiLinesLongerThanSmtpAllowsAreQuotedPrintable) {
    SupportEmail e = Email();
    e.message = std::string(999, 'x');
    // 998 characters is the most a 7bit line may carry, so 999 forces quoted-printable while the
    // charset stays us-ascii.
    const Parts p = Split(BuildEmailMessage(e, Stamp()));
    EXPECT_EQ(p.header[7], "Content-Type: text/plain; charset=us-ascii");
    EXPECT_EQ(p.header[8], "Content-Transfer-Encoding: quoted-printable");
    e.message = std::string(998, 'x');
    EXPECT_EQ(Split(BuildEmailMessage(e, Stamp())).header[8], "Content-Transfer-Encoding: 7bit");
}

TEST(SupportEmail, RefusesWhatCouldInjectAHeaderOrBreakTheEnvelope) {
    struct Case {
        const char* name;
        void (*change)(SupportEmail&);
        EmailField field;
        const char* text;
    };
    // Each row changes one field of a valid request and expects that field and its problem text; a
    // > in the return address is refused as not a plain address.
    const Case cases[] = {
        {"blank message", [](SupportEmail& e) { e.message = "  \r\n\t \n"; }, EmailField::Message,
         "You must include a message before sending"},
        {"empty message", [](SupportEmail& e) { e.message.clear(); }, EmailField::Message,
         "You must include a message before sending"},
        {"CRLF in code", [](SupportEmail& e) { e.clientCode = "A\r\nBcc:"; }, EmailField::ClientCode,
         "The Client Code cannot contain line breaks or control characters."},
        {"LF in code", [](SupportEmail& e) { e.clientCode = "A\nB"; }, EmailField::ClientCode,
         "The Client Code cannot contain line breaks or control characters."},
        {"CR in code", [](SupportEmail& e) { e.clientCode = "A\rB"; }, EmailField::ClientCode,
         "The Client Code cannot contain line breaks or control characters."},
        {"long code", [](SupportEmail& e) { e.clientCode = "ABCDEFGH"; }, EmailField::ClientCode,
         "The Client Code has at most 7 characters."},
        {"LF in return address", [](SupportEmail& e) { e.returnAddress = "jo@x.example\nBcc: y@z.example"; },
         EmailField::ReturnAddress, "Your Email Address cannot contain line breaks or control characters."},
        {"blank return address", [](SupportEmail& e) { e.returnAddress = "  "; }, EmailField::ReturnAddress,
         "You must enter Your Email Address before sending"},
        {"envelope break-out", [](SupportEmail& e) { e.returnAddress = "jo@x.example> SIZE=1"; },
         EmailField::ReturnAddress, "jo@x.example> SIZE=1 is not a valid email address."},
        {"CR in supplier address", [](SupportEmail& e) { e.supplierAddress = "s@q.example\rRCPT TO:<x@y>"; },
         EmailField::SupplierAddress, "The supplier's Email address cannot contain line breaks or control characters."},
        {"no @", [](SupportEmail& e) { e.supplierAddress = "support"; }, EmailField::SupplierAddress,
         "support is not a valid email address."},
    };
    for (const Case& c : cases) {
        SupportEmail e = Email();
        c.change(e);
        const EmailProblem p = CheckSupportEmail(e, EmailMethod::Smtp);
        EXPECT_EQ(p.field, c.field) << c.name;
        EXPECT_EQ(p.text, c.text) << c.name;
    }
    // With nothing changed the check reports no problem, and the result tests false.
    EXPECT_FALSE(CheckSupportEmail(Email(), EmailMethod::Smtp));
}

TEST(SupportEmail, TheDesktopMailProgramNeedsNoReturnAddress) {
    SupportEmail e = Email();
    e.returnAddress.clear();
    EXPECT_EQ(CheckSupportEmail(e, EmailMethod::Smtp).field, EmailField::ReturnAddress);
    // The desktop method does not require a return address but still checks the client code.
    EXPECT_FALSE(CheckSupportEmail(e, EmailMethod::Mapi));
    e.clientCode = "X\nY";
    EXPECT_EQ(CheckSupportEmail(e, EmailMethod::Mapi).field, EmailField::ClientCode);
}

TEST(SupportEmail, PlainAddresses) {
    for (const char* good : {"a@b", "jo.citizen+kaltor@mail.example.com.au", "x_y-z@mail-1.example"})
        EXPECT_TRUE(IsPlainEmailAddress(good)) << good;
    // Refused forms: empty parts, more than one @, blanks, leading, trailing or doubled dots in
    // the domain, brackets, quotes, commas, tabs and non-ASCII bytes.
    for (const char* bad : {"", "@b", "a@", "a@@b", "a@b@c", "a b@c", "a@b.", "a@.b", "a@b..c", "<a@b>", "a@b>",
                            "a\"@b", "a,b@c", "a@b\tc", "\xE9@b"})
        EXPECT_FALSE(IsPlainEmailAddress(bad)) << bad;
    // 250 characters plus @b.cd makes 255, which is refused for its length.
    EXPECT_FALSE(IsPlainEmailAddress(std::string(250, 'a') + "@b.cd"));
}

TEST(SupportEmail, DateTextFollowsTheMailFormat) {
    // Weekdays from the calendar: 1 July 2025 a Tuesday, 29 February 2024 a Thursday,
    // 31 December 1999 a Friday, 1 January 2001 a Monday.
    EXPECT_EQ(MailDate(2025, 7, 1, 9, 5, 0, 600), "Tue, 01 Jul 2025 09:05:00 +1000");
    // The last argument is minutes east of UTC: 570 gives +0930 and -210 gives -0330.
    EXPECT_EQ(MailDate(2024, 2, 29, 23, 59, 59, 570), "Thu, 29 Feb 2024 23:59:59 +0930");
    EXPECT_EQ(MailDate(1999, 12, 31, 0, 0, 0, -210), "Fri, 31 Dec 1999 00:00:00 -0330");
    EXPECT_EQ(MailDate(2001, 1, 1, 12, 0, 0, 0), "Mon, 01 Jan 2001 12:00:00 +0000");
}

TEST(SupportEmail, MessageIdTakesTheReturnAddressDomain) {
    EXPECT_EQ(MessageIdFor("1751324700.x1", "jo@client.example"), "<1751324700.x1@client.example>");
    // With no return address the domain falls back to localhost.
    EXPECT_EQ(MessageIdFor("t", ""), "<t@localhost>");
}

TEST(SupportEmail, MailtoCarriesSubjectAndBodyPercentEncoded) {
    SupportEmail e = Email();
    e.kind = EmailKind::Enhancement;
    e.clientCode = "A&B";
    e.message = "Caf\xE9 50%\nok?";
    // The Windows-1252 byte is sent as UTF-8, so E9 gives %C3%A9; the lone LF becomes %0D%0A and &
    // in the subject becomes %26.
    EXPECT_EQ(MailtoAddress(e),
              "mailto:support@quorel.example?subject=Enhancement%20Request%20from%20A%26B"
              "&body=Caf%C3%A9%2050%25%0D%0Aok%3F");
}

}  // namespace
}  // namespace kaltor

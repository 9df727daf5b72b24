// E-mail through a real SMTP server. tools/test-email.sh starts one on the
// loopback interface (aiosmtpd) that writes each message it accepts into a spool
// folder and refuses the recipients refuse550@ and refuse553@ with those codes;
// these cases send through the e-mail window and read what arrived.
// Anywhere else the cases skip.
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

#include "net/curltransport.h"
#include "supplier/sugemail.h"
#include "suppliertestkit.h"
#include "testmain.h"
#include "uitestkit.h"

using namespace kaltor;
using kaltor::testing::LetWindowStart;
using kaltor::testing::SupplierFixture;

namespace {

// Path of the server's spool folder, read from the environment on every call. It is empty when the
// variable is unset, and initTestCase then skips every case.
QString Spool() { return qEnvironmentVariable("KALTOR_SMTP_SPOOL"); }

// Sorting by name is what lets a case take the last entry of a later listing as the message its
// send produced. It also lets whole listings be compared for equality before and after a send.
QStringList Received() {
    return QDir(Spool()).entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name);
}

// An unreadable or missing file yields an empty array, so a missing .env or .eml file fails the
// comparison that follows instead of stopping the test.
QByteArray ReadSpool(const QString& name) {
    QFile file(QDir(Spool()).filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Sends from the e-mail window to `to` with the code and text given; the window is
// left open or closed as the send leaves it.
struct Send {
    // Holds the settings and the recording platform that the window reports to. It is built from
    // the recipient address, which later appears in "Email Sent to …".
    SupplierFixture f;
    // The real transport, so each send goes over SMTP to the loopback server rather than to a
    // recorder.
    CurlMailTransport transport;
    // Declared after f and transport, so it is destroyed before them. That matters because the
    // window was handed f.context and transport.
    std::unique_ptr<sugemail> window;

    // The whole send happens inside the constructor. The cases then only inspect the messages,
    // labels, dialog result and spool that it left behind.
    Send(const char* to, int port, const QString& code, const QString& text) : f(to) {
        f.Set("Email", "SMTPServerDomain", "127.0.0.1");
        // The port goes in as a service name in decimal text, so for example 2525 is stored as
        // "2525".
        f.Set("Email", "SMTPServiceName", std::to_string(port));
        // This address becomes both the From header and the envelope sender that the server
        // records.
        f.Set("Email", "EmailAddress", "jo@client.example");
        window = std::make_unique<sugemail>(f.context, transport);
        window->show();
        LetWindowStart();
        // The client code; it reappears in the subject as "Support Request from ACME01".
        Control<QLineEdit>(window.get(), "txtquorelid")->setText(code);
        Control<QPlainTextEdit>(window.get(), "MsgText")->setPlainText(text);
        // The results of the click are checked straight after the constructor returns, so the
        // cases rely on the send having finished by then.
        Control<QPushButton>(window.get(), "cmdsend")->click();
    }
};

}  // namespace

class TestEmailSmtp : public QObject {
    Q_OBJECT
private:
    // Zero until initTestCase reads it; only a positive value lets the cases run.
    int port_ = 0;

private slots:
    void initTestCase();
    void supportRequestArrivesWithItsHeadersAndBody();
    void lineBreakInTheCodeAddsNoHeader();
    void refusedRecipientIsSaidAndNothingSaysSent_data();
    void refusedRecipientIsSaidAndNothingSaysSent();
    void noServerListeningIsSaid();
};

void TestEmailSmtp::initTestCase() {
    // qEnvironmentVariableIntValue gives 0 for an unset or non-numeric value. Skipping in
    // initTestCase skips every case in the class.
    port_ = qEnvironmentVariableIntValue("KALTOR_SMTP_PORT");
    if (port_ <= 0 || Spool().isEmpty()) QSKIP("needs the SMTP server of tools/test-email.sh");
}

void TestEmailSmtp::supportRequestArrivesWithItsHeadersAndBody() {
    // Snapshot of the spool, so that exactly one new message can be told apart from earlier runs'
    // files.
    const QStringList before = Received();
    // The body tries what a body must not do: a lone dot (the end of DATA), header-like lines, a bare LF.
    const QString text = QStringLiteral("SUPPORT REQUEST\n\nThe report prints twice.\n.\nBcc: evil@x.example\n"
                                        "Subject: not a header\n..two dots\nLast line");
    Send s("support@quorel.example", port_, QStringLiteral("ACME01"), text);
    QCOMPARE(s.f.platform.messages.size(), std::size_t(1));
    QCOMPARE(s.f.platform.LastText(), std::string("Email Sent to support@quorel.example."));
    QCOMPARE(s.window->result(), int(QDialog::Accepted));
    // The window's own label also reports the success, not only the platform message.
    QCOMPARE(LabelText(s.window.get(), "pdscan"), QStringLiteral("Email Sent"));

    const QStringList after = Received();
    QCOMPARE(after.size(), before.size() + 1);
    const QString name = after.last();
    // The envelope file shares the message's name, with .env in place of .eml. It holds the sender
    // and then the recipient, one per line. So the body's "Bcc:" line added no recipient to the
    // SMTP envelope.
    const QByteArray envelope = ReadSpool(QString(name).replace(QStringLiteral(".eml"), QStringLiteral(".env")));
    QCOMPARE(envelope, QByteArray("jo@client.example\nsupport@quorel.example\n"));

    const QByteArray raw = ReadSpool(name);
    // The header ends at the first empty line. Its position must be positive, since a message with
    // no header or no separator fails here.
    const qsizetype end = raw.indexOf("\r\n\r\n");
    QVERIFY(end > 0);
    // Splitting on '\n' leaves a trailing '\r' on every header line but the last. left(end) stops
    // before "\r\n\r\n", which is why header[8] has no '\r'.
    const QList<QByteArray> header = raw.left(end).split('\n');
    // Exactly nine lines: the body's "Bcc:" and "Subject:" lines did not become headers.
    QCOMPARE(header.size(), 9);
    QCOMPARE(header[0], QByteArray("From: jo@client.example\r"));
    QCOMPARE(header[1], QByteArray("To: support@quorel.example\r"));
    // The date must have a weekday name, a two-digit day, a month name, a four-digit year, a time,
    // and a signed four-digit zone offset.
    QVERIFY2(QRegularExpression(QStringLiteral("^Date: (Mon|Tue|Wed|Thu|Fri|Sat|Sun), \\d\\d "
                                               "(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) \\d{4} "
                                               "\\d\\d:\\d\\d:\\d\\d [+-]\\d{4}\\r$"))
                 .match(QString::fromLatin1(header[2]))
                 .hasMatch(),
             header[2].constData());
    QCOMPARE(header[3], QByteArray("Subject: Support Request from ACME01\r"));
    QCOMPARE(header[4], QByteArray("Mailer: Quorel Emailer\r"));
    // The Message-ID's domain matches the sender's domain, client.example. Its left part may hold
    // only lower-case letters, digits and dots.
    QVERIFY2(QRegularExpression(QStringLiteral("^Message-ID: <[0-9a-z.]+@client\\.example>\\r$"))
                 .match(QString::fromLatin1(header[5]))
                 .hasMatch(),
             header[5].constData());
    QCOMPARE(header[6], QByteArray("MIME-Version: 1.0\r"));
    QCOMPARE(header[7], QByteArray("Content-Type: text/plain; charset=us-ascii\r"));
    QCOMPARE(header[8], QByteArray("Content-Transfer-Encoding: 7bit"));
    // Every bare LF arrived as CRLF, and a final CRLF was added. The lone "." did not end DATA,
    // and "..two dots" arrived exactly as typed.
    QCOMPARE(raw.mid(end + 4),
             QByteArray("SUPPORT REQUEST\r\n\r\nThe report prints twice.\r\n.\r\nBcc: evil@x.example\r\n"
                        "Subject: not a header\r\n..two dots\r\nLast line\r\n"));
}

void TestEmailSmtp::lineBreakInTheCodeAddsNoHeader() {
    const QStringList before = Received();
    // A code carrying CRLF followed by a header line, which must never reach the message header.
    Send s("support@quorel.example", port_, QStringLiteral("AB\r\nBcc: evil@x.example"), QStringLiteral("Hello"));
    // setText keeps the line break, so the refusal that follows comes from the window's own check
    // and not from the line edit.
    QVERIFY(Control<QLineEdit>(s.window.get(), "txtquorelid")->text().contains('\n'));
    QCOMPARE(s.f.platform.LastText(), std::string("The Client Code cannot contain line breaks or control characters."));
    // The refused send leaves the window open so the code can be corrected.
    QVERIFY(s.window->isVisible());
    // Nothing new was spooled, so no SMTP message went out.
    QCOMPARE(Received(), before);
    // Every spooled message, including those from earlier runs, is also checked to have no "evil@"
    // in its header.
    for (const QString& name : Received()) {
        const QByteArray raw = ReadSpool(name);
        QVERIFY2(!raw.left(raw.indexOf("\r\n\r\n")).contains("evil@"), qPrintable(name));
    }
}

void TestEmailSmtp::refusedRecipientIsSaidAndNothingSaysSent_data() {
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("text");
    // 550 yields only the generic error text. 553 names the address as invalid.
    QTest::newRow("550") << "refuse550@quorel.example" << "An error has occurred.";
    QTest::newRow("553") << "refuse553@quorel.example" << "refuse553@quorel.example is not a valid email address.";
}

void TestEmailSmtp::refusedRecipientIsSaidAndNothingSaysSent() {
    QFETCH(QString, to);
    QFETCH(QString, text);
    const QStringList before = Received();
    // Kept in a named variable so that the pointer from constData stays valid while Send is
    // constructed.
    const QByteArray address = to.toLatin1();
    Send s(address.constData(), port_, QStringLiteral("ACME01"), QStringLiteral("Hello"));
    QCOMPARE(s.f.platform.messages.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(s.f.platform.messages.front().text), text);
    QCOMPARE(s.f.platform.messages.front().kind, MessageKind::Error);
    // The error comes with exactly one beep.
    QCOMPARE(s.f.platform.beeps, 1);
    QVERIFY(s.window->isVisible());
    // Neither label may claim success, whatever else it shows.
    QVERIFY(LabelText(s.window.get(), "pdscan") != QStringLiteral("Email Sent"));
    QVERIFY(LabelText(s.window.get(), "Status") != QStringLiteral("Email Sent"));
    // A refused recipient must leave no message in the spool.
    QCOMPARE(Received(), before);
}

void TestEmailSmtp::noServerListeningIsSaid() {
    // A loopback port with nothing accepting connections, so the connection is refused rather than
    // answered.
    const kaltor::testing::LoopbackPort closed(false);
    Send s("support@quorel.example", closed.Port(), QStringLiteral("ACME01"), QStringLiteral("Hello"));
    QCOMPARE(s.f.platform.messages.size(), std::size_t(1));
    // The server and the port that refused are named, and the Internet is not blamed.
    const QString text = QString::fromStdString(s.f.platform.LastText());
    // startsWith allows more text after the advice. The message uses "\r\n" between its two
    // sentences, and the port is the refused one, filled in with arg.
    QVERIFY2(
        text.startsWith(QStringLiteral("Unable to establish connection to the SMTP server 127.0.0.1 on port %1.\r\n"
                                       "Make sure that the mail server on this computer is running and uses "
                                       "that port (Email SMTP Setup).")
                            .arg(closed.Port())),
        qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("Internet")), qPrintable(text));
    // The window stays open after the failure.
    QVERIFY(s.window->isVisible());
}

KALTOR_TEST_MAIN(TestEmailSmtp)
#include "test_email_smtp.moc"

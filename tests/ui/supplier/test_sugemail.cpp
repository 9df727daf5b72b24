// The e-mail window and its setup window, with a transport that records the send.
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "supplier/setupform.h"
#include "supplier/sugemail.h"
#include "suppliertestkit.h"
#include "testmain.h"
#include "uitestkit.h"

using namespace kaltor;
using kaltor::testing::FakeMailTransport;
using kaltor::testing::LetWindowStart;
using kaltor::testing::SupplierFixture;

namespace {

// A fixture whose settings name a server and a return address, so the window opens no setup window.
struct ReadyFixture : SupplierFixture {
    // Only the server and return address are set here; the port and the sending method stay
    // absent, so cases that need them set SMTPServiceName or emtype themselves before the window
    // is built.
    ReadyFixture() {
        Set("Email", "SMTPServerDomain", "mail.client.example");
        Set("Email", "EmailAddress", "jo@client.example");
    }
};

}  // namespace

// Each slot builds its own fixture, fake transport and window, so no case sees settings, recorded
// messages or send requests left by another; QtTest runs each _data slot first and then its test
// once per row.
class TestSugemail : public QObject {
    Q_OBJECT
private slots:
    void opensWithTheSettingsAndTheSupportText();
    void blankSettingsOpenTheSetupWindowFirst();
    void kindOptionsRebuildTheMessage();
    void aTypedMessageIsOnlyThrownAwayWhenTheUserSaysSo_data();
    void aTypedMessageIsOnlyThrownAwayWhenTheUserSaysSo();
    void sendsThroughSmtpShowingEachStep();
    void refusedMessagesNeverReachTheServer_data();
    void refusedMessagesNeverReachTheServer();
    void failedSendKeepsTheWindowAndNeverSaysSent_data();
    void failedSendKeepsTheWindowAndNeverSaysSent();
    void passwordFileGivesTheLoginOnlyWhenPrivate();
    void mailProgramGetsAMailtoAddressAndTheMethodIsKept();
    void setupFormStoresTrimmedFieldsAndListChoices();
};

void TestSugemail::opensWithTheSettingsAndTheSupportText() {
    ReadyFixture f;
    FakeMailTransport transport;
    sugemail w(f.context, transport);
    w.show();
    // The window's start-up work is let run before any control is read, since the radio buttons,
    // return address and message text are checked as they stand after it.
    LetWindowStart();
    QCOMPARE(w.windowTitle(), QStringLiteral("Send an Email to Supplier"));
    QCOMPARE(LabelText(&w, "lblemto"), QStringLiteral("Email will be sent to: support@quorel.example"));
    QVERIFY(Control<QRadioButton>(&w, "c3dsupport")->isChecked());
    // With emtype unset, SMTP is the method chosen, not the desktop mail program.
    QVERIFY(Control<QRadioButton>(&w, "o3dsmtp")->isChecked());  // "emtype" absent
    QCOMPARE(Control<QLineEdit>(&w, "txtye")->text(), QStringLiteral("jo@client.example"));
    QCOMPARE(Control<QLineEdit>(&w, "txtquorelid")->text(), QString());
    // The client code field takes at most seven characters; the "ACME01" used by later cases has
    // six and fits.
    QCOMPARE(Control<QLineEdit>(&w, "txtquorelid")->maxLength(), 7);
    QCOMPARE(Control<QPlainTextEdit>(&w, "MsgText")->toPlainText(),
             QStringLiteral("SUPPORT REQUEST\n\nFrom      : \n\n"
                            "Please find below details of our support query for the system KALTOR\n\n"));
    // The progress panel and bar are hidden until a send starts.
    QVERIFY(!Control<QLabel>(&w, "pdscan")->isVisible());
    QVERIFY(!Control<QWidget>(&w, "ProgressBar")->isVisible());
    QVERIFY(Control<QLabel>(&w, "lblmapi")->text().contains(QStringLiteral("desktop's own mail program")));
    // In a QDialog, Enter presses the default button, so with none of these set, Enter typed in a
    // field neither sends nor closes the window.
    for (const char* button : {"cmdsend", "cmdemailsetup", "cmdcancel"})
        QVERIFY(!Control<QPushButton>(&w, button)->isDefault());
    // Opening with both settings present shows no message box at all.
    QVERIFY(f.platform.messages.empty());
    // What the user types goes under the heading.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Control<QPlainTextEdit>(&w, "MsgText")));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Hello"));
    // The typed text lands after the heading's closing blank line, so the cursor starts at the end
    // of the text.
    QVERIFY(Control<QPlainTextEdit>(&w, "MsgText")->toPlainText().endsWith(QStringLiteral("KALTOR\n\nHello")));
}

void TestSugemail::blankSettingsOpenTheSetupWindowFirst() {
    // A plain fixture leaves the server and address blank, which makes the window open SetupForm
    // as a modal before it is usable.
    SupplierFixture f;
    FakeMailTransport transport;
    sugemail w(f.context, transport);
    int setups = 0;
    // Modals not named SetupForm are left alone; each setup window seen is filled in and confirmed
    // with OK.
    ModalPoll poll(&w, 20, [&](QWidget* modal) {
        if (modal->objectName() != QLatin1String("SetupForm")) return;
        ++setups;
        // The first time only the server is given, so the window asks again for the address.
        Control<QLineEdit>(modal, "SmtpServer")->setText(QStringLiteral(" mail.client.example "));
        if (setups == 2) Control<QLineEdit>(modal, "Email")->setText(QStringLiteral("jo@client.example"));
        Control<QPushButton>(modal, "OKBtn")->click();
    });
    w.show();
    // The long timeout covers two setup windows opening and closing before the address reaches the
    // window.
    QTRY_COMPARE_WITH_TIMEOUT(Control<QLineEdit>(&w, "txtye")->text(), QStringLiteral("jo@client.example"), 5000);
    // Exactly two: confirming with a server but no address brings the setup window back, and the
    // second, with both, ends the loop.
    QCOMPARE(setups, 2);
    QCOMPARE(f.Settings().ReadText("Email", "SMTPServerDomain", ""), std::string("mail.client.example"));
}

void TestSugemail::kindOptionsRebuildTheMessage() {
    ReadyFixture f;
    FakeMailTransport transport;
    sugemail w(f.context, transport);
    w.show();
    LetWindowStart();
    auto* text = Control<QPlainTextEdit>(&w, "MsgText");
    // Choosing enhancement swaps the whole heading, its first line and its closing sentence, for
    // the enhancement wording.
    Control<QRadioButton>(&w, "c3denhance")->click();
    QCOMPARE(text->toPlainText(), QStringLiteral("ENHANCEMENT REQUEST\n\nFrom      : \n\n"
                                                 "Please find below a suggested Enhancement to your "
                                                 "Software KALTOR\n\n"));
    // What the user typed stays when the kind changes: only the heading follows it.
    text->moveCursor(QTextCursor::End);
    QTest::keyClicks(text, QStringLiteral("Reports could be saved as CSV."));
    Control<QRadioButton>(&w, "c3dsupport")->click();
    QCOMPARE(text->toPlainText(), QStringLiteral("SUPPORT REQUEST\n\nFrom      : \n\n"
                                                 "Please find below details of our support query for the system "
                                                 "KALTOR\n\nReports could be saved as CSV."));
    // Once the text no longer starts with a known heading, changing the kind leaves it exactly as
    // typed.
    text->setPlainText(QStringLiteral("My own words only"));
    Control<QRadioButton>(&w, "c3denhance")->click();
    QCOMPARE(text->toPlainText(), QStringLiteral("My own words only"));
}

// Esc, Cancel or the window's close button with a message the user has typed asks before
// throwing it away; an untouched message closes at once.
void TestSugemail::aTypedMessageIsOnlyThrownAwayWhenTheUserSaysSo_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("typed");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    // With nothing typed no question is asked, so the queued answer is never used and the window
    // closes.
    QTest::newRow("Esc, nothing typed") << "Esc" << false << int(MessageAnswer::No) << true;
    // Answering No to the question keeps both the window and the text.
    QTest::newRow("Esc, typed, keep it") << "Esc" << true << int(MessageAnswer::No) << false;
    QTest::newRow("Esc, typed, discard it") << "Esc" << true << int(MessageAnswer::Yes) << true;
    QTest::newRow("Cancel, typed, keep it") << "Cancel" << true << int(MessageAnswer::No) << false;
    QTest::newRow("close button, typed, keep it") << "close" << true << int(MessageAnswer::No) << false;
}

void TestSugemail::aTypedMessageIsOnlyThrownAwayWhenTheUserSaysSo() {
    QFETCH(QString, how);
    QFETCH(bool, typed);
    QFETCH(int, answer);
    QFETCH(bool, closes);
    ReadyFixture f;
    FakeMailTransport transport;
    sugemail w(f.context, transport);
    // The window must be active so the Esc key sent to the message box reaches the dialog.
    QVERIFY(ShowAndActivate(&w));
    LetWindowStart();
    auto* text = Control<QPlainTextEdit>(&w, "MsgText");
    if (typed) {
        text->moveCursor(QTextCursor::End);
        QTest::keyClicks(text, QStringLiteral("The report prints twice."));
    }
    const QString before = text->toPlainText();
    // The fake platform hands this queued answer to the question box, if one is shown.
    f.platform.answers.push_back(MessageAnswer(answer));
    if (how == QLatin1String("Esc"))
        QTest::keyClick(text, Qt::Key_Escape);
    else if (how == QLatin1String("Cancel"))
        Click(&w, "cmdcancel");
    else
        w.close();
    // The close or reject triggered above is let finish before visibility is checked.
    Settle();
    if (typed) {
        QCOMPARE(f.platform.messages.size(), std::size_t(1));
        QCOMPARE(f.platform.messages.front().text,
                 std::string("Your message has not been sent.\n\nDo you want to discard it?"));
        // Yes/No with No as default, so pressing Enter at the question keeps the message.
        QCOMPARE(f.platform.messages.front().buttons, MessageButtons::YesNo);
        QCOMPARE(f.platform.messages.front().defaultButton, MessageAnswer::No);
    } else {
        QVERIFY(f.platform.messages.empty());
    }
    QCOMPARE(w.isVisible(), !closes);
    // The text is never altered, whether the window stayed open or closed.
    QCOMPARE(text->toPlainText(), before);
    // No route out of the window sends anything.
    QVERIFY(transport.requests.empty());
}

void TestSugemail::sendsThroughSmtpShowingEachStep() {
    ReadyFixture f;
    // The port is stored as text; the request below carries it as the number 2525.
    f.Set("Email", "SMTPServiceName", "2525");
    FakeMailTransport transport;
    sugemail w(f.context, transport);
    w.show();
    LetWindowStart();
    QStringList statuses;
    QString panel;
    // The fake transport calls this at each SMTP step, so the status label and progress panel are
    // sampled mid-send, and Cancel must stay disabled throughout.
    transport.watch = [&](SmtpStep, int) {
        statuses << LabelText(&w, "Status");
        panel = Control<QLabel>(&w, "pdscan")->isVisible() ? LabelText(&w, "pdscan") : QString();
        QVERIFY(!Control<QPushButton>(&w, "cmdcancel")->isEnabled());
    };
    // The client code ends up in the subject line checked below.
    Control<QLineEdit>(&w, "txtquorelid")->setText(QStringLiteral("ACME01"));
    Control<QPlainTextEdit>(&w, "MsgText")->setPlainText(QStringLiteral("The report prints twice.\nPlease help."));
    Click(&w, "cmdsend");

    // Seven steps in order, with three header steps between the address and the message body.
    QCOMPARE(statuses, (QStringList{"Connecting...", "Address...", "Header 0...", "Header 1...", "Header 2...",
                                    "Message...", "Disconnecting..."}));
    QCOMPARE(panel, QStringLiteral("Sending Enhancement Request"));
    // A successful send accepts the dialog.
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QCOMPARE(LabelText(&w, "pdscan"), QStringLiteral("Email Sent"));
    // The user is told, naming whom it went to, before the window closes.
    QCOMPARE(f.platform.messages.size(), std::size_t(1));
    // The message names the recipient shown in the window's "sent to" label.
    QCOMPARE(f.platform.messages.front().text, std::string("Email Sent to support@quorel.example."));
    QCOMPARE(f.platform.messages.front().kind, MessageKind::Information);
    QCOMPARE(transport.requests.size(), std::size_t(1));
    const SmtpRequest& r = transport.requests.front();
    QCOMPARE(r.endpoint.host, std::string("mail.client.example"));
    QCOMPARE(r.endpoint.port, 2525);
    QCOMPARE(r.sender, std::string("jo@client.example"));
    QCOMPARE(r.recipient, std::string("support@quorel.example"));
    // No password file was written, so no login is sent.
    QVERIFY(r.username.empty());
    QVERIFY(r.message.find("\r\nSubject: Support Request from ACME01\r\n") != std::string::npos);
    // The two typed lines are joined with CRLF and set off from the headers by a blank line.
    QVERIFY(r.message.find("\r\n\r\nThe report prints twice.\r\nPlease help.\r\n") != std::string::npos);
    QVERIFY(r.message.find("\r\nMessage-ID: <") != std::string::npos);
    // Sending by SMTP stores emtype as "0" even though it was absent before.
    QCOMPARE(f.Settings().ReadText("KALTOR", "emtype", ""), std::string("0"));
}

void TestSugemail::refusedMessagesNeverReachTheServer_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("returnAddress");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("focus");
    // A message of only spaces, tabs and newlines counts as empty.
    QTest::newRow("blanks only") << "ACME01" << "   \n \t\n" << "jo@client.example"
                                 << "You must include a message before sending" << "MsgText";
    // A CR/LF in the client code would open a new header line in the Subject, so it is refused
    // before sending.
    QTest::newRow("header in the code") << "A\r\nBcc:" << "Hello" << "jo@client.example"
                                        << "The Client Code cannot contain line breaks or control characters."
                                        << "txtquorelid";
    // The same rule holds for the return address, which goes into the sender.
    QTest::newRow("header in the address") << "ACME01" << "Hello" << "jo@client.example\nBcc: x@y.example"
                                           << "Your Email Address cannot contain line breaks or control characters."
                                           << "txtye";
    // The last column names the field that must have focus after the refusal.
    QTest::newRow("no return address") << "ACME01" << "Hello" << ""
                                       << "You must enter Your Email Address before sending" << "txtye";
}

void TestSugemail::refusedMessagesNeverReachTheServer() {
    QFETCH(QString, code);
    QFETCH(QString, message);
    QFETCH(QString, returnAddress);
    QFETCH(QString, text);
    QFETCH(QString, focus);
    ReadyFixture f;
    FakeMailTransport transport;
    sugemail w(f.context, transport);
    w.show();
    LetWindowStart();
    // All three fields are set in every row, so each row breaks only the one rule it tests.
    Control<QLineEdit>(&w, "txtquorelid")->setText(code);
    Control<QLineEdit>(&w, "txtye")->setText(returnAddress);
    Control<QPlainTextEdit>(&w, "MsgText")->setPlainText(message);
    Click(&w, "cmdsend");
    QVERIFY(transport.requests.empty());
    QCOMPARE(f.platform.messages.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(f.platform.messages.front().text), text);
    QCOMPARE(f.platform.messages.front().title, std::string("KALTOR Message"));
    // Each refusal beeps once along with its message.
    QCOMPARE(f.platform.beeps, 1);
    QVERIFY(w.isVisible());
    // Focus returns to the field only after the message box, hence the polling compare.
    QTRY_COMPARE(QApplication::focusWidget()->objectName(), focus);
}

void TestSugemail::failedSendKeepsTheWindowAndNeverSaysSent_data() {
    QTest::addColumn<int>("failure");
    QTest::addColumn<int>("reply");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("server");
    // The server column is "host" or "host:port"; with no colon the port setting is written empty,
    // and an empty port is reported as 587, as this row expects.
    QTest::newRow("no server") << int(SmtpFailure::Connect) << 0
                               << "Unable to establish connection to the SMTP server mail.client.example on port "
                                  "587.\r\nMake sure that you have Connected to the Internet and that the server and "
                                  "port are right (Email SMTP Setup)."
                               << int(MessageKind::Warning) << "mail.client.example";
    // A port that refuses on this computer has nothing to do with the Internet.
    QTest::newRow("refused on this computer")
        << int(SmtpFailure::Connect) << 0
        << "Unable to establish connection to the SMTP server localhost on port 2525.\r\nMake sure that the mail "
           "server on this computer is running and uses that port (Email SMTP Setup)."
        << int(MessageKind::Warning) << "localhost:2525";
    // Reply 550 gives only the generic text; 553 and 501 name the recipient or sender as invalid;
    // 554 on the message appends the server's reply.
    QTest::newRow("recipient refused") << int(SmtpFailure::RecipientRefused) << 550 << "An error has occurred."
                                       << int(MessageKind::Error) << "";
    QTest::newRow("recipient not an address")
        << int(SmtpFailure::RecipientRefused) << 553 << "support@quorel.example is not a valid email address."
        << int(MessageKind::Error) << "";
    QTest::newRow("sender not an address")
        << int(SmtpFailure::SenderRefused) << 501 << "jo@client.example is not a valid email address."
        << int(MessageKind::Error) << "";
    QTest::newRow("message refused") << int(SmtpFailure::MessageRefused) << 554
                                     << "An error has occurred.\n\n554 5.7.1 Rejected" << int(MessageKind::Error) << "";
}

void TestSugemail::failedSendKeepsTheWindowAndNeverSaysSent() {
    QFETCH(int, failure);
    QFETCH(int, reply);
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(QString, server);
    ReadyFixture f;
    if (!server.isEmpty()) {
        f.Set("Email", "SMTPServerDomain", server.section(QLatin1Char(':'), 0, 0).toStdString());
        f.Set("Email", "SMTPServiceName", server.section(QLatin1Char(':'), 1).toStdString());
    }
    FakeMailTransport transport;
    // The reply text is built from the code: 554 gives "554 5.7.1 Rejected", which the
    // message-refused row shows after the generic text; a code of 0 gives empty text.
    transport.result = {SmtpFailure(failure), reply, reply ? std::to_string(reply) + " 5.7.1 Rejected" : ""};
    sugemail w(f.context, transport);
    w.show();
    LetWindowStart();
    Control<QPlainTextEdit>(&w, "MsgText")->setPlainText(QStringLiteral("Keep this text"));
    Click(&w, "cmdsend");
    // The request did reach the transport once; only its result failed.
    QCOMPARE(transport.requests.size(), std::size_t(1));
    QCOMPARE(f.platform.messages.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(f.platform.messages.front().text), text);
    QCOMPARE(int(f.platform.messages.front().kind), kind);
    QVERIFY(w.isVisible());
    // 0 is QDialog::Rejected, meaning the dialog was never accepted.
    QCOMPARE(w.result(), 0);
    QVERIFY(LabelText(&w, "pdscan") != QStringLiteral("Email Sent"));
    QVERIFY(!Control<QLabel>(&w, "pdscan")->isVisible());
    // After a failure the status is cleared, the panel hidden and Cancel enabled again, so the
    // user can retry or leave.
    QCOMPARE(LabelText(&w, "Status"), QString());
    QVERIFY(Control<QPushButton>(&w, "cmdcancel")->isEnabled());
    QCOMPARE(Control<QPlainTextEdit>(&w, "MsgText")->toPlainText(), QStringLiteral("Keep this text"));
    // A busy indicator begun for the send has been ended on the failure path too.
    QCOMPARE(f.platform.busyDepth, 0);
}

void TestSugemail::passwordFileGivesTheLoginOnlyWhenPrivate() {
    namespace fs = std::filesystem;
    ReadyFixture f;
    FakeMailTransport transport;
    sugemail w(f.context, transport);
    w.show();
    LetWindowStart();
    // A netrc-style line: machine, login and password for the SMTP server.
    const std::string netrc = "machine mail.client.example login jo@client.example password s3cret\n";
    // The file can be read by others, so the send is refused and the login is not used.
    f.WritePasswordFile(netrc, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    Click(&w, "cmdsend");
    QVERIFY(transport.requests.empty());
    QVERIFY(f.platform.LastText().find("can be read by other users") != std::string::npos);
    // The warning does not repeat the password.
    QVERIFY(f.platform.LastText().find("s3cret") == std::string::npos);

    // With owner-only permissions, the same window sends on a second click, and the login and
    // password from the file go into the request.
    f.WritePasswordFile(netrc, fs::perms::owner_read | fs::perms::owner_write);
    Click(&w, "cmdsend");
    QCOMPARE(transport.requests.size(), std::size_t(1));
    QCOMPARE(transport.requests.front().username, std::string("jo@client.example"));
    QCOMPARE(transport.requests.front().password, std::string("s3cret"));
}

void TestSugemail::mailProgramGetsAMailtoAddressAndTheMethodIsKept() {
    ReadyFixture f;
    // "1" selects the desktop mail program instead of SMTP.
    f.Set("KALTOR", "emtype", "1");
    FakeMailTransport transport;
    {
        sugemail w(f.context, transport);
        w.show();
        LetWindowStart();
        QVERIFY(Control<QRadioButton>(&w, "o3dmapi")->isChecked());
        Control<QLineEdit>(&w, "txtye")->clear();  // the mail program knows the user's address
        Control<QLineEdit>(&w, "txtquorelid")->setText(QStringLiteral("ACME01"));
        Control<QPlainTextEdit>(&w, "MsgText")->setPlainText(QStringLiteral("Hi there"));
        Click(&w, "cmdsend");
        QVERIFY(transport.requests.empty());
        QCOMPARE(f.platform.openedAddresses.size(), std::size_t(1));
        // Subject and body go into a mailto address with spaces encoded as %20; no SMTP request is
        // made.
        QCOMPARE(f.platform.openedAddresses.front(),
                 std::string("mailto:support@quorel.example?subject=Support%20Request%20from%20ACME01"
                             "&body=Hi%20there"));
        QCOMPARE(f.platform.messages.size(), std::size_t(1));
        QCOMPARE(f.platform.messages.front().kind, MessageKind::Information);
        QVERIFY(f.platform.LastText().find("Your mail program has opened the message") != std::string::npos);
        // Handing the message to the mail program accepts the dialog, yet the panel never claims
        // it was sent.
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QVERIFY(LabelText(&w, "pdscan") != QStringLiteral("Email Sent"));
    }
    QCOMPARE(f.Settings().ReadText("KALTOR", "emtype", ""), std::string("1"));

    // Choosing SMTP and closing stores the choice.
    sugemail w(f.context, transport);
    w.show();
    LetWindowStart();
    Control<QRadioButton>(&w, "o3dsmtp")->click();
    Click(&w, "cmdcancel");
    QCOMPARE(f.Settings().ReadText("KALTOR", "emtype", ""), std::string("0"));
}

void TestSugemail::setupFormStoresTrimmedFieldsAndListChoices() {
    SupplierFixture f;
    {
        SetupForm w(f.context);
        QCOMPARE(w.windowTitle(), QStringLiteral("Set Up Email Address Parameters"));
        // An empty port setting is displayed as "smtp".
        QCOMPARE(Control<QLineEdit>(&w, "SmtpPort")->text(), QStringLiteral("smtp"));  // blank shows as smtp
        auto* list = Control<QListWidget>(&w, "lstcommon");
        QVERIFY(list->count() >= 10);
        auto* server = Control<QLineEdit>(&w, "SmtpServer");
        // A line without a colon changes nothing.
        QListWidgetItem* explanation = nullptr;
        // The last line without a colon is taken; such lines explain the list rather than naming a
        // server.
        for (int i = 0; i < list->count(); ++i)
            if (!list->item(i)->text().contains(':')) explanation = list->item(i);
        QVERIFY(explanation);
        // Emitting the signal directly runs the double-click handler without needing the list on
        // screen.
        emit list->itemDoubleClicked(explanation);
        QCOMPARE(server->text(), QString());
        // An explanation line writes no setting at all.
        QVERIFY(!f.Settings().HasKey("Email", "SMTPServerDomain"));
        // The first entry is the server's name, and a double-click stores it at once, before OK is
        // pressed.
        emit list->itemDoubleClicked(list->item(0));
        QCOMPARE(server->text(), QStringLiteral("smtp.gmail.com"));
        QCOMPARE(f.Settings().ReadText("Email", "SMTPServerDomain", ""), std::string("smtp.gmail.com"));
        Control<QPushButton>(&w, "CancelBtn")->click();
    }
    SetupForm w(f.context);
    w.show();
    // F1 is handled only once the window is active.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(Control<QLineEdit>(&w, "SmtpServer"), Qt::Key_F1);  // the note promises help on F1
    // The help file is looked for under the session's program folder.
    QCOMPARE(f.platform.openedDocuments, std::vector<std::string>{f.session.programDirectory + "help/emailsetup.html"});
    // Every field is padded with spaces; each value stored below is trimmed.
    Control<QLineEdit>(&w, "SmtpServer")->setText(QStringLiteral("  mail.client.example "));
    Control<QLineEdit>(&w, "Email")->setText(QStringLiteral(" jo@client.example"));
    Control<QLineEdit>(&w, "SmtpPort")->setText(QStringLiteral(" 2525 "));
    Control<QLineEdit>(&w, "txtemail")->setText(QStringLiteral("boss@client.example "));
    // Unlike the e-mail window, the setup window makes OK its default button, so Enter confirms
    // it.
    QVERIFY(Control<QPushButton>(&w, "OKBtn")->isDefault());
    Control<QPushButton>(&w, "OKBtn")->click();
    QCOMPARE(w.result(), int(QDialog::Accepted));
    const IniFile ini = f.Settings();
    QCOMPARE(ini.ReadText("Email", "SMTPServerDomain", ""), std::string("mail.client.example"));
    QCOMPARE(ini.ReadText("Email", "EmailAddress", ""), std::string("jo@client.example"));
    QCOMPARE(ini.ReadText("Email", "SMTPServiceName", ""), std::string("2525"));
    QCOMPARE(ini.ReadText("Email", "DefaultEmail", ""), std::string("boss@client.example"));
}

KALTOR_TEST_MAIN(TestSugemail)
#include "test_sugemail.moc"

// The version checker: its question, both outcomes and the failures, with a
// recording fetcher; then the real transport against loopback ports that refuse
// or never answer, which must end in the one warning within the timeout.
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "net/curltransport.h"
#include "supplier/frmcheckv.h"
#include "supplier/frmversetup.h"
#include "suppliertestkit.h"
#include "testmain.h"
#include "uitestkit.h"

using namespace kaltor;
using kaltor::testing::FakeFileFetcher;
using kaltor::testing::LetWindowStart;
using kaltor::testing::LoopbackPort;
using kaltor::testing::PlainFtpServer;
using kaltor::testing::SupplierFixture;

namespace {

// One paragraph and the question: the box wraps the paragraph to its own width, where
// lines broken in the middle of sentences came out ragged.
const std::string kQuestion =
    "Using KALTOR to access the Quorel Website may cause problems if you have Firewall software on your system. "
    "It may cause your system to hang. If it does, you may need to press Ctrl +Alt +Del to exit KALTOR.\n\n"
    "Do you want to continue with this option?";

// Shown instead of the firewall question when no version server is set. It ends with the same
// question as the wrong-server message.
const std::string kNoServer =
    "No version server has been set up, so the version cannot be checked.\n\n"
    "Do you want to set up the version server now?";

// Fills the set-up window as the user would and presses OK (or Cancel when `server` is empty).
void SetUpServer(QWidget* setup, const QString& server, const QString& folder) {
    // An empty server stands for the user pressing Cancel, so nothing is typed.
    if (server.isEmpty()) {
        Control<QPushButton>(setup, "cmdcancel")->click();
        return;
    }
    // The port, account and other boxes keep what the window filled in.
    Control<QLineEdit>(setup, "txtserver")->setText(server);
    Control<QLineEdit>(setup, "txtfolder")->setText(folder);
    Control<QPushButton>(setup, "cmdok")->click();
}

struct VersionFixture : SupplierFixture {
    VersionFixture() {
        Set("VersionCheck", "Server", "ftp://ftp.quorel.example");
        Set("VersionCheck", "Account", "kaltor");
        Set("VersionCheck", "Folder", "updates");
    }
};

}  // namespace

class TestFrmcheckv : public QObject {
    Q_OBJECT
private slots:
    void answeringNoClosesWithoutConnecting();
    void sameVersionNeedsNoAction_data();
    void sameVersionNeedsNoAction();
    void otherVersionTellsHowToUpdate();
    void unlistedProductIsSaid();
    void failedFetchWarnsOnceAndCloses();
    void noServerSetUpOffersTheSetUp_data();
    void noServerSetUpOffersTheSetUp();
    void serverSetUpChecksAgain();
    void setUpRefusesWhatNamesNoServer_data();
    void setUpRefusesWhatNamesNoServer();
    void setUpStoresTheServerTrimmed();
    void passwordFileOthersCanReadIsNotUsed();
    void realTransportRefusedPortClosesQuickly();
    void realTransportSilentServerTimesOut();
    void realTransportSendsNoPasswordWithoutTls_data();
    void realTransportSendsNoPasswordWithoutTls();
};

void TestFrmcheckv::answeringNoClosesWithoutConnecting() {
    VersionFixture f;
    FakeFileFetcher fetcher;
    // The reply to the firewall question. With No, the check never reaches the fetcher.
    f.platform.answers.push_back(MessageAnswer::No);
    frmcheckv w(f.context, fetcher);
    // The title and both labels are set before show, so they are checked before anything is asked.
    QCOMPARE(w.windowTitle(), QStringLiteral("Version Checker"));
    QCOMPARE(LabelText(&w, "lblcheck"), QStringLiteral("KALTOR"));
    QCOMPARE(LabelText(&w, "p3dcheck"), QStringLiteral("Checking Version Number"));
    w.show();
    LetWindowStart();
    // The question is asked once the window has started, and it is the only message.
    QCOMPARE(f.platform.messages.size(), std::size_t(1));
    QCOMPARE(f.platform.messages.front().text, kQuestion);
    QCOMPARE(f.platform.messages.front().kind, MessageKind::WarningQuestion);
    QCOMPARE(f.platform.messages.front().buttons, MessageButtons::YesNo);
    QCOMPARE(f.platform.messages.front().title, std::string("KALTOR Message"));
    QVERIFY(!w.isVisible());
    // Answering No must not contact any server.
    QVERIFY(fetcher.requests.empty());
}

void TestFrmcheckv::sameVersionNeedsNoAction_data() {
    QTest::addColumn<QString>("file");
    // Each row must parse to version 16.00 for product KL, the installed version. This holds
    // alone, among other products with a trailing date and CRLF, or quoted with blanks inside the
    // parentheses.
    QTest::newRow("alone") << "KL(16.00)";
    QTest::newRow("among others") << "CG(3.10)KL(16.00)DV(2.05),2025-07-01\r\n";
    QTest::newRow("quoted, with blanks") << "\"KL( 16.00 )\"";
}

void TestFrmcheckv::sameVersionNeedsNoAction() {
    QFETCH(QString, file);
    namespace fs = std::filesystem;
    VersionFixture f;
    // The entry matches the server's host and the account, and the file is readable by its owner
    // only, so its password is sent.
    f.WritePasswordFile("machine ftp.quorel.example login kaltor password Pa55word\n",
                        fs::perms::owner_read | fs::perms::owner_write);
    FakeFileFetcher fetcher;
    // The fake's result: success flag, file contents, error text.
    fetcher.result = {true, file.toStdString(), {}};
    frmcheckv w(f.context, fetcher);
    w.show();
    LetWindowStart();
    QCOMPARE(fetcher.requests.size(), std::size_t(1));
    const FetchRequest& r = fetcher.requests.front();
    QCOMPARE(r.url, std::string("ftp://ftp.quorel.example:21/updates/version.txt"));
    QCOMPARE(r.scheme, TransferScheme::Ftp);
    QCOMPARE(r.username, std::string("kaltor"));
    QCOMPARE(r.password, std::string("Pa55word"));
    // The connect and total timeouts are 5 and 10 seconds, since none are set.
    QCOMPARE(r.connectTimeoutSeconds, 5);
    QCOMPARE(r.totalTimeoutSeconds, 10);
    QCOMPARE(LabelText(&w, "p3dcheck"),
             QStringLiteral("The current version is installed - no further action is required"));
    // The window stays open to show the result; only Cancel closes it.
    QVERIFY(w.isVisible());
    QCOMPARE(f.platform.messages.size(), std::size_t(1));  // the question only
    // A depth of 0 means the busy indication was ended as often as it was begun.
    QCOMPARE(f.platform.busyDepth, 0);
    Control<QPushButton>(&w, "cmdcancel")->click();
    QVERIFY(!w.isVisible());
}

void TestFrmcheckv::otherVersionTellsHowToUpdate() {
    VersionFixture f;
    FakeFileFetcher fetcher;
    // KL is listed at 17.00 against the installed 16.00, so the update instructions are shown.
    fetcher.result = {true, "CG(3.10)KL(17.00)", {}};
    frmcheckv w(f.context, fetcher);
    w.show();
    LetWindowStart();
    QCOMPARE(LabelText(&w, "p3dcheck"), QStringLiteral("The current version installed is version 16.00.\n"
                                                       "The latest version on the Quorel Web site is version 17.00.\n\n"
                                                       "If you want to download this version, Go to the Client\n"
                                                       "Services section of the Quorel web Site and Enter your\n"
                                                       "Username and Password. You will then be able to download\n"
                                                       "the update and install it."));
    // The multi-line instructions are left-aligned, while the one-line same-version text is
    // centred.
    QVERIFY(Control<QLabel>(&w, "p3dcheck")->alignment() & Qt::AlignLeft);
    // Without a password file the request carries no password.
    QVERIFY(fetcher.requests.front().password.empty());  // no password file
}

void TestFrmcheckv::unlistedProductIsSaid() {
    VersionFixture f;
    FakeFileFetcher fetcher;
    // Other products are listed but not KL, so there is no version to compare.
    fetcher.result = {true, "CG(3.10)DV(2.05)", {}};
    frmcheckv w(f.context, fetcher);
    w.show();
    LetWindowStart();
    QCOMPARE(LabelText(&w, "p3dcheck"),
             QStringLiteral("The version file on the server does not list this program (KL)."));
}

void TestFrmcheckv::failedFetchWarnsOnceAndCloses() {
    VersionFixture f;
    FakeFileFetcher fetcher;
    fetcher.result = {false, {}, "Connection refused"};
    frmcheckv w(f.context, fetcher);
    w.show();
    LetWindowStart();
    // The question and then the warning. The fetcher's "Connection refused" detail is not shown,
    // only the fixed sentence.
    QCOMPARE(f.platform.messages.size(), std::size_t(2));
    QCOMPARE(f.platform.messages.back().text, std::string("Unable to establish connection."));
    QCOMPARE(f.platform.messages.back().kind, MessageKind::Warning);
    QVERIFY(!w.isVisible());
    // A failed check closes the window as rejected, with the busy indication ended.
    QCOMPARE(w.result(), int(QDialog::Rejected));
    QCOMPARE(f.platform.busyDepth, 0);
}

// With no server set up there is nothing to connect to: the window says so and offers the
// set-up instead of asking about the firewall; a server set up there is checked at once.
void TestFrmcheckv::noServerSetUpOffersTheSetUp_data() {
    QTest::addColumn<QString>("settingsServer");
    QTest::addColumn<bool>("yes");
    // Leading and trailing blanks in the typed server test that it is stored trimmed.
    QTest::addColumn<QString>("typedServer");  // empty: Cancel in the set-up window
    QTest::addColumn<QString>("offer");
    QTest::addColumn<QString>("url");  // empty: nothing is fetched
    QTest::newRow("No") << "" << false << "" << QString::fromStdString(kNoServer) << "";
    QTest::newRow("Yes, then Cancel") << "" << true << "" << QString::fromStdString(kNoServer) << "";
    QTest::newRow("Yes, then a server") << "" << true << " sftp://files.quorel.example "
                                        << QString::fromStdString(kNoServer)
                                        << "sftp://files.quorel.example:22/~/updates/version.txt";
    // A server set to an unusable scheme is named in the offer, and typing a valid one fixes it.
    QTest::newRow("a wrong server, corrected")
        << "http://www.quorel.example" << true << "ftp://ftp.quorel.example"
        << "The version server http://www.quorel.example must start with ftp://, ftps:// or sftp://.\n\n"
           "Do you want to set up the version server now?"
        << "ftp://ftp.quorel.example:21/updates/version.txt";
}

void TestFrmcheckv::noServerSetUpOffersTheSetUp() {
    QFETCH(QString, settingsServer);
    QFETCH(bool, yes);
    QFETCH(QString, typedServer);
    QFETCH(QString, offer);
    QFETCH(QString, url);
    // With no server in the settings, nothing is contacted until the set-up window provides one.
    SupplierFixture f;  // no [VersionCheck] section: there is no built-in server
    if (!settingsServer.isEmpty()) f.Set("VersionCheck", "Server", settingsServer.toStdString());
    FakeFileFetcher fetcher;
    fetcher.result = {true, "KL(16.00)", {}};
    // The first answer is for the set-up offer and the second for the firewall question, which is
    // only reached when a server was typed.
    f.platform.answers = {yes ? MessageAnswer::Yes : MessageAnswer::No, MessageAnswer::Yes};
    frmcheckv w(f.context, fetcher);
    // Runs the lambda on each modal window opened from w and records its name in seen.
    ModalWatcher setup(&w, [&](QWidget* modal) { SetUpServer(modal, typedServer, QStringLiteral("updates")); });
    w.show();
    QTRY_VERIFY(f.platform.messages.size() >= 1);
    // Waits until the window has either closed or fetched, whichever this row leads to.
    QTRY_VERIFY(!w.isVisible() || !fetcher.requests.empty());
    QCOMPARE(QString::fromStdString(f.platform.messages.front().text), offer);
    QCOMPARE(f.platform.messages.front().buttons, MessageButtons::YesNo);
    QCOMPARE(setup.seen, yes ? QStringList{QStringLiteral("frmversetup")} : QStringList());
    if (url.isEmpty()) {
        // Nothing asked about the firewall and nothing contacted.
        QCOMPARE(f.platform.messages.size(), std::size_t(1));
        QVERIFY(fetcher.requests.empty());
        QVERIFY(!w.isVisible());
        return;
    }
    QCOMPARE(f.platform.messages.size(), std::size_t(2));
    QCOMPARE(f.platform.messages.back().text, kQuestion);
    QCOMPARE(fetcher.requests.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(fetcher.requests.front().url), url);
    // The setting holds the typed server without its blanks.
    QCOMPARE(QString::fromStdString(f.Settings().ReadText("VersionCheck", "Server", "")), typedServer.trimmed());
    QCOMPARE(LabelText(&w, "p3dcheck"),
             QStringLiteral("The current version is installed - no further action is required"));
    QVERIFY(w.isVisible());
}

// "Server Set-up" changes the server and checks again with it, without asking again.
void TestFrmcheckv::serverSetUpChecksAgain() {
    VersionFixture f;
    FakeFileFetcher fetcher;
    // The first check finds 15.00, older than the installed version, so the update text shows.
    fetcher.result = {true, "KL(15.00)", {}};
    frmcheckv w(f.context, fetcher);
    w.show();
    LetWindowStart();
    QVERIFY(LabelText(&w, "p3dcheck").contains(QStringLiteral("version 15.00")));
    // Changed before the set-up, so the second check sees the current version.
    fetcher.result = {true, "KL(16.00)", {}};
    ModalWatcher setup(&w, [](QWidget* modal) {
        // The set-up window opens filled with the stored server.
        QCOMPARE(Control<QLineEdit>(modal, "txtserver")->text(), QStringLiteral("ftp://ftp.quorel.example"));
        // An empty folder leaves no folder in the path.
        SetUpServer(modal, QStringLiteral("ftps://mirror.quorel.example"), QString());
    });
    Click(&w, "cmdsetup");
    QCOMPARE(setup.seen, QStringList{QStringLiteral("frmversetup")});
    QCOMPARE(fetcher.requests.size(), std::size_t(2));
    QCOMPARE(fetcher.requests.back().url, std::string("ftp://mirror.quorel.example:21/version.txt"));
    QCOMPARE(fetcher.requests.back().scheme, TransferScheme::Ftps);
    // Checking again after the set-up asks no second question.
    QCOMPARE(f.platform.messages.size(), std::size_t(1));  // the first question only
    QCOMPARE(LabelText(&w, "p3dcheck"),
             QStringLiteral("The current version is installed - no further action is required"));
    // The same-version text is centred again after the update text was shown left-aligned.
    QVERIFY(Control<QLabel>(&w, "p3dcheck")->alignment() & Qt::AlignHCenter);
}

// The set-up window refuses what would name no usable server, in the box at fault, and
// stores the rest trimmed.
void TestFrmcheckv::setUpRefusesWhatNamesNoServer_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    // Each row types one bad value into one box. The message appears, and focus returns to that
    // box.
    QTest::newRow("no server") << "txtserver"
                               << ""
                               << "Enter the version server your supplier gave you.";
    QTest::newRow("a web address") << "txtserver"
                                   << "http://www.quorel.example"
                                   << "The version server http://www.quorel.example must start with ftp://, "
                                      "ftps:// or sftp://.";
    // 70000 is above 65535, the largest TCP port.
    QTest::newRow("port out of range") << "txtport"
                                       << "70000"
                                       << "The Port of the version server must be a number from 1 to 65535.";
    QTest::newRow("account with @") << "txtaccount"
                                    << "jo@home"
                                    << "The Account of the version server cannot contain control characters, "
                                       "\":\", \"@\" or \"/\".";
    // 600 seconds is outside the allowed 2 to 60.
    QTest::newRow("timeout too long") << "txttimeout"
                                      << "600"
                                      << "The Timeout of the version server must be a whole number of seconds "
                                         "from 2 to 60.";
}

void TestFrmcheckv::setUpRefusesWhatNamesNoServer() {
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    VersionFixture f;
    frmversetup w(f.context);
    QVERIFY(ShowAndActivate(&w));
    QCOMPARE(w.windowTitle(), QStringLiteral("Set Up Version Check Server"));
    QCOMPARE(Control<QLineEdit>(&w, "txtserver")->text(), QStringLiteral("ftp://ftp.quorel.example"));
    Type(&w, box.toLatin1().constData(), typed);
    Control<QPushButton>(&w, "cmdok")->click();
    Settle();
    QCOMPARE(QString::fromStdString(f.platform.LastText()), message);
    // A refused value keeps the window open.
    QVERIFY(w.isVisible());
    // Focus moves to the box at fault. QTRY waits because focus moves asynchronously once the
    // message is gone.
    QTRY_COMPARE(QApplication::focusWidget()->objectName(), box);
    // Nothing is stored while any box is refused.
    QCOMPARE(f.Settings().ReadText("VersionCheck", "Server", ""), std::string("ftp://ftp.quorel.example"));
}

void TestFrmcheckv::setUpStoresTheServerTrimmed() {
    VersionFixture f;
    frmversetup w(f.context);
    QVERIFY(ShowAndActivate(&w));
    // The blanks and the trailing slash are both removed from the server.
    Type(&w, "txtserver", QStringLiteral(" sftp://files.quorel.example/ "));
    Type(&w, "txtport", QStringLiteral("2222"));
    Type(&w, "txtaccount", QStringLiteral(" jo "));
    // An absolute folder is used as it stands, with no "~/" in front.
    Type(&w, "txtfolder", QStringLiteral("/srv/kaltor"));
    Type(&w, "txttimeout", QStringLiteral("30"));
    Type(&w, "txtknownhosts", QStringLiteral("~/.ssh/quorel_hosts"));
    Type(&w, "txtcafile", QStringLiteral(" ~/quorel-ca.pem "));
    // Enter goes from box to box and ends on OK.
    QTest::keyClick(Control<QLineEdit>(&w, "txtknownhosts"), Qt::Key_Return);
    // Each Return moves focus on, and the third lands on OK and presses it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(w.result(), int(QDialog::Accepted));
    // A valid form closes without any message.
    QVERIFY(f.platform.messages.empty());
    const VersionSource source = ReadVersionSource(f.Settings());
    // An empty problem means the stored settings form a usable source.
    QCOMPARE(source.problem, std::string());
    // Port 2222 replaces the sftp default of 22.
    QCOMPARE(VersionFileUrl(source), std::string("sftp://files.quorel.example:2222/srv/kaltor/version.txt"));
    QCOMPARE(source.account, std::string("jo"));
    QCOMPARE(source.timeoutSeconds, 30);
    // The known-hosts path is stored as typed. The CA file loses its blanks, and "~" is left
    // unexpanded in both.
    QCOMPARE(source.knownHosts, std::string("~/.ssh/quorel_hosts"));
    QCOMPARE(source.caFile, std::string("~/quorel-ca.pem"));
}

void TestFrmcheckv::passwordFileOthersCanReadIsNotUsed() {
    namespace fs = std::filesystem;
    VersionFixture f;
    f.WritePasswordFile("machine ftp.quorel.example login kaltor password Pa55word\n",
                        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    FakeFileFetcher fetcher;
    frmcheckv w(f.context, fetcher);
    w.show();
    LetWindowStart();
    QVERIFY(fetcher.requests.empty());
    // The message explains the refusal and never shows the password.
    QVERIFY(f.platform.LastText().find("can be read by other users") != std::string::npos);
    QVERIFY(f.platform.LastText().find("Pa55word") == std::string::npos);
    QVERIFY(!w.isVisible());
}

void TestFrmcheckv::realTransportRefusedPortClosesQuickly() {
    // A port that refuses, so the real transport gets an immediate connection error.
    const LoopbackPort closed(false);
    VersionFixture f;
    f.Set("VersionCheck", "Server", "ftp://127.0.0.1");
    f.Set("VersionCheck", "Port", std::to_string(closed.Port()));
    CurlFileFetcher fetcher;
    frmcheckv w(f.context, fetcher);
    QElapsedTimer clock;
    clock.start();
    w.show();
    // The wait allows 15 s. The 6 s bound below is what shows the refusal ended the check rather
    // than the 5 s connect timeout or the 10 s total timeout.
    QTRY_VERIFY_WITH_TIMEOUT(!w.isVisible(), 15000);
    QVERIFY2(clock.elapsed() < 6000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(f.platform.messages.size(), std::size_t(2));
    QCOMPARE(f.platform.LastText(), std::string("Unable to establish connection."));
}

void TestFrmcheckv::realTransportSilentServerTimesOut() {
    // A port that accepts but never sends an FTP greeting.
    const LoopbackPort silent(true);
    VersionFixture f;
    f.Set("VersionCheck", "Server", "ftp://127.0.0.1");
    f.Set("VersionCheck", "Port", std::to_string(silent.Port()));
    // Two seconds instead of the defaults, so the bounds below tell this timeout apart from the 5
    // s and 10 s defaults.
    f.Set("VersionCheck", "Timeout", "2");
    CurlFileFetcher fetcher;
    frmcheckv w(f.context, fetcher);
    QElapsedTimer clock;
    clock.start();
    w.show();
    QTRY_VERIFY_WITH_TIMEOUT(!w.isVisible(), 20000);
    // The server never greets: the check gives up after the two seconds set, not never.
    QVERIFY2(clock.elapsed() >= 1500 && clock.elapsed() < 8000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(f.platform.messages.size(), std::size_t(2));
    QCOMPARE(f.platform.LastText(), std::string("Unable to establish connection."));
}

// A server that does not take AUTH TLS never sees a password: with one the check stops
// before the login and says why; anonymous FTP (no account, or "anonymous" even with a
// password-file entry) still goes on in clear.
void TestFrmcheckv::realTransportSendsNoPasswordWithoutTls_data() {
    QTest::addColumn<QString>("account");
    QTest::addColumn<bool>("loginSent");
    QTest::addColumn<QString>("message");
    const QString noTls = QStringLiteral(
        "The version server 127.0.0.1 does not offer an encrypted connection, so your password was not sent.");
    // "kaltor" has a password-file entry; "nobody" has none, yet still sends no login.
    QTest::newRow("account with a password") << "kaltor" << false << noTls;
    QTest::newRow("account without a password") << "nobody" << false << noTls;
    // Both anonymous rows do log in, and then end in the general failure.
    QTest::newRow("anonymous") << "" << true << "Unable to establish connection.";
    QTest::newRow("anonymous by name") << "anonymous" << true << "Unable to establish connection.";
}

void TestFrmcheckv::realTransportSendsNoPasswordWithoutTls() {
    QFETCH(QString, account);
    QFETCH(bool, loginSent);
    QFETCH(QString, message);
    namespace fs = std::filesystem;
    // Records each command the client sends, by name.
    PlainFtpServer server;
    VersionFixture f;
    f.Set("VersionCheck", "Server", "ftp://127.0.0.1");
    f.Set("VersionCheck", "Port", std::to_string(server.Port()));
    f.Set("VersionCheck", "Account", account.toStdString());
    // The "anonymous" entry shows that even a stored password does not stop an anonymous login in
    // clear.
    f.WritePasswordFile(
        "machine 127.0.0.1 login kaltor password Pa55word\n"
        "machine 127.0.0.1 login anonymous password Pa55word\n",
        fs::perms::owner_read | fs::perms::owner_write);
    CurlFileFetcher fetcher;
    frmcheckv w(f.context, fetcher);
    w.show();
    QTRY_VERIFY_WITH_TIMEOUT(!w.isVisible(), 15000);
    QCOMPARE(QString::fromStdString(f.platform.LastText()), message);
    const std::vector<std::string> commands = server.Commands();
    QVERIFY(!commands.empty() && commands.front() == "AUTH");  // TLS was asked for first
    // USER and PASS must be sent together or not at all, matching loginSent.
    const bool pass = std::find(commands.begin(), commands.end(), "PASS") != commands.end();
    const bool user = std::find(commands.begin(), commands.end(), "USER") != commands.end();
    QCOMPARE(pass, loginSent);
    QCOMPARE(user, loginSent);
}

KALTOR_TEST_MAIN(TestFrmcheckv)
#include "test_frmcheckv.moc"

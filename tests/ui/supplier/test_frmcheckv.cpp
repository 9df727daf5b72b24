// The version checker: its question, both outcomes and the failures, with a
// recording fetcher; then the real transport against loopback ports that refuse
// or never answer, which must end in the one warning within the timeout.
#include <QElapsedTimer>
#include <QPushButton>
#include <QtTest>

#include "net/curltransport.h"
#include "supplier/frmcheckv.h"
#include "suppliertestkit.h"
#include "testmain.h"
#include "uitestkit.h"

using namespace kaltor;
using kaltor::testing::FakeFileFetcher;
using kaltor::testing::LetWindowStart;
using kaltor::testing::LoopbackPort;
using kaltor::testing::SupplierFixture;

namespace {

const std::string kQuestion =
    "Using KALTOR to access the Quorel Website may cause problems if you have\n"
    "Firewall software on your system. It may cause your system to hang.\n"
    "If it does, you may need to press Ctrl +Alt +Del to exit KALTOR.\n\n"
    "Do you want to continue with this option?";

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
    void settingsThatNameNoServerAreSaid();
    void passwordFileOthersCanReadIsNotUsed();
    void realTransportRefusedPortClosesQuickly();
    void realTransportSilentServerTimesOut();
};

void TestFrmcheckv::answeringNoClosesWithoutConnecting() {
    VersionFixture f;
    FakeFileFetcher fetcher;
    f.platform.answers.push_back(MessageAnswer::No);
    frmcheckv w(f.context, fetcher);
    QCOMPARE(w.windowTitle(), QStringLiteral("Version Checker"));
    QCOMPARE(LabelText(&w, "lblcheck"), QStringLiteral("KALTOR"));
    QCOMPARE(LabelText(&w, "p3dcheck"), QStringLiteral("Checking Version Number"));
    w.show();
    LetWindowStart();
    QCOMPARE(f.platform.messages.size(), std::size_t(1));
    QCOMPARE(f.platform.messages.front().text, kQuestion);
    QCOMPARE(f.platform.messages.front().kind, MessageKind::WarningQuestion);
    QCOMPARE(f.platform.messages.front().buttons, MessageButtons::YesNo);
    QCOMPARE(f.platform.messages.front().title, std::string("KALTOR Message"));
    QVERIFY(!w.isVisible());
    QVERIFY(fetcher.requests.empty());
}

void TestFrmcheckv::sameVersionNeedsNoAction_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("alone") << "KL(16.00)";
    QTest::newRow("among others") << "CG(3.10)KL(16.00)DV(2.05),2025-07-01\r\n";
    QTest::newRow("quoted, with blanks") << "\"KL( 16.00 )\"";
}

void TestFrmcheckv::sameVersionNeedsNoAction() {
    QFETCH(QString, file);
    namespace fs = std::filesystem;
    VersionFixture f;
    f.WritePasswordFile("machine ftp.quorel.example login kaltor password Pa55word\n",
                        fs::perms::owner_read | fs::perms::owner_write);
    FakeFileFetcher fetcher;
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
    QCOMPARE(r.connectTimeoutSeconds, 5);
    QCOMPARE(r.totalTimeoutSeconds, 10);
    QCOMPARE(LabelText(&w, "p3dcheck"),
             QStringLiteral("The current version is installed - no further action is required"));
    QVERIFY(w.isVisible());
    QCOMPARE(f.platform.messages.size(), std::size_t(1));  // the question only
    QCOMPARE(f.platform.busyDepth, 0);
    Control<QPushButton>(&w, "cmdcancel")->click();
    QVERIFY(!w.isVisible());
}

void TestFrmcheckv::otherVersionTellsHowToUpdate() {
    VersionFixture f;
    FakeFileFetcher fetcher;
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
    QVERIFY(Control<QLabel>(&w, "p3dcheck")->alignment() & Qt::AlignLeft);
    QVERIFY(fetcher.requests.front().password.empty());  // no password file
}

void TestFrmcheckv::unlistedProductIsSaid() {
    VersionFixture f;
    FakeFileFetcher fetcher;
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
    QCOMPARE(f.platform.messages.size(), std::size_t(2));
    QCOMPARE(f.platform.messages.back().text, std::string("Unable to establish connection."));
    QCOMPARE(f.platform.messages.back().kind, MessageKind::Warning);
    QVERIFY(!w.isVisible());
    QCOMPARE(w.result(), int(QDialog::Rejected));
    QCOMPARE(f.platform.busyDepth, 0);
}

void TestFrmcheckv::settingsThatNameNoServerAreSaid() {
    SupplierFixture f;  // no [VersionCheck] section: there is no built-in server
    FakeFileFetcher fetcher;
    frmcheckv w(f.context, fetcher);
    w.show();
    LetWindowStart();
    QVERIFY(fetcher.requests.empty());
    QCOMPARE(f.platform.LastText(), std::string("No version server has been set up: the Server key of the "
                                                "[VersionCheck] section of the settings file names it."));
    QVERIFY(!w.isVisible());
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
    QVERIFY(f.platform.LastText().find("can be read by other users") != std::string::npos);
    QVERIFY(f.platform.LastText().find("Pa55word") == std::string::npos);
    QVERIFY(!w.isVisible());
}

void TestFrmcheckv::realTransportRefusedPortClosesQuickly() {
    const LoopbackPort closed(false);
    VersionFixture f;
    f.Set("VersionCheck", "Server", "ftp://127.0.0.1");
    f.Set("VersionCheck", "Port", std::to_string(closed.Port()));
    CurlFileFetcher fetcher;
    frmcheckv w(f.context, fetcher);
    QElapsedTimer clock;
    clock.start();
    w.show();
    QTRY_VERIFY_WITH_TIMEOUT(!w.isVisible(), 15000);
    QVERIFY2(clock.elapsed() < 6000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(f.platform.messages.size(), std::size_t(2));
    QCOMPARE(f.platform.LastText(), std::string("Unable to establish connection."));
}

void TestFrmcheckv::realTransportSilentServerTimesOut() {
    const LoopbackPort silent(true);
    VersionFixture f;
    f.Set("VersionCheck", "Server", "ftp://127.0.0.1");
    f.Set("VersionCheck", "Port", std::to_string(silent.Port()));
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

KALTOR_TEST_MAIN(TestFrmcheckv)
#include "test_frmcheckv.moc"

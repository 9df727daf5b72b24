// The version check against real FTP servers. tools/test-version.sh starts two on
// the loopback interface (pyftpdlib) with the account it names, each serving
// current/version.txt (this version) and newer/version.txt (a later one): a plain
// one that refuses AUTH TLS and also takes anonymous logins (KALTOR_FTP_PORT, the
// verbs it received in KALTOR_FTP_COMMANDS), and an FTPS one that takes no login
// before TLS (KALTOR_FTPS_PORT) with a certificate made for the run, whose authority
// is KALTOR_FTPS_CA. It runs the cases below, then stops the servers and runs
// server_down against the FTPS port. Anywhere else the cases skip.
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QtTest>

#include "net/curltransport.h"
#include "supplier/frmcheckv.h"
#include "suppliertestkit.h"
#include "testmain.h"
#include "uitestkit.h"

using namespace kaltor;
using kaltor::testing::SupplierFixture;

namespace {

const QString kCurrent = QStringLiteral("The current version is installed - no further action is required");
const QString kNewer = QStringLiteral(
    "The current version installed is version 16.00.\n"
    "The latest version on the Quorel Web site is version 17.00.\n\n");

struct FtpFixture : SupplierFixture {
    // server: "ftp://127.0.0.1" or "ftps://127.0.0.1"; caFile empty: the system's authorities.
    FtpFixture(const std::string& server, int port, const std::string& account, const char* folder,
               const std::string& password, const std::string& caFile) {
        namespace fs = std::filesystem;
        Set("VersionCheck", "Server", server);
        Set("VersionCheck", "Port", std::to_string(port));
        Set("VersionCheck", "Account", account);
        Set("VersionCheck", "Folder", folder);
        Set("VersionCheck", "Timeout", "5");
        Set("VersionCheck", "CaFile", caFile);
        WritePasswordFile("machine 127.0.0.1 login " + account + " password " + password + "\n",
                          fs::perms::owner_read | fs::perms::owner_write);
    }
};

// Runs the check to its end: either the window shows its answer or it has closed.
// Returns the milliseconds it took.
qint64 RunCheck(frmcheckv& w) {
    QElapsedTimer clock;
    clock.start();
    w.show();
    (void)QTest::qWaitFor(
        [&w] { return !w.isVisible() || LabelText(&w, "p3dcheck") != QStringLiteral("Checking Version Number"); },
        20000);
    return clock.elapsed();
}

// The verbs the plain server has received so far.
QStringList PlainServerCommands() {
    QFile file(qEnvironmentVariable("KALTOR_FTP_COMMANDS"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

}  // namespace

class TestVersionFtp : public QObject {
    Q_OBJECT
private:
    int ftpPort_ = 0;
    int ftpsPort_ = 0;
    std::string user_;
    std::string password_;
    std::string ca_;

    FtpFixture Ftps(const char* folder, const std::string& password) const {
        return FtpFixture("ftps://127.0.0.1", ftpsPort_, user_, folder, password, ca_);
    }

private slots:
    void initTestCase() {
        ftpPort_ = qEnvironmentVariableIntValue("KALTOR_FTP_PORT");
        ftpsPort_ = qEnvironmentVariableIntValue("KALTOR_FTPS_PORT");
        user_ = qEnvironmentVariable("KALTOR_FTP_USER").toStdString();
        password_ = qEnvironmentVariable("KALTOR_FTP_PASSWORD").toStdString();
        ca_ = qEnvironmentVariable("KALTOR_FTPS_CA").toStdString();
        if (ftpPort_ <= 0 || ftpsPort_ <= 0 || password_.empty() || ca_.empty())
            QSKIP("needs the FTP servers of tools/test-version.sh");
    }

    // Over TLS the check works, whether the settings say ftps:// or ftp:// with an account
    // (whose password then needs TLS, which this server offers).
    void encrypted_data() {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("answer");
        QTest::newRow("ftps, same version") << "ftps://127.0.0.1"
                                            << "current" << kCurrent;
        QTest::newRow("ftps, newer version") << "ftps://127.0.0.1"
                                             << "newer" << kNewer;
        QTest::newRow("ftp with a login, same version") << "ftp://127.0.0.1"
                                                        << "current" << kCurrent;
    }
    void encrypted() {
        QFETCH(QString, server);
        QFETCH(QString, folder);
        QFETCH(QString, answer);
        FtpFixture f(server.toStdString(), ftpsPort_, user_, folder.toLatin1().constData(), password_, ca_);
        CurlFileFetcher fetcher;
        frmcheckv w(f.context, fetcher);
        RunCheck(w);
        QVERIFY2(LabelText(&w, "p3dcheck").startsWith(answer),
                 qPrintable(QString::fromStdString(f.platform.LastText())));
        QCOMPARE(f.platform.messages.size(), std::size_t(1));  // the question only
        QVERIFY(w.isVisible());
    }

    // The plain server refuses AUTH TLS: the account's password is not sent, and the
    // window says why. The server saw no USER and no PASS.
    void plain_server_gets_no_password() {
        FtpFixture f("ftp://127.0.0.1", ftpPort_, user_, "current", password_, ca_);
        const qsizetype before = PlainServerCommands().size();
        CurlFileFetcher fetcher;
        frmcheckv w(f.context, fetcher);
        RunCheck(w);
        QVERIFY(!w.isVisible());
        QCOMPARE(f.platform.messages.size(), std::size_t(2));
        QCOMPARE(f.platform.LastText(),
                 std::string("The version server 127.0.0.1 does not offer an encrypted connection, so your password "
                             "was not sent."));
        const QStringList commands = PlainServerCommands().mid(before);
        QVERIFY2(commands.contains(QStringLiteral("AUTH")), qPrintable(commands.join(QLatin1Char(' '))));
        QVERIFY2(!commands.contains(QStringLiteral("USER")) && !commands.contains(QStringLiteral("PASS")),
                 qPrintable(commands.join(QLatin1Char(' '))));
    }

    // Anonymous FTP has no secret and may stay plain.
    void anonymous_stays_plain() {
        FtpFixture f("ftp://127.0.0.1", ftpPort_, "", "current", password_, ca_);
        CurlFileFetcher fetcher;
        frmcheckv w(f.context, fetcher);
        RunCheck(w);
        QCOMPARE(LabelText(&w, "p3dcheck"), kCurrent);
    }

    // Certificates are checked: without the run's authority the FTPS server is not trusted.
    void untrusted_certificate() {
        FtpFixture f("ftps://127.0.0.1", ftpsPort_, user_, "current", password_, "");
        CurlFileFetcher fetcher;
        frmcheckv w(f.context, fetcher);
        RunCheck(w);
        QVERIFY(!w.isVisible());
        QCOMPARE(f.platform.LastText(), std::string("Unable to establish connection."));
    }

    void wrong_password() {
        FtpFixture f = Ftps("current", password_ + "x");
        CurlFileFetcher fetcher;
        frmcheckv w(f.context, fetcher);
        RunCheck(w);
        QVERIFY(!w.isVisible());
        QCOMPARE(f.platform.messages.size(), std::size_t(2));
        QCOMPARE(f.platform.LastText(), std::string("Unable to establish connection."));
    }

    void missing_folder() {
        FtpFixture f = Ftps("no-such-folder", password_);
        CurlFileFetcher fetcher;
        frmcheckv w(f.context, fetcher);
        RunCheck(w);
        QVERIFY(!w.isVisible());
        QCOMPARE(f.platform.LastText(), std::string("Unable to establish connection."));
    }

    // Run by tools/test-version.sh after it has stopped the servers.
    void server_down() {
        if (!qEnvironmentVariableIsSet("KALTOR_FTP_DOWN")) QSKIP("run by tools/test-version.sh once the server is down");
        FtpFixture f = Ftps("current", password_);
        CurlFileFetcher fetcher;
        frmcheckv w(f.context, fetcher);
        const qint64 took = RunCheck(w);
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Rejected));
        QCOMPARE(f.platform.messages.size(), std::size_t(2));
        QCOMPARE(f.platform.LastText(), std::string("Unable to establish connection."));
        QVERIFY2(took < 8000, qPrintable(QString::number(took)));
    }
};

KALTOR_TEST_MAIN(TestVersionFtp)
#include "test_version_ftp.moc"

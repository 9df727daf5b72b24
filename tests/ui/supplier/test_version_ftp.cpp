// The version check against a real FTP server. tools/test-version.sh starts one
// on the loopback interface (pyftpdlib) with the account it names, serving
// current/version.txt (this version) and newer/version.txt (a later one), runs
// the cases below, then stops the server and runs server_down against its port.
// Anywhere else the cases skip.
#include <QElapsedTimer>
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

struct FtpFixture : SupplierFixture {
    FtpFixture(int port, const char* folder, const std::string& password) {
        namespace fs = std::filesystem;
        Set("VersionCheck", "Server", "ftp://127.0.0.1");
        Set("VersionCheck", "Port", std::to_string(port));
        Set("VersionCheck", "Account", qEnvironmentVariable("KALTOR_FTP_USER").toStdString());
        Set("VersionCheck", "Folder", folder);
        Set("VersionCheck", "Timeout", "5");
        WritePasswordFile("machine 127.0.0.1 login " + qEnvironmentVariable("KALTOR_FTP_USER").toStdString() +
                              " password " + password + "\n",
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

}  // namespace

class TestVersionFtp : public QObject {
    Q_OBJECT
private:
    int port_ = 0;
    std::string password_;

private slots:
    void initTestCase() {
        port_ = qEnvironmentVariableIntValue("KALTOR_FTP_PORT");
        password_ = qEnvironmentVariable("KALTOR_FTP_PASSWORD").toStdString();
        if (port_ <= 0 || password_.empty()) QSKIP("needs the FTP server of tools/test-version.sh");
    }

    void same_version() {
        FtpFixture f(port_, "current", password_);
        CurlFileFetcher fetcher;
        frmcheckv w(f.context, fetcher);
        RunCheck(w);
        QCOMPARE(LabelText(&w, "p3dcheck"),
                 QStringLiteral("The current version is installed - no further action is required"));
        QCOMPARE(f.platform.messages.size(), std::size_t(1));  // the question only
        QVERIFY(w.isVisible());
    }

    void newer_version() {
        FtpFixture f(port_, "newer", password_);
        CurlFileFetcher fetcher;
        frmcheckv w(f.context, fetcher);
        RunCheck(w);
        QVERIFY(LabelText(&w, "p3dcheck").startsWith(
            QStringLiteral("The current version installed is version 16.00.\n"
                           "The latest version on the Quorel Web site is version 17.00.\n\n")));
        QCOMPARE(f.platform.messages.size(), std::size_t(1));
    }

    void wrong_password() {
        FtpFixture f(port_, "current", password_ + "x");
        CurlFileFetcher fetcher;
        frmcheckv w(f.context, fetcher);
        RunCheck(w);
        QVERIFY(!w.isVisible());
        QCOMPARE(f.platform.messages.size(), std::size_t(2));
        QCOMPARE(f.platform.LastText(), std::string("Unable to establish connection."));
    }

    void missing_folder() {
        FtpFixture f(port_, "no-such-folder", password_);
        CurlFileFetcher fetcher;
        frmcheckv w(f.context, fetcher);
        RunCheck(w);
        QVERIFY(!w.isVisible());
        QCOMPARE(f.platform.LastText(), std::string("Unable to establish connection."));
    }

    // Run by tools/test-version.sh after it has stopped the server.
    void server_down() {
        if (!qEnvironmentVariableIsSet("KALTOR_FTP_DOWN")) QSKIP("run by tools/test-version.sh once the server is down");
        FtpFixture f(port_, "current", password_);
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

// The program itself, started as a user would start it: where there is no desktop to
// show its windows on, it says so in one line and ends with an error code instead of
// dumping core; a platform named on purpose (tests, -platform) is still obeyed.
#include <QtTest>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "testmain.h"

namespace {

const QString kProgram = QStringLiteral(KALTOR_BINARY_DIR "/kaltor");
const QString kNeedsDesktop = QStringLiteral(
    "KALTOR needs a desktop session (X11 or Wayland); kaltor-cli does the same work without one.");

// An X display number with no server behind it.
QString UnusedDisplay() {
    for (int n = 941; n < 999; ++n)
        if (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n))) return QStringLiteral(":%1").arg(n);
    return QStringLiteral(":999");
}

}  // namespace

class TestProgramStart : public QObject {
    Q_OBJECT

private:
    QTemporaryDir home_;

    // The environment of a login without a desktop: a private home, no display, no
    // platform chosen; `extra` adds or replaces variables.
    QProcessEnvironment Environment(const QStringList& extra) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("HOME"), home_.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home_.filePath(QStringLiteral("data")));
        for (const QString& pair : extra) {
            const qsizetype eq = pair.indexOf(QLatin1Char('='));
            env.insert(pair.left(eq), pair.mid(eq + 1));
        }
        return env;
    }

private slots:
    void initTestCase() {
        QVERIFY(home_.isValid());
        QVERIFY2(QFileInfo(kProgram).isExecutable(), qPrintable(kProgram + QStringLiteral(" is not built")));
    }

    void withoutADesktopItSaysSoInOneLine_data() {
        QTest::addColumn<QStringList>("environment");
        QTest::newRow("no display at all") << QStringList();
        QTest::newRow("a display with no server") << QStringList{QStringLiteral("DISPLAY=") + UnusedDisplay()};
        QTest::newRow("a Wayland socket that is not there")
            << QStringList{QStringLiteral("WAYLAND_DISPLAY=kaltor-test-no-such-socket")};
        QTest::newRow("the X platform asked for by name") << QStringList{QStringLiteral("QT_QPA_PLATFORM=xcb")};
    }
    void withoutADesktopItSaysSoInOneLine() {
        QFETCH(QStringList, environment);
        QProcess kaltor;
        kaltor.setProcessEnvironment(Environment(environment));
        kaltor.start(kProgram, {});
        QVERIFY(kaltor.waitForStarted());
        if (!kaltor.waitForFinished(20000)) {
            kaltor.kill();
            kaltor.waitForFinished();
            QFAIL("the program kept running without a desktop");
        }
        const QString out = QString::fromLocal8Bit(kaltor.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(kaltor.readAllStandardError());
        // A crash (abort, core dump) is not an exit with a code.
        QCOMPARE(kaltor.exitStatus(), QProcess::NormalExit);
        QVERIFY2(kaltor.exitCode() != 0, qPrintable(err));
        QVERIFY(out.isEmpty());
        const QStringList lines = err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY2(lines.size() == 1, qPrintable(err));
        QVERIFY2(lines[0].startsWith(QStringLiteral("kaltor: ")), qPrintable(err));
        QVERIFY2(lines[0].endsWith(kNeedsDesktop), qPrintable(err));
    }

    // Both ways of naming a platform reach Qt untouched: the program starts and waits
    // for its user, here on a screen of its own with no display at all.
    void aPlatformNamedOnPurposeStillStarts_data() {
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("QT_QPA_PLATFORM") << QStringList{QStringLiteral("QT_QPA_PLATFORM=offscreen")} << QStringList();
        QTest::newRow("-platform") << QStringList()
                                   << QStringList{QStringLiteral("-platform"), QStringLiteral("offscreen")};
    }
    void aPlatformNamedOnPurposeStillStarts() {
        QFETCH(QStringList, environment);
        QFETCH(QStringList, arguments);
        QProcess kaltor;
        kaltor.setProcessEnvironment(Environment(environment));
        kaltor.start(kProgram, arguments);
        QVERIFY(kaltor.waitForStarted());
        const bool ended = kaltor.waitForFinished(1500);
        const QString err = QString::fromLocal8Bit(kaltor.readAllStandardError());
        if (!ended) {
            kaltor.kill();
            kaltor.waitForFinished();
        }
        QVERIFY2(!ended, qPrintable(QStringLiteral("ended with %1: ").arg(kaltor.exitCode()) + err));
        QVERIFY2(!err.contains(kNeedsDesktop), qPrintable(err));
    }
};

KALTOR_TEST_MAIN(TestProgramStart)
#include "test_programstart.moc"

// kaltor-cli keeps paths as the system gives them: a report goes to the file the user
// named, whatever its characters; and a case whose text Windows-1252 cannot hold is
// refused, naming the key, instead of printing "?".
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include "testmain.h"

namespace {

const char kCase[] = "[LoanCase]\nloanKind=1\nclientName=Zo\xc3\xab\nprincipal=1200\nannualRate=10\npaymentCount=12\n";

// The result of one kaltor-cli run: its exit code, or -1 if it timed out or did not exit normally,
// and everything it wrote to standard error.
struct Run {
    int code = -1;
    QString errors;
};

Run RunCli(const QStringList& arguments, const QString& home) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Points the XDG config and data folders into the scratch folder, so anything the program
    // finds through these variables comes from, and goes to, that folder only.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(KALTOR_BINARY_DIR "/kaltor-cli"), arguments);
    Run run;
    // After 60 seconds the run counts as failed: code stays -1 and errors stays empty.
    if (!process.waitForFinished(60000)) return run;
    // A crash gives -1, so it can never pass for exit code 0.
    run.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.errors = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// Writes case.ini into dir. The path comes back even if the file could not be opened, so a failed
// write shows up as a kaltor-cli error rather than here.
QString WriteCase(const QDir& dir, const QByteArray& text) {
    const QString path = dir.filePath(QStringLiteral("case.ini"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(text);
    return path;
}

}  // namespace

class CliPathsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY2(QFile::exists(QStringLiteral(KALTOR_BINARY_DIR "/kaltor-cli")),
                 "kaltor-cli is not built: build it before the window tests");
    }

    void reportsGoToTheNamedFile_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        const QString zoe = QString::fromUtf8("Zo\xc3\xab \xe2\x82\xac");
        const QString cyrillic = QString::fromUtf8("\xd0\x94\xd0\xb0\xd0\xbd\xd0\xbd\xd1\x8b\xd0\xb5");
        QTest::newRow("PDF named Zoe and the euro") << "--pdf" << zoe << zoe + QStringLiteral(".pdf");
        QTest::newRow("PDF in a Cyrillic folder")
            << "--pdf" << cyrillic << cyrillic + QString::fromUtf8(" \xe4\xb8\xad.pdf");
        QTest::newRow("text file named Zoe and the euro") << "--out" << zoe << zoe + QStringLiteral(".txt");
    }

    void reportsGoToTheNamedFile() {
        QFETCH(QString, option);
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QTemporaryDir scratch;
        QDir dir(scratch.path());
        QVERIFY(dir.mkpath(folder));
        // The target sits inside the non-ASCII folder created above, so both the folder and the
        // file name must reach kaltor-cli unchanged.
        const QString target = dir.filePath(folder + QLatin1Char('/') + name);
        const Run run = RunCli({QStringLiteral("report"), WriteCase(dir, kCase), QStringLiteral("--date"),
                                QStringLiteral("01/07/2024"), option, target},
                               scratch.path());
        QVERIFY2(run.code == 0, qPrintable(run.errors));
        // Under its own name, and nothing else beside it (no garbled twin, no scratch file).
        QCOMPARE(QDir(dir.filePath(folder)).entryList(QDir::Files | QDir::Hidden), QStringList{name});
        QFile written(target);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // More than 100 bytes shows that a report was written, not just an empty file created.
        QVERIFY(written.size() > 100);
    }

    void textWindows1252CannotHoldIsRefusedNamingTheKey_data() {
        QTest::addColumn<QByteArray>("clientName");
        QTest::addColumn<QString>("character");
        QTest::newRow("CJK") << QByteArray("Wang \xe4\xb8\xad") << "U+4E2D";
        QTest::newRow("emoji") << QByteArray("Smile \xf0\x9f\x98\x80") << "U+1F600";
    }

    void textWindows1252CannotHoldIsRefusedNamingTheKey() {
        QFETCH(QByteArray, clientName);
        QFETCH(QString, character);
        QTemporaryDir scratch;
        const QString casePath = WriteCase(
            QDir(scratch.path()),
            "[LoanCase]\nprincipal=1200\nannualRate=10\npaymentCount=12\nclientName=" + clientName + "\n");
        // solve and report must refuse in the same way: exit code 3, and a message naming the
        // line, the key and the code point.
        for (const char* command : {"solve", "report"}) {
            const Run run = RunCli({QString::fromLatin1(command), casePath}, scratch.path());
            QCOMPARE(run.code, 3);
            QVERIFY2(run.errors.contains(QStringLiteral("line 5: clientName: holds the character ") + character),
                     qPrintable(run.errors));
        }
    }
};

KALTOR_TEST_MAIN(CliPathsTest)
#include "test_clipaths.moc"

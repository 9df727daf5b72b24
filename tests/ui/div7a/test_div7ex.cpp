// The worked example that "&Example" opens: built with the program, a PDF of this program's
// own report of tools/div7ex.ini with the audit trail.
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>
#include "testmain.h"

class Div7exTest : public QObject {
    Q_OBJECT
private slots:
    void isTheProgramsOwnReportOfTheExampleCase() {
        QFile pdf(QStringLiteral(KALTOR_BINARY_DIR "/data/div7ex.pdf"));
        QVERIFY2(pdf.open(QIODevice::ReadOnly), "div7ex.pdf is made by the build (target kaltor_div7ex)");
        QVERIFY(pdf.read(5) == "%PDF-");

        QProcess cli;
        cli.start(QStringLiteral(KALTOR_BINARY_DIR "/kaltor-cli"),
                  {QStringLiteral("report"), QStringLiteral(KALTOR_SOURCE_DIR "/tools/div7ex.ini"), QStringLiteral("--date"),
                   QStringLiteral("15/07/2026")});
        QVERIFY(cli.waitForFinished(60000));
        QCOMPARE(cli.exitCode(), 0);
        const QString report = QString::fromLatin1(cli.readAllStandardOutput());
        QVERIFY(report.contains(QStringLiteral("CALCULATION AUDIT TRAIL")));

        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext.isEmpty()) QSKIP("pdftotext (poppler-utils) is not installed");
        QProcess text;
        text.start(pdftotext, {QStringLiteral("-layout"), pdf.fileName(), QStringLiteral("-")});
        QVERIFY(text.waitForFinished(60000));
        const QString printed = QString::fromUtf8(text.readAllStandardOutput()).simplified();
        // Every line of the text report is on the pages, blanks aside.
        for (const QString& line : report.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
            const QString words = line.simplified();
            if (words.isEmpty() || words.startsWith(QStringLiteral("Page "))) continue;
            QVERIFY2(printed.contains(words), qPrintable(words));
        }
    }
};

KALTOR_TEST_MAIN(Div7exTest)
#include "test_div7ex.moc"

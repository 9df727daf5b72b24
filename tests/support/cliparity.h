#pragma once
// The window <-> kaltor-cli parity runner: runs the kaltor-cli of this build on a case
// file and hands back what it printed, and writes a window's report through its File
// command, so that a test can compare the two byte for byte.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>
#include <cstddef>
#include <functional>

#include "recordingplatform.h"
#include "report/frmtofilesel.h"
#include "uitestkit.h"

namespace kaltor {

// The date every parity run's report headings carry, on both sides.
inline const QString kParityDate = QStringLiteral("01/07/2024");

inline QString KaltorCliPath() { return QStringLiteral(KALTOR_BINARY_DIR "/kaltor-cli"); }

struct CliRun {
    int exitCode = -1;  // -1: it did not finish within a minute
    QByteArray out;
    QByteArray err;
    QString message;  // standard error without "kaltor-cli: " (and "warning: "), trimmed
};

inline CliRun RunCli(const QStringList& arguments) {
    QProcess process;
    process.start(KaltorCliPath(), arguments);
    CliRun run;
    if (!process.waitForFinished(60000)) return run;
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    run.message = QString::fromUtf8(run.err).trimmed();
    for (const QLatin1String prefix : {QLatin1String("kaltor-cli: "), QLatin1String("warning: ")}) {
        if (run.message.startsWith(prefix)) run.message.remove(0, prefix.size());
    }
    return run;
}

// `kaltor-cli solve` and `kaltor-cli report` (dated kParityDate) of a case file.
inline CliRun SolveCase(const QString& casePath) { return RunCli({QStringLiteral("solve"), casePath}); }
inline CliRun ReportCase(const QString& casePath, const QStringList& more = {}) {
    return RunCli(QStringList{QStringLiteral("report"), casePath, QStringLiteral("--date"), kParityDate} + more);
}

// Writes a case file into the folder; its path, or an empty string when it cannot be written.
inline QString WriteCaseFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return QString();
    return path;
}

// The key=value lines of a printed case.
inline QMap<QString, QString> PrintedKeys(const QByteArray& printed) {
    QMap<QString, QString> keys;
    for (const QByteArray& line : printed.split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (eq > 0) keys.insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)));
    }
    return keys;
}

// Whether the window's bytes are kaltor-cli's; both are shown when they are not.
inline bool SameBytes(const char* name, const QByteArray& fromWindow, const QByteArray& fromCli) {
    if (fromWindow == fromCli) return true;
    qWarning("%s\n--- window ---\n%s\n--- kaltor-cli ---\n%s", name, fromWindow.constData(), fromCli.constData());
    return false;
}

// The window refused the case with its one message `refusal`, and kaltor-cli failed on
// it (exit 4) with the same words on one line.
inline void CheckRefusedAlike(const RecordingPlatform& platform, const CliRun& run, const char* refusal) {
    QCOMPARE(platform.messages.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(platform.messages[0].text), QString::fromLatin1(refusal));
    QCOMPARE(run.exitCode, 4);
    QCOMPARE(run.message, QString::fromLatin1(refusal).simplified());
}

// Names the file dir/name in the file chooser the window opens.
inline void ChooseFile(QWidget* modal, const QString& dir, const QString& name) {
    auto* chooser = qobject_cast<frmToFileSel*>(modal);
    QVERIFY2(chooser, qPrintable(modal->objectName()));
    QString reason;
    QVERIFY2(chooser->ChangeDirectory(dir, reason), qPrintable(reason));
    Control<QLineEdit>(chooser, "txtOutFile")->setText(name);
    chooser->Ok();
}

// Writes the window's report with its File command (`file`) into dir/name, closing any
// other window that comes first; the file's bytes, empty when none was written.
inline QByteArray FileFromWindow(QWidget* window, const std::function<void()>& file, const QString& dir,
                                 const QString& name) {
    ModalWatcher hand(window, [&](QWidget* modal) {
        if (!qobject_cast<frmToFileSel*>(modal)) {
            modal->close();
            return;
        }
        ChooseFile(modal, dir, name);
    });
    file();
    QFile written(QDir(dir).filePath(name));
    if (!written.open(QIODevice::ReadOnly)) return {};
    return written.readAll();
}

}  // namespace kaltor

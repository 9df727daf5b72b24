#pragma once
// Shared by the Division 7A window tests: a session of 13/12/2026 whose program directory
// is the build's data folder (the shipped rates and div7ex.pdf), a scratch work folder
// and user data folder, and helpers for the grid and the file windows.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <csignal>
#include <string>
#include <sys/resource.h>

#include "../grid/gridtestkit.h"

namespace kaltor {

struct Div7aTestSession : GridTestSession {
    QTemporaryDir scratch;

    explicit Div7aTestSession(const char* sessionDate = "13/12/2026") {
        session.sessionDate = sessionDate;
        session.productName = "KALTOR";
        session.programDirectory = KALTOR_BINARY_DIR "/data/";
        QDir(scratch.path()).mkpath(QStringLiteral("work"));
        QDir(scratch.path()).mkpath(QStringLiteral("user"));
        session.workDirectory = Path("work");
        session.userDataDirectory = Path("user") + "/";
    }
    // A path inside the scratch folder.
    std::string Path(const QString& relative) const {
        return QFile::encodeName(QDir(scratch.path()).filePath(relative)).toStdString();
    }
    std::string WorkFile(const QString& name) const { return session.workDirectory + "/" + QFile::encodeName(name).toStdString(); }
};

// Chooses the year the loan started and the current year in the Division 7A window.
inline void ChooseDiv7aYears(QWidget* window, int start, int current) {
    Control<QListWidget>(window, "lstys")->setCurrentRow(start - 1997);
    Control<QListWidget>(window, "lstcy")->setCurrentRow(current - 1997);
    Settle();
}

inline QByteArray ReadBytes(const std::string& path) {
    QFile file(QFile::decodeName(QByteArray::fromStdString(path)));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

inline void WriteBytes(const std::string& path, const QByteArray& bytes) {
    QFile file(QFile::decodeName(QByteArray::fromStdString(path)));
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
}

inline QStringList Items(QListWidget* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
    return items;
}

// Files the process writes may grow no larger than `bytes` while this lives (a disk that
// fills up mid-write); the signal such a write raises is ignored.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &before_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = before_;
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, previous_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    struct rlimit before_ {};
    void (*previous_)(int) = nullptr;
};

}  // namespace kaltor

#include "desktop/instancelock.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>
#include <QSysInfo>

#include "desktop/nativepath.h"

namespace kaltor {

QString InstanceLock::PathFor(const ProgramFolders& folders) {
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty()) return QDir(runtime).filePath(QStringLiteral("kaltor.lock"));
    // A home folder may be shared by several machines: each host keeps its own lock.
    QString host = QSysInfo::machineHostName();
    host.replace(QLatin1Char('/'), QLatin1Char('_'));
    return QDir(PathToQt(folders.userDataDirectory)).filePath(QStringLiteral("kaltor-%1.lock").arg(host));
}

InstanceLock::InstanceLock(const ProgramFolders& folders)
    : path_(PathFor(folders)), lock_(std::make_unique<QLockFile>(path_)) {
    // A lock left by a copy that has ended is taken over; only a live copy holds it.
    lock_->setStaleLockTime(0);
    anotherRunning_ = !lock_->tryLock(0) && lock_->error() == QLockFile::LockFailedError;
}

InstanceLock::~InstanceLock() = default;

}  // namespace kaltor

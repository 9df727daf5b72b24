#include "desktop/instancelock.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QSysInfo>
#include <cerrno>

#include "desktop/nativepath.h"

namespace kaltor {
namespace {

// Locks of the open file itself (not of the process), so that each copy, and each lock
// within one process, has its own; a lock held for writing turns into one for reading
// in one step, with no moment in which the file is free.
bool SetLock(int fd, short type, bool wait) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    for (;;) {
        if (::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock) == 0) return true;
        if (errno != EINTR) return false;
    }
}

}  // namespace

QString InstanceLock::PathFor(const ProgramFolders& folders) {
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty()) return QDir(runtime).filePath(QStringLiteral("kaltor.lock"));
    // A home folder may be shared by several machines: each host keeps its own lock.
    QString host = QSysInfo::machineHostName();
    host.replace(QLatin1Char('/'), QLatin1Char('_'));
    return QDir(PathToQt(folders.userDataDirectory)).filePath(QStringLiteral("kaltor-%1.lock").arg(host));
}

InstanceLock::InstanceLock(const ProgramFolders& folders) : path_(PathFor(folders)) {
    fd_ = ::open(QFile::encodeName(path_).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) return;
    // The first copy finds nobody sharing the file and may hold it alone for a moment;
    // every copy then keeps a share for the rest of its run.
    if (SetLock(fd_, F_WRLCK, false)) {
        SetLock(fd_, F_RDLCK, false);
        return;
    }
    if (errno != EAGAIN && errno != EACCES) return;
    anotherRunning_ = true;
    // A copy starting at this very moment holds it alone only until it has checked; wait
    // for that rather than run without a share.
    SetLock(fd_, F_RDLCK, true);
}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace kaltor

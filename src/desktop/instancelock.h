#pragma once
#include <QString>

#include "shell/startup.h"

namespace kaltor {

// The single-instance lock of kaltor, held for the whole run. It lives in a folder of
// the user's own, so it is per user: the runtime folder ($XDG_RUNTIME_DIR, owned by
// the user with mode 0700; when it is not set, QStandardPaths makes such a folder under
// the temporary folder), else the user data folder. Never one name in a folder that
// every user of the machine shares.
//
// Every running copy holds a shared lock on the file, so the lock is held while any
// copy runs, including one the user allowed to start beside another: a third copy still
// finds it taken after the first has ended. A copy that ends, however it ends, lets go
// of its share with its open file; nothing stale is left behind.
class InstanceLock {
public:
    explicit InstanceLock(const ProgramFolders& folders);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when another copy of this user's program held the lock when this one started.
    // A lock that cannot be made at all (a read-only folder) is no sign of another copy.
    bool AnotherRunning() const { return anotherRunning_; }
    const QString& Path() const { return path_; }

    static QString PathFor(const ProgramFolders& folders);

private:
    QString path_;
    int fd_ = -1;
    bool anotherRunning_ = false;
};

}  // namespace kaltor

#pragma once
#include <QString>
#include <memory>

#include "shell/startup.h"

class QLockFile;

namespace kaltor {

// The single-instance lock of kaltor, held for the whole run. It lives in a folder of
// the user's own, so it is per user: the runtime folder ($XDG_RUNTIME_DIR, owned by
// the user with mode 0700; when it is not set, QStandardPaths makes such a folder under
// the temporary folder), else the user data folder. Never one name in a folder that
// every user of the machine shares.
class InstanceLock {
public:
    explicit InstanceLock(const ProgramFolders& folders);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when another copy of this user's program holds the lock. A lock that
    // cannot be made at all (a read-only folder) is no sign of another copy.
    bool AnotherRunning() const { return anotherRunning_; }
    const QString& Path() const { return path_; }

    static QString PathFor(const ProgramFolders& folders);

private:
    QString path_;
    std::unique_ptr<QLockFile> lock_;
    bool anotherRunning_ = false;
};

}  // namespace kaltor

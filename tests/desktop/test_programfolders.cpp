// How kaltor and kaltor-cli find their folders, paths kept as the system's bytes, and
// the single-instance lock, which belongs to one user.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <filesystem>
#include <memory>

#include "desktop/instancelock.h"
#include "desktop/nativepath.h"
#include "desktop/programfolders.h"

using namespace kaltor;

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // Records whether the variable was set, and its old value, before overwriting it, so the
    // destructor can tell "unset" apart from "set to empty".
    ScopedEnv(const char* name, const QByteArray& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        qputenv(name, value);
    }
    // Restores the old state even when the test unset the variable itself inside this scope, as
    // settingsAndUserDataFolders and lockLivesInAFolderOfTheUsersOwn do.
    ~ScopedEnv() {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; every use here passes a
    // string literal.
    const char* name_;
    bool had_;
    QByteArray old_;
};

// FindProgramFolders takes a std::filesystem::path, and this builds one from the byte string
// PathFromQt returns.
std::filesystem::path Native(const QString& path) { return std::filesystem::path(PathFromQt(path)); }

// "Данные": a name Windows-1252 cannot hold.
const QString kCyrillic = QString::fromUtf8("\xd0\x94\xd0\xb0\xd0\xbd\xd0\xbd\xd1\x8b\xd0\xb5");
// A second non-ASCII name, used beside kCyrillic for folder and data-home names.
const QString kZoe = QString::fromUtf8("Zo\xc3\xab \xe2\x82\xac");

// A runtime folder of this user's own for one test, as a login session has, and the
// folders a copy of the program started in it finds.
struct PrivateRuntime {
    // Members are set up in declaration order: the scratch folder first, then "run" made
    // owner-only, then XDG_RUNTIME_DIR pointed at it. On destruction the order reverses, so the
    // variable is put back before the scratch folder is removed.
    QTemporaryDir scratch;
    QString run = QDir(scratch.path()).filePath(QStringLiteral("run"));
    bool made = QDir().mkpath(run) &&
                QFile::setPermissions(run, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ScopedEnv variable{"XDG_RUNTIME_DIR", QFile::encodeName(run)};
    // Only userDataDirectory is set, under the scratch folder; the other fields keep their
    // defaults.
    ProgramFolders folders = [this] {
        ProgramFolders found;
        found.userDataDirectory = PathFromQt(scratch.path()) + "/data/";
        return found;
    }();
};

}  // namespace

// Qt Test runs each private slot as a test; a slot named with "_data" supplies the rows for the
// slot of the same name without it.
class TestProgramFolders : public QObject {
    Q_OBJECT
private slots:
    void pathsKeepTheSystemsBytes_data();
    void pathsKeepTheSystemsBytes();
    void programDirectoryBesideTheExecutable_data();
    void programDirectoryBesideTheExecutable();
    void settingsAndUserDataFolders();
    void lockIsHeldWhileAnyCopyRuns();
    void lockIsLetGoWhenACopyIsKilled();
    void lockLivesInAFolderOfTheUsersOwn();
};

// Each row is a raw UTF-8 byte path with characters outside ASCII.
void TestProgramFolders::pathsKeepTheSystemsBytes_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("Zoe and the euro") << QByteArray("/tmp/Zo\xc3\xab \xe2\x82\xac.pdf");
    QTest::newRow("Cyrillic") << QByteArray("/home/\xd0\x94\xd0\xb0\xd0\xbd\xd0\xbd\xd1\x8b\xd0\xb5/");
    QTest::newRow("CJK and an emoji") << QByteArray("/w/\xe4\xb8\xad\xf0\x9f\x98\x80");
}

// The bytes must decode as UTF-8 into the QString, and PathFromQt must give back exactly the bytes
// it started from, so a path passed between Qt and the system loses nothing.
void TestProgramFolders::pathsKeepTheSystemsBytes() {
    QFETCH(QByteArray, bytes);
    const QString path = PathToQt(bytes.toStdString());
    QCOMPARE(path, QString::fromUtf8(bytes));
    QCOMPARE(QByteArray::fromStdString(PathFromQt(path)), bytes);
}

// The rows show the order of preference: a "data" folder beside the executable, then
// "share/kaltor" one level up from it, then "kaltor" under XDG_DATA_DIRS. With none of them
// present, "data" beside the executable is returned all the same.
void TestProgramFolders::programDirectoryBesideTheExecutable_data() {
    QTest::addColumn<QString>("executable");   // relative to the scratch folder
    QTest::addColumn<QStringList>("folders");  // made before looking
    QTest::addColumn<QString>("expected");
    QTest::newRow("build tree") << "build/kaltor" << QStringList{"build/data"} << "build/data/";
    QTest::newRow("installed") << "usr/bin/kaltor-cli" << QStringList{"usr/share/kaltor"} << "usr/share/kaltor/";
    // When both the beside-the-executable and the installed folders exist, the one beside wins.
    QTest::newRow("a build tree wins") << "b/bin/kaltor" << QStringList{"b/bin/data", "b/share/kaltor"}
                                       << "b/bin/data/";
    QTest::newRow("under names Windows-1252 cannot hold")
        << kCyrillic + "/" + kZoe + "/kaltor" << QStringList{kCyrillic + "/" + kZoe + "/data"}
        << kCyrillic + "/" + kZoe + "/data/";
    // "system" is the folder the test slot puts in XDG_DATA_DIRS for every row; only this row
    // creates a kaltor folder in it.
    QTest::newRow("the system's data folders") << "opt/x/kaltor" << QStringList{"system/kaltor"} << "system/kaltor/";
    // Nothing exists here, yet the expected path is still the data folder named beside the
    // executable.
    QTest::newRow("none: named beside the executable") << "lost/kaltor" << QStringList{} << "lost/data/";
}

void TestProgramFolders::programDirectoryBesideTheExecutable() {
    QFETCH(QString, executable);
    QFETCH(QStringList, folders);
    QFETCH(QString, expected);
    QTemporaryDir scratch;
    // Resolved with canonicalFilePath, so the expected paths are built from a temporary folder
    // with no symbolic links in it.
    const QDir root(QFileInfo(scratch.path()).canonicalFilePath());
    const ScopedEnv dataDirs("XDG_DATA_DIRS", QFile::encodeName(root.filePath(QStringLiteral("system"))));
    for (const QString& folder : folders) QVERIFY(root.mkpath(folder));
    QVERIFY(root.mkpath(QFileInfo(executable).path()));
    // Opening for writing creates an empty file where the executable would be.
    QFile program(root.filePath(executable));
    QVERIFY(program.open(QIODevice::WriteOnly));
    const ProgramFolders found = FindProgramFolders(Native(root.filePath(executable)));
    // The expected values end in "/", so programDirectory is compared as a string with a trailing
    // slash.
    QCOMPARE(PathToQt(found.programDirectory), root.filePath(expected));
}

// Data homes are given as a string with a trailing slash and the config folder as a path without
// one, so each is compared in its own form.
void TestProgramFolders::settingsAndUserDataFolders() {
    QTemporaryDir scratch;
    const QDir root(scratch.path());
    const ScopedEnv config("XDG_CONFIG_HOME", QFile::encodeName(root.filePath(kCyrillic)));
    const ScopedEnv data("XDG_DATA_HOME", QFile::encodeName(root.filePath(kZoe)));
    ProgramFolders found = FindProgramFolders(Native(root.filePath(QStringLiteral("bin/kaltor"))));
    QCOMPARE(PathToQt(found.configDirectory.string()), root.filePath(kCyrillic + "/kaltor"));
    QCOMPARE(PathToQt(found.userDataDirectory), root.filePath(kZoe + "/kaltor/"));
    // Finding the folders must not make them.
    QVERIFY2(!root.exists(kCyrillic) && !root.exists(kZoe), "finding the folders creates nothing");

    // Without the variables: the usual places under the home folder.
    const ScopedEnv home("HOME", QFile::encodeName(root.filePath(QStringLiteral("home"))));
    // These are unset inside the scope of the config and data ScopedEnv objects, whose destructors
    // still restore the outer values at the end.
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_DATA_HOME");
    found = FindProgramFolders(Native(root.filePath(QStringLiteral("bin/kaltor"))));
    // With the variables gone, the folders fall back to .config and .local/share under HOME.
    QCOMPARE(PathToQt(found.configDirectory.string()), root.filePath(QStringLiteral("home/.config/kaltor")));
    QCOMPARE(PathToQt(found.userDataDirectory), root.filePath(QStringLiteral("home/.local/share/kaltor/")));
}

// The lock file is kaltor.lock in XDG_RUNTIME_DIR. AnotherRunning is false for a copy that finds
// no holder and true while any other copy still holds the lock. After the first copy ends, the
// second still holds, so the lock does not go with whoever made it first.
void TestProgramFolders::lockIsHeldWhileAnyCopyRuns() {
    const PrivateRuntime runtime;
    QVERIFY(runtime.made);
    const QString& run = runtime.run;
    const ProgramFolders& folders = runtime.folders;

    // Held through unique_ptr so copies can be ended with reset in an order other than the one
    // they were made in.
    auto first = std::make_unique<InstanceLock>(folders);
    QCOMPARE(first->Path(), QDir(run).filePath(QStringLiteral("kaltor.lock")));
    QVERIFY(!first->AnotherRunning());
    // The user lets a second copy start beside the first, and then ends the first.
    auto second = std::make_unique<InstanceLock>(folders);
    QVERIFY(second->AnotherRunning());
    first.reset();
    {
        // A scope of its own, so the third copy ends before the second does.
        const InstanceLock third(folders);
        QVERIFY2(third.AnotherRunning(), "the second copy still runs, so a third must ask");
    }
    second.reset();
    // Once every holder has ended, a new copy finds the lock free.
    const InstanceLock afterwards(folders);
    QVERIFY2(!afterwards.AnotherRunning(), "copies that have ended hold nothing");
}

void TestProgramFolders::lockIsLetGoWhenACopyIsKilled() {
    // A copy that is killed leaves its lock file behind; the file alone is no sign of a
    // running copy.
    const PrivateRuntime runtime;
    QVERIFY(runtime.made);
    const QString& run = runtime.run;
    const ProgramFolders& folders = runtime.folders;

    // The child writes one byte down this pipe once it holds the lock, so the parent never checks
    // before the child is ready.
    int ready[2];
    QVERIFY(::pipe(ready) == 0);
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    // In the child: it takes the lock and reports, then waits in pause until it is killed. _exit
    // is there so the child would not run exit handlers it inherited from the test process.
    if (child == 0) {
        const InstanceLock copy(folders);
        // 'y' means the child got the lock; 'n' means it found another copy running.
        const char held = copy.AnotherRunning() ? 'n' : 'y';
        (void)::write(ready[1], &held, 1);
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    char held = 0;
    // Blocks until the child has written its byte.
    QCOMPARE(::read(ready[0], &held, 1), ssize_t{1});
    ::close(ready[0]);
    QCOMPARE(held, 'y');
    {
        // A copy in this process sees the lock the child holds, so the lock works across
        // processes.
        const InstanceLock beside(folders);
        QVERIFY2(beside.AnotherRunning(), "a copy in another process holds the lock");
    }
    ::kill(child, SIGKILL);
    // waitpid reaps the killed child, so its hold is gone before the next check.
    int status = 0;
    ::waitpid(child, &status, 0);
    // SIGKILL gives the child no chance to clean up, so the file is still there.
    QVERIFY(QFileInfo::exists(QDir(run).filePath(QStringLiteral("kaltor.lock"))));
    const InstanceLock afterwards(folders);
    // The stale file alone does not count as a running copy, so the lock goes with the live
    // process, not with the file.
    QVERIFY(!afterwards.AnotherRunning());
}

void TestProgramFolders::lockLivesInAFolderOfTheUsersOwn() {
    // A runtime folder others may write to, or none at all: the lock must still be in a
    // folder only this user can use, never one name in the shared temporary folder.
    QTemporaryDir scratch;
    // A folder anyone may write to, standing in for a shared temporary folder.
    const QString shared = QDir(scratch.path()).filePath(QStringLiteral("shared"));
    QVERIFY(QDir().mkpath(shared));
    QVERIFY(QFile::setPermissions(shared, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                              QFileDevice::ReadOther | QFileDevice::WriteOther |
                                              QFileDevice::ExeOther));
    // TMPDIR points at the shared folder too, so falling back to the temporary folder would land
    // in it.
    const ScopedEnv tmp("TMPDIR", QFile::encodeName(shared));
    ProgramFolders folders;
    folders.userDataDirectory = PathFromQt(scratch.path()) + "/data/";
    QVERIFY(QDir().mkpath(PathToQt(folders.userDataDirectory)));
    // Two rounds: XDG_RUNTIME_DIR set to the shared folder, then not set at all.
    for (const QByteArray& runtime : {QFile::encodeName(shared), QByteArray()}) {
        const ScopedEnv variable("XDG_RUNTIME_DIR", runtime);
        // The ScopedEnv sets an empty value; the variable is then unset outright, so the second
        // round tests a missing variable, and the destructor still restores it afterwards.
        if (runtime.isEmpty()) qunsetenv("XDG_RUNTIME_DIR");
        // PathFor is static and gives the path without taking the lock.
        const QString lock = InstanceLock::PathFor(folders);
        const QString folder = QFileInfo(lock).absolutePath();
        QVERIFY2(folder != shared, qPrintable(lock));
        struct stat info {};
        QVERIFY2(::stat(QFile::encodeName(folder).constData(), &info) == 0, qPrintable(folder));
        QCOMPARE(info.st_uid, ::geteuid());
        // 0022 masks the group and other write bits; neither may be set on the lock's folder.
        QVERIFY2((info.st_mode & 0022) == 0, qPrintable(folder + " may be written by others"));
    }
}

// Runs the slots with a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestProgramFolders)
#include "test_programfolders.moc"

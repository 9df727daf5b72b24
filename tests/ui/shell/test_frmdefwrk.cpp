// Default Data Directory and the drive list it is built on.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include "base/mountedfilesystems.h"
#include "shell/frmdefwrk.h"
#include "shell/startup.h"
#include "shelltestsupport.h"
#include "testmain.h"

using namespace kaltor;
using kaltor::testing::ShellFixture;

// Covers the Default Data Directory window (frmDefWrk) and the mount-point list its drive box is
// built from.
class TestDataDirectory : public QObject {
    Q_OBJECT
private slots:
    void mountPoints_data();
    void mountPoints();
    void opensAtTheStoredDirectory();
    void missingStoredDirectoryFallsBackToProgramDirectory();
    void walkingTheDirectoryList();
    void okStoresTheShownDirectory();
    void cancelStoresNothing();
    void folderNamesWindows1252CannotHoldAreStoredExactly_data();
    void folderNamesWindows1252CannotHoldAreStoredExactly();
    void longFolderIsNeverCut();
};

// In every row "/" comes first, then the other real mount points in table order.
void TestDataDirectory::mountPoints_data() {
    QTest::addColumn<QString>("procMounts");
    QTest::addColumn<QStringList>("points");
    QTest::newRow("kernel file systems are no drives")
        << "proc /proc proc rw 0 0\nsysfs /sys sysfs rw 0 0\ntmpfs /run tmpfs rw 0 0\n"
           "cgroup2 /sys/fs/cgroup cgroup2 rw 0 0\n/dev/sda1 / ext4 rw 0 0\n/dev/sdb1 /home xfs rw 0 0\n"
        << QStringList{"/", "/home"};
    // Root stays first even when its mount line comes after another, and a repeated line adds
    // nothing.
    QTest::newRow("root first even when listed late, and never twice")
        << "/dev/sdc1 /media/usb vfat rw 0 0\noverlay / overlay rw 0 0\n/dev/sdc1 /media/usb vfat rw 0 0\n"
        << QStringList{"/", "/media/usb"};
    QTest::newRow("escaped blanks in a mount point")
        << "//server/share /mnt/client\\040files cifs rw 0 0\n"
        << QStringList{"/", "/mnt/client files"};
    // A line with one field, an empty line, and a mount point not starting with "/" are all
    // skipped. The last line is read even with no final line end.
    QTest::newRow("broken lines are skipped")
        << "garbage\n\n/dev/sdd1\n/dev/sde1 relative ext4 rw 0 0\n/dev/sdf1 /data ext4 rw 0 0"
        << QStringList{"/", "/data"};
    QTest::newRow("nothing readable still gives the root") << "" << QStringList{"/"};
}

void TestDataDirectory::mountPoints() {
    QFETCH(QString, procMounts);
    QFETCH(QStringList, points);
    QStringList got;
    for (const std::string& p : MountedFileSystems(procMounts.toStdString())) got << QString::fromStdString(p);
    QCOMPARE(got, points);
}

// The stored wrkpath is read when the window is built. The folder list starts with "..", followed
// by subfolders sorted without regard to case, so "alpha" comes before "Beta".
void TestDataDirectory::opensAtTheStoredDirectory() {
    ShellFixture f;
    const QString work = QDir(f.scratch.path()).filePath(QStringLiteral("clients"));
    QDir(work).mkpath(QStringLiteral("Beta"));
    QDir(work).mkpath(QStringLiteral("alpha"));
    f.Settings().WriteText("KALTOR", "wrkpath", PathFromQt(work));
    frmDefWrk w(f.context);
    QCOMPARE(w.windowTitle(), QStringLiteral("Default Data Directory"));
    QVERIFY(f.platform.messages.empty());
    QCOMPARE(w.findChild<QLabel*>(QStringLiteral("lblCurDir"))->text(), work);
    auto* list = w.findChild<QListWidget*>(QStringLiteral("Dir1"));
    QStringList shown;
    for (int i = 0; i < list->count(); ++i) shown << list->item(i)->text();
    QCOMPARE(shown, (QStringList{"..", "alpha", "Beta"}));
    QVERIFY(w.findChild<QComboBox*>(QStringLiteral("Drive1"))->currentText().size() > 0);
}

// The warning text is compared exactly, blanks included. The label shows the program directory as
// cleaned by QDir::cleanPath, which drops its trailing "/".
void TestDataDirectory::missingStoredDirectoryFallsBackToProgramDirectory() {
    ShellFixture f;
    f.Settings().WriteText("KALTOR", "wrkpath", f.Path("no/such/folder"));
    frmDefWrk w(f.context);
    QCOMPARE(f.platform.messages.size(), std::size_t(1));
    QVERIFY(f.platform.messages[0].kind == MessageKind::Warning);
    QCOMPARE(ToQt(f.platform.messages[0].text),
             ToQt("Invalid Default Directory -  will use " + f.session.programDirectory));
    QCOMPARE(w.findChild<QLabel*>(QStringLiteral("lblCurDir"))->text(),
             QDir::cleanPath(ToQt(f.session.programDirectory)));
}

// Enter on an item enters that folder, and Enter on row 0 ("..") goes back up. Neither press may
// act as the window's default OK button.
void TestDataDirectory::walkingTheDirectoryList() {
    ShellFixture f;
    const QString work = QDir(f.scratch.path()).filePath(QStringLiteral("clients"));
    QDir(work).mkpath(QStringLiteral("smith"));
    f.Settings().WriteText("KALTOR", "wrkpath", PathFromQt(work));
    frmDefWrk w(f.context);
    w.show();
    auto* list = w.findChild<QListWidget*>(QStringLiteral("Dir1"));
    auto* current = w.findChild<QLabel*>(QStringLiteral("lblCurDir"));
    list->setCurrentItem(list->findItems(QStringLiteral("smith"), Qt::MatchExactly).value(0));
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(current->text(), work + QStringLiteral("/smith"));
    QVERIFY2(w.isVisible(), "Enter in the list must not press OK");
    list->setCurrentRow(0);
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(current->text(), work);
    // Browsing alone writes nothing to the settings file, not even an iMinFont key.
    QVERIFY(!f.Settings().HasKey("KALTOR", "iMinFont"));
    QVERIFY(f.platform.messages.empty());
}

void TestDataDirectory::okStoresTheShownDirectory() {
    ShellFixture f;
    const QString work = QDir(f.scratch.path()).filePath(QStringLiteral("clients"));
    QDir(work).mkpath(QStringLiteral("jones"));
    frmDefWrk w(f.context);  // no wrkpath: the program directory
    w.show();
    // SetDirectory returns false for a folder that does not exist. Because OK then stores "jones",
    // the failed call left the shown folder unchanged.
    QVERIFY(w.SetDirectory(work + QStringLiteral("/jones")));
    QVERIFY(!w.SetDirectory(work + QStringLiteral("/nobody")));
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    QVERIFY(!w.isVisible());
    QCOMPARE(PathToQt(f.Settings().ReadText("KALTOR", "wrkpath", "unset")), work + QStringLiteral("/jones"));
}

// Cancel hides the window and writes no wrkpath, even after a successful SetDirectory.
void TestDataDirectory::cancelStoresNothing() {
    ShellFixture f;
    frmDefWrk w(f.context);
    w.show();
    QVERIFY(w.SetDirectory(QString::fromStdString(f.Path("program"))));
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
    QVERIFY(!w.isVisible());
    QVERIFY(!f.Settings().HasKey("KALTOR", "wrkpath"));
}

// Each name holds characters outside Windows-1252, and the last one ends in a blank.
void TestDataDirectory::folderNamesWindows1252CannotHoldAreStoredExactly_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("Cyrillic") << QString::fromUtf8(
        "\xd0\x94\xd0\xb0\xd0\xbd\xd0\xbd\xd1\x8b\xd0\xb5 "
        "\xd0\xba\xd0\xbb\xd0\xb8\xd0\xb5\xd0\xbd\xd1\x82\xd0\xbe\xd0\xb2");
    QTest::newRow("Zo\xc3\xab and the euro") << QString::fromUtf8("Zo\xc3\xab \xe2\x82\xac");
    QTest::newRow("CJK with a trailing blank") << QString::fromUtf8("\xe4\xb8\xad ");
}

void TestDataDirectory::folderNamesWindows1252CannotHoldAreStoredExactly() {
    QFETCH(QString, name);
    ShellFixture f;
    const QString work = QDir(f.scratch.path()).filePath(name);
    QVERIFY(QDir().mkpath(work));
    {
        frmDefWrk w(f.context);
        w.show();
        QVERIFY(w.SetDirectory(work));
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("lblCurDir"))->text(), work);
        QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
        QVERIFY(!w.isVisible());
    }
    // The settings file holds the folder's own bytes, so the folder it names exists.
    const std::string stored = ReadWorkDirectory(f.session);
    // QFile::encodeName gives the local 8-bit encoding of the file name, so the stored bytes match
    // the name on disk exactly.
    QCOMPARE(QByteArray::fromStdString(stored), QFile::encodeName(work));
    QVERIFY(QFileInfo(PathToQt(stored)).isDir());
    QVERIFY(f.platform.messages.empty());
    // Opened again, the window is there without a warning.
    frmDefWrk again(f.context);
    QVERIFY(f.platform.messages.empty());
    QCOMPARE(again.findChild<QLabel*>(QStringLiteral("lblCurDir"))->text(), work);
}

void TestDataDirectory::longFolderIsNeverCut() {
    ShellFixture f;
    QString work = f.scratch.path();
    while (work.size() < 300) work += QStringLiteral("/client-folder-with-a-long-name-") + QString::number(work.size());
    QVERIFY(QDir().mkpath(work));
    frmDefWrk w(f.context);
    w.show();
    QVERIFY(w.SetDirectory(work));
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    // The full path survives both storing and reading back, and a reopened window accepts it
    // without warning.
    QCOMPARE(PathToQt(ReadWorkDirectory(f.session)), work);
    frmDefWrk again(f.context);
    QVERIFY(f.platform.messages.empty());
    QCOMPARE(again.findChild<QLabel*>(QStringLiteral("lblCurDir"))->text(), work);
}

KALTOR_TEST_MAIN(TestDataDirectory)
#include "test_frmdefwrk.moc"

/*
 * Keeps a combo box of mounted file systems and a folder list widget in step with one current
 * folder, held as the system's path bytes. SetDirectory resolves and checks a path. Fill then
 * rebuilds the folder list, and SelectDriveOfDirectory moves the combo to the mount point that
 * holds the folder. Nothing changes when the folder cannot be listed. A drive choice, a double
 * click or Enter each end in SetDirectory, report a failure, and emit DirectoryChosen on success.
 * ShowWorkDirectory falls back from the session's work folder to the program folder, then the home
 * folder, then the root.
 */
#include "folderlists.h"

#include <dirent.h>
#include <sys/stat.h>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QListWidget>
#include <QSignalBlocker>
#include <QTimer>
#include <cerrno>

#include "base/mountedfilesystems.h"
#include "shell/session.h"

namespace kaltor {

namespace {

// Convert between Qt strings and the system path bytes that every member keeps, using Qt's file
// name encoding.
QString Decoded(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }
std::string Encoded(const QString& path) { return QFile::encodeName(path).toStdString(); }

// A folder that is not there.
constexpr int kPathNotFound = 76;

// 0 when the folder can be listed, else the file error number of the reason.
int ListingError(const std::string& directory) {
    struct stat info {};
    // An empty path is reported as not found rather than passed to stat.
    if (directory.empty()) return kPathNotFound;
    // stat follows links, so a link to a folder counts as a folder. A missing path gives
    // kPathNotFound; any other failure, such as no permission on a parent, gives its own error
    // number.
    if (::stat(directory.c_str(), &info) != 0) return errno == ENOENT ? kPathNotFound : FileErrorNumber(errno);
    if (!S_ISDIR(info.st_mode)) return FileErrorNumber(ENOTDIR);
    // A folder can exist and still refuse reading, so opening and closing it at once checks that
    // before the lists change.
    DIR* handle = ::opendir(directory.c_str());
    if (!handle) return FileErrorNumber(errno);
    ::closedir(handle);
    return 0;
}

// Example: ("/", "home") gives "/home" and ("/home", "ann") gives "/home/ann"; the check on the
// last byte keeps the root from doubling its slash.
std::string Joined(const std::string& folder, const std::string& name) {
    return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

}  // namespace

FolderLists::FolderLists(QComboBox* drives, QListWidget* directories, Platform& platform, const SessionState& session,
                         FileErrorForm driveErrorForm, QObject* parent)
    : QObject(parent),
      drives_(drives),
      directories_(directories),
      platform_(platform),
      session_(session),
      driveErrorForm_(driveErrorForm) {
    for (const std::string& point : MountedFileSystems()) drives_->addItem(Decoded(point));
    connect(drives_, &QComboBox::activated, this, &FolderLists::DriveActivated);
    connect(directories_, &QListWidget::itemActivated, this, &FolderLists::DirectoryActivated);
    directories_->installEventFilter(this);
}

bool FolderLists::SetDirectory(const std::string& directory, int* errorNumber) {
    // Relative paths are made absolute against the process's current folder, and cleanPath drops
    // ".", ".." and repeated or trailing slashes, so "/home/ann/../bob/" becomes "/home/bob". An
    // empty path resolves to the current folder.
    const std::string clean = Encoded(QDir::cleanPath(QDir(Decoded(directory)).absolutePath()));
    if (const int error = ListingError(clean)) {
        if (errorNumber) *errorNumber = error;
        return false;
    }
    // directory_ changes only after the check passes, and before Fill and SelectDriveOfDirectory,
    // which both read it.
    directory_ = clean;
    Fill();
    SelectDriveOfDirectory();
    return true;
}

void FolderLists::Fill() {
    // Signals are blocked so clearing and refilling do not report item changes to listeners.
    const QSignalBlocker block(directories_);
    directories_->clear();
    const auto add = [this](const QString& text, const std::string& full, int depth) {
        // Rows are indented two blanks per depth. The full path bytes go in Qt::UserRole, which
        // Highlighted and DirectoryActivated read back instead of parsing the shown text.
        auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + text, directories_);
        item->setData(Qt::UserRole, QByteArray::fromStdString(full));
        return item;
    };
    QListWidgetItem* current = add(QStringLiteral("/"), "/", 0);
    std::string path = "/";
    int depth = 1;
    // Each part of the path adds one deeper row. For "/home/ann" the rows are "/" ("/"), "  home"
    // ("/home") and "    ann" ("/home/ann"), and `current` ends on that last row, the shown folder
    // itself. For the root the loop adds nothing and `current` stays the "/" row.
    for (const QString& part : Decoded(directory_).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        path = Joined(path, Encoded(part));
        current = add(part, path, depth++);
    }
    const QDir folder(Decoded(directory_));
    // Subfolders follow one level below the current folder, sorted by name without regard to case,
    // with "." and ".." left out.
    for (const QString& sub : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        add(sub, Joined(directory_, Encoded(sub)), depth);
    }
    // Highlighting the current folder's own row is what OpenHighlighted compares against to tell
    // that nothing else was picked.
    directories_->setCurrentItem(current);
}

void FolderLists::SelectDriveOfDirectory() {
    std::vector<std::string> mounts;
    for (int i = 0; i < drives_->count(); ++i) mounts.push_back(Encoded(drives_->itemText(i)));
    const std::string point = MountPointOf(directory_, mounts);
    const QSignalBlocker block(drives_);
    // findText gives -1 when no entry matches, which leaves the combo with no selection.
    drives_->setCurrentIndex(drives_->findText(Decoded(point)));
}

std::string FolderLists::Highlighted() const {
    const QListWidgetItem* item = directories_->currentItem();
    if (!item) return directory_;
    return item->data(Qt::UserRole).toByteArray().toStdString();
}

bool FolderLists::OpenHighlighted() {
    const std::string highlighted = Highlighted();
    // Fill highlights the current folder's row, so with no other row picked this opens nothing.
    if (highlighted == directory_) return false;
    Open(highlighted);
    return true;
}

bool FolderLists::Open(const std::string& directory) {
    int error = 0;
    if (!SetDirectory(directory, &error)) {
        // A folder that cannot be opened is told and the lists stay where they were.
        ReportUnexpectedError(platform_, session_, error);
        // The failed SetDirectory left directory_ unchanged, so refilling from it moves the
        // highlight back to the current folder's row.
        Fill();
        return false;
    }
    emit DirectoryChosen();
    return true;
}

void FolderLists::DriveActivated(int index) {
    int error = 0;
    if (!SetDirectory(Encoded(drives_->itemText(index)), &error)) {
        ReportFileError(platform_, session_, error, driveErrorForm_);
        // Puts the combo back on the drive of the folder still shown, since the activated entry is
        // now the selected one.
        SelectDriveOfDirectory();
        return;
    }
    emit DirectoryChosen();
}

void FolderLists::DirectoryActivated(QListWidgetItem* item) {
    if (!item) return;
    // The list is filled again, so not while it is still handing out this entry.
    const std::string target = item->data(Qt::UserRole).toByteArray().toStdString();
    // Fill deletes every item through clear(), so the path is copied out of the item before the
    // deferred call. With `this` as context, the call is dropped if this object is destroyed
    // first.
    QTimer::singleShot(0, this, [this, target] { Open(target); });
}

bool FolderLists::eventFilter(QObject* watched, QEvent* event) {
    if (watched == directories_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Returning true keeps the Enter key from also reaching the list or the dialog.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && directories_->currentItem()) {
            Open(Highlighted());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void ShowWorkDirectory(FolderLists& folders, SessionState& session, Platform& platform, FileErrorForm form) {
    int error = 0;
    if (folders.SetDirectory(session.workDirectory, &error)) return;
    ReportFileError(platform, session, error, form);
    // Trailing slashes are trimmed but a lone "/" is kept: "/opt/app//" becomes "/opt/app".
    std::string program = session.programDirectory;
    while (program.size() > 1 && program.back() == '/') program.pop_back();
    session.workDirectory = program;
    // This attempt and the ones after it report nothing; only the work folder's failure was told.
    if (folders.SetDirectory(session.workDirectory)) return;
    // Somewhere that is always there, so that the lists are never empty.
    const QByteArray home = QFile::encodeName(QDir::homePath());
    if (!folders.SetDirectory(home.toStdString())) folders.SetDirectory("/");
}

}  // namespace kaltor

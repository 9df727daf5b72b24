/*
 * Lets the user pick the work directory by walking a directory list and a drive list of mount
 * points, then stores the choice. The constructor checks the stored directory and falls back to
 * the program directory, then to the home directory, with a warning. Each move goes through
 * SetDirectory. SetDirectory changes directory_, the list, the path label and the selected drive
 * together, and refuses any path that AccessProblem objects to. OK saves directory_ and closes;
 * Cancel closes without saving.
 */
#include "frmdefwrk.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "base/mountedfilesystems.h"
#include "base/pathlabel.h"
#include "shell/codepage.h"
#include "shell/messages.h"
#include "shell/numbers.h"
#include "shell/startup.h"

namespace kaltor {

namespace {

// This is the first list entry, for moving up. No sub-directory can share the name, because the
// listing leaves out "." and "..".
const QString kParent = QStringLiteral("..");

// Why a directory cannot be listed, in the words the system would use.
QString AccessProblem(const QString& path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) return QStringLiteral("Path not found");
    if (!info.isDir()) return QStringLiteral("Not a directory");
    // A directory also needs the execute bit to be entered and listed, so either missing bit
    // counts as no permission.
    if (!info.isReadable() || !info.isExecutable()) return QStringLiteral("Permission denied");
    // Empty means usable. The constructor matches the exact text "Path not found" to pick its
    // warning, so that string must not change on its own.
    return {};
}

}  // namespace

frmDefWrk::frmDefWrk(AppContext& context, QWidget* parent) : KaltorDialog(context, parent) {
    setObjectName(QStringLiteral("frmDefWrk"));
    setWindowTitle(QStringLiteral("Default Data Directory"));

    drives_ = new QComboBox(this);
    drives_->setObjectName(QStringLiteral("Drive1"));
    for (const std::string& point : MountedFileSystems()) drives_->addItem(QString::fromStdString(point));
    directories_ = new QListWidget(this);
    directories_->setObjectName(QStringLiteral("Dir1"));
    directories_->setMinimumSize(360, 240);
    current_ = new PathLabel(this);
    current_->setObjectName(QStringLiteral("lblCurDir"));
    current_->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &frmDefWrk::Ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(current_);
    layout->addWidget(directories_, 1);
    layout->addWidget(drives_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    connect(directories_, &QListWidget::itemActivated, this, &frmDefWrk::EnterItem);
    connect(drives_, &QComboBox::activated, this, &frmDefWrk::DriveChosen);
    directories_->installEventFilter(this);

    const std::string stored = ReadWorkDirectory(Session());
    const QString wanted = PathToQt(stored);
    const QString problem = AccessProblem(wanted);
    if (!problem.isEmpty()) {
        const std::string programDirectory = Session().programDirectory;
        if (problem == QLatin1String("Path not found"))
            ShowWarning(GetPlatform(), Session(),
                        "Invalid Default Directory -  will use " + PathForMessage(programDirectory));
        else
            ShowWarning(GetPlatform(), Session(), "Can not access " + PathForMessage(stored) + "\n" + FromQt(problem));
        // The warning names the program directory before it has been tried. If the program
        // directory cannot be listed either, the home directory is shown.
        if (!SetDirectory(PathToQt(programDirectory))) SetDirectory(QDir::homePath());
    } else {
        SetDirectory(wanted);
    }
}

bool frmDefWrk::SetDirectory(const QString& path, QString* reason) {
    const QString problem = AccessProblem(path);
    if (!problem.isEmpty()) {
        if (reason) *reason = problem;
        return false;
    }
    // The path is made absolute and cleaned, so directory_ compares with mount points and parents
    // as plain strings. For example, "/home/a/../b/" becomes "/home/b".
    const QDir dir(QFileInfo(path).absoluteFilePath());
    directory_ = QDir::cleanPath(dir.absolutePath());
    directories_->clear();
    if (!dir.isRoot()) directories_->addItem(kParent);
    // Hidden directories are listed too, sorted by name without regard to case. Files never
    // appear.
    directories_->addItems(
        dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name | QDir::IgnoreCase));
    // Selecting the first row gives Enter a current item to open.
    if (directories_->count() > 0) directories_->setCurrentRow(0);
    current_->SetPath(directory_);
    SelectDriveOf(directory_);
    return true;
}

void frmDefWrk::SelectDriveOf(const QString& path) {
    // The drive is the longest mount point that holds the directory.
    int best = -1;
    qsizetype bestLength = -1;
    for (int i = 0; i < drives_->count(); ++i) {
        const QString point = drives_->itemText(i);
        // A mount point holds the path only when the path equals it or continues with "/" after
        // it. So "/home" holds "/home/b" but not "/homework", and "/" holds every path. With "/"
        // and "/home" listed, "/home/b" picks "/home" as the longer one.
        const bool holds = point == QLatin1String("/") || path == point || path.startsWith(point + '/');
        if (holds && point.size() > bestLength) {
            best = i;
            bestLength = point.size();
        }
    }
    const QSignalBlocker block(drives_);
    // Signals are blocked so that setting the drive from code runs no handler. When no mount point
    // holds the path, the index is -1 and no drive is shown.
    drives_->setCurrentIndex(best);
}

void frmDefWrk::DriveChosen(int index) {
    QString reason;
    if (SetDirectory(drives_->itemText(index), &reason)) return;
    ShowWarning(GetPlatform(), Session(), FromQt(reason));
    // The combo already shows the refused drive. Setting the current directory again puts the
    // combo back on the drive that holds it.
    SetDirectory(directory_);
}

void frmDefWrk::EnterItem(QListWidgetItem* item) {
    if (!item) return;
    // For "..", the parent comes from QFileInfo, so "/home/b" gives "/home". Otherwise the entry's
    // name is joined to the current directory.
    const QString target = item->text() == kParent ? QFileInfo(directory_).absolutePath()
                                                   : QDir(directory_).filePath(item->text());
    QString reason;
    if (!SetDirectory(target, &reason)) ShowWarning(GetPlatform(), Session(), FromQt(reason));
}

bool frmDefWrk::eventFilter(QObject* watched, QEvent* event) {
    // Enter in the directory list opens the directory; it must not also press OK.
    if (watched == directories_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            EnterItem(directories_->currentItem());
            return true;
        }
    }
    return KaltorDialog::eventFilter(watched, event);
}

void frmDefWrk::Ok() {
    // The folder as the system names it: not trimmed, not converted.
    std::string error;
    if (!StoreWorkDirectory(Session(), PathFromQt(directory_), &error)) {
        ShowError(GetPlatform(), Session(),
                  JoinLines({"The directory could not be saved in " + PathForMessage(Session().settingsPath.string()),
                             PathForMessage(error)}));
        return;
    }
    // The dialog closes only after the directory has been stored. On failure it stays open with
    // the same choice.
    accept();
}

}  // namespace kaltor

/*
 * Runs a modal chooser for the file a report is exported to. The user browses to a directory
 * through a drive combo and a directory list, types a name or picks one from the file list, and
 * chooses a format whose extension the name carries. ChangeDirectory is the only place directory_
 * is set: it validates the directory, refills both lists, reselects the drive and recomputes
 * path_. Edits to the name go through NameEdited (upper-casing) and NameChanged (enabling OK and
 * updating path_). Ok checks the name and any existing file before it accepts. Leaving by any
 * other route sets the session's reportWidth to -1 in done.
 */
#include "frmtofilesel.h"

#include <dirent.h>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/mountedfilesystems.h"
#include "shell/codepage.h"
#include "shell/messages.h"
#include "shell/startup.h"

namespace kaltor {

namespace {

// Default maximum length of the name box. FormatChosen, FileClicked and Ok raise it when they set
// a longer name, so that the name is not cut.
constexpr int kNameRoom = 30;
// Fewest non-blank characters the name needs before OK is enabled.
constexpr int kShortestName = 3;

// The strerror text for an errno value, decoded with the local 8-bit encoding.
QString SystemReason(int number) { return QString::fromLocal8Bit(std::strerror(number)); }

// The platform's description of why a directory cannot be listed.
bool Readable(const QString& directory, QString& reason) {
    // Opening the directory for listing is the test, and errno is read straight after a failure so
    // nothing else can overwrite it. The handle is closed at once; QDir does the listing later.
    DIR* handle = ::opendir(QFile::encodeName(directory).constData());
    if (!handle) {
        reason = SystemReason(errno);
        return false;
    }
    ::closedir(handle);
    return true;
}

// The extension of each format, in the order of ReportFileFormat.
const char* const kExtensions[] = {".TXT", ".CSV", ".XLSX"};

// Appends a slash only when one is missing, so "/" stays "/" and "/usr" becomes "/usr/".
QString WithSlash(QString directory) {
    if (!directory.endsWith('/')) directory += '/';
    return directory;
}

}  // namespace

frmToFileSel::frmToFileSel(AppContext& context, QWidget* parent) : KaltorDialog(context, parent) {
    setObjectName("frmToFileSel");
    setWindowTitle("Select ASCII (Text) Output File");

    lblNote = new QLabel(
        "This option lets you export your report to a Text (or ASCII) file of your choice, "
        "or its tables to a CSV file or an Excel workbook. "
        "You can then pick that file up in any other application.",
        this);
    lblNote->setObjectName("lblNote");
    lblNote->setWordWrap(true);
    txtOutFile = new QLineEdit(this);
    txtOutFile->setObjectName("txtOutFile");
    txtOutFile->setMaxLength(kNameRoom);
    lblOutFile = new QLabel("&Output Report to :", this);
    lblOutFile->setBuddy(txtOutFile);
    File1 = new QListWidget(this);
    File1->setObjectName("File1");
    lblFiles = new QLabel("&Files:", this);
    lblFiles->setObjectName("lblFiles");
    lblFiles->setBuddy(File1);
    Dir1 = new QListWidget(this);
    Dir1->setObjectName("Dir1");
    lblDirs = new QLabel("&Directories:", this);
    lblDirs->setBuddy(Dir1);
    Drive1 = new QComboBox(this);
    Drive1->setObjectName("Drive1");
    lblDrives = new QLabel("Dri&ves:", this);
    lblDrives->setBuddy(Drive1);
    lblCurDir = new QLabel(this);
    lblCurDir->setObjectName("lblCurDir");
    cboFormat = new QComboBox(this);
    cboFormat->setObjectName("cboFormat");
    cboFormat->addItems(
        {"Text (.TXT)", "CSV, the report's tables (.CSV)", "Excel workbook, the report's tables (.XLSX)"});
    lblFormat = new QLabel("Fo&rmat:", this);
    lblFormat->setBuddy(cboFormat);
    cmdOk = new QPushButton("OK", this);
    cmdOk->setObjectName("cmdOk");
    cmdCancel = new QPushButton("Cancel", this);
    cmdCancel->setObjectName("cmdCancel");
    // Cancel never becomes the default button when it takes focus, so Enter keeps going to OK.
    cmdCancel->setAutoDefault(false);

    // Each label sits on the list or box it names: two columns of their own, so a
    // taller neighbour never pulls a label away from its list.
    auto* files = new QVBoxLayout;
    files->addWidget(lblOutFile);
    files->addWidget(txtOutFile);
    files->addWidget(lblFormat);
    files->addWidget(cboFormat);
    files->addWidget(lblFiles);
    files->addWidget(File1, 1);
    auto* folders = new QVBoxLayout;
    folders->addWidget(lblDirs);
    folders->addWidget(lblCurDir);
    folders->addWidget(Dir1, 1);
    folders->addWidget(lblDrives);
    folders->addWidget(Drive1);
    auto* lists = new QHBoxLayout;
    lists->addLayout(files, 1);
    lists->addLayout(folders, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    auto* column = new QVBoxLayout(this);
    column->addWidget(lblNote);
    column->addLayout(lists, 1);
    column->addLayout(buttons);

    // textEdited fires only for user typing, so names set in code are not upper-cased.
    // NameEdited's own setText emits only textChanged, so it does not loop. textChanged fires for
    // both kinds of change and keeps OK and path_ current.
    connect(txtOutFile, &QLineEdit::textEdited, this, &frmToFileSel::NameEdited);
    connect(txtOutFile, &QLineEdit::textChanged, this, &frmToFileSel::NameChanged);
    connect(File1, &QListWidget::itemClicked, this, &frmToFileSel::FileClicked);
    // A double-click takes the file's name and tries OK at once, as Enter on the file list does in
    // eventFilter.
    connect(File1, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        FileClicked(item);
        Ok();
    });
    connect(Dir1, &QListWidget::itemActivated, this, &frmToFileSel::DirectoryActivated);
    // activated fires only on a user's choice, so SelectDriveOfDirectory's setCurrentIndex never
    // triggers a directory change.
    connect(Drive1, &QComboBox::activated, this, &frmToFileSel::DriveActivated);
    connect(cboFormat, &QComboBox::currentIndexChanged, this, &frmToFileSel::FormatChosen);
    connect(cmdOk, &QPushButton::clicked, this, &frmToFileSel::Ok);
    connect(cmdCancel, &QPushButton::clicked, this, &frmToFileSel::Cancel);
    // The filters let Enter in either list act on its entry instead of reaching the default OK
    // button.
    File1->installEventFilter(this);
    Dir1->installEventFilter(this);

    // Each mount point becomes a drive entry, decoded with the file-name encoding so that
    // SelectDriveOfDirectory can encode it back when matching.
    for (const auto& point : MountedFileSystems()) Drive1->addItem(QFile::decodeName(point.c_str()));
    StartDirectory();
    txtOutFile->setText("REPORT.TXT");
    NameChanged();
    resize(560, 380);
}

// Tries the session's work directory first. A blank or relative value, or one that ChangeDirectory
// rejects, is reported. It is then replaced by the first of the program directory, the home
// directory and root that ChangeDirectory accepts. If none is accepted, directory_ stays empty.
void frmToFileSel::StartDirectory() {
    const QString wanted = PathToQt(ReadWorkDirectory(Session()));
    const QString program = PathToQt(Session().programDirectory);
    QString reason;
    if (wanted.trimmed().isEmpty() || !QDir::isAbsolutePath(wanted)) {
        ShowWarning(GetPlatform(), Session(),
                    "Invalid Default Directory -  will use " + PathForMessage(Session().programDirectory));
    } else if (ChangeDirectory(wanted, reason)) {
        return;
    } else {
        ShowWarning(GetPlatform(), Session(),
                    JoinLines({"Can not access " + FromQt(wanted), FromQt(reason)}));
    }
    // The program directory, and failing that somewhere that is always there.
    for (const QString& fallback : {program, QDir::homePath(), QString("/")}) {
        // An empty program directory is skipped. Each attempt overwrites reason, and the reasons
        // for these fallbacks are never shown.
        if (!fallback.isEmpty() && ChangeDirectory(fallback, reason)) return;
    }
}

// Existence and kind are checked first so that the reason reads as ENOENT or ENOTDIR; the listing
// test gives any other errno. Nothing changes until all three checks pass. After that, FillLists
// needs the new directory_ and ComputePath rebuilds path_ from it. Example: "/tmp/../usr/" is
// stored as "/usr".
bool frmToFileSel::ChangeDirectory(const QString& directory, QString& reason) {
    const QFileInfo info(directory);
    if (!info.exists()) {
        reason = SystemReason(ENOENT);
        return false;
    }
    if (!info.isDir()) {
        reason = SystemReason(ENOTDIR);
        return false;
    }
    const QString clean = QDir::cleanPath(info.absoluteFilePath());
    if (!Readable(clean, reason)) return false;
    directory_ = clean;
    lblCurDir->setText(directory_);
    FillLists();
    SelectDriveOfDirectory();
    ComputePath();
    return true;
}

// Dir1 shows the chain from root down to the current directory, each level indented two more
// spaces, then the subfolders one level deeper. The full path is kept in UserRole so the indented
// text is never parsed. Example: "/usr/share" lists "/", "  usr" and "    share", with its
// subfolders at six spaces; "    share" is selected.
void frmToFileSel::FillLists() {
    Dir1->clear();
    // The path down to the current directory, then its own folders.
    QStringList parts = directory_.split('/', Qt::SkipEmptyParts);
    QString path = "/";
    auto addDir = [this](const QString& text, const QString& full, int depth) {
        auto* item = new QListWidgetItem(QString(depth * 2, ' ') + text, Dir1);
        item->setData(Qt::UserRole, full);
        return item;
    };
    QListWidgetItem* current = addDir("/", "/", 0);
    int depth = 1;
    for (const auto& part : parts) {
        // WithSlash avoids a double slash after root: "/" plus "usr" gives "/usr", then
        // "/usr/share".
        path = WithSlash(path) + part;
        current = addDir(part, path, depth++);
    }
    Dir1->setCurrentItem(current);
    const QDir dir(directory_);
    for (const auto& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        // depth is one past the current directory's level after the loop, so subfolders sit one
        // step further in.
        addDir(sub, WithSlash(directory_) + sub, depth);
    }

    File1->clear();
    QDir files(directory_);
    // kExtensions is indexed by the enum value, so its order must match ReportFileFormat. The
    // filter omits QDir::CaseSensitive, so "*.TXT" also lists lower-case ".txt" files. Hidden
    // files are included.
    files.setNameFilters({QString("*") + kExtensions[static_cast<int>(Format())]});
    files.setFilter(QDir::Files | QDir::Hidden);
    files.setSorting(QDir::Name | QDir::IgnoreCase);
    File1->addItems(files.entryList());
}

// Encodes each combo entry back to bytes and asks MountPointOf which one holds directory_.
// findText gives -1 when the answer is not listed, and that clears the combo's selection.
void frmToFileSel::SelectDriveOfDirectory() {
    std::vector<std::string> mounts;
    for (int i = 0; i < Drive1->count(); ++i)
        mounts.push_back(QFile::encodeName(Drive1->itemText(i)).toStdString());
    const std::string point = MountPointOf(QFile::encodeName(directory_).toStdString(), mounts);
    Drive1->setCurrentIndex(Drive1->findText(QFile::decodeName(point.c_str())));
}

// setText moves the cursor to the end, so the cursor position is saved and restored. Text that is
// already upper case returns early, avoiding a needless reset.
void frmToFileSel::NameEdited(const QString& text) {
    const QString upper = text.toUpper();
    if (upper == text) return;
    const int cursor = txtOutFile->cursorPosition();
    txtOutFile->setText(upper);
    txtOutFile->setCursorPosition(cursor);
}

void frmToFileSel::NameChanged() {
    // Example: "A.T" has three characters and enables OK; " AB " trims to two and disables it. OK
    // is the default button only while it is enabled.
    const bool enough = txtOutFile->text().trimmed().size() >= kShortestName;
    cmdOk->setEnabled(enough);
    cmdOk->setDefault(enough);
    ComputePath();
}

ReportFileFormat frmToFileSel::Format() const {
    // The combo holds three entries, so the clamp matters only for index -1, which maps to Text.
    return static_cast<ReportFileFormat>(std::clamp(cboFormat->currentIndex(), 0, 2));
}

// The name takes the format's extension in place of another format's, or gains it.
void frmToFileSel::FormatChosen() {
    // Strips at most one known extension, and only when something remains before it, then appends
    // the chosen one. Example: "REPORT.TXT" switched to CSV becomes "REPORT.CSV". ".TXT" alone is
    // not stripped and becomes ".TXT.CSV". The lists are then refilled so that only files with the
    // new extension show.
    QString name = txtOutFile->text().trimmed();
    for (const char* extension : kExtensions) {
        if (name.endsWith(extension, Qt::CaseInsensitive) && name.size() > static_cast<int>(std::strlen(extension))) {
            name.chop(static_cast<int>(std::strlen(extension)));
            break;
        }
    }
    name += kExtensions[static_cast<int>(Format())];
    // The limit grows to fit first, because setText truncates to maxLength.
    txtOutFile->setMaxLength(std::max(kNameRoom, static_cast<int>(name.size())));
    txtOutFile->setText(name);
    FillLists();
}

// Example: directory "/" and name " REPORT.TXT " give "/REPORT.TXT".
void frmToFileSel::ComputePath() { path_ = WithSlash(directory_) + txtOutFile->text().trimmed(); }

void frmToFileSel::FileClicked(QListWidgetItem* item) {
    if (!item) return;
    const QString name = item->text();
    // A longer name listed here must not be cut, or another file would be written.
    txtOutFile->setMaxLength(std::max(kNameRoom, static_cast<int>(name.size())));
    // setText emits textChanged, so NameChanged updates OK and path_.
    txtOutFile->setText(name);
}

void frmToFileSel::DirectoryActivated(QListWidgetItem* item) {
    if (!item) return;
    // The list is refilled, so not while it is still handing out this entry.
    const QString target = item->data(Qt::UserRole).toString();
    // target is copied out now because FillLists clears Dir1 and deletes the item. On failure the
    // lists are refilled, which puts the selection back on the directory that is still current.
    QTimer::singleShot(0, this, [this, target] {
        QString reason;
        if (!ChangeDirectory(target, reason)) {
            ShowWarning(GetPlatform(), Session(), FromQt(reason));
            FillLists();
        }
    });
}

void frmToFileSel::DriveActivated(int index) {
    QString reason;
    if (!ChangeDirectory(Drive1->itemText(index), reason)) {
        ShowWarning(GetPlatform(), Session(), FromQt(reason));
        // Puts the combo back on the drive of the directory that is still current.
        SelectDriveOfDirectory();
    }
}

// Reached from the button, from a double-click in the file list and from Enter in it, so the
// enabled check applies the minimum length on every path. The steps run in order: add the
// extension, recompute path_ from the final name, reject a '/', confirm an overwrite, then accept.
void frmToFileSel::Ok() {
    if (!cmdOk->isEnabled()) return;
    // A CSV file or workbook named without its extension gets it, so that a spreadsheet
    // opens it; a text file is named exactly as typed.
    if (Format() != ReportFileFormat::Text) {
        const QString extension = kExtensions[static_cast<int>(Format())];
        const QString typed = txtOutFile->text().trimmed();
        // Example: CSV with "DATA" becomes "DATA.CSV". "data.csv", picked from the list, is left
        // alone because the test ignores case.
        if (!typed.endsWith(extension, Qt::CaseInsensitive)) {
            txtOutFile->setMaxLength(
                std::max(txtOutFile->maxLength(), static_cast<int>(typed.size() + extension.size())));
            txtOutFile->setText(typed + extension);
        }
    }
    ComputePath();
    const QString name = txtOutFile->text().trimmed();
    // The file must be a plain name inside the chosen directory.
    if (name.contains('/')) {
        ValidationWarning(
            GetPlatform(), Session(),
            "Invalid File Name - enter a plain file name and choose its folder under Directories");
        txtOutFile->setFocus();
        return;
    }
    // The default answer is No. Any answer but Yes returns to the name box with the chooser still
    // open.
    if (QFileInfo::exists(path_)) {
        const auto answer = GetPlatform().ShowMessage(
            MessageKind::WarningQuestion, MessageButtons::YesNo, Session().messageTitle,
            "File Already Exists. Overwrite it?", MessageAnswer::No);
        txtOutFile->setFocus();
        if (answer != MessageAnswer::Yes) return;
    }
    accept();
}

void frmToFileSel::Cancel() { reject(); }

void frmToFileSel::done(int result) {
    // However the chooser is left without OK, the output window must see a cancel.
    if (result != QDialog::Accepted) Session().report.reportWidth = -1;
    KaltorDialog::done(result);
}

// Only Return and Enter presses on the two lists are consumed. Everything else goes to the base
// filter, including Enter in File1 when it has no current item.
bool frmToFileSel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter in a list acts on its entry instead of pressing the default button.
            if (watched == Dir1) {
                DirectoryActivated(Dir1->currentItem());
                return true;
            }
            if (watched == File1 && File1->currentItem()) {
                FileClicked(File1->currentItem());
                Ok();
                return true;
            }
        }
    }
    return KaltorDialog::eventFilter(watched, event);
}

}  // namespace kaltor

/*
 * A dialog that picks one module's entity file in a folder and then retrieves or deletes it,
 * according to the mode given at construction. The module value supplies the captions, the list
 * font, the file extension and the list, retrieve and remove operations; the window only gathers a
 * code and calls them. FolderLists drives the directory and drive controls, and each chosen
 * directory becomes the session's work directory and rebuilds the list. Choosing a line copies its
 * stored code into the code box. OK checks that code before Delete or Retrieve runs, and a
 * successful retrieve records the current entity file and accepts the dialog.
 */
#include "entityaccesswindow.h"

#include <QComboBox>
#include <QFile>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "div7a/d7mfile.h"
#include "entityfilecontrols.h"
#include "folderlists.h"
#include "shell/busypointer.h"
#include "shell/messages.h"

namespace kaltor {

namespace {

// The code box accepts at most this many characters. The password box, which exists only when the
// module asks for one, accepts at most kPasswordLimit.
constexpr int kCodeLimit = 10;
constexpr int kPasswordLimit = 6;

// Turns stored bytes back into text with Qt's file name decoding, the reverse of the
// QFile::encodeName used in Ok.
QString Decoded(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

}  // namespace

EntityAccessWindow::EntityAccessWindow(AppContext& context, EntityFileModule module, EntityFileMode mode,
                                       QWidget* parent)
    : KaltorDialog(context, parent), module_(std::move(module)), mode_(mode) {
    setObjectName(module_.accessObjectName);
    setWindowTitle(mode_ == EntityFileMode::Delete ? module_.deleteCaption : module_.retrieveCaption);
    BuildControls();
    // FolderLists is created after BuildControls because it is handed Drive1 and Dir1, which must
    // already exist.
    folders_ = new FolderLists(Drive1, Dir1, GetPlatform(), Session(), FileErrorForm::Short, this);
    connect(folders_, &FolderLists::DirectoryChosen, this, [this] {
        Session().workDirectory = folders_->Directory();
        BuildList();
    });
    ShowWorkDirectory(*folders_, Session(), GetPlatform(), FileErrorForm::Short);
    // The list is built here for the starting directory. Later rebuilds come from DirectoryChosen
    // and from Delete.
    BuildList();
}

void EntityAccessWindow::BuildControls() {
    const QFont listFont = EntityListFont(module_.listPointSize, module_.boldList);
    f3dlist = new QGroupBox(module_.listFrame, this);
    f3dlist->setObjectName(QStringLiteral("f3dlist"));
    lblcodename = new QLabel(module_.listHeading, f3dlist);
    lblcodename->setObjectName(QStringLiteral("lblcodename"));
    lblcodename->setFont(listFont);
    List1 = new QListWidget(f3dlist);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setFont(listFont);
    // The minimum width is the advance of 48 'M' characters in the list font, so a line of that
    // many wide glyphs fits. The height is fixed at 240 pixels.
    List1->setMinimumSize(QFontMetrics(listFont).horizontalAdvance(QString(48, QLatin1Char('M'))), 240);
    auto* listLayout = new QVBoxLayout(f3dlist);
    listLayout->addWidget(lblcodename);
    listLayout->addWidget(List1, 1);

    f3ddir = new QGroupBox(module_.directoryFrame, this);
    f3ddir->setObjectName(QStringLiteral("f3ddir"));
    Dir1 = new QListWidget(f3ddir);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setMinimumWidth(220);
    auto* dirLayout = new QVBoxLayout(f3ddir);
    dirLayout->addWidget(Dir1);
    f3ddrive = new QGroupBox(module_.driveFrame, this);
    f3ddrive->setObjectName(QStringLiteral("f3ddrive"));
    Drive1 = new QComboBox(f3ddrive);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    auto* driveLayout = new QVBoxLayout(f3ddrive);
    driveLayout->addWidget(Drive1);
    auto* folders = new QVBoxLayout;
    folders->addWidget(f3ddir, 1);
    folders->addWidget(f3ddrive);

    txtfname = new QLineEdit(this);
    txtfname->setObjectName(QStringLiteral("txtfname"));
    txtfname->setMaxLength(kCodeLimit);
    SetKeyKind(txtfname, KeyKind::Text);
    lblfname = MakeEntityLabel(this, "lblfname", QStringLiteral("&Entity Code"), txtfname);
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(lblfname);
    codeRow->addWidget(txtfname);
    if (module_.passwordBox) {
        txtpword = new QLineEdit(this);
        txtpword->setObjectName(QStringLiteral("txtpword"));
        txtpword->setMaxLength(kPasswordLimit);
        txtpword->setEchoMode(QLineEdit::Password);
        txtpword->setStyleSheet(QStringLiteral("lineedit-password-character: 35;"));
        SetKeyKind(txtpword, KeyKind::Text);
        lblpword = MakeEntityLabel(this, "lblpword", QStringLiteral("&Password"), txtpword);
        codeRow->addSpacing(16);
        codeRow->addWidget(lblpword);
        codeRow->addWidget(txtpword);
    }
    codeRow->addStretch(1);
    cmdok = MakeEntityButton(this, "cmdok", QStringLiteral("&OK"));
    cmdcancel = MakeEntityButton(this, "cmdcancel", QStringLiteral("&Cancel"));
    codeRow->addWidget(cmdok);
    codeRow->addWidget(cmdcancel);

    auto* lists = new QHBoxLayout;
    lists->addWidget(f3dlist, 3);
    lists->addLayout(folders, 2);
    auto* root = new QVBoxLayout(this);
    root->addLayout(lists, 1);
    root->addLayout(codeRow);

    connect(List1, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* item, QListWidgetItem*) { LineChosen(item); });
    connect(List1, &QListWidget::itemClicked, this, &EntityAccessWindow::LineChosen);
    connect(List1, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        LineChosen(item);
        Ok();
    });
    connect(cmdok, &QPushButton::clicked, this, &EntityAccessWindow::Ok);
    connect(cmdcancel, &QPushButton::clicked, this, &EntityAccessWindow::Cancel);
    // Enter in the code boxes or on a line of the list presses OK (or the button that has
    // the focus), as in the text-file window; in the directory list it opens the folder.
    for (QPushButton* button : {cmdok, cmdcancel}) button->setAutoDefault(true);
    cmdok->setDefault(true);
    resize(760, 420);
}

void EntityAccessWindow::BuildList() {
    // The code box is cleared first, so a code from the previous directory does not remain when
    // the new list is empty.
    txtfname->clear();
    List1->clear();
    EntityListing listing;
    {
        BusyPointer busy(GetPlatform());
        // The busy pointer lasts only while the module's list operation runs. It ends before the
        // lines are added or a problem is shown.
        listing = module_.list(folders_->Directory());
    }
    for (const EntityListing::Line& line : listing.lines) {
        auto* item = new QListWidgetItem(ToQt(line.text), List1);
        // Each line keeps its code as bytes under UserRole, and LineChosen decodes them. The code
        // in the box can therefore differ from the line's text.
        item->setData(Qt::UserRole, QByteArray::fromStdString(line.code));
    }
    // Setting row 0 emits currentItemChanged, which puts the first line's code into the code box.
    if (List1->count() > 0) List1->setCurrentRow(0);
    // A listing problem is reported after whatever lines were read have been shown.
    if (listing.problem) TellFileProblem(GetPlatform(), Session(), listing.problem);
}

QStringList EntityAccessWindow::ListLines() const {
    QStringList lines;
    for (int i = 0; i < List1->count(); ++i) lines << List1->item(i)->text();
    return lines;
}

// Called with null when the current item is cleared, for example by List1->clear(), so the code
// box is left as it is.
void EntityAccessWindow::LineChosen(QListWidgetItem* item) {
    if (!item) return;
    txtfname->setText(Decoded(item->data(Qt::UserRole).toByteArray().toStdString()));
}

void EntityAccessWindow::Ok() {
    // When OpenHighlighted returns true, the press is spent on the folder lists and no file is
    // touched.
    if (folders_->OpenHighlighted()) return;
    const std::string code = QFile::encodeName(txtfname->text()).toStdString();
    // An empty code only beeps. Nothing is checked or looked up.
    if (code.empty()) {
        GetPlatform().Beep();
        return;
    }
    // EntityCodeProblem yields a message when the code is refused for this extension. Focus goes
    // back to the code box for correction.
    if (const auto refused = EntityCodeProblem(code, module_.extension)) {
        ValidationWarning(GetPlatform(), Session(), *refused);
        txtfname->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (mode_ == EntityFileMode::Delete) {
        Delete(code);
    } else {
        Retrieve(code);
    }
}

void EntityAccessWindow::Delete(const std::string& code) {
    // A code with no matching file beeps before any question is asked.
    if (!FindEntityFile(folders_->Directory(), code, module_.extension)) {
        GetPlatform().Beep();
        txtfname->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The delete question defaults to No, so only an explicit Yes removes the file.
    const MessageAnswer answer = Ask(GetPlatform(), Session(), MessageKind::Warning, MessageButtons::YesNo,
                                     D7mDeleteQuestion(Session().workDirectory, code), MessageAnswer::No);
    if (answer != MessageAnswer::Yes) return;
    EntityFileResult result;
    {
        BusyPointer busy(GetPlatform());
        result = module_.remove(folders_->Directory(), code);
    }
    // Only a Failed result is reported. The list is rebuilt in every case, which drops a removed
    // file and clears the code box.
    if (result.status == EntityFileStatus::Failed) TellFileProblem(GetPlatform(), Session(), result.problem);
    BuildList();
}

void EntityAccessWindow::Retrieve(const std::string& code) {
    EntityFileResult result;
    {
        BusyPointer busy(GetPlatform());
        result = module_.retrieve(folders_->Directory(), code);
    }
    // NotFound and Failed keep the window open with the focus on the code box. Only Done falls
    // through to record the file.
    switch (result.status) {
    case EntityFileStatus::NotFound:
        GetPlatform().Beep();
        txtfname->setFocus(Qt::OtherFocusReason);
        return;
    case EntityFileStatus::Failed:
        TellFileProblem(GetPlatform(), Session(), result.problem);
        txtfname->setFocus(Qt::OtherFocusReason);
        return;
    case EntityFileStatus::Done: break;
    }
    // Only a file that was read becomes the current file of both modules.
    CurrentEntityFile& current = Cases().Get<CurrentEntityFile>();
    // For example, code "ACME" with extension "ext" gives fileName "ACME.ext" and entityCode
    // "ACME".
    current.fileName = code + "." + module_.extension;
    current.entityCode = code;
    // The file is looked up again after the read, so retrievedFrom_ is set before accept() closes
    // the dialog.
    retrievedFrom_ = FindEntityFile(folders_->Directory(), code, module_.extension);
    accept();
}

void EntityAccessWindow::Cancel() {
    // Because the list is emptied before reject(), ListLines returns no lines after Cancel.
    List1->clear();
    reject();
}

}  // namespace kaltor

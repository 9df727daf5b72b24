/*
 * Implements the store window and the two free functions it relies on. Ok or StoreWithoutAsking
 * leads to Store, which checks the code and asks MayReplaceEntityFile before overwriting another
 * client's file. It then records the target path and calls StoreEntityFile. StoreEntityFile runs
 * the module's store under a busy pointer and records the code and file name in CurrentEntityFile.
 * The drive and directory lists keep the session's work directory in step, and every store writes
 * to the directory they show.
 */
#include "entitystorewindow.h"

#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "entityfilecontrols.h"
#include "folderlists.h"
#include "shell/busypointer.h"
#include "shell/codepage.h"
#include "shell/messages.h"
#include "shell/numbers.h"

namespace kaltor {

namespace {

// Caps typed codes only. A code taken from the current file in StoreWithoutAsking skips this cap
// but still meets EntityCodeProblem.
constexpr int kCodeLimit = 10;

// Client names as typed: "SMITH PTY LTD " names the same client as "Smith Pty Ltd".
bool SameClient(const std::string& a, const std::string& b) { return ToUpper(Trim(a)) == ToUpper(Trim(b)); }

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code error;
    // Empty paths never match, so with no own file every existing file goes on to the client
    // check. An error from equivalent yields false rather than throwing.
    return !a.empty() && !b.empty() && std::filesystem::equivalent(a, b, error);
}

}  // namespace

bool MayReplaceEntityFile(Platform& platform, const SessionState& session, const EntityFileModule& module,
                          const std::string& folder, const std::string& code, const std::filesystem::path& own) {
    const auto existing = FindEntityFile(folder, code, module.extension);
    // The store goes on without a question when no file of the code exists, when that file is the
    // case's own, or when the module cannot name clients.
    if (!existing || SameFile(*existing, own) || !module.fileClient || !module.caseClient) return true;
    const std::optional<std::string> stored = module.fileClient(folder, code);
    const std::string client = module.caseClient();
    if (stored && SameClient(*stored, client)) return true;
    const std::string& sep = session.lineSeparator;
    // The wording differs for an unreadable file, a blank client name and a named client. An empty
    // case client drops the "with the data of" part.
    const std::string holder = !stored           ? "a client whose name cannot be read"
                               : stored->empty() ? "a client with no name"
                                                 : *stored;
    const std::string question = "The file" + sep + PathForMessage(existing->string()) + sep + "holds the data of " +
                                 holder + "." + sep + sep +
                                 (client.empty() ? "Replace it?" : "Replace it with the data of " + client + "?");
    // No is passed as the default answer; only Yes lets the store go on.
    return Ask(platform, session, MessageKind::WarningQuestion, MessageButtons::YesNo, question, MessageAnswer::No) ==
           MessageAnswer::Yes;
}

bool StoreEntityFile(AppContext& context, const EntityFileModule& module, const std::string& folder,
                     const std::string& code) {
    EntityFileResult result;
    {
        // The busy pointer lives only for the write, so it is back before any error box appears.
        BusyPointer busy(context.platform);
        result = module.store(folder, code);
    }
    if (result.status != EntityFileStatus::Done) {
        TellFileProblem(context.platform, context.session, result.problem);
        return false;
    }
    // The module's store has already set the client name; the file name and code are set here, so
    // all three describe the new file.
    CurrentEntityFile& current = context.cases.Get<CurrentEntityFile>();
    current.fileName = code + "." + module.extension;
    current.entityCode = code;
    return true;
}

EntityStoreWindow::EntityStoreWindow(AppContext& context, EntityFileModule module, QWidget* parent)
    : KaltorDialog(context, parent), module_(std::move(module)) {
    setObjectName(module_.storeObjectName);
    setWindowTitle(QStringLiteral("Store Data File"));
    BuildControls();
    folders_ = new FolderLists(Drive1, Dir1, GetPlatform(), Session(), FileErrorForm::Long, this);
    // Each directory chosen becomes the session's work directory at once, even if the window is
    // later cancelled.
    connect(folders_, &FolderLists::DirectoryChosen, this, [this] { Session().workDirectory = folders_->Directory(); });
    ShowWorkDirectory(*folders_, Session(), GetPlatform(), FileErrorForm::Long);
    txtsave->setText(
        QFile::decodeName(QByteArray::fromStdString(EntityCodeOf(Cases().Get<CurrentEntityFile>().fileName))));
    // An empty starting code emits no textChanged, so this sets OK's enabled state for the initial
    // text.
    CodeChanged();
}

void EntityStoreWindow::BuildControls() {
    f3dselect = new QGroupBox(module_.storeFrame, this);
    f3dselect->setObjectName(QStringLiteral("f3dselect"));
    txtsave = new QLineEdit(f3dselect);
    txtsave->setObjectName(QStringLiteral("txtsave"));
    txtsave->setMaxLength(kCodeLimit);
    SetKeyKind(txtsave, KeyKind::Text);
    lblsave = MakeEntityLabel(f3dselect, "lblsave", QStringLiteral("&Name of File to Save"), txtsave);
    Dir1 = new QListWidget(f3dselect);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setMinimumSize(280, 200);
    lbldir = MakeEntityLabel(f3dselect, "lbldir", QStringLiteral("&Directories"), Dir1);
    Drive1 = new QComboBox(f3dselect);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Drive1->setMinimumWidth(160);
    lbldrive = MakeEntityLabel(f3dselect, "lbldrive", QStringLiteral("Disk &Address"), Drive1);

    auto* grid = new QGridLayout(f3dselect);
    grid->addWidget(lblsave, 0, 0, 1, 2);
    grid->addWidget(txtsave, 1, 0, 1, 2);
    grid->addWidget(lbldir, 2, 0);
    grid->addWidget(lbldrive, 2, 1);
    grid->addWidget(Dir1, 3, 0, 2, 1);
    grid->addWidget(Drive1, 3, 1, Qt::AlignTop);
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);

    cmdok = MakeEntityButton(this, "cmdok", QStringLiteral("&OK"));
    cmdcancel = MakeEntityButton(this, "cmdcancel", QStringLiteral("&Cancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdok);
    buttons->addWidget(cmdcancel);
    auto* root = new QVBoxLayout(this);
    root->addWidget(f3dselect, 1);
    root->addLayout(buttons);

    connect(txtsave, &QLineEdit::textChanged, this, &EntityStoreWindow::CodeChanged);
    connect(cmdok, &QPushButton::clicked, this, &EntityStoreWindow::Ok);
    connect(cmdcancel, &QPushButton::clicked, this, &QDialog::reject);
    // Enter presses OK (or the button that has the focus), as in the text-file window.
    for (QPushButton* button : {cmdok, cmdcancel}) button->setAutoDefault(true);
    cmdok->setDefault(true);
    resize(520, 360);
}

void EntityStoreWindow::CodeChanged() { cmdok->setEnabled(!txtsave->text().isEmpty()); }

bool EntityStoreWindow::StoreWithoutAsking() {
    if (!module_.storesWithoutAsking) return false;
    const std::string code = EntityCodeOf(Cases().Get<CurrentEntityFile>().fileName);
    if (code.empty()) return false;
    return Store(code);
}

void EntityStoreWindow::Ok() {
    // Ok is public and may be called while OK is disabled (empty code); it then does nothing.
    if (!cmdok->isEnabled()) return;
    Store(QFile::encodeName(txtsave->text()).toStdString());
}

bool EntityStoreWindow::Store(const std::string& code) {
    // An empty code counts as a cancel: the window closes rejected, with neither flag set.
    if (code.empty()) {
        reject();
        return true;
    }
    if (const auto refused = EntityCodeProblem(code, module_.extension)) {
        ValidationWarning(GetPlatform(), Session(), *refused);
        txtsave->setFocus(Qt::OtherFocusReason);
        return false;
    }
    const std::string folder = folders_->Directory();
    if (!MayReplaceEntityFile(GetPlatform(), Session(), module_, folder, code, own_)) {
        txtsave->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // The file a store of this code writes: the code's existing file, else a new one.
    filePath_ = ResolveEntityFile(folder, code, module_.extension).path;
    stored_ = StoreEntityFile(Context(), module_, folder, code);
    // failed_ is set only after a write was tried, so a cancel leaves both flags false.
    failed_ = !stored_;
    // The window closes after a failed write too; the earlier file is still there.
    done(stored_ ? QDialog::Accepted : QDialog::Rejected);
    return true;
}

}  // namespace kaltor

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
#include "shell/messages.h"

namespace kaltor {

namespace {

constexpr int kCodeLimit = 10;

}  // namespace

EntityStoreWindow::EntityStoreWindow(AppContext& context, EntityFileModule module, QWidget* parent)
    : KaltorDialog(context, parent), module_(std::move(module)) {
    setObjectName(module_.storeObjectName);
    setWindowTitle(QStringLiteral("Store Data File"));
    BuildControls();
    folders_ = new FolderLists(Drive1, Dir1, GetPlatform(), Session(), FileErrorForm::Long, this);
    connect(folders_, &FolderLists::DirectoryChosen, this, [this] { Session().workDirectory = folders_->Directory(); });
    ShowWorkDirectory(*folders_, Session(), GetPlatform(), FileErrorForm::Long);
    txtsave->setText(
        QFile::decodeName(QByteArray::fromStdString(EntityCodeOf(Cases().Get<CurrentEntityFile>().fileName))));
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
    SetEnterMove(txtsave, cmdok);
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
    if (!cmdok->isEnabled()) return;
    Store(QFile::encodeName(txtsave->text()).toStdString());
}

bool EntityStoreWindow::Store(const std::string& code) {
    if (code.empty()) {
        reject();
        return true;
    }
    if (const auto refused = EntityCodeProblem(code, module_.extension)) {
        ValidationWarning(GetPlatform(), Session(), *refused);
        txtsave->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // The file a store of this code writes: the code's existing file, else a new one.
    filePath_ = ResolveEntityFile(folders_->Directory(), code, module_.extension).path;
    EntityFileResult result;
    {
        BusyPointer busy(GetPlatform());
        result = module_.store(folders_->Directory(), code);
    }
    if (result.status == EntityFileStatus::Done) {
        CurrentEntityFile& current = Cases().Get<CurrentEntityFile>();
        current.fileName = code + "." + module_.extension;
        current.entityCode = code;
        stored_ = true;
    } else {
        failed_ = true;
        TellFileProblem(GetPlatform(), Session(), result.problem);
    }
    // The window closes after a failed write too; the earlier file is still there.
    done(stored_ ? QDialog::Accepted : QDialog::Rejected);
    return true;
}

}  // namespace kaltor

/*
 * Builds and runs the dialog that moves marked entity data files out of the work folder. list_
 * holds the entries BuildRelocationList finds for the chosen data types, and list1 shows one line
 * per entry at the same index. Marks toggled by a click or the space bar therefore go to list_ and
 * are redrawn line by line. One FolderLists pair serves two choices: the new location only records
 * newLocation_, while the current location rewrites the session's work folder and rebuilds the
 * list. Relocate checks, asks, copies and rebuilds, and done restores the work folder.
 */
#include "frmrelocate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "base/opendocument.h"
#include "entityfilecontrols.h"
#include "folderlists.h"
#include "help/helptopics.h"
#include "shell/busypointer.h"
#include "shell/messages.h"

namespace kaltor {

namespace {

QString Decoded(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

// Radio buttons are auto-exclusive among siblings, so the parent passed in also decides which
// options exclude each other.
QRadioButton* MakeOption(QWidget* parent, const char* name, const QString& caption) {
    auto* option = new QRadioButton(caption, parent);
    option->setObjectName(QString::fromLatin1(name));
    return option;
}

// A sunken panel that wraps long folder paths over several lines.
QLabel* MakePanel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFrameShape(QFrame::StyledPanel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(280);
    label->setWordWrap(true);
    return label;
}

}  // namespace

frmrelocate::frmrelocate(AppContext& context, QWidget* parent) : KaltorDialog(context, parent) {
    setObjectName(QStringLiteral("frmrelocate"));
    setWindowTitle(QStringLiteral("Relocate Entities"));
    BuildControls();
    // Taken before ShowWorkDirectory, which may replace the session's work folder with the program
    // folder; done restores this value.
    openingWorkDirectory_ = Session().workDirectory;
    folders_ = new FolderLists(Drive1, Dir1, GetPlatform(), Session(), FileErrorForm::Short, this);
    connect(folders_, &FolderLists::DirectoryChosen, this, &frmrelocate::FolderChosen);
    ShowWorkDirectory(*folders_, Session(), GetPlatform(), FileErrorForm::Short);
    // Both take the work folder as it is after any fallback. The new location therefore starts
    // equal to the current one, and the quick-select button returns to it.
    defaultDirectory_ = Session().workDirectory;
    newLocation_ = Session().workDirectory;
    {
        // Checking these options would emit toggled and run TypesChosen and ChooseNewLocation,
        // each rebuilding the list. The blockers stop that, and the defaults of types_ and
        // choosing_ already match these options, so the list is built once below.
        const QSignalBlocker blockAll(o3dall);
        const QSignalBlocker blockNew(o3dloc);
        o3dall->setChecked(true);
        o3dloc->setChecked(true);
    }
    c3derase->setChecked(false);
    // The completion notice stays hidden until a relocation finishes without failures.
    p3dfin->hide();
    ShowLocations();
    BuildList();
}

void frmrelocate::BuildControls() {
    lblhead = new QLabel(ToQt(kRelocateExplanation), this);
    lblhead->setObjectName(QStringLiteral("lblhead"));
    lblhead->setWordWrap(true);

    const QFont listFont = EntityListFont(0, false);
    list1 = new QListWidget(this);
    list1->setObjectName(QStringLiteral("list1"));
    list1->setFont(listFont);
    // At least forty 'M's wide in the list font, and 300 pixels high.
    list1->setMinimumSize(QFontMetrics(listFont).horizontalAdvance(QString(40, QLatin1Char('M'))), 300);
    // The heading in the list's font keeps its blanks over the columns, past the marks' own;
    // "T" leads to the list.
    lbllist = MakeEntityLabel(this, "lbllist",
                              QString(static_cast<int>(kRelocateMarkWidth), QLatin1Char(' ')) + QStringLiteral("&") +
                                  QString::fromLatin1(kRelocateListHeading),
                              list1);
    lbllist->setFont(listFont);
    lbllist->setTextFormat(Qt::PlainText);
    auto* listColumn = new QVBoxLayout;
    listColumn->addWidget(lbllist);
    listColumn->addWidget(list1, 1);

    f3dtype = new QGroupBox(QStringLiteral("Data Types"), this);
    f3dtype->setObjectName(QStringLiteral("f3dtype"));
    // o3dcgt, o3ddiv7 and o3dall share f3dtype as parent, while o3dcurr and o3dloc share f3dloc,
    // giving two independent exclusive choices.
    o3dcgt = MakeOption(f3dtype, "o3dcgt", QStringLiteral("Select &CGT Data Files"));
    o3ddiv7 = MakeOption(f3dtype, "o3ddiv7", QStringLiteral("Select Division &7 Data Files"));
    o3dall = MakeOption(f3dtype, "o3dall", QStringLiteral("Select &All Data Types"));
    auto* typeLayout = new QVBoxLayout(f3dtype);
    typeLayout->addWidget(o3dcgt);
    typeLayout->addWidget(o3ddiv7);
    typeLayout->addWidget(o3dall);

    f3dloc = new QGroupBox(QStringLiteral("Select Location to Change"), this);
    f3dloc->setObjectName(QStringLiteral("f3dloc"));
    o3dcurr = MakeOption(f3dloc, "o3dcurr", QStringLiteral("C&urrent Data Location (to move Entities from)"));
    o3dloc = MakeOption(f3dloc, "o3dloc", QStringLiteral("&New Data Location (to move Entities to)"));
    lblcurrent = MakePanel(f3dloc, "lblcurrent");
    lblfname = MakePanel(f3dloc, "lblfname");
    auto* locLayout = new QVBoxLayout(f3dloc);
    locLayout->addWidget(o3dcurr);
    locLayout->addWidget(lblcurrent);
    locLayout->addWidget(o3dloc);
    locLayout->addWidget(lblfname);

    lblnew = new QLabel(QStringLiteral("New Location for Entities"), this);
    lblnew->setObjectName(QStringLiteral("lblnew"));
    lblnew->setStyleSheet(QStringLiteral("font-weight: bold;"));
    Dir1 = new QListWidget(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setMinimumHeight(160);
    lbldir = MakeEntityLabel(this, "lbldir", QStringLiteral("&Directories"), Dir1);
    Drive1 = new QComboBox(this);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    lbldrive = MakeEntityLabel(this, "lbldrive", QStringLiteral("Disk Addre&ss"), Drive1);
    auto* folders = new QGridLayout;
    folders->addWidget(lblnew, 0, 0, 1, 2);
    folders->addWidget(lbldir, 1, 0);
    folders->addWidget(lbldrive, 1, 1);
    // Dir1 spans rows 2 and 3 while Drive1 sits at the top of row 2. Stretching row 3 gives extra
    // height to the folder list, not the combo.
    folders->addWidget(Dir1, 2, 0, 2, 1);
    folders->addWidget(Drive1, 2, 1, Qt::AlignTop);
    folders->setRowStretch(3, 1);
    folders->setColumnStretch(0, 2);
    folders->setColumnStretch(1, 1);

    auto* choices = new QVBoxLayout;
    choices->addWidget(f3dtype);
    choices->addWidget(f3dloc);
    choices->addLayout(folders, 1);

    auto* middle = new QHBoxLayout;
    middle->addLayout(listColumn, 1);
    middle->addLayout(choices, 1);

    c3derase = new QCheckBox(QStringLiteral("&Erase Original File after Relocating"), this);
    c3derase->setObjectName(QStringLiteral("c3derase"));
    p3dfin = new QLabel(QString::fromLatin1(kRelocateComplete), this);
    p3dfin->setObjectName(QStringLiteral("p3dfin"));
    p3dfin->setAlignment(Qt::AlignCenter);
    p3dfin->setFrameShape(QFrame::Panel);
    p3dfin->setFrameShadow(QFrame::Raised);
    p3dfin->setMargin(6);
    p3dfin->setStyleSheet(QStringLiteral("font-weight: bold; color: #006000;"));
    auto* status = new QHBoxLayout;
    status->addWidget(c3derase);
    status->addStretch(1);
    status->addWidget(p3dfin);

    cmdok = MakeEntityButton(this, "cmdok", QStringLiteral("&Relocate Data Files"));
    cmddef = MakeEntityButton(this, "cmddef", QStringLiteral("&Quick Select Default Data Directory"));
    cmdhelp = MakeEntityButton(this, "cmdhelp", QStringLiteral("&HELP"));
    cmdexit = MakeEntityButton(this, "cmdexit", QStringLiteral("E&xit"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdok);
    buttons->addWidget(cmddef);
    buttons->addStretch(1);
    buttons->addWidget(cmdhelp);
    buttons->addWidget(cmdexit);

    auto* root = new QVBoxLayout(this);
    root->addWidget(lblhead);
    root->addLayout(middle, 1);
    root->addLayout(status);
    root->addLayout(buttons);

    // The clicked row number is also the index into list_.entries.
    connect(list1, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { ToggleLine(list1->row(item)); });
    list1->installEventFilter(this);
    // toggled fires for the option being cleared as well as the one being checked, so each handler
    // acts only on `on`.
    connect(o3dcgt, &QRadioButton::toggled, this, [this](bool on) {
        if (on) TypesChosen(RelocateTypes::CapitalGains);
    });
    connect(o3ddiv7, &QRadioButton::toggled, this, [this](bool on) {
        if (on) TypesChosen(RelocateTypes::Division7a);
    });
    connect(o3dall, &QRadioButton::toggled, this, [this](bool on) {
        if (on) TypesChosen(RelocateTypes::All);
    });
    connect(o3dloc, &QRadioButton::toggled, this, [this](bool on) {
        if (on) ChooseNewLocation();
    });
    connect(o3dcurr, &QRadioButton::toggled, this, [this](bool on) {
        if (on) ChooseCurrentLocation();
    });
    connect(cmdok, &QPushButton::clicked, this, &frmrelocate::Relocate);
    connect(cmddef, &QPushButton::clicked, this, &frmrelocate::QuickSelectDefault);
    connect(cmdhelp, &QPushButton::clicked, this, [this] { ShowHelpTopic(Context(), this, kRelocateHelpContext); });
    // Exit rejects, which goes through done and so restores the work folder.
    connect(cmdexit, &QPushButton::clicked, this, &QDialog::reject);
    resize(1000, 640);
}

void frmrelocate::BuildList() {
    {
        // The busy pointer lasts only for the folder scan, not for filling the widget or showing a
        // problem.
        BusyPointer busy(GetPlatform());
        list_ = BuildRelocationList(Session().workDirectory, types_);
    }
    list1->clear();
    // Lines are added in entry order, which keeps row i of list1 on entry i of list_.entries for
    // ShowLine and ToggleLine.
    for (const RelocationEntry& entry : list_.entries) list1->addItem(ToQt(RelocationListLine(entry)));
    // Selecting the first line marks nothing: only a click does.
    if (list1->count() > 0) list1->setCurrentRow(0);
    // The problem is shown after the list is filled, so any entries that were found stay listed
    // behind the message.
    if (list_.problem) {
        GetPlatform().Beep();
        ShowError(GetPlatform(), Session(), list_.problem->message);
    }
}

void frmrelocate::ShowLine(int row) {
    // Rows outside the widget are ignored.
    if (row < 0 || row >= list1->count()) return;
    list1->item(row)->setText(ToQt(RelocationListLine(list_.entries[static_cast<std::size_t>(row)])));
}

void frmrelocate::ToggleLine(int row) {
    // currentRow gives -1 on an empty list, and after ChooseCurrentLocation the entries are empty.
    // In either case the check returns before indexing.
    if (row < 0 || static_cast<std::size_t>(row) >= list_.entries.size()) return;
    ToggleMark(list_.entries[static_cast<std::size_t>(row)]);
    ShowLine(row);
}

void frmrelocate::TypesChosen(RelocateTypes types) {
    types_ = types;
    BuildList();
}

void frmrelocate::ShowLocations() {
    lblcurrent->setText(Decoded(Session().workDirectory));
    // The new location is shown only while it differs from the current one.
    lblfname->setText(SameLocation(newLocation_, Session().workDirectory) ? QString() : Decoded(newLocation_));
}

// Shows newLocation_ in the folder lists and rebuilds the list that ChooseCurrentLocation emptied.
// A newLocation_ that can no longer be listed leaves the folder lists where they were.
void frmrelocate::ChooseNewLocation() {
    choosing_ = Choosing::NewLocation;
    folders_->SetDirectory(newLocation_);
    lblnew->setText(QStringLiteral("New Location for Entities"));
    BuildList();
}

void frmrelocate::ChooseCurrentLocation() {
    choosing_ = Choosing::CurrentLocation;
    folders_->SetDirectory(Session().workDirectory);
    lblnew->setText(QStringLiteral("Current Location for Entities"));
    // The widget and the entries are cleared together so rows stay aligned and no mark remains
    // while the current folder is chosen. FolderChosen or a switch back fills them again.
    list1->clear();
    list_.entries.clear();
}

// Runs when the user changes folder in either list, and from QuickSelectDefault.
void frmrelocate::FolderChosen() {
    if (choosing_ == Choosing::NewLocation) {
        newLocation_ = folders_->Directory();
        ShowLocations();
        return;
    }
    // This writes the session's work folder, which the list is built from; done restores the value
    // the dialog opened with.
    Session().workDirectory = folders_->Directory();
    ShowLocations();
    BuildList();
}

void frmrelocate::QuickSelectDefault() {
    int error = 0;
    // If defaultDirectory_ can no longer be listed, the lists stay as they were and nothing is
    // chosen.
    if (!folders_->SetDirectory(defaultDirectory_, &error)) {
        GetPlatform().Beep();
        ShowError(GetPlatform(), Session(), RelocationListErrorText(error, defaultDirectory_, {}));
        return;
    }
    // Going through FolderChosen applies the default to whichever location is being chosen.
    FolderChosen();
}

void frmrelocate::Relocate() {
    // Hidden first so a notice from an earlier run does not stand over this one.
    p3dfin->hide();
    // Copied now so the whole run uses one source folder.
    const std::string current = Session().workDirectory;
    if (const auto refused = RelocationRefusal(list_, current, newLocation_)) {
        ShowError(GetPlatform(), Session(), *refused);
        return;
    }
    const bool erase = c3derase->isChecked();
    // The question defaults to No; any answer but Yes cancels with nothing copied.
    if (Ask(GetPlatform(), Session(), MessageKind::Warning, MessageButtons::YesNo, RelocationQuestion(erase),
            MessageAnswer::No) != MessageAnswer::Yes) {
        return;
    }
    // Handed to RelocateMarkedFiles, which may call it with a file name. It returns true only on a
    // Yes, with No as the default answer.
    const ConfirmReplace confirm = [this](const std::string& fileName) {
        return Ask(GetPlatform(), Session(), MessageKind::WarningQuestion, MessageButtons::YesNo,
                   RelocationReplaceQuestion(fileName, newLocation_), MessageAnswer::No) == MessageAnswer::Yes;
    };
    std::vector<RelocatedFile> results;
    {
        // The busy pointer covers only the copying and is released before failures are shown.
        BusyPointer busy(GetPlatform());
        results = RelocateMarkedFiles(list_, current, newLocation_, erase, confirm);
    }
    const std::string failures = RelocationFailuresText(results);
    if (!failures.empty()) {
        GetPlatform().Beep();
        ShowError(GetPlatform(), Session(), failures);
    }
    // Rebuilt from the work folder so the list shows the files as they now are.
    BuildList();
    // A relocation with failures is not complete, whatever went well.
    p3dfin->setVisible(failures.empty());
}

bool frmrelocate::eventFilter(QObject* watched, QEvent* event) {
    // The space bar marks the current line, as a click does.
    if (watched == list1 && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        ToggleLine(list1->currentRow());
        return true;
    }
    return KaltorDialog::eventFilter(watched, event);
}

// Exit, Escape and the close box all end here, so the work folder is restored however it was
// changed.
void frmrelocate::done(int result) {
    Session().workDirectory = openingWorkDirectory_;
    KaltorDialog::done(result);
}

}  // namespace kaltor

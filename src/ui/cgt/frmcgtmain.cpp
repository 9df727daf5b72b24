/*
 * Runs the capital gains module's main window: a menu bar and toolbar over the entity's name,
 * details, year end and type, all bound to the register kept in the context's cases. Child windows
 * are opened modally with the same context. Each user edit goes to CgtRegisterRules at once, and
 * again when a box loses focus, when the stored text can differ from what was typed. ownFile_
 * holds the file the register belongs to and handled_ the register as last saved or opened.
 * Unsaved compares against handled_, and New, Open and Exit offer a save before moving on. A close
 * from the title bar is turned into Exit, which clears the rows only after that offer succeeds.
 */
#include "frmcgtmain.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStyle>
#include <QTime>
#include <QToolBar>
#include <QVBoxLayout>

#include "cgt/capitalprofitsschedule.h"
#include "cgt/registerfile.h"
#include "entity/entityfilewindows.h"
#include "frmcgtadd.h"
#include "frmcgtimport.h"
#include "frmcgtsell.h"
#include "frmcgtyear.h"
#include "frmcpi.h"
#include "shell/busypointer.h"
#include "shell/entityfiles.h"
#include "shell/messages.h"

namespace kaltor {

namespace {

// Adds a menu action and gives it an object name.
QAction* MenuEntry(QMenu* menu, const char* name, const QString& caption) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

// The style's pictures come in different sizes: each is centred on a canvas of the
// toolbar's size, so that the captions under them stand on one line.
QIcon ToolbarIcon(QToolBar* bar, QStyle::StandardPixmap which) {
    // Works in device-independent pixels: the canvas has size × ratio physical pixels with the
    // ratio set on it. A 24×24 bar at ratio 2 gets a 48×48 canvas, and a 16×16 picture is drawn at
    // (4, 4).
    const QSize size = bar->iconSize();
    const qreal ratio = bar->devicePixelRatioF();
    const QPixmap picture = bar->style()->standardIcon(which, nullptr, bar).pixmap(size, ratio);
    QPixmap canvas(size * ratio);
    canvas.setDevicePixelRatio(ratio);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    const QSizeF shown = picture.deviceIndependentSize();
    painter.drawPixmap(QPointF((size.width() - shown.width()) / 2, (size.height() - shown.height()) / 2), picture);
    painter.end();
    return QIcon(canvas);
}

// Adds a toolbar action with a centred style icon and gives it an object name.
QAction* ToolButton(QToolBar* bar, const char* name, const QString& caption, QStyle::StandardPixmap icon) {
    QAction* action = bar->addAction(ToolbarIcon(bar, icon), caption);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

// The register without the empty rows at its end, which the data entry adds as it opens
// and as Enter leaves the last row: they hold nothing the user typed.
CgtRegister WithoutEmptyEnd(CgtRegister reg) {
    while (!reg.rows.empty() && reg.rows.back() == ParcelRow{}) reg.rows.pop_back();
    return reg;
}

}  // namespace

frmcgtmain::frmcgtmain(AppContext& context, QWidget* parent)
    : KaltorDialog(context, parent), reg_(context.cases.Get<CgtRegisterCase>()) {
    setObjectName(QStringLiteral("frmcgtmain"));
    setWindowTitle(QStringLiteral("Capital Gains Module"));
    // Set as the window opens, so report actions taken from here use the capital gains report
    // mode.
    Session().report.reportMode = kCgtReportMode;
    // The parcels stay as they are (Exit empties them); the entity starts as a company.
    reg_.entityType = EntityType::Company;
    // Menus come first: BuildControls puts menuBar_ and tbrcgt into its layout, so both must
    // already exist.
    BuildMenus();
    BuildControls();
    ShowEntity();
    RefreshPrinterLabel();
}

void frmcgtmain::BuildMenus() {
    menuBar_ = new QMenuBar(this);
    QMenu* file = menuBar_->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    mnuNew = MenuEntry(file, "mnuNew", QStringLiteral("&New"));
    mnuOpen = MenuEntry(file, "mnuOpen", QStringLiteral("&Open"));
    mnuSave = MenuEntry(file, "mnuSave", QStringLiteral("&Save"));
    mnuSaveAs = MenuEntry(file, "mnuSaveAs", QStringLiteral("Save &As"));
    mnuDelete = MenuEntry(file, "mnuDelete", QStringLiteral("&Delete"));
    mnuDataInput = menuBar_->addAction(QStringLiteral("&Data Input"));
    mnuDataInput->setObjectName(QStringLiteral("mnuDataInput"));
    QMenu* trades = menuBar_->addMenu(QStringLiteral("Tr&ades"));
    trades->setObjectName(QStringLiteral("mnuTrades"));
    mnuSellPart = MenuEntry(trades, "mnuSellPart", QStringLiteral("&Sell Part of a Holding..."));
    mnuImportTrades = MenuEntry(trades, "mnuImportTrades", QStringLiteral("&Import Trades..."));
    const ReportMenu reports = AddReportMenu(menuBar_);
    mnuDisplay = reports.display;
    mnuPrint = reports.print;
    mnuTextFile = reports.textFile;
    mnuMode = reports.mode;
    mnuIncomeYear = menuBar_->addAction(QStringLiteral("Income Year &Summary"));
    mnuIncomeYear->setObjectName(QStringLiteral("mnuIncomeYear"));
    mnuUpdateCpi = menuBar_->addAction(QStringLiteral("&Update CPI"));
    mnuUpdateCpi->setObjectName(QStringLiteral("mnuUpdateCpi"));
    mnuExit = menuBar_->addAction(QStringLiteral("&Exit"));
    mnuExit->setObjectName(QStringLiteral("mnuExit"));

    tbrcgt = new QToolBar(this);
    tbrcgt->setObjectName(QStringLiteral("tbrcgt"));
    tbrcgt->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tbrcgt->setMovable(false);
    tbrNew = ToolButton(tbrcgt, "tbrNew", QStringLiteral("New"), QStyle::SP_FileIcon);
    tbrOpen = ToolButton(tbrcgt, "tbrOpen", QStringLiteral("Open"), QStyle::SP_DialogOpenButton);
    tbrSaveAs = ToolButton(tbrcgt, "tbrSaveAs", QStringLiteral("Save As"), QStyle::SP_DriveFDIcon);
    tbrSave = ToolButton(tbrcgt, "tbrSave", QStringLiteral("Save"), QStyle::SP_DialogSaveButton);
    tbrcgt->addSeparator();
    tbrDataEntry = ToolButton(tbrcgt, "tbrDataEntry", QStringLiteral("Data Entry"), QStyle::SP_FileDialogDetailedView);
    tbrcgt->addSeparator();
    tbrView = ToolButton(tbrcgt, "tbrView", QStringLiteral("View"), QStyle::SP_FileDialogContentsView);
    tbrPrint = ToolButton(tbrcgt, "tbrPrint", QStringLiteral("Print"), QStyle::SP_ComputerIcon);
    tbrcgt->addSeparator();
    tbrIncomeYear = ToolButton(tbrcgt, "tbrIncomeYear", QStringLiteral("Income Year"), QStyle::SP_FileDialogInfoView);

    // A menu entry and the toolbar button with the same job share one slot.
    for (QAction* action : {mnuNew, tbrNew}) connect(action, &QAction::triggered, this, &frmcgtmain::NewRegister);
    for (QAction* action : {mnuOpen, tbrOpen}) connect(action, &QAction::triggered, this, &frmcgtmain::Retrieve);
    for (QAction* action : {mnuSave, tbrSave}) connect(action, &QAction::triggered, this, &frmcgtmain::SaveRegisterFile);
    for (QAction* action : {mnuSaveAs, tbrSaveAs}) connect(action, &QAction::triggered, this, &frmcgtmain::StoreAs);
    connect(mnuDelete, &QAction::triggered, this, &frmcgtmain::Delete);
    for (QAction* action : {mnuDataInput, tbrDataEntry}) {
        connect(action, &QAction::triggered, this, &frmcgtmain::OpenDataEntry);
    }
    connect(mnuSellPart, &QAction::triggered, this, &frmcgtmain::OpenSellWindow);
    connect(mnuImportTrades, &QAction::triggered, this, &frmcgtmain::OpenImportWindow);
    connect(mnuUpdateCpi, &QAction::triggered, this, &frmcgtmain::OpenCpiWindow);
    for (QAction* action : {mnuIncomeYear, tbrIncomeYear}) {
        connect(action, &QAction::triggered, this, &frmcgtmain::OpenIncomeYearSummary);
    }
    connect(mnuExit, &QAction::triggered, this, &frmcgtmain::Exit);
    // The menu's report entries attach all four actions. The toolbar has only View and Print, so
    // text file and mode are passed as null there.
    reportButtons_ = new ReportButtons(Context(), this, [this](ReportTarget target) { return PrepareReport(target); });
    reportButtons_->AttachActions(mnuDisplay, mnuPrint, mnuTextFile, mnuMode);
    reportButtons_->AttachActions(tbrView, tbrPrint, nullptr, nullptr);
}

void frmcgtmain::BuildControls() {
    auto* root = new QVBoxLayout(this);
    root->setMenuBar(menuBar_);
    root->addWidget(tbrcgt);
    // The boxes keep their natural size in the middle of a maximised window.
    auto* form = new QWidget(this);
    form->setObjectName(QStringLiteral("cgtform"));
    form->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    auto* formLayout = new QVBoxLayout(form);
    formLayout->setContentsMargins(0, 0, 0, 0);
    root->addStretch(1);
    root->addWidget(form, 0, Qt::AlignHCenter);
    root->addStretch(1);

    auto* body = new QHBoxLayout;
    auto* boxes = new QGridLayout;
    // Makes one entity box: a label whose buddy gives the box its mnemonic, a field binding taken
    // from the rules by key, and the box's grid row. textEdited fires only for user edits, not for
    // setText in ShowEntity, so showing the register never re-runs Typed. The installed event
    // filter catches focus-out for Left.
    const auto box = [this, boxes](int row, QLabel*& label, QLineEdit*& edit, const char* labelName,
                                   const char* editName, const QString& caption, const char* key) {
        label = new QLabel(caption, this);
        label->setObjectName(QString::fromLatin1(labelName));
        edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(editName));
        label->setBuddy(edit);
        BindField(edit, CgtRegisterRules().FieldOf(key));
        boxes->addWidget(label, row, 0);
        boxes->addWidget(edit, row, 1);
        const std::string field = key;
        connect(edit, &QLineEdit::textEdited, this, [this, edit, field] { Typed(edit, field); });
        edit->installEventFilter(this);
    };
    box(0, lblCname, txtCname, "lblCname", "txtCname", QStringLiteral("&Client Name"), "clientName");
    box(1, lblodet, txtodet, "lblodet", "txtodet", QStringLiteral("&Other Details"), "otherDetails");
    box(2, lblyend, txtyend, "lblyend", "txtyend", QStringLiteral("&Year End Date"), "yearEnd");
    // Room for the whole of the widest box: 50 characters.
    txtCname->setMinimumWidth(txtCname->fontMetrics().horizontalAdvance(QString(50, QLatin1Char('M'))) / 2 + 40);
    boxes->setColumnStretch(1, 1);
    body->addLayout(boxes, 3);

    auto* typeColumn = new QVBoxLayout;
    // "E" belongs to Exit.
    lblcgtype = new QLabel(QStringLiteral("Entity &Type"), this);
    lblcgtype->setObjectName(QStringLiteral("lblcgtype"));
    lstcgtype = new QListWidget(this);
    lstcgtype->setObjectName(QStringLiteral("lstcgtype"));
    // List rows follow this order, and both EntityTypeFromNumber(row) and the cast in ShowEntity
    // treat the row as the type's number. The list order and the enum's numbering must therefore
    // agree.
    for (EntityType type : {EntityType::Individual, EntityType::SuperFund, EntityType::Company, EntityType::Trust}) {
        lstcgtype->addItem(QString::fromLatin1(EntityTypeName(type)));
    }
    // Tall enough for every row, so the list never scrolls.
    lstcgtype->setFixedHeight(lstcgtype->sizeHintForRow(0) * lstcgtype->count() + 2 * lstcgtype->frameWidth() + 4);
    lblcgtype->setBuddy(lstcgtype);
    BindField(lstcgtype, CgtRegisterRules().FieldOf("entityType"));
    typeColumn->addWidget(lblcgtype);
    typeColumn->addWidget(lstcgtype);
    typeColumn->addStretch(1);
    body->addLayout(typeColumn, 1);
    formLayout->addLayout(body);

    auto* printerRow = new QHBoxLayout;
    lblselprt = new QLabel(QStringLiteral("Currently Selected Printer"), this);
    lblselprt->setObjectName(QStringLiteral("lblselprt"));
    lblprtname = new QLabel(this);
    lblprtname->setObjectName(QStringLiteral("lblprtname"));
    printerRow->addWidget(lblselprt);
    printerRow->addWidget(lblprtname, 1);
    formLayout->addLayout(printerRow);
    // Where the last save wrote, or that it failed: the width of the window, at its foot.
    lblstatus = new QLabel(this);
    lblstatus->setObjectName(QStringLiteral("lblstatus"));
    lblstatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A long path must not widen the window; the whole text is also its tip.
    lblstatus->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    root->addWidget(lblstatus);

    SetEnterChain({txtCname, txtodet, txtyend});
    // A row of -1 means no current item and leaves the entity type unchanged.
    connect(lstcgtype, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0) reg_.entityType = EntityTypeFromNumber(row);
    });
}

// Copies the register's entity fields into the boxes and selects the type's row.
void frmcgtmain::ShowEntity() {
    txtCname->setText(ToQt(reg_.clientName));
    txtodet->setText(ToQt(reg_.otherDetails));
    txtyend->setText(ToQt(reg_.yearEnd));
    lstcgtype->setCurrentRow(static_cast<int>(reg_.entityType));
}

// Each user edit hands the box's whole text to the rules for that field.
void frmcgtmain::Typed(QLineEdit* box, const std::string& key) {
    CgtRegisterRules().Type(reg_, key, FromQt(box->text()), Session());
}

// After the rules' leave step, the box is given the stored text only when it differs. An unchanged
// box keeps its cursor and undo history, which setText would reset.
void frmcgtmain::Left(QLineEdit* box, const std::string& key) {
    CgtRegisterRules().LeaveEntityBox(reg_, key, Session().dates);
    const CgtRegisterCase& reg = reg_;
    // Any key other than the first two is read as yearEnd; only the three boxes call this.
    const std::string& text = key == "clientName" ? reg.clientName : key == "otherDetails" ? reg.otherDetails : reg.yearEnd;
    if (box->text() != ToQt(text)) box->setText(ToQt(text));
}

bool frmcgtmain::eventFilter(QObject* watched, QEvent* event) {
    // Focus leaving any of the three boxes finishes its entry; the event still goes on to the base
    // filter.
    if (event->type() == QEvent::FocusOut) {
        if (watched == txtCname) Left(txtCname, "clientName");
        if (watched == txtodet) Left(txtodet, "otherDetails");
        if (watched == txtyend) Left(txtyend, "yearEnd");
    }
    return KaltorDialog::eventFilter(watched, event);
}

void frmcgtmain::NewRegister() {
    // When the offer's save is cancelled or fails, the register is left as it is.
    if (!OfferToSave()) return;
    ClearRegister(reg_);
    ShowEntity();
    // A new register has no file: Save asks for one.
    ownFile_.clear();
    lblstatus->clear();
    lblstatus->setToolTip(QString());
}

// Returns whether the register was stored, which OfferToSave relies on.
bool frmcgtmain::SaveRegisterFile() { return ShowSaved(SaveCgtRegister(Context(), reg_, this, ownFile_)); }

// Makes file the register's own and assigns handled_ the register as it stands, so Unsaved is
// false until something changes.
void frmcgtmain::Handled(const std::filesystem::path& file) {
    ownFile_ = file;
    handled_ = reg_;
}

// Handles three cases. A store records the file and shows a saved line. A failure shows a NOT
// saved line. A cancel, with neither flag set, returns false and leaves the status line as it was.
bool frmcgtmain::ShowSaved(const EntityStoreOutcome& outcome) {
    if (outcome.stored) Handled(outcome.path);
    // A cancelled store wrote nothing and says nothing.
    if (!outcome.stored && !outcome.failed) return false;
    // The path is shown absolute whatever form the store window returned.
    const QString path =
        QFileInfo(QFile::decodeName(QByteArray::fromStdString(outcome.path.string()))).absoluteFilePath();
    // The time tells one save from the next of the same file.
    const QString time = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    const QString text = outcome.stored ? QStringLiteral("Capital gains register saved to %1 at %2").arg(path, time)
                                        : QStringLiteral("NOT saved: %1 could not be written at %2").arg(path, time);
    // A failure shows in bold red; a success resets the style, so an earlier failure's colour does
    // not linger.
    lblstatus->setStyleSheet(outcome.stored ? QString() : QStringLiteral("color: #b00000; font-weight: bold;"));
    lblstatus->setText(text);
    lblstatus->setToolTip(text);
    // Closing, the window takes its status line with it (a failure has had its message).
    if (exiting_ && outcome.stored) ShowInformation(GetPlatform(), Session(), FromQt(text));
    return outcome.stored;
}

void frmcgtmain::OpenDataEntry() {
    // Each child window is modal and built on the stack, so it is gone when exec returns.
    frmCGTadd(Context(), this).exec();
}

void frmcgtmain::OpenSellWindow() { frmcgtsell(Context(), this).exec(); }

void frmcgtmain::OpenImportWindow() { frmcgtimport(Context(), this).exec(); }

void frmcgtmain::OpenCpiWindow() {
    frmcpi(Context(), this).exec();
}

void frmcgtmain::OpenIncomeYearSummary() {
    frmcgtyear(Context(), this).exec();
    // The boxes are reread from the register, so anything the summary changed in the entity shows
    // here.
    ShowEntity();
}

// Trailing empty rows are ignored on both sides, so the blank row the data entry adds does not
// count as a change. A register saved with 3 parcels that now holds those 3 plus an empty fourth
// compares equal.
bool frmcgtmain::Unsaved() const {
    const CgtRegister now = WithoutEmptyEnd(reg_);
    if (!ownFile_.empty()) return now != WithoutEmptyEnd(handled_);
    // Exit keeps the entity details, so a register with no file is offered for its rows.
    return !now.rows.empty();
}

// True means go on: nothing is unsaved, the answer was No, or the save succeeded. False comes only
// from Yes followed by a save that was cancelled or failed.
bool frmcgtmain::OfferToSave() {
    if (!Unsaved()) return true;
    const MessageAnswer answer = Ask(GetPlatform(), Session(), MessageKind::WarningQuestion, MessageButtons::YesNo,
                                     "Do you want to Save Data File");
    return answer != MessageAnswer::Yes || SaveRegisterFile();
}

void frmcgtmain::Exit() {
    // exiting_ stops a second Exit while the first is still asking, and tells closeEvent to let
    // the close through.
    if (exiting_) return;
    // Set before the offer, so a save made now also shows its saved line as an information
    // message.
    exiting_ = true;
    // A save that was cancelled or failed would lose the rows: the window stays.
    if (!OfferToSave()) {
        exiting_ = false;
        return;
    }
    reg_.rows.clear();
    reject();
}

// A close that does not come from Exit is ignored and turned into Exit, which offers the save and
// closes only if that succeeds.
void frmcgtmain::closeEvent(QCloseEvent* event) {
    if (!exiting_) {
        event->ignore();
        Exit();
        return;
    }
    KaltorDialog::closeEvent(event);
}

// Builds the report under a busy pointer and shows any problem after the pointer is restored. The
// report is returned even when a problem was shown.
std::optional<PreparedReport> frmcgtmain::PrepareReport(ReportTarget) {
    PreparedReport report;
    Session().resultsValid = true;
    Outcome outcome;
    {
        BusyPointer busy(GetPlatform());
        outcome = CgtRegisterRules().PrepareReport(reg_, Session(), report);
    }
    ShowProblem(outcome);
    return report;
}

// A successful Save As makes the stored file the register's own, through ShowSaved and Handled.
void frmcgtmain::StoreAs() { ShowSaved(OpenCgtStoreWindow(Context(), reg_, this, ownFile_)); }

void frmcgtmain::Retrieve() {
    if (!OfferToSave()) return;
    const std::optional<std::filesystem::path> read = OpenCgtFileWindow(Context(), reg_, this,
                                                                        EntityFileMode::Retrieve);
    // Nothing follows a cancelled open.
    if (!read) return;
    ShowEntity();
    Handled(*read);
    // The status line described a save of another register, so it is cleared.
    lblstatus->clear();
    lblstatus->setToolTip(QString());
}

void frmcgtmain::Delete() {
    // The delete window can remove any stored file, including the register's own, so ownFile_ is
    // checked afterwards.
    OpenCgtFileWindow(Context(), reg_, this, EntityFileMode::Delete);
    // With its own file deleted, Save no longer writes without asking.
    if (!ownFile_.empty() && !std::filesystem::exists(ownFile_)) ownFile_.clear();
}

}  // namespace kaltor

KALTOR_WINDOW_OPENER(frmcgtmain)

/*
 * Lets the user pick the report orientation, change the system's default printer, choose a printer
 * for this application, and make bold printing the default. Orientation clicks go straight into
 * the session's orientationChoice. The bold box is saved each time it loses the focus and again in
 * done, so every way of closing keeps it. The printer list holds the installed queues with the
 * system default selected, and Change System Printer acts only after the user has clicked an item.
 * Temporary and application printers are chosen through chooser_ and kept in the session and in
 * the wrkprint setting, where a single space means none.
 */
#include "frmrbpmode.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/opendocument.h"
#include "base/qtplatform.h"
#include "help/helptopics.h"
#include "qtprintdevice.h"
#include "shell/messages.h"
#include "shell/numbers.h"
#include "shell/startup.h"

namespace kaltor {

namespace {

// Opens the platform print dialog on the current printer, or on Qt's default printer when that
// name is unknown. It returns the chosen printer's name, or nullopt when the dialog is cancelled
// or names no printer.
std::optional<std::string> AskForPrinter(const std::string& current, QWidget* parent) {
    QPrinterInfo info = QPrinterInfo::printerInfo(ToQt(current));
    QPrinter printer = info.isNull() ? QPrinter() : QPrinter(info);
    // When the current printer is the PDF printer, the dialog starts on PDF output to the file
    // chosen last time.
    if (current == kPdfPrinterName && !PdfPrinterFile().isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(PdfPrinterFile());
    }
    QPrintDialog dialog(&printer, parent);
    // Page ranges and selections do not apply here, since only the printer is being chosen.
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // "Print to File (PDF)" has no queue name: it is the PDF printer, writing to the
    // file chosen in the dialog. It is the only choice on a machine without queues.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        SetPdfPrinterFile(printer.outputFileName());
        return std::string(kPdfPrinterName);
    }
    if (printer.printerName().isEmpty()) return std::nullopt;
    return FromQt(printer.printerName());
}

// An object name is set only when one is given, so the static captions stay unnamed.
QLabel* Label(const QString& text, QWidget* parent, const QString& name = QString()) {
    auto* label = new QLabel(text, parent);
    if (!name.isEmpty()) label->setObjectName(name);
    return label;
}

}  // namespace

frmrbpmode::frmrbpmode(AppContext& context, QWidget* parent) : KaltorDialog(context, parent) {
    setObjectName("frmrbpmode");
    setWindowTitle("Printer Mode Report Settings");

    auto* note = Label("This option lets you Select a Printer to print to and if required, orient the report "
                       "whilst printing. Default uses the standard printer setup, whereas Portrait and Landscape "
                       "can temporarily override the default setting.",
                       this);
    note->setWordWrap(true);

    auto* orientation = new QGroupBox("Select Orientation", this);
    auto* orientationLayout = new QVBoxLayout(orientation);
    // Each option writes its choice into the session the moment it is clicked. -1 is Other, which
    // the print window turns into 0 for layout when printing into a PDF file.
    auto option = [&](const char* name, const char* caption, int choice) {
        auto* button = new QRadioButton(caption, orientation);
        button->setObjectName(name);
        orientationLayout->addWidget(button);
        connect(button, &QRadioButton::clicked, this, [this, choice] { ChooseOrientation(choice); });
        return button;
    };
    o3ddefault_ = option("o3ddefault", "&Default", 0);
    o3dportrait_ = option("o3dportrait", "&Portrait", 1);
    o3dlandscape_ = option("o3dlandscape", "&Landscape", 2);
    o3dother_ = option("o3dother", "&Other", -1);

    lstPrinters_ = new QListWidget(this);
    lstPrinters_->setObjectName("lstPrinters");
    // With sorting on, each name is placed alphabetically as it is added.
    lstPrinters_->setSortingEnabled(true);
    cmdchange_ = new QPushButton("Change System Printer", this);
    cmdchange_->setObjectName("cmdchange");
    // Disabled until an item is clicked, so the item LoadPrinters preselects cannot be applied on
    // its own; ChangeSystemPrinter checks this too.
    cmdchange_->setEnabled(false);
    connect(lstPrinters_, &QListWidget::itemClicked, this, [this] { cmdchange_->setEnabled(true); });
    // A double click selects the item and changes the system printer at once.
    connect(lstPrinters_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        lstPrinters_->setCurrentItem(item);
        cmdchange_->setEnabled(true);
        ChangeSystemPrinter();
    });
    connect(cmdchange_, &QPushButton::clicked, this, &frmrbpmode::ChangeSystemPrinter);

    c3dbold_ = new QCheckBox("Select Bold Print as Default Printer Setting for this Application", this);
    c3dbold_->setObjectName("c3dbold");
    // Bold is saved when this box loses the focus; see eventFilter and done.
    c3dbold_->installEventFilter(this);

    auto* cmdalt = new QPushButton("Select Temporary Printer", this);
    cmdalt->setObjectName("cmdalt");
    connect(cmdalt, &QPushButton::clicked, this, &frmrbpmode::SelectTemporaryPrinter);
    auto* cmdcsp = new QPushButton("Clear Application Default Printer", this);
    cmdcsp->setObjectName("cmdcsp");
    connect(cmdcsp, &QPushButton::clicked, this, &frmrbpmode::ClearApplicationPrinter);
    auto* cmdhelp = new QPushButton("HELP", this);
    cmdhelp->setObjectName("cmdhelp");
    connect(cmdhelp, &QPushButton::clicked, this, [this] { ShowHelpTopic(Context(), this, kPrinterModeHelpContext); });
    auto* cmdcancel = new QPushButton("&Exit", this);
    cmdcancel->setObjectName("cmdcancel");
    connect(cmdcancel, &QPushButton::clicked, this, &QDialog::reject);

    lblDefPrinter_ = Label(QString(), this, "lblDefPrinter");
    lblwrkcp_ = Label(QString(), this, "lblwrkcp");
    auto* lblprtname = Label(QString(), this, "lblprtname");

    auto* grid = new QGridLayout(this);
    grid->addWidget(note, 0, 0, 1, 2);
    grid->addWidget(orientation, 1, 0);
    auto* printers = new QVBoxLayout;
    printers->addWidget(Label("Available System Printers (Default highlighted)", this));
    printers->addWidget(lstPrinters_);
    printers->addWidget(cmdchange_);
    grid->addLayout(printers, 1, 1);
    grid->addWidget(c3dbold_, 2, 0, 1, 2);
    auto* labels = new QGridLayout;
    labels->addWidget(Label("System Default Printer ", this), 0, 0);
    labels->addWidget(lblDefPrinter_, 0, 1);
    labels->addWidget(Label("Application Default Printer", this), 1, 0);
    labels->addWidget(lblwrkcp_, 1, 1);
    labels->addWidget(Label("Currently Selected Printer", this), 2, 0);
    labels->addWidget(lblprtname, 2, 1);
    grid->addLayout(labels, 3, 0, 1, 2);
    grid->addWidget(Label("Select PRINT when you return to Print Menu", this), 4, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdalt, cmdcsp, cmdhelp, cmdcancel}) buttons->addWidget(b);
    grid->addLayout(buttons, 5, 0, 1, 2);

    // prtbold is inverted: 0 means bold, so a missing key leaves the box ticked. storedBold_
    // remembers what is on disk, so StoreBold writes only changes.
    storedBold_ = Settings(Session()).ReadInt(Session().productName, "prtbold", 0);
    c3dbold_->setChecked(storedBold_ == 0);
    LoadPrinters();
    // Any value other than 1, 2 and -1 shows as Default.
    switch (Session().orientationChoice) {
    case 1: o3dportrait_->setChecked(true); break;
    case 2: o3dlandscape_->setChecked(true); break;
    case -1: o3dother_->setChecked(true); break;
    default: o3ddefault_->setChecked(true); break;
    }
    RefreshPrinterLabel();
    ShowApplicationPrinter();
    // The dialog starts from the printer that reports currently go to.
    chooser_ = [this](QWidget* owner) { return AskForPrinter(PrinterForReports(Session(), GetPlatform()), owner); };
}

void frmrbpmode::LoadPrinters() {
    // Read before the list is cleared and refilled.
    const std::string defaultName = GetPlatform().DefaultPrinterName();
    lstPrinters_->clear();
    // The PDF printer cannot be made the system's default: only the queues are listed.
    for (const std::string& name : GetPlatform().InstalledPrinters())
        if (name != kPdfPrinterName) lstPrinters_->addItem(ToQt(name));
    // Shown even when no queue is installed.
    ShowDefaultPrinter(defaultName);
    if (lstPrinters_->count() == 0) return;
    QList<QListWidgetItem*> found = lstPrinters_->findItems(ToQt(defaultName), Qt::MatchExactly);
    // The default printer is highlighted. When it is not in the list, as with the PDF printer, the
    // first name in alphabetical order is highlighted instead.
    lstPrinters_->setCurrentItem(found.isEmpty() ? lstPrinters_->item(0) : found.first());
}

void frmrbpmode::ChooseOrientation(int choice) { Session().orientationChoice = choice; }

void frmrbpmode::ChangeSystemPrinter() {
    QListWidgetItem* item = lstPrinters_->currentItem();
    // Acts only after an item was clicked; see the constructor.
    if (!item || !cmdchange_->isEnabled()) return;
    GetPlatform().SetDefaultPrinter(FromQt(item->text()));
    // The name is read back from the platform rather than taken from the item, so the label shows
    // what actually became the default.
    ShowDefaultPrinter(GetPlatform().DefaultPrinterName());
    RefreshPrinterLabel();
}

void frmrbpmode::StoreBold() {
    // Inverted: ticked is stored as 0.
    int value = c3dbold_->isChecked() ? 0 : 1;
    Session().printBold = value;
    // The session follows at once. The file is written only when the value differs from what was
    // last stored, and storedBold_ moves only on a successful write, so a failed write is tried
    // again on the next focus change or close.
    if (value != storedBold_ && SaveSetting("prtbold", std::to_string(value))) storedBold_ = value;
}

bool frmrbpmode::SaveSetting(const std::string& key, const std::string& value) {
    std::string error;
    // True on success; on failure the reason WriteText gives is shown and false is returned.
    if (Settings(Session()).WriteText(Session().productName, key, value, &error)) return true;
    ShowError(GetPlatform(), Session(), "The settings could not be saved" + Session().lineSeparator + error);
    return false;
}

bool frmrbpmode::eventFilter(QObject* watched, QEvent* event) {
    if (watched == c3dbold_ && event->type() == QEvent::FocusOut) StoreBold();
    return KaltorDialog::eventFilter(watched, event);
}

// accept and reject both end here, so every way of closing, including the accept in
// SelectTemporaryPrinter, saves the bold choice.
void frmrbpmode::done(int result) {
    // A choice made with the mouse and then Esc never loses the focus: keep it all the same.
    StoreBold();
    KaltorDialog::done(result);
}

void frmrbpmode::SelectTemporaryPrinter() {
    // Without a chooser nothing is chosen and the window stays open.
    std::optional<std::string> chosen = chooser_ ? chooser_(this) : std::nullopt;
    if (!chosen) return;
    SessionState& session = Session();
    // The chosen printer is used for this session whatever is answered next.
    session.applicationPrinter = *chosen;
    const std::string& nl = session.lineSeparator;
    MessageAnswer answer = GetPlatform().ShowMessage(
        MessageKind::WarningQuestion, MessageButtons::YesNoCancel, session.messageTitle,
        "Do You want to make this Printer the default for this application?" + nl + nl +
            "Select CANCEL if you want to clear a previous selected Printer and" + nl +
            "not have any default for this application" + nl);
    // No: the printer serves this session only, nothing is saved and the window closes.
    if (answer == MessageAnswer::No) {
        accept();
        return;
    }
    // Yes saves the printer as the application default and shows it. Cancel stores a single space,
    // which clears a saved default, and empties the caption, while the session still uses the
    // chosen printer.
    const bool keep = answer == MessageAnswer::Yes;
    SaveSetting("wrkprint", keep ? *chosen : std::string(1, ' '));
    session.applicationPrinterCaption = keep ? *chosen : std::string();
    ShowApplicationPrinter();
    accept();
}

void frmrbpmode::ClearApplicationPrinter() {
    SessionState& session = Session();
    MessageAnswer answer =
        GetPlatform().ShowMessage(MessageKind::WarningQuestion, MessageButtons::YesNo, session.messageTitle,
                                  "Do You want to Clear the Application Default Printer?", MessageAnswer::No);
    if (answer != MessageAnswer::Yes) return;
    session.applicationPrinterCaption.clear();
    // A single space, as in the setting, stands for no application printer.
    session.applicationPrinter.assign(1, ' ');
    SaveSetting("wrkprint", std::string(1, ' '));
    ShowApplicationPrinter();
    RefreshPrinterLabel();
}

void frmrbpmode::ShowDefaultPrinter(const std::string& name) {
    // A blank or all-space name shows as None, e.g. when the platform reports no default.
    lblDefPrinter_->setText(Trim(name).empty() ? QStringLiteral("None") : ToQt(name));
}

void frmrbpmode::ShowApplicationPrinter() {
    // Read from the caption rather than applicationPrinter, so a printer chosen for this session
    // only is not shown as the application default.
    const std::string caption = Trim(Session().applicationPrinterCaption);
    lblwrkcp_->setText(caption.empty() ? QStringLiteral("None") : ToQt(caption));
}

}  // namespace kaltor

/*
 * Runs the Column Adder window: a title box, a two-column grid of amounts on the shared
 * ColumnAdder case, an implied-decimal tick box, the total, and the report, clear and exit
 * buttons. The grid reads and writes its cells through the calculator's CellText and TypeCell.
 * After each committed cell, ShowTotal has the calculator's Calculate work out the total again and
 * prints it. Clear and Exit both ask first and empty the case only on Yes; Display, Print and File
 * prepare the report and then give the focus back to the grid. A double click on the total is
 * caught by the event filter and starts the password-guarded import of amounts from a file.
 */
#include "frmcadd.h"

#include <QCheckBox>
#include <QEvent>
#include <QHeaderView>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "calc/calcform.h"
#include "general/columnadderimport.h"
#include "general/importaccesscode.h"
#include "print/printwindows.h"
#include "shell/busypointer.h"
#include "shell/inifile.h"
#include "shell/messages.h"
#include "shell/numbers.h"

namespace kaltor {

namespace {

// The total as money, as the report prints it: to the cent, its thousands grouped. With
// the implied decimal point a typed 1384.82 counts as 13.8482 and shows as 13.85.
QString TotalText(double total) { return ToQt(FormatPicture(Cents(total), "#,##0.00")); }

}  // namespace

frmcadd::frmcadd(AppContext& context, QWidget* parent)
    : KaltorDialog(context, parent), adder_(context.cases.Get<ColumnAdder>()) {
    setObjectName(QStringLiteral("frmcadd"));
    setWindowTitle(QStringLiteral("Column Adder"));
    // The case comes from the shared store, so a fresh case replaces what an earlier window left
    // there before any control is built on it.
    adder_ = rules_.NewCase(Session());
    // The order matters: BuildGrid needs ssdadd from BuildControls, and Load needs grid_ from
    // BuildGrid to refresh the rows and set the current cell.
    BuildControls();
    BuildGrid();
    Load();
}

// The adapter goes first: hiding the base dialog still commits an open edit.
frmcadd::~frmcadd() { grid_.reset(); }

void frmcadd::BuildControls() {
    // The tape keeps its width and grows downwards; a maximised window shows more rows.
    auto* outer = new QHBoxLayout(this);
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("page"));
    // The page takes no more width than it needs, and the two stretches on either side keep it
    // centred.
    page->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    auto* root = new QVBoxLayout(page);
    root->setContentsMargins(0, 0, 0, 0);
    outer->addStretch(1);
    outer->addWidget(page);
    outer->addStretch(1);

    auto* titleRow = new QHBoxLayout;
    auto* lblhd = new QLabel(QStringLiteral("&Title"), this);
    lblhd->setObjectName(QStringLiteral("lblhd"));
    txthead = new QLineEdit(this);
    txthead->setObjectName(QStringLiteral("txthead"));
    lblhd->setBuddy(txthead);
    BindField(txthead, rules_.FieldOf("title"));
    titleRow->addWidget(lblhd);
    titleRow->addWidget(txthead, 1);
    root->addLayout(titleRow);

    auto* middle = new QHBoxLayout;
    ssdadd = new DataGrid(this);
    ssdadd->setObjectName(QStringLiteral("ssdadd"));
    // Room for about 16 text lines of rows and 30 digit widths.
    ssdadd->setMinimumHeight(ssdadd->fontMetrics().height() * 16);
    ssdadd->setMinimumWidth(ssdadd->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 30);
    // The item column numbers the rows.
    ssdadd->verticalHeader()->hide();
    middle->addWidget(ssdadd, 1);

    auto* side = new QVBoxLayout;
    c3dimp = new QCheckBox(QStringLiteral("&Implied Decimal Point"), this);
    c3dimp->setObjectName(QStringLiteral("c3dimp"));
    BindField(c3dimp, rules_.FieldOf("impliedDecimal"));
    side->addWidget(c3dimp);
    f3dtot = new QGroupBox(this);
    f3dtot->setObjectName(QStringLiteral("f3dtot"));
    auto* totalLine = new QHBoxLayout(f3dtot);
    auto* lbltot = new QLabel(QStringLiteral("TOTAL"), f3dtot);
    lbltot->setObjectName(QStringLiteral("lbltot"));
    lbltotal = MakeResultLabel(f3dtot, "lbltotal");
    // The filter is how the double click that starts the import reaches eventFilter.
    lbltotal->installEventFilter(this);
    totalLine->addWidget(lbltot);
    totalLine->addWidget(lbltotal, 1);
    side->addWidget(f3dtot);
    side->addStretch(1);
    const auto button = [this, side](QPushButton*& into, const char* name, const QString& caption) {
        into = MakeButton(this, name, caption);
        // No side button is made the default; Enter is left to the move set by SetEnterMove at the
        // end of this method.
        into->setDefault(false);
        side->addWidget(into);
    };
    button(cmdmode, "cmdmode", QStringLiteral("&Mode"));
    button(cmddisplay, "cmddisplay", QStringLiteral("&Display"));
    button(Cmdprint, "Cmdprint", QStringLiteral("&Print"));
    button(cmdtext, "cmdtext", QStringLiteral("&File"));
    button(cmdclear, "cmdclear", QStringLiteral("&Clear"));
    button(cmdcancel, "cmdcancel", QStringLiteral("&Exit"));
    middle->addLayout(side);
    root->addLayout(middle, 1);
    AddPrinterRow(root, this);

    // Text set by Load is not passed on as typing, so loading the saved title does not count as
    // typing it.
    connect(txthead, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!loading_) rules_.Type(adder_, "title", FromQt(text), Session());
    });
    // Switching the implied point changes what every amount counts for, so the total is worked out
    // again at once. During Load this is skipped, because Load shows the total itself.
    connect(c3dimp, &QCheckBox::toggled, this, [this](bool on) {
        if (loading_) return;
        adder_.impliedDecimal = on;
        ShowTotal();
    });
    // Every target gets the same preparation; the target only decides which window ReportButtons
    // opens afterwards.
    reportButtons_ = new ReportButtons(Context(), this, [this](ReportTarget) { return PrepareReport(); });
    // Display, Print and File give the grid the focus again once their window is closed.
    reportButtons_->Attach(nullptr, nullptr, nullptr, cmdmode);
    // Print stays greyed when PrintingAvailable says no.
    Cmdprint->setEnabled(PrintingAvailable());
    connect(cmddisplay, &QPushButton::clicked, this, [this] { RunReport(ReportTarget::Display); });
    connect(Cmdprint, &QPushButton::clicked, this, [this] { RunReport(ReportTarget::Print); });
    connect(cmdtext, &QPushButton::clicked, this, [this] { RunReport(ReportTarget::File); });
    connect(cmdclear, &QPushButton::clicked, this, &frmcadd::Clear);
    // Exit goes through reject, so it asks the same question as Esc and the close box.
    connect(cmdcancel, &QPushButton::clicked, this, &frmcadd::reject);
    // Enter in the title box moves on to the grid.
    SetEnterMove(txthead, ssdadd);
}

// Builds two columns, item and amount, and reaches each cell's text only through the calculator by
// key, so the grid holds no formatting or parsing rules of its own.
void frmcadd::BuildGrid() {
    std::vector<GridColumn<double>> columns;
    const std::pair<const char*, QString> captions[] = {{"item", QStringLiteral("Item")},
                                                        {"amount", QStringLiteral("Amount")}};
    for (const auto& [key, caption] : captions) {
        columns.push_back(FieldColumn<double>(caption, rules_.Cell(key))
                              .Shows([this, key = std::string(key)](const double&, int row) {
                                  // The cell's double is ignored; the text shown comes from the
                                  // case by row and key.
                                  return rules_.CellText(adder_, row, key);
                              })
                              .Commits([this, key = std::string(key)](int row, const std::string& text,
                                                                      CellEntry entry) {
                                  return rules_.TypeCell(adder_, row, key, text, entry);
                              }));
    }
    // The adapter is given the case's amounts as its rows.
    grid_ = std::make_unique<GridAdapter<double>>(ssdadd, adder_.amounts, std::move(columns), GetPlatform());
    grid_->OnProblem([this](const Problem& problem) {
        // The limit's warning leaves the cursor on the last row, not in a box.
        ShowProblem(Problem{problem.kind, problem.message, {}, problem.errorNumber});
    });
    // Esc in the grid goes to reject, so it asks the same question as Exit.
    grid_->OnEscape([this] { reject(); });
    // Any committed cell, whatever its row or column, brings the total up to date.
    grid_->OnCommitted([this](int, int) { ShowTotal(); });
}

void frmcadd::Load() {
    // loading_ stops the title and tick-box handlers from acting while the saved values are put
    // back. The grid refresh and the total come after the flag is lowered.
    loading_ = true;
    txthead->setText(ToQt(adder_.title));
    c3dimp->setChecked(adder_.impliedDecimal);
    loading_ = false;
    grid_->Refresh();
    // Cell (0, 1) is the first row's amount column; column 0 is the item.
    ssdadd->SetCurrentCell(0, 1);
    ShowTotal();
    RefreshPrinterLabel();
}

void frmcadd::ShowTotal() {
    // On a problem, ShowProblem shows it and the label keeps the last total it showed.
    if (!ShowProblem(rules_.Calculate(adder_, Session()))) return;
    lbltotal->setText(TotalText(adder_.total));
}

void frmcadd::BackToGrid() {
    grid_->Refresh();
    ssdadd->FocusCell();
}

std::optional<PreparedReport> frmcadd::PrepareReport() {
    Session().resultsValid = true;
    PreparedReport report;
    if (!ShowProblem(rules_.PrepareReport(adder_, Session(), report))) return std::nullopt;
    // The label is set from the case's total as it stands after preparing, so it agrees with the
    // report.
    lbltotal->setText(TotalText(adder_.total));
    return report;
}

void frmcadd::RunReport(ReportTarget target) {
    reportButtons_->Run(target);
    BackToGrid();
}

void frmcadd::Clear() {
    const MessageAnswer answer = Ask(GetPlatform(), Session(), MessageKind::Question, MessageButtons::YesNo,
                                     "Are you sure that you want to Clear items", MessageAnswer::No);
    if (answer == MessageAnswer::Yes) {
        // The title box keeps its text until it is typed in again.
        ClearColumnAdder(adder_);
        ShowTotal();
    }
    // The grid is refreshed and focused after either answer, so after a Yes it shows the emptied
    // tape.
    BackToGrid();
}

void frmcadd::reject() {
    const MessageAnswer answer = Ask(GetPlatform(), Session(), MessageKind::Question, MessageButtons::YesNo,
                                     "Are you sure that you want to Exit and Clear items", MessageAnswer::No);
    // Any answer but Yes leaves the window open and the tape as it is.
    if (answer != MessageAnswer::Yes) return;
    // On Yes the case is emptied before the base class closes the window.
    ClearColumnAdder(adder_);
    KaltorDialog::reject();
}

bool frmcadd::eventFilter(QObject* watched, QEvent* event) {
    // Only a double click on the total is consumed; every other event goes on to the base class.
    if (watched == lbltotal && event->type() == QEvent::MouseButtonDblClick) {
        Import();
        return true;
    }
    return KaltorDialog::eventFilter(watched, event);
}

std::optional<QString> frmcadd::AskText(const char* name, const QString& title, const QString& label, bool secret) {
    QInputDialog ask(this);
    ask.setObjectName(QString::fromLatin1(name));
    ask.setWindowTitle(title);
    ask.setLabelText(label);
    ask.setInputMode(QInputDialog::TextInput);
    ask.setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('0')) * 50);
    if (secret) ask.setTextEchoMode(QLineEdit::Password);
    // Cancelling or closing the box gives nothing. An accepted empty line comes back as an empty
    // string, which callers must check for themselves.
    if (ask.exec() != QDialog::Accepted) return std::nullopt;
    return ask.textValue();
}

void frmcadd::Import() {
    // The notice shows on every double click, before the password is asked for.
    ShowInformation(GetPlatform(), Session(),
                    JoinLines({"You have double clicked on the TOTAL box", "This is a specific Quorel internal procedure",
                               "and is not available to other users"}));
    const std::optional<QString> code = AskText("inpPassword", QStringLiteral("Password"),
                                                QStringLiteral("Enter Password"), true);
    // Cancelling the password box ends the import without a sound.
    if (!code) return;
    bool allowed = false;
    {
        // Stretching the hash takes a moment.
        BusyPointer busy(GetPlatform());
        // The stored code is read from the settings file on each attempt. The check runs inside
        // the busy pointer's scope, so the pointer is gone before any beep.
        const std::string setting = ReadImportAccessCodeSetting(IniFile(Session().settingsPath));
        allowed = ImportAccessCodeMatches(FromQt(*code), setting);
    }
    // A wrong code gets only a beep: no message and no second try.
    if (!allowed) {
        GetPlatform().Beep();
        return;
    }
    const std::optional<QString> path = AskText("inpPath", QStringLiteral("Enter Path"),
                                                QStringLiteral("Data File Path"), false);
    // Cancelling, or a path of nothing but spaces, ends the import silently.
    if (!path || path->trimmed().isEmpty()) return;
    // The path as typed: file names are the system's own bytes, not Windows-1252 text.
    const std::optional<GeneralProblem> problem = ImportIntoColumnAdder(adder_, QFile::encodeName(*path).toStdString());
    // A failed import shows its problem and returns before the total and grid are redrawn.
    if (!ShowProblem(OutcomeOf(problem))) return;
    ShowTotal();
    grid_->Refresh();
    // The cursor goes to the amount cell of the last row, after the imported amounts.
    ssdadd->SetCurrentCell(grid_->RowCount() - 1, 1);
    ssdadd->FocusCell();
}

}  // namespace kaltor

KALTOR_WINDOW_OPENER(frmcadd)

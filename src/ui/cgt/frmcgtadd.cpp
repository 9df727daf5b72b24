/*
 * Edits the parcel rows of the register held in the context's cases in a grid, so other windows
 * given the same context see the same rows. The constructor appends a row to an empty register,
 * loads the CPI table into it and builds the widgets. It then hands reg_.rows to a GridAdapter
 * whose per-column callbacks draw each cell from its ParcelRow and send every commit through
 * TypeCell, where the register's rules decide what is taken. Insert, delete and append change
 * reg_.rows first and then refresh the adapter, so grid and register stay in step. The report
 * buttons build the register's schedule, which can drop and sort rows, and the grid is refreshed
 * after each report.
 */
#include "frmcgtadd.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "base/plainbutton.h"
#include "cgt/parcelfigures.h"
#include "shell/busypointer.h"
#include "shell/messages.h"

namespace kaltor {

namespace {

// Wraps one label in a titled group box with its own vertical layout; the box is parented to
// parent and the layout to the box, so Qt deletes both with the window.
QGroupBox* Frame(QWidget* parent, const char* name, const QString& title, QLabel* inside) {
    auto* frame = new QGroupBox(title, parent);
    frame->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(inside);
    return frame;
}

}  // namespace

// reg_ is a reference to the register kept in the context's cases, not a copy, so every edit made
// here lands in that shared register.
frmCGTadd::frmCGTadd(AppContext& context, QWidget* parent)
    : KaltorDialog(context, parent), reg_(context.cases.Get<CgtRegisterCase>()) {
    setObjectName(QStringLiteral("frmCGTadd"));
    setWindowTitle(QStringLiteral("CGT Data Entry"));
    // SetCurrentCell(0, 0) and ShowDescription(0) below need row 0 to exist, so an empty register
    // gets one blank row first.
    if (reg_.rows.empty()) AppendParcelRow(reg_);
    // Loaded before the grid is built because typed dates look up their quarter in reg_.cpi.
    const CgtFileStatus cpi = LoadCaseCpiTable(reg_, Session());
    BuildControls();
    BuildGrid();
    ShowDescription(0);
    RefreshPrinterLabel();
    SSDG->SetCurrentCell(0, 0);
    // A missing CPI file reads as a table of zeros without a word.
    if (!cpi.Ok() && !cpi.message.empty()) {
        ReportFileProblem(GetPlatform(), Session(), cpi.message);
    }
}

// The adapter goes first: closing the window still commits an open edit.
frmCGTadd::~frmCGTadd() { grid_.reset(); }

// Lays out the grid frame over a row of three figure frames, then the buttons, then the printer
// line; the capital profit frame is built but kept hidden.
void frmCGTadd::BuildControls() {
    auto* root = new QVBoxLayout(this);

    f3dgrid = new QGroupBox(QStringLiteral("Add/Edit Data Entry"), this);
    f3dgrid->setObjectName(QStringLiteral("f3dgrid"));
    auto* gridLayout = new QVBoxLayout(f3dgrid);
    SSDG = new DataGrid(f3dgrid);
    SSDG->setObjectName(QStringLiteral("SSDG"));
    SSDG->setMinimumHeight(360);
    gridLayout->addWidget(SSDG);
    root->addWidget(f3dgrid, 1);

    auto* figures = new QHBoxLayout;
    lblodet = MakeLabel(this, "lblodet");
    lblodet->setMinimumWidth(320);
    f3ddesc = Frame(this, "f3ddesc", QStringLiteral("Description"), lblodet);
    figures->addWidget(f3ddesc, 2);
    lblicc = MakeLabel(this, "lblicc");
    lblicc->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblicc->setMinimumWidth(140);
    f3dicc = Frame(this, "f3dicc", QStringLiteral("Indexed Cost"), lblicc);
    figures->addWidget(f3dicc);
    lblprofit = MakeLabel(this, "lblprofit");
    f3dprofit = Frame(this, "f3dprofit", QStringLiteral("Capital Profit"), lblprofit);
    f3dprofit->hide();
    figures->addWidget(f3dprofit);
    figures->addStretch(1);
    root->addLayout(figures);

    auto* buttons = new QHBoxLayout;
    cmdinsrow = MakePlainButton(this, "cmdinsrow", QStringLiteral("&Insert Row"));
    // "D" belongs to Display.
    cmddelrow = MakePlainButton(this, "cmddelrow", QStringLiteral("De&lete Row"));
    cmdexit = MakePlainButton(this, "cmdexit", QStringLiteral("&Exit"));
    cmdmode = MakePlainButton(this, "cmdmode", QStringLiteral("&Mode"));
    cmdfile = MakePlainButton(this, "cmdfile", QStringLiteral("&File"));
    cmddisplay = MakePlainButton(this, "cmddisplay", QStringLiteral("&Display"));
    cmdprint = MakePlainButton(this, "cmdprint", QStringLiteral("&Print"));
    for (QPushButton* button : {cmdinsrow, cmddelrow, cmdexit, cmdmode, cmdfile, cmddisplay, cmdprint}) {
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    root->addLayout(buttons);

    auto* printerRow = new QHBoxLayout;
    lblselprt = MakeLabel(this, "lblselprt", QStringLiteral("Currently Selected Printer"));
    lblprtname = MakeLabel(this, "lblprtname");
    printerRow->addWidget(lblselprt);
    printerRow->addWidget(lblprtname, 1);
    root->addLayout(printerRow);

    connect(cmdinsrow, &QPushButton::clicked, this, &frmCGTadd::InsertRow);
    connect(cmddelrow, &QPushButton::clicked, this, &frmCGTadd::DeleteRow);
    connect(cmdexit, &QPushButton::clicked, this, &frmCGTadd::reject);
    // ReportButtons is given PrepareReport as the callback that produces the report for whichever
    // target Display, Print, File or Mode asks for.
    reportButtons_ = new ReportButtons(Context(), this, [this](ReportTarget target) { return PrepareReport(target); });
    reportButtons_->Attach(cmddisplay, cmdprint, cmdfile, cmdmode);
    // After the report window (the report may have removed and reordered rows).
    for (QPushButton* button : {cmddisplay, cmdprint, cmdfile, cmdmode}) {
        // Connected after Attach, and Qt runs slots in connection order, so BackToGrid runs after
        // the report buttons' own handler.
        connect(button, &QPushButton::clicked, this, &frmCGTadd::BackToGrid);
    }
}

// Builds one column for each ParcelColumn value, from 0 to kParcelColumnCount - 1. Each column
// gets its caption, field key, key kind, width, alignment and two callbacks. Only then is the
// adapter made over reg_.rows.
void frmCGTadd::BuildGrid() {
    // The one-letter "E" column is narrower than the header's usual least section: with
    // that least the columns would overrun the grid and bring a scroll bar for nothing.
    SSDG->horizontalHeader()->setMinimumSectionSize(SSDG->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 2);
    std::vector<GridColumn<ParcelRow>> columns;
    for (int c = 0; c < kParcelColumnCount; ++c) {
        const auto column = static_cast<ParcelColumn>(c);
        GridColumn<ParcelRow> shown;
        shown.caption = QString::fromLatin1(ParcelColumnCaption(column));
        shown.key = ParcelFieldName(column);
        shown.keyKind = static_cast<KeyKind>(ParcelColumnKeyKind(column));
        // Characters the column shows and its editor takes.
        shown.width = ParcelColumnField(column).width;
        // Decimal columns are right-aligned so figures line up; every other key kind is
        // left-aligned.
        shown.alignment = shown.keyKind == KeyKind::Decimal ? Qt::AlignRight : Qt::AlignLeft;
        // A cell's text is produced from its ParcelRow each time it is shown, formatted with the
        // session's date settings.
        shown.show = [this, column](const ParcelRow& row, int) { return ParcelCellText(row, column, Session().dates); };
        // Every column's commit goes through TypeCell, so one place applies the register's rules
        // to typed text.
        shown.commit = [this, column](int row, const std::string& text, CellEntry entry) {
            return TypeCell(row, column, text, entry);
        };
        columns.push_back(std::move(shown));
    }
    grid_ = std::make_unique<GridAdapter<ParcelRow>>(SSDG, reg_.rows, std::move(columns), GetPlatform());
    // Problems the adapter raises are shown through the dialog, and Esc in the grid closes the
    // window as Exit does.
    grid_->OnProblem([this](const Problem& problem) { ShowProblem(problem); });
    grid_->OnEscape([this] { reject(); });
    // Moving to another row shows that row's description.
    connect(SSDG, &DataGrid::CurrentRowChanged, this, &frmCGTadd::ShowDescription);
}

// Applies one cell's text to the register through TypeParcelCell, passing the CPI table, the date
// settings and memory_, which carries an accepted sale date forward into a later purchase. The
// CellOutcome goes back to the adapter.
CellOutcome frmCGTadd::TypeCell(int row, ParcelColumn column, const std::string& text, CellEntry entry) {
    const ParcelCellOutcome outcome =
        TypeParcelCell(reg_, row, column, text, entry, reg_.cpi, Session().dates, memory_);
    // A sale price taken on a full register still shows its figures before the message.
    if (outcome.cell.Taken()) {
        const ParcelRow& parcel = GridRow(reg_.rows, row);
        lblodet->setText(ToQt(parcel.description));
        // The indexed cost label changes only when the outcome asks for it; otherwise it keeps its
        // previous text.
        if (outcome.showIndexedCost) lblicc->setText(ToQt(IndexedCostLabel(parcel)));
    }
    if (outcome.problem) ShowRefusal(*outcome.problem, row, column);
    return outcome.cell;
}

// beep selects a validation warning, otherwise a plain warning is shown. With cursorLeft set and a
// column other than the first, the cursor goes one column left: a refusal in column 3 puts it on
// column 2 of the same row. Column 0 never moves.
void frmCGTadd::ShowRefusal(const CgtProblem& problem, int row, ParcelColumn column) {
    if (problem.beep) {
        ValidationWarning(GetPlatform(), Session(), problem.message);
    } else {
        ShowWarning(GetPlatform(), Session(), problem.message);
    }
    const int at = static_cast<int>(column);
    if (problem.cursorLeft && at > 0) {
        // The move is deferred to the event loop, so it runs after the commit that raised the
        // refusal and the grid's own handling of it have finished.
        QTimer::singleShot(0, this, [this, row, at] { SSDG->SetCurrentCell(row, at - 1); });
    }
}

// Any row outside 0 to size - 1 clears the label, so -1 and a row past the end of a shrunken
// register never index reg_.rows.
void frmCGTadd::ShowDescription(int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= reg_.rows.size()) {
        lblodet->clear();
        return;
    }
    lblodet->setText(ToQt(reg_.rows[static_cast<std::size_t>(row)].description));
}

void frmCGTadd::ClearFigures() {
    lblicc->clear();
    lblprofit->clear();
}

// InsertParcelRow returns false at the register's row limit; the limit message is then shown and
// nothing else changes.
void frmCGTadd::InsertRow() {
    if (!InsertParcelRow(reg_, static_cast<std::size_t>(SSDG->CurrentRow()))) {
        ValidationWarning(GetPlatform(), Session(), kParcelRowLimitMessage);
        return;
    }
    grid_->Refresh();
    // The description and figures are cleared because they described the row that was current
    // before the insert.
    lblodet->clear();
    ClearFigures();
    SSDG->FocusCell();
}

void frmCGTadd::DeleteRow() {
    // An empty register has nothing to delete.
    if (reg_.rows.empty()) return;
    DeleteParcelRow(reg_, static_cast<std::size_t>(SSDG->CurrentRow()));
    grid_->Refresh();
    // The last row's description is shown, whichever row was deleted. When the deleted row was the
    // only one, the index is -1 and ShowDescription clears the label.
    ShowDescription(static_cast<int>(reg_.rows.size()) - 1);
    ClearFigures();
    SSDG->FocusCell();
}

void frmCGTadd::AppendRow() {
    if (!AppendParcelRow(reg_)) {
        ValidationWarning(GetPlatform(), Session(), kParcelRowLimitMessage);
        return;
    }
    grid_->Refresh();
    // With 5 rows after the append, last is 4, so the cursor goes to row 4, column 0.
    const int last = static_cast<int>(reg_.rows.size()) - 1;
    SSDG->SetCurrentCell(last, 0);
    ShowDescription(last);
    SSDG->FocusCell();
}

bool frmCGTadd::eventFilter(QObject* watched, QEvent* event) {
    // Looks at key presses on the grid and on any widget inside it, such as a cell's editor.
    if (SSDG && event->type() == QEvent::KeyPress && (watched == SSDG || SSDG->isAncestorOf(qobject_cast<QWidget*>(watched)))) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // An empty register counts as on the last row. With 3 rows, CurrentRow() 2 gives 2 + 1 >=
        // 3, so row 2 is the last.
        const bool onLastRow = reg_.rows.empty() || SSDG->CurrentRow() + 1 >= static_cast<int>(reg_.rows.size());
        // Only a plain Down is taken; Shift+Down and other keys fall through to the grid's usual
        // handling.
        if (key->key() == Qt::Key_Down && key->modifiers() == Qt::NoModifier && onLastRow) {
            CommitTypedText(qobject_cast<QLineEdit*>(watched));
            AppendRow();
            // The event is consumed, so the grid does not also move the cursor.
            return true;
        }
    }
    return KaltorDialog::eventFilter(watched, event);
}

// Down on the last row leaves the cell as any other move does: what was typed in it is
// taken first (the new row's refresh would otherwise put the stored text back in the box).
void frmCGTadd::CommitTypedText(QLineEdit* box) {
    // Only a box inside the grid whose text was edited is committed. Its modified flag is cleared
    // before the commit so it no longer counts as edited.
    if (!box || !box->isModified() || !SSDG->isAncestorOf(box)) return;
    box->setModified(false);
    const CellOutcome outcome = grid_->Commit(SSDG->CurrentRow(), SSDG->CurrentColumn(), FromQt(box->text()), CellEntry::Leave);
    // A problem is shown only when it has a message or is an error; a silent refusal that is not
    // an error shows nothing.
    if (outcome.problem && (!outcome.problem->message.empty() || outcome.problem->kind == ProblemKind::Error)) {
        ShowProblem(outcome.problem);
    }
}

// Marks the session's results valid, then has the register rules build the report under a busy
// pointer and shows any problem they return. The report is returned even when a problem was shown.
std::optional<PreparedReport> frmCGTadd::PrepareReport(ReportTarget) {
    PreparedReport report;
    Session().resultsValid = true;
    {
        BusyPointer busy(GetPlatform());
        ShowProblem(CgtRegisterRules().PrepareReport(reg_, Session(), report));
    }
    // The rows without a code are gone and the rest sorted, in the register itself.
    grid_->Refresh();
    // The current row may now hold a different parcel, so its description is read again.
    ShowDescription(SSDG->CurrentRow());
    return report;
}

// Refreshes the grid after the report window and puts focus back in its current cell.
void frmCGTadd::BackToGrid() {
    grid_->Refresh();
    SSDG->FocusCell();
}

}  // namespace kaltor

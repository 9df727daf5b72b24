/*
 * Builds and runs the dialog for a variable or split-balance loan. The constructor resets the loan
 * case held in the context's case store, keeps a pointer to it and binds prepare_ and type_ to the
 * matching calculator, while rules_ picks the table rules for the same kind. BuildControls lays
 * out and wires the widgets. BuildGrid wraps the case's rows in a GridAdapter whose columns read
 * and write through rules_, and Load shows the case. Calculating, clearing, row edits and reports
 * change the case through rules_ or the calculator, then refresh the grid and totals.
 */
#include "variableloanwindow.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/plainbutton.h"
#include "frmvarrepay.h"
#include "loans/splitloan.h"
#include "shell/busypointer.h"
#include "shell/numbers.h"

namespace kaltor {

namespace {

// Right-aligned framed label that starts at 0, used for each interest total.
QLabel* MakeTotal(QWidget* parent, const char* name) {
    QLabel* label = MakeLabel(parent, name, QStringLiteral("0"));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(110);
    label->setFrameShape(QFrame::StyledPanel);
    return label;
}

// Column heading for a cell key. In the split loan the first balance and interest are headed "A".
// Any key not listed gets "Total Loan".
QString Caption(const std::string& key, bool split) {
    if (key == "date") return QStringLiteral("Date");
    if (key == "balance") return split ? QStringLiteral("Loan Balance A") : QStringLiteral("Loan Balance");
    if (key == "balanceB") return QStringLiteral("Loan Balance B");
    if (key == "rate") return QStringLiteral("Rate (%)");
    if (key == "interest") return split ? QStringLiteral("Interest A") : QStringLiteral("Interest");
    if (key == "interestB") return QStringLiteral("Interest B");
    return QStringLiteral("Total Loan");
}

}  // namespace

VariableLoanWindow::VariableLoanWindow(AppContext& context, bool split, QWidget* parent)
    : KaltorDialog(context, parent), rules_(split ? SplitLoanTableRules() : VariableLoanTableRules()) {
    // Each window keeps its own case; opening the window starts it afresh.
    if (split) {
        SplitLoanCase& loan = Cases().Get<SplitLoanCase>();
        // Replaces whatever case the store held with a new case from the session.
        loan = SplitLoanRules().NewCase(Session());
        loan_ = &loan;
        // The lambdas capture the case by reference, so they act on the same case that loan_
        // points to.
        prepare_ = [this, &loan](PreparedReport& report) {
            return SplitLoanRules().PrepareReport(loan, Session(), report);
        };
        type_ = [this, &loan](const std::string& key, const std::string& text) {
            SplitLoanRules().Type(loan, key, text, Session());
        };
    } else {
        VariableLoanCase& loan = Cases().Get<VariableLoanCase>();
        loan = VariableLoanRules().NewCase(Session());
        loan_ = &loan;
        prepare_ = [this, &loan](PreparedReport& report) {
            return VariableLoanRules().PrepareReport(loan, Session(), report);
        };
        type_ = [this, &loan](const std::string& key, const std::string& text) {
            VariableLoanRules().Type(loan, key, text, Session());
        };
    }
    // Order matters: BuildGrid needs SSDG1 from BuildControls, and Load needs grid_ from
    // BuildGrid.
    BuildControls();
    BuildGrid();
    Load();
}

// The adapter goes first: hiding the base dialog still commits an open edit.
VariableLoanWindow::~VariableLoanWindow() { grid_.reset(); }

void VariableLoanWindow::BuildControls() {
    const bool split = rules_.Split();
    auto* root = new QVBoxLayout(this);

    menuBar_ = new QMenuBar(this);
    const ReportMenu reports = AddReportMenu(menuBar_);
    mnuDisplay = reports.display;
    mnuPrint = reports.print;
    mnuTextFile = reports.textFile;
    mnuMode = reports.mode;
    root->setMenuBar(menuBar_);

    auto* descriptionRow = new QHBoxLayout;
    lbldesc = MakeLabel(this, "lbldesc", QStringLiteral("L&oan Description -"));
    txtdescr = new QLineEdit(this);
    txtdescr->setObjectName(QStringLiteral("txtdescr"));
    lbldesc->setBuddy(txtdescr);
    descriptionRow->addWidget(lbldesc);
    descriptionRow->addWidget(txtdescr, 1);
    root->addLayout(descriptionRow);

    auto* middle = new QHBoxLayout;
    f3dgrid = new QGroupBox(QStringLiteral("Input Data"), this);
    f3dgrid->setObjectName(QStringLiteral("f3dgrid"));
    auto* gridLayout = new QVBoxLayout(f3dgrid);
    SSDG1 = new DataGrid(f3dgrid);
    SSDG1->setObjectName(QStringLiteral("SSDG1"));
    SSDG1->setMinimumHeight(360);
    gridLayout->addWidget(SSDG1);
    middle->addWidget(f3dgrid, 1);

    auto* side = new QVBoxLayout;
    lnlim = new QGroupBox(QStringLiteral("Interest Method"), this);
    lnlim->setObjectName(QStringLiteral("lnlim"));
    auto* methodLayout = new QVBoxLayout(lnlim);
    o3dsimple = new QRadioButton(QStringLiteral("&Simple Interest"), lnlim);
    o3dsimple->setObjectName(QStringLiteral("o3dsimple"));
    o3dcompound = new QRadioButton(QStringLiteral("Co&mpound Interest"), lnlim);
    o3dcompound->setObjectName(QStringLiteral("o3dcompound"));
    methodLayout->addWidget(o3dsimple);
    methodLayout->addWidget(o3dcompound);
    side->addWidget(lnlim);
    c3drb = new QCheckBox(QStringLiteral("Repeat &Balance"), this);
    c3drb->setObjectName(QStringLiteral("c3drb"));
    c3dri = new QCheckBox(QStringLiteral("Repeat &Interest"), this);
    c3dri->setObjectName(QStringLiteral("c3dri"));
    side->addWidget(c3drb);
    side->addWidget(c3dri);
    cmdcalc = MakePlainButton(this, "cmdcalc", QStringLiteral("Calcul&ate"));
    // "I" belongs to Repeat Interest.
    cmdinsrow = MakePlainButton(this, "cmdinsrow", QStringLiteral("I&nsert Row"));
    cmddelRow = MakePlainButton(this, "cmddelRow", QStringLiteral("&Delete Row"));
    cmdClear = MakePlainButton(this, "cmdClear", QStringLiteral("C&lear"));
    cmdCancel = MakePlainButton(this, "cmdCancel", QStringLiteral("&Cancel"));
    side->addWidget(cmdcalc);
    side->addWidget(cmdinsrow);
    side->addWidget(cmddelRow);
    // Only the split loan gets Apportion Repayment. Otherwise cmdapport stays null, and the
    // connect below checks for that.
    if (split) {
        cmdapport = MakePlainButton(this, "cmdapport", QStringLiteral("A&pportion Repayment"));
        side->addWidget(cmdapport);
    }
    side->addWidget(cmdClear);
    side->addWidget(cmdCancel);
    side->addStretch(1);
    middle->addLayout(side);
    root->addLayout(middle, 1);

    f3dtotal = new QGroupBox(split ? QStringLiteral("Interest") : QStringLiteral("Total Interest"), this);
    f3dtotal->setObjectName(QStringLiteral("f3dtotal"));
    auto* totalLayout = new QGridLayout(f3dtotal);
    if (split) {
        // Each total under its own heading: the headings line up with the figures.
        lbltotalinta = MakeTotal(f3dtotal, "lbltotalinta");
        lbltotalintb = MakeTotal(f3dtotal, "lbltotalintb");
        const std::pair<const char*, const char*> headings[] = {
            {"lblheada", "A"}, {"lblheadb", "B"}, {"lblheadtotal", "TOTAL"}};
        int column = 0;
        for (const auto& [name, heading] : headings) {
            QLabel* label = MakeLabel(f3dtotal, name, QString::fromLatin1(heading));
            label->setAlignment(Qt::AlignCenter);
            totalLayout->addWidget(label, 0, column++);
        }
        totalLayout->addWidget(lbltotalinta, 1, 0);
        totalLayout->addWidget(lbltotalintb, 1, 1);
    }
    lbltotalint = MakeTotal(f3dtotal, "lbltotalint");
    // In the split layout the grand total sits in column 2 under TOTAL; otherwise it is the only
    // cell.
    totalLayout->addWidget(lbltotalint, split ? 1 : 0, split ? 2 : 0);
    auto* totalRow = new QHBoxLayout;
    totalRow->addWidget(f3dtotal);
    totalRow->addStretch(1);
    root->addLayout(totalRow);

    lblsht = MakeLabel(this, "lblsht",
                       QStringLiteral("Use ENTER KEY to move from field to field above to ensure values are accepted"));
    root->addWidget(lblsht);
    auto* printerRow = new QHBoxLayout;
    lblselprt = MakeLabel(this, "lblselprt", QStringLiteral("Currently Selected Printer"));
    lblprtname = MakeLabel(this, "lblprtname");
    printerRow->addWidget(lblselprt);
    printerRow->addWidget(lblprtname, 1);
    root->addLayout(printerRow);

    // Every change to the description text goes to the calculator's Type under the key
    // "description".
    connect(txtdescr, &QLineEdit::textChanged, this, [this](const QString& text) {
        type_("description", FromQt(text));
    });
    // Only the button being switched on acts, so one choice leads to one MethodChosen call, not
    // two.
    connect(o3dsimple, &QRadioButton::toggled, this, [this](bool on) {
        if (on) MethodChosen(InterestMethod::Simple);
    });
    connect(o3dcompound, &QRadioButton::toggled, this, [this](bool on) {
        if (on) MethodChosen(InterestMethod::Compound);
    });
    // Toggling a repeat box returns focus to the grid. The boxes are read only when a cell is
    // typed (see TypeCell).
    connect(c3drb, &QCheckBox::toggled, this, &VariableLoanWindow::BackToGrid);
    connect(c3dri, &QCheckBox::toggled, this, &VariableLoanWindow::BackToGrid);
    connect(cmdcalc, &QPushButton::clicked, this, &VariableLoanWindow::Calculate);
    connect(cmdClear, &QPushButton::clicked, this, &VariableLoanWindow::ClearTable);
    connect(cmdinsrow, &QPushButton::clicked, this, &VariableLoanWindow::InsertRow);
    connect(cmddelRow, &QPushButton::clicked, this, &VariableLoanWindow::DeleteRow);
    if (cmdapport) connect(cmdapport, &QPushButton::clicked, this, &VariableLoanWindow::ApportionRepayment);
    connect(cmdCancel, &QPushButton::clicked, this, &VariableLoanWindow::reject);
    // Each report target first runs PrepareReport, which updates the grid and totals before the
    // report is built.
    reportButtons_ = new ReportButtons(Context(), this, [this](ReportTarget target) { return PrepareReport(target); });
    reportButtons_->AttachActions(mnuDisplay, mnuPrint, mnuTextFile, mnuMode);

    BindField(txtdescr, VariableLoanRules().FieldOf("description"));
    SetEnterMove(txtdescr, SSDG1);
}

void VariableLoanWindow::BuildGrid() {
    std::vector<GridColumn<VariableLoanRow>> columns;
    // One column per cell spec of rules_. Each column shows rules_.CellText for its key and
    // commits through TypeCell.
    for (const FieldSpec& cell : rules_.Cells()) {
        const std::string key = cell.key;
        columns.push_back(
            FieldColumn<VariableLoanRow>(Caption(key, rules_.Split()), cell)
                .Shows([this, key](const VariableLoanRow& row, int) { return rules_.CellText(row, key, Session().dates); })
                .Commits([this, key](int row, const std::string& text, CellEntry entry) {
                    return TypeCell(row, key, text, entry);
                }));
    }
    // The adapter is bound directly to loan_->rows, so changes that rules_ makes to those rows
    // appear after grid_->Refresh.
    grid_ = std::make_unique<GridAdapter<VariableLoanRow>>(SSDG1, loan_->rows, std::move(columns), GetPlatform());
    grid_->OnProblem([this](const Problem& problem) { ShowProblem(problem); });
    // Escape in the grid closes the window the same way Cancel does.
    grid_->OnEscape([this] { reject(); });
}

void VariableLoanWindow::Load() {
    grid_->Refresh();
    SSDG1->SetCurrentCell(0, 0);
    RefreshPrinterLabel();
    // Setting the text fires textChanged, which passes the same description back through type_.
    txtdescr->setText(ToQt(loan_->description));
    (loan_->method == InterestMethod::Compound ? o3dcompound : o3dsimple)->setChecked(true);
    // Shows the case's stored totals without recalculating.
    ShowTotals();
}

CellOutcome VariableLoanWindow::TypeCell(int row, const std::string& key, const std::string& text, CellEntry entry) {
    // The repeat boxes are read at the moment each cell is typed, so toggling them affects only
    // later entries.
    const RepeatChoice repeat{c3drb->isChecked(), c3dri->isChecked()};
    return rules_.TypeCell(*loan_, row, key, text, entry, repeat, Session().dates);
}

void VariableLoanWindow::Calculate() {
    Outcome outcome;
    {
        // Scoped so the busy pointer ends before AfterCalculate can show a problem.
        BusyPointer busy(GetPlatform());
        outcome = rules_.Calculate(*loan_, Session().dates);
    }
    AfterCalculate(outcome);
}

void VariableLoanWindow::AfterCalculate(const Outcome& outcome) {
    ShowProblem(outcome);
    // A false outcome means no problem; only then are the totals updated. The grid refreshes
    // either way.
    if (!outcome) ShowTotals();
    grid_->Refresh();
    // The current cell moves to the row rules_ chooses after a calculation, in column 0.
    SSDG1->SetCurrentCell(rules_.EntryRowAfterCalculate(*loan_), 0);
    SSDG1->FocusCell();
}

void VariableLoanWindow::ShowTotals() {
    const VariableLoanTotals& totals = loan_->totals;
    // The A and B labels exist only in the split window, so each one is checked before use.
    if (lbltotalinta) lbltotalinta->setText(ToQt(PlainNumber(totals.interestA)));
    if (lbltotalintb) lbltotalintb->setText(ToQt(PlainNumber(totals.interestB)));
    lbltotalint->setText(ToQt(PlainNumber(totals.interest)));
}

void VariableLoanWindow::MethodChosen(InterestMethod method) {
    loan_->method = method;
    // A shown total is worked out again by the new method, over every row now in use.
    if (loan_->totals.interest > 0) Calculate();
}

void VariableLoanWindow::ClearTable() {
    // rules_ empties the case, then the grid and totals show the cleared state from the top-left
    // cell.
    rules_.Clear(*loan_);
    ShowTotals();
    grid_->Refresh();
    SSDG1->SetCurrentCell(0, 0);
    SSDG1->FocusCell();
}

void VariableLoanWindow::InsertRow() {
    // Acts at the current row. The grid refreshes afterwards because the rows it is bound to have
    // changed.
    rules_.InsertRow(*loan_, SSDG1->CurrentRow());
    grid_->Refresh();
    SSDG1->FocusCell();
}

void VariableLoanWindow::DeleteRow() {
    rules_.DeleteRow(*loan_, SSDG1->CurrentRow());
    grid_->Refresh();
    SSDG1->FocusCell();
}

void VariableLoanWindow::ApportionRepayment() {
    const int row = SSDG1->CurrentRow();
    // Row 0 or below does nothing; the dialog opens only from row 1 on.
    if (row <= 0) return;
    // The dialog is modal, so the refresh runs after it closes and shows any change it made to the
    // case.
    frmvarrepay(Context(), *loan_, row, this).exec();
    grid_->Refresh();
}

void VariableLoanWindow::BackToGrid() { SSDG1->FocusCell(); }

// The target is not used: every target prepares the report the same way.
std::optional<PreparedReport> VariableLoanWindow::PrepareReport(ReportTarget) {
    PreparedReport report;
    Outcome outcome;
    {
        BusyPointer busy(GetPlatform());
        // The calculator fills the report, and its outcome is handled like a calculation's in
        // AfterCalculate.
        outcome = prepare_(report);
    }
    AfterCalculate(outcome);
    // The report shows the table as it stands, also after a failed calculation.
    return report;
}

}  // namespace kaltor

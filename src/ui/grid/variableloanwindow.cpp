#include "variableloanwindow.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "frmvarrepay.h"
#include "loans/splitloan.h"
#include "shell/busypointer.h"
#include "shell/dates.h"
#include "shell/messages.h"
#include "shell/numbers.h"

namespace kaltor {

namespace {

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption = {}) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QLabel* MakeTotal(QWidget* parent, const char* name) {
    QLabel* label = MakeLabel(parent, name, QStringLiteral("0"));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(100);
    label->setFrameShape(QFrame::StyledPanel);
    return label;
}

}  // namespace

VariableLoanWindow::VariableLoanWindow(AppContext& context, bool split, QWidget* parent)
    : KaltorDialog(context, parent), split_(split) {
    if (split_) {
        columns_ = {{QStringLiteral("Date"), kVarDateColumn, CellKind::Date},
                    {QStringLiteral("Loan Balance A"), kSplitBalanceAColumn, CellKind::Balance},
                    {QStringLiteral("Loan Balance B"), kSplitBalanceBColumn, CellKind::Balance},
                    {QStringLiteral("Rate (%)"), kVarRateColumn, CellKind::Rate},
                    {QStringLiteral("Interest A"), kSplitInterestAColumn, CellKind::Calculated},
                    {QStringLiteral("Interest B"), kSplitInterestBColumn, CellKind::Calculated},
                    {QStringLiteral("Total Loan"), kSplitTotalLoanColumn, CellKind::Calculated}};
    } else {
        columns_ = {{QStringLiteral("Date"), kVarDateColumn, CellKind::Date},
                    {QStringLiteral("Loan Balance"), kVarBalanceColumn, CellKind::Balance},
                    {QStringLiteral("Rate (%)"), kVarRateColumn, CellKind::Rate},
                    {QStringLiteral("Interest"), kVarInterestColumn, CellKind::Calculated}};
    }
    BuildControls();
    Load();
}

VariableLoanWindow::~VariableLoanWindow() {
    // Hiding the base dialog still commits an open edit; this part of the window is gone by then.
    SSDG1->SetRowSupplier({});
    SSDG1->SetKeyHandler({});
    SSDG1->SetCommitHandler({});
    SSDG1->SetEnterHandler({});
}

GridTable& VariableLoanWindow::Table() { return Session().grid; }

int VariableLoanWindow::RowLimit() { return VariableLoanRowLimit(Session()); }

const VariableLoanWindow::GridColumn& VariableLoanWindow::ColumnAt(int gridColumn) const {
    return columns_[std::clamp<qsizetype>(gridColumn, 0, columns_.size() - 1)];
}

void VariableLoanWindow::BuildControls() {
    auto* root = new QVBoxLayout(this);

    menuBar_ = new QMenuBar(this);
    QMenu* reports = menuBar_->addMenu(QStringLiteral("&Reports"));
    reports->setObjectName(QStringLiteral("mnuReports"));
    mnuDisplay = reports->addAction(QStringLiteral("&Display"));
    mnuDisplay->setObjectName(QStringLiteral("mnuDisplay"));
    mnuPrint = reports->addAction(QStringLiteral("&Print"));
    mnuPrint->setObjectName(QStringLiteral("mnuPrint"));
    mnuTextFile = reports->addAction(QStringLiteral("&Text File"));
    mnuTextFile->setObjectName(QStringLiteral("mnuTextFile"));
    mnuMode = reports->addAction(QStringLiteral("&Mode"));
    mnuMode->setObjectName(QStringLiteral("mnuMode"));
    root->setMenuBar(menuBar_);

    auto* descriptionRow = new QHBoxLayout;
    lbldesc = MakeLabel(this, "lbldesc", QStringLiteral("Loan Description -"));
    txtdescr = new QLineEdit(this);
    txtdescr->setObjectName(QStringLiteral("txtdescr"));
    txtdescr->setMaxLength(60);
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
    SSDG1->setMinimumSize(split_ ? 760 : 520, 360);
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
    cmdcalc = MakeButton(this, "cmdcalc", QStringLiteral("Calcul&ate"));
    cmdinsrow = MakeButton(this, "cmdinsrow", QStringLiteral("&Insert Row"));
    cmddelRow = MakeButton(this, "cmddelRow", QStringLiteral("&Delete Row"));
    cmdClear = MakeButton(this, "cmdClear", QStringLiteral("C&lear"));
    cmdCancel = MakeButton(this, "cmdCancel", QStringLiteral("&Cancel"));
    side->addWidget(cmdcalc);
    side->addWidget(cmdinsrow);
    side->addWidget(cmddelRow);
    if (split_) {
        cmdapport = MakeButton(this, "cmdapport", QStringLiteral("Apportion Repayment"));
        side->addWidget(cmdapport);
    }
    side->addWidget(cmdClear);
    side->addWidget(cmdCancel);
    side->addStretch(1);
    middle->addLayout(side);
    root->addLayout(middle, 1);

    f3dtotal = new QGroupBox(split_ ? QStringLiteral("Interest       A                  B            TOTAL ")
                                    : QStringLiteral("Total Interest"),
                             this);
    f3dtotal->setObjectName(QStringLiteral("f3dtotal"));
    auto* totalLayout = new QHBoxLayout(f3dtotal);
    if (split_) {
        lbltotalinta = MakeTotal(f3dtotal, "lbltotalinta");
        lbltotalintb = MakeTotal(f3dtotal, "lbltotalintb");
        totalLayout->addWidget(lbltotalinta);
        totalLayout->addWidget(lbltotalintb);
    }
    lbltotalint = MakeTotal(f3dtotal, "lbltotalint");
    totalLayout->addWidget(lbltotalint);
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

    QStringList captions;
    QList<int> calculated;
    for (int c = 0; c < columns_.size(); ++c) {
        captions << columns_[c].caption;
        if (columns_[c].kind == CellKind::Calculated) calculated << c;
        if (columns_[c].kind != CellKind::Date) SSDG1->SetColumnAlignment(c, Qt::AlignRight);
    }
    SSDG1->SetColumns(captions);
    SSDG1->SetCalculatedColumns(calculated);
    SSDG1->SetRowSupplier([this](int row) { return RowTexts(row); });
    SSDG1->SetKeyHandler([this](QKeyEvent* key, int column) { return GridKey(key, column); });
    SSDG1->SetCommitHandler([this](int row, int column, const QString& text, DataGrid::CommitReason reason) {
        return CommitCell(row, column, text, reason);
    });
    SSDG1->SetEnterHandler([this](int row, int column) { EnterInCell(row, column); });

    connect(txtdescr, &QLineEdit::textChanged, this, [this](const QString& text) {
        description_ = FromQt(text);
        ComposeDescription();
    });
    connect(o3dsimple, &QRadioButton::toggled, this, [this](bool on) {
        if (on) MethodChosen(InterestMethod::Simple);
    });
    connect(o3dcompound, &QRadioButton::toggled, this, [this](bool on) {
        if (on) MethodChosen(InterestMethod::Compound);
    });
    connect(c3drb, &QCheckBox::toggled, this, &VariableLoanWindow::BackToGrid);
    connect(c3dri, &QCheckBox::toggled, this, &VariableLoanWindow::BackToGrid);
    connect(cmdcalc, &QPushButton::clicked, this, &VariableLoanWindow::Calculate);
    connect(cmdClear, &QPushButton::clicked, this, &VariableLoanWindow::ClearTable);
    connect(cmdinsrow, &QPushButton::clicked, this, &VariableLoanWindow::InsertRow);
    connect(cmddelRow, &QPushButton::clicked, this, &VariableLoanWindow::DeleteRow);
    if (cmdapport) connect(cmdapport, &QPushButton::clicked, this, &VariableLoanWindow::ApportionRepayment);
    connect(cmdCancel, &QPushButton::clicked, this, &VariableLoanWindow::reject);
    reportButtons_ = new ReportButtons(Context(), this, [this](ReportTarget target) {
        return ReportOfMode(Context(), PrepareReport(target));
    });
    reportButtons_->AttachActions(mnuDisplay, mnuPrint, mnuTextFile, mnuMode);

    SetKeyKind(txtdescr, KeyKind::Text);
    SetEnterMove(txtdescr, SSDG1);
}

void VariableLoanWindow::Load() {
    Table().Reset(VariableLoanTableRows(Session()), split_ ? kSplitLoanColumns : kVariableLoanColumns);
    SSDG1->SetRowCount(Table().Rows());
    SSDG1->SetCurrentCell(0, 0);
    RefreshPrinterLabel();
    o3dsimple->setChecked(true);
    ComposeDescription();
}

QStringList VariableLoanWindow::RowTexts(int row) {
    QStringList texts;
    for (const GridColumn& column : columns_) texts << ToQt(Table().At(row, column.tableColumn).Display());
    return texts;
}

bool VariableLoanWindow::GridKey(QKeyEvent* key, int gridColumn) {
    if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
        reject();
        return true;
    }
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) return false;
    switch (ColumnAt(gridColumn).kind) {
    case CellKind::Date: return RefuseGridKey(key, KeyKind::Date, GetPlatform());
    case CellKind::Balance:
    case CellKind::Rate: return RefuseGridKey(key, KeyKind::Decimal, GetPlatform());
    case CellKind::Calculated: break;
    }
    return false;
}

bool VariableLoanWindow::CommitCell(int row, int gridColumn, const QString& text, DataGrid::CommitReason reason) {
    const GridColumn& column = ColumnAt(gridColumn);
    const bool enter = reason == DataGrid::CommitReason::Enter;
    const std::string typed = FromQt(text);
    switch (column.kind) {
    case CellKind::Date:
        if (!enter && Trim(typed).empty()) {
            Table().Set(row, column.tableColumn, GridCell{});
            return true;
        }
        if (IsValidDate(typed, Session().dates)) {
            Table().Set(row, column.tableColumn, GridCell::OfText(NormaliseDate(typed, Session().dates)));
            return true;
        }
        if (enter) ValidationWarning(GetPlatform(), Session(), "Invalid Date");
        return false;
    case CellKind::Balance:
    case CellKind::Rate: {
        if (!enter && Trim(typed).empty()) {
            Table().Set(row, column.tableColumn, GridCell{});
            return true;
        }
        const QCheckBox* repeat = column.kind == CellKind::Balance ? c3drb : c3dri;
        if (enter && repeat->isChecked() && row > 0) {
            Table().Set(row, column.tableColumn, Table().At(row - 1, column.tableColumn));
        } else {
            Table().Set(row, column.tableColumn, GridCell::OfNumber(LeadingNumber(typed)));
        }
        return true;
    }
    case CellKind::Calculated: break;
    }
    return false;
}

void VariableLoanWindow::EnterInCell(int row, int gridColumn) {
    switch (ColumnAt(gridColumn).kind) {
    case CellKind::Date:
    case CellKind::Balance: SSDG1->MoveToNextColumn(); break;
    case CellKind::Rate:
        SSDG1->Refresh();
        SSDG1->SetCurrentCell(row < RowLimit() ? row + 1 : row, 0);
        break;
    case CellKind::Calculated: break;
    }
}

void VariableLoanWindow::Calculate() {
    rowCount_ = LastRowWithDate(Table(), RowLimit());
    RunCalculation();
}

void VariableLoanWindow::RunCalculation() {
    bool calculated = false;
    {
        BusyPointer busy(GetPlatform());
        calculated = split_ ? CalculateSplitLoan(Table(), rowCount_, method_, totals_, Session(), GetPlatform())
                            : CalculateVariableLoan(Table(), rowCount_, method_, totals_, Session(), GetPlatform());
    }
    if (calculated) ShowTotals();
    SSDG1->Refresh();
    const int next = HasDate(Table(), 0) && rowCount_ < RowLimit() ? rowCount_ + 1 : rowCount_;
    SSDG1->SetCurrentCell(next, 0);
    SSDG1->FocusCell();
}

void VariableLoanWindow::ShowTotals() {
    if (lbltotalinta) lbltotalinta->setText(ToQt(PlainNumber(totals_.interestA)));
    if (lbltotalintb) lbltotalintb->setText(ToQt(PlainNumber(totals_.interestB)));
    lbltotalint->setText(ToQt(PlainNumber(totals_.interest)));
}

void VariableLoanWindow::ComposeDescription() { Session().loanDescription = VariableLoanDescription(description_, method_); }

void VariableLoanWindow::MethodChosen(InterestMethod method) {
    method_ = method;
    // A shown total is worked out again by the new method, over every row now in use.
    if (totals_.interest > 0) Calculate();
    ComposeDescription();
}

void VariableLoanWindow::ClearTable() {
    ClearLoanTable(Table(), RowLimit());
    totals_ = {};
    ShowTotals();
    rowCount_ = 0;
    SSDG1->Refresh();
    SSDG1->SetCurrentCell(0, 0);
    SSDG1->FocusCell();
}

void VariableLoanWindow::InsertRow() {
    // The rows typed since the last Calculate count as in use too.
    rowCount_ = LastRowInUse(Table(), RowLimit());
    InsertLoanRow(Table(), rowCount_, SSDG1->CurrentRow(), RowLimit());
    SSDG1->Refresh();
    SSDG1->FocusCell();
}

void VariableLoanWindow::DeleteRow() {
    rowCount_ = LastRowInUse(Table(), RowLimit());
    DeleteLoanRow(Table(), rowCount_, SSDG1->CurrentRow());
    SSDG1->Refresh();
    SSDG1->FocusCell();
}

void VariableLoanWindow::ApportionRepayment() {
    const int row = SSDG1->CurrentRow();
    if (row <= 0) return;
    frmvarrepay(Context(), row, this).exec();
    SSDG1->Refresh();
}

void VariableLoanWindow::BackToGrid() { SSDG1->FocusCell(); }

bool VariableLoanWindow::PrepareReport(ReportTarget) {
    BusyPointer busy(GetPlatform());
    Session().report.reportMode = split_ ? kSplitLoanReportMode : kVariableLoanReportMode;
    Calculate();
    ComposeDescription();
    // The report shows the table as it stands, also after a failed calculation.
    return true;
}

}  // namespace kaltor

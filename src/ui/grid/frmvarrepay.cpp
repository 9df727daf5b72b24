/*
 * Shows a dialog that shares one repayment between loans A and B of row `row_` in the
 * split-balance loan. The date, amount and rate boxes write each change into repayment_ through
 * their fields' rules. Load clears that case and shows the opening balances of the row above.
 * Apportion hands the case to ApportionIntoRow and shows the shares and closing balances it
 * returns. The constructor must call BuildControls before Load, because Load fills the boxes and
 * labels that BuildControls creates.
 */
#include "frmvarrepay.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/formbuilder.h"
#include "base/plainbutton.h"
#include "shell/numbers.h"

namespace kaltor {

namespace {

// A read-only figure: a framed label, right-aligned and at least 110 pixels wide.
QLabel* MakeFigure(QWidget* parent, const char* name) {
    QLabel* label = MakeLabel(parent, name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(110);
    label->setFrameShape(QFrame::StyledPanel);
    return label;
}

// The box has only its name here; BuildControls binds it to its field.
QLineEdit* MakeBox(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

}  // namespace

frmvarrepay::frmvarrepay(AppContext& context, VariableLoanTable& loan, int row, QWidget* parent)
    : KaltorDialog(context, parent), loan_(loan), row_(row) {
    setObjectName(QStringLiteral("frmvarrepay"));
    setWindowTitle(QStringLiteral("Variable Loan Repayment Apportion"));
    BuildControls();
    // Each setText in Load that changes a box's text runs that box's textChanged connection, so
    // the case takes the default texts.
    Load();
}

const Field<RepaymentCase>& frmvarrepay::FieldOf(const char* key) const {
    const Field<RepaymentCase>* field = FindField(RepaymentFields(), key);
    // A key missing from the repayment field table throws while the dialog is being built.
    if (!field) throw std::logic_error(std::string("no repayment field ") + key);
    return *field;
}

void frmvarrepay::BuildControls() {
    auto* root = new QVBoxLayout(this);
    auto* inputs = new QGridLayout;
    lbldate = MakeLabel(this, "lbldate", QStringLiteral("&Date of Repayment"));
    txtdate = MakeBox(this, "txtdate");
    lblamt = MakeLabel(this, "lblamt", QStringLiteral("Repayment &Amount"));
    txtamt = MakeBox(this, "txtamt");
    lblint = MakeLabel(this, "lblint", QStringLiteral("&Interest"));
    txtint = MakeBox(this, "txtint");
    lbldate->setBuddy(txtdate);
    lblamt->setBuddy(txtamt);
    lblint->setBuddy(txtint);
    inputs->addWidget(lbldate, 0, 0);
    inputs->addWidget(txtdate, 0, 1);
    inputs->addWidget(lblamt, 1, 0);
    inputs->addWidget(txtamt, 1, 1);
    inputs->addWidget(lblint, 2, 0);
    inputs->addWidget(txtint, 2, 1);
    inputs->setColumnStretch(2, 1);
    root->addLayout(inputs);

    auto* figures = new QGridLayout;
    lblhead = MakeLabel(this, "lblhead", QStringLiteral("Loan A                        Loan B"));
    figures->addWidget(lblhead, 0, 1, 1, 2);
    lblloanabal = MakeFigure(this, "lblloanabal");
    lblloanbbal = MakeFigure(this, "lblloanbbal");
    lblaapc = MakeFigure(this, "lblaapc");
    lblbapc = MakeFigure(this, "lblbapc");
    lblaclose = MakeFigure(this, "lblaclose");
    lblbclose = MakeFigure(this, "lblbclose");
    figures->addWidget(MakeLabel(this, nullptr, QStringLiteral("Opening Balance")), 1, 0);
    figures->addWidget(lblloanabal, 1, 1);
    figures->addWidget(lblloanbbal, 1, 2);
    figures->addWidget(MakeLabel(this, nullptr, QStringLiteral("Repay Apportion")), 2, 0);
    figures->addWidget(lblaapc, 2, 1);
    figures->addWidget(lblbapc, 2, 2);
    figures->addWidget(MakeLabel(this, nullptr, QStringLiteral("Closing Balance")), 3, 0);
    figures->addWidget(lblaclose, 3, 1);
    figures->addWidget(lblbclose, 3, 2);
    root->addLayout(figures);

    auto* buttons = new QHBoxLayout;
    cmdapp = MakePlainButton(this, "cmdapp", QStringLiteral("A&pportion"));
    cmdCancel = MakePlainButton(this, "cmdCancel", QStringLiteral("&Exit"));
    buttons->addWidget(cmdapp);
    buttons->addWidget(cmdCancel);
    root->addLayout(buttons);
    lblh1 = MakeLabel(this, "lblh1",
                      QStringLiteral("The above closing balances will transfer to Variable Loan Calculator when you EXIT"));
    lblh1->setWordWrap(true);
    root->addWidget(lblh1);

    for (const auto& [box, key] : {std::pair{txtdate, "date"}, std::pair{txtamt, "amount"}, std::pair{txtint, "rate"}}) {
        const Field<RepaymentCase>& field = FieldOf(key);
        BindField(box, field);
        // Each edit is typed into repayment_ as it happens, so Apportion reads the case and never
        // the boxes.
        connect(box, &QLineEdit::textChanged, this,
                [this, &field](const QString& text) { TypeField(repayment_, field, FromQt(text)); });
    }
    connect(cmdapp, &QPushButton::clicked, this, &frmvarrepay::Apportion);
    connect(cmdCancel, &QPushButton::clicked, this, &frmvarrepay::reject);
    // The filter lets Enter on the Apportion button run Apportion (see eventFilter).
    cmdapp->installEventFilter(this);
    // A rate out of range takes the focus back, untold; Exit closes the window whatever it holds.
    auto* form = new FormBuilder(this, FormBuilder::Rules{});
    form->CheckOnLeave(txtint, [this] { return LeaveRepaymentRate(repayment_); });
    form->TellLeaveWith([](const Problem&) {});
    form->LeaveUnchecked(cmdCancel);
    // Enter moves from date to amount to rate and then to the Apportion button.
    SetEnterChain({txtdate, txtamt, txtint, cmdapp});
}

void frmvarrepay::Load() {
    // The case is reset before the defaults are typed in, so nothing from an earlier apportion
    // remains.
    repayment_ = RepaymentCase{};
    for (const auto& [box, key] : {std::pair{txtdate, "date"}, std::pair{txtamt, "amount"}, std::pair{txtint, "rate"}}) {
        box->setText(ToQt(FieldOf(key).defaultText));
    }
    // The opening balances as the grid shows them.
    const VariableLoanRow& before = GridRow(loan_.rows, row_ - 1);
    const LoanTableRules& rules = SplitLoanTableRules();
    lblloanabal->setText(ToQt(rules.CellText(before, "balance", Session().dates)));
    lblloanbbal->setText(ToQt(rules.CellText(before, "balanceB", Session().dates)));
    // The shares read 0 and the closing balances stay blank until an apportion succeeds.
    lblaapc->setText(QStringLiteral("0"));
    lblbapc->setText(QStringLiteral("0"));
    lblaclose->clear();
    lblbclose->clear();
}

void frmvarrepay::Apportion() {
    // A refused case stops here, and the figures keep what they showed before. On success
    // ApportionIntoRow has written row row_ and filled repayment_.apportioned.
    if (!ShowProblem(ApportionIntoRow(loan_, row_, repayment_, Session().dates))) return;
    const RepaymentApportion& shared = repayment_.apportioned;
    lblaapc->setText(ToQt(PlainNumber(shared.shareA)));
    lblbapc->setText(ToQt(PlainNumber(shared.shareB)));
    lblaclose->setText(ToQt(PlainNumber(shared.closingA)));
    lblbclose->setText(ToQt(PlainNumber(shared.closingB)));
}

bool frmvarrepay::eventFilter(QObject* watched, QEvent* event) {
    // The Enter chain ends on Apportion, which no default button may take over: Enter presses it.
    if (watched == cmdapp && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Apportion();
            // Returning true keeps the key press away from the button and the dialog.
            return true;
        }
    }
    // Any other event on any watched object goes to the base dialog's filter.
    return KaltorDialog::eventFilter(watched, event);
}

}  // namespace kaltor

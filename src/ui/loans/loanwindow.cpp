/*
 * Builds the shared form for the loan calculators, starts a new loan of kind_ in the context's
 * loan case, and keeps controls and loan in step. Each edit or choice goes through Typed to the
 * loan rules; ShowCase then re-shows the choices from the loan, and ApplyCalculateRule enables or
 * disables Calculate. loading_ stops the controls' own signals from typing back while Load fills
 * them. Calculate and PrepareReport run the rules under a busy pointer. The report path then asks
 * for report options in frmklrptsel1 and builds the report from the loan. Subclasses override
 * ShowCase to show their own controls.
 */
#include "loanwindow.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QWidget>

#include "base/paymentperiodoptions.h"
#include "base/plainbutton.h"
#include "frmklrptsel1.h"
#include "frmodet.h"
#include "loans/loansolver.h"
#include "shell/busypointer.h"
#include "typedlengthvalidator.h"

namespace kaltor {

namespace {

QRadioButton* MakeOption(QWidget* parent, const char* name, const QString& caption) {
    auto* option = new QRadioButton(caption, parent);
    option->setObjectName(QString::fromLatin1(name));
    return option;
}

// The widest total interest a loan of the boxes' figures can come to: a 20-digit
// figure with its sign.
const QString kWidestTotal = QStringLiteral("-99999999999999999999");

}  // namespace

// Load needs every control built, since ShowCase and ApplyCalculateRule use them. Called from this
// constructor, ShowCase runs the LoanWindow version, because the subclass is not yet constructed.
LoanWindow::LoanWindow(AppContext& context, LoanKind kind, const QString& caption, QWidget* parent)
    : KaltorDialog(context, parent), loan_(context.cases.Get<LoanCase>()), kind_(kind) {
    setWindowTitle(caption);
    BuildControls();
    Load();
}

// key is kept by pointer in the lambda, so callers pass string literals.
QLineEdit* LoanWindow::FieldEdit(const char* name, const char* key) {
    auto* box = new QLineEdit(this);
    box->setObjectName(QString::fromLatin1(name));
    BindField(box, rules_.FieldOf(key));
    // setText from the program, as in ShowField, also raises textChanged, so a shown result is
    // typed back into the loan.
    connect(box, &QLineEdit::textChanged, this, [this, key](const QString& text) { Typed(key, text); });
    return box;
}

// The length BindField set moves into the validator, and the box itself gets Qt's default limit of
// 32767. If BindField set 12, typing stops at 12 characters while a longer solved figure still
// shows in full.
QLineEdit* LoanWindow::UnknownEdit(const char* name, const char* key) {
    QLineEdit* box = FieldEdit(name, key);
    // A length limit that also cut what the program writes would cut a solved figure.
    const int width = box->maxLength();
    box->setMaxLength(32767);
    box->setValidator(new TypedLengthValidator(width, box));
    return box;
}

void LoanWindow::BindChoice(QButtonGroup* group, const char* key) {
    // Only the newly checked button types, so switching between two options types once. The button
    // id is the value typed.
    connect(group, &QButtonGroup::idToggled, this, [this, key](int id, bool checked) {
        if (checked) Typed(key, QString::number(id));
    });
}

void LoanWindow::BuildControls() {
    // The form keeps its own size, centred, when the window is made larger.
    auto* form = new QWidget(this);
    form->setObjectName(QStringLiteral("form"));
    auto* outer = new QGridLayout(this);
    outer->addWidget(form, 0, 0, Qt::AlignCenter);
    auto* root = new QVBoxLayout(form);
    root->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    leftColumn_ = new QVBoxLayout;
    rightColumn_ = new QVBoxLayout;
    extrasRow_ = new QHBoxLayout;
    // The left and right columns share the width 3 to 2.
    top->addLayout(leftColumn_, 3);
    top->addLayout(rightColumn_, 2);
    root->addLayout(top);
    root->addLayout(extrasRow_);

    auto* nameRow = new QHBoxLayout;
    lblCname = new QLabel(QStringLiteral("Client Name"), this);
    lblCname->setObjectName(QStringLiteral("lblCname"));
    txtCname = FieldEdit("txtCname", "clientName");
    lblCname->setBuddy(txtCname);
    nameRow->addWidget(lblCname);
    nameRow->addWidget(txtCname, 1);
    leftColumn_->addLayout(nameRow);

    amountsGrid_ = new QGridLayout;
    leftColumn_->addLayout(amountsGrid_);
    unknownGroup_ = new QButtonGroup(this);
    optPrincipal = MakeOption(this, "optPrincipal", QStringLiteral("Principa&l $"));
    txtPrincipal = UnknownEdit("txtPrincipal", "principal");
    AddUnknownRow(optPrincipal, txtPrincipal, UnknownItem::Principal);
    optInterest = MakeOption(this, "optInterest", QStringLiteral("&Interest %"));
    txtInterest = UnknownEdit("txtInterest", "annualRate");
    AddUnknownRow(optInterest, txtInterest, UnknownItem::Rate);
    optPayment = MakeOption(this, "optPayment", QStringLiteral("Number of Paymen&ts"));
    txtNumber = UnknownEdit("txtNumber", "paymentCount");
    AddUnknownRow(optPayment, txtNumber, UnknownItem::Count);
    optInstal = MakeOption(this, "optInstal", QStringLiteral("I&nstalment Amount $"));
    txtPayment = UnknownEdit("txtPayment", "instalment");
    AddUnknownRow(optInstal, txtPayment, UnknownItem::Instalment);

    lblselect = new QLabel(
        QStringLiteral("Select unknown item to calculate by clicking appropriate Button above"), this);
    lblselect->setObjectName(QStringLiteral("lblselect"));
    lblselect->setWordWrap(true);
    leftColumn_->addWidget(lblselect);
    leftColumn_->addStretch(1);

    frmInttyp = new QGroupBox(QStringLiteral("Interest Type"), this);
    frmInttyp->setObjectName(QStringLiteral("frmInttyp"));
    auto* typeLayout = new QVBoxLayout(frmInttyp);
    optAct = MakeOption(frmInttyp, "optAct", QStringLiteral("&Actuarial"));
    optR78 = MakeOption(frmInttyp, "optR78", QStringLiteral("&Rule 78"));
    typeLayout->addWidget(optAct);
    typeLayout->addWidget(optR78);
    rightColumn_->addWidget(frmInttyp);

    frmPmtper = new QGroupBox(QStringLiteral("Payment Period"), this);
    frmPmtper->setObjectName(QStringLiteral("frmPmtper"));
    auto* periodLayout = new QGridLayout(frmPmtper);
    periodGroup_ = new QButtonGroup(this);
    int index = 0;
    for (QRadioButton* option : MakePaymentPeriodOptions(frmPmtper, periodGroup_, true)) {
        // Options fill columns of four, so the sixth option (index 5) goes to row 1, column 1.
        periodLayout->addWidget(option, index % 4, index / 4);
        ++index;
    }
    // Each control its own access key: Fortnightly gives way to File, and Display and
    // Mode to Daily and Monthly.
    findChild<QRadioButton*>(QStringLiteral("optFortnite"))->setText(QStringLiteral("Fortni&ghtly"));
    rightColumn_->addWidget(frmPmtper);
    rightColumn_->addStretch(1);

    auto* buttons = new QHBoxLayout;
    cmdod = MakePlainButton(this, "cmdod", QStringLiteral("&Other Details"));
    cmdCalc = MakePlainButton(this, "cmdCalc", QStringLiteral("Calc&ulate"));
    f3dtotint = new QGroupBox(QStringLiteral("Total Interest"), this);
    f3dtotint->setObjectName(QStringLiteral("f3dtotint"));
    auto* totalLayout = new QVBoxLayout(f3dtotint);
    lbltotint = new QLabel(f3dtotint);
    lbltotint->setObjectName(QStringLiteral("lbltotint"));
    lbltotint->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbltotint->setMinimumWidth(lbltotint->fontMetrics().horizontalAdvance(kWidestTotal) + 2 * lbltotint->margin() + 4);
    totalLayout->addWidget(lbltotint);
    cmdmode = MakePlainButton(this, "cmdmode", QStringLiteral("Mod&e"));
    cmdDisplay = MakePlainButton(this, "cmdDisplay", QStringLiteral("Di&splay"));
    cmdPrint = MakePlainButton(this, "cmdPrint", QStringLiteral("&Print"));
    cmdtext = MakePlainButton(this, "cmdtext", QStringLiteral("&File"));
    cmdCancel = MakePlainButton(this, "cmdCancel", QStringLiteral("&Cancel"));
    for (QWidget* w : std::initializer_list<QWidget*>{cmdod, cmdCalc, f3dtotint, cmdmode, cmdDisplay, cmdPrint,
                                                      cmdtext, cmdCancel}) {
        buttons->addWidget(w);
    }
    root->addLayout(buttons);

    auto* printerRow = new QHBoxLayout;
    lblselprt = new QLabel(QStringLiteral("Currently Selected Printer"), this);
    lblselprt->setObjectName(QStringLiteral("lblselprt"));
    lblprtname = new QLabel(this);
    lblprtname->setObjectName(QStringLiteral("lblprtname"));
    printerRow->addWidget(lblselprt);
    printerRow->addWidget(lblprtname, 1);
    root->addLayout(printerRow);

    // Bound only after every button is in its group, so building the groups types nothing.
    BindChoice(unknownGroup_, "unknown");
    BindChoice(periodGroup_, "paymentsPerYear");
    // One handler serves both interest types: checking Actuarial unchecks Rule 78 and types N.
    connect(optR78, &QRadioButton::toggled, this, [this](bool on) { Typed("ruleOf78", on ? "Y" : "N"); });

    connect(cmdod, &QPushButton::clicked, this, &LoanWindow::OpenOtherDetails);
    connect(cmdCalc, &QPushButton::clicked, this, &LoanWindow::Calculate);
    connect(cmdCancel, &QPushButton::clicked, this, &LoanWindow::reject);
    // The target is ignored, so display, print and file all go through the same preparation.
    reportButtons_ = new ReportButtons(Context(), this, [this](ReportTarget) { return PrepareReport(); });
    reportButtons_->Attach(cmdDisplay, cmdPrint, cmdtext, cmdmode);

    SetEnterChain({txtCname, txtPrincipal, txtInterest, txtNumber, txtPayment, cmdCalc});
}

void LoanWindow::AddUnknownRow(QRadioButton* option, QLineEdit* box, UnknownItem unknown) {
    // The button id is the UnknownItem value, so ShowCase can find the button again from
    // loan_.unknown.
    unknownGroup_->addButton(option, static_cast<int>(unknown));
    amountsGrid_->addWidget(option, nextAmountRow_, 0);
    amountsGrid_->addWidget(box, nextAmountRow_, 1);
    ++nextAmountRow_;
}

void LoanWindow::Load() {
    loading_ = true;
    // Whatever loan the context held is replaced by a new one of this window's kind.
    loan_ = rules_.NewLoan(kind_, Session());
    ShowCase();
    loading_ = false;
    // Run after loading_ is cleared, once every control shows the new loan.
    ApplyCalculateRule();
    RefreshPrinterLabel();
}

void LoanWindow::Typed(const std::string& key, const QString& text) {
    // Signals raised while Load fills the controls would otherwise type the half-shown form back
    // into the loan.
    if (loading_) return;
    rules_.Type(loan_, key, FromQt(text), Session());
    // The rules may change other fields as they take a value, so the choices are shown again after
    // each one.
    ShowCase();
    ApplyCalculateRule();
}

void LoanWindow::ShowCase() {
    // A value with no matching button checks nothing and leaves the earlier choice shown.
    if (QAbstractButton* unknown = unknownGroup_->button(static_cast<int>(loan_.unknown))) unknown->setChecked(true);
    (loan_.ruleOf78 ? optR78 : optAct)->setChecked(true);
    if (QAbstractButton* period = periodGroup_->button(loan_.paymentsPerYear)) period->setChecked(true);
}

void LoanWindow::ShowField(const std::string& key) {
    // Only a line edit is refreshed; any other control bound to the key is left alone.
    if (auto* box = qobject_cast<QLineEdit*>(FieldBox(key))) box->setText(ToQt(rules_.FieldOf(key).get(loan_)));
}

// Calculate is offered only when CalculateRule finds nothing against the loan; PrepareReport
// applies the same test.
void LoanWindow::ApplyCalculateRule() { cmdCalc->setEnabled(!rules_.CalculateRule(loan_)); }

void LoanWindow::ShowTotalInterest() {
    // With no total in the loan the label is cleared rather than showing an old figure.
    lbltotint->setText(loan_.totalInterest ? ToQt(FieldNumberText(*loan_.totalInterest)) : QString());
}

void LoanWindow::Calculate() {
    Outcome outcome;
    {
        // The busy pointer ends with the scope, before ShowProblem shows any message.
        const BusyPointer busy(GetPlatform());
        outcome = rules_.Calculate(loan_, Session());
    }
    ShowProblem(outcome);
    // After an error the figures and results shown before stand; without a solution the
    // unknown's box shows 0 and no total is shown.
    if (!outcome || outcome->kind == ProblemKind::NoSolution) {
        ShowField(UnknownKey(loan_.unknown));
        ShowTotalInterest();
    }
    // Focus goes to Display after every calculation, whatever its outcome.
    cmdDisplay->setFocus();
}

std::optional<PreparedReport> LoanWindow::PrepareReport() {
    // Nothing happens while Calculate is not offered.
    if (rules_.CalculateRule(loan_)) return std::nullopt;
    PreparedReport report;
    Outcome outcome;
    {
        const BusyPointer busy(GetPlatform());
        outcome = rules_.PrepareReport(loan_, Session(), report);
    }
    // A problem stops the report here, before report options are asked for.
    if (!ShowProblem(outcome)) return std::nullopt;
    // Cancelling the options dialog stops the report, but options it already typed stay in the
    // loan.
    if (!frmklrptsel1::Choose(Context(), this)) return std::nullopt;
    // The report prints the options just chosen.
    return rules_.Report(loan_);
}

void LoanWindow::OpenOtherDetails() {
    // The dialog writes into the loan as its text changes, so its result is not needed here.
    frmodet details(Context(), this);
    details.exec();
}

bool LoanWindow::eventFilter(QObject* watched, QEvent* event) {
    if (PressedByEnter(this, watched, event)) return true;
    return KaltorDialog::eventFilter(watched, event);
}

}  // namespace kaltor

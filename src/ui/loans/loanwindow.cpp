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

#include "frmklrptsel1.h"
#include "frmodet.h"
#include "typedlengthvalidator.h"
#include "base/paymentperiodoptions.h"
#include "loans/loancase.h"
#include "loans/loansolver.h"
#include "shell/busypointer.h"
#include "shell/numbers.h"

namespace kaltor {

namespace {

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QLineEdit* MakeBox(QWidget* parent, const char* name, int maxLength) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setMaxLength(maxLength);
    return box;
}

QRadioButton* MakeOption(QWidget* parent, const char* name, const QString& caption) {
    auto* option = new QRadioButton(caption, parent);
    option->setObjectName(QString::fromLatin1(name));
    return option;
}

}  // namespace

QLineEdit* MakeUnknownBox(QWidget* parent, const char* name, int maxLength) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setValidator(new TypedLengthValidator(maxLength, box));
    return box;
}

LoanWindow::LoanWindow(AppContext& context, short loanKind, const QString& caption, const QString& calcCaption,
                       QWidget* parent)
    : KaltorDialog(context, parent), loanKind_(loanKind) {
    setWindowTitle(caption);
    BuildControls(calcCaption);
    Load();
}

LoanCase& LoanWindow::Loan() { return Session().loan; }

void LoanWindow::BuildControls(const QString& calcCaption) {
    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    leftColumn_ = new QVBoxLayout;
    rightColumn_ = new QVBoxLayout;
    extrasRow_ = new QHBoxLayout;
    top->addLayout(leftColumn_, 3);
    top->addLayout(rightColumn_, 2);
    root->addLayout(top);
    root->addLayout(extrasRow_);

    auto* nameRow = new QHBoxLayout;
    lblCname = new QLabel(tr("Client Name"), this);
    lblCname->setObjectName(QStringLiteral("lblCname"));
    txtCname = MakeBox(this, "txtCname", 60);
    lblCname->setBuddy(txtCname);
    nameRow->addWidget(lblCname);
    nameRow->addWidget(txtCname, 1);
    leftColumn_->addLayout(nameRow);

    amountsGrid_ = new QGridLayout;
    leftColumn_->addLayout(amountsGrid_);
    unknownGroup_ = new QButtonGroup(this);
    optPrincipal = MakeOption(this, "optPrincipal", QStringLiteral("Principa&l  $"));
    txtPrincipal = MakeUnknownBox(this, "txtPrincipal", 15);
    AddUnknownRow(optPrincipal, txtPrincipal, kUnknownPrincipal);
    optInterest = MakeOption(this, "optInterest", QStringLiteral("&Interest %"));
    txtInterest = MakeUnknownBox(this, "txtInterest", 6);
    AddUnknownRow(optInterest, txtInterest, kUnknownRate);
    optPayment = MakeOption(this, "optPayment", QStringLiteral("Number of Paymen&ts"));
    txtNumber = MakeUnknownBox(this, "txtNumber", 4);
    AddUnknownRow(optPayment, txtNumber, kUnknownCount);
    optInstal = MakeOption(this, "optInstal", QStringLiteral("I&nstalment Amount $"));
    txtPayment = MakeUnknownBox(this, "txtPayment", 15);
    AddUnknownRow(optInstal, txtPayment, kUnknownInstalment);

    lblselect = new QLabel(
        QStringLiteral("Select unknown item to calculate by clicking appropriate Button above"), this);
    lblselect->setObjectName(QStringLiteral("lblselect"));
    lblselect->setWordWrap(true);
    leftColumn_->addWidget(lblselect);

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
    auto* periodGroup = new QButtonGroup(this);
    int index = 0;
    for (QRadioButton* option : MakePaymentPeriodOptions(frmPmtper, periodGroup, true)) {
        periodLayout->addWidget(option, index % 4, index / 4);
        ++index;
    }
    rightColumn_->addWidget(frmPmtper);
    rightColumn_->addStretch(1);

    auto* buttons = new QHBoxLayout;
    cmdod = MakeButton(this, "cmdod", QStringLiteral("&Other Details"));
    cmdCalc = MakeButton(this, "cmdCalc", calcCaption);
    f3dtotint = new QGroupBox(QStringLiteral("Total Interest"), this);
    f3dtotint->setObjectName(QStringLiteral("f3dtotint"));
    auto* totalLayout = new QVBoxLayout(f3dtotint);
    lbltotint = new QLabel(f3dtotint);
    lbltotint->setObjectName(QStringLiteral("lbltotint"));
    lbltotint->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbltotint->setMinimumWidth(110);
    totalLayout->addWidget(lbltotint);
    cmdmode = MakeButton(this, "cmdmode", QStringLiteral("&Mode"));
    cmdDisplay = MakeButton(this, "cmdDisplay", QStringLiteral("&Display"));
    cmdPrint = MakeButton(this, "cmdPrint", QStringLiteral("&Print"));
    cmdtext = MakeButton(this, "cmdtext", QStringLiteral("&File"));
    cmdCancel = MakeButton(this, "cmdCancel", QStringLiteral("&Cancel"));
    buttons->addWidget(cmdod);
    buttons->addWidget(cmdCalc);
    buttons->addWidget(f3dtotint);
    buttons->addWidget(cmdmode);
    buttons->addWidget(cmdDisplay);
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdtext);
    buttons->addWidget(cmdCancel);
    root->addLayout(buttons);

    auto* printerRow = new QHBoxLayout;
    lblselprt = new QLabel(QStringLiteral("Currently Selected Printer"), this);
    lblselprt->setObjectName(QStringLiteral("lblselprt"));
    lblprtname = new QLabel(this);
    lblprtname->setObjectName(QStringLiteral("lblprtname"));
    printerRow->addWidget(lblselprt);
    printerRow->addWidget(lblprtname, 1);
    root->addLayout(printerRow);

    connect(unknownGroup_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (!checked) return;
        Loan().unknown = static_cast<short>(id);
        UnknownChosen(static_cast<short>(id));
        ApplyCalculateRule();
    });
    connect(optAct, &QRadioButton::toggled, this, [this](bool on) { Loan().ruleOf78 = on ? "N" : "Y"; });
    connect(periodGroup, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked) Loan().paymentsPerYear = static_cast<short>(id);
    });
    connect(txtCname, &QLineEdit::textChanged, this,
            [this](const QString& text) { Loan().clientName = FromQt(text); });
    connect(txtPrincipal, &QLineEdit::textChanged, this,
            [this](const QString& text) { AmountTyped(Loan().principal, text, 0.01); });
    connect(txtInterest, &QLineEdit::textChanged, this,
            [this](const QString& text) { AmountTyped(Loan().annualRate, text, 0.001); });
    connect(txtNumber, &QLineEdit::textChanged, this, [this](const QString& text) {
        Loan().paymentCount = ToInt16(LeadingNumber(FromQt(text)));
        ApplyCalculateRule();
    });
    connect(txtPayment, &QLineEdit::textChanged, this,
            [this](const QString& text) { AmountTyped(Loan().instalment, text, 0.01); });

    connect(cmdod, &QPushButton::clicked, this, &LoanWindow::OpenOtherDetails);
    connect(cmdCalc, &QPushButton::clicked, this, &LoanWindow::Calculate);
    connect(cmdCancel, &QPushButton::clicked, this, &LoanWindow::reject);
    reportButtons_ = new ReportButtons(Context(), this, [this](ReportTarget target) {
        return ReportOfMode(Context(), PrepareReport(target));
    });
    reportButtons_->Attach(cmdDisplay, cmdPrint, cmdtext, cmdmode);

    SetKeyKind(txtCname, KeyKind::Text);
    SetKeyKind(txtPrincipal, KeyKind::Decimal);
    SetKeyKind(txtInterest, KeyKind::Decimal);
    SetKeyKind(txtNumber, KeyKind::Whole);
    SetKeyKind(txtPayment, KeyKind::Decimal);
    SetEnterChain({txtCname, txtPrincipal, txtInterest, txtNumber, txtPayment, cmdCalc});
}

void LoanWindow::AddUnknownRow(QRadioButton* option, QLineEdit* box, short unknown) {
    unknownGroup_->addButton(option, unknown);
    amountsGrid_->addWidget(option, nextAmountRow_, 0);
    amountsGrid_->addWidget(box, nextAmountRow_, 1);
    ++nextAmountRow_;
}

void LoanWindow::Load() {
    LoanCase& loan = Loan();
    loan.loanKind = loanKind_;
    loan.gstMethod = 1;
    loan.clientName.clear();
    loan.principal = 0;
    loan.annualRate = 0;
    loan.paymentCount = 0;
    loan.instalment = 0;
    loan.ruleOf78 = "N";
    loan.paymentsPerYear = 12;
    loan.unknown = kUnknownInstalment;
    loan.assetAcquired.clear();
    loan.dateOfAcquisition.clear();
    loan.lender.clear();
    loan.contractNumber.clear();

    optInstal->setChecked(true);
    optAct->setChecked(true);
    findChild<QRadioButton*>(QStringLiteral("optMth"))->setChecked(true);
    cmdCalc->setEnabled(false);
    RefreshPrinterLabel();
}

void LoanWindow::AmountTyped(double& field, const QString& text, double step) {
    field = LeadingNumber(FromQt(text));
    ApplyCalculateRule();
    RoundToStep(field, step, 0);
}

void LoanWindow::ApplyCalculateRule() { cmdCalc->setEnabled(LoanCanCalculate(Loan())); }

QLineEdit* LoanWindow::UnknownBox(short unknown) const {
    switch (unknown) {
    case kUnknownPrincipal: return txtPrincipal;
    case kUnknownRate: return txtInterest;
    case kUnknownCount: return txtNumber;
    case kUnknownInstalment: return txtPayment;
    default: return nullptr;
    }
}

double LoanWindow::UnknownValue(short unknown) {
    const LoanCase& loan = Loan();
    switch (unknown) {
    case kUnknownPrincipal: return loan.principal;
    case kUnknownRate: return loan.annualRate;
    case kUnknownCount: return loan.paymentCount;
    case kUnknownInstalment: return loan.instalment;
    case kUnknownResidual: return loan.residual;
    default: return 0;
    }
}

void LoanWindow::UnknownChosen(short) {}

void LoanWindow::BeforeSolve() {
    Loan().residual = 0;
    Loan().advanceCount = 0;
}

void LoanWindow::Solve() {
    BeforeSolve();
    BusyPointer busy(GetPlatform());
    LoanSolver(Session(), GetPlatform(), loanKind_, Loan().unknown);
}

void LoanWindow::Calculate() {
    Solve();
    const short unknown = Loan().unknown;
    if (QLineEdit* box = UnknownBox(unknown)) box->setText(ToQt(PlainNumber(UnknownValue(unknown))));
    lbltotint->setText(ToQt(PlainNumber(ShownLoanTotalInterest(Loan()))));
    cmdDisplay->setFocus();
}

bool LoanWindow::PrepareReport(ReportTarget) {
    if (!cmdCalc->isEnabled()) return false;
    Session().report.reportMode = 1;
    Solve();
    if (Loan().noSolution != 0) {
        Loan().noSolution = 0;
        return false;
    }
    return frmklrptsel1::Choose(Context(), this);
}

void LoanWindow::OpenOtherDetails() {
    frmodet details(Context(), this);
    details.exec();
}

}  // namespace kaltor

#include "frmklca.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "accrualprint.h"
#include "base/paymentperiodoptions.h"
#include "calcform.h"
#include "loans/compoundaccrual.h"
#include "print/printwindows.h"
#include "print/qtprintdevice.h"
#include "shell/busypointer.h"
#include "shell/messages.h"
#include "shell/numbers.h"
#include "shell/startup.h"

namespace kaltor {

frmklca::frmklca(AppContext& context, QWidget* parent) : KaltorDialog(context, parent) {
    setObjectName(QStringLiteral("frmklca"));
    setWindowTitle(QStringLiteral("Compound Accrual of Loan"));
    BuildControls();
    Load();
}

CompoundAccrualCase& frmklca::Accrual() { return Session().compoundAccrual; }

void frmklca::BuildControls() {
    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    root->addLayout(top);
    auto* grid = new QGridLayout;
    top->addLayout(grid, 3);
    txtCname = AddBox(grid, 0, this, "txtCname", QStringLiteral("Client Name"), 60);
    txtPrincipal = AddBox(grid, 1, this, "txtPrincipal", QStringLiteral("Principal"), 15);
    txtInterest = AddBox(grid, 2, this, "txtInterest", QStringLiteral("Interest"), 6);
    txtNumber = AddBox(grid, 3, this, "txtNumber", QStringLiteral("Number of Payments"), 4);

    frmPmtper = new QGroupBox(this);
    frmPmtper->setObjectName(QStringLiteral("frmPmtper"));
    auto* periods = new QVBoxLayout(frmPmtper);
    auto* periodGroup = new QButtonGroup(this);
    for (QRadioButton* option : MakePaymentPeriodOptions(frmPmtper, periodGroup, false)) periods->addWidget(option);
    top->addWidget(frmPmtper, 1);

    auto* results = new QGridLayout;
    results->addWidget(new QLabel(QStringLiteral("Amount"), this), 0, 0);
    lblamount = MakeResultLabel(this, "lblamount");
    results->addWidget(lblamount, 1, 0);
    results->addWidget(new QLabel(QStringLiteral("Total Interest"), this), 0, 1);
    lbltotint = MakeResultLabel(this, "lbltotint");
    results->addWidget(lbltotint, 1, 1);
    root->addLayout(results);

    auto* buttons = new QHBoxLayout;
    cmdcalc = MakeButton(this, "cmdcalc", QStringLiteral("Ca&lculate"));
    cmdmode = MakeButton(this, "cmdmode", QStringLiteral("&Mode"));
    cmdprint = MakeButton(this, "cmdprint", QStringLiteral("&Print"));
    cmdcancel = MakeButton(this, "cmdcancel", QStringLiteral("&Cancel"));
    for (QPushButton* b : {cmdcalc, cmdmode, cmdprint, cmdcancel}) buttons->addWidget(b);
    root->addLayout(buttons);
    AddPrinterRow(root, this);

    connect(periodGroup, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked) Accrual().paymentsPerYear = static_cast<short>(id);
    });
    connect(txtCname, &QLineEdit::textChanged, this, [this](const QString& t) { Accrual().clientName = FromQt(t); });
    const auto number = [this](QLineEdit* box, double CompoundAccrualCase::*field) {
        connect(box, &QLineEdit::textChanged, this,
                [this, field](const QString& t) { Accrual().*field = LeadingNumber(FromQt(t)); });
    };
    number(txtPrincipal, &CompoundAccrualCase::principal);
    number(txtInterest, &CompoundAccrualCase::annualRate);
    number(txtNumber, &CompoundAccrualCase::periods);
    connect(cmdcalc, &QPushButton::clicked, this, &frmklca::Calculate);
    connect(cmdprint, &QPushButton::clicked, this, &frmklca::PrintSummary);
    connect(cmdmode, &QPushButton::clicked, this, [this] {
        OpenPrinterModeWindow(Context(), this);
        RefreshPrinterLabel();
    });
    connect(cmdcancel, &QPushButton::clicked, this, &frmklca::reject);

    SetKeyKind(txtCname, KeyKind::Text);
    for (QLineEdit* box : {txtPrincipal, txtInterest, txtNumber}) SetKeyKind(box, KeyKind::Decimal);
    SetEnterChain({txtCname, txtPrincipal, txtInterest, txtNumber, cmdcalc});
}

void frmklca::Load() {
    Accrual() = CompoundAccrualCase{};
    findChild<QRadioButton*>(QStringLiteral("optMth"))->setChecked(true);
    RefreshPrinterLabel();
}

void frmklca::Calculate() {
    if (auto problem = CalculateCompoundAccrual(Accrual())) {
        ValidationWarning(GetPlatform(), Session(), problem->message);
        (problem->box == CompoundAccrualBox::Interest ? txtInterest : txtNumber)->setFocus(Qt::OtherFocusReason);
        return;
    }
    lblamount->setText(ToQt(PlainNumber(Accrual().amount)));
    lbltotint->setText(ToQt(PlainNumber(Accrual().totalInterest)));
}

void frmklca::PrintSummary() {
    Platform& platform = GetPlatform();
    const BusyPointer busy(platform);
    std::unique_ptr<QtPrintDevice> device =
        deviceFactory_ ? deviceFactory_()
                       : std::make_unique<QtPrintDevice>(ToQt(PrinterForReports(Session(), platform)),
                                                          QStringLiteral("Compound Accrual of Loan"), this);
    if (device) PrintCompoundAccrualSummary(Session(), platform, *device);
}

}  // namespace kaltor

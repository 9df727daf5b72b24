/*
 * Builds the Compound Accrual window. Boxes and period options write straight into the context's
 * case through the rules, but results change only when Calculate runs. Print sends a summary
 * either to the device the factory makes or, when there is none, through PrintSummaryOut with the
 * same lines. While Load resets the case, loading_ keeps the handlers from typing.
 */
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
#include "print/printoutput.h"
#include "print/printwindows.h"
#include "print/qtprintdevice.h"
#include "shell/busypointer.h"
#include "shell/numbers.h"
#include "shell/startup.h"

namespace kaltor {

frmklca::frmklca(AppContext& context, QWidget* parent)
    : KaltorDialog(context, parent), accrual_(context.cases.Get<CompoundAccrualCase>()) {
    setObjectName(QStringLiteral("frmklca"));
    setWindowTitle(QStringLiteral("Compound Accrual of Loan"));
    BuildControls();
    Load();
}

void frmklca::BuildControls() {
    QVBoxLayout* root = CentredFormLayout(this);
    auto* top = new QHBoxLayout;
    root->addLayout(top);
    auto* grid = new QGridLayout;
    top->addLayout(grid, 3);
    // Typing only updates the case; unlike the cumulative window, nothing is recalculated until
    // Calculate.
    const auto box = [this, grid](int row, const char* name, const QString& caption, const char* key) {
        QLineEdit* edit = AddFieldBox(grid, row, this, name, caption, rules_.FieldOf(key));
        connect(edit, &QLineEdit::textChanged, this, [this, key](const QString& text) {
            if (!loading_) rules_.Type(accrual_, key, FromQt(text), Session());
        });
        return edit;
    };
    txtCname = box(0, "txtCname", QStringLiteral("Client &Name"), "clientName");
    txtPrincipal = box(1, "txtPrincipal", QStringLiteral("Princ&ipal"), "principal");
    txtInterest = box(2, "txtInterest", QStringLiteral("In&terest"), "annualRate");
    txtNumber = box(3, "txtNumber", QStringLiteral("N&umber of Payments"), "periods");

    // The options' button ids are payment counts per year: the toggled id is typed as
    // paymentsPerYear, and Load finds the option to check by that same value.
    frmPmtper = new QGroupBox(this);
    frmPmtper->setObjectName(QStringLiteral("frmPmtper"));
    auto* periods = new QVBoxLayout(frmPmtper);
    periodGroup_ = new QButtonGroup(this);
    for (QRadioButton* option : MakePaymentPeriodOptions(frmPmtper, periodGroup_, false)) periods->addWidget(option);
    BindField(frmPmtper, rules_.FieldOf("paymentsPerYear"));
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
    // "&Mode" would share its key with the Monthly option.
    cmdmode = MakeButton(this, "cmdmode", QStringLiteral("M&ode"));
    cmdprint = MakeButton(this, "cmdprint", QStringLiteral("&Print"));
    cmdcancel = MakeButton(this, "cmdcancel", QStringLiteral("&Cancel"));
    for (QPushButton* b : {cmdcalc, cmdmode, cmdprint, cmdcancel}) buttons->addWidget(b);
    root->addLayout(buttons);
    AddPrinterRow(root, this);

    // idToggled fires for the button turned off as well as the one turned on. Only the checked
    // button is typed, so a switch types once.
    connect(periodGroup_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked && !loading_) rules_.Type(accrual_, "paymentsPerYear", std::to_string(id), Session());
    });
    connect(cmdcalc, &QPushButton::clicked, this, &frmklca::Calculate);
    connect(cmdprint, &QPushButton::clicked, this, &frmklca::PrintSummary);
    // The printer label is refreshed after the mode window's call returns, so it shows the current
    // mode.
    connect(cmdmode, &QPushButton::clicked, this, [this] {
        OpenPrinterModeWindow(Context(), this);
        RefreshPrinterLabel();
    });
    connect(cmdcancel, &QPushButton::clicked, this, &frmklca::reject);

    // Enter moves through the four boxes and ends on Calculate.
    SetEnterChain({txtCname, txtPrincipal, txtInterest, txtNumber, cmdcalc});
}

// Only the period option is set from the new case. When paymentsPerYear matches no button id, no
// option gets checked.
void frmklca::Load() {
    loading_ = true;
    accrual_ = rules_.NewCase(Session());
    // The boxes start empty; their values are the case's (nothing, 0).
    if (QAbstractButton* option = periodGroup_->button(accrual_.paymentsPerYear)) option->setChecked(true);
    loading_ = false;
    RefreshPrinterLabel();
}

// The results are written only when ShowProblem accepts the outcome; a refused calculation leaves
// the previous amounts shown.
void frmklca::Calculate() {
    if (!ShowProblem(rules_.Calculate(accrual_, Session()))) return;
    lblamount->setText(ToQt(PlainNumber(accrual_.amount)));
    lbltotint->setText(ToQt(PlainNumber(accrual_.totalInterest)));
}

// The busy pointer covers both ways of printing. A factory that yields a device prints directly;
// an empty factory, or one that returns null, goes through PrintSummaryOut with the same lines.
void frmklca::PrintSummary() {
    Platform& platform = GetPlatform();
    const BusyPointer busy(platform);
    // An empty std::function is false here, so no device is made.
    std::unique_ptr<QtPrintDevice> device = deviceFactory_ ? deviceFactory_() : nullptr;
    if (device) {
        // The return value is not used; the function has already told the user about a missing or
        // refusing printer.
        PrintCompoundAccrualSummary(accrual_, Session(), platform, *device);
        return;
    }
    PrintSummaryOut(Context(), this, QStringLiteral("Compound Accrual of Loan"),
                    CompoundAccrualLines(accrual_, Session().sessionDate));
}

}  // namespace kaltor

KALTOR_WINDOW_OPENER(frmklca)

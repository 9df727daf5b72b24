#include "frmr78.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "calcform.h"
#include "loans/ruleof78.h"
#include "shell/messages.h"
#include "shell/numbers.h"

namespace kaltor {

frmr78::frmr78(AppContext& context, QWidget* parent) : KaltorDialog(context, parent) {
    setObjectName(QStringLiteral("frmr78"));
    setWindowTitle(QStringLiteral("Rule of 78 Interest Apportionment"));
    BuildControls();
    Load();
}

RuleOf78Case& frmr78::Rule() { return Session().ruleOf78; }

void frmr78::BuildControls() {
    auto* root = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    root->addLayout(grid);
    txtname = AddBox(grid, 0, this, "txtname", QStringLiteral("Client Name"), 60);
    txtdetails = AddBox(grid, 1, this, "txtdetails", QStringLiteral("Loan  Details"), 60);
    txtnotes = AddBox(grid, 2, this, "txtnotes", QStringLiteral("Notes"), 60);
    txtdate = AddBox(grid, 3, this, "txtdate", QStringLiteral("First Payment Date"), 12);
    txtpyr = AddBox(grid, 4, this, "txtpyr", QStringLiteral("Payments per Year"), 3);
    txtpyr1 = AddBox(grid, 5, this, "txtpyr1", QStringLiteral("Payments in year 1"), 3);
    txtcharges = AddBox(grid, 6, this, "txtcharges", QStringLiteral("Total Charges"), 12);
    txtpmts = AddBox(grid, 7, this, "txtpmts", QStringLiteral("Number of Payments"), 4);
    c3dyear = new QCheckBox(QStringLiteral("&Report by Year"), this);
    c3dyear->setObjectName(QStringLiteral("c3dyear"));
    grid->addWidget(c3dyear, 8, 1);

    const ReportButtonRow reportRow = AddReportButtonRow(root, this, true);
    cmdmode = reportRow.mode;
    cmddisplay = reportRow.display;
    cmdprint = reportRow.print;
    cmdtext = reportRow.text;
    cmdcancel = reportRow.exit;

    const auto text = [this](QLineEdit* box, std::string RuleOf78Case::*field) {
        connect(box, &QLineEdit::textChanged, this, [this, field](const QString& t) { Rule().*field = FromQt(t); });
    };
    text(txtname, &RuleOf78Case::clientName);
    text(txtdetails, &RuleOf78Case::loanDetails);
    text(txtnotes, &RuleOf78Case::notes);
    // A count or amount takes a new value only while its text is a number.
    const auto count = [this](QLineEdit* box, short RuleOf78Case::*field) {
        connect(box, &QLineEdit::textChanged, this, [this, field](const QString& t) {
            const std::string typed = FromQt(t);
            if (IsNumeric(typed)) Rule().*field = ToInt16(LeadingNumber(typed));
        });
    };
    count(txtpyr, &RuleOf78Case::paymentsPerYear);
    count(txtpyr1, &RuleOf78Case::paymentsInYear1);
    count(txtpmts, &RuleOf78Case::paymentCount);
    connect(txtcharges, &QLineEdit::textChanged, this, [this](const QString& t) {
        const std::string typed = FromQt(t);
        if (IsNumeric(typed)) Rule().totalCharges = LeadingNumber(typed);
    });
    connect(c3dyear, &QCheckBox::toggled, this, [this](bool on) { Rule().reportByYear.assign(1, on ? 'Y' : 'N'); });
    connect(cmdcancel, &QPushButton::clicked, this, &frmr78::reject);
    reportButtons_ = new ReportButtons(Context(), this, [this](ReportTarget) {
        return ReportOfMode(Context(), PrepareReport());
    });
    reportButtons_->Attach(cmddisplay, cmdprint, cmdtext, cmdmode);

    for (QLineEdit* box : {txtname, txtdetails, txtnotes}) SetKeyKind(box, KeyKind::Text);
    for (QLineEdit* box : {txtpyr, txtpyr1, txtpmts}) SetKeyKind(box, KeyKind::Whole);
    SetKeyKind(txtcharges, KeyKind::Decimal);
    MakeDateBox(txtdate);
    txtdate->installEventFilter(this);
    SetEnterChain({txtname, txtdetails, txtnotes, txtdate, txtpyr, txtpyr1, txtcharges, txtpmts, cmddisplay});
}

void frmr78::Load() {
    Rule() = RuleOf78Case{};
    txtname->clear();
    txtdetails->clear();
    txtnotes->clear();
    txtdate->clear();
    txtpyr->setText(QStringLiteral("12"));
    txtpyr1->setText(QStringLiteral("12"));
    txtcharges->setText(QStringLiteral("0"));
    txtpmts->setText(QStringLiteral("48"));
    c3dyear->setChecked(true);
    RefreshPrinterLabel();
}

bool frmr78::eventFilter(QObject* watched, QEvent* event) {
    const bool handled = KaltorDialog::eventFilter(watched, event);
    if (watched == txtdate && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Leaving for another window, or for Exit, is not leaving the box to go on typing.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
            QApplication::focusWidget() != cmdcancel && isVisible())
            DateLeft();
    }
    return handled;
}

void frmr78::DateLeft() {
    const std::string typed = FromQt(txtdate->text());
    if (IsValidDate(typed, Session().dates)) {
        Rule().firstPaymentDate = NormaliseDate(typed, Session().dates);
        return;
    }
    ValidationWarning(GetPlatform(), Session(), "Invalid Date");
    QTimer::singleShot(0, txtdate, [box = txtdate] { box->setFocus(Qt::OtherFocusReason); });
}

bool frmr78::PrepareReport() {
    Platform& platform = GetPlatform();
    platform.SetBusy(true);
    Session().report.reportMode = kRuleOf78ReportMode;
    // The box as it stands: a button pressed by its shortcut leaves the focus where it was.
    const std::string typed = FromQt(txtdate->text());
    Rule().firstPaymentDate = IsValidDate(typed, Session().dates) ? NormaliseDate(typed, Session().dates) : typed;
    const auto problem = CheckRuleOf78(Rule(), Session().dates);
    platform.SetBusy(false);
    if (!problem) return true;
    ValidationWarning(platform, Session(), problem->message);
    QLineEdit* box = txtdate;
    switch (problem->box) {
    case RuleOf78Box::FirstPaymentDate: box = txtdate; break;
    case RuleOf78Box::PaymentsPerYear: box = txtpyr; break;
    case RuleOf78Box::PaymentsInYear1: box = txtpyr1; break;
    case RuleOf78Box::PaymentCount: box = txtpmts; break;
    }
    box->setFocus(Qt::OtherFocusReason);
    return false;
}

}  // namespace kaltor

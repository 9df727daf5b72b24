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
#include "shell/busypointer.h"
#include "shell/messages.h"

namespace kaltor {

frmr78::frmr78(AppContext& context, QWidget* parent)
    : KaltorDialog(context, parent), rule_(context.cases.Get<RuleOf78Case>()) {
    setObjectName(QStringLiteral("frmr78"));
    setWindowTitle(QStringLiteral("Rule of 78 Interest Apportionment"));
    BuildControls();
    Load();
}

void frmr78::BuildControls() {
    QVBoxLayout* root = CentredFormLayout(this);
    auto* grid = new QGridLayout;
    root->addLayout(grid);
    const auto box = [this, grid](int row, const char* name, const QString& caption, const char* key) {
        QLineEdit* edit = AddFieldBox(grid, row, this, name, caption, rules_.FieldOf(key));
        connect(edit, &QLineEdit::textChanged, this, [this, key](const QString& text) {
            if (!loading_) rules_.Type(rule_, key, FromQt(text), Session());
        });
        return edit;
    };
    txtname = box(0, "txtname", QStringLiteral("Client &Name"), "clientName");
    txtdetails = box(1, "txtdetails", QStringLiteral("Loan  De&tails"), "loanDetails");
    txtnotes = box(2, "txtnotes", QStringLiteral("N&otes"), "notes");
    txtdate = box(3, "txtdate", QStringLiteral("First Payment D&ate"), "firstPaymentDate");
    txtpyr = box(4, "txtpyr", QStringLiteral("Payments per &Year"), "paymentsPerYear");
    txtpyr1 = box(5, "txtpyr1", QStringLiteral("Payments in year &1"), "paymentsInYear1");
    txtcharges = box(6, "txtcharges", QStringLiteral("Total &Charges"), "totalCharges");
    txtpmts = box(7, "txtpmts", QStringLiteral("N&umber of Payments"), "paymentCount");
    c3dyear = new QCheckBox(QStringLiteral("&Report by Year"), this);
    c3dyear->setObjectName(QStringLiteral("c3dyear"));
    BindField(c3dyear, rules_.FieldOf("reportByYear"));
    grid->addWidget(c3dyear, 8, 1);

    const ReportButtonRow reportRow = AddReportButtonRow(root, this, true);
    cmdmode = reportRow.mode;
    cmddisplay = reportRow.display;
    cmdprint = reportRow.print;
    cmdtext = reportRow.text;
    cmdcancel = reportRow.exit;

    connect(c3dyear, &QCheckBox::toggled, this, [this](bool on) {
        if (!loading_) rules_.Type(rule_, "reportByYear", on ? "Y" : "N", Session());
    });
    connect(cmdcancel, &QPushButton::clicked, this, &frmr78::reject);
    reportButtons_ = new ReportButtons(Context(), this, [this](ReportTarget) { return PrepareReport(); });
    reportButtons_->Attach(cmddisplay, cmdprint, cmdtext, cmdmode);

    txtdate->installEventFilter(this);
    SetEnterChain({txtname, txtdetails, txtnotes, txtdate, txtpyr, txtpyr1, txtcharges, txtpmts, cmddisplay});
}

void frmr78::Load() {
    loading_ = true;
    rule_ = rules_.NewCase(Session());
    for (const auto& [edit, key] :
         {std::pair{txtname, "clientName"}, std::pair{txtdetails, "loanDetails"}, std::pair{txtnotes, "notes"},
          std::pair{txtdate, "firstPaymentDate"}, std::pair{txtpyr, "paymentsPerYear"},
          std::pair{txtpyr1, "paymentsInYear1"}, std::pair{txtcharges, "totalCharges"},
          std::pair{txtpmts, "paymentCount"}}) {
        edit->setText(ToQt(rules_.FieldOf(key).get(rule_)));
    }
    c3dyear->setChecked(rule_.reportByYear);
    loading_ = false;
    RefreshPrinterLabel();
}

bool frmr78::eventFilter(QObject* watched, QEvent* event) {
    // The base rewrites a valid date in its long form first.
    const bool handled = KaltorDialog::eventFilter(watched, event);
    if (watched == txtdate && event->type() == QEvent::FocusOut && isVisible()) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Leaving for another window, or for Exit, is not leaving the box to go on typing;
        // Display, Print and File check the date again and say so themselves.
        const Outcome left = rules_.Leave(rule_, "firstPaymentDate", Session());
        QWidget* next = QApplication::focusWidget();
        if (left && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && next != cmdcancel &&
            next != cmddisplay && next != cmdprint && next != cmdtext) {
            ValidationWarning(GetPlatform(), Session(), left->message);
            QTimer::singleShot(0, txtdate, [box = txtdate] { box->setFocus(Qt::OtherFocusReason); });
        }
    }
    return handled;
}

std::optional<PreparedReport> frmr78::PrepareReport() {
    PreparedReport report;
    Outcome outcome;
    {
        const BusyPointer busy(GetPlatform());
        outcome = rules_.PrepareReport(rule_, Session(), report);
    }
    // The pointer is back before a box is shown.
    if (!ShowProblem(outcome)) return std::nullopt;
    return report;
}

}  // namespace kaltor

KALTOR_WINDOW_OPENER(frmr78)

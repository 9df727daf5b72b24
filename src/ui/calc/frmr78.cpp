/*
 * Builds the Rule of 78 window through a FormBuilder, which binds each box and the Report by Year
 * check box to a field of the case and shows the case's values. This window keeps no loading_
 * flag; Load replaces the case and asks the form to show it. Display, Print and File call
 * PrepareReport, which runs the rules' report under a busy pointer.
 */
#include "frmr78.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "calcform.h"
#include "shell/busypointer.h"

namespace kaltor {

frmr78::frmr78(AppContext& context, QWidget* parent)
    : KaltorDialog(context, parent), rule_(context.cases.Get<RuleOf78Case>()) {
    setObjectName(QStringLiteral("frmr78"));
    setWindowTitle(QStringLiteral("Rule of 78 Interest Apportionment"));
    BuildControls();
    Load();
}

void frmr78::BuildControls() {
    // The form must exist before any box is added, because the box lambda calls form_.
    form_ = MakeForm(this, rules_, rule_);
    QVBoxLayout* root = CentredFormLayout(this);
    auto* grid = new QGridLayout;
    root->addLayout(grid);
    const auto box = [this, grid](int row, const char* name, const QString& caption, const char* key) {
        return form_->AddBox(grid, row, name, nullptr, caption, key);
    };
    txtname = box(0, "txtname", QStringLiteral("Client &Name"), "clientName");
    txtdetails = box(1, "txtdetails", QStringLiteral("Loan De&tails"), "loanDetails");
    txtnotes = box(2, "txtnotes", QStringLiteral("N&otes"), "notes");
    txtdate = box(3, "txtdate", QStringLiteral("First Payment D&ate"), "firstPaymentDate");
    txtpyr = box(4, "txtpyr", QStringLiteral("Payments per &Year"), "paymentsPerYear");
    txtpyr1 = box(5, "txtpyr1", QStringLiteral("Payments in year &1"), "paymentsInYear1");
    txtcharges = box(6, "txtcharges", QStringLiteral("Total &Charges"), "totalCharges");
    txtpmts = box(7, "txtpmts", QStringLiteral("N&umber of Payments"), "paymentCount");
    c3dyear = new QCheckBox(QStringLiteral("&Report by Year"), this);
    c3dyear->setObjectName(QStringLiteral("c3dyear"));
    // The check box is bound to the reportByYear field, like the boxes above it.
    form_->Bind(c3dyear, "reportByYear");
    grid->addWidget(c3dyear, 8, 1);

    const ReportButtonRow reportRow = form_->AddReportButtons(root, true);
    cmdmode = reportRow.mode;
    cmddisplay = reportRow.display;
    cmdprint = reportRow.print;
    cmdtext = reportRow.text;
    cmdcancel = reportRow.exit;

    reportButtons_ = new ReportButtons(Context(), this, [this](ReportTarget) { return PrepareReport(); });
    reportButtons_->Attach(cmddisplay, cmdprint, cmdtext, cmdmode);

    // The date box keeps the focus while its date is invalid; Display, Print and File check
    // the date again and say so themselves.
    form_->CheckOnLeave({"firstPaymentDate"});
    for (QPushButton* button : {cmddisplay, cmdprint, cmdtext}) form_->LeaveUnchecked(button);
    // Enter moves through the eight boxes and ends on Display.
    form_->EnterChain({txtname, txtdetails, txtnotes, txtdate, txtpyr, txtpyr1, txtcharges, txtpmts, cmddisplay});
}

// The case is replaced before ShowRecord, so the form displays the fresh case rather than the old
// one.
void frmr78::Load() {
    rule_ = rules_.NewCase(Session());
    form_->ShowRecord();
    RefreshPrinterLabel();
}

// The rules fill the report while the pointer is busy. When ShowProblem returns false, the caller
// gets no report.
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

/*
 * Runs the projected long service leave window on the shared LslProjection case, through a
 * FormBuilder that binds each box to a calculator field by key. Seven boxes are laid out from one
 * table, followed by the answer label, the Calculate and Cancel row, and the printer row. The
 * Reports menu's actions go to ReportButtons, which calls PrepareReport first. Calculate and
 * PrepareReport both show the two dates again after the calculator has run and before any problem
 * is reported, so the boxes show what was read even when the run fails.
 */
#include "frmkllsll.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "base/formbuilder.h"
#include "calc/calcform.h"
#include "generalform.h"

namespace kaltor {

frmkllsll::frmkllsll(AppContext& context, QWidget* parent)
    : KaltorDialog(context, parent), lsl_(context.cases.Get<LslProjection>()) {
    setObjectName(QStringLiteral("frmkllsll"));
    setWindowTitle(QStringLiteral("Projected Long Service Leave Liability"));
    BuildControls();
    Load();
}

void frmkllsll::BuildControls() {
    form_ = MakeForm(this, rules_, lsl_);
    QVBoxLayout* root = CentredFormLayout(this);
    const ReportsMenu menu = AddReportsMenu(layout(), this);

    auto* inputs = new QGridLayout;
    root->addLayout(inputs);
    // Each row holds a reference to the member box to fill, its object names, its caption and its
    // field key, so the loop stores each new box straight into its member.
    struct Input {
        QLineEdit*& box;
        const char* name;
        const char* labelName;
        const char* caption;
        const char* key;
    };
    const Input rows[] = {
        {txtpr, "txtpr", "lblpr", "&Name", "name"},
        {txtcas, "txtcas", "lblcas", "Current Annual &Salary", "salary"},
        {txtqp, "txtqp", "lblqp", "&Qualifying Period (Years)", "qualifyingYears"},
        {txtent, "txtent", "lblent", "&Entitlement (Weeks)", "entitlementWeeks"},
        {txtspsd, "txtspsd", "lblsps", "Service Period Start &Date", "startDate"},
        {txtasatd, "txtasatd", "lblasat", "&As at Date for Liability", "asAtDate"},
        {txtdwno, "txtdwno", "lbldwno", "Days &with no Entitlement", "daysNoEntitlement"},
    };
    int row = 0;
    for (const Input& input : rows) {
        input.box = form_->AddBox(inputs, row++, input.name, input.labelName, QString::fromLatin1(input.caption),
                                  input.key);
        // About as wide as the characters the box takes.
        const int characters = std::max(input.box->maxLength(), 10) + 3;
        // For example, a box with a maxLength of 8 gets max(8, 10) + 3 = 13 digit widths, and one
        // with 30 gets 33.
        input.box->setMaximumWidth(input.box->fontMetrics().horizontalAdvance(QLatin1Char('0')) * characters);
    }
    // Column 2 takes the spare width, so the boxes keep the widths set above.
    inputs->setColumnStretch(2, 1);
    // The name box is widened to at least 32 characters.
    SetMinimumCharacters(txtpr, 32);

    lblanswer = new QLabel(this);
    lblanswer->setObjectName(QStringLiteral("lblanswer"));
    lblanswer->setFrameShape(QFrame::Panel);
    lblanswer->setFrameShadow(QFrame::Sunken);
    lblanswer->setMinimumHeight(lblanswer->fontMetrics().height() * 2);
    SetMinimumCharacters(lblanswer, 50);
    root->addWidget(lblanswer);

    const CalculateButtonRow buttons = form_->AddCalculateRow(root, QStringLiteral("Ca&lculate"),
                                                              [this] { Calculate(); });
    cmdcalc = buttons.calculate;
    cmdcancel = buttons.cancel;
    form_->AddPrinterRow(root);

    reportButtons_ = new ReportButtons(Context(), this, [this](ReportTarget) { return PrepareReport(); });
    // Display, Print, Text File and Mode come from the menu, not from buttons.
    reportButtons_->AttachActions(menu.display, menu.print, menu.textFile, menu.mode);

    // Enter walks the seven boxes in table order and ends on Calculate.
    form_->EnterChain({txtpr, txtcas, txtqp, txtent, txtspsd, txtasatd, txtdwno, cmdcalc});
}

void frmkllsll::Load() {
    // A fresh case replaces the shared one, and ShowRecord puts all its fields into the boxes.
    lsl_ = rules_.NewCase(Session());
    form_->ShowRecord();
    RefreshPrinterLabel();
}

bool frmkllsll::Calculate() {
    const Outcome outcome = rules_.Calculate(lsl_, Session());
    ShowDates();
    if (!ShowProblem(outcome)) return false;
    // The answer sentence is built from the case only after a run without a problem; on a problem
    // the label keeps its old text.
    lblanswer->setText(ToQt(LslProjectionAnswer(lsl_)));
    return true;
}

std::optional<PreparedReport> frmkllsll::PrepareReport() {
    PreparedReport report;
    const Outcome outcome = rules_.PrepareReport(lsl_, Session(), report);
    ShowDates();
    if (!ShowProblem(outcome)) return std::nullopt;
    return report;
}

// Only the two dates are shown again; the other boxes keep the text as typed.
void frmkllsll::ShowDates() { form_->ShowFields({"startDate", "asAtDate"}); }

}  // namespace kaltor

KALTOR_WINDOW_OPENER(frmkllsll)

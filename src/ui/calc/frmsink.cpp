/*
 * Builds the Sinking Fund window. It shows the payment needed to reach a fund, the total after the
 * counted payments, and the present value. Box edits reach Changed through the form's OnTyped
 * callback; the frequency list types its value by hand and then calls Changed too. Changed
 * refreshes the payments-counted box when the rules alter that field, then recalculates. The
 * window has Print and File but no Display, and loading_ silences every handler while Load resets
 * the case.
 */
#include "frmsink.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "calcform.h"
#include "loans/paymentfrequency.h"

namespace kaltor {

frmsink::frmsink(AppContext& context, QWidget* parent)
    : KaltorDialog(context, parent), fund_(context.cases.Get<SinkingFundCase>()) {
    setObjectName(QStringLiteral("frmsink"));
    setWindowTitle(QStringLiteral("Sinking Fund + Present Value"));
    BuildControls();
    Load();
}

void frmsink::BuildControls() {
    form_ = MakeForm(this, rules_, fund_);
    QVBoxLayout* root = CentredFormLayout(this);
    root->addWidget(MakeNote(this, QStringLiteral(
        "This calculation enables you to determine the periodic payments necessary to achieve a desired "
        "balance in the fund over a given term.. Also shown is the Present Value.")));
    auto* top = new QHBoxLayout;
    root->addLayout(top);
    auto* grid = new QGridLayout;
    top->addLayout(grid, 2);
    // Each box is created and bound to its field through the form.
    txtamt = form_->AddBox(grid, 0, "txtamt", nullptr, QStringLiteral("&Amount to Accumulate"), "amount");
    txtint = form_->AddBox(grid, 1, "txtint", nullptr, QStringLiteral("Annual &Interest [%]"), "annualRate");
    txtterm = form_->AddBox(grid, 2, "txtterm", nullptr, QStringLiteral("&Term [Years]"), "termYears");
    txttot = form_->AddBox(grid, 3, "txttot", nullptr, QStringLiteral("Total &of fund after pmts"), "paymentsCounted");

    auto* listColumn = new QVBoxLayout;
    auto* listCaption = new QLabel(QStringLiteral("Pa&yment Terms"), this);
    lstpmt = new QListWidget(this);
    lstpmt->setObjectName(QStringLiteral("lstpmt"));
    for (const PaymentFrequency& f : PaymentFrequencies()) lstpmt->addItem(ToQt(f.listText));
    BindField(lstpmt, rules_.FieldOf("paymentsPerYear"));
    FitListToItems(lstpmt);
    listCaption->setBuddy(lstpmt);
    listColumn->addWidget(listCaption);
    listColumn->addWidget(lstpmt);
    // The stretch holds the list at the top of its column.
    listColumn->addStretch(1);
    top->addLayout(listColumn, 1);

    auto* results = new QHBoxLayout;
    // The pointers are taken by reference, so each call fills the window's own members.
    const auto frame = [this, results](QGroupBox*& box, QLabel*& label, const char* boxName, const char* labelName) {
        box = new QGroupBox(this);
        box->setObjectName(QString::fromLatin1(boxName));
        auto* inner = new QVBoxLayout(box);
        label = MakeResultLabel(box, labelName);
        inner->addWidget(label);
        results->addWidget(box);
    };
    frame(f3dresult, lblresult, "f3dresult", "lblresult");
    frame(f3dresult1, lblresult1, "f3dresult1", "lblresult1");
    frame(f3dresult2, lblresult2, "f3dresult2", "lblresult2");
    root->addLayout(results);

    // false gives a row without a Display button, so reportRow.display is left unused and Attach
    // gets nullptr for it.
    const ReportButtonRow reportRow = form_->AddReportButtons(root, false);
    cmdmode = reportRow.mode;
    cmdprint = reportRow.print;
    cmdtext = reportRow.text;
    cmdcancel = reportRow.exit;

    form_->OnTyped([this](const std::string& key) { Changed(key); });
    // A cleared selection (-1) and loading are ignored. Otherwise the row's per-year count is
    // typed and sent through Changed, the same path box edits take.
    connect(lstpmt, &QListWidget::currentRowChanged, this, [this](int row) {
        if (loading_ || row < 0 || row >= static_cast<int>(PaymentFrequencies().size())) return;
        rules_.Type(fund_, "paymentsPerYear",
                    std::to_string(PaymentFrequencies()[static_cast<std::size_t>(row)].perYear), Session());
        Changed("paymentsPerYear");
    });
    reportButtons_ = new ReportButtons(Context(), this, [this](ReportTarget) { return PrepareReport(); });
    reportButtons_->Attach(nullptr, cmdprint, cmdtext, cmdmode);

    // Only the rate and term boxes are checked when focus leaves them.
    form_->CheckOnLeave({"annualRate", "termYears"});
    // Print and File check the figures again and say so themselves.
    form_->LeaveUnchecked(cmdprint);
    form_->LeaveUnchecked(cmdtext);
    form_->EnterChain({txtamt, txtint, txtterm, lstpmt});
}

// counted_ is synced before loading_ is cleared, so the first Changed compares against the new
// case. The payment and total labels start empty, the present value shows 0, and the frame titles
// are set from the fresh case.
void frmsink::Load() {
    loading_ = true;
    fund_ = rules_.NewCase(Session());
    lstpmt->setCurrentRow(PaymentFrequencyIndex(fund_.paymentsPerYear));
    form_->ShowRecord();
    counted_ = fund_.paymentsCounted;
    loading_ = false;
    lblresult2->setText(QStringLiteral("0"));
    f3dresult->setTitle(QStringLiteral("Payment to be made ") + FrequencyText());
    f3dresult1->setTitle(QStringLiteral("Total after %1 Payments").arg(fund_.paymentsCounted));
    f3dresult2->setTitle(QStringLiteral("Present Value"));
    RefreshPrinterLabel();
}

// Returns an empty string when paymentsPerYear matches no row of the list.
QString frmsink::FrequencyText() const {
    const int row = PaymentFrequencyIndex(fund_.paymentsPerYear);
    return row < 0 ? QString() : ToQt(PaymentFrequencies()[static_cast<std::size_t>(row)].listText);
}

// When a change to another field has altered paymentsCounted, only that box is shown again. If the
// user typed into that box, its text is left as typed.
void frmsink::Changed(const std::string& key) {
    if (loading_) return;
    if (fund_.paymentsCounted != counted_ && key != "paymentsCounted") form_->ShowFields({"paymentsCounted"});
    counted_ = fund_.paymentsCounted;
    Recalculate();
}

void frmsink::Recalculate() {
    if (loading_) return;
    const Outcome outcome = rules_.Calculate(fund_, Session());
    // A refused figure is told when its box is left; until then no results stand.
    if (outcome && outcome->Stops()) {
        ShowResults(false);
        return;
    }
    ShowProblem(outcome);
    ShowResults(true);
}

// The titles are rebuilt on every call, because the frequency and the payment count can change
// between calculations. Hidden results are empty strings.
void frmsink::ShowResults(bool shown) {
    const auto money = [shown](double value) { return shown ? ToQt(SinkingFundMoney(value)) : QString(); };
    lblresult->setText(money(fund_.payment));
    f3dresult->setTitle(QStringLiteral("Payment to be made ") + FrequencyText());
    lblresult1->setText(money(fund_.fundAfterPayments));
    f3dresult1->setTitle(QStringLiteral("Total after %1 Payments").arg(fund_.paymentsCounted));
    lblresult2->setText(money(fund_.presentValue));
    f3dresult2->setTitle(QStringLiteral("Present Value"));
}

std::optional<PreparedReport> frmsink::PrepareReport() {
    PreparedReport report;
    // When ShowProblem returns false, Print and File get no report.
    if (!ShowProblem(rules_.PrepareReport(fund_, Session(), report))) return std::nullopt;
    return report;
}

}  // namespace kaltor

KALTOR_WINDOW_OPENER(frmsink)

#include "frmsink.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include "calcform.h"
#include "loans/paymentfrequency.h"
#include "shell/messages.h"

namespace kaltor {

frmsink::frmsink(AppContext& context, QWidget* parent)
    : KaltorDialog(context, parent), fund_(context.cases.Get<SinkingFundCase>()) {
    setObjectName(QStringLiteral("frmsink"));
    setWindowTitle(QStringLiteral("Sinking Fund + Present Value"));
    BuildControls();
    Load();
}

void frmsink::BuildControls() {
    QVBoxLayout* root = CentredFormLayout(this);
    root->addWidget(MakeNote(this, QStringLiteral(
        "This calculation enables you to determine the periodic payments necessary to achieve a desired "
        "balance in the fund over a given term.. Also shown is the Present Value.")));
    auto* top = new QHBoxLayout;
    root->addLayout(top);
    auto* grid = new QGridLayout;
    top->addLayout(grid, 2);
    txtamt = AddFieldBox(grid, 0, this, "txtamt", QStringLiteral("&Amount to Accumulate"), rules_.FieldOf("amount"));
    txtint = AddFieldBox(grid, 1, this, "txtint", QStringLiteral("Annual &Interest [%]"), rules_.FieldOf("annualRate"));
    txtterm = AddFieldBox(grid, 2, this, "txtterm", QStringLiteral("&Term [Years]"), rules_.FieldOf("termYears"));
    txttot = AddFieldBox(grid, 3, this, "txttot", QStringLiteral("Total &of fund after pmts"),
                         rules_.FieldOf("paymentsCounted"));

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
    listColumn->addStretch(1);
    top->addLayout(listColumn, 1);

    auto* results = new QHBoxLayout;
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

    const ReportButtonRow reportRow = AddReportButtonRow(root, this, false);
    cmdmode = reportRow.mode;
    cmdprint = reportRow.print;
    cmdtext = reportRow.text;
    cmdcancel = reportRow.exit;

    const auto typed = [this](QLineEdit* box, const char* key) {
        connect(box, &QLineEdit::textChanged, this, [this, key](const QString& text) { Typed(key, text); });
    };
    typed(txtamt, "amount");
    typed(txtint, "annualRate");
    typed(txtterm, "termYears");
    typed(txttot, "paymentsCounted");
    connect(lstpmt, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row < 0 || row >= static_cast<int>(PaymentFrequencies().size())) return;
        Typed("paymentsPerYear", QString::number(PaymentFrequencies()[static_cast<std::size_t>(row)].perYear));
    });
    connect(cmdcancel, &QPushButton::clicked, this, &frmsink::reject);
    reportButtons_ = new ReportButtons(Context(), this, [this](ReportTarget) { return PrepareReport(); });
    reportButtons_->Attach(nullptr, cmdprint, cmdtext, cmdmode);

    txtint->installEventFilter(this);
    txtterm->installEventFilter(this);
    SetEnterChain({txtamt, txtint, txtterm, lstpmt});
}

void frmsink::Load() {
    loading_ = true;
    fund_ = rules_.NewCase(Session());
    lstpmt->setCurrentRow(PaymentFrequencyIndex(fund_.paymentsPerYear));
    for (const auto& [box, key] : {std::pair{txtamt, "amount"}, std::pair{txtint, "annualRate"},
                                   std::pair{txtterm, "termYears"}, std::pair{txttot, "paymentsCounted"}}) {
        box->setText(ToQt(rules_.FieldOf(key).get(fund_)));
    }
    loading_ = false;
    lblresult2->setText(QStringLiteral("0"));
    f3dresult->setTitle(QStringLiteral("Payment to be made ") + FrequencyText());
    f3dresult1->setTitle(QStringLiteral("Total after %1 Payments").arg(fund_.paymentsCounted));
    f3dresult2->setTitle(QStringLiteral("Present Value"));
    RefreshPrinterLabel();
}

QString frmsink::FrequencyText() const {
    const int row = PaymentFrequencyIndex(fund_.paymentsPerYear);
    return row < 0 ? QString() : ToQt(PaymentFrequencies()[static_cast<std::size_t>(row)].listText);
}

void frmsink::Typed(const std::string& key, const QString& text) {
    if (loading_) return;
    const int counted = fund_.paymentsCounted;
    rules_.Type(fund_, key, FromQt(text), Session());
    if (fund_.paymentsCounted != counted && key != "paymentsCounted") {
        const QSignalBlocker quiet(txttot);
        txttot->setText(ToQt(rules_.FieldOf("paymentsCounted").get(fund_)));
    }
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

void frmsink::ShowResults(bool shown) {
    const auto money = [shown](double value) { return shown ? ToQt(SinkingFundMoney(value)) : QString(); };
    lblresult->setText(money(fund_.payment));
    f3dresult->setTitle(QStringLiteral("Payment to be made ") + FrequencyText());
    lblresult1->setText(money(fund_.fundAfterPayments));
    f3dresult1->setTitle(QStringLiteral("Total after %1 Payments").arg(fund_.paymentsCounted));
    lblresult2->setText(money(fund_.presentValue));
    f3dresult2->setTitle(QStringLiteral("Present Value"));
}

bool frmsink::eventFilter(QObject* watched, QEvent* event) {
    const bool handled = KaltorDialog::eventFilter(watched, event);
    if ((watched == txtint || watched == txtterm) && event->type() == QEvent::FocusOut && isVisible()) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const Outcome left = rules_.Leave(fund_, watched == txtint ? "annualRate" : "termYears", Session());
        // Exit needs no figures, and Print and File check them again and say so themselves.
        QWidget* next = QApplication::focusWidget();
        if (left && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && next != cmdcancel &&
            next != cmdprint && next != cmdtext) {
            ValidationWarning(GetPlatform(), Session(), left->message);
            QTimer::singleShot(0, this, [this, key = left->field] {
                if (QWidget* box = FieldBox(key)) box->setFocus(Qt::OtherFocusReason);
            });
        }
    }
    return handled;
}

std::optional<PreparedReport> frmsink::PrepareReport() {
    PreparedReport report;
    if (!ShowProblem(rules_.PrepareReport(fund_, Session(), report))) return std::nullopt;
    return report;
}

}  // namespace kaltor

KALTOR_WINDOW_OPENER(frmsink)

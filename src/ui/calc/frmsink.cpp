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
#include "loans/sinkingfund.h"
#include "shell/messages.h"
#include "shell/numbers.h"

namespace kaltor {

frmsink::frmsink(AppContext& context, QWidget* parent) : KaltorDialog(context, parent) {
    setObjectName(QStringLiteral("frmsink"));
    setWindowTitle(QStringLiteral("Sinking Fund + Present Value"));
    BuildControls();
    Load();
}

SinkingFundCase& frmsink::Fund() { return Session().sinkingFund; }

void frmsink::BuildControls() {
    auto* root = new QVBoxLayout(this);
    root->addWidget(MakeNote(this, QStringLiteral(
        "This calculation enables you to determine the periodic payments necessary to achieve a desired "
        "balance in the fund over a given term.. Also shown is the Present Value.")));
    auto* top = new QHBoxLayout;
    root->addLayout(top);
    auto* grid = new QGridLayout;
    top->addLayout(grid, 2);
    txtamt = AddBox(grid, 0, this, "txtamt", QStringLiteral("Amount to Accumulate"), 10);
    txtint = AddBox(grid, 1, this, "txtint", QStringLiteral("Annual Interest [%]"), 6);
    txtterm = AddBox(grid, 2, this, "txtterm", QStringLiteral("Term [Years]"), 2);
    // Five characters: 99 years of daily payments are 36135.
    txttot = AddBox(grid, 3, this, "txttot", QStringLiteral("Total of fund after pmts"), 5);

    auto* listColumn = new QVBoxLayout;
    auto* listCaption = new QLabel(QStringLiteral("Payment Terms"), this);
    lstpmt = new QListWidget(this);
    lstpmt->setObjectName(QStringLiteral("lstpmt"));
    for (const PaymentFrequency& f : PaymentFrequencies()) lstpmt->addItem(ToQt(f.listText));
    listCaption->setBuddy(lstpmt);
    listColumn->addWidget(listCaption);
    listColumn->addWidget(lstpmt);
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

    // A box that holds no number leaves its value as it was.
    connect(txtamt, &QLineEdit::textChanged, this, [this](const QString& t) {
        const std::string typed = FromQt(t);
        if (IsNumeric(typed)) Fund().amount = LeadingNumber(typed);
        Recalculate();
    });
    connect(txtint, &QLineEdit::textChanged, this, [this](const QString& t) {
        const std::string typed = FromQt(t);
        if (IsNumeric(typed)) Fund().annualRate = static_cast<float>(LeadingNumber(typed));
        Recalculate();
    });
    connect(txttot, &QLineEdit::textChanged, this, [this](const QString& t) {
        const std::string typed = FromQt(t);
        if (IsNumeric(typed)) Fund().paymentsCounted = static_cast<int>(std::nearbyint(LeadingNumber(typed)));
        Recalculate();
    });
    connect(txtterm, &QLineEdit::textChanged, this, [this](const QString& t) {
        const std::string typed = FromQt(t);
        if (IsNumeric(typed)) Fund().termYears = ToInt16(LeadingNumber(typed));
        CountWholeTerm();
    });
    connect(lstpmt, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row < 0 || row >= static_cast<int>(PaymentFrequencies().size())) return;
        Fund().paymentsPerYear = PaymentFrequencies()[static_cast<std::size_t>(row)].perYear;
        CountWholeTerm();
    });
    connect(cmdcancel, &QPushButton::clicked, this, &frmsink::reject);
    reportButtons_ = new ReportButtons(Context(), this, [this](ReportTarget) { return PrepareReport(); });
    reportButtons_->Attach(nullptr, cmdprint, cmdtext, cmdmode);

    SetKeyKind(txtamt, 2);
    SetKeyKind(txtint, 2);
    SetKeyKind(txtterm, 1);
    SetKeyKind(txttot, 1);
    txtint->installEventFilter(this);
    SetEnterChain({txtamt, txtint, txtterm, lstpmt});
}

void frmsink::Load() {
    loading_ = true;
    Fund() = SinkingFundCase{};
    lstpmt->setCurrentRow(PaymentFrequencyIndex(12));
    txtamt->setText(QStringLiteral("0"));
    txtint->setText(QStringLiteral("0"));
    txtterm->setText(QStringLiteral("5"));
    txttot->setText(QStringLiteral("60"));
    loading_ = false;
    Fund().paymentsCounted = SinkingFundPayments(Fund());
    lblresult2->setText(QStringLiteral("0"));
    f3dresult->setTitle(QStringLiteral("Payment to be made ") + FrequencyText());
    f3dresult1->setTitle(QStringLiteral("Total after %1 Payments").arg(Fund().paymentsCounted));
    f3dresult2->setTitle(QStringLiteral("Present Value"));
    RefreshPrinterLabel();
}

QString frmsink::FrequencyText() {
    const int row = PaymentFrequencyIndex(Session().sinkingFund.paymentsPerYear);
    return row < 0 ? QString() : ToQt(PaymentFrequencies()[static_cast<std::size_t>(row)].listText);
}

void frmsink::CountWholeTerm() {
    Fund().paymentsCounted = SinkingFundPayments(Fund());
    {
        const QSignalBlocker quiet(txttot);
        txttot->setText(QString::number(Fund().paymentsCounted));
    }
    Recalculate();
}

void frmsink::Recalculate() {
    if (loading_) return;
    SinkingFundCase& fund = Fund();
    if (TooManyPaymentsCounted(fund)) {
        ValidationWarning(GetPlatform(), Session(), TooManyPaymentsText(SinkingFundPayments(fund)));
        txttot->setFocus(Qt::OtherFocusReason);
    }
    CalculateSinkingFund(fund);
    lblresult->setText(ToQt(SinkingFundMoney(fund.payment)));
    f3dresult->setTitle(QStringLiteral("Payment to be made ") + FrequencyText());
    lblresult1->setText(ToQt(SinkingFundMoney(fund.fundAfterPayments)));
    f3dresult1->setTitle(QStringLiteral("Total after %1 Payments").arg(fund.paymentsCounted));
    lblresult2->setText(ToQt(SinkingFundMoney(fund.presentValue)));
    f3dresult2->setTitle(QStringLiteral("Present Value"));
}

bool frmsink::eventFilter(QObject* watched, QEvent* event) {
    const bool handled = KaltorDialog::eventFilter(watched, event);
    if (watched == txtint && event->type() == QEvent::FocusOut && isVisible() &&
        SinkingFundRateOutOfRange(Fund().annualRate)) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
            QApplication::focusWidget() != cmdcancel) {
            ValidationWarning(GetPlatform(), Session(), kSinkingFundRateWarning);
            QTimer::singleShot(0, txtint, [box = txtint] { box->setFocus(Qt::OtherFocusReason); });
        }
    }
    return handled;
}

bool frmsink::PrepareReport() {
    Session().report.reportMode = kSinkingFundReportMode;
    StoreSinkingFundFigures(Fund(), Session().report);
    return true;
}

}  // namespace kaltor

#include "frmcumi.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "calcform.h"
#include "loans/cumulativeinvestment.h"
#include "loans/paymentfrequency.h"
#include "shell/numbers.h"

namespace kaltor {

namespace {

QListWidget* AddList(QGridLayout* grid, int column, QWidget* parent, const char* name, const QString& caption,
                     const QStringList& items) {
    auto* label = new QLabel(caption, parent);
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->addItems(items);
    label->setBuddy(list);
    grid->addWidget(label, 0, column);
    grid->addWidget(list, 1, column);
    return list;
}

}  // namespace

frmcumi::frmcumi(AppContext& context, QWidget* parent) : KaltorDialog(context, parent) {
    setObjectName(QStringLiteral("frmcumi"));
    setWindowTitle(QStringLiteral("Cumulative Investment"));
    BuildControls();
    Load();
}

CumulativeInvestmentCase& frmcumi::Investment() { return Session().cumulativeInvestment; }

void frmcumi::BuildControls() {
    auto* root = new QVBoxLayout(this);
    root->addWidget(MakeNote(this, QStringLiteral(
        "This calculation enables you to ascertain what an investment will be worth over a number of years "
        "allowing for regular Contributions or Reductions at a fixed earning rate.")));
    auto* grid = new QGridLayout;
    root->addLayout(grid);
    txtamt = AddBox(grid, 0, this, "txtamt", QStringLiteral("Opening Balance"), 10);
    txtcontrib = AddBox(grid, 1, this, "txtcontrib", QStringLiteral("Periodic Payment"), 10);
    txtinflat = AddBox(grid, 2, this, "txtinflat", QStringLiteral("Inflation (%)"), 8);
    txtint = AddBox(grid, 3, this, "txtint", QStringLiteral("Annual Return [%]"), 6);
    txtnp = AddBox(grid, 4, this, "txtnp", QStringLiteral("Number of Payments"), 4);

    auto* lists = new QGridLayout;
    root->addLayout(lists);
    QStringList frequencies;
    for (const PaymentFrequency& f : PaymentFrequencies()) frequencies << ToQt(f.listText);
    lstpmt = AddList(lists, 0, this, "lstpmt", QStringLiteral("Payment Frequency"), frequencies);
    lstpp = AddList(lists, 1, this, "lstpp", QStringLiteral("Payment Point in Period"),
                    {QStringLiteral("Start of Period"), QStringLiteral("End of Period")});
    lstposneg = AddList(lists, 2, this, "lstposneg", QStringLiteral("Payment Type"),
                        {QStringLiteral("Contribution"), QStringLiteral("Reduction")});

    f3dresult = new QGroupBox(QStringLiteral("Accumulated Balance"), this);
    f3dresult->setObjectName(QStringLiteral("f3dresult"));
    auto* resultLayout = new QVBoxLayout(f3dresult);
    lblresult = MakeResultLabel(f3dresult, "lblresult");
    resultLayout->addWidget(lblresult);
    root->addWidget(f3dresult);

    const ReportButtonRow reportRow = AddReportButtonRow(root, this, true);
    cmdmode = reportRow.mode;
    cmddisplay = reportRow.display;
    cmdprint = reportRow.print;
    cmdtext = reportRow.text;
    cmdcancel = reportRow.exit;

    // A box that holds no number leaves its value as it was; counts round halves to even.
    const auto amount = [this](QLineEdit* box, double CumulativeInvestmentCase::*field) {
        connect(box, &QLineEdit::textChanged, this, [this, field](const QString& t) {
            const std::string typed = FromQt(t);
            if (IsNumeric(typed)) Investment().*field = LeadingNumber(typed);
            Recalculate();
        });
    };
    const auto whole = [this](QLineEdit* box, short CumulativeInvestmentCase::*field) {
        connect(box, &QLineEdit::textChanged, this, [this, field](const QString& t) {
            const std::string typed = FromQt(t);
            if (IsNumeric(typed)) Investment().*field = ToInt16(LeadingNumber(typed));
            Recalculate();
        });
    };
    amount(txtamt, &CumulativeInvestmentCase::openingBalance);
    amount(txtcontrib, &CumulativeInvestmentCase::periodicPayment);
    whole(txtinflat, &CumulativeInvestmentCase::inflation);
    whole(txtnp, &CumulativeInvestmentCase::paymentCount);
    connect(txtint, &QLineEdit::textChanged, this, [this](const QString& t) {
        const std::string typed = FromQt(t);
        if (IsNumeric(typed)) Investment().annualReturn = static_cast<float>(LeadingNumber(typed));
        Recalculate();
    });
    connect(lstpmt, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row < 0 || row >= static_cast<int>(PaymentFrequencies().size())) return;
        Investment().paymentsPerYear = PaymentFrequencies()[static_cast<std::size_t>(row)].perYear;
        Recalculate();
    });
    connect(lstpp, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row < 0) return;
        Investment().paymentAtEnd = static_cast<short>(row);
        Recalculate();
    });
    connect(lstposneg, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row < 0) return;
        Investment().paymentType = row == 0 ? short(1) : short(-1);
        Recalculate();
    });
    connect(cmdcancel, &QPushButton::clicked, this, &frmcumi::reject);
    reportButtons_ = new ReportButtons(Context(), this, [this](ReportTarget) {
        return ReportOfMode(Context(), PrepareReport());
    });
    reportButtons_->Attach(cmddisplay, cmdprint, cmdtext, cmdmode);

    for (QLineEdit* box : {txtamt, txtcontrib, txtinflat, txtint}) SetKeyKind(box, KeyKind::Decimal);
    SetKeyKind(txtnp, KeyKind::Whole);
    SetEnterChain({txtamt, txtcontrib, txtinflat, txtint, txtnp, lstpmt});
}

void frmcumi::Load() {
    loading_ = true;
    Investment() = CumulativeInvestmentCase{};
    lstpmt->setCurrentRow(PaymentFrequencyIndex(1));
    lstpp->setCurrentRow(1);
    lstposneg->setCurrentRow(0);
    for (QLineEdit* box : {txtamt, txtcontrib, txtinflat, txtint}) box->setText(QStringLiteral("0"));
    txtnp->clear();
    lblresult->setText(QStringLiteral("0"));
    loading_ = false;
    RefreshPrinterLabel();
}

void frmcumi::Recalculate() {
    if (loading_) return;
    CalculateCumulativeInvestment(Investment());
    lblresult->setText(ToQt(CumulativeBalanceText(Investment().balance)));
}

bool frmcumi::PrepareReport() {
    Session().report.reportMode = kCumulativeInvestmentReportMode;
    StoreCumulativeInvestmentFigures(Investment(), Session().report);
    return true;
}

}  // namespace kaltor

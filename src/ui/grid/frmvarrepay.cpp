#include "frmvarrepay.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "loans/splitloan.h"
#include "shell/messages.h"
#include "shell/numbers.h"

namespace kaltor {

namespace {

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption = {}) {
    auto* label = new QLabel(caption, parent);
    if (name) label->setObjectName(QString::fromLatin1(name));
    return label;
}

QLabel* MakeFigure(QWidget* parent, const char* name) {
    QLabel* label = MakeLabel(parent, name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(110);
    label->setFrameShape(QFrame::StyledPanel);
    return label;
}

QLineEdit* MakeBox(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setMaxLength(15);
    return box;
}

bool RateInRange(double rate) { return rate >= 0 && rate <= 100; }

}  // namespace

frmvarrepay::frmvarrepay(AppContext& context, int row, QWidget* parent) : KaltorDialog(context, parent), row_(row) {
    setObjectName(QStringLiteral("frmvarrepay"));
    setWindowTitle(QStringLiteral("Variable Loan Repayment Apportion"));
    BuildControls();
    Load();
}

void frmvarrepay::BuildControls() {
    auto* root = new QVBoxLayout(this);
    auto* inputs = new QGridLayout;
    lbldate = MakeLabel(this, "lbldate", QStringLiteral("Date of Repayment"));
    txtdate = MakeBox(this, "txtdate");
    lblamt = MakeLabel(this, "lblamt", QStringLiteral("Repayment Amount"));
    txtamt = MakeBox(this, "txtamt");
    lblint = MakeLabel(this, "lblint", QStringLiteral("Interest"));
    txtint = MakeBox(this, "txtint");
    inputs->addWidget(lbldate, 0, 0);
    inputs->addWidget(txtdate, 0, 1);
    inputs->addWidget(lblamt, 1, 0);
    inputs->addWidget(txtamt, 1, 1);
    inputs->addWidget(lblint, 2, 0);
    inputs->addWidget(txtint, 2, 1);
    root->addLayout(inputs);

    auto* figures = new QGridLayout;
    lblhead = MakeLabel(this, "lblhead", QStringLiteral("Loan A                        Loan B"));
    figures->addWidget(lblhead, 0, 1, 1, 2);
    lblloanabal = MakeFigure(this, "lblloanabal");
    lblloanbbal = MakeFigure(this, "lblloanbbal");
    lblaapc = MakeFigure(this, "lblaapc");
    lblbapc = MakeFigure(this, "lblbapc");
    lblaclose = MakeFigure(this, "lblaclose");
    lblbclose = MakeFigure(this, "lblbclose");
    figures->addWidget(MakeLabel(this, nullptr, QStringLiteral("Opening Balance")), 1, 0);
    figures->addWidget(lblloanabal, 1, 1);
    figures->addWidget(lblloanbbal, 1, 2);
    figures->addWidget(MakeLabel(this, nullptr, QStringLiteral("Repay Apportion")), 2, 0);
    figures->addWidget(lblaapc, 2, 1);
    figures->addWidget(lblbapc, 2, 2);
    figures->addWidget(MakeLabel(this, nullptr, QStringLiteral("Closing Balance")), 3, 0);
    figures->addWidget(lblaclose, 3, 1);
    figures->addWidget(lblbclose, 3, 2);
    root->addLayout(figures);

    auto* buttons = new QHBoxLayout;
    cmdapp = new QPushButton(QStringLiteral("Apportion"), this);
    cmdapp->setObjectName(QStringLiteral("cmdapp"));
    cmdCancel = new QPushButton(QStringLiteral("&Exit"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    buttons->addWidget(cmdapp);
    buttons->addWidget(cmdCancel);
    root->addLayout(buttons);
    lblh1 = MakeLabel(this, "lblh1",
                      QStringLiteral("The above closing balances will transfer to Variable Loan Calculator when you EXIT"));
    lblh1->setWordWrap(true);
    root->addWidget(lblh1);

    connect(txtdate, &QLineEdit::textChanged, this, [this](const QString& text) { repaymentDate_ = FromQt(text); });
    connect(txtamt, &QLineEdit::textChanged, this, [this](const QString& text) {
        const std::string typed = FromQt(text);
        if (IsNumeric(typed)) amount_ = LeadingNumber(typed);
    });
    connect(txtint, &QLineEdit::textChanged, this, [this](const QString& text) {
        const std::string typed = FromQt(text);
        if (IsNumeric(typed)) rate_ = LeadingNumber(typed);
    });
    connect(cmdapp, &QPushButton::clicked, this, &frmvarrepay::Apportion);
    connect(cmdCancel, &QPushButton::clicked, this, &frmvarrepay::reject);

    MakeDateBox(txtdate);
    SetKeyKind(txtamt, KeyKind::Decimal);
    SetKeyKind(txtint, KeyKind::Decimal);
    SetEnterChain({txtdate, txtamt, txtint, cmdapp});
}

void frmvarrepay::Load() {
    txtdate->clear();
    repaymentDate_.clear();
    txtamt->setText(QStringLiteral("0"));
    amount_ = 0;
    const GridTable& table = Session().grid;
    lblloanabal->setText(ToQt(table.At(row_ - 1, kSplitBalanceAColumn).Display()));
    lblloanbbal->setText(ToQt(table.At(row_ - 1, kSplitBalanceBColumn).Display()));
    lblaapc->setText(QStringLiteral("0"));
    lblbapc->setText(QStringLiteral("0"));
    lblaclose->clear();
    lblbclose->clear();
    txtint->setText(QStringLiteral("0"));
    rate_ = 0;
}

void frmvarrepay::Apportion() {
    GridTable& table = Session().grid;
    std::string why;
    const auto result = ApportionRepayment(table.At(row_ - 1, kSplitBalanceAColumn).Value(),
                                           table.At(row_ - 1, kSplitBalanceBColumn).Value(), amount_, &why);
    if (!result) {
        ValidationWarning(GetPlatform(), Session(), why);
        return;
    }
    lblaapc->setText(ToQt(PlainNumber(result->shareA)));
    lblbapc->setText(ToQt(PlainNumber(result->shareB)));
    lblaclose->setText(ToQt(PlainNumber(result->closingA)));
    lblbclose->setText(ToQt(PlainNumber(result->closingB)));
    // A date that is not one goes in as typed: the next Calculate reports it.
    WriteRepaymentRow(table, row_, repaymentDate_, *result, rate_);
}

bool frmvarrepay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtint && event->type() == QEvent::FocusOut && isVisible() && !RateInRange(rate_)) {
        QTimer::singleShot(0, this, [this] {
            if (isVisible()) txtint->setFocus(Qt::OtherFocusReason);
        });
    }
    return KaltorDialog::eventFilter(watched, event);
}

}  // namespace kaltor

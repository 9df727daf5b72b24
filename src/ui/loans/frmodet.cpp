#include "frmodet.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <string>

#include "loans/loancase.h"
#include "shell/numbers.h"

namespace kaltor {

namespace {

struct DetailRow {
    const char* labelName;
    const char* caption;
    const char* boxName;
    int maxLength;
    std::string LoanCase::*field;
};

const DetailRow kRows[] = {
    {"lblassacq", "Asset Acquired", "txtaq", 60, &LoanCase::assetAcquired},
    {"lbldateacq", "Date of Acquistion", "txtdt", 25, &LoanCase::dateOfAcquisition},
    {"lbllender", "Lender or Finance Corporation", "txtlf", 60, &LoanCase::lender},
    {"lblcontract", "Contract Number", "txtcn", 30, &LoanCase::contractNumber},
};

}  // namespace

frmodet::frmodet(AppContext& context, QWidget* parent) : KaltorDialog(context, parent) {
    setObjectName(QStringLiteral("frmodet"));
    setWindowTitle(QStringLiteral("Other Loan Details"));

    auto* grid = new QGridLayout(this);
    QLineEdit* boxes[4] = {};
    int row = 0;
    for (const DetailRow& r : kRows) {
        auto* label = new QLabel(QString::fromLatin1(r.caption), this);
        label->setObjectName(QString::fromLatin1(r.labelName));
        auto* box = new QLineEdit(ToQt(Session().loan.*r.field), this);
        box->setObjectName(QString::fromLatin1(r.boxName));
        box->setMaxLength(r.maxLength);
        box->setMinimumWidth(r.maxLength * 7);
        label->setBuddy(box);
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row, 1);
        SetKeyKind(box, KeyKind::Text);
        std::string LoanCase::*field = r.field;
        connect(box, &QLineEdit::textChanged, this,
                [this, field](const QString& text) { Session().loan.*field = Trim(FromQt(text)); });
        boxes[row] = box;
        ++row;
    }
    txtaq = boxes[0];
    txtdt = boxes[1];
    txtlf = boxes[2];
    txtcn = boxes[3];

    auto* buttons = new QHBoxLayout;
    cmdok = new QPushButton(QStringLiteral("&Accept"), this);
    cmdok->setObjectName(QStringLiteral("cmdok"));
    cmdcancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdcancel->setObjectName(QStringLiteral("cmdcancel"));
    buttons->addStretch(1);
    buttons->addWidget(cmdok);
    buttons->addWidget(cmdcancel);
    grid->addLayout(buttons, row, 0, 1, 2);

    connect(cmdok, &QPushButton::clicked, this, &frmodet::accept);
    connect(cmdcancel, &QPushButton::clicked, this, &frmodet::Cancel);
    SetEnterChain({txtaq, txtdt, txtlf, txtcn, cmdok});
}

void frmodet::Cancel() {
    // Cancel drops the details altogether, not only this visit's changes.
    LoanCase& loan = Session().loan;
    loan.assetAcquired.clear();
    loan.dateOfAcquisition.clear();
    loan.lender.clear();
    loan.contractNumber.clear();
    reject();
}

}  // namespace kaltor

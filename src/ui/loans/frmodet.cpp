/*
 * Builds the details dialog from kRows, one label and one bound box per row. Each change is typed
 * straight into the context's loan through the rules, so Accept only closes the window. Cancel
 * types an empty string into every row's field before closing.
 */
#include "frmodet.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "base/plainbutton.h"

namespace kaltor {

namespace {

// key names the loan field in the rules; labelName and boxName become the widgets' object names.
struct DetailRow {
    const char* labelName;
    const char* caption;
    const char* boxName;
    const char* key;
};

constexpr DetailRow kRows[] = {
    {"lblassacq", "Asset Acquired", "txtaq", "assetAcquired"},
    {"lbldateacq", "Date of Acquisition", "txtdt", "dateOfAcquisition"},
    {"lbllender", "Lender or Finance Corporation", "txtlf", "lender"},
    {"lblcontract", "Contract Number", "txtcn", "contractNumber"},
};

// For example, a field width of 30 gives a box at least 210 pixels wide.
constexpr int kCharacterWidth = 7;  // pixels a character of a box is given

}  // namespace

frmodet::frmodet(AppContext& context, QWidget* parent)
    : KaltorDialog(context, parent), loan_(context.cases.Get<LoanCase>()) {
    setObjectName(QStringLiteral("frmodet"));
    setWindowTitle(QStringLiteral("Other Loan Details"));

    auto* grid = new QGridLayout(this);
    // boxes is indexed by row, and the members below are taken in kRows order, so reordering kRows
    // changes which member points at which box.
    QLineEdit* boxes[4] = {};
    int row = 0;
    for (const DetailRow& r : kRows) {
        const Field<LoanCase>& field = rules_.FieldOf(r.key);
        auto* label = new QLabel(QString::fromLatin1(r.caption), this);
        label->setObjectName(QString::fromLatin1(r.labelName));
        // The box is filled with the loan's current value before textChanged is connected, so
        // filling it types nothing.
        auto* box = new QLineEdit(ToQt(field.get(loan_)), this);
        box->setObjectName(QString::fromLatin1(r.boxName));
        BindField(box, field);
        box->setMinimumWidth(field.width * kCharacterWidth);
        label->setBuddy(box);
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row, 1);
        // key points into the constexpr table, which lasts for the whole program, so the lambda
        // can hold it.
        const char* key = r.key;
        connect(box, &QLineEdit::textChanged, this,
                [this, key](const QString& text) { rules_.Type(loan_, key, FromQt(text), Session()); });
        boxes[row] = box;
        ++row;
    }
    txtaq = boxes[0];
    txtdt = boxes[1];
    txtlf = boxes[2];
    txtcn = boxes[3];

    auto* buttons = new QHBoxLayout;
    cmdok = MakePlainButton(this, "cmdok", QStringLiteral("&Accept"));
    cmdcancel = MakePlainButton(this, "cmdcancel", QStringLiteral("&Cancel"));
    buttons->addStretch(1);
    buttons->addWidget(cmdok);
    buttons->addWidget(cmdcancel);
    grid->addLayout(buttons, row, 0, 1, 2);

    // Accept needs no extra step because the text is already in the loan.
    connect(cmdok, &QPushButton::clicked, this, &frmodet::accept);
    connect(cmdcancel, &QPushButton::clicked, this, &frmodet::Cancel);
    SetEnterChain({txtaq, txtdt, txtlf, txtcn, cmdok});
}

void frmodet::Cancel() {
    // Cancel drops the details altogether, not only this visit's changes.
    for (const DetailRow& r : kRows) rules_.Type(loan_, r.key, std::string(), Session());
    reject();
}

bool frmodet::eventFilter(QObject* watched, QEvent* event) {
    if (PressedByEnter(this, watched, event)) return true;
    return KaltorDialog::eventFilter(watched, event);
}

}  // namespace kaltor

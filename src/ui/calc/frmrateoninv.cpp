#include "frmrateoninv.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "calcform.h"
#include "loans/effectiverate.h"
#include "shell/messages.h"
#include "shell/numbers.h"

namespace kaltor {

frmrateoninv::frmrateoninv(AppContext& context, QWidget* parent) : KaltorDialog(context, parent) {
    setObjectName(QStringLiteral("frmrateoninv"));
    setWindowTitle(QStringLiteral("Effective Annual Interest Rate"));
    BuildControls();
    Load();
}

EffectiveRateCase& frmrateoninv::Rate() { return Session().effectiveRate; }

void frmrateoninv::BuildControls() {
    auto* root = new QVBoxLayout(this);
    root->addWidget(MakeNote(
        this, QStringLiteral("This Routine Determines the effective rate earnt on an investment held for a period of years")));
    auto* grid = new QGridLayout;
    root->addLayout(grid);
    txtcost = AddBox(grid, 0, this, "txtcost", QStringLiteral("Asset Cost"), 15);
    txtsale = AddBox(grid, 1, this, "txtsale", QStringLiteral("Current Value"), 15);
    txtfirstd = AddBox(grid, 2, this, "txtfirstd", QStringLiteral("Asset Aquisition Date"), 12);
    txtsecondd = AddBox(grid, 3, this, "txtsecondd", QStringLiteral("Current Date"), 12);

    grid->addWidget(new QLabel(QStringLiteral("Age of Asset (Years)"), this), 4, 0);
    lblagec = MakeResultLabel(this, "lblagec");
    grid->addWidget(lblagec, 4, 1);
    grid->addWidget(new QLabel(QStringLiteral("Effective Annual Interest Rate"), this), 5, 0);
    lblerc = MakeResultLabel(this, "lblerc");
    QFont large = lblerc->font();
    large.setPointSize(12);
    lblerc->setFont(large);
    grid->addWidget(lblerc, 5, 1);

    auto* buttons = new QHBoxLayout;
    cmdCalc = MakeButton(this, "cmdCalc", QStringLiteral("Ca&lculate"));
    cmdCancel = MakeButton(this, "cmdCancel", QStringLiteral("&Cancel"));
    buttons->addWidget(cmdCalc);
    buttons->addWidget(cmdCancel);
    root->addLayout(buttons);

    // An amount box that holds no number has no value, so that Calculate can say so.
    const auto amount = [this](QLineEdit* box, std::optional<double> EffectiveRateCase::*field) {
        connect(box, &QLineEdit::textChanged, this, [this, field](const QString& t) {
            const std::string typed = FromQt(t);
            Rate().*field = IsNumeric(typed) ? std::optional<double>(LeadingNumber(typed)) : std::nullopt;
        });
    };
    amount(txtcost, &EffectiveRateCase::cost);
    amount(txtsale, &EffectiveRateCase::currentValue);
    connect(cmdCalc, &QPushButton::clicked, this, &frmrateoninv::Calculate);
    connect(cmdCancel, &QPushButton::clicked, this, &frmrateoninv::reject);

    SetKeyKind(txtcost, KeyKind::Decimal);
    SetKeyKind(txtsale, KeyKind::Decimal);
    MakeDateBox(txtfirstd);
    MakeDateBox(txtsecondd);
    SetEnterChain({txtcost, txtsale, txtfirstd, txtsecondd, cmdCalc});
}

void frmrateoninv::Load() {
    Rate() = EffectiveRateCase{};
    txtcost->setText(QStringLiteral("0"));
    txtsale->setText(QStringLiteral("0"));
    txtfirstd->clear();
    txtsecondd->setText(ToQt(Session().sessionDate));
}

void frmrateoninv::Calculate() {
    const DateSettings& dates = Session().dates;
    // The boxes as they stand: Calculate pressed by its shortcut leaves the focus in a date box.
    for (auto [box, field] : {std::pair{txtfirstd, &EffectiveRateCase::acquisitionDate},
                              std::pair{txtsecondd, &EffectiveRateCase::currentDate}}) {
        const std::string typed = FromQt(box->text());
        Rate().*field = IsValidDate(typed, dates) ? NormaliseDate(typed, dates) : typed;
    }
    if (auto problem = CalculateEffectiveRate(Rate(), dates)) {
        ValidationWarning(GetPlatform(), Session(), problem->message);
        QLineEdit* box = txtfirstd;
        if (problem->box == EffectiveRateBox::CurrentDate) box = txtsecondd;
        if (problem->box == EffectiveRateBox::CurrentValue) box = txtsale;
        box->setFocus(Qt::OtherFocusReason);
        return;
    }
    lblagec->setText(ToQt(AgeText(Rate().ageYears)));
    lblerc->setText(ToQt(EffectiveRateText(Rate().effectiveRate)));
}

}  // namespace kaltor

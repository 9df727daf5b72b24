/*
 * Builds the Effective Annual Interest Rate window. Each box edit is typed into the context's case
 * through the rules, with loading_ blocking those edits while Load fills the boxes. Calculate runs
 * the rules and, when the outcome is accepted, shows the asset's age and its effective rate. Both
 * result labels stay empty until the first accepted calculation.
 */
#include "frmrateoninv.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "calcform.h"

namespace kaltor {

frmrateoninv::frmrateoninv(AppContext& context, QWidget* parent)
    : KaltorDialog(context, parent), rate_(context.cases.Get<EffectiveRateCase>()) {
    setObjectName(QStringLiteral("frmrateoninv"));
    setWindowTitle(QStringLiteral("Effective Annual Interest Rate"));
    BuildControls();
    Load();
}

void frmrateoninv::BuildControls() {
    QVBoxLayout* root = CentredFormLayout(this);
    root->addWidget(MakeNote(
        this, QStringLiteral("This Routine Determines the effective rate earnt on an investment held for a period of years")));
    auto* grid = new QGridLayout;
    root->addLayout(grid);
    // Typing only updates the case; the results change only when Calculate runs.
    const auto box = [this, grid](int row, const char* name, const QString& caption, const char* key) {
        QLineEdit* edit = AddFieldBox(grid, row, this, name, caption, rules_.FieldOf(key));
        connect(edit, &QLineEdit::textChanged, this, [this, key](const QString& text) {
            if (!loading_) rules_.Type(rate_, key, FromQt(text), Session());
        });
        return edit;
    };
    txtcost = box(0, "txtcost", QStringLiteral("Asset C&ost"), "cost");
    txtsale = box(1, "txtsale", QStringLiteral("Current &Value"), "currentValue");
    txtfirstd = box(2, "txtfirstd", QStringLiteral("Asset Ac&quisition Date"), "acquisitionDate");
    txtsecondd = box(3, "txtsecondd", QStringLiteral("C&urrent Date"), "currentDate");

    grid->addWidget(new QLabel(QStringLiteral("Age of Asset (Years)"), this), 4, 0);
    lblagec = MakeResultLabel(this, "lblagec");
    grid->addWidget(lblagec, 4, 1);
    grid->addWidget(new QLabel(QStringLiteral("Effective Annual Interest Rate"), this), 5, 0);
    lblerc = MakeResultLabel(this, "lblerc");
    // Only the rate label uses the larger 12-point font.
    QFont large = lblerc->font();
    large.setPointSize(12);
    lblerc->setFont(large);
    // Room for the widest rate the picture shows.
    lblerc->setMinimumWidth(QFontMetrics(large).horizontalAdvance(QStringLiteral("-0000000.00%")) + 12);
    grid->addWidget(lblerc, 5, 1);

    auto* buttons = new QHBoxLayout;
    cmdCalc = MakeButton(this, "cmdCalc", QStringLiteral("Ca&lculate"));
    cmdCancel = MakeButton(this, "cmdCancel", QStringLiteral("&Cancel"));
    buttons->addWidget(cmdCalc);
    buttons->addWidget(cmdCancel);
    root->addLayout(buttons);

    connect(cmdCalc, &QPushButton::clicked, this, &frmrateoninv::Calculate);
    connect(cmdCancel, &QPushButton::clicked, this, &frmrateoninv::reject);
    // Enter moves through cost, value and both dates, and ends on Calculate.
    SetEnterChain({txtcost, txtsale, txtfirstd, txtsecondd, cmdCalc});
}

// setText fires textChanged, but loading_ makes the handler skip retyping the case's own values.
void frmrateoninv::Load() {
    loading_ = true;
    rate_ = rules_.NewCase(Session());
    for (const auto& [edit, key] : {std::pair{txtcost, "cost"}, std::pair{txtsale, "currentValue"},
                                    std::pair{txtfirstd, "acquisitionDate"}, std::pair{txtsecondd, "currentDate"}}) {
        edit->setText(ToQt(rules_.FieldOf(key).get(rate_)));
    }
    loading_ = false;
}

void frmrateoninv::Calculate() {
    // A refusal leaves the last results shown.
    if (!ShowProblem(rules_.Calculate(rate_, Session()))) return;
    // Age and rate are formatted by their own text functions from the fields the calculation
    // filled.
    lblagec->setText(ToQt(AgeText(rate_.ageYears)));
    lblerc->setText(ToQt(EffectiveRateText(rate_.effectiveRate)));
}

}  // namespace kaltor

KALTOR_WINDOW_OPENER(frmrateoninv)

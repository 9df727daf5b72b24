/*
 * Runs the Days Between window: two date boxes on the shared DaysBetween case, a Calculate button,
 * and three labels for the inclusive days, the years and the remaining days. Each change to a
 * box's text is handed to the calculator's Type under that box's field key, except while Load
 * fills the boxes. Calculate asks the calculator for the result and writes back into its box any
 * date the calculator rewrote. It then shows the three counts only if there was no problem.
 */
#include "frmdydte.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "calc/calcform.h"
#include "generalform.h"

namespace kaltor {

frmdydte::frmdydte(AppContext& context, QWidget* parent)
    : KaltorDialog(context, parent), between_(context.cases.Get<DaysBetween>()) {
    setObjectName(QStringLiteral("frmdydte"));
    setWindowTitle(QStringLiteral("Calculate Days Between any two Dates"));
    // Load comes after BuildControls because it writes into the boxes.
    BuildControls();
    Load();
}

void frmdydte::BuildControls() {
    QVBoxLayout* root = CentredFormLayout(this);
    root->addWidget(MakeNoteFrame(this, "Frame3D1", "lblhead", QStringLiteral(
        "This Routine enables the calculation of the inclusive number of days between any two given dates.")));

    auto* inputs = new QGridLayout;
    root->addLayout(inputs);
    txtfirstd = AddNamedFieldBox(inputs, 0, this, "txtfirstd", "lblFirstd", QStringLiteral("&First Date:"),
                                 rules_.FieldOf("firstDate"));
    txtsecondd = AddNamedFieldBox(inputs, 1, this, "txtsecondd", "lblsecond", QStringLiteral("&Second Date:"),
                                  rules_.FieldOf("secondDate"));
    for (QLineEdit* box : {txtfirstd, txtsecondd})
        box->setMaximumWidth(box->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 15);
    // Column 2 takes the spare width, so the boxes stay narrow.
    inputs->setColumnStretch(2, 1);
    connect(txtfirstd, &QLineEdit::textChanged, this, [this](const QString& text) { Typed("firstDate", text); });
    connect(txtsecondd, &QLineEdit::textChanged, this, [this](const QString& text) { Typed("secondDate", text); });

    auto* results = new QHBoxLayout;
    root->addLayout(results);
    auto* inclusive = new QGroupBox(QStringLiteral("Inclusive Days"), this);
    inclusive->setObjectName(QStringLiteral("Frame3D2"));
    auto* inclusiveLine = new QHBoxLayout(inclusive);
    lblanswer = MakeResultLabel(inclusive, "lblanswer");
    inclusiveLine->addWidget(lblanswer);
    results->addWidget(inclusive);

    auto* yearsAndDays = new QGroupBox(QStringLiteral("Years and Days"), this);
    yearsAndDays->setObjectName(QStringLiteral("Frame3D3"));
    auto* yearsLine = new QHBoxLayout(yearsAndDays);
    lblyrs = MakeResultLabel(yearsAndDays, "lblyrs");
    lbldays = MakeResultLabel(yearsAndDays, "lbldays");
    auto* yearsCaption = new QLabel(QStringLiteral("Years"), yearsAndDays);
    yearsCaption->setObjectName(QStringLiteral("lblyears"));
    auto* daysCaption = new QLabel(QStringLiteral("Days"), yearsAndDays);
    daysCaption->setObjectName(QStringLiteral("lbldayscap"));
    yearsLine->addWidget(lblyrs);
    yearsLine->addWidget(yearsCaption);
    yearsLine->addWidget(lbldays);
    yearsLine->addWidget(daysCaption);
    results->addWidget(yearsAndDays);

    auto* buttons = new QHBoxLayout;
    cmdCalc = MakeButton(this, "cmdCalc", QStringLiteral("Ca&lculate"));
    cmdCancel = MakeButton(this, "cmdCancel", QStringLiteral("&Cancel"));
    buttons->addStretch(1);
    buttons->addWidget(cmdCalc);
    buttons->addWidget(cmdCancel);
    root->addLayout(buttons);

    connect(cmdCalc, &QPushButton::clicked, this, &frmdydte::Calculate);
    connect(cmdCancel, &QPushButton::clicked, this, &frmdydte::reject);
    // Enter steps from the first date to the second and then to Calculate.
    SetEnterChain({txtfirstd, txtsecondd, cmdCalc});
}

void frmdydte::Load() {
    // A fresh case replaces the shared one each time the window opens. loading_ keeps the box
    // fills from being typed back into that case.
    loading_ = true;
    between_ = rules_.NewCase(Session());
    txtfirstd->setText(ToQt(between_.firstDate));
    txtsecondd->setText(ToQt(between_.secondDate));
    loading_ = false;
}

void frmdydte::Typed(const std::string& key, const QString& text) {
    if (loading_) return;
    rules_.Type(between_, key, FromQt(text), Session());
}

bool frmdydte::Calculate() {
    // The outcome is kept, but the boxes are rewritten before it is checked, so the rewrite
    // happens even when the calculation fails.
    const Outcome outcome = rules_.Calculate(between_, Session());
    // A valid date the calculation read is shown in the long form.
    for (const auto& [box, key] : {std::pair{txtfirstd, "firstDate"}, std::pair{txtsecondd, "secondDate"}}) {
        const QString text = ToQt(rules_.FieldOf(key).get(between_));
        // Boxes that already match are left alone, so their cursor and selection stay put.
        if (box->text() == text) continue;
        // The blocker stops textChanged, so putting the long form in does not go through Typed and
        // retype the field.
        const QSignalBlocker quiet(box);
        box->setText(text);
    }
    // On a problem, the three labels keep whatever they showed before.
    if (!ShowProblem(outcome)) return false;
    const auto count = [](long value) { return QString::number(value); };
    lblanswer->setText(count(between_.days));
    lblyrs->setText(count(between_.years));
    lbldays->setText(count(between_.remainingDays));
    return true;
}

}  // namespace kaltor

KALTOR_WINDOW_OPENER(frmdydte)

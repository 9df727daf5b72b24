/*
 * Runs the allocated pension calculator: three inputs, a Calculate button, result labels and
 * report buttons. The case lives in pension_, and Load resets it to rules_.NewCase. Balance and
 * age reach the case on each keystroke through rules_.Type. The commencement date is taken only
 * when valid: on leaving its box, on Calculate, or before a report. rules_ checks and calculates,
 * ShowProblem decides whether to go on, and ShowResults fills or blanks the five result labels;
 * entering any input blanks them.
 */
#include "frmap.h"

#include <QEvent>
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
#include "shell/dates.h"

namespace kaltor {

frmap::frmap(AppContext& context, QWidget* parent)
    : KaltorDialog(context, parent), pension_(context.cases.Get<AllocatedPension>()) {
    setObjectName(QStringLiteral("frmap"));
    setWindowTitle(QStringLiteral("Allocated Pension"));
    BuildControls();
    Load();
}

void frmap::BuildControls() {
    QVBoxLayout* root = CentredFormLayout(this);
    root->addWidget(MakeNoteFrame(this, "f3dhead", "lblhead", QStringLiteral(
        "This option lets you calculate the maximum and minimum payment limits for an Allocated Pension Fund")));

    auto* body = new QHBoxLayout;
    root->addLayout(body);
    auto* inputs = new QGridLayout;
    body->addLayout(inputs);
    // Each box is bound to the rules_ field of the same key that Typed passes on.
    txtamt = AddNamedFieldBox(inputs, 0, this, "txtamt", "lblamt", QStringLiteral("Account &Balance"),
                              rules_.FieldOf("balance"));
    txtage = AddNamedFieldBox(inputs, 1, this, "txtage", "lblage", QStringLiteral("A&ge"), rules_.FieldOf("age"));
    txtfirstd = AddNamedFieldBox(inputs, 2, this, "txtfirstd", "lblFirstd", QStringLiteral("C&ommencement Date"),
                                 rules_.FieldOf("commencementDate"));
    for (QLineEdit* box : {txtamt, txtage, txtfirstd}) {
        // Each box is capped at fifteen digit widths of its own font.
        box->setMaximumWidth(box->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 15);
        // The filter sees focus in and out of the inputs: focus in blanks the results, and focus
        // out of the date box takes the date.
        box->installEventFilter(this);
    }
    inputs->setRowStretch(3, 1);
    body->addSpacing(fontMetrics().horizontalAdvance(QLatin1Char('0')) * 3);

    auto* results = new QGridLayout;
    body->addLayout(results, 1);
    const auto caption = [this](const char* name, const QString& text) {
        auto* label = new QLabel(text, this);
        label->setObjectName(QString::fromLatin1(name));
        return label;
    };
    results->addWidget(caption("lbldf", QStringLiteral("Date Factor")), 0, 0);
    lbldfa = MakeResultLabel(this, "lbldfa");
    results->addWidget(lbldfa, 0, 1);
    // The blanks place the two headings over the factor and amount columns the caption spans.
    results->addWidget(caption("lblh1", QStringLiteral("Factor                      Amount")), 1, 1, 1, 2);
    results->addWidget(caption("lbllld", QStringLiteral("Minimum Pension")), 2, 0);
    lblllf = MakeResultLabel(this, "lblllf");
    lbllla = MakeResultLabel(this, "lbllla");
    results->addWidget(lblllf, 2, 1);
    results->addWidget(lbllla, 2, 2);
    results->addWidget(caption("lbluld", QStringLiteral("Maximum Pension")), 3, 0);
    lblulf = MakeResultLabel(this, "lblulf");
    lblula = MakeResultLabel(this, "lblula");
    results->addWidget(lblulf, 3, 1);
    results->addWidget(lblula, 3, 2);
    results->setRowStretch(4, 1);

    auto* calcRow = new QHBoxLayout;
    cmdcalc = MakeButton(this, "cmdcalc", QStringLiteral("&Calculate"));
    calcRow->addStretch(1);
    calcRow->addWidget(cmdcalc);
    root->addLayout(calcRow);
    const ReportButtonRow reportRow = AddReportButtonRow(root, this, true);
    cmdmode = reportRow.mode;
    cmddisplay = reportRow.display;
    cmdprint = reportRow.print;
    cmdtext = reportRow.text;
    cmdcancel = reportRow.exit;

    // The date box has no textChanged handler; its text goes through TakeCommencementDate, so only
    // text IsValidDate accepts reaches pension_.
    connect(txtamt, &QLineEdit::textChanged, this, [this](const QString& text) { Typed("balance", text); });
    connect(txtage, &QLineEdit::textChanged, this, [this](const QString& text) { Typed("age", text); });
    connect(cmdcalc, &QPushButton::clicked, this, &frmap::Calculate);
    connect(cmdcancel, &QPushButton::clicked, this, &frmap::reject);
    // The report callback ignores the target, so PrepareReport serves display, print and text
    // alike.
    reportButtons_ = new ReportButtons(Context(), this, [this](ReportTarget) { return PrepareReport(); });
    reportButtons_->Attach(cmddisplay, cmdprint, cmdtext, cmdmode);

    SetEnterChain({txtamt, txtage, txtfirstd, cmdcalc});
}

void frmap::Load() {
    // setText emits textChanged, and while loading_ is set Typed skips the text instead of passing
    // it back through rules_.Type.
    loading_ = true;
    // Each opening starts from a new case made by rules_, not from what pension_ held.
    pension_ = rules_.NewCase(Session());
    txtamt->setText(ToQt(rules_.FieldOf("balance").get(pension_)));
    txtage->setText(ToQt(rules_.FieldOf("age").get(pension_)));
    // The date box is filled from the case's field directly, not through rules_.FieldOf as the
    // other boxes are.
    txtfirstd->setText(ToQt(pension_.commencementDate));
    loading_ = false;
    // Results stay blank until a calculation succeeds.
    ShowResults(false);
    RefreshPrinterLabel();
}

void frmap::Typed(const std::string& key, const QString& text) {
    if (loading_) return;
    rules_.Type(pension_, key, FromQt(text), Session());
}

void frmap::TakeCommencementDate() {
    const std::string text = FromQt(txtfirstd->text());
    // An invalid date stays in the box as typed, and pension_ keeps its previous commencement
    // date.
    if (!IsValidDate(text, Session().dates)) return;
    const std::string date = NormaliseDate(text, Session().dates);
    rules_.Type(pension_, "commencementDate", date, Session());
    // Writing back only a different text leaves the box and its cursor alone when the typed date
    // was already in normal form.
    if (txtfirstd->text() != ToQt(date)) {
        const QSignalBlocker quiet(txtfirstd);
        txtfirstd->setText(ToQt(date));
    }
}

bool frmap::eventFilter(QObject* watched, QEvent* event) {
    // The base filter runs first and its answer is returned, so this filter only watches and never
    // consumes an event.
    const bool handled = KaltorDialog::eventFilter(watched, event);
    if (watched == txtamt || watched == txtage || watched == txtfirstd) {
        // A figure about to change clears the results it gave.
        if (event->type() == QEvent::FocusIn) ShowResults(false);
        // Leaving the date box takes the date, as Calculate and PrepareReport also do.
        if (watched == txtfirstd && event->type() == QEvent::FocusOut) TakeCommencementDate();
    }
    return handled;
}

void frmap::Calculate() {
    // A date typed and not yet left (an access key presses Calculate without moving the
    // focus) counts as left.
    TakeCommencementDate();
    // Results are shown only when ShowProblem lets the outcome of rules_.Calculate through.
    if (ShowProblem(rules_.Calculate(pension_, Session()))) ShowResults(true);
}

// Serves the report buttons. std::nullopt, once ShowProblem has shown any problem, means no
// report. Otherwise the results are shown as well, so the window matches the report.
std::optional<PreparedReport> frmap::PrepareReport() {
    TakeCommencementDate();
    PreparedReport report;
    if (!ShowProblem(rules_.PrepareReport(pension_, Session(), report))) return std::nullopt;
    ShowResults(true);
    return report;
}

void frmap::ShowResults(bool shown) {
    // Hiding blanks all five labels. Shown amounts and factors are formatted by FieldNumberText,
    // and the date factor by PensionDateFactorText.
    const auto plain = [shown](double value) { return shown ? ToQt(FieldNumberText(value)) : QString(); };
    lbldfa->setText(shown ? ToQt(PensionDateFactorText(pension_.dateFactor)) : QString());
    lblllf->setText(plain(pension_.minFactor));
    lbllla->setText(plain(pension_.minPayment));
    lblulf->setText(plain(pension_.maxFactor));
    lblula->setText(plain(pension_.maxPayment));
}

}  // namespace kaltor

KALTOR_WINDOW_OPENER(frmap)

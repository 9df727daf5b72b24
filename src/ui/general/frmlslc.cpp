/*
 * Runs the Long Service Leave Calculation window on the shared LslCalculation case, built through
 * a FormBuilder like the projection window, with an invalidity tick box and an Example item added
 * to the Reports menu bar. The inputs are laid out from one table and the two results from
 * another, each row with its caption. Calculate and PrepareReport show the start and retirement
 * dates again after the calculator has run and before any problem is reported. A Calculate without
 * a problem shows the amounts taxed at 30% and at marginal rates in whole dollars. Example opens
 * frmlslex, a modal window of word-wrapped example paragraphs.
 */
#include "frmlslc.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "base/formbuilder.h"
#include "calc/calcform.h"
#include "general/lslexample.h"
#include "generalform.h"
#include "shell/numbers.h"

namespace kaltor {

frmlslc::frmlslc(AppContext& context, QWidget* parent)
    : KaltorDialog(context, parent), lsl_(context.cases.Get<LslCalculation>()) {
    setObjectName(QStringLiteral("frmlslc"));
    setWindowTitle(QStringLiteral("Long Service Leave Calculation"));
    BuildControls();
    Load();
}

void frmlslc::BuildControls() {
    form_ = MakeForm(this, rules_, lsl_);
    QVBoxLayout* root = CentredFormLayout(this);
    const ReportsMenu menu = AddReportsMenu(layout(), this);
    // Example sits on the same menu bar as the report actions but goes to OpenExample, not to
    // ReportButtons.
    mnuExample = menu.bar->addAction(QStringLiteral("&Example"));
    mnuExample->setObjectName(QStringLiteral("mnuExample"));

    root->addWidget(MakeNoteFrame(this, "Frame3D1", "lblhead", QStringLiteral(
        "For rules and examples relating to the unused component of Long Service Leave Calculations, refer to the "
        "CCH Master Tax Guide (or similar).")));

    auto* inputs = new QGridLayout;
    root->addLayout(inputs);
    // The name takes row 0 of the input grid.
    txtpr = form_->AddBox(inputs, 0, "txtpr", "lblpr", QStringLiteral("&Person Retiring"), "name");
    // "Calcu&late" keeps its L: the tick box takes the I of Invalidity instead.
    c3dinvalid = new QCheckBox(QStringLiteral("Leave Due to &Invalidity"), this);
    c3dinvalid->setObjectName(QStringLiteral("c3dinvalid"));
    form_->Bind(c3dinvalid, "invalidity");
    // The tick box takes column 1 of row 1, which is why the table below starts at row 2.
    inputs->addWidget(c3dinvalid, 1, 1);
    struct Input {
        QLineEdit*& box;
        const char* name;
        const char* labelName;
        const char* caption;
        const char* key;
    };
    const Input rows[] = {
        {txtspsd, "txtspsd", "lblspsd", "Service Period &Start Date", "startDate"},
        {txtrd, "txtrd", "lblrd", "Re&tirement Date", "retirementDate"},
        {txtlsa, "txtlsa", "lbllsa", "Lump Sum &Amount ($)", "lumpSum"},
        {txtunused, "txtunused", "lblunused", "Number of Days &Unused Leave", "unusedDays"},
        {txtprior93, "txtprior93", "lblprior83", "&Days LSL prior to 18 Aug 93", "usedBefore93"},
        {txtpost93, "txtpost93", "lblpost83", "Days LSL p&ost 17 Aug 93", "usedAfter93"},
    };
    // The table rows follow the name and the tick box.
    int row = 2;
    for (const Input& input : rows) {
        input.box = form_->AddBox(inputs, row++, input.name, input.labelName, QString::fromLatin1(input.caption),
                                  input.key);
        const int characters = std::max(input.box->maxLength(), 10) + 3;
        // As in the projection window: a maxLength of 6 gives max(6, 10) + 3 = 13 digit widths.
        input.box->setMaximumWidth(input.box->fontMetrics().horizontalAdvance(QLatin1Char('0')) * characters);
    }
    inputs->setColumnStretch(2, 1);
    SetMinimumCharacters(txtpr, 32);

    // Each amount in whole dollars beside its caption, the amounts in one column.
    auto* results = new QGroupBox(this);
    results->setObjectName(QStringLiteral("Frame3D2"));
    auto* resultGrid = new QGridLayout(results);
    // Each result row pairs a caption with the result label it creates, and the loop stores that
    // label into its member through the reference.
    const struct {
        QLabel*& value;
        const char* name;
        const char* captionName;
        const char* caption;
    } amounts[] = {
        {lbllsl30, "lbllsl30", "lbllsl30h", "Amount of LSL Taxed at 30% plus Medicare ($)"},
        {lbllslmr, "lbllslmr", "lbllslmrh", "Amount of LSL Taxed at Marginal Rates ($)"},
    };
    row = 0;
    for (const auto& amount : amounts) {
        auto* caption = new QLabel(QString::fromLatin1(amount.caption), results);
        caption->setObjectName(QString::fromLatin1(amount.captionName));
        amount.value = MakeResultLabel(results, amount.name);
        // Captions go in column 0 and amounts in column 1, so the amounts line up.
        resultGrid->addWidget(caption, row, 0);
        resultGrid->addWidget(amount.value, row, 1);
        ++row;
    }
    // Column 2 takes the spare width, so both columns stay to the left.
    resultGrid->setColumnStretch(2, 1);
    root->addWidget(results);

    const CalculateButtonRow buttons = form_->AddCalculateRow(root, QStringLiteral("Calcu&late"),
                                                              [this] { Calculate(); });
    cmdcalc = buttons.calculate;
    cmdcancel = buttons.cancel;
    form_->AddPrinterRow(root);

    connect(mnuExample, &QAction::triggered, this, &frmlslc::OpenExample);
    reportButtons_ = new ReportButtons(Context(), this, [this](ReportTarget) { return PrepareReport(); });
    reportButtons_->AttachActions(menu.display, menu.print, menu.textFile, menu.mode);

    form_->EnterChain({txtpr, txtspsd, txtrd, txtlsa, txtunused, txtprior93, txtpost93, cmdcalc});
}

void frmlslc::Load() {
    lsl_ = rules_.NewCase(Session());
    form_->ShowRecord();
    RefreshPrinterLabel();
}

bool frmlslc::Calculate() {
    const Outcome outcome = rules_.Calculate(lsl_, Session());
    ShowDates();
    if (!ShowProblem(outcome)) return false;
    // Both amounts are shown in whole dollars and only after a run without a problem; on a problem
    // the labels keep their old text.
    lbllsl30->setText(ToQt(WholeDollarsText(lsl_.taxedAt30)));
    lbllslmr->setText(ToQt(WholeDollarsText(lsl_.taxedMarginal)));
    return true;
}

std::optional<PreparedReport> frmlslc::PrepareReport() {
    PreparedReport report;
    const Outcome outcome = rules_.PrepareReport(lsl_, Session(), report);
    ShowDates();
    if (!ShowProblem(outcome)) return std::nullopt;
    return report;
}

// The example window runs modally with this window as its parent and is destroyed when exec
// returns.
void frmlslc::OpenExample() { frmlslex(Context(), this).exec(); }

void frmlslc::ShowDates() { form_->ShowFields({"startDate", "retirementDate"}); }

frmlslex::frmlslex(AppContext& context, QWidget* parent) : KaltorDialog(context, parent) {
    setObjectName(QStringLiteral("frmlslex"));
    // The caption and the paragraphs come from the lslexample texts, not from this file.
    setWindowTitle(QString::fromLatin1(kLslExampleCaption));
    QVBoxLayout* root = CentredFormLayout(this);
    int number = 0;
    for (const std::string& text : LslExampleTexts()) {
        auto* label = new QLabel(ToQt(text), this);
        // The counter is raised before use, so the labels are named lblex1, lblex2 and so on, and
        // the check below sees the same numbers.
        label->setObjectName(QStringLiteral("lblex%1").arg(++number));
        label->setWordWrap(true);
        // Each paragraph is at least 72 characters wide, and wraps beyond that.
        SetMinimumCharacters(label, 72);
        root->addWidget(label);
        // The inputs and the answers each start a block of their own.
        if (number == 1 || number == 7 || number == 8) root->addSpacing(label->fontMetrics().height() / 2);
    }
    auto* buttons = new QHBoxLayout;
    QPushButton* exit = MakeButton(this, "cmdexit", QStringLiteral("&Exit"));
    buttons->addStretch(1);
    buttons->addWidget(exit);
    root->addLayout(buttons);
    // Exit closes the window with reject, which ends exec in OpenExample.
    connect(exit, &QPushButton::clicked, this, &frmlslex::reject);
}

}  // namespace kaltor

KALTOR_WINDOW_OPENER(frmlslc)

/*
 * Builds the Quick Tax Calculator window and keeps its figures in step with the shared TaxCase.
 * BuildControls lays out the declarations, the frequency and year lists, the amount boxes and the
 * result labels, and wires each control so that a change is stored through rules_.Type and, in
 * most cases, followed by rules_.Calculate and ShowResults. Load must follow BuildControls: it
 * reads which tax years the scale files cover, resets the case and fills every control while
 * loading_ stops their signals from storing or recalculating. The year list decides which
 * variation scales are offered, and the debt boxes decide which years are listed. The reverse
 * calculation and Print Details both work on the same case the labels show.
 */
#include "frmqtc.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "calc/calcform.h"
#include "pdf/summaryprint.h"
#include "print/printoutput.h"
#include "print/printwindows.h"
#include "print/qtprintdevice.h"
#include "shell/busypointer.h"
#include "shell/messages.h"
#include "shell/numbers.h"
#include "shell/startup.h"
#include "tax/taxscales.h"

namespace kaltor {

namespace {

const char* const kNote =
    "The tax calculated is based on the ATO PAYG Formulae and is designed to be used in association with Payroll "
    "production. The 'Annual' item is an extrapolation and should not be used for Year End Tax estimates. The "
    "Quorel product BOLVEN is specifically designed for this.";

// The buddy lets the '&' mnemonic in the caption move focus to that control.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, QWidget* buddy = nullptr) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    if (buddy) label->setBuddy(buddy);
    return label;
}

QCheckBox* MakeCheck(QWidget* parent, const char* name, const QString& caption) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QListWidget* MakeList(QWidget* parent, const char* name) {
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    return list;
}

// A list just high enough for `rows` entries.
void FitRows(QListWidget* list, int rows) {
    // Each row is the font height plus 2 pixels; with a 14-pixel font and a 1-pixel frame, four
    // rows give 16 * 4 + 2 + 4 = 70 pixels, so no row is cut off.
    const int row = list->fontMetrics().height() + 2;
    list->setFixedHeight(row * rows + 2 * list->frameWidth() + 4);
}

// Shown and hidden as the case changes, without moving the controls around it.
void KeepPlace(QWidget* widget) {
    // Without this a hidden widget gives up its space and the layout shifts the neighbouring
    // controls each time it is shown or hidden.
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

// The text a check box stores through rules_.Type, in the same form as the other typed values.
const char* YesNo(bool ticked) { return ticked ? "Y" : "N"; }

}  // namespace

// taxCase_ refers to the case held in the context, so every value stored here changes that shared
// case. BuildControls must run first because Load writes into the controls it creates.
frmqtc::frmqtc(AppContext& context, QWidget* parent)
    : KaltorDialog(context, parent), taxCase_(context.cases.Get<TaxCase>()) {
    setObjectName(QStringLiteral("frmqtc"));
    setWindowTitle(QStringLiteral("Quick Tax Calculator"));
    BuildControls();
    Load();
}

void frmqtc::BuildControls() {
    auto* root = new QVBoxLayout(this);

    auto* nameRow = new QHBoxLayout;
    txtCname = new QLineEdit(this);
    txtCname->setObjectName(QStringLiteral("txtCname"));
    nameRow->addWidget(MakeLabel(this, "lblCname", QStringLiteral("Client &Name"), txtCname));
    nameRow->addWidget(txtCname, 1);
    root->addLayout(nameRow);
    // Each field key given to BindField here is the same key that the matching signal handler
    // below passes to rules_.Type.
    BindField(txtCname, rules_.FieldOf("clientName"));

    auto* columns = new QHBoxLayout;
    root->addLayout(columns, 1);

    // The declarations and the variation parameters.
    auto* declarations = new QVBoxLayout;
    columns->addLayout(declarations);
    c3dge = MakeCheck(this, "c3dge", QStringLiteral("&General Exemption"));
    c3dtfn = MakeCheck(this, "c3dtfn", QStringLiteral("&Tax File Number provided"));
    c3dres = MakeCheck(this, "c3dres", QStringLiteral("&Resident Taxpayer"));
    c3dhecs = MakeCheck(this, "c3dhecs", QStringLiteral("&HECS Debt"));
    c3dsfss = MakeCheck(this, "c3dsfss", QStringLiteral("&SFSS Debt"));
    c3dmedi = MakeCheck(this, "c3dmedi", QStringLiteral("&Medicare Variation"));
    // The order of this list is the top-to-bottom order of the boxes.
    for (QCheckBox* box : {c3dge, c3dtfn, c3dres, c3dhecs, c3dsfss, c3dmedi}) declarations->addWidget(box);
    f3dvari = new QGroupBox(QStringLiteral("Variation Parameters"), this);
    f3dvari->setObjectName(QStringLiteral("f3dvari"));
    auto* variation = new QGridLayout(f3dvari);
    txtdep = new QLineEdit(f3dvari);
    txtdep->setObjectName(QStringLiteral("txtdep"));
    lsttax = MakeList(f3dvari, "lsttax");
    variation->addWidget(MakeLabel(f3dvari, "lbldep", QStringLiteral("&Dependants"), txtdep), 0, 0);
    variation->addWidget(txtdep, 0, 1);
    variation->addWidget(MakeLabel(f3dvari, "lbltaxs", QStringLiteral("Tax Sc&ale"), lsttax), 1, 0, Qt::AlignTop);
    variation->addWidget(lsttax, 1, 1);
    declarations->addWidget(f3dvari);
    declarations->addStretch(1);
    // Wide enough for four digits plus padding; the scale list is made slightly wider than the
    // dependants box.
    txtdep->setMaximumWidth(txtdep->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 16);
    FitRows(lsttax, 4);
    lsttax->setMaximumWidth(txtdep->maximumWidth() + 24);
    // The group stays hidden until Medicare Variation is ticked, and it keeps its space so the
    // other controls do not move.
    KeepPlace(f3dvari);
    BindField(txtdep, rules_.FieldOf("dependants"));
    BindField(lsttax, rules_.FieldOf("variationScale"));

    // The frequency and the tax year.
    auto* lists = new QVBoxLayout;
    columns->addLayout(lists);
    lstfreq = MakeList(this, "lstfreq");
    for (PayFrequency frequency : kQuickTaxFrequencies) lstfreq->addItem(ToQt(FrequencyName(frequency)));
    lsttaxy = MakeList(this, "lsttaxy");
    lists->addWidget(MakeLabel(this, "lblfreq", QStringLiteral("Payment &Frequency"), lstfreq));
    lists->addWidget(lstfreq);
    lists->addWidget(MakeLabel(this, "lbltaxy", QStringLiteral("Tax &year ending 30th June"), lsttaxy));
    lists->addWidget(lsttaxy, 1);
    // The frequency list gets exactly one row per frequency. The year list may grow to three times
    // that height, and both lists take the width of the longer caption.
    FitRows(lstfreq, static_cast<int>(kQuickTaxFrequencies.size()));
    lsttaxy->setMaximumHeight(lstfreq->height() * 3);
    for (QListWidget* list : {lstfreq, lsttaxy})
        list->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("Tax year ending 30th June")) + 24);
    BindField(lstfreq, rules_.FieldOf("frequencyCode"));
    BindField(lsttaxy, rules_.FieldOf("taxYear"));

    // The amounts and the results.
    auto* figures = new QGridLayout;
    columns->addLayout(figures, 1);
    txtincome = new QLineEdit(this);
    txtincome->setObjectName(QStringLiteral("txtincome"));
    txtrebate = new QLineEdit(this);
    txtrebate->setObjectName(QStringLiteral("txtrebate"));
    // Captions, a column of "$" signs and the amounts: the boxes and the results line up.
    figures->addWidget(MakeLabel(this, "lblincome", QStringLiteral("Taxable &Income for Period"), txtincome), 0, 0);
    figures->addWidget(txtincome, 0, 2);
    figures->addWidget(MakeLabel(this, "lblrebate", QStringLiteral("Total Re&bates"), txtrebate), 1, 0);
    figures->addWidget(txtrebate, 1, 2);
    BindField(txtincome, rules_.FieldOf("periodIncome"));
    BindField(txtrebate, rules_.FieldOf("annualRebates"));
    // Row 2 is left empty and serves as a 12-pixel gap between the input boxes and the results.
    figures->setRowMinimumHeight(2, 12);

    lblitpa = MakeResultLabel(this, "lblitpa");
    lblha = MakeLabel(this, "lblha", QString());
    lblara = MakeResultLabel(this, "lblara");
    lblmva = MakeResultLabel(this, "lblmva");
    lblnet = MakeResultLabel(this, "lblnet");
    lblfl = MakeLabel(this, "lblfl", QStringLiteral("Flood Levy"));
    lblflood = MakeResultLabel(this, "lblflood");
    auto* ruleAbove = MakeLabel(this, "lblul1", QStringLiteral("------------------------------"));
    auto* ruleBelow = MakeLabel(this, "lblu2", QStringLiteral("==================="));
    for (QLabel* rule : {ruleAbove, ruleBelow}) rule->setAlignment(Qt::AlignRight);
    // Each entry puts a caption in column 0, a "$" in column 1 and its amount in column 2. Rows 6
    // and 8 are skipped here because they hold the single rule above the net tax and the double
    // rule below it.
    const struct {
        int row;
        const char* name;
        const char* caption;
        QLabel* amount;
    } results[] = {
        {3, "lblitp", "Income Tax for Period is", lblitpa},
        {4, "lbllreb", "Less: Allowable Rebates", lblara},
        {5, "lbllmv", "Less: Medicare Variation", lblmva},
        {7, "lblntp", "Net Tax Payable", lblnet},
    };
    for (const auto& result : results) {
        figures->addWidget(MakeLabel(this, result.name, QString::fromLatin1(result.caption)), result.row, 0);
        figures->addWidget(MakeLabel(this, "", QStringLiteral("$")), result.row, 1);
        figures->addWidget(result.amount, result.row, 2);
    }
    // The debt note sits beside the income tax in column 3; the 150-pixel minimum width of that
    // column keeps room for it even while it is hidden.
    figures->addWidget(lblha, 3, 3);
    figures->addWidget(ruleAbove, 6, 2);
    figures->addWidget(ruleBelow, 8, 2);
    figures->addWidget(lblfl, 9, 0);
    figures->addWidget(lblflood, 9, 2);
    for (QWidget* shown : {static_cast<QWidget*>(lblha), static_cast<QWidget*>(lblfl), static_cast<QWidget*>(lblflood)})
        KeepPlace(shown);
    // Amounts of twelve characters: the boxes do not grow with a maximised window.
    for (QWidget* amount : {static_cast<QWidget*>(txtincome), static_cast<QWidget*>(txtrebate),
                            static_cast<QWidget*>(lblitpa), static_cast<QWidget*>(lblara),
                            static_cast<QWidget*>(lblmva), static_cast<QWidget*>(lblnet),
                            static_cast<QWidget*>(lblflood)})
        amount->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000000000000")) * 2);
    // Columns 3 and 4 and row 10 take up any extra space, so a larger window grows toward the
    // right and the bottom instead of spreading the figures apart.
    figures->setColumnMinimumWidth(3, 150);
    figures->setColumnStretch(4, 1);
    figures->setRowStretch(10, 1);

    auto* note = MakeNote(this, QString::fromLatin1(kNote));
    note->setObjectName(QStringLiteral("lblato"));
    root->addWidget(note);

    auto* buttons = new QHBoxLayout;
    cmdcalc = MakeButton(this, "cmdcalc", QStringLiteral("&Calculate"));
    cmdrc = MakeButton(this, "cmdrc", QStringLiteral("Re&verse Tax Calc"));
    cmdmode = MakeButton(this, "cmdmode", QStringLiteral("M&ode"));
    cmdprint = MakeButton(this, "cmdprint", QStringLiteral("&Print Details"));
    cmdcancel = MakeButton(this, "cmdcancel", QStringLiteral("&Exit"));
    for (QPushButton* b : {cmdcalc, cmdrc, cmdmode, cmdprint, cmdcancel}) buttons->addWidget(b);
    root->addLayout(buttons);
    AddPrinterRow(root, this);

    // The client name is stored without a recalculation, unlike the amount boxes.
    connect(txtCname, &QLineEdit::textChanged, this,
            [this](const QString& text) { rules_.Type(taxCase_, "clientName", FromQt(text), Session()); });
    connect(txtincome, &QLineEdit::textChanged, this, [this](const QString& text) { Typed("periodIncome", text); });
    connect(txtrebate, &QLineEdit::textChanged, this, [this](const QString& text) { Typed("annualRebates", text); });
    // Dependants are stored only while a Medicare variation is ticked, and otherwise the figures
    // are only recalculated. VariationTicked stores the box's value at the moment the variation is
    // ticked.
    connect(txtdep, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (c3dmedi->isChecked()) Typed("dependants", text);
        else Recalculate();
    });
    // The handlers use clicked, not toggled, so the setChecked calls in Load do not store
    // anything. The key is a string literal, so capturing its pointer remains valid.
    const auto check = [this](QCheckBox* box, const char* key) {
        connect(box, &QCheckBox::clicked, this, [this, key](bool ticked) { Typed(key, QString::fromLatin1(YesNo(ticked))); });
    };
    check(c3dge, "generalExemption");
    check(c3dtfn, "tfnProvided");
    check(c3dres, "residentTaxpayer");
    connect(c3dhecs, &QCheckBox::clicked, this, [this](bool ticked) { DebtTicked("hecsDebt", ticked); });
    connect(c3dsfss, &QCheckBox::clicked, this, [this](bool ticked) { DebtTicked("sfssDebt", ticked); });
    connect(c3dmedi, &QCheckBox::clicked, this, &frmqtc::VariationTicked);
    // With no variation ticked, choosing a scale changes nothing that is stored. With a variation
    // ticked, the scale number is turned into its variation by VariationForTaxScale and stored as
    // that variation's integer value.
    connect(lsttax, &QListWidget::currentRowChanged, this, [this](int) {
        if (!c3dmedi->isChecked()) return Recalculate();
        Typed("variationScale", QString::number(static_cast<int>(VariationForTaxScale(ChosenVariationScale()))));
    });
    // The row becomes -1 when the list is cleared; only valid rows store a frequency, as its
    // letter.
    connect(lstfreq, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row < 0 || row >= static_cast<int>(kQuickTaxFrequencies.size())) return;
        Typed("frequencyCode", QString(QLatin1Char(FrequencyLetter(kQuickTaxFrequencies[static_cast<std::size_t>(row)]))));
    });
    // The offered variation scales depend on the year, so they are refilled before the
    // recalculation. rules_.Type alone does not recalculate, so Recalculate is called explicitly.
    connect(lsttaxy, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row < 0) return;
        rules_.Type(taxCase_, "taxYear", FromQt(lsttaxy->item(row)->text()), Session());
        RefreshVariationScales();
        Recalculate();
    });
    // Load hides this button, so in normal use the results come from the change handlers.
    connect(cmdcalc, &QPushButton::clicked, this, &frmqtc::Recalculate);
    connect(cmdrc, &QPushButton::clicked, this, &frmqtc::ReverseCalculation);
    connect(cmdmode, &QPushButton::clicked, this, [this] {
        OpenPrinterModeWindow(Context(), this);
        // The printer label is read again after the mode window closes, since the mode may have
        // changed there.
        RefreshPrinterLabel();
    });
    connect(cmdprint, &QPushButton::clicked, this, &frmqtc::PrintDetails);
    connect(cmdcancel, &QPushButton::clicked, this, &frmqtc::reject);

    SetEnterChain({txtincome, txtrebate, cmdcancel});
}

// setText and setCurrentRow emit the handlers' signals, and loading_ turns those into no-ops until
// the form is filled. Missing files are reported once; each damaged file gets its own warning.
void frmqtc::Load() {
    loading_ = true;
    if (TaxFilesMissing(DataFoldersOf(Session()))) {
        ShowWarning(GetPlatform(), Session(), kMissingTaxFilesText);
    }
    // The coverage has to be read before RefreshYears, which lists only the years it covers.
    coverage_ = ReadTaxScaleCoverage(DataFoldersOf(Session()), Session().dataFiles.get());
    // A file that is there but cannot be read would otherwise give no tax without a word.
    for (const TaxFileCoverage& file : coverage_.files) {
        if (file.status == TaxFileStatus::Damaged) ShowWarning(GetPlatform(), Session(), file.problem);
    }
    // The text boxes below are set to "0" directly rather than taken from the new case.
    taxCase_ = rules_.NewCase(Session());

    txtCname->setText(ToQt(taxCase_.clientName));
    txtincome->setText(QStringLiteral("0"));
    txtrebate->setText(QStringLiteral("0"));
    txtdep->setText(QStringLiteral("0"));
    c3dge->setChecked(taxCase_.generalExemption);
    c3dtfn->setChecked(taxCase_.tfnProvided);
    c3dres->setChecked(taxCase_.residentTaxpayer);
    c3dhecs->setChecked(taxCase_.hecsDebt);
    c3dsfss->setChecked(taxCase_.sfssDebt);
    c3dmedi->setChecked(false);
    // RefreshYears stores the year it picks through rules_.Type, which is not affected by
    // loading_. It then refills the scales; the second refill and row 0 leave the first offered
    // scale selected.
    lstfreq->setCurrentRow(0);
    RefreshYears();
    RefreshVariationScales();
    lsttax->setCurrentRow(0);
    for (QLabel* result : {lblitpa, lblara, lblmva, lblnet}) result->setText(QStringLiteral("0"));
    lblha->hide();
    f3dvari->hide();
    cmdcalc->hide();
    RefreshPrinterLabel();
    loading_ = false;
    // loading_ is cleared first, because Recalculate returns early while it is set.
    Recalculate();
}

// Values that arrive while the form is loading are dropped, because Load sets the case itself.
void frmqtc::Typed(const std::string& key, const QString& text) {
    if (loading_) return;
    rules_.Type(taxCase_, key, FromQt(text), Session());
    Recalculate();
}

// When the tax files are missing this still runs, and the results come out as nil.
void frmqtc::Recalculate() {
    if (loading_) return;
    // Without figures for the case (files missing: told when the window opened) the
    // results are nil, as the engine gives with no tables.
    rules_.Calculate(taxCase_, Session(), coverage_);
    ShowResults();
}

// Every label is taken from taxCase_.result and the case. The flood levy row appears only for
// years that FloodLevyShown accepts, and it keeps its space while hidden.
void frmqtc::ShowResults() {
    const TaxResult& result = taxCase_.result;
    lblitpa->setText(ToQt(QuickTaxAmount(QuickTaxIncomeTaxShown(result))));
    lblara->setText(ToQt(QuickTaxAmount(result.rebatesForPeriod)));
    lblmva->setText(ToQt(QuickTaxAmount(result.medicareVariationForPeriod)));
    lblnet->setText(ToQt(QuickTaxAmount(result.netTaxPayable)));
    lblha->setText(ToQt(QuickTaxDebtNote(taxCase_)));
    lblflood->setText(ToQt(FloodLevyText(result.floodLevy)));
    const bool flood = FloodLevyShown(taxCase_.taxYear);
    lblfl->setVisible(flood);
    lblflood->setVisible(flood);
}

// The list defaults to its last entry unless the case's year is in it. For example, with years
// {2019, 2020, 2021} and a case year of 2018, row 2 is chosen and 2021 is stored. An empty list
// gives row -1, and then nothing is stored.
void frmqtc::RefreshYears() {
    const std::vector<int> years = rules_.Years(taxCase_, coverage_);
    int row = static_cast<int>(years.size()) - 1;
    for (std::size_t i = 0; i < years.size(); ++i) {
        if (years[i] == taxCase_.taxYear) row = static_cast<int>(i);
    }
    {
        // Signals are blocked so the year handler does not store and recalculate halfway through
        // the refill; the chosen year is stored just below.
        const QSignalBlocker quiet(lsttaxy);
        lsttaxy->clear();
        for (int year : years) lsttaxy->addItem(QString::number(year));
        lsttaxy->setCurrentRow(row);
    }
    if (row >= 0) {
        rules_.Type(taxCase_, "taxYear", std::to_string(years[static_cast<std::size_t>(row)]), Session());
        lsttaxy->scrollToItem(lsttaxy->item(row));
    }
    RefreshVariationScales();
}

void frmqtc::RefreshVariationScales() {
    // Before the first fill there is no current item, and scale 2 is assumed. If the chosen scale
    // is not offered, row 0, the first offered scale, is selected.
    const int chosen = lsttax->currentItem() ? ChosenVariationScale() : 2;
    const std::vector<int> scales = VariationTaxScalesOffered(taxCase_.taxYear);
    int row = 0;
    {
        const QSignalBlocker quiet(lsttax);
        lsttax->clear();
        for (std::size_t i = 0; i < scales.size(); ++i) {
            lsttax->addItem(QString::number(scales[i]));
            if (scales[i] == chosen) row = static_cast<int>(i);
        }
        lsttax->setCurrentRow(row);
    }
    // Scale 7 left with the year 2012: the variation goes with scale 2 again.
    if (scales[static_cast<std::size_t>(row)] != chosen && c3dmedi->isChecked())
        rules_.Type(taxCase_, "variationScale", std::to_string(static_cast<int>(MedicareVariation::Scale2)), Session());
}

// Returns scale 2 when nothing is selected, which matches the default in RefreshVariationScales.
int frmqtc::ChosenVariationScale() const {
    const QListWidgetItem* item = lsttax->currentItem();
    return item ? item->text().toInt() : 2;
}

// When ticked, dependants are stored directly and Typed stores the variation, so the figures are
// recalculated only once. When unticked, the variation is stored as 0 and the dependants box and
// scale list are reset with signals blocked, which avoids extra recalculations before the final
// one.
void frmqtc::VariationTicked(bool ticked) {
    f3dvari->setVisible(ticked);
    if (ticked) {
        rules_.Type(taxCase_, "dependants", FromQt(txtdep->text()), Session());
        Typed("variationScale", QString::number(static_cast<int>(VariationForTaxScale(ChosenVariationScale()))));
        return;
    }
    rules_.Type(taxCase_, "variationScale", "0", Session());
    {
        const QSignalBlocker quiet(txtdep);
        txtdep->setText(QStringLiteral("0"));
    }
    {
        const QSignalBlocker quiet(lsttax);
        lsttax->setCurrentRow(0);
    }
    Recalculate();
}

void frmqtc::DebtTicked(const std::string& key, bool ticked) {
    // Each box shows or hides the note itself, so un-ticking one hides it while the
    // other stays ticked.
    lblha->setVisible(ticked);
    // The years are refilled after storing because which years are listed depends on the debts
    // ticked, and RefreshYears may change the stored year.
    rules_.Type(taxCase_, key, YesNo(ticked), Session());
    RefreshYears();
    Recalculate();
}

// A cancelled prompt gives nullopt, which still goes through ReverseTaxTarget and rules_.Reverse.
// The busy pointer is shown only while the reverse calculation runs.
void frmqtc::ReverseCalculation() {
    QInputDialog ask(this);
    ask.setObjectName(QStringLiteral("inputbox"));
    ask.setWindowTitle(QString::fromLatin1(kReverseTaxTitle));
    ask.setLabelText(QString::fromLatin1(kReverseTaxPrompt));
    ask.setInputMode(QInputDialog::TextInput);
    const std::optional<std::string> answer =
        ask.exec() == QDialog::Accepted ? std::optional<std::string>(FromQt(ask.textValue())) : std::nullopt;

    Outcome outcome;
    {
        const BusyPointer busy(GetPlatform());
        outcome = rules_.Reverse(taxCase_, ReverseTaxTarget(answer), Session(), coverage_);
    }
    // Work continues only when ShowProblem returns true; otherwise the income box and the results
    // are left as they were.
    if (!ShowProblem(outcome)) return;
    {
        // The new period income is written into the box with signals blocked, so Typed does not
        // store the displayed text back over the computed income.
        const QSignalBlocker quiet(txtincome);
        txtincome->setText(ToQt(PlainNumber(taxCase_.periodIncome)));
    }
    Recalculate();
}

// rules_.PrepareReport fills the report, and footer lines from DataFileUses are added to it.
// ShowResults then displays the case's results again so the labels show the same figures as the
// report.
std::optional<PreparedReport> frmqtc::PrepareSummary() {
    PreparedReport report;
    const DataFileUses uses;
    if (!ShowProblem(rules_.PrepareReport(taxCase_, Session(), report))) return std::nullopt;
    AddFooterLines(report, uses.FooterLines());
    ShowResults();
    return report;
}

// A device factory, if set, prints straight to its device; otherwise the summary goes to the
// default summary output. The button caption changes to Reprint only after a print succeeds.
void frmqtc::PrintDetails() {
    const std::optional<PreparedReport> report = PrepareSummary();
    if (!report) return;
    Platform& platform = GetPlatform();
    const BusyPointer busy(platform);
    std::unique_ptr<QtPrintDevice> device = deviceFactory_ ? deviceFactory_() : nullptr;
    const bool printed = device ? PrintSummary(Session(), platform, *device, report->summary)
                                : PrintSummaryOut(Context(), this, QStringLiteral("Quick Tax Calculator"),
                                                  report->summary);
    if (printed) cmdprint->setText(QStringLiteral("Re&print"));
}

}  // namespace kaltor

KALTOR_WINDOW_OPENER(frmqtc)

/*
 * Shows the lease/buy comparison window and keeps its result panels in step with every edit. The
 * constructor binds case_ to the LeaseBuyCase held by the context and builds the controls. Load
 * then replaces that case with a fresh one and copies its fields into the boxes. Each box, list
 * and the Rule of 78s check box sends its change through Typed, which stores it with rules_.Type
 * and checks it. When no problem is found, Typed recalculates and redraws the three result
 * columns. The report buttons call PrepareReport, which lets the rules prepare the report and
 * redraws the results whether or not it succeeds.
 */
#include "frmlb.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "calc/calcform.h"
#include "framerows.h"
#include "shell/numbers.h"

namespace kaltor {

namespace {

// Columns of the option frames.
constexpr int kCash = 0;
constexpr int kLease = 1;
constexpr int kHirePurchase = 2;

// A null buddy leaves the label without one, so its & key moves the focus nowhere.
QLabel* Caption(QWidget* parent, const char* name, const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    if (buddy) label->setBuddy(buddy);
    return label;
}

// A result of one option: a sunken panel the calculation fills.
QLabel* ResultLabel(QWidget* parent, const char* name) {
    // The 100-pixel floor keeps a column from shrinking while its panels are blank. For the
    // height, a font 13 pixels high in a frame 1 pixel wide gives 13 + 2 + 2 = 17 pixels.
    QLabel* label = MakeResultLabel(parent, name);
    label->setMinimumWidth(100);
    // As high while empty as with a figure in it.
    label->setMinimumHeight(label->fontMetrics().height() + 2 * label->frameWidth() + 2);
    return label;
}

}  // namespace

// case_ is a reference to the case kept in the context, so whatever the window types lands in that
// shared object. BuildControls must run before Load, which writes into the boxes it makes.
frmlb::frmlb(AppContext& context, QWidget* parent)
    : KaltorDialog(context, parent), case_(context.cases.Get<LeaseBuyCase>()) {
    setObjectName(QStringLiteral("frmlb"));
    setWindowTitle(QStringLiteral("Lease/Buy Comparison"));
    BuildControls();
    Load();
}

// Registers the box in boxes_ under its field key, which is how Load finds it. Every text change,
// including those Load makes itself, reaches Typed; loading_ makes Typed ignore the ones during
// Load. The key is captured as a pointer, which is sound only because every caller passes a string
// literal.
QLineEdit* frmlb::FieldEdit(QWidget* parent, const char* name, const char* key) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    BindField(box, rules_.FieldOf(key));
    boxes_.insert(QString::fromLatin1(key), box);
    connect(box, &QLineEdit::textChanged, this, [this, key](const QString& text) { Typed(key, text); });
    return box;
}

// The list's row number is the value stored in the field: row 0 is the first item. A row of -1,
// meaning no current row, is not passed on.
QListWidget* frmlb::ChoiceList(QWidget* parent, const char* name, const char* key, const QStringList& items) {
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->addItems(items);
    // Every choice in sight, no scrolling.
    list->setFixedHeight(list->sizeHintForRow(0) * static_cast<int>(items.size()) + 2 * list->frameWidth() + 2);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    BindField(list, rules_.FieldOf(key));
    connect(list, &QListWidget::currentRowChanged, this, [this, key](int row) {
        if (row >= 0) Typed(key, QString::number(row));
    });
    return list;
}

// form_ is made first because the leave checks at the end of this method are registered on it.
// Inputs, results and the button row are added top to bottom in the order they appear.
void frmlb::BuildControls() {
    form_ = MakeForm(this, rules_, case_);
    auto* root = new QVBoxLayout(this);
    BuildInputs(root);
    BuildResults(root);
    root->addStretch(1);

    // The row's buttons are copied into members so the Enter chain and the leave exemptions below
    // can name them.
    const ReportButtonRow reportRow = AddReportButtonRow(root, this, true);
    cmdmode = reportRow.mode;
    cmddisplay = reportRow.display;
    cmdprint = reportRow.print;
    cmdtext = reportRow.text;
    cmdcancel = reportRow.exit;
    connect(cmdcancel, &QPushButton::clicked, this, &frmlb::reject);
    // Display, Print and File all go through PrepareReport whatever their target; an empty result
    // stops the report window from opening.
    reportButtons_ = new ReportButtons(Context(), this, [this](ReportTarget) { return PrepareReport(); });
    reportButtons_->Attach(cmddisplay, cmdprint, cmdtext, cmdmode);

    // One chain through the case, the cash, lease and hire purchase frames, to Display.
    SetEnterChain({txttit, txtpp, txtpvr, txttdep, txttr, txtoc, txtterm, txtpyear, txtcdr, lstdeptype, txtlbal,
                   txtlint, txtlres, txthbal, txthint, txthdr, txthres, lstdeptype1, cmddisplay});
    // Only these seven boxes are checked by rules_.Leave when the focus leaves them. The key is
    // copied into its own capture because a structured binding cannot be captured directly in
    // C++17.
    for (const auto& [box, key] : {std::pair{txtterm, "termYears"}, std::pair{txtpyear, "paymentsPerYear"},
                                   std::pair{txttr, "taxRate"}, std::pair{txtcdr, "cashDepRate"},
                                   std::pair{txthdr, "hpDepRate"}, std::pair{txtpvr, "pvRate"},
                                   std::pair{txtoc, "opportunityCost"}}) {
        form_->CheckOnLeave(box, [this, key = key] { return rules_.Leave(case_, key, Session()); });
    }
    // Display, Print and File calculate and say what stops them themselves.
    for (QPushButton* button : {cmdcancel, cmddisplay, cmdprint, cmdtext}) form_->LeaveUnchecked(button);
}

// Lays out two pairs of captions and boxes side by side, with the option frames below them. Every
// box here is bound to its field by FieldEdit or ChoiceList before being placed.
void frmlb::BuildInputs(QVBoxLayout* root) {
    auto* grid = new QGridLayout;
    root->addLayout(grid);
    txttit = FieldEdit(this, "txttit", "title");
    txtpp = FieldEdit(this, "txtpp", "purchasePrice");
    txtpvr = FieldEdit(this, "txtpvr", "pvRate");
    txttdep = FieldEdit(this, "txttdep", "depreciationLimit");
    txttr = FieldEdit(this, "txttr", "taxRate");
    txtoc = FieldEdit(this, "txtoc", "opportunityCost");
    txtterm = FieldEdit(this, "txtterm", "termYears");
    txtpyear = FieldEdit(this, "txtpyear", "paymentsPerYear");
    lsttyp = ChoiceList(this, "lsttyp", "paymentType", {QStringLiteral("Arrears"), QStringLiteral("Advance")});
    c3dr78 = new QCheckBox(QStringLiteral("&HP Use Rule of 78s"), this);
    c3dr78->setObjectName(QStringLiteral("c3dr78"));
    BindField(c3dr78, rules_.FieldOf("hpRuleOf78"));
    // The hire purchase figures shown depend on it, so it recalculates like any other input.
    connect(c3dr78, &QCheckBox::toggled, this,
            [this](bool on) { Typed("hpRuleOf78", on ? QStringLiteral("Y") : QStringLiteral("N")); });

    grid->addWidget(Caption(this, "lbltit", QStringLiteral("&Report Title"), txttit), 0, 0);
    grid->addWidget(txttit, 0, 1, 1, 4);
    grid->addWidget(Caption(this, "lblpp", QStringLiteral("P&urchase Price"), txtpp), 1, 0);
    grid->addWidget(txtpp, 1, 1);
    grid->addWidget(Caption(this, "lblpvr", QStringLiteral("Estimated Inflation for P&V (%)"), txtpvr), 2, 0);
    grid->addWidget(txtpvr, 2, 1);
    grid->addWidget(Caption(this, "lbltdep", QStringLiteral("&Tax Depreciation Limit"), txttdep), 3, 0);
    grid->addWidget(txttdep, 3, 1);
    grid->addWidget(Caption(this, "lbltaxrate", QStringLiteral("Effective Ta&x Rate (%)"), txttr), 4, 0);
    grid->addWidget(txttr, 4, 1);
    grid->addWidget(Caption(this, "lbloc", QStringLiteral("&Opportunity Cost (%)"), txtoc), 5, 0);
    grid->addWidget(txtoc, 5, 1);
    // Column 2 holds nothing; it is a 24-pixel gap between the left and right pairs.
    grid->setColumnMinimumWidth(2, 24);
    grid->addWidget(Caption(this, "lblterm", QStringLiteral("Term (Year&s)"), txtterm), 1, 3);
    grid->addWidget(txtterm, 1, 4);
    grid->addWidget(Caption(this, "lblpyear", QStringLiteral("Payme&nts per Year"), txtpyear), 2, 3);
    grid->addWidget(txtpyear, 2, 4);
    // The payment type list spans rows 3 and 4, so both of its choices fit beside the caption.
    grid->addWidget(Caption(this, "lblptype", QStringLiteral("P&ayment Type"), lsttyp), 3, 3, Qt::AlignTop);
    grid->addWidget(lsttyp, 3, 4, 2, 1, Qt::AlignTop);
    grid->addWidget(c3dr78, 5, 3, 1, 2);
    // Only the box columns stretch, so the captions keep their natural width as the window widens.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(4, 1);

    // Three frames share five row captions. A frame leaves a row empty when that input does not
    // apply to it: cash fills rows 2 and 4, lease fills rows 0, 1 and 3, and hire purchase fills
    // all five.
    auto* options = new FrameRows(this,
                                  {{"f3dcash", QStringLiteral("Cash")},
                                   {"f3dlease", QStringLiteral("Lease")},
                                   {"h3dhp", QStringLiteral("HP/Loan")}},
                                  {{"lblbal", QStringLiteral("&Balloon/Initial Payment")},
                                   {"lblir", QStringLiteral("&Interest Rate (%)")},
                                   {"lbldr", QStringLiteral("Depre&ciation Rate (%)")},
                                   {"lblres", QStringLiteral("Residua&l/Final Payment")},
                                   {"lbldept", QStringLiteral("Depreciation T&ype")}});
    // Both depreciation lists use these two items, so row 0 stores Dimin Value and row 1 Prime
    // Cost.
    const QStringList depreciationTypes = {QStringLiteral("Dimin Value"), QStringLiteral("Prime Cost")};
    // Made frame by frame, so Tab runs down each frame in turn.
    QWidget* cash = options->FrameAt(kCash);
    txtcdr = FieldEdit(cash, "txtcdr", "cashDepRate");
    lstdeptype = ChoiceList(cash, "lstdeptype", "cashDepType", depreciationTypes);
    options->Put(kCash, 2, txtcdr);
    options->Put(kCash, 4, lstdeptype);
    QWidget* lease = options->FrameAt(kLease);
    txtlbal = FieldEdit(lease, "txtlbal", "leaseInitial");
    txtlint = FieldEdit(lease, "txtlint", "leaseRate");
    txtlres = FieldEdit(lease, "txtlres", "leaseResidual");
    options->Put(kLease, 0, txtlbal);
    options->Put(kLease, 1, txtlint);
    options->Put(kLease, 3, txtlres);
    QWidget* hp = options->FrameAt(kHirePurchase);
    txthbal = FieldEdit(hp, "txthbal", "hpInitial");
    txthint = FieldEdit(hp, "txthint", "hpRate");
    txthdr = FieldEdit(hp, "txthdr", "hpDepRate");
    txthres = FieldEdit(hp, "txthres", "hpResidual");
    lstdeptype1 = ChoiceList(hp, "lstdeptype1", "hpDepType", depreciationTypes);
    options->Put(kHirePurchase, 0, txthbal);
    options->Put(kHirePurchase, 1, txthint);
    options->Put(kHirePurchase, 2, txthdr);
    options->Put(kHirePurchase, 3, txthres);
    options->Put(kHirePurchase, 4, lstdeptype1);
    // Each caption takes the focus to the first box of its row.
    options->Caption(0)->setBuddy(txtlbal);
    options->Caption(1)->setBuddy(txtlint);
    // Rows 2 and 4 have no lease box, so their captions lead to the cash frame's box instead.
    options->Caption(2)->setBuddy(txtcdr);
    options->Caption(3)->setBuddy(txtlres);
    options->Caption(4)->setBuddy(lstdeptype);
    root->addWidget(options);
}

// Builds six result rows under the same three frame titles. The panels are stored in cash_, lease_
// and hirePurchase_ for ShowResults to fill.
void frmlb::BuildResults(QVBoxLayout* root) {
    auto* results = new FrameRows(this,
                                  {{"f3doc", QStringLiteral("Cash")},
                                   {"f3dol", QStringLiteral("Lease")},
                                   {"f3doh", QStringLiteral("HP/Loan")}},
                                  {{"lblmp", QStringLiteral("Periodic Repayment")},
                                   {"lblh1", QStringLiteral("Gross Tax Deduction")},
                                   {"lblh2", QStringLiteral("Tax Benefit")},
                                   {"lblh3", QStringLiteral("Net Cash Outflow")},
                                   {"lblh4", QStringLiteral("Present Value")},
                                   {"lblirr", QStringLiteral("Rate of Return (%)")}});
    // Object names for one column's panels; a null payment name means the column has no repayment
    // panel.
    struct Names {
        const char *payment, *tax, *benefit, *out, *pv, *marker, *rate;
    };
    // Fills one frame's column and records each panel in labels. Row 0 is skipped when no payment
    // name is given.
    const auto column = [results](int index, OptionLabels& labels, const Names& n) {
        QWidget* frame = results->FrameAt(index);
        if (n.payment) {
            labels.payment = ResultLabel(frame, n.payment);
            results->Put(index, 0, labels.payment);
        }
        labels.taxDeduction = ResultLabel(frame, n.tax);
        labels.taxBenefit = ResultLabel(frame, n.benefit);
        labels.netCash = ResultLabel(frame, n.out);
        results->Put(index, 1, labels.taxDeduction);
        results->Put(index, 2, labels.taxBenefit);
        results->Put(index, 3, labels.netCash);
        // The present value with its marker beside it.
        auto* pvRow = new QWidget(frame);
        auto* pvLine = new QHBoxLayout(pvRow);
        pvLine->setContentsMargins(0, 0, 0, 0);
        labels.presentValue = ResultLabel(pvRow, n.pv);
        labels.marker = new QLabel(QStringLiteral("*"), pvRow);
        labels.marker->setObjectName(QString::fromLatin1(n.marker));
        // The marker is two asterisks wide, and it keeps that space when hidden. Because of this,
        // the present value panel does not change width as the best option moves.
        labels.marker->setFixedWidth(labels.marker->fontMetrics().horizontalAdvance(QStringLiteral("**")));
        QSizePolicy keep = labels.marker->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        labels.marker->setSizePolicy(keep);
        pvLine->addWidget(labels.presentValue, 1);
        pvLine->addWidget(labels.marker);
        results->Put(index, 4, pvRow);
        labels.rateOfReturn = ResultLabel(frame, n.rate);
        results->Put(index, 5, labels.rateOfReturn);
    };
    // Cash passes no payment name, so cash_.payment stays null; ShowResults tests for this before
    // writing to it.
    column(kCash, cash_, {nullptr, "lblctax", "lblcben", "lblcout", "lblcpv", "lblcpvf", "lblirrc"});
    column(kLease, lease_, {"lbllpay", "lblltax", "lbllben", "lbllout", "lbllpv", "lbllpvf", "lblirrl"});
    column(kHirePurchase, hirePurchase_, {"lblhpay", "lblhtax", "lblhben", "lblhout", "lblhpv", "lblhpvf", "lblirrh"});
    root->addWidget(results);
}

// Assigning through the reference overwrites the shared case with a new one each time the window
// loads, so figures left from earlier are replaced. loading_ stays set while the boxes, lists and
// check box are filled, so their change signals do not feed Typed.
void frmlb::Load() {
    loading_ = true;
    case_ = rules_.NewCase(Session());
    for (auto it = boxes_.cbegin(); it != boxes_.cend(); ++it) {
        it.value()->setText(ToQt(rules_.FieldOf(FromQt(it.key())).get(case_)));
    }
    // Enum values are used directly as row numbers, matching the order of the items given to
    // ChoiceList.
    lsttyp->setCurrentRow(static_cast<int>(case_.paymentType));
    lstdeptype->setCurrentRow(static_cast<int>(case_.cashDepType));
    lstdeptype1->setCurrentRow(static_cast<int>(case_.hpDepType));
    c3dr78->setChecked(case_.hpRuleOf78);
    loading_ = false;
    // The results are drawn only after loading_ is cleared, from whatever result the new case
    // carries.
    ShowResults();
    RefreshPrinterLabel();
}

// Typed works in a fixed order: store the text, tidy the payments box, skip the title, then check
// and recalculate. A problem found by CheckTyped is shown and stops the recalculation, so the
// result panels are not redrawn for that edit.
void frmlb::Typed(const std::string& key, const QString& text) {
    if (loading_) return;
    rules_.Type(case_, key, FromQt(text), Session());
    // When "0" is typed, the field's own text replaces it in the box. The blocker stops that
    // setText from re-entering Typed.
    if (key == "paymentsPerYear" && txtpyear->text().trimmed() == QStringLiteral("0")) {
        // No payments a year are one, and the box says so.
        const QSignalBlocker quiet(txtpyear);
        txtpyear->setText(ToQt(rules_.FieldOf(key).get(case_)));
    }
    // The title changes no figure, so it is neither checked nor recalculated.
    if (key == "title") return;
    if (const Outcome typed = rules_.CheckTyped(case_, key)) {
        ShowProblem(typed);
        return;
    }
    Recalculate();
}

void frmlb::Recalculate() {
    rules_.Recalculate(case_);
    ShowResults();
}

// With no result, every panel is blanked and every marker is hidden. Otherwise each column shows
// its own schedule from the result.
void frmlb::ShowResults() {
    const std::optional<LeaseBuyResult>& result = case_.result;
    // The member pointer chooses which of the result's three schedules the column reads.
    const auto show = [&result](const OptionLabels& labels, const LeaseBuySchedule LeaseBuyResult::*schedule,
                                LeaseBuyOption option) {
        const LeaseBuySchedule* s = result ? &((*result).*schedule) : nullptr;
        // The payment to the cent, the schedule's totals in its whole dollars, the rate
        // with two decimals.
        const auto shown = [s](double value, std::string (*text)(double)) { return s ? ToQt(text(value)) : QString(); };
        // Only the lease and hire purchase columns have a payment panel to fill.
        if (labels.payment) labels.payment->setText(shown(s ? s->periodicPayment : 0, MoneyText));
        labels.taxDeduction->setText(shown(s ? s->totals.taxDeduction : 0, WholeDollarsText));
        labels.taxBenefit->setText(shown(s ? s->totals.taxBenefit : 0, WholeDollarsText));
        labels.netCash->setText(shown(s ? s->totals.netCashEffect : 0, WholeDollarsText));
        labels.presentValue->setText(shown(s ? s->totals.presentValue : 0, WholeDollarsText));
        QString rate;
        // Three cases are shown: a blank when there is no result, N/A when the schedule has no
        // rate of return, and otherwise the rate with two decimals.
        if (s) rate = s->rateOfReturn ? ToQt(FormatPicture(*s->rateOfReturn, "#,##0.00")) : QStringLiteral("N/A");
        labels.rateOfReturn->setText(rate);
        // result->best names a single option, so at most one column shows its marker.
        labels.marker->setVisible(result && result->best == option);
    };
    show(cash_, &LeaseBuyResult::cash, LeaseBuyOption::Cash);
    show(lease_, &LeaseBuyResult::lease, LeaseBuyOption::Lease);
    show(hirePurchase_, &LeaseBuyResult::hirePurchase, LeaseBuyOption::HirePurchase);
}

// ShowProblem's answer decides whether a report is returned. The results are redrawn before that
// test, because preparing the report may have changed case_.result.
std::optional<PreparedReport> frmlb::PrepareReport() {
    PreparedReport report;
    const bool prepared = ShowProblem(rules_.PrepareReport(case_, Session(), report));
    ShowResults();
    if (!prepared) return std::nullopt;
    return report;
}

}  // namespace kaltor

KALTOR_WINDOW_OPENER(frmlb)

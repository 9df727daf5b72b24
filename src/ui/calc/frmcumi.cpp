/*
 * Builds the Cumulative Investment window and keeps its result live. Every box edit and list
 * selection goes to Typed with a field key, the rules update the case, and Recalculate fills the
 * balance label. The window edits the case that the context's store holds, in place. While Load
 * resets that case and fills the controls, loading_ makes Typed and Recalculate return at once, so
 * the controls' own change signals do not retype values. Display, Print and File all call
 * PrepareReport.
 */
#include "frmcumi.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <limits>

#include "calcform.h"
#include "loans/paymentfrequency.h"
#include "shell/busypointer.h"

namespace kaltor {

namespace {

// Puts the caption in row 0 and the list in row 1 of the given column, top-aligned. The caption's
// mnemonic moves focus to the list, and the list's height is fitted to its items.
QListWidget* AddList(QGridLayout* grid, int column, QWidget* parent, const char* name, const QString& caption,
                     const QStringList& items) {
    auto* label = new QLabel(caption, parent);
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->addItems(items);
    label->setBuddy(list);
    FitListToItems(list);
    grid->addWidget(label, 0, column);
    grid->addWidget(list, 1, column, Qt::AlignTop);
    return list;
}

// The rows of the two short lists, in list order, as their fields hold them.
constexpr PaymentPoint kPaymentPoints[] = {PaymentPoint::StartOfPeriod, PaymentPoint::EndOfPeriod};
// A row number indexes these arrays in both directions, so their order must match the captions
// given to lstpp and lstposneg.
constexpr PaymentType kPaymentTypes[] = {PaymentType::Contribution, PaymentType::Reduction};

// Returns the index of the first row holding the value, or -1 when no row holds it.
template <class T, std::size_t N>
int RowOf(const T (&rows)[N], T value) {
    for (std::size_t i = 0; i < N; ++i)
        if (rows[i] == value) return static_cast<int>(i);
    return -1;
}

}  // namespace

// BuildControls must run before Load, because Load writes into the widgets it creates.
frmcumi::frmcumi(AppContext& context, QWidget* parent)
    : KaltorDialog(context, parent), investment_(context.cases.Get<CumulativeInvestmentCase>()) {
    setObjectName(QStringLiteral("frmcumi"));
    setWindowTitle(QStringLiteral("Cumulative Investment"));
    BuildControls();
    Load();
}

void frmcumi::BuildControls() {
    QVBoxLayout* root = CentredFormLayout(this);
    root->addWidget(MakeNote(this, QStringLiteral(
        "This calculation enables you to ascertain what an investment will be worth over a number of years "
        "allowing for regular Contributions or Reductions at a fixed earning rate.")));
    auto* grid = new QGridLayout;
    root->addLayout(grid);
    // Each box takes its field's rules and sends every text change to Typed under the field key.
    // The key is a string literal, so the captured pointer outlives the connection.
    const auto box = [this, grid](int row, const char* name, const QString& caption, const char* key) {
        QLineEdit* edit = AddFieldBox(grid, row, this, name, caption, rules_.FieldOf(key));
        connect(edit, &QLineEdit::textChanged, this, [this, key](const QString& text) { Typed(key, FromQt(text)); });
        return edit;
    };
    txtamt = box(0, "txtamt", QStringLiteral("&Opening Balance"), "openingBalance");
    txtcontrib = box(1, "txtcontrib", QStringLiteral("Periodic Pa&yment"), "periodicPayment");
    txtinflat = box(2, "txtinflat", QStringLiteral("&Inflation (%)"), "inflation");
    txtint = box(3, "txtint", QStringLiteral("Annual &Return [%]"), "annualReturn");
    txtnp = box(4, "txtnp", QStringLiteral("&Number of Payments"), "paymentCount");

    auto* lists = new QGridLayout;
    root->addLayout(lists);
    QStringList frequencies;
    // Row i of lstpmt is PaymentFrequencies()[i]; the row handler and PaymentFrequencyIndex rely
    // on that order.
    for (const PaymentFrequency& f : PaymentFrequencies()) frequencies << ToQt(f.listText);
    lstpmt = AddList(lists, 0, this, "lstpmt", QStringLiteral("Payment Fre&quency"), frequencies);
    lstpp = AddList(lists, 1, this, "lstpp", QStringLiteral("Payment Poin&t in Period"),
                    {QStringLiteral("Start of Period"), QStringLiteral("End of Period")});
    lstposneg = AddList(lists, 2, this, "lstposneg", QStringLiteral("P&ayment Type"),
                        {QStringLiteral("Contribution"), QStringLiteral("Reduction")});
    BindField(lstpmt, rules_.FieldOf("paymentsPerYear"));
    BindField(lstpp, rules_.FieldOf("paymentAtEnd"));
    BindField(lstposneg, rules_.FieldOf("paymentType"));

    f3dresult = new QGroupBox(QStringLiteral("Accumulated Balance"), this);
    f3dresult->setObjectName(QStringLiteral("f3dresult"));
    auto* resultLayout = new QVBoxLayout(f3dresult);
    lblresult = MakeResultLabel(f3dresult, "lblresult");
    resultLayout->addWidget(lblresult);
    root->addWidget(f3dresult);

    const ReportButtonRow reportRow = AddReportButtonRow(root, this, true);
    cmdmode = reportRow.mode;
    cmddisplay = reportRow.display;
    cmdprint = reportRow.print;
    cmdtext = reportRow.text;
    cmdcancel = reportRow.exit;

    // A cleared selection arrives as row -1, so rows outside the table are ignored. Otherwise the
    // row's per-year count is handed to the rules as text, as if it had been typed.
    connect(lstpmt, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row < 0 || row >= static_cast<int>(PaymentFrequencies().size())) return;
        Typed("paymentsPerYear", std::to_string(PaymentFrequencies()[static_cast<std::size_t>(row)].perYear));
    });
    connect(lstpp, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row < 0 || row >= static_cast<int>(std::size(kPaymentPoints))) return;
        // The enum's integer value is typed as text. For example, row 1 types the value of
        // PaymentPoint::EndOfPeriod.
        Typed("paymentAtEnd", std::to_string(static_cast<int>(kPaymentPoints[row])));
    });
    connect(lstposneg, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row < 0 || row >= static_cast<int>(std::size(kPaymentTypes))) return;
        Typed("paymentType", std::to_string(static_cast<int>(kPaymentTypes[row])));
    });
    connect(cmdcancel, &QPushButton::clicked, this, &frmcumi::reject);
    // The callback ignores the report target, so Display, Print and File all prepare the report
    // the same way.
    reportButtons_ = new ReportButtons(Context(), this, [this](ReportTarget) { return PrepareReport(); });
    reportButtons_->Attach(cmddisplay, cmdprint, cmdtext, cmdmode);

    // Enter moves through the five boxes and ends on the frequency list.
    SetEnterChain({txtamt, txtcontrib, txtinflat, txtint, txtnp, lstpmt});
}

// The case is replaced first so the controls show the new case. loading_ stays set while
// setCurrentRow and setText fire their change signals, so the handlers neither type nor
// recalculate.
void frmcumi::Load() {
    loading_ = true;
    investment_ = rules_.NewCase(Session());
    lstpmt->setCurrentRow(PaymentFrequencyIndex(investment_.paymentsPerYear));
    lstpp->setCurrentRow(RowOf(kPaymentPoints, investment_.paymentAtEnd));
    lstposneg->setCurrentRow(RowOf(kPaymentTypes, investment_.paymentType));
    // txtnp is left out of this loop and handled below.
    for (const auto& [edit, key] : {std::pair{txtamt, "openingBalance"}, std::pair{txtcontrib, "periodicPayment"},
                                    std::pair{txtinflat, "inflation"}, std::pair{txtint, "annualReturn"}}) {
        edit->setText(ToQt(rules_.FieldOf(key).get(investment_)));
    }
    // The number of payments starts as an empty box (0).
    txtnp->clear();
    // The label shows 0 until the first change triggers a calculation.
    lblresult->setText(QStringLiteral("0"));
    loading_ = false;
    RefreshPrinterLabel();
}

// Each accepted keystroke or selection updates the case through the rules and then recalculates,
// so the label follows every change.
void frmcumi::Typed(const char* key, const std::string& text) {
    if (loading_) return;
    rules_.Type(investment_, key, text, Session());
    Recalculate();
}

// The guard is repeated because Recalculate is public and can be called outside Typed.
void frmcumi::Recalculate() {
    if (loading_) return;
    // A balance beyond the range of numbers shows as too wide for its picture; Display,
    // Print and File say why there is no report.
    const Outcome outcome = rules_.Calculate(investment_, Session());
    // Recalculate shows no message box; the label is its only output.
    const double shown = outcome ? std::numeric_limits<double>::infinity() : investment_.balance;
    lblresult->setText(ToQt(CumulativeBalanceText(shown)));
}

// The busy pointer is scoped to the preparation alone, so it is restored before ShowProblem can
// show anything. When ShowProblem returns false, no report is returned.
std::optional<PreparedReport> frmcumi::PrepareReport() {
    PreparedReport report;
    Outcome outcome;
    {
        const BusyPointer busy(GetPlatform());
        outcome = rules_.PrepareReport(investment_, Session(), report);
    }
    if (!ShowProblem(outcome)) return std::nullopt;
    return report;
}

}  // namespace kaltor

KALTOR_WINDOW_OPENER(frmcumi)

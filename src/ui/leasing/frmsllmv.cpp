/*
 * Shows the window for the sale of a leased motor vehicle, bound to the LeasedCarSaleCase held by
 * the context. Typing only stores each field through rules_.Type; nothing is calculated until
 * Calculate is clicked or a Reports menu action calls PrepareReport. The Luxury Limit box is
 * filled from the lease start's car limit in three places: when the lease start box loses focus,
 * before calculating, and before a report. It is not filled once the user has typed a figure
 * there. ShowCase then writes back the four dates as the rules stored them, along with the result
 * figures.
 */
#include "frmsllmv.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpacerItem>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "calc/calcform.h"
#include "shell/numbers.h"

namespace kaltor {

namespace {


}  // namespace

// sale_ is a reference to the case in the context, and Load overwrites it with a new case.
frmsllmv::frmsllmv(AppContext& context, QWidget* parent)
    : KaltorDialog(context, parent), sale_(context.cases.Get<LeasedCarSaleCase>()) {
    setObjectName(QStringLiteral("frmsllmv"));
    setWindowTitle(QStringLiteral("Sale of Leased Motor Vehicle"));
    BuildControls();
    Load();
}

// The menu bar is set on the root layout, so it sits above the note frame rather than inside the
// grid.
void frmsllmv::BuildControls() {
    auto* root = new QVBoxLayout(this);

    menuBar_ = new QMenuBar(this);
    const ReportMenu reports = AddReportMenu(menuBar_);
    mnuDisplay = reports.display;
    mnuPrint = reports.print;
    mnuTextFile = reports.textFile;
    mnuMode = reports.mode;
    root->setMenuBar(menuBar_);

    auto* noteFrame = new QGroupBox(this);
    noteFrame->setObjectName(QStringLiteral("Frame3D1"));
    auto* noteLine = new QVBoxLayout(noteFrame);
    noteLine->addWidget(MakeNote(noteFrame, QStringLiteral(
        "This option lets you calculate the minimum assessable profit on the sale of a motor vehicle. "
        "(ref sec 26AAB of the tax act).")));
    root->addWidget(noteFrame);

    auto* body = new QHBoxLayout;
    root->addLayout(body);
    auto* inputs = new QGridLayout;
    body->addLayout(inputs, 3);
    // box refers to the member pointer itself, so the loop below sets each member, such as txtocp.
    struct Input {
        QLineEdit*& box;
        const char* name;
        const char* labelName;
        const char* caption;
        const char* key;
    };
    // The order of these rows is the order of the grid rows on screen.
    const Input rows[] = {
        {txtrpthead, "txtrpthead", "lblrpthead", "Report &Heading", "heading"},
        {txtocp, "txtocp", "lblocp", "&Original Cost Price ($)", "originalCost"},
        {txtslo, "txtslo", "lblslo", "Date Lessor &Acquired Car", "lessorAcquired"},
        {txtclessor, "txtclessor", "lblclessor", "Cos&t from Lessor ($)", "costFromLessor"},
        {txtsprice, "txtsprice", "lblsprice", "&Sales Price ($)", "salesPrice"},
        {txtnopmt, "txtnopmt", "lblnopmt", "&Number of Lease Pmts", "paymentCount"},
        {txtlpmt, "txtlpmt", "lbllpmt", "Each Lease &Payment ($)", "payment"},
        {txtlsd, "txtlsd", "lbllsd", "Lease Start &Date", "leaseStart"},
        {txtleaseend, "txtleaseend", "lblleaseend", "Lease &End Date", "leaseEnd"},
        {txtbuse, "txtbuse", "lblbuse", "&Business Use (%)", "businessUse"},
        {txtcapexp, "txtcapexp", "lblcapexp", "Capital E&xpenditure ($)", "capitalExpenditure"},
        {txtluxlim, "txtluxlim", "lblluxlim", "Luxury L&imit ($)", "luxuryLimit"},
        {txtdtfr, "txtdtfr", "lbldttfr", "Date of T&fr to Lessee", "transferDate"},
    };
    int row = 0;
    for (const Input& input : rows) {
        // row has already advanced, so row - 1 is the row just added. Its column 0 holds the
        // caption that AddFieldBox made, and that caption is renamed here when it is a QLabel.
        input.box = AddFieldBox(inputs, row++, this, input.name, QString::fromLatin1(input.caption),
                                rules_.FieldOf(input.key));
        if (auto* label = qobject_cast<QLabel*>(inputs->itemAtPosition(row - 1, 0)->widget()))
            label->setObjectName(QString::fromLatin1(input.labelName));
        // About as wide as the characters the box takes; a wider window widens nothing.
        const int characters = std::max(input.box->maxLength(), 10) + 3;
        input.box->setMaximumWidth(input.box->fontMetrics().horizontalAdvance(QLatin1Char('0')) * characters);
        boxes_.insert(QString::fromLatin1(input.key), input.box);
        connect(input.box, &QLineEdit::textChanged, this,
                [this, key = input.key](const QString& text) { Typed(key, text); });
    }
    // The heading is read as it is typed, not scrolled through.
    txtrpthead->setMinimumWidth(txtrpthead->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 32);
    // The stretch goes in the row below the last box, so the boxes stay packed at the top.
    inputs->setRowStretch(row, 1);
    // An expanding spacer in column 2 takes the extra width, keeping the boxes at the left.
    inputs->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 2);
    // textEdited fires only on the user's edits and never on setText, so FillLuxuryLimit's own
    // writes do not count as typing.
    connect(txtluxlim, &QLineEdit::textEdited, this, [this] { luxuryLimitTyped_ = true; });
    // Watching the lease start box lets eventFilter refill the limit when that box loses focus.
    txtlsd->installEventFilter(this);

    auto* side = new QVBoxLayout;
    body->addLayout(side, 2);
    // The total of the payments and the four results in one column of figures.
    auto* total = new QGridLayout;
    auto* totalCaption = new QLabel(QStringLiteral("Total Lease Pmts ($)"), this);
    totalCaption->setObjectName(QStringLiteral("lbltolpmt"));
    lbltopmtout = MakeResultLabel(this, "lbltopmtout");
    total->addWidget(totalCaption, 0, 0);
    total->addWidget(lbltopmtout, 0, 1);
    side->addLayout(total);

    auto* results = new QGroupBox(this);
    results->setObjectName(QStringLiteral("Frame3D2"));
    auto* resultGrid = new QGridLayout(results);
    const struct {
        QLabel*& value;
        const char* name;
        const char* labelName;
        const char* caption;
    } outputs[] = {
        {lblout1, "lblout1", "lblactprofit", "Actual Profit from Sale ($)"},
        {lblout2, "lblout2", "lbladjdep", "Notional Depreciation ($)"},
        {lblout3, "lblout3", "lbldedlc", "Deductible Lease Charges ($)"},
        {lblout4, "lblout4", "lblassprofit", "Assessable Profit ($)"},
    };
    row = 0;
    // Starts from the total's caption, so both grids end up as wide as the widest caption of all
    // five.
    int captionWidth = totalCaption->sizeHint().width();
    for (const auto& output : outputs) {
        auto* caption = new QLabel(QString::fromLatin1(output.caption), results);
        caption->setObjectName(QString::fromLatin1(output.labelName));
        output.value = MakeResultLabel(results, output.name);
        resultGrid->addWidget(caption, row, 0);
        resultGrid->addWidget(output.value, row, 1);
        captionWidth = std::max(captionWidth, caption->sizeHint().width());
        ++row;
    }
    // The total stands in the same column of figures as the results in their frame.
    for (QGridLayout* grid : {total, resultGrid}) grid->setColumnMinimumWidth(0, captionWidth);
    // Indenting the total by the frame's inner margins lines its figure up with the figures inside
    // the frame.
    const QMargins inFrame = results->contentsMargins() + resultGrid->contentsMargins();
    total->setContentsMargins(inFrame.left(), 0, inFrame.right(), 0);
    side->addWidget(results);
    side->addStretch(1);
    auto* buttons = new QHBoxLayout;
    cmdcalc = MakeButton(this, "cmdcalc", QStringLiteral("Ca&lculate"));
    cmdcancel = MakeButton(this, "cmdcancel", QStringLiteral("&Cancel"));
    buttons->addWidget(cmdcalc);
    buttons->addWidget(cmdcancel);
    side->addLayout(buttons);
    AddPrinterRow(root, this);

    // Calculate's bool return is not used when the button calls it.
    connect(cmdcalc, &QPushButton::clicked, this, &frmsllmv::Calculate);
    connect(cmdcancel, &QPushButton::clicked, this, &frmsllmv::reject);
    reportButtons_ = new ReportButtons(Context(), this, [this](ReportTarget) { return PrepareReport(); });
    reportButtons_->AttachActions(mnuDisplay, mnuPrint, mnuTextFile, mnuMode);

    SetEnterChain({txtrpthead, txtocp, txtslo, txtclessor, txtsprice, txtnopmt, txtlpmt, txtlsd, txtleaseend, txtbuse,
                   txtcapexp, txtluxlim, txtdtfr, cmdcalc});
}

// loading_ keeps the boxes' setText calls from reaching Typed while the new case is copied in.
void frmsllmv::Load() {
    loading_ = true;
    sale_ = rules_.NewCase(Session());
    for (auto it = boxes_.cbegin(); it != boxes_.cend(); ++it) {
        it.value()->setText(ToQt(rules_.FieldOf(FromQt(it.key())).get(sale_)));
    }
    // The luxury limit starts at 0 and follows the lease start until a figure is typed.
    luxuryLimitTyped_ = false;
    loading_ = false;
    ShowCase();
    RefreshPrinterLabel();
}

// Only stores the text; the result labels keep the last calculation until Calculate or a report
// runs.
void frmsllmv::Typed(const std::string& key, const QString& text) {
    if (loading_) return;
    rules_.Type(sale_, key, FromQt(text), Session());
}

// The box counts as the user's only while luxuryLimitTyped_ is set and the box holds text, so
// emptying it hands it back to the lookup. When no limit is found, the box is left as it is. The
// setText call reaches Typed through textChanged, which stores the limit in sale_ before any
// calculation reads it.
void frmsllmv::FillLuxuryLimit() {
    if (luxuryLimitTyped_ && !txtluxlim->text().trimmed().isEmpty()) return;
    const std::optional<CarLimitLookup> found = rules_.LuxuryLimitForLeaseStart(sale_, Session());
    if (!found) return;
    txtluxlim->setText(ToQt(FieldNumberText(found->limit)));
    // Clears the flag for a box the user had emptied, so later lease starts keep refilling it.
    luxuryLimitTyped_ = false;
}

// The base runs first so its focus-out handling is finished before the lookup reads the lease
// start. The refill is skipped while loading.
bool frmsllmv::eventFilter(QObject* watched, QEvent* event) {
    // The base rewrites a valid date in its long form as its box is left; the limit follows.
    const bool handled = KaltorDialog::eventFilter(watched, event);
    if (watched == txtlsd && event->type() == QEvent::FocusOut && !loading_) FillLuxuryLimit();
    return handled;
}

// Returns ShowProblem's answer for the calculation. ShowCase runs first in every case, so
// rewritten dates and any cleared results appear even when a problem is reported.
bool frmsllmv::Calculate() {
    // A lease start typed and not yet left still sets the limit of an untouched box.
    FillLuxuryLimit();
    const Outcome outcome = rules_.Calculate(sale_, Session());
    ShowCase();
    return ShowProblem(outcome);
}

// The limit is filled and the case redrawn before ShowProblem decides whether the report goes
// ahead.
std::optional<PreparedReport> frmsllmv::PrepareReport() {
    FillLuxuryLimit();
    PreparedReport report;
    const Outcome outcome = rules_.PrepareReport(sale_, Session(), report);
    ShowCase();
    if (!ShowProblem(outcome)) return std::nullopt;
    return report;
}

// Each date box is rewritten only when its text differs from the field's text. The blocker keeps
// the rewrite from re-entering Typed. The result labels are blank while sale_ has no result.
void frmsllmv::ShowCase() {
    for (const char* key : {"lessorAcquired", "leaseStart", "leaseEnd", "transferDate"}) {
        QLineEdit* box = boxes_.value(QString::fromLatin1(key));
        const QString text = ToQt(rules_.FieldOf(key).get(sale_));
        if (box->text() == text) continue;
        const QSignalBlocker quiet(box);
        box->setText(text);
    }
    const std::optional<LeasedCarSaleResult>& r = sale_.result;
    const auto amount = [&r](double value) { return r ? ToQt(LeasedCarSaleAmountText(value)) : QString(); };
    lbltopmtout->setText(amount(r ? r->totalLeasePayments : 0));
    lblout1->setText(amount(r ? r->actualProfit : 0));
    lblout2->setText(amount(r ? r->notionalDepreciation : 0));
    lblout3->setText(amount(r ? r->deductibleLeaseCharges : 0));
    // The assessable profit has its own text form, unlike the other four amounts, which share one.
    lblout4->setText(r ? ToQt(AssessableProfitText(r->assessableProfit)) : QString());
}

}  // namespace kaltor

KALTOR_WINDOW_OPENER(frmsllmv)

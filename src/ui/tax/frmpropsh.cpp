/*
 * Runs a dialog that compares borrowing to invest in property with borrowing to invest in shares,
 * using annualised tax tables. Each input box is tagged with a field key and bound to a rule
 * field. What the user types goes into the shares_ case through rules_.Type, and leaving a box
 * runs rules_.Leave and then Calculate when nothing is told. Load starts a fresh case, reads the
 * tax-scale coverage and fills the boxes and the tax-year list. Calculate runs rules_.Calculate,
 * and ShowResults copies shares_.result into the result labels and captions. The flags loading_
 * and telling_ suppress checks and calculations while the window fills itself or reports a
 * problem.
 */
#include "frmpropsh.h"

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
#include "shell/messages.h"
#include "shell/numbers.h"
#include "shell/startup.h"

namespace kaltor {

namespace {

// Name of the dynamic property that holds each box's field key; the edit and leave handlers read
// it back to know which field a box stands for.
const char* const kFieldKey = "fieldKey";

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, QWidget* buddy = nullptr) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    // With a buddy, the label's "&" mnemonic moves the focus to that field.
    if (buddy) label->setBuddy(buddy);
    return label;
}

// A caption and its result on a row of a frame's grid.
QLabel* AddResult(QGridLayout* grid, int row, QWidget* parent, const char* caption, const QString& text,
                  const char* result, QLabel** captionLabel = nullptr) {
    QLabel* label = MakeLabel(parent, caption, text);
    QLabel* value = MakeResultLabel(parent, result);
    grid->addWidget(label, row, 0);
    grid->addWidget(value, row, 1);
    // Callers keep the caption label only where ShowResults later rewrites its text, as for the
    // profit and after-tax rows.
    if (captionLabel) *captionLabel = label;
    return value;
}

// Every result is money: to the cent, grouped ("11,004.00" beside "506.29").
QString Shown(double value) { return ToQt(MoneyText(value)); }

}  // namespace

frmpropsh::frmpropsh(AppContext& context, QWidget* parent)
    : KaltorDialog(context, parent), shares_(context.cases.Get<PropertySharesCase>()) {
    setObjectName(QStringLiteral("frmpropsh"));
    setWindowTitle(QStringLiteral("Compare Property to Share Returns"));
    // BuildControls must come first: Load fills the boxes_ and the tax-year list that it creates.
    BuildControls();
    Load();
}

void frmpropsh::BuildControls() {
    auto* root = new QVBoxLayout(this);
    auto* panel = MakeLabel(this, "Panel3D1",
                            QStringLiteral("Tax calculation is based on annualised weekly tables and not BOLVEN type "
                                           "year end tables"));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    panel->setAlignment(Qt::AlignCenter);
    panel->setWordWrap(true);
    root->addWidget(panel);

    // Each box is tagged with its key, bound to its rule field and added to boxes_. That list
    // later drives the width cap, the edit and leave handlers, and the filling in Load.
    const auto box = [this](QWidget* parent, const char* name, const char* key) {
        auto* edit = new QLineEdit(parent);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setProperty(kFieldKey, QString::fromLatin1(key));
        BindField(edit, rules_.FieldOf(key));
        boxes_.append(edit);
        return edit;
    };

    auto* top = new QGridLayout;
    root->addLayout(top);
    txtnti = box(this, "txtnti", "taxableIncome");
    txtborrow = box(this, "txtborrow", "amountBorrowed");
    txtrate = box(this, "txtrate", "interestRate");
    lsttaxy = new QListWidget(this);
    lsttaxy->setObjectName(QStringLiteral("lsttaxy"));
    lsttaxy->setMaximumHeight(110);
    // The tax-year list is capped at the width of sixteen zeros.
    lsttaxy->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000000")) * 2);
    // The year list is bound like a box but is not in boxes_; it has its own currentRowChanged
    // handler below.
    BindField(lsttaxy, rules_.FieldOf("taxYear"));
    top->addWidget(MakeLabel(this, "lblnti", QStringLiteral("&Taxable Income"), txtnti), 0, 0);
    top->addWidget(txtnti, 0, 1);
    top->addWidget(MakeLabel(this, "lblborrow", QStringLiteral("Amount to &Borrow"), txtborrow), 1, 0);
    top->addWidget(txtborrow, 1, 1);
    top->addWidget(MakeLabel(this, "lblrate", QStringLiteral("&Interest Rate (%)"), txtrate), 2, 0);
    top->addWidget(txtrate, 2, 1);
    top->addWidget(MakeLabel(this, "lbltaxy", QStringLiteral("Tax &year ending 30th June"), lsttaxy), 0, 2,
                   Qt::AlignTop);
    top->addWidget(lsttaxy, 0, 3, 3, 1);
    lblntaxed = AddResult(top, 3, this, "lblntax", QStringLiteral("Tax on Taxable Income"), "lblntaxed");

    auto* head = MakeLabel(this, "lblhead", QStringLiteral("INVESTMENT TYPE"));
    head->setAlignment(Qt::AlignCenter);
    QFont bold = head->font();
    bold.setBold(true);
    head->setFont(bold);
    root->addWidget(head);

    auto* frames = new QHBoxLayout;
    root->addLayout(frames);
    auto* property = new QGroupBox(QStringLiteral("Property"), this);
    property->setObjectName(QStringLiteral("f3dproperty"));
    auto* p = new QGridLayout(property);
    txtincome = box(property, "txtincome", "propertyIncome");
    txtexp = box(property, "txtexp", "expenses");
    txtdep = box(property, "txtdep", "depreciation");
    p->addWidget(MakeLabel(property, "lblincome", QStringLiteral("Property I&ncome"), txtincome), 0, 0);
    p->addWidget(txtincome, 0, 1);
    p->addWidget(MakeLabel(property, "lblexp", QStringLiteral("E&xpenses"), txtexp), 1, 0);
    p->addWidget(txtexp, 1, 1);
    p->addWidget(MakeLabel(property, "lbldep", QStringLiteral("&Depreciation"), txtdep), 2, 0);
    p->addWidget(txtdep, 2, 1);
    p->setRowMinimumHeight(3, 8);
    lblpropint = AddResult(p, 4, property, "lblpint", QStringLiteral("Interest Payable"), "lblpropint");
    // The caption label is kept because ShowResults rewrites it with PropertyCashCaption after
    // each calculation.
    lblproppl = AddResult(p, 5, property, "lblpropplh", QStringLiteral("Profit"), "lblproppl", &lblpropplh);
    lblptax = AddResult(p, 6, property, "lbltptx", QStringLiteral("Adjusted Tax"), "lblptax");
    lblpts = AddResult(p, 7, property, "lblptsh", QStringLiteral("Tax Saving"), "lblpts");
    lblplat = AddResult(p, 8, property, "lblplath", QStringLiteral("Profit after Tax"), "lblplat", &lblplath);
    p->setRowStretch(9, 1);
    frames->addWidget(property);

    auto* sharesFrame = new QGroupBox(QStringLiteral("Shares"), this);
    sharesFrame->setObjectName(QStringLiteral("f3dshares"));
    auto* s = new QGridLayout(sharesFrame);
    txtyield = box(sharesFrame, "txtyield", "yield");
    txtpctf = box(sharesFrame, "txtpctf", "frankingTaxRate");
    txtpf = box(sharesFrame, "txtpf", "percentFranked");
    txtdivinc = box(sharesFrame, "txtdivinc", "dividendIncome");
    s->addWidget(MakeLabel(sharesFrame, "lblyield", QStringLiteral("Yie&ld (%)"), txtyield), 0, 0);
    s->addWidget(txtyield, 0, 1);
    s->addWidget(MakeLabel(sharesFrame, "lbltax", QStringLiteral("&Franking Tax Rate (%)"), txtpctf), 1, 0);
    s->addWidget(txtpctf, 1, 1);
    s->addWidget(MakeLabel(sharesFrame, "lblfrank", QStringLiteral("&Percentage Franked (%)"), txtpf), 2, 0);
    s->addWidget(txtpf, 2, 1);
    s->addWidget(MakeLabel(sharesFrame, "lblfincome", QStringLiteral("Di&vidend Income "), txtdivinc), 3, 0);
    s->addWidget(txtdivinc, 3, 1);
    s->setRowMinimumHeight(4, 8);
    lblshint = AddResult(s, 5, sharesFrame, "lblsint", QStringLiteral("Interest on Loan"), "lblshint");
    lblfcredits = AddResult(s, 6, sharesFrame, "lblcredit", QStringLiteral("Franking Credits"), "lblfcredits");
    lblspl = AddResult(s, 7, sharesFrame, "lblsplh", QStringLiteral("Profit"), "lblspl", &lblsplh);
    lblstax = AddResult(s, 8, sharesFrame, "lblstaxh", QStringLiteral("Adjusted Tax"), "lblstax");
    lblsts = AddResult(s, 9, sharesFrame, "lblstsh", QStringLiteral("Tax Saving"), "lblsts");
    lblslat = AddResult(s, 10, sharesFrame, "lblslath", QStringLiteral("Profit after Tax"), "lblslat", &lblslath);
    s->setRowStretch(11, 1);
    frames->addWidget(sharesFrame);

    root->addStretch(1);
    // Amounts of a dozen characters: the boxes do not grow with a maximised window.
    const int amountWidth = fontMetrics().horizontalAdvance(QStringLiteral("0000000000000")) * 2;
    for (QLineEdit* edit : boxes_) edit->setMaximumWidth(amountWidth);
    // findChildren also finds the labels inside both group boxes. The banner Panel3D1 has a Panel
    // frame too but is left out, so it still spans the window.
    for (QLabel* result : findChildren<QLabel*>()) {
        if (result->frameShape() == QFrame::Panel && result->objectName() != QLatin1String("Panel3D1"))
            result->setMaximumWidth(amountWidth);
    }
    // The spare column after the fields takes the stretch: column 4 in the top grid and column 2
    // in each frame. The two lines below keep the box and list columns of the top grid from
    // growing.
    for (QGridLayout* grid : {top, p, s}) grid->setColumnStretch(grid == top ? 4 : 2, 1);
    top->setColumnStretch(1, 0);
    top->setColumnStretch(3, 0);

    auto* buttons = new QHBoxLayout;
    cmdcalc = MakeButton(this, "cmdcalc", QStringLiteral("&Calculate"));
    cmdcancel = MakeButton(this, "cmdcancel", QStringLiteral("&Exit"));
    buttons->addStretch(1);
    buttons->addWidget(cmdcalc);
    buttons->addWidget(cmdcancel);
    buttons->addStretch(1);
    root->addLayout(buttons);

    for (QLineEdit* edit : boxes_) {
        // Only what the user types is taken: the dividend the calculation writes in is not typed.
        connect(edit, &QLineEdit::textEdited, this, [this, edit](const QString& text) {
            rules_.Type(shares_, FromQt(edit->property(kFieldKey).toString()), FromQt(text), Session());
        });
    }
    // Each box left is checked, then calculated; a percentage out of range is told as an
    // error under the product's name and kept.
    FormBuilder* form = MakeForm(this, rules_, shares_);
    for (QLineEdit* edit : boxes_) {
        form->CheckOnLeave(edit, [this, edit]() -> Outcome {
            // Not while the window fills its boxes, nor while a calculation tells what stops it.
            if (loading_ || telling_) return std::nullopt;
            const Outcome told = rules_.Leave(shares_, FromQt(edit->property(kFieldKey).toString()), Session());
            // The case is calculated only when the box passed its check.
            if (!told) Calculate();
            return told;
        });
    }
    form->TellLeaveWith([this](const Problem& told) {
        GetPlatform().ShowMessage(MessageKind::Error, MessageButtons::Ok, Session().productName, told.message);
        // The calculation still follows the message, so the other figures are refreshed.
        Calculate();
    });
    connect(lsttaxy, &QListWidget::currentRowChanged, this, [this](int row) {
        // A row of -1 means no current item, and the rows set during Load are skipped, so filling
        // the list neither types a year nor calculates.
        if (row < 0 || loading_) return;
        rules_.Type(shares_, "taxYear", FromQt(lsttaxy->item(row)->text()), Session());
        Calculate();
    });
    connect(cmdcalc, &QPushButton::clicked, this, &frmpropsh::Calculate);
    connect(cmdcancel, &QPushButton::clicked, this, &frmpropsh::reject);
    // Moving from a box to Exit runs no leave check, so the user can quit with a value that would
    // be told.
    form->LeaveUnchecked(cmdcancel);
    SetEnterChain({txtnti, txtborrow, txtrate, txtincome, txtexp, txtdep, txtyield, txtpctf, txtpf, txtdivinc, cmdcalc});
}

void frmpropsh::Load() {
    loading_ = true;
    // coverage_ is kept for later: Years builds the list from it here, and every Calculate passes
    // it to the rules.
    coverage_ = ReadTaxScaleCoverage(DataFoldersOf(Session()), Session().dataFiles.get());
    // As NewCase, keeping what Complete says: the newest covered year, or that there is none.
    shares_ = rules_.StartCase(Session());
    // The outcome of Complete is kept and told at the end, only after loading_ is cleared and only
    // when it concerns the tax year.
    const Outcome completed = rules_.Complete(shares_, {}, Session());
    for (QLineEdit* edit : boxes_) {
        const std::string key = FromQt(edit->property(kFieldKey).toString());
        // Each box shows its field's value from the fresh case; setText raises no textEdited, so
        // Type is not called.
        edit->setText(ToQt(rules_.FieldOf(key).get(shares_)));
    }
    const std::vector<int> years = rules_.Years(coverage_);
    for (int year : years) lsttaxy->addItem(QString::number(year));
    if (!years.empty()) {
        // The last year is selected while loading_ is still true, so the row handler neither types
        // the year nor calculates.
        lsttaxy->setCurrentRow(static_cast<int>(years.size()) - 1);
        lsttaxy->scrollToItem(lsttaxy->currentItem());
    }
    // Load does not calculate, so every result starts at zero until the first calculation.
    for (QLabel* result : {lblntaxed, lblpropint, lblshint, lblfcredits, lblproppl, lblspl, lblptax, lblstax, lblpts,
                           lblsts, lblplat, lblslat})
        result->setText(Shown(0));
    loading_ = false;
    if (completed && completed->field == "taxYear") ShowWarning(GetPlatform(), Session(), completed->message);
}

void frmpropsh::Calculate() {
    // Guards the leave checks and the row handler, which may fire while Load fills the window.
    if (loading_) return;
    const Outcome outcome = rules_.Calculate(shares_, Session(), coverage_);
    // A percentage out of range was told when its box was left; the figures stand.
    // With no tax figures for the year (told when the window opened) nothing is shown.
    if (outcome && outcome->Stops() && outcome->field != "taxYear") {
        // The focus goes back to the box at fault: leaving the box it was in on the way
        // must not calculate (and tell) again.
        telling_ = true;
        ShowProblem(outcome);
        telling_ = false;
    }
    // The results are shown even after a stopping problem, so the labels reflect whatever
    // shares_.result holds.
    ShowResults();
}

void frmpropsh::ShowResults() {
    const PropertySharesResult& r = shares_.result;
    // A label is painted red, or back to the dialog's own text colour, so a figure that stops
    // being a loss loses its red.
    const auto paint = [this](QLabel* label, bool red) {
        QPalette colours = label->palette();
        colours.setColor(QPalette::WindowText, red ? QColor(Qt::red) : palette().color(QPalette::WindowText));
        label->setPalette(colours);
    };
    lblntaxed->setText(Shown(r.taxOnTaxableIncome));
    lblpropint->setText(Shown(r.interest));
    // Both frames show the same interest on the loan.
    lblshint->setText(Shown(r.interest));
    lblfcredits->setText(Shown(r.frankingCredits));
    lblptax->setText(Shown(r.propertyAdjustedTax));
    lblstax->setText(Shown(r.sharesAdjustedTax));

    lblpropplh->setText(ToQt(PropertyCashCaption(r)));
    lblproppl->setText(Shown(PropertySharesShown(r.propertyCashResult)));
    lblsplh->setText(ToQt(SharesCashCaption(r)));
    lblspl->setText(Shown(PropertySharesShown(r.sharesCashResult)));
    lblplath->setText(ToQt(AfterTaxCaption(r.propertyAfterTaxLoss)));
    lblplat->setText(Shown(PropertySharesShown(r.propertyAfterTax)));
    lblslath->setText(ToQt(AfterTaxCaption(r.sharesAfterTaxLoss)));
    lblslat->setText(Shown(PropertySharesShown(r.sharesAfterTax)));
    lblpts->setText(Shown(PropertySharesShown(r.propertyTaxSaving)));
    lblsts->setText(Shown(PropertySharesShown(r.sharesTaxSaving)));
    // Each caption is painted with its value, so both turn red together when that investment loses
    // money.
    for (QLabel* label : {lblpropplh, lblproppl}) paint(label, r.propertyCashLoss);
    for (QLabel* label : {lblsplh, lblspl}) paint(label, r.sharesCashLoss);
    for (QLabel* label : {lblplath, lblplat}) paint(label, r.propertyAfterTaxLoss);
    for (QLabel* label : {lblslath, lblslat}) paint(label, r.sharesAfterTaxLoss);
    paint(lblpts, r.propertySavingNegative);
    paint(lblsts, r.sharesSavingNegative);

    // A dividend the user has typed is left alone. Otherwise the box shows the dividend the
    // calculation worked out, with the box's signals blocked while it is written.
    if (!shares_.dividendTypedByUser) {
        const QSignalBlocker quiet(txtdivinc);
        txtdivinc->setText(ToQt(rules_.FieldOf("dividendIncome").get(shares_)));
    }
}

}  // namespace kaltor

KALTOR_WINDOW_OPENER(frmpropsh)

#include "frmkllsll.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "calc/calcform.h"
#include "generalform.h"

namespace kaltor {

frmkllsll::frmkllsll(AppContext& context, QWidget* parent)
    : KaltorDialog(context, parent), lsl_(context.cases.Get<LslProjection>()) {
    setObjectName(QStringLiteral("frmkllsll"));
    setWindowTitle(QStringLiteral("Projected Long Service Leave Liability"));
    BuildControls();
    Load();
}

void frmkllsll::BuildControls() {
    QVBoxLayout* root = CentredFormLayout(this);
    const ReportsMenu menu = AddReportsMenu(layout(), this);

    auto* inputs = new QGridLayout;
    root->addLayout(inputs);
    struct Input {
        QLineEdit*& box;
        const char* name;
        const char* labelName;
        const char* caption;
        const char* key;
    };
    const Input rows[] = {
        {txtpr, "txtpr", "lblpr", "&Name", "name"},
        {txtcas, "txtcas", "lblcas", "Current Annual &Salary       -", "salary"},
        {txtqp, "txtqp", "lblqp", "&Qualifying Period (Years)   -", "qualifyingYears"},
        {txtent, "txtent", "lblent", "&Entitlement (Weeks)          -", "entitlementWeeks"},
        {txtspsd, "txtspsd", "lblsps", "Service Period Start &Date  -", "startDate"},
        {txtasatd, "txtasatd", "lblasat", "&As at Date for Liability       -", "asAtDate"},
        {txtdwno, "txtdwno", "lbldwno", "Days &with no Entitlement   -", "daysNoEntitlement"},
    };
    int row = 0;
    for (const Input& input : rows) {
        input.box = AddNamedFieldBox(inputs, row++, this, input.name, input.labelName,
                                     QString::fromLatin1(input.caption), rules_.FieldOf(input.key));
        boxes_.insert(QString::fromLatin1(input.key), input.box);
        connect(input.box, &QLineEdit::textChanged, this,
                [this, key = input.key](const QString& text) { Typed(key, text); });
        // About as wide as the characters the box takes.
        const int characters = std::max(input.box->maxLength(), 10) + 3;
        input.box->setMaximumWidth(input.box->fontMetrics().horizontalAdvance(QLatin1Char('0')) * characters);
    }
    inputs->setColumnStretch(2, 1);
    SetMinimumCharacters(txtpr, 32);

    lblanswer = new QLabel(this);
    lblanswer->setObjectName(QStringLiteral("lblanswer"));
    lblanswer->setFrameShape(QFrame::Panel);
    lblanswer->setFrameShadow(QFrame::Sunken);
    lblanswer->setMinimumHeight(lblanswer->fontMetrics().height() * 2);
    SetMinimumCharacters(lblanswer, 50);
    root->addWidget(lblanswer);

    auto* buttons = new QHBoxLayout;
    cmdcalc = MakeButton(this, "cmdcalc", QStringLiteral("Ca&lculate"));
    cmdcancel = MakeButton(this, "cmdcancel", QStringLiteral("&Cancel"));
    buttons->addStretch(1);
    buttons->addWidget(cmdcalc);
    buttons->addWidget(cmdcancel);
    root->addLayout(buttons);
    AddPrinterRow(root, this);

    connect(cmdcalc, &QPushButton::clicked, this, &frmkllsll::Calculate);
    connect(cmdcancel, &QPushButton::clicked, this, &frmkllsll::reject);
    reportButtons_ = new ReportButtons(Context(), this, [this](ReportTarget) { return PrepareReport(); });
    reportButtons_->AttachActions(menu.display, menu.print, menu.textFile, menu.mode);

    SetEnterChain({txtpr, txtcas, txtqp, txtent, txtspsd, txtasatd, txtdwno, cmdcalc});
}

void frmkllsll::Load() {
    loading_ = true;
    lsl_ = rules_.NewCase(Session());
    for (auto it = boxes_.cbegin(); it != boxes_.cend(); ++it)
        it.value()->setText(ToQt(rules_.FieldOf(FromQt(it.key())).get(lsl_)));
    loading_ = false;
    RefreshPrinterLabel();
}

void frmkllsll::Typed(const std::string& key, const QString& text) {
    if (loading_) return;
    rules_.Type(lsl_, key, FromQt(text), Session());
}

bool frmkllsll::Calculate() {
    const Outcome outcome = rules_.Calculate(lsl_, Session());
    ShowDates();
    if (!ShowProblem(outcome)) return false;
    lblanswer->setText(ToQt(LslProjectionAnswer(lsl_)));
    return true;
}

std::optional<PreparedReport> frmkllsll::PrepareReport() {
    PreparedReport report;
    const Outcome outcome = rules_.PrepareReport(lsl_, Session(), report);
    ShowDates();
    if (!ShowProblem(outcome)) return std::nullopt;
    return report;
}

void frmkllsll::ShowDates() {
    for (const char* key : {"startDate", "asAtDate"}) {
        QLineEdit* box = boxes_.value(QString::fromLatin1(key));
        const QString text = ToQt(rules_.FieldOf(key).get(lsl_));
        if (box->text() == text) continue;
        const QSignalBlocker quiet(box);
        box->setText(text);
    }
}

}  // namespace kaltor

KALTOR_WINDOW_OPENER(frmkllsll)

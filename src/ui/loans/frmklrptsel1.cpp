/*
 * Runs the report options dialog on the loan case held in the context. Each control change goes
 * through Typed into the loan rules, so the loan takes each choice as it is made rather than only
 * on OK. The constructor fills the first-year list from the loan's payments per year and types the
 * defaults before it wires any signals. Choose runs the dialog modally and returns whether Ok ran
 * to the end. The start date is checked when its box loses focus and again in Ok. quiet_ stops the
 * focus check while a warning is showing or the dialog is closing, so the warning's own focus
 * change does not start another check.
 */
#include "frmklrptsel1.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "base/plainbutton.h"
#include "shell/dates.h"
#include "shell/messages.h"

namespace kaltor {

namespace {
// Shared by the focus-out check and Ok, so both paths show the same warning.
const char* const kInvalidStartDate = "Invalid Start Date";
}

// loan_ refers to the case held in the context, not a copy, so every Typed call changes that loan
// directly.
frmklrptsel1::frmklrptsel1(AppContext& context, QWidget* parent)
    : KaltorDialog(context, parent), loan_(context.cases.Get<LoanCase>()) {
    setObjectName(QStringLiteral("frmklrptsel1"));
    setWindowTitle(QStringLiteral("Report Selection"));

    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    root->addLayout(top);

    f3dReptype = new QGroupBox(QStringLiteral("Report Type"), this);
    f3dReptype->setObjectName(QStringLiteral("f3dReptype"));
    auto* typeLayout = new QVBoxLayout(f3dReptype);
    O3dperiod = new QRadioButton(QStringLiteral("&Periodic"), f3dReptype);
    O3dperiod->setObjectName(QStringLiteral("O3dperiod"));
    O3dannual = new QRadioButton(QStringLiteral("&Annual"), f3dReptype);
    O3dannual->setObjectName(QStringLiteral("O3dannual"));
    typeLayout->addWidget(O3dperiod);
    typeLayout->addWidget(O3dannual);
    top->addWidget(f3dReptype);

    auto* listColumn = new QVBoxLayout;
    lblPmtsyr = new QLabel(QStringLiteral("Payments in first Year"), this);
    lblPmtsyr->setObjectName(QStringLiteral("lblPmtsyr"));
    lstPmtsyr1 = new QListWidget(this);
    lstPmtsyr1->setObjectName(QStringLiteral("lstPmtsyr1"));
    lstPmtsyr1->setMaximumHeight(110);
    lblPmtsyr->setBuddy(lstPmtsyr1);
    listColumn->addWidget(lblPmtsyr);
    listColumn->addWidget(lstPmtsyr1);
    top->addLayout(listColumn);

    c3ddate = new QCheckBox(QStringLiteral("&Show Payment Date instead of Number"), this);
    c3ddate->setObjectName(QStringLiteral("c3ddate"));
    root->addWidget(c3ddate);

    auto* dateRow = new QHBoxLayout;
    lblsd = new QLabel(QStringLiteral("Date of 1st Payment"), this);
    lblsd->setObjectName(QStringLiteral("lblsd"));
    txtsd = new QLineEdit(this);
    txtsd->setObjectName(QStringLiteral("txtsd"));
    BindField(txtsd, rules_.FieldOf("firstPaymentDate"));
    lblsd->setBuddy(txtsd);
    dateRow->addWidget(lblsd);
    dateRow->addWidget(txtsd);
    dateRow->addStretch(1);
    root->addLayout(dateRow);

    auto* buttons = new QHBoxLayout;
    cmdok = MakePlainButton(this, "cmdok", QStringLiteral("&OK"));
    cmdCancel = MakePlainButton(this, "cmdCancel", QStringLiteral("&Cancel"));
    buttons->addStretch(1);
    buttons->addWidget(cmdok);
    buttons->addWidget(cmdCancel);
    root->addLayout(buttons);

    const short perYear = loan_.paymentsPerYear;
    // Items count down from perYear to 1, so row 0 is a full year. Each item gets one leading
    // blank, and single digits get a second, so with 12 per year the numbers line up from 12 down
    // to 1. The padding is trimmed again before typing.
    for (int n = perYear; n >= 1; --n) {
        lstPmtsyr1->addItem(QStringLiteral(" ") + (n < 10 ? QStringLiteral(" ") : QString()) + QString::number(n));
    }
    // With perYear of 0 or less the list stays empty and no row is selected.
    if (lstPmtsyr1->count() > 0) lstPmtsyr1->setCurrentRow(0);
    // Typed explicitly because the currentTextChanged connection is made only below, so the
    // selection above never reached the loan.
    Typed("firstYearPayments", QString::number(perYear));
    O3dperiod->setChecked(true);
    // showDates starts off every time the dialog opens, with the date label and box hidden to
    // match.
    Typed("showDates", QStringLiteral("0"));
    lblsd->hide();
    txtsd->hide();
    c3ddate->setVisible(DateOptionAllowed());

    connect(lstPmtsyr1, &QListWidget::currentTextChanged, this, [this](const QString& text) {
        // Empty text comes when the list has no current item; it is not typed, so
        // firstYearPayments keeps its last value.
        if (!text.isEmpty()) Typed("firstYearPayments", text.trimmed());
    });
    connect(c3ddate, &QCheckBox::toggled, this, &frmklrptsel1::DatesTicked);
    connect(O3dannual, &QRadioButton::toggled, this, [this](bool annual) {
        // Unticking runs DatesTicked, which hides the date box and types showDates 0, so an annual
        // report never asks for a date. Going back to Periodic shows the tick box again only if
        // the period allows it, still unticked.
        if (annual) {
            c3ddate->setChecked(false);
            c3ddate->hide();
        } else {
            c3ddate->setVisible(DateOptionAllowed());
        }
    });
    // Each keystroke is typed unchecked; the date is only validated on focus loss and in Ok.
    connect(txtsd, &QLineEdit::textChanged, this, [this](const QString& text) { Typed("firstPaymentDate", text); });
    connect(cmdok, &QPushButton::clicked, this, &frmklrptsel1::Ok);
    connect(cmdCancel, &QPushButton::clicked, this, &frmklrptsel1::Cancel);

    SetEnterMove(txtsd, cmdok);
    // The filter lets eventFilter see the date box's focus loss.
    txtsd->installEventFilter(this);
}

// The window lives on the stack. confirmed_ becomes true only in Ok, so Cancel, Escape or closing
// the window all return false.
bool frmklrptsel1::Choose(AppContext& context, QWidget* parent) {
    frmklrptsel1 window(context, parent);
    window.exec();
    return window.Confirmed();
}

void frmklrptsel1::Typed(const std::string& key, const QString& text) {
    rules_.Type(loan_, key, FromQt(text), Session());
}

// With 12, 4 or 1 payments a year the tick box is offered; 26 or 52 payments a year hide it.
bool frmklrptsel1::DateOptionAllowed() {
    // Dates go by whole months, so only monthly and longer periods can show them.
    return loan_.paymentsPerYear <= 12;
}

void frmklrptsel1::DatesTicked(bool on) {
    // Hiding the box keeps its text, so ticking again brings back the last date typed.
    lblsd->setVisible(on);
    txtsd->setVisible(on);
    Typed("showDates", on ? QStringLiteral("1") : QStringLiteral("0"));
}

bool frmklrptsel1::eventFilter(QObject* watched, QEvent* event) {
    if (PressedByEnter(this, watched, event)) return true;
    // Only the date box's focus loss is checked; the event is passed on below either way, so the
    // box still handles its own focus-out.
    if (watched == txtsd && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        const bool windowSwitch = reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
        // A click on a button is left to that button: OK checks the date itself,
        // Cancel, Annual and the date tick box make it unnecessary.
        const bool clickedButton = reason == Qt::MouseFocusReason &&
                                   qobject_cast<QAbstractButton*>(QApplication::focusWidget()) != nullptr;
        // A switch to another window or a popup does not check the date, and neither does focus
        // lost while the dialog or the box is hidden.
        if (!windowSwitch && !clickedButton && isVisible() && txtsd->isVisible() && !quiet_) StartDateLeft();
    }
    return KaltorDialog::eventFilter(watched, event);
}

void frmklrptsel1::StartDateLeft() {
    const std::string text = FromQt(txtsd->text());
    const DateSettings& dates = Session().dates;
    // A valid date is rewritten in normalised form; setText raises textChanged, which types the
    // normalised text into the loan.
    if (IsValidDate(text, dates)) {
        txtsd->setText(ToQt(NormaliseDate(text, dates)));
        return;
    }
    // quiet_ is set while the warning is up, so focus moving to the warning does not re-enter this
    // check.
    quiet_ = true;
    ValidationWarning(GetPlatform(), Session(), kInvalidStartDate);
    quiet_ = false;
    // Refocusing is deferred to the event loop so it lands after the focus change still under way.
    // Tying the timer to txtsd drops it if the box is destroyed first.
    QTimer::singleShot(0, txtsd, [box = txtsd] { box->setFocus(Qt::OtherFocusReason); });
}

void frmklrptsel1::Ok() {
    // showDates is read back from the loan, where DatesTicked typed it.
    if (loan_.showDates) {
        // Refuse rather than let the report run on a date from an earlier report (or none).
        const std::string text = FromQt(txtsd->text());
        if (!IsValidDate(text, Session().dates)) {
            quiet_ = true;
            ValidationWarning(GetPlatform(), Session(), kInvalidStartDate);
            quiet_ = false;
            txtsd->setFocus(Qt::OtherFocusReason);
            return;
        }
        txtsd->setText(ToQt(NormaliseDate(text, Session().dates)));
    }
    // Only reportByYear is typed at OK; every other option was typed when it changed.
    Typed("reportByYear", O3dannual->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    confirmed_ = true;
    // Set before accept so the focus loss caused by closing does not check the date again.
    quiet_ = true;
    accept();
}

void frmklrptsel1::Cancel() {
    // Options already typed into the loan, such as firstYearPayments and showDates, stay there
    // after Cancel.
    confirmed_ = false;
    quiet_ = true;
    reject();
}

}  // namespace kaltor

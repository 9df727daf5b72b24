#include "frmkllint.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "loans/loancase.h"
#include "shell/numbers.h"

namespace kaltor {

namespace {

const char* const kGstFreeWarning =
    "Please Check Amount in Case you have made an Error.\r\n\r\n"
    "You can enter a negative amount, if GST is to be applied\r\n"
    "to an Amount greater than the principal entered\r\n"
    "(ie) If the GST on a deposit is to be included";

template <typename T>
T* Named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QLineEdit* Box(QWidget* parent, const char* name, int maxLength) {
    auto* box = Named(new QLineEdit(parent), name);
    box->setMaxLength(maxLength);
    return box;
}

// A box whose text only counts when it is a number: anything else keeps the old amount.
void StoreIfNumeric(double& field, const QString& text) {
    const std::string plain = FromQt(text);
    if (IsNumeric(plain)) field = LeadingNumber(plain);
}

}  // namespace

frmKllint::frmKllint(AppContext& context, QWidget* parent)
    : LoanWindow(context, kLeaseLoan, QStringLiteral("KALTOR (Lease/HP Calculator)"), QStringLiteral("Ca&lculate"),
                 parent) {
    setObjectName(QStringLiteral("frmKllint"));
    BuildLeaseControls();
    LoadLease();
}

void frmKllint::BuildLeaseControls() {
    frmPmtper->setTitle(QStringLiteral("Payment Frequency"));

    frmtype = Named(new QGroupBox(QStringLiteral("Loan Type"), this), "frmtype");
    auto* typeLayout = new QHBoxLayout(frmtype);
    optlease = Named(new QRadioButton(QStringLiteral("&Lease Calculation"), frmtype), "optlease");
    opthp = Named(new QRadioButton(QStringLiteral("&HP Calculation"), frmtype), "opthp");
    typeLayout->addWidget(optlease);
    typeLayout->addWidget(opthp);
    leftColumn_->insertWidget(0, frmtype);

    auto* balloonRow = new QHBoxLayout;
    c3dballoon = Named(new QCheckBox(QStringLiteral("&Balloon Payment"), this), "c3dballoon");
    lblballoon = Named(new QLabel(QStringLiteral("Balloon Amount"), this), "lblballoon");
    txtballoon = Box(this, "txtballoon", 12);
    lblballoon->setBuddy(txtballoon);
    balloonRow->addWidget(c3dballoon);
    balloonRow->addWidget(lblballoon);
    balloonRow->addWidget(txtballoon);
    balloonRow->addStretch(1);
    leftColumn_->insertLayout(2, balloonRow);

    optResidual = Named(new QRadioButton(QStringLiteral("Resi&dual $"), this), "optResidual");
    txtResidual = MakeUnknownBox(this, "txtResidual", 15);
    AddUnknownRow(optResidual, txtResidual, kUnknownResidual);

    frmArad = Named(new QGroupBox(QStringLiteral("LoanType"), this), "frmArad");
    auto* aradLayout = new QHBoxLayout(frmArad);
    optArrears = Named(new QRadioButton(QStringLiteral("&Arrears"), frmArad), "optArrears");
    optAdvance = Named(new QRadioButton(QStringLiteral("Ad&vance"), frmArad), "optAdvance");
    aradLayout->addWidget(optArrears);
    aradLayout->addWidget(optAdvance);
    rightColumn_->insertWidget(1, frmArad);

    auto* gstColumn = new QVBoxLayout;
    c3dgst = Named(new QCheckBox(QStringLiteral("&Calculate GST"), this), "c3dgst");
    auto* gstRow = new QHBoxLayout;
    lblgst = Named(new QLabel(QStringLiteral("GST Free Amount"), this), "lblgst");
    txtgst = Box(this, "txtgst", 15);
    lblgst->setBuddy(txtgst);
    gstRow->addWidget(lblgst);
    gstRow->addWidget(txtgst);
    gstColumn->addWidget(c3dgst);
    gstColumn->addLayout(gstRow);
    gstColumn->addStretch(1);
    extrasRow_->addLayout(gstColumn);

    frmgsttype = Named(new QGroupBox(QStringLiteral("GST Method"), this), "frmgsttype");
    auto* methodLayout = new QVBoxLayout(frmgsttype);
    optgst1 = Named(new QRadioButton(QStringLiteral("GST Calculated on Indvidual Payments"), frmgsttype), "optgst1");
    Lblpostjuly = Named(new QLabel(QStringLiteral("Post July 2012. (Includes GST on Interest)"), frmgsttype),
                        "Lblpostjuly");
    optgst2 = Named(new QRadioButton(QStringLiteral("All GST on 1st Payment"), frmgsttype), "optgst2");
    optgst3 = Named(new QRadioButton(QStringLiteral("GST on Interest Spread over Payments"), frmgsttype), "optgst3");
    methodLayout->addWidget(optgst1);
    methodLayout->addWidget(Lblpostjuly);
    methodLayout->addWidget(optgst2);
    methodLayout->addWidget(optgst3);
    auto* methodGroup = new QButtonGroup(this);
    methodGroup->addButton(optgst1, 1);
    methodGroup->addButton(optgst2, 2);
    methodGroup->addButton(optgst3, 3);
    extrasRow_->addWidget(frmgsttype);

    auto* carColumn = new QGridLayout;
    c3dmv = Named(new QCheckBox(QStringLiteral("&Motor Vehicle"), this), "c3dmv");
    lbldep = Named(new QLabel(QStringLiteral("Depreciation Luxury Limit"), this), "lbldep");
    txtdep = Box(this, "txtdep", 15);
    lblpu = Named(new QLabel(QStringLiteral("Private Use (%)"), this), "lblpu");
    txtpu = Box(this, "txtpu", 6);
    lbldep->setBuddy(txtdep);
    lblpu->setBuddy(txtpu);
    carColumn->addWidget(c3dmv, 0, 0, 1, 2);
    carColumn->addWidget(lbldep, 1, 0);
    carColumn->addWidget(txtdep, 1, 1);
    carColumn->addWidget(lblpu, 2, 0);
    carColumn->addWidget(txtpu, 2, 1);
    carColumn->setRowStretch(3, 1);
    extrasRow_->addLayout(carColumn);

    LoanCase& loan = Loan();
    connect(optlease, &QRadioButton::toggled, this, [this](bool lease) { Session().contractKind = lease ? 1 : 2; });
    connect(c3dballoon, &QCheckBox::toggled, this, &frmKllint::BalloonTicked);
    connect(txtballoon, &QLineEdit::textChanged, this,
            [&loan](const QString& text) { StoreIfNumeric(loan.balloonAmount, text); });
    connect(optArrears, &QRadioButton::toggled, this,
            [&loan](bool arrears) { loan.advanceCount = arrears ? 0 : 1; });
    connect(txtResidual, &QLineEdit::textChanged, this,
            [this, &loan](const QString& text) { AmountTyped(loan.residual, text, 0.01); });
    connect(c3dgst, &QCheckBox::toggled, this, &frmKllint::GstTicked);
    connect(txtgst, &QLineEdit::textChanged, this,
            [&loan](const QString& text) { StoreIfNumeric(loan.gstFreeAmount, text); });
    connect(methodGroup, &QButtonGroup::idToggled, this, [&loan](int id, bool checked) {
        if (checked) loan.gstMethod = static_cast<short>(id);
    });
    connect(c3dmv, &QCheckBox::toggled, this, &frmKllint::MotorVehicleClicked);
    connect(txtdep, &QLineEdit::textChanged, this,
            [&loan](const QString& text) { loan.luxuryLimit = LeadingNumber(FromQt(text)); });
    connect(txtpu, &QLineEdit::textChanged, this,
            [&loan](const QString& text) { loan.privateUsePercent = LeadingNumber(FromQt(text)); });
    txtballoon->installEventFilter(this);
    txtgst->installEventFilter(this);

    for (QLineEdit* box : {txtResidual, txtballoon, txtgst, txtdep, txtpu}) SetKeyKind(box, KeyKind::Decimal);
    SetEnterChain({txtPayment, txtResidual, cmdCalc});
    SetEnterChain({txtdep, txtpu, txtPrincipal});
}

void frmKllint::LoadLease() {
    LoanCase& loan = Loan();
    optAdvance->setChecked(true);
    loan.advanceCount = 1;
    // Whatever the main menu chose, the window starts on hire purchase.
    opthp->setChecked(true);
    Session().contractKind = 2;

    c3dmv->setChecked(false);
    c3dmv->hide();
    loan.motorVehicle = "N";
    txtpu->setText(QStringLiteral("0"));
    loan.privateUsePercent = 0;
    txtdep->setText(QStringLiteral("57466"));
    loan.luxuryLimit = 57466;
    for (QWidget* w : std::initializer_list<QWidget*>{lbldep, txtdep, lblpu, txtpu}) w->hide();

    optgst1->setChecked(true);
    loan.gstMethod = 1;
    frmgsttype->hide();

    c3dballoon->setChecked(false);
    txtballoon->setText(QStringLiteral("0"));
    loan.balloon = "N";
    loan.balloonAmount = 0;
    lblballoon->hide();
    txtballoon->hide();
    frmArad->show();

    txtCname->clear();
    loan.clientName.clear();
    // A residual left by an earlier lease would otherwise be solved with while its box shows nothing.
    loan.residual = 0;

    c3dgst->setChecked(false);
    c3dgst->show();
    loan.gstOn = false;
    lblgst->hide();
    txtgst->hide();
    loan.gstFreeAmount = 0;
}

void frmKllint::done(int result) {
    // The compound and simple windows must never see the lease's settings.
    LoanCase& loan = Loan();
    loan.gstOn = false;
    loan.balloon = "N";
    loan.balloonAmount = 0;
    loan.motorVehicle = "N";
    LoanWindow::done(result);
}

QLineEdit* frmKllint::UnknownBox(short unknown) const {
    return unknown == kUnknownResidual ? txtResidual : LoanWindow::UnknownBox(unknown);
}

void frmKllint::UnknownChosen(short unknown) {
    if (unknown == kUnknownPrincipal) {
        c3dgst->setChecked(false);
        c3dgst->hide();
        Loan().gstOn = false;
    } else {
        c3dgst->show();
    }
}

void frmKllint::BalloonTicked(bool on) {
    LoanCase& loan = Loan();
    if (on) {
        lblballoon->show();
        txtballoon->show();
        loan.balloon = "Y";
        frmArad->hide();
        txtballoon->setFocus(Qt::OtherFocusReason);
    } else {
        loan.balloonAmount = 0;
        txtballoon->setText(QStringLiteral("0"));
        loan.balloon = "N";
        lblballoon->hide();
        txtballoon->hide();
        frmArad->show();
    }
}

void frmKllint::GstTicked(bool on) {
    Loan().gstOn = on;
    lblgst->setVisible(on);
    txtgst->setVisible(on);
    frmgsttype->setVisible(on);
    if (on) {
        c3dmv->show();
    } else {
        c3dmv->setChecked(false);
        MotorVehicleClicked(false);
        c3dmv->hide();
    }
}

void frmKllint::MotorVehicleClicked(bool on) {
    Loan().motorVehicle = on ? "Y" : "N";
    for (QWidget* w : std::initializer_list<QWidget*>{lbldep, txtdep, lblpu, txtpu}) w->setVisible(on);
}

bool frmKllint::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == txtballoon || watched == txtgst) && event->type() == QEvent::KeyPress) {
        // These two boxes take no part in the Enter chain: Enter is just a refused key.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            GetPlatform().Beep();
            return true;
        }
    }
    if (watched == txtgst && event->type() == QEvent::FocusOut && isVisible()) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) GstFreeAmountLeft();
    }
    return LoanWindow::eventFilter(watched, event);
}

void frmKllint::GstFreeAmountLeft() {
    const LoanCase& loan = Loan();
    if (loan.gstFreeAmount < 0 || loan.gstFreeAmount > loan.principal) {
        GetPlatform().ShowMessage(MessageKind::Warning, MessageButtons::Ok, Session().productName, kGstFreeWarning);
    }
}

}  // namespace kaltor

/*
 * Extends the shared loan window in lease mode with lease and hire purchase controls. These cover
 * the contract kind, a balloon payment, a residual unknown, payment timing, GST and motor vehicle
 * figures. The base constructor builds the common controls first, and BuildLeaseControls inserts
 * the extra ones into its columns and rows. LoadLease then seeds the luxury limit from the car
 * limit table. ShowCase checks the choices and shows or hides each extra control from the case's
 * flags. Closing resets the GST, balloon and motor vehicle settings in the case. Enter is refused
 * in the balloon and GST free boxes.
 */
#include "frmkllint.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/formbuilder.h"
#include "leasing/carlimittable.h"
#include "shell/numbers.h"
#include "shell/startup.h"

namespace kaltor {

namespace {

// Returns the widget it is given, so a control can be created and named in one expression.
template <typename T>
T* Named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Shown and hidden as the choices change, without the window changing its layout.
void KeepPlace(QWidget* widget) {
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

}  // namespace

// The base has already built frmPmtper and the columns by the time BuildLeaseControls inserts into
// them. LoadLease must come after the build, because it writes into the new boxes.
frmKllint::frmKllint(AppContext& context, QWidget* parent)
    : LoanWindow(context, LoanKind::Lease, QStringLiteral("KALTOR (Lease/HP Calculator)"), parent) {
    setObjectName(QStringLiteral("frmKllint"));
    BuildLeaseControls();
    LoadLease();
}

void frmKllint::BuildLeaseControls() {
    frmPmtper->setTitle(QStringLiteral("Payment Frequency"));

    frmtype = Named(new QGroupBox(QStringLiteral("Loan Type"), this), "frmtype");
    auto* typeLayout = new QHBoxLayout(frmtype);
    optlease = Named(new QRadioButton(QStringLiteral("Lease Calculation"), frmtype), "optlease");
    opthp = Named(new QRadioButton(QStringLiteral("&HP Calculation"), frmtype), "opthp");
    typeLayout->addWidget(optlease);
    typeLayout->addWidget(opthp);
    // Index 0 puts the Loan Type frame above everything the base placed in the left column.
    leftColumn_->insertWidget(0, frmtype);

    auto* balloonRow = new QHBoxLayout;
    c3dballoon = Named(new QCheckBox(QStringLiteral("&Balloon Payment"), this), "c3dballoon");
    lblballoon = Named(new QLabel(QStringLiteral("Balloon Amount"), this), "lblballoon");
    txtballoon = FieldEdit("txtballoon", "balloonAmount");
    lblballoon->setBuddy(txtballoon);
    balloonRow->addWidget(c3dballoon);
    balloonRow->addWidget(lblballoon);
    balloonRow->addWidget(txtballoon);
    balloonRow->addStretch(1);
    // Index 2 counts the Loan Type frame just inserted at 0.
    leftColumn_->insertLayout(2, balloonRow);

    optResidual = Named(new QRadioButton(QStringLiteral("Resi&dual $"), this), "optResidual");
    // Residual becomes one more unknown the user can choose to solve for, with its own box.
    txtResidual = UnknownEdit("txtResidual", "residual");
    AddUnknownRow(optResidual, txtResidual, UnknownItem::Residual);

    // "Payment Type", as the lease/buy window names the same choice; "Loan Type" is the
    // frame of the lease or hire purchase choice.
    frmArad = Named(new QGroupBox(QStringLiteral("Payment Type"), this), "frmArad");
    auto* aradLayout = new QHBoxLayout(frmArad);
    optArrears = Named(new QRadioButton(QStringLiteral("A&rrears"), frmArad), "optArrears");
    optAdvance = Named(new QRadioButton(QStringLiteral("Ad&vance"), frmArad), "optAdvance");
    aradLayout->addWidget(optArrears);
    aradLayout->addWidget(optAdvance);
    rightColumn_->insertWidget(1, frmArad);

    auto* gstColumn = new QVBoxLayout;
    c3dgst = Named(new QCheckBox(QStringLiteral("Calculate &GST"), this), "c3dgst");
    auto* gstRow = new QHBoxLayout;
    lblgst = Named(new QLabel(QStringLiteral("GST Free Amount"), this), "lblgst");
    txtgst = FieldEdit("txtgst", "gstFreeAmount");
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
    extrasRow_->addWidget(frmgsttype);

    auto* carColumn = new QGridLayout;
    c3dmv = Named(new QCheckBox(QStringLiteral("&Motor Vehicle"), this), "c3dmv");
    lbldep = Named(new QLabel(QStringLiteral("Depreciation Luxury Limit"), this), "lbldep");
    txtdep = FieldEdit("txtdep", "luxuryLimit");
    lblpu = Named(new QLabel(QStringLiteral("Private Use (%)"), this), "lblpu");
    txtpu = FieldEdit("txtpu", "privateUsePercent");
    lbldep->setBuddy(txtdep);
    lblpu->setBuddy(txtpu);
    carColumn->addWidget(c3dmv, 0, 0, 1, 2);
    carColumn->addWidget(lbldep, 1, 0);
    carColumn->addWidget(txtdep, 1, 1);
    carColumn->addWidget(lblpu, 2, 0);
    carColumn->addWidget(txtpu, 2, 1);
    carColumn->setRowStretch(3, 1);
    extrasRow_->addLayout(carColumn);

    // These are exactly the widgets ShowCase shows and hides, so none of them shifts its
    // neighbours.
    for (QWidget* w : std::initializer_list<QWidget*>{lblballoon, txtballoon, frmArad, c3dgst, lblgst, txtgst,
                                                      frmgsttype, c3dmv, lbldep, txtdep, lblpu, txtpu}) {
        KeepPlace(w);
    }

    // The lease window has more controls than their captions have letters: where two
    // would share a key, the lone check boxes and one button of each option group keep
    // theirs, and the other options of the group are reached with the arrow keys.
    optR78->setText(QStringLiteral("Rule &78"));
    for (const auto& [name, caption] : {std::pair{"optFortnite", "Fortnightly"}, std::pair{"optBimth", "Bi Monthly"},
                                        std::pair{"optMth", "Monthly"}, std::pair{"optHalfyr", "Half Yearly"},
                                        std::pair{"optday", "Daily"}}) {
        // These base buttons get captions with no &, so they have no Alt key in this window.
        findChild<QRadioButton*>(QString::fromLatin1(name))->setText(QString::fromLatin1(caption));
    }

    // Each button's id is the value of its enum, so BindChoice can store the checked id in the
    // field and ShowCase can find the button from the case's value.
    contractGroup_ = new QButtonGroup(this);
    contractGroup_->addButton(optlease, static_cast<int>(ContractKind::Lease));
    contractGroup_->addButton(opthp, static_cast<int>(ContractKind::HirePurchase));
    timingGroup_ = new QButtonGroup(this);
    timingGroup_->addButton(optArrears, static_cast<int>(PaymentTiming::Arrears));
    timingGroup_->addButton(optAdvance, static_cast<int>(PaymentTiming::Advance));
    methodGroup_ = new QButtonGroup(this);
    methodGroup_->addButton(optgst1, static_cast<int>(GstMethod::IndividualPayments));
    methodGroup_->addButton(optgst2, static_cast<int>(GstMethod::AllOnFirstPayment));
    methodGroup_->addButton(optgst3, static_cast<int>(GstMethod::InterestSpread));
    BindChoice(contractGroup_, "contractKind");
    BindChoice(timingGroup_, "advanceCount");
    BindChoice(methodGroup_, "gstMethod");

    // Turning the balloon on also moves the focus to the amount box, which ShowCase shows for it.
    connect(c3dballoon, &QCheckBox::toggled, this, [this](bool on) {
        Typed("balloon", on ? QStringLiteral("Y") : QStringLiteral("N"));
        if (on) txtballoon->setFocus(Qt::OtherFocusReason);
    });
    // GST is stored as 1 or 0, while the balloon and motor vehicle flags use Y and N.
    connect(c3dgst, &QCheckBox::toggled, this,
            [this](bool on) { Typed("gstOn", on ? QStringLiteral("1") : QStringLiteral("0")); });
    connect(c3dmv, &QCheckBox::toggled, this,
            [this](bool on) { Typed("motorVehicle", on ? QStringLiteral("Y") : QStringLiteral("N")); });
    txtballoon->installEventFilter(this);
    txtgst->installEventFilter(this);
    // Of the lease boxes, only the GST free amount is checked by the rules when its box is left.
    auto* form = MakeForm(this, rules_, loan_);
    form->CheckOnLeave(txtgst, [this] { return rules_.Leave(loan_, "gstFreeAmount", Session()); });
    // Told under the product's name, without a beep, and the amount is kept.
    form->TellLeaveWith([this](const Problem& warning) {
        GetPlatform().ShowMessage(MessageKind::Warning, MessageButtons::Ok, Session().productName, warning.message);
    });

    // There are two separate chains, and the second leads from the car boxes back to the
    // principal. The balloon and GST free boxes are in neither, which is why eventFilter refuses
    // Enter there.
    SetEnterChain({txtPayment, txtResidual, cmdCalc});
    SetEnterChain({txtdep, txtpu, txtPrincipal});
}

void frmKllint::LoadLease() {
    loading_ = true;
    // The limit of the session date's income year; the user may type any other.
    const std::optional<CarLimitTable> limits = CarLimitTable::Load(CarLimitFilePath(DataFoldersOf(Session())));
    // When the table cannot be loaded, DefaultLuxuryLimit is given no table at all.
    const double limit = DefaultLuxuryLimit(limits ? &*limits : nullptr, Session().sessionDate, Session().dates);
    rules_.Type(loan_, "luxuryLimit", PlainNumber(limit), Session());
    for (const char* key : {"luxuryLimit", "privateUsePercent", "balloonAmount"}) ShowField(key);
    ShowCase();
    loading_ = false;
    // The calculate rule is applied only once loading_ is cleared.
    ApplyCalculateRule();
}

// The base draws the common controls first; this method then sets the lease choices and visibility
// on top of them. A value with no matching button leaves that group as it was.
void frmKllint::ShowCase() {
    LoanWindow::ShowCase();
    const LoanCase& loan = loan_;
    for (const auto& [group, id] : {std::pair{contractGroup_, static_cast<int>(loan.contractKind)},
                                    std::pair{timingGroup_, static_cast<int>(loan.advanceCount)},
                                    std::pair{methodGroup_, static_cast<int>(loan.gstMethod)}}) {
        if (QAbstractButton* button = group->button(id)) button->setChecked(true);
    }

    c3dballoon->setChecked(loan.balloon);
    lblballoon->setVisible(loan.balloon);
    txtballoon->setVisible(loan.balloon);
    // The balloon is the first payment, whatever the timing of the others.
    frmArad->setVisible(!loan.balloon);
    if (!loan.balloon) ShowField("balloonAmount");

    // The GST check box is hidden when the principal is the unknown.
    c3dgst->setVisible(loan.unknown != UnknownItem::Principal);
    c3dgst->setChecked(loan.gstOn);
    // The GST boxes, the method frame and the motor vehicle box follow gstOn. The four car boxes
    // below follow motorVehicle alone.
    for (QWidget* w : std::initializer_list<QWidget*>{lblgst, txtgst, frmgsttype, c3dmv}) w->setVisible(loan.gstOn);
    c3dmv->setChecked(loan.motorVehicle);
    for (QWidget* w : std::initializer_list<QWidget*>{lbldep, txtdep, lblpu, txtpu}) w->setVisible(loan.motorVehicle);
}

// On any close, accepted or not, the case is left with GST off, no balloon and no motor vehicle
// before the base closes the window.
void frmKllint::done(int result) {
    // The settings of the lease go with its window.
    for (const auto& [key, value] : {std::pair{"gstOn", "0"}, std::pair{"balloon", "N"}, std::pair{"motorVehicle", "N"}}) {
        rules_.Type(loan_, key, value, Session());
    }
    LoanWindow::done(result);
}

// Returning true swallows Return and Enter in the two boxes, so neither the box nor the base sees
// them. Every other event goes to the base filter.
bool frmKllint::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == txtballoon || watched == txtgst) && event->type() == QEvent::KeyPress) {
        // These two boxes take no part in the Enter chain: Enter is just a refused key.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            GetPlatform().Beep();
            return true;
        }
    }
    return LoanWindow::eventFilter(watched, event);
}

}  // namespace kaltor

KALTOR_WINDOW_OPENER(frmKllint)

// The compound, simple and lease/HP windows driven by their controls.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <cmath>
#include <map>
#include <memory>

#include "loancases.h"
#include "loans/frmklcint.h"
#include "loans/frmkllint.h"
#include "loans/frmklsint.h"
#include "loantestkit.h"
#include "shell/numbers.h"
#include "testmain.h"

using namespace kaltor;

namespace {

// Builds the calculator window for a kind; Compound, and any value outside the three named kinds,
// falls through to frmKlcint.
std::unique_ptr<LoanWindow> MakeWindow(AppContext& context, LoanKind kind) {
    switch (kind) {
    case LoanKind::Simple: return std::make_unique<frmKlsint>(context);
    case LoanKind::Lease: return std::make_unique<frmKllint>(context);
    case LoanKind::Compound: break;
    }
    return std::make_unique<frmKlcint>(context);
}

// Casts a data row's integer to LoanKind without a range check; the rows use 3 for the lease
// window's own controls.
LoanKind KindOf(int kind) { return static_cast<LoanKind>(kind); }

// Maps payments per year to the object name of the frequency option; 12 and any count not listed
// give optMth.
const char* FrequencyOption(short perYear) {
    switch (perYear) {
    case 52: return "optWeekly";
    case 26: return "optFortnite";
    case 24: return "optBimth";
    case 4: return "optQtr";
    case 2: return "optHalfyr";
    case 1: return "optYear";
    case 365: return "optday";
    default: return "optMth";
    }
}

// Maps the unknown to the option that selects it; Instalment and any unlisted value give
// optInstal.
const char* UnknownOption(UnknownItem unknown) {
    switch (unknown) {
    case UnknownItem::Principal: return "optPrincipal";
    case UnknownItem::Rate: return "optInterest";
    case UnknownItem::Count: return "optPayment";
    case UnknownItem::Residual: return "optResidual";
    case UnknownItem::Instalment: break;
    }
    return "optInstal";
}

// Maps the unknown to the box that receives its solved value, with the same fallback to the
// instalment box.
const char* UnknownBoxName(UnknownItem unknown) {
    switch (unknown) {
    case UnknownItem::Principal: return "txtPrincipal";
    case UnknownItem::Rate: return "txtInterest";
    case UnknownItem::Count: return "txtNumber";
    case UnknownItem::Residual: return "txtResidual";
    case UnknownItem::Instalment: break;
    }
    return "txtPayment";
}

// Zero is skipped, so the box keeps the text the window gave it; a case without a residual, for
// instance, leaves txtResidual untouched.
void TypeAmount(QWidget* window, const char* box, double value) {
    if (value != 0) Type(window, box, PlainNumber(value).c_str());
}

QString Text(QWidget* window, const char* box) { return Control<QLineEdit>(window, box)->text(); }
QString TotalShown(QWidget* window) { return Control<QLabel>(window, "lbltotint")->text(); }

// The warning text is compared exactly, including its CRLF line breaks.
const char* const kGstFreeWarning =
    "Please Check Amount in Case you have made an Error.\r\n\r\n"
    "You can enter a negative amount, if GST is to be applied\r\n"
    "to an Amount greater than the principal entered\r\n"
    "(ie) If the GST on a deposit is to be included";

// The character a caption's "&" marks, lower-cased; none when it has no access key.
QChar AccessKey(const QString& caption) {
    // Each "&" is checked against the next character; "&&" is a literal ampersand, so i is
    // advanced past both, and a trailing "&" has no next character, which the i + 1 bound
    // excludes. For example "Calc&ulate" gives 'u' and "A&&B" gives none.
    for (int i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&')) continue;
        if (caption[i + 1] != QLatin1Char('&')) return caption[i + 1].toLower();
        ++i;
    }
    // A default QChar is null, which the caller treats as no key.
    return {};
}

}  // namespace

// Tests the compound, simple and lease/HP calculator windows; each test builds a fresh session
// whose LoanCase the window resets when built and updates as controls change, and whose platform
// records messages, beeps and busyDepth.
class LoanWindowsTest : public QObject {
    Q_OBJECT

private slots:
    // 1200 at 10% over 12 monthly payments solves to an instalment of 105.5, and the total
    // interest is 12 × 105.5 − 1200 = 66; focus then moves to Display, and no message is shown.
    void compoundInstalmentAndTotalInterest() {
        LoanTestSession s;
        frmKlcint w(s.context);
        QVERIFY(ShowAndActivate(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("KALTOR (Compound Interest)"));
        Type(&w, "txtPrincipal", "1200");
        Type(&w, "txtInterest", "10");
        Type(&w, "txtNumber", "12");
        Click(&w, "cmdCalc");
        QCOMPARE(Text(&w, "txtPayment"), QStringLiteral("105.5"));
        QCOMPARE(TotalShown(&w), QStringLiteral("66"));
        QCOMPARE(s.Loan().instalment, 105.5);
        QVERIFY(s.Loan().loanKind == LoanKind::Compound);
        QTRY_COMPARE(QApplication::focusWidget(), Control<QWidget>(&w, "cmdDisplay"));
        QVERIFY(s.platform.messages.empty());
    }

    // Simple interest on 1000 at 12% over 12 payments gives 93.33, and the total interest is 12 ×
    // 93.33 − 1000 = 119.96.
    void simpleInstalment() {
        LoanTestSession s;
        frmKlsint w(s.context);
        QVERIFY(ShowAndActivate(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("KALTOR (Simple Interest)"));
        Type(&w, "txtPrincipal", "1000");
        Type(&w, "txtInterest", "12");
        Type(&w, "txtNumber", "12");
        Click(&w, "cmdCalc");
        QCOMPARE(Text(&w, "txtPayment"), QStringLiteral("93.33"));
        QCOMPARE(TotalShown(&w), QStringLiteral("119.96"));
        QVERIFY(s.Loan().loanKind == LoanKind::Simple);
    }

    // Every shared case, typed into the window of its kind and solved by Calculate.
    void sharedLoanCases_data() {
        // Each row holds only an index into kLoanTestCases and takes the case's name as its row
        // name.
        QTest::addColumn<int>("index");
        int i = 0;
        for (const LoanTestCase& c : kLoanTestCases) QTest::newRow(c.name) << i++;
    }
    void sharedLoanCases() {
        QFETCH(int, index);
        const LoanTestCase& c = kLoanTestCases[index];
        LoanTestSession s;
        auto w = MakeWindow(s.context, c.loanKind);
        QVERIFY(ShowAndActivate(w.get()));
        // Lease cases first set contract type, timing and balloon, so the balloon box is visible
        // and holds its amount before the other amounts are typed.
        if (c.loanKind == LoanKind::Lease) {
            Click(w.get(), c.contractKind == ContractKind::Lease ? "optlease" : "opthp");
            Click(w.get(), c.advanceCount == PaymentTiming::Advance ? "optAdvance" : "optArrears");
            if (c.balloonAmount != 0) {
                Click(w.get(), "c3dballoon");
                TypeAmount(w.get(), "txtballoon", c.balloonAmount);
            }
        }
        // Frequency and unknown are chosen before typing; then every amount except the unknown is
        // typed, and zeros are skipped by TypeAmount.
        Click(w.get(), FrequencyOption(c.paymentsPerYear));
        Click(w.get(), UnknownOption(c.unknown));
        if (c.unknown != UnknownItem::Principal) TypeAmount(w.get(), "txtPrincipal", c.principal);
        if (c.unknown != UnknownItem::Rate) TypeAmount(w.get(), "txtInterest", c.annualRate);
        if (c.unknown != UnknownItem::Count) TypeAmount(w.get(), "txtNumber", c.paymentCount);
        if (c.unknown != UnknownItem::Instalment) TypeAmount(w.get(), "txtPayment", c.instalment);
        if (c.loanKind == LoanKind::Lease && c.unknown != UnknownItem::Residual)
            TypeAmount(w.get(), "txtResidual", c.residual);

        // Once the known amounts are typed, Calculate must be enabled.
        QVERIFY(Control<QPushButton>(w.get(), "cmdCalc")->isEnabled());
        Click(w.get(), "cmdCalc");
        const LoanCase& loan = s.Loan();
        QVERIFY(s.platform.messages.empty());
        QCOMPARE(loan.paymentsPerYear, c.paymentsPerYear);
        // The compound and simple windows always hold HirePurchase as the contract kind; only the
        // lease case's own kind is expected for the lease window.
        QVERIFY(loan.contractKind == (c.loanKind == LoanKind::Lease ? c.contractKind : ContractKind::HirePurchase));
        // A solved rate is kept, and shown, to 0.001 as its box keeps what is typed.
        const double solved = SolvedValue(loan, c.unknown);
        // A solved rate is checked within 0.0005, since it is kept to 0.001; other unknowns use
        // the case's tolerance, and 1e-9 absorbs floating-point error at the edge.
        const double tolerance = c.unknown == UnknownItem::Rate ? 0.0005 : c.tolerance;
        QVERIFY2(std::abs(solved - c.expected) <= tolerance + 1e-9,
                 qPrintable(QStringLiteral("solved %1, expected %2").arg(solved, 0, 'f', 6).arg(c.expected)));
        // The unknown's box must show exactly PlainNumber of the stored value.
        QCOMPARE(Text(w.get(), UnknownBoxName(c.unknown)), ToQt(PlainNumber(solved)));
        // With a balloon and a known principal, solving leaves the principal as typed.
        if (c.balloonAmount != 0 && c.unknown != UnknownItem::Principal) QCOMPARE(loan.principal, c.principal);
    }

    // The common controls are tried in all three kinds, and the eight lease-only controls only in
    // kind 3, giving 17 × 3 + 8 = 59 rows.
    void escapeClosesFromAnyControl_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("control");
        const char* common[] = {"txtCname", "txtPrincipal", "txtInterest", "txtNumber", "txtPayment",
                                "optPrincipal", "optInstal", "optAct", "optR78", "optWeekly", "optday",
                                "cmdod", "cmdmode", "cmdDisplay", "cmdPrint", "cmdtext", "cmdCancel"};
        for (int kind : {1, 2, 3}) {
            for (const char* name : common)
                QTest::addRow("kind %d %s", kind, name) << kind << QString::fromLatin1(name);
        }
        for (const char* name : {"txtResidual", "optResidual", "optlease", "opthp", "c3dballoon", "optArrears",
                                 "optAdvance", "c3dgst"})
            QTest::addRow("lease %s", name) << 3 << QString::fromLatin1(name);
    }
    // Escape from whichever control has focus must reject and hide the window.
    void escapeClosesFromAnyControl() {
        QFETCH(int, kind);
        QFETCH(QString, control);
        LoanTestSession s;
        auto w = MakeWindow(s.context, KindOf(kind));
        QVERIFY(ShowAndActivate(w.get()));
        QWidget* target = Control<QWidget>(w.get(), control.toLatin1().constData());
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Escape);
        QVERIFY(!w->isVisible());
        QCOMPARE(w->result(), int(QDialog::Rejected));
    }

    // Rows give the option to click, the principal, count and instalment texts (the rate box is
    // never typed), and whether Calculate ends up enabled. The two amounts that are neither the
    // unknown nor the rate must be present; a principal of 0.004 rounds to 0 and counts as
    // missing, while solving the rate is enabled with nothing typed.
    void calculateRule_data() {
        QTest::addColumn<QString>("unknown");
        QTest::addColumn<QString>("principal");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("instalment");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("instalment: all given") << "optInstal" << "1200" << "12" << "" << true;
        QTest::newRow("instalment: no principal") << "optInstal" << "" << "12" << "" << false;
        QTest::newRow("instalment: no count") << "optInstal" << "1200" << "" << "" << false;
        QTest::newRow("instalment: a principal that rounds to 0") << "optInstal" << "0.004" << "12" << "" << false;
        QTest::newRow("principal: all given") << "optPrincipal" << "" << "12" << "105.5" << true;
        QTest::newRow("principal: no instalment") << "optPrincipal" << "" << "12" << "" << false;
        QTest::newRow("principal: no count") << "optPrincipal" << "" << "" << "105.5" << false;
        QTest::newRow("count: all given") << "optPayment" << "1200" << "" << "105.5" << true;
        QTest::newRow("count: no principal") << "optPayment" << "" << "" << "105.5" << false;
        QTest::newRow("count: no instalment") << "optPayment" << "1200" << "" << "" << false;
        QTest::newRow("rate: nothing typed") << "optInterest" << "" << "" << "" << true;
    }
    void calculateRule() {
        QFETCH(QString, unknown);
        QFETCH(QString, principal);
        QFETCH(QString, count);
        QFETCH(QString, instalment);
        QFETCH(bool, enabled);
        LoanTestSession s;
        frmKlcint w(s.context);
        QVERIFY(ShowAndActivate(&w));
        // A fresh window starts with Calculate disabled, and an empty row text leaves its box
        // empty.
        QVERIFY(!Control<QPushButton>(&w, "cmdCalc")->isEnabled());
        Click(&w, unknown.toLatin1().constData());
        Type(&w, "txtPrincipal", principal.toLatin1().constData());
        Type(&w, "txtNumber", count.toLatin1().constData());
        Type(&w, "txtPayment", instalment.toLatin1().constData());
        QCOMPARE(Control<QPushButton>(&w, "cmdCalc")->isEnabled(), enabled);
    }

    // Each box takes its width and key kind, and rounds what is typed, as the field table says.
    void typedValuesAreRounded_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("stored");
        // Principal and instalment round to cents, with a half cent rounding up (0.005 gives
        // 0.01); the rate rounds to 0.001 (7.1255 gives 7.126), and an empty box stores 0.
        QTest::newRow("principal to the cent") << "txtPrincipal" << "1200.456" << 1200.46;
        QTest::newRow("principal half cent up") << "txtPrincipal" << "0.005" << 0.01;
        QTest::newRow("instalment to the cent") << "txtPayment" << "99.994" << 99.99;
        QTest::newRow("rate to 0.001") << "txtInterest" << "7.1255" << 7.126;
        QTest::newRow("count to a whole number") << "txtNumber" << "12" << 12.0;
        QTest::newRow("empty principal") << "txtPrincipal" << "" << 0.0;
    }
    void typedValuesAreRounded() {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(double, stored);
        LoanTestSession s;
        frmKlcint w(s.context);
        QVERIFY(ShowAndActivate(&w));
        Type(&w, box.toLatin1().constData(), typed.toLatin1().constData());
        const LoanCase& loan = s.Loan();
        // Picks the case field the row's box writes; any other box name falls to paymentCount.
        const double value = box == "txtPrincipal"  ? loan.principal
                             : box == "txtPayment"  ? loan.instalment
                             : box == "txtInterest" ? loan.annualRate
                                                    : loan.paymentCount;
        QVERIFY2(std::abs(value - stored) < 1e-9, qPrintable(QString::number(value, 'f', 10)));
        // Only the stored value is rounded; the box keeps the text as typed.
        QCOMPARE(Text(&w, box.toLatin1().constData()), typed);
    }

    void keyFilterKinds_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("beeps");
        // Each refused key is dropped with one beep ("12a0.5" leaves "120.5"); keys beyond a box's
        // length are dropped silently, at six characters for the rate and four for the count.
        QTest::newRow("name takes any text") << "txtCname" << "A. Smith/B" << "A. Smith/B" << 0;
        QTest::newRow("principal refuses letters") << "txtPrincipal" << "12a0.5" << "120.5" << 1;
        QTest::newRow("rate refuses slash") << "txtInterest" << "7/5" << "75" << 1;
        QTest::newRow("count refuses decimal point") << "txtNumber" << "12.5" << "125" << 1;
        QTest::newRow("instalment takes minus") << "txtPayment" << "-5" << "-5" << 0;
        QTest::newRow("rate typed to six characters") << "txtInterest" << "12.34567" << "12.345" << 0;
        QTest::newRow("count typed to four characters") << "txtNumber" << "123456" << "1234" << 0;
    }
    void keyFilterKinds() {
        QFETCH(QString, box);
        QFETCH(QString, keys);
        QFETCH(QString, text);
        QFETCH(int, beeps);
        LoanTestSession s;
        frmKlcint w(s.context);
        QVERIFY(ShowAndActivate(&w));
        Type(&w, box.toLatin1().constData(), keys.toLatin1().constData());
        QCOMPARE(Text(&w, box.toLatin1().constData()), text);
        QCOMPARE(s.platform.beeps, beeps);
    }

    // Enter moves from name to principal, rate, count and instalment in every kind; from the
    // instalment it goes to Calculate, except in the lease window, which passes through the
    // residual first. The luxury limit leads to private use, and private use back to the
    // principal.
    void enterChain_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        for (int kind : {1, 2, 3}) {
            QTest::addRow("kind %d name", kind) << kind << "txtCname" << "txtPrincipal";
            QTest::addRow("kind %d principal", kind) << kind << "txtPrincipal" << "txtInterest";
            QTest::addRow("kind %d rate", kind) << kind << "txtInterest" << "txtNumber";
            QTest::addRow("kind %d number", kind) << kind << "txtNumber" << "txtPayment";
        }
        QTest::newRow("compound instalment") << 1 << "txtPayment" << "cmdCalc";
        QTest::newRow("simple instalment") << 2 << "txtPayment" << "cmdCalc";
        QTest::newRow("lease instalment") << 3 << "txtPayment" << "txtResidual";
        QTest::newRow("lease residual") << 3 << "txtResidual" << "cmdCalc";
        QTest::newRow("lease luxury limit") << 3 << "txtdep" << "txtpu";
        QTest::newRow("lease private use") << 3 << "txtpu" << "txtPrincipal";
    }
    void enterChain() {
        QFETCH(int, kind);
        QFETCH(QString, from);
        QFETCH(QString, to);
        LoanTestSession s;
        auto w = MakeWindow(s.context, KindOf(kind));
        QVERIFY(ShowAndActivate(w.get()));
        // Principal and count are typed so that Calculate is enabled where the chain ends; in the
        // lease window GST and motor vehicle are ticked so that txtdep and txtpu are visible.
        Type(w.get(), "txtPrincipal", "1000");
        Type(w.get(), "txtNumber", "12");
        if (kind == 3) {
            Click(w.get(), "c3dgst");
            Click(w.get(), "c3dmv");
        }
        QWidget* start = Control<QWidget>(w.get(), from.toLatin1().constData());
        start->setFocus();
        QTest::keyClick(start, Qt::Key_Return);
        QTRY_COMPARE(QApplication::focusWidget(), Control<QWidget>(w.get(), to.toLatin1().constData()));
        QVERIFY(w->isVisible());
        // No step of the chain may beep.
        QCOMPARE(s.platform.beeps, 0);
    }

    // No button is a default button: Enter on an option or a tick box opens nothing, and
    // Enter on the Calculate button the chain ends at presses it.
    void enterOnOptionsPressesNoButton_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("control");
        for (int kind : {1, 2, 3}) {
            for (const char* name : {"optInstal", "optPrincipal", "optAct", "optMth", "optday"})
                QTest::addRow("kind %d %s", kind, name) << kind << QString::fromLatin1(name);
        }
        for (const char* name : {"optResidual", "opthp", "optAdvance", "c3dballoon", "c3dgst"})
            QTest::addRow("lease %s", name) << 3 << QString::fromLatin1(name);
    }
    // First no push button may be default or autoDefault, so Enter cannot press one. The watcher
    // rejects and records any modal window that opens, so an empty list means Enter opened
    // nothing.
    void enterOnOptionsPressesNoButton() {
        QFETCH(int, kind);
        QFETCH(QString, control);
        LoanTestSession s;
        auto w = MakeWindow(s.context, KindOf(kind));
        QVERIFY(ShowAndActivate(w.get()));
        for (QPushButton* button : w->findChildren<QPushButton*>()) {
            QVERIFY2(!button->autoDefault() && !button->isDefault(), qPrintable(button->objectName()));
        }
        ModalWatcher watcher(
            w.get(), [](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); }, ModalWatcher::Each);
        QWidget* target = Control<QWidget>(w.get(), control.toLatin1().constData());
        target->setFocus();
        // Waiting for focus makes sure the key reaches the control under test.
        QTRY_COMPARE(QApplication::focusWidget(), target);
        QTest::keyClick(target, Qt::Key_Return);
        QTest::qWait(50);
        QVERIFY(watcher.seen.isEmpty());
        QVERIFY(w->isVisible());
    }

    // Enter from the count and then the instalment brings focus to Calculate; Enter there solves
    // the 105.5 instalment and moves focus on to Display.
    void enterOnCalculatePressesIt() {
        LoanTestSession s;
        frmKlcint w(s.context);
        QVERIFY(ShowAndActivate(&w));
        Type(&w, "txtPrincipal", "1200");
        Type(&w, "txtInterest", "10");
        Type(&w, "txtNumber", "12");
        QTest::keyClick(Control<QWidget>(&w, "txtNumber"), Qt::Key_Return);
        QTest::keyClick(Control<QWidget>(&w, "txtPayment"), Qt::Key_Return);
        QTRY_COMPARE(QApplication::focusWidget(), Control<QWidget>(&w, "cmdCalc"));
        QTest::keyClick(Control<QWidget>(&w, "cmdCalc"), Qt::Key_Return);
        QCOMPARE(Text(&w, "txtPayment"), QStringLiteral("105.5"));
        QTRY_COMPARE(QApplication::focusWidget(), Control<QWidget>(&w, "cmdDisplay"));
    }

    // Every control of a window has an access key of its own.
    void accessKeysDoNotClash_data() {
        QTest::addColumn<int>("kind");
        for (int kind : {1, 2, 3}) QTest::addRow("kind %d", kind) << kind;
    }
    // Access keys from button captions, label texts and group box titles go into a map from key to
    // its first owner, and any later control with the same key is listed as a clash with both
    // names. The window is never shown, since findChildren finds hidden controls too.
    void accessKeysDoNotClash() {
        QFETCH(int, kind);
        LoanTestSession s;
        auto w = MakeWindow(s.context, KindOf(kind));
        std::map<QChar, QString> owners;
        QStringList clashes;
        const auto claim = [&](const QString& caption, const QString& name) {
            const QChar key = AccessKey(caption);
            if (key.isNull()) return;
            const auto [at, added] = owners.emplace(key, name);
            // emplace fails when the key is already owned, and at then points to the first owner.
            if (!added) clashes << QStringLiteral("%1: %2 and %3").arg(key, at->second, name);
        };
        for (QAbstractButton* button : w->findChildren<QAbstractButton*>()) claim(button->text(), button->objectName());
        for (QLabel* label : w->findChildren<QLabel*>()) claim(label->text(), label->objectName());
        for (QGroupBox* frame : w->findChildren<QGroupBox*>()) claim(frame->title(), frame->objectName());
        QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(QStringLiteral("; "))));
        // The buttons every calculator shares keep a key, and the captions their words.
        for (const auto& [name, caption] :
             {std::pair{"cmdCalc", "Calc&ulate"}, std::pair{"cmdtext", "&File"}, std::pair{"cmdDisplay", "Di&splay"},
              std::pair{"cmdmode", "Mod&e"}, std::pair{"optPrincipal", "Principa&l $"}}) {
            // Captions are compared exactly, ampersand included.
            QCOMPARE(Control<QAbstractButton>(w.get(), name)->text(), QString::fromLatin1(caption));
        }
    }

    // The solved rate goes into its box as the box keeps it, and as kaltor-cli prints it.
    void solvedRateIsShownAsKept() {
        // Solving the rate for 1200 over 12 payments of 105.5 gives 10.002 rather than 10, because
        // the instalment was rounded; the box and the case both hold it to three decimals.
        LoanTestSession s;
        frmKlcint w(s.context);
        QVERIFY(ShowAndActivate(&w));
        Click(&w, "optInterest");
        Type(&w, "txtPrincipal", "1200");
        Type(&w, "txtNumber", "12");
        Type(&w, "txtPayment", "105.5");
        Click(&w, "cmdCalc");
        QCOMPARE(Text(&w, "txtInterest"), QStringLiteral("10.002"));
        QVERIFY(std::abs(s.Loan().annualRate - 10.002) < 1e-9);
    }

    // Without a solution the unknown's box shows 0, and no total interest stands: neither
    // the last one nor one worked from the 0.
    void noSolutionShowsZeroAndNoTotal() {
        // A solvable case first sets the total to 66. A rate of 0 then brings a message with an
        // empty title, 0 in the instalment box and the case, and an empty total label, with the
        // window still open.
        LoanTestSession s;
        frmKlcint w(s.context);
        QVERIFY(ShowAndActivate(&w));
        Type(&w, "txtPrincipal", "1200");
        Type(&w, "txtInterest", "10");
        Type(&w, "txtNumber", "12");
        Click(&w, "cmdCalc");
        QCOMPARE(TotalShown(&w), QStringLiteral("66"));
        Type(&w, "txtInterest", "0");
        Click(&w, "cmdCalc");  // rate 0 has no compound solution
        QCOMPARE(s.platform.LastText(), std::string("No Solution Possible - Check Input Data"));
        QCOMPARE(s.platform.messages.back().title, std::string());
        QCOMPARE(Text(&w, "txtPayment"), QStringLiteral("0"));
        QCOMPARE(s.Loan().instalment, 0.0);
        QCOMPARE(TotalShown(&w), QString());
        QVERIFY(w.isVisible());

        // A count of 0 is no solution either: 12.50 is paid off before the first 604.47.
        Click(&w, "optPayment");
        Type(&w, "txtPrincipal", "12.50");
        Type(&w, "txtInterest", "7.5");
        Type(&w, "txtPayment", "604.47");
        Click(&w, "cmdCalc");
        // Messages add up over the test, so the second failure makes two.
        QCOMPARE(s.platform.messages.size(), std::size_t(2));
        QCOMPARE(Text(&w, "txtNumber"), QStringLiteral("0"));
        QCOMPARE(TotalShown(&w), QString());
    }

    // The total interest label is sized for the largest figure the boxes can lead to: it
    // shows it whole, and the window does not grow for it.
    void totalInterestFitsTheLargestFigure() {
        // Fifteen nines for the principal, a rate of 99 and a count of 9999, the four-character
        // maximum, give a total of at least 18 characters.
        LoanTestSession s;
        frmKlcint w(s.context);
        QVERIFY(ShowAndActivate(&w));
        Type(&w, "txtPrincipal", "999999999999999");
        Type(&w, "txtInterest", "99");
        Type(&w, "txtNumber", "9999");
        // The waits let the layout settle before the size is taken and again after Calculate.
        QTest::qWait(20);
        const QSize before = w.size();
        Click(&w, "cmdCalc");
        QTest::qWait(20);
        auto* total = Control<QLabel>(&w, "lbltotint");
        QVERIFY(total->text().size() >= 18);
        QCOMPARE(w.size(), before);
        // The label's content width must hold the text's full advance, so nothing is clipped.
        QVERIFY2(total->contentsRect().width() >= total->fontMetrics().horizontalAdvance(total->text()),
                 qPrintable(total->text()));
    }

    void otherDetailsAreKeptBetweenVisits() {
        LoanTestSession s;
        frmKlcint w(s.context);
        QVERIFY(ShowAndActivate(&w));
        {
            // This first watcher types a padded asset and presses OK; leaving the block destroys
            // it before the second watcher is installed.
            ModalWatcher first(
                &w,
                [](QWidget* details) {
                    Type(details, "txtaq", "  Sedan ");
                    Click(details, "cmdok");
                },
                ModalWatcher::Each);
            Click(&w, "cmdod");
            QCOMPARE(first.seen, QStringList{QStringLiteral("frmodet")});
        }
        // The case holds the asset trimmed, and reopening the details window shows it again, so a
        // second visit keeps what the first stored.
        QCOMPARE(s.Loan().assetAcquired, std::string("Sedan"));
        QString shownAgain;
        ModalWatcher second(
            &w,
            [&shownAgain](QWidget* details) {
                shownAgain = Control<QLineEdit>(details, "txtaq")->text();
                Click(details, "cmdok");
            },
            ModalWatcher::Each);
        Click(&w, "cmdod");
        QCOMPARE(shownAgain, QStringLiteral("Sedan"));
    }

    // Building the simple window resets the case, even unshown: kind Simple, instalment unknown,
    // rule of 78 off, 12 payments a year, principal 0, name, asset and total cleared, and the
    // matching options checked with Calculate disabled.
    void loadResetsTheCase() {
        LoanTestSession s;
        LoanCase& before = s.Loan();
        before.assetAcquired = "Truck";
        before.clientName = "Old";
        before.principal = 5;
        before.unknown = UnknownItem::Rate;
        before.ruleOf78 = true;
        before.paymentsPerYear = 4;
        before.totalInterest = 12;
        frmKlsint w(s.context);
        const LoanCase& loan = s.Loan();
        QVERIFY(loan.loanKind == LoanKind::Simple);
        QVERIFY(loan.unknown == UnknownItem::Instalment);
        QVERIFY(!loan.ruleOf78);
        QCOMPARE(loan.paymentsPerYear, short(12));
        QCOMPARE(loan.principal, 0.0);
        QVERIFY(loan.clientName.empty());
        QVERIFY(loan.assetAcquired.empty());
        QVERIFY(!loan.totalInterest);
        QVERIFY(Control<QRadioButton>(&w, "optInstal")->isChecked());
        QVERIFY(Control<QRadioButton>(&w, "optAct")->isChecked());
        QVERIFY(Control<QRadioButton>(&w, "optMth")->isChecked());
        QVERIFY(!Control<QPushButton>(&w, "cmdCalc")->isEnabled());
        // The printer label is filled from the session when the window is built.
        QCOMPARE(Control<QLabel>(&w, "lblprtname")->text(), QStringLiteral("Office Laser"));
    }

    // Each frequency option writes paymentsPerYear at once; optMth comes last, so the case ends at
    // 12 again.
    void optionsSetTheCase() {
        LoanTestSession s;
        frmKlcint w(s.context);
        QVERIFY(ShowAndActivate(&w));
        const struct {
            const char* option;
            short perYear;
        } frequencies[] = {{"optWeekly", 52}, {"optFortnite", 26}, {"optBimth", 24}, {"optQtr", 4},
                           {"optHalfyr", 2},  {"optYear", 1},      {"optday", 365},  {"optMth", 12}};
        for (const auto& f : frequencies) {
            Click(&w, f.option);
            QCOMPARE(s.Loan().paymentsPerYear, f.perYear);
        }
        // optR78 and optAct switch ruleOf78 on and off, and the client name is stored as typed.
        Click(&w, "optR78");
        QVERIFY(s.Loan().ruleOf78);
        Click(&w, "optAct");
        QVERIFY(!s.Loan().ruleOf78);
        Type(&w, "txtCname", "J. Citizen");
        QCOMPARE(s.Loan().clientName, std::string("J. Citizen"));
    }

    // --- Display, Print and File -------------------------------------------------

    void reportDoesNothingWhileCalculateDisabled() {
        // With nothing typed Calculate is disabled, so Display, Print and File open no modal,
        // leave reportMode at 0 and show no message.
        LoanTestSession s;
        frmKlcint w(s.context);
        QVERIFY(ShowAndActivate(&w));
        ModalWatcher watcher(
            &w, [](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); }, ModalWatcher::Each);
        for (const char* button : {"cmdDisplay", "cmdPrint", "cmdtext"}) Click(&w, button);
        QTest::qWait(50);
        QVERIFY(watcher.seen.isEmpty());
        QCOMPARE(s.session.report.reportMode, 0);
        QVERIFY(s.platform.messages.empty());
    }

    // Principal and count without a rate give no solution, so Display shows the message, opens no
    // options window, and busyDepth is back to 0 afterwards.
    void reportStopsWhenThereIsNoSolution() {
        LoanTestSession s;
        frmKlcint w(s.context);
        QVERIFY(ShowAndActivate(&w));
        ModalWatcher watcher(
            &w, [](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); }, ModalWatcher::Each);
        Type(&w, "txtPrincipal", "1200");
        Type(&w, "txtNumber", "12");
        Click(&w, "cmdDisplay");
        QTest::qWait(50);
        QVERIFY(watcher.seen.isEmpty());
        QCOMPARE(s.platform.LastText(), std::string("No Solution Possible - Check Input Data"));
        QCOMPARE(s.platform.busyDepth, 0);
    }

    // Display solves afresh (a residual left by the lease window plays no part) and asks
    // for the report options; a cancelled selection opens no report.
    void reportSolvesThenAsksForOptions() {
        LoanTestSession s;
        frmKlcint w(s.context);
        QVERIFY(ShowAndActivate(&w));
        // Residual and advance timing are set after the window is built, standing for values the
        // lease window left in the case.
        s.Loan().residual = 5000;
        s.Loan().advanceCount = PaymentTiming::Advance;
        double instalmentWhenAsked = -1;
        ModalWatcher watcher(
            &w,
            [&](QWidget* modal) {
                instalmentWhenAsked = s.Loan().instalment;
                Click(modal, "cmdCancel");
            },
            ModalWatcher::Each);
        Type(&w, "txtPrincipal", "1200");
        Type(&w, "txtInterest", "10");
        Type(&w, "txtNumber", "12");
        Click(&w, "cmdtext");
        QTest::qWait(50);
        // File solves before it asks, so the instalment is already 105.5 when the options window
        // appears; the residual is cleared and the timing set to Arrears, and cancelling the
        // options opens nothing further.
        QCOMPARE(watcher.seen, QStringList{QStringLiteral("frmklrptsel1")});
        QCOMPARE(instalmentWhenAsked, 105.5);
        QCOMPARE(s.Loan().residual, 0.0);
        QVERIFY(s.Loan().advanceCount == PaymentTiming::Arrears);
    }

    void displayOpensTheViewerAfterTheSelection() {
        LoanTestSession s;
        frmKlcint w(s.context);
        QVERIFY(ShowAndActivate(&w));
        ModalWatcher watcher(
            &w,
            [](QWidget* modal) {
                // The watcher chooses annual and OK in the options window and rejects any other
                // modal, which is the viewer.
                if (modal->objectName() == QLatin1String("frmklrptsel1")) {
                    Click(modal, "O3dannual");
                    Click(modal, "cmdok");
                } else {
                    static_cast<QDialog*>(modal)->reject();
                }
            },
            ModalWatcher::Each);
        Type(&w, "txtPrincipal", "1200");
        Type(&w, "txtInterest", "10");
        Type(&w, "txtNumber", "12");
        Click(&w, "cmdDisplay");
        // Both windows appear in order; the annual choice is stored, Display sets reportMode to 1,
        // and the calculator is the active modal again with busyDepth at 0.
        QTRY_COMPARE(watcher.seen, (QStringList{QStringLiteral("frmklrptsel1"), QStringLiteral("frmDisplay")}));
        QVERIFY(s.Loan().reportByYear);
        QCOMPARE(s.session.report.reportMode, 1);
        QTRY_VERIFY(QApplication::activeModalWidget() == &w);
        QCOMPARE(s.platform.busyDepth, 0);
    }

    // --- the lease window --------------------------------------------------------

    void leaseLoadState() {
        // Case fields are preset to other values so the check proves that building the lease
        // window resets them: hire purchase, in advance, residual 0, GST, balloon and car off, no
        // private use, and GST spread over individual payments.
        LoanTestSession s;
        s.Loan().contractKind = ContractKind::Lease;
        s.Loan().residual = 700;
        s.Loan().gstOn = true;
        s.Loan().balloon = true;
        s.Loan().balloonAmount = 10;
        frmKllint w(s.context);
        QVERIFY(ShowAndActivate(&w));
        const LoanCase& loan = s.Loan();
        QCOMPARE(w.windowTitle(), QStringLiteral("KALTOR (Lease/HP Calculator)"));
        QVERIFY(loan.loanKind == LoanKind::Lease);
        QVERIFY(loan.contractKind == ContractKind::HirePurchase);
        QVERIFY(Control<QRadioButton>(&w, "opthp")->isChecked());
        QVERIFY(Control<QRadioButton>(&w, "optAdvance")->isChecked());
        QVERIFY(loan.advanceCount == PaymentTiming::Advance);
        QCOMPARE(loan.residual, 0.0);
        QVERIFY(!loan.gstOn);
        QVERIFY(!loan.balloon);
        QCOMPARE(loan.balloonAmount, 0.0);
        QVERIFY(!loan.motorVehicle);
        QCOMPARE(loan.privateUsePercent, 0.0);
        QVERIFY(loan.gstMethod == GstMethod::IndividualPayments);
        // txtpu and txtballoon show 0, the GST tick box is visible but unticked, and every control
        // that depends on a tick is hidden.
        QCOMPARE(Text(&w, "txtpu"), QStringLiteral("0"));
        QCOMPARE(Text(&w, "txtballoon"), QStringLiteral("0"));
        QVERIFY(Control<QCheckBox>(&w, "c3dgst")->isVisible());
        QVERIFY(!Control<QCheckBox>(&w, "c3dgst")->isChecked());
        QVERIFY(Control<QGroupBox>(&w, "frmArad")->isVisible());
        QCOMPARE(Control<QGroupBox>(&w, "frmArad")->title(), QStringLiteral("Payment Type"));
        for (const char* hidden : {"txtballoon", "lblballoon", "txtgst", "lblgst", "c3dmv", "frmgsttype", "txtdep",
                                   "lbldep", "txtpu", "lblpu"})
            QVERIFY2(!Control<QWidget>(&w, hidden)->isVisible(), hidden);
        QCOMPARE(Control<QGroupBox>(&w, "frmPmtper")->title(), QStringLiteral("Payment Frequency"));
    }

    // The luxury limit starts at the limit of the session date's income year; any other
    // figure can be typed.
    void luxuryLimitOfTheSessionYear_data() {
        // Each row gives the session date and the limit the txtdep box starts with, read from the
        // data directory under the source tree.
        QTest::addColumn<QString>("sessionDate");
        QTest::addColumn<QString>("limit");
        QTest::newRow("2024-25") << "01/07/2024" << "69674";
        QTest::newRow("2012-13") << "01/07/2012" << "57466";
        QTest::newRow("2023-24, its last day") << "30/06/2024" << "68108";
    }
    void luxuryLimitOfTheSessionYear() {
        QFETCH(QString, sessionDate);
        QFETCH(QString, limit);
        LoanTestSession s;
        s.session.sessionDate = FromQt(sessionDate);
        s.session.programDirectory = KALTOR_SOURCE_DIR "/data/";
        frmKllint w(s.context);
        QVERIFY(ShowAndActivate(&w));
        QCOMPARE(Text(&w, "txtdep"), limit);
        QCOMPARE(s.Loan().luxuryLimit, limit.toDouble());
        // After ticking GST and motor vehicle the box is visible, and typing a new figure stores
        // it.
        Click(&w, "c3dgst");
        Click(&w, "c3dmv");
        Type(&w, "txtdep", "50000");
        QCOMPARE(s.Loan().luxuryLimit, 50000.0);
    }

    // With no table to read, the box falls back to the figure the second data row expects, and no
    // message is raised.
    void luxuryLimitWithoutItsTable() {
        LoanTestSession s;
        s.session.programDirectory = "/nonexistent/kaltor/";
        frmKllint w(s.context);
        QCOMPARE(Text(&w, "txtdep"), QStringLiteral("57466"));
        QVERIFY(s.platform.messages.empty());
    }

    // Ticking and unticking the GST, car and balloon boxes shows and hides their boxes
    // without moving or resizing anything else.
    void leaseLayoutStaysPut() {
        LoanTestSession s;
        frmKllint w(s.context);
        QVERIFY(ShowAndActivate(&w));
        QTest::qWait(20);
        // The lambda records the window size and each named widget's rectangle relative to its
        // parent, hidden widgets included.
        const auto geometry = [&w] {
            QStringList shape{QStringLiteral("%1x%2").arg(w.width()).arg(w.height())};
            for (const char* name : {"frmtype", "frmInttyp", "frmArad", "frmPmtper", "c3dgst", "frmgsttype",
                                     "txtPrincipal", "txtResidual", "cmdCalc", "f3dtotint", "cmdCancel", "txtdep",
                                     "txtgst", "txtballoon"}) {
                const QRect r = Control<QWidget>(&w, name)->geometry();
                shape << QStringLiteral("%1 %2,%3 %4x%5").arg(name).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
            }
            return shape;
        };
        const QPoint place = w.pos();
        const QStringList start = geometry();
        // GST, car and balloon are ticked in turn and then unticked in a different order, and the
        // geometry is compared with the start after every click.
        for (const char* tick : {"c3dgst", "c3dmv", "c3dballoon", "c3dmv", "c3dballoon", "c3dgst"}) {
            Click(&w, tick);
            QTest::qWait(20);
            QCOMPARE(geometry(), start);
            QCOMPARE(w.pos(), place);
        }
    }

    // Choosing the principal as unknown hides and unticks the GST box and clears gstOn and
    // motorVehicle; choosing the residual shows the box again, still unticked.
    void principalUnknownHidesAndClearsGst() {
        LoanTestSession s;
        frmKllint w(s.context);
        QVERIFY(ShowAndActivate(&w));
        auto* gst = Control<QCheckBox>(&w, "c3dgst");
        Click(&w, "c3dgst");
        QVERIFY(s.Loan().gstOn);
        QVERIFY(Control<QWidget>(&w, "frmgsttype")->isVisible());
        Click(&w, "c3dmv");
        QVERIFY(s.Loan().motorVehicle);
        Click(&w, "optPrincipal");
        QVERIFY(!gst->isVisible());
        QVERIFY(!gst->isChecked());
        QVERIFY(!s.Loan().gstOn);
        QVERIFY(!s.Loan().motorVehicle);
        QVERIFY(!Control<QWidget>(&w, "txtgst")->isVisible());
        Click(&w, "optResidual");
        QVERIFY(gst->isVisible());
        QVERIFY(!gst->isChecked());
        QVERIFY(s.Loan().unknown == UnknownItem::Residual);
    }

    // Ticking the balloon hides the arrears/advance frame, shows the balloon box and moves focus
    // to it.
    void balloonHidesArrearsAdvance() {
        LoanTestSession s;
        frmKllint w(s.context);
        QVERIFY(ShowAndActivate(&w));
        Click(&w, "c3dballoon");
        QVERIFY(!Control<QWidget>(&w, "frmArad")->isVisible());
        QVERIFY(Control<QWidget>(&w, "txtballoon")->isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), Control<QWidget>(&w, "txtballoon"));
        QVERIFY(s.Loan().balloon);
        // The amount is stored unrounded, and non-numeric text leaves the last amount in place.
        Type(&w, "txtballoon", "2000.555");
        QCOMPARE(s.Loan().balloonAmount, 2000.555);  // kept as typed
        Type(&w, "txtballoon", "-");                 // not a number: the amount stays
        QCOMPARE(s.Loan().balloonAmount, 2000.555);
        // Unticking sets the box to 0, clears the amount and the flag, and leaves the timing at
        // Advance.
        Click(&w, "c3dballoon");
        QVERIFY(Control<QWidget>(&w, "frmArad")->isVisible());
        QVERIFY(!Control<QWidget>(&w, "txtballoon")->isVisible());
        QCOMPARE(Text(&w, "txtballoon"), QStringLiteral("0"));
        QCOMPARE(s.Loan().balloonAmount, 0.0);
        QVERIFY(!s.Loan().balloon);
        QVERIFY(s.Loan().advanceCount == PaymentTiming::Advance);
    }

    void enterInBalloonAndGstBoxesBeeps_data() {
        QTest::addColumn<QString>("tick");
        QTest::addColumn<QString>("box");
        QTest::newRow("balloon amount") << "c3dballoon" << "txtballoon";
        QTest::newRow("GST-free amount") << "c3dgst" << "txtgst";
    }
    // Enter in the balloon or GST-free box beeps once, keeps focus in the box and opens no modal.
    void enterInBalloonAndGstBoxesBeeps() {
        QFETCH(QString, tick);
        QFETCH(QString, box);
        LoanTestSession s;
        frmKllint w(s.context);
        QVERIFY(ShowAndActivate(&w));
        Type(&w, "txtPrincipal", "1000");
        Click(&w, tick.toLatin1().constData());
        ModalWatcher watcher(
            &w, [](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); }, ModalWatcher::Each);
        QWidget* target = Control<QWidget>(&w, box.toLatin1().constData());
        target->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), target);
        QTest::keyClick(target, Qt::Key_Return);
        QCOMPARE(s.platform.beeps, 1);
        QTest::qWait(30);
        QCOMPARE(QApplication::focusWidget(), target);
        QVERIFY(w.isVisible());
        QVERIFY(watcher.seen.isEmpty());
    }

    // With a principal of 1000 the amount is stored either way, and a warning comes only when it
    // is negative or greater than the principal; equal does not warn.
    void gstFreeAmountWarning_data() {
        QTest::addColumn<QString>("gstFree");
        QTest::addColumn<double>("stored");
        QTest::addColumn<bool>("warned");
        QTest::newRow("inside the principal") << "400" << 400.0 << false;
        QTest::newRow("equal to the principal") << "1000" << 1000.0 << false;
        QTest::newRow("above the principal") << "1500" << 1500.0 << true;
        QTest::newRow("negative") << "-50" << -50.0 << true;
    }
    void gstFreeAmountWarning() {
        QFETCH(QString, gstFree);
        QFETCH(double, stored);
        QFETCH(bool, warned);
        LoanTestSession s;
        frmKllint w(s.context);
        QVERIFY(ShowAndActivate(&w));
        Type(&w, "txtPrincipal", "1000");
        Click(&w, "c3dgst");
        Type(&w, "txtgst", gstFree.toLatin1().constData());
        // The check runs when focus leaves the box, so focus is moved to the instalment box first.
        Control<QWidget>(&w, "txtPayment")->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), Control<QWidget>(&w, "txtPayment"));
        QCOMPARE(s.Loan().gstFreeAmount, stored);
        if (!warned) {
            QVERIFY(s.platform.messages.empty());
            return;
        }
        QCOMPARE(s.platform.messages.size(), std::size_t(1));
        const auto& m = s.platform.messages.front();
        // The warning carries the program's title and the Warning kind.
        QCOMPARE(m.title, std::string("KALTOR"));
        QVERIFY(m.kind == MessageKind::Warning);
        QCOMPARE(m.text, std::string(kGstFreeWarning));
    }

    // Unticking GST also clears the car flag and unticks its box, and hides the car box, limit,
    // private use, GST-free box and GST type frame.
    void untickingGstClearsMotorVehicle() {
        LoanTestSession s;
        frmKllint w(s.context);
        QVERIFY(ShowAndActivate(&w));
        Click(&w, "c3dgst");
        QVERIFY(Control<QWidget>(&w, "c3dmv")->isVisible());
        Click(&w, "c3dmv");
        QVERIFY(s.Loan().motorVehicle);
        QVERIFY(Control<QWidget>(&w, "txtdep")->isVisible());
        Type(&w, "txtpu", "25");
        QCOMPARE(s.Loan().privateUsePercent, 25.0);
        Click(&w, "c3dgst");
        QVERIFY(!s.Loan().motorVehicle);
        QVERIFY(!s.Loan().gstOn);
        QVERIFY(!Control<QCheckBox>(&w, "c3dmv")->isChecked());
        for (const char* hidden : {"c3dmv", "txtdep", "txtpu", "lbldep", "lblpu", "txtgst", "frmgsttype"})
            QVERIFY2(!Control<QWidget>(&w, hidden)->isVisible(), hidden);
    }

    void leaseChoicesSetTheCase() {
        LoanTestSession s;
        frmKllint w(s.context);
        QVERIFY(ShowAndActivate(&w));
        Click(&w, "optlease");
        QVERIFY(s.Loan().contractKind == ContractKind::Lease);
        Click(&w, "optArrears");
        QVERIFY(s.Loan().advanceCount == PaymentTiming::Arrears);
        Click(&w, "c3dgst");
        Click(&w, "optgst3");
        QVERIFY(s.Loan().gstMethod == GstMethod::InterestSpread);
        Click(&w, "optgst2");
        QVERIFY(s.Loan().gstMethod == GstMethod::AllOnFirstPayment);
        // The residual rounds to cents, so 99.999 becomes 100.
        Type(&w, "txtResidual", "99.999");
        QCOMPARE(s.Loan().residual, 100.0);
    }

    void leaseTotalInterest_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("total");
        QTest::newRow("residual counts as repaid") << "lease in advance instalment" << "4207.88";
        QTest::newRow("balloon is one of the payments") << "balloon instalment" << "1024.84";
    }
    void leaseTotalInterest() {
        QFETCH(QString, name);
        QFETCH(QString, total);
        // The case is found by name, the last match winning, and QVERIFY fails if none matches.
        const LoanTestCase* c = nullptr;
        for (const LoanTestCase& each : kLoanTestCases)
            if (name == QLatin1String(each.name)) c = &each;
        QVERIFY(c);
        LoanTestSession s;
        frmKllint w(s.context);
        QVERIFY(ShowAndActivate(&w));
        // Only the balloon and the amounts are set; contract type, timing and frequency stay at
        // the window's defaults, and zero amounts are not typed.
        if (c->balloonAmount != 0) {
            Click(&w, "c3dballoon");
            TypeAmount(&w, "txtballoon", c->balloonAmount);
        }
        TypeAmount(&w, "txtPrincipal", c->principal);
        TypeAmount(&w, "txtInterest", c->annualRate);
        TypeAmount(&w, "txtNumber", c->paymentCount);
        TypeAmount(&w, "txtResidual", c->residual);
        Click(&w, "cmdCalc");
        QCOMPARE(TotalShown(&w), total);
    }

    void closingClearsLeaseSettings_data() {
        QTest::addColumn<int>("how");
        QTest::newRow("Cancel button") << 0;
        QTest::newRow("Escape") << 1;
        QTest::newRow("window closed") << 2;
    }
    // Rows close by the Cancel button, by Escape in the principal box, or by close().
    void closingClearsLeaseSettings() {
        QFETCH(int, how);
        LoanTestSession s;
        frmKllint w(s.context);
        QVERIFY(ShowAndActivate(&w));
        Type(&w, "txtPrincipal", "1000");
        Click(&w, "c3dgst");
        Click(&w, "c3dmv");
        Click(&w, "c3dballoon");
        Type(&w, "txtballoon", "300");
        Type(&w, "txtResidual", "50");
        if (how == 0) Click(&w, "cmdCancel");
        if (how == 1) QTest::keyClick(Control<QWidget>(&w, "txtPrincipal"), Qt::Key_Escape);
        if (how == 2) w.close();
        QVERIFY(!w.isVisible());
        const LoanCase& loan = s.Loan();
        // Every way of closing clears the GST, car and balloon flags and the balloon amount, while
        // the residual stays.
        QVERIFY(!loan.gstOn);
        QVERIFY(!loan.balloon);
        QCOMPARE(loan.balloonAmount, 0.0);
        QVERIFY(!loan.motorVehicle);
        QCOMPARE(loan.residual, 50.0);  // the residual stays with the case
    }
};

KALTOR_TEST_MAIN(LoanWindowsTest)
#include "test_loanwindows.moc"

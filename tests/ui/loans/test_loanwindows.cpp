// The compound, simple and lease/HP windows driven by their controls.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <cmath>
#include <memory>

#include "calculators/reportcatalog.h"
#include "loancases.h"
#include "loans/frmklcint.h"
#include "loans/frmkllint.h"
#include "loans/frmklsint.h"
#include "loantestkit.h"
#include "report/reportengine.h"
#include "shell/numbers.h"

using namespace kaltor;

namespace {

std::unique_ptr<LoanWindow> MakeWindow(AppContext& context, int kind) {
    switch (kind) {
    case kSimpleLoan: return std::make_unique<frmKlsint>(context);
    case kLeaseLoan: return std::make_unique<frmKllint>(context);
    default: return std::make_unique<frmKlcint>(context);
    }
}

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

const char* UnknownOption(short unknown) {
    switch (unknown) {
    case kUnknownPrincipal: return "optPrincipal";
    case kUnknownRate: return "optInterest";
    case kUnknownCount: return "optPayment";
    case kUnknownResidual: return "optResidual";
    default: return "optInstal";
    }
}

const char* UnknownBoxName(short unknown) {
    switch (unknown) {
    case kUnknownPrincipal: return "txtPrincipal";
    case kUnknownRate: return "txtInterest";
    case kUnknownCount: return "txtNumber";
    case kUnknownResidual: return "txtResidual";
    default: return "txtPayment";
    }
}

void TypeAmount(QWidget* window, const char* box, double value) {
    if (value != 0) Type(window, box, PlainNumber(value).c_str());
}

QString Text(QWidget* window, const char* box) { return Control<QLineEdit>(window, box)->text(); }

const char* const kGstFreeWarning =
    "Please Check Amount in Case you have made an Error.\r\n\r\n"
    "You can enter a negative amount, if GST is to be applied\r\n"
    "to an Amount greater than the principal entered\r\n"
    "(ie) If the GST on a deposit is to be included";

}  // namespace

class LoanWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InstallReportGenerators(ReportModeTable::Instance()); }

    void compoundInstalmentAndTotalInterest() {
        LoanTestSession s;
        frmKlcint w(s.context);
        ShowAndActivate(&w);
        QCOMPARE(w.windowTitle(), QStringLiteral("KALTOR (Compound Interest)"));
        QCOMPARE(Control<QPushButton>(&w, "cmdCalc")->text(), QStringLiteral("Calcu&late"));
        Type(&w, "txtPrincipal", "1200");
        Type(&w, "txtInterest", "10");
        Type(&w, "txtNumber", "12");
        Click(&w, "cmdCalc");
        QCOMPARE(Text(&w, "txtPayment"), QStringLiteral("105.5"));
        QCOMPARE(Control<QLabel>(&w, "lbltotint")->text(), QStringLiteral("66"));
        QCOMPARE(s.session.loan.instalment, 105.5);
        QCOMPARE(s.session.loan.loanKind, short(kCompoundLoan));
        QTRY_COMPARE(QApplication::focusWidget(), Control<QWidget>(&w, "cmdDisplay"));
        QVERIFY(s.platform.messages.empty());
    }

    void simpleInstalment() {
        LoanTestSession s;
        frmKlsint w(s.context);
        ShowAndActivate(&w);
        QCOMPARE(w.windowTitle(), QStringLiteral("KALTOR (Simple Interest)"));
        QCOMPARE(Control<QPushButton>(&w, "cmdCalc")->text(), QStringLiteral("Ca&lculate"));
        Type(&w, "txtPrincipal", "1000");
        Type(&w, "txtInterest", "12");
        Type(&w, "txtNumber", "12");
        Click(&w, "cmdCalc");
        QCOMPARE(Text(&w, "txtPayment"), QStringLiteral("93.33"));
        QCOMPARE(Control<QLabel>(&w, "lbltotint")->text(), QStringLiteral("119.96"));
        QCOMPARE(s.session.loan.loanKind, short(kSimpleLoan));
    }

    // Every shared case, typed into the window of its kind and solved by Calculate.
    void sharedLoanCases_data() {
        QTest::addColumn<int>("index");
        int i = 0;
        for (const LoanTestCase& c : kLoanTestCases) QTest::newRow(c.name) << i++;
    }
    void sharedLoanCases() {
        QFETCH(int, index);
        const LoanTestCase& c = kLoanTestCases[index];
        LoanTestSession s;
        auto w = MakeWindow(s.context, c.loanKind);
        ShowAndActivate(w.get());
        if (c.loanKind == kLeaseLoan) {
            Click(w.get(), c.contractKind == 1 ? "optlease" : "opthp");
            Click(w.get(), c.advanceCount == 1 ? "optAdvance" : "optArrears");
            if (c.balloonAmount != 0) {
                Click(w.get(), "c3dballoon");
                TypeAmount(w.get(), "txtballoon", c.balloonAmount);
            }
        }
        Click(w.get(), FrequencyOption(c.paymentsPerYear));
        Click(w.get(), UnknownOption(c.unknown));
        if (c.unknown != kUnknownPrincipal) TypeAmount(w.get(), "txtPrincipal", c.principal);
        if (c.unknown != kUnknownRate) TypeAmount(w.get(), "txtInterest", c.annualRate);
        if (c.unknown != kUnknownCount) TypeAmount(w.get(), "txtNumber", c.paymentCount);
        if (c.unknown != kUnknownInstalment) TypeAmount(w.get(), "txtPayment", c.instalment);
        if (c.loanKind == kLeaseLoan && c.unknown != kUnknownResidual) TypeAmount(w.get(), "txtResidual", c.residual);

        QVERIFY(Control<QPushButton>(w.get(), "cmdCalc")->isEnabled());
        Click(w.get(), "cmdCalc");
        const LoanCase& loan = s.session.loan;
        QVERIFY(s.platform.messages.empty());
        QCOMPARE(loan.paymentsPerYear, c.paymentsPerYear);
        QCOMPARE(s.session.contractKind, c.loanKind == kLeaseLoan ? c.contractKind : short(2));
        const double solved = SolvedValue(loan, c.unknown);
        QVERIFY2(std::abs(solved - c.expected) <= c.tolerance + 1e-9,
                 qPrintable(QStringLiteral("solved %1, expected %2").arg(solved, 0, 'f', 6).arg(c.expected)));
        const QString shown = Text(w.get(), UnknownBoxName(c.unknown));
        if (c.tolerance == 0) {
            QCOMPARE(shown, ToQt(PlainNumber(c.expected)));
        } else {
            QVERIFY(std::abs(shown.toDouble() - c.expected) <= c.tolerance);
        }
        if (c.balloonAmount != 0 && c.unknown != kUnknownPrincipal) QCOMPARE(loan.principal, c.principal);
    }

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
    void escapeClosesFromAnyControl() {
        QFETCH(int, kind);
        QFETCH(QString, control);
        LoanTestSession s;
        auto w = MakeWindow(s.context, kind);
        ShowAndActivate(w.get());
        QWidget* target = Control<QWidget>(w.get(), control.toLatin1().constData());
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Escape);
        QVERIFY(!w->isVisible());
        QCOMPARE(w->result(), int(QDialog::Rejected));
    }

    void calculateRule_data() {
        QTest::addColumn<QString>("unknown");
        QTest::addColumn<QString>("principal");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("instalment");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("instalment: all given") << "optInstal" << "1200" << "12" << "" << true;
        QTest::newRow("instalment: no principal") << "optInstal" << "" << "12" << "" << false;
        QTest::newRow("instalment: no count") << "optInstal" << "1200" << "" << "" << false;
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
        ShowAndActivate(&w);
        QVERIFY(!Control<QPushButton>(&w, "cmdCalc")->isEnabled());
        Click(&w, unknown.toLatin1().constData());
        Type(&w, "txtPrincipal", principal.toLatin1().constData());
        Type(&w, "txtNumber", count.toLatin1().constData());
        Type(&w, "txtPayment", instalment.toLatin1().constData());
        QCOMPARE(Control<QPushButton>(&w, "cmdCalc")->isEnabled(), enabled);
    }

    void typedValuesAreRounded_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("stored");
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
        ShowAndActivate(&w);
        Type(&w, box.toLatin1().constData(), typed.toLatin1().constData());
        const LoanCase& loan = s.session.loan;
        const double value = box == "txtPrincipal"  ? loan.principal
                             : box == "txtPayment"  ? loan.instalment
                             : box == "txtInterest" ? loan.annualRate
                                                    : loan.paymentCount;
        QVERIFY2(std::abs(value - stored) < 1e-9, qPrintable(QString::number(value, 'f', 10)));
        QCOMPARE(Text(&w, box.toLatin1().constData()), typed);
    }

    void keyFilterKinds_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("beeps");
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
        ShowAndActivate(&w);
        Type(&w, box.toLatin1().constData(), keys.toLatin1().constData());
        QCOMPARE(Text(&w, box.toLatin1().constData()), text);
        QCOMPARE(s.platform.beeps, beeps);
    }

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
        auto w = MakeWindow(s.context, kind);
        ShowAndActivate(w.get());
        Type(w.get(), "txtPrincipal", "1000");
        Type(w.get(), "txtNumber", "12");
        if (kind == kLeaseLoan) {
            Click(w.get(), "c3dgst");
            Click(w.get(), "c3dmv");
        }
        QWidget* start = Control<QWidget>(w.get(), from.toLatin1().constData());
        start->setFocus();
        QTest::keyClick(start, Qt::Key_Return);
        QTRY_COMPARE(QApplication::focusWidget(), Control<QWidget>(w.get(), to.toLatin1().constData()));
        QVERIFY(w->isVisible());
        QCOMPARE(s.platform.beeps, 0);
    }

    // The solved rate goes into its six-character box in full and is kept to 0.001.
    void solvedRateIsWrittenInFull() {
        LoanTestSession s;
        frmKlcint w(s.context);
        ShowAndActivate(&w);
        Click(&w, "optInterest");
        Type(&w, "txtPrincipal", "1200");
        Type(&w, "txtNumber", "12");
        Type(&w, "txtPayment", "105.5");
        Click(&w, "cmdCalc");
        QVERIFY2(Text(&w, "txtInterest").startsWith(QStringLiteral("10.00175")), qPrintable(Text(&w, "txtInterest")));
        QVERIFY(std::abs(s.session.loan.annualRate - 10.002) < 1e-9);
    }

    void noSolutionShowsZero() {
        LoanTestSession s;
        frmKlcint w(s.context);
        ShowAndActivate(&w);
        Type(&w, "txtPrincipal", "1200");
        Type(&w, "txtNumber", "12");
        Click(&w, "cmdCalc");  // rate 0 has no compound solution
        QCOMPARE(s.platform.LastText(), std::string("No Solution Possible - Check Input Data"));
        QCOMPARE(Text(&w, "txtPayment"), QStringLiteral("0"));
        QCOMPARE(s.session.loan.instalment, 0.0);
        QVERIFY(w.isVisible());
    }

    void otherDetailsAreKeptBetweenVisits() {
        LoanTestSession s;
        frmKlcint w(s.context);
        ShowAndActivate(&w);
        {
            ModalWatcher first(&w, [](QWidget* details) {
                Type(details, "txtaq", "  Sedan ");
                Click(details, "cmdok");
            });
            Click(&w, "cmdod");
            QCOMPARE(first.seen, QStringList{QStringLiteral("frmodet")});
        }
        QCOMPARE(s.session.loan.assetAcquired, std::string("Sedan"));
        QString shownAgain;
        ModalWatcher second(&w, [&shownAgain](QWidget* details) {
            shownAgain = Control<QLineEdit>(details, "txtaq")->text();
            Click(details, "cmdok");
        });
        Click(&w, "cmdod");
        QCOMPARE(shownAgain, QStringLiteral("Sedan"));
    }

    void loadResetsTheCase() {
        LoanTestSession s;
        s.session.loan.assetAcquired = "Truck";
        s.session.loan.clientName = "Old";
        s.session.loan.principal = 5;
        s.session.loan.unknown = kUnknownRate;
        s.session.loan.ruleOf78 = "Y";
        s.session.loan.paymentsPerYear = 4;
        frmKlsint w(s.context);
        const LoanCase& loan = s.session.loan;
        QCOMPARE(loan.loanKind, short(kSimpleLoan));
        QCOMPARE(loan.unknown, short(kUnknownInstalment));
        QCOMPARE(loan.ruleOf78, std::string("N"));
        QCOMPARE(loan.paymentsPerYear, short(12));
        QCOMPARE(loan.principal, 0.0);
        QVERIFY(loan.clientName.empty());
        QVERIFY(loan.assetAcquired.empty());
        QVERIFY(Control<QRadioButton>(&w, "optInstal")->isChecked());
        QVERIFY(Control<QRadioButton>(&w, "optAct")->isChecked());
        QVERIFY(Control<QRadioButton>(&w, "optMth")->isChecked());
        QVERIFY(!Control<QPushButton>(&w, "cmdCalc")->isEnabled());
        QCOMPARE(Control<QLabel>(&w, "lblprtname")->text(), QStringLiteral("Office Laser"));
    }

    void optionsSetTheCase() {
        LoanTestSession s;
        frmKlcint w(s.context);
        ShowAndActivate(&w);
        const struct {
            const char* option;
            short perYear;
        } frequencies[] = {{"optWeekly", 52}, {"optFortnite", 26}, {"optBimth", 24}, {"optQtr", 4},
                           {"optHalfyr", 2},  {"optYear", 1},      {"optday", 365},  {"optMth", 12}};
        for (const auto& f : frequencies) {
            Click(&w, f.option);
            QCOMPARE(s.session.loan.paymentsPerYear, f.perYear);
        }
        Click(&w, "optR78");
        QCOMPARE(s.session.loan.ruleOf78, std::string("Y"));
        Click(&w, "optAct");
        QCOMPARE(s.session.loan.ruleOf78, std::string("N"));
        Type(&w, "txtCname", "J. Citizen");
        QCOMPARE(s.session.loan.clientName, std::string("J. Citizen"));
    }

    // --- Display, Print and File -------------------------------------------------

    void reportDoesNothingWhileCalculateDisabled() {
        LoanTestSession s;
        frmKlcint w(s.context);
        ShowAndActivate(&w);
        ModalWatcher watcher(&w, [](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
        for (const char* button : {"cmdDisplay", "cmdPrint", "cmdtext"}) Click(&w, button);
        QTest::qWait(50);
        QVERIFY(watcher.seen.isEmpty());
        QCOMPARE(s.session.report.reportMode, 0);
        QVERIFY(s.platform.messages.empty());
    }

    void reportStopsWhenThereIsNoSolution() {
        LoanTestSession s;
        frmKlcint w(s.context);
        ShowAndActivate(&w);
        ModalWatcher watcher(&w, [](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
        Type(&w, "txtPrincipal", "1200");
        Type(&w, "txtNumber", "12");
        Click(&w, "cmdDisplay");
        QTest::qWait(50);
        QVERIFY(watcher.seen.isEmpty());
        QCOMPARE(s.platform.LastText(), std::string("No Solution Possible - Check Input Data"));
        QCOMPARE(s.session.loan.noSolution, short(0));
        QCOMPARE(s.platform.busyDepth, 0);
    }

    // Display solves afresh (a residual left by the lease window plays no part) and asks
    // for the report options; a cancelled selection opens no report.
    void reportSolvesThenAsksForOptions() {
        LoanTestSession s;
        frmKlcint w(s.context);
        ShowAndActivate(&w);
        s.session.loan.residual = 5000;
        s.session.loan.advanceCount = 1;
        double instalmentWhenAsked = -1;
        ModalWatcher watcher(&w, [&](QWidget* modal) {
            instalmentWhenAsked = s.session.loan.instalment;
            Click(modal, "cmdCancel");
        });
        Type(&w, "txtPrincipal", "1200");
        Type(&w, "txtInterest", "10");
        Type(&w, "txtNumber", "12");
        Click(&w, "cmdtext");
        QTest::qWait(50);
        QCOMPARE(watcher.seen, QStringList{QStringLiteral("frmklrptsel1")});
        QCOMPARE(instalmentWhenAsked, 105.5);
        QCOMPARE(s.session.loan.residual, 0.0);
        QCOMPARE(s.session.loan.advanceCount, short(0));
        QCOMPARE(s.session.report.reportMode, 1);
        QVERIFY(!s.session.resultsValid);
    }

    void displayOpensTheViewerAfterTheSelection() {
        LoanTestSession s;
        frmKlcint w(s.context);
        ShowAndActivate(&w);
        ModalWatcher watcher(&w, [](QWidget* modal) {
            if (modal->objectName() == QLatin1String("frmklrptsel1")) {
                Click(modal, "O3dannual");
                Click(modal, "cmdok");
            } else {
                static_cast<QDialog*>(modal)->reject();
            }
        });
        Type(&w, "txtPrincipal", "1200");
        Type(&w, "txtInterest", "10");
        Type(&w, "txtNumber", "12");
        Click(&w, "cmdDisplay");
        QTRY_COMPARE(watcher.seen, (QStringList{QStringLiteral("frmklrptsel1"), QStringLiteral("frmDisplay")}));
        QVERIFY(s.session.resultsValid);
        QCOMPARE(s.session.loan.reportByYear, short(1));
        QCOMPARE(s.session.report.reportMode, 1);
        QTRY_VERIFY(QApplication::activeModalWidget() == &w);
        QCOMPARE(s.platform.busyDepth, 0);
    }

    // --- the lease window --------------------------------------------------------

    void leaseLoadState() {
        LoanTestSession s;
        s.session.contractKind = 1;
        s.session.loan.residual = 700;
        s.session.loan.gstOn = true;
        s.session.loan.balloon = "Y";
        s.session.loan.balloonAmount = 10;
        frmKllint w(s.context);
        ShowAndActivate(&w);
        const LoanCase& loan = s.session.loan;
        QCOMPARE(w.windowTitle(), QStringLiteral("KALTOR (Lease/HP Calculator)"));
        QCOMPARE(loan.loanKind, short(kLeaseLoan));
        QCOMPARE(s.session.contractKind, short(2));
        QVERIFY(Control<QRadioButton>(&w, "opthp")->isChecked());
        QVERIFY(Control<QRadioButton>(&w, "optAdvance")->isChecked());
        QCOMPARE(loan.advanceCount, short(1));
        QCOMPARE(loan.residual, 0.0);
        QVERIFY(!loan.gstOn);
        QCOMPARE(loan.balloon, std::string("N"));
        QCOMPARE(loan.balloonAmount, 0.0);
        QCOMPARE(loan.motorVehicle, std::string("N"));
        QCOMPARE(loan.luxuryLimit, 57466.0);
        QCOMPARE(loan.privateUsePercent, 0.0);
        QCOMPARE(loan.gstMethod, short(1));
        QCOMPARE(Text(&w, "txtdep"), QStringLiteral("57466"));
        QCOMPARE(Text(&w, "txtpu"), QStringLiteral("0"));
        QCOMPARE(Text(&w, "txtballoon"), QStringLiteral("0"));
        QVERIFY(Control<QCheckBox>(&w, "c3dgst")->isVisible());
        QVERIFY(!Control<QCheckBox>(&w, "c3dgst")->isChecked());
        QVERIFY(Control<QGroupBox>(&w, "frmArad")->isVisible());
        for (const char* hidden : {"txtballoon", "lblballoon", "txtgst", "lblgst", "c3dmv", "frmgsttype", "txtdep",
                                   "lbldep", "txtpu", "lblpu"})
            QVERIFY2(!Control<QWidget>(&w, hidden)->isVisible(), hidden);
        QCOMPARE(Control<QGroupBox>(&w, "frmPmtper")->title(), QStringLiteral("Payment Frequency"));
    }

    void principalUnknownHidesAndClearsGst() {
        LoanTestSession s;
        frmKllint w(s.context);
        ShowAndActivate(&w);
        auto* gst = Control<QCheckBox>(&w, "c3dgst");
        Click(&w, "c3dgst");
        QVERIFY(s.session.loan.gstOn);
        QVERIFY(Control<QWidget>(&w, "frmgsttype")->isVisible());
        Click(&w, "optPrincipal");
        QVERIFY(!gst->isVisible());
        QVERIFY(!gst->isChecked());
        QVERIFY(!s.session.loan.gstOn);
        QVERIFY(!Control<QWidget>(&w, "txtgst")->isVisible());
        Click(&w, "optResidual");
        QVERIFY(gst->isVisible());
        QVERIFY(!gst->isChecked());
        QCOMPARE(s.session.loan.unknown, short(kUnknownResidual));
    }

    void balloonHidesArrearsAdvance() {
        LoanTestSession s;
        frmKllint w(s.context);
        ShowAndActivate(&w);
        Click(&w, "c3dballoon");
        QVERIFY(!Control<QWidget>(&w, "frmArad")->isVisible());
        QVERIFY(Control<QWidget>(&w, "txtballoon")->isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), Control<QWidget>(&w, "txtballoon"));
        QCOMPARE(s.session.loan.balloon, std::string("Y"));
        Type(&w, "txtballoon", "2000.555");
        QCOMPARE(s.session.loan.balloonAmount, 2000.555);  // kept as typed
        Type(&w, "txtballoon", "-");                       // not a number: the amount stays
        QCOMPARE(s.session.loan.balloonAmount, 2000.555);
        Click(&w, "c3dballoon");
        QVERIFY(Control<QWidget>(&w, "frmArad")->isVisible());
        QVERIFY(!Control<QWidget>(&w, "txtballoon")->isVisible());
        QCOMPARE(Text(&w, "txtballoon"), QStringLiteral("0"));
        QCOMPARE(s.session.loan.balloonAmount, 0.0);
        QCOMPARE(s.session.loan.balloon, std::string("N"));
        QCOMPARE(s.session.loan.advanceCount, short(1));
    }

    void enterInBalloonAndGstBoxesBeeps_data() {
        QTest::addColumn<QString>("tick");
        QTest::addColumn<QString>("box");
        QTest::newRow("balloon amount") << "c3dballoon" << "txtballoon";
        QTest::newRow("GST-free amount") << "c3dgst" << "txtgst";
    }
    void enterInBalloonAndGstBoxesBeeps() {
        QFETCH(QString, tick);
        QFETCH(QString, box);
        LoanTestSession s;
        frmKllint w(s.context);
        ShowAndActivate(&w);
        Type(&w, "txtPrincipal", "1000");
        Click(&w, tick.toLatin1().constData());
        ModalWatcher watcher(&w, [](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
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
        ShowAndActivate(&w);
        Type(&w, "txtPrincipal", "1000");
        Click(&w, "c3dgst");
        Type(&w, "txtgst", gstFree.toLatin1().constData());
        Control<QWidget>(&w, "txtPayment")->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), Control<QWidget>(&w, "txtPayment"));
        QCOMPARE(s.session.loan.gstFreeAmount, stored);
        if (!warned) {
            QVERIFY(s.platform.messages.empty());
            return;
        }
        QCOMPARE(s.platform.messages.size(), std::size_t(1));
        const auto& m = s.platform.messages.front();
        QCOMPARE(m.title, std::string("KALTOR"));
        QVERIFY(m.kind == MessageKind::Warning);
        QCOMPARE(m.text, std::string(kGstFreeWarning));
    }

    void untickingGstClearsMotorVehicle() {
        LoanTestSession s;
        frmKllint w(s.context);
        ShowAndActivate(&w);
        Click(&w, "c3dgst");
        QVERIFY(Control<QWidget>(&w, "c3dmv")->isVisible());
        Click(&w, "c3dmv");
        QCOMPARE(s.session.loan.motorVehicle, std::string("Y"));
        QVERIFY(Control<QWidget>(&w, "txtdep")->isVisible());
        Type(&w, "txtpu", "25");
        QCOMPARE(s.session.loan.privateUsePercent, 25.0);
        Click(&w, "c3dgst");
        QCOMPARE(s.session.loan.motorVehicle, std::string("N"));
        QVERIFY(!s.session.loan.gstOn);
        QVERIFY(!Control<QCheckBox>(&w, "c3dmv")->isChecked());
        for (const char* hidden : {"c3dmv", "txtdep", "txtpu", "lbldep", "lblpu", "txtgst", "frmgsttype"})
            QVERIFY2(!Control<QWidget>(&w, hidden)->isVisible(), hidden);
    }

    void leaseChoicesSetTheCase() {
        LoanTestSession s;
        frmKllint w(s.context);
        ShowAndActivate(&w);
        Click(&w, "optlease");
        QCOMPARE(s.session.contractKind, short(1));
        Click(&w, "optArrears");
        QCOMPARE(s.session.loan.advanceCount, short(0));
        Click(&w, "c3dgst");
        Click(&w, "optgst3");
        QCOMPARE(s.session.loan.gstMethod, short(3));
        Click(&w, "optgst2");
        QCOMPARE(s.session.loan.gstMethod, short(2));
        Type(&w, "txtResidual", "99.999");
        QCOMPARE(s.session.loan.residual, 100.0);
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
        const LoanTestCase* c = nullptr;
        for (const LoanTestCase& each : kLoanTestCases)
            if (name == QLatin1String(each.name)) c = &each;
        QVERIFY(c);
        LoanTestSession s;
        frmKllint w(s.context);
        ShowAndActivate(&w);
        if (c->balloonAmount != 0) {
            Click(&w, "c3dballoon");
            TypeAmount(&w, "txtballoon", c->balloonAmount);
        }
        TypeAmount(&w, "txtPrincipal", c->principal);
        TypeAmount(&w, "txtInterest", c->annualRate);
        TypeAmount(&w, "txtNumber", c->paymentCount);
        TypeAmount(&w, "txtResidual", c->residual);
        Click(&w, "cmdCalc");
        QCOMPARE(Control<QLabel>(&w, "lbltotint")->text(), total);
    }

    void closingClearsLeaseSettings_data() {
        QTest::addColumn<int>("how");
        QTest::newRow("Cancel button") << 0;
        QTest::newRow("Escape") << 1;
        QTest::newRow("window closed") << 2;
    }
    void closingClearsLeaseSettings() {
        QFETCH(int, how);
        LoanTestSession s;
        frmKllint w(s.context);
        ShowAndActivate(&w);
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
        const LoanCase& loan = s.session.loan;
        QVERIFY(!loan.gstOn);
        QCOMPARE(loan.balloon, std::string("N"));
        QCOMPARE(loan.balloonAmount, 0.0);
        QCOMPARE(loan.motorVehicle, std::string("N"));
        QCOMPARE(loan.residual, 50.0);  // the residual stays with the case
    }
};

QTEST_MAIN(LoanWindowsTest)
#include "test_loanwindows.moc"

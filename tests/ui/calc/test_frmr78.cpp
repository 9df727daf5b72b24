// The Rule of 78 window driven by its controls.
#include <QCheckBox>
#include <QPushButton>
#include <QtTest>

#include "calc/frmr78.h"
#include "calctestkit.h"
#include "loans/ruleof78.h"
#include "testmain.h"

using namespace kaltor;

class TestFrmr78 : public QObject {
    Q_OBJECT

private slots:
    // Loading puts the case back to its defaults. The count of 7 set beforehand comes back as 48,
    // both in the box and in the case, and the by-year report is ticked.
    void loadShowsTheDefaults() {
        CalcTestSession s;
        // A count other than the default, so the checks below show that loading overwrote it.
        s.context.cases.Get<RuleOf78Case>().paymentCount = 7;
        frmr78 w(s.context);
        QVERIFY(ShowAndActivate(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("Rule of 78 Interest Apportionment"));
        QCOMPARE(Text(&w, "txtdate"), QString());
        QCOMPARE(Text(&w, "txtpyr"), QStringLiteral("12"));
        QCOMPARE(Text(&w, "txtpyr1"), QStringLiteral("12"));
        QCOMPARE(Text(&w, "txtcharges"), QStringLiteral("0"));
        QCOMPARE(Text(&w, "txtpmts"), QStringLiteral("48"));
        QVERIFY(Control<QCheckBox>(&w, "c3dyear")->isChecked());
        QCOMPARE(Text(&w, "lblprtname"), QStringLiteral("Office Laser"));
        QCOMPARE(s.context.cases.Get<RuleOf78Case>().paymentCount, short(48));
        QVERIFY(s.context.cases.Get<RuleOf78Case>().reportByYear);
        QCOMPARE(Control<QPushButton>(&w, "cmdcancel")->text(), QStringLiteral("&Exit"));
        // The caption that leads to the loan details, one blank between its words.
        QStringList details;
        // The caption is found through its buddy instead of by name, and exactly one label must
        // point at txtdetails.
        for (QLabel* label : w.findChildren<QLabel*>())
            if (label->buddy() == Control<QWidget>(&w, "txtdetails")) details << label->text();
        QCOMPARE(details, QStringList{QStringLiteral("Loan De&tails")});
    }

    // Each row is one refusal: the date, payments a year, payments in year one and the count
    // typed, then the warning expected and the box that must take the focus.
    void refusalsBeforeTheReport_data() {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("perYear");
        QTest::addColumn<QString>("firstYear");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("no date") << "" << "12" << "12" << "48" << "Invalid Date" << "txtdate";
        QTest::newRow("no payments a year") << "1/8/24" << "0" << "0" << "48" << "Invalid Payments per year"
                                            << "txtpyr";
        QTest::newRow("none in year one") << "1/8/24" << "12" << "0" << "48" << "Invalid Payments in year one"
                                          << "txtpyr1";
        // Four payments a year allow at most four in the first year, so five is refused.
        QTest::newRow("year one longer than a year")
            << "1/8/24" << "4" << "5" << "48" << "Invalid Payments in year one" << "txtpyr1";
        QTest::newRow("no payments") << "1/8/24" << "12" << "12" << "0" << "Invalid Number of payments" << "txtpmts";
        QTest::newRow("negative payments") << "1/8/24" << "12" << "12" << "-4" << "Invalid Number of payments"
                                           << "txtpmts";
    }
    // The checks come before any report: one warning with one beep, focus on the box at fault, no
    // modal opened, and the busy indicator back at zero depth.
    void refusalsBeforeTheReport() {
        QFETCH(QString, date);
        QFETCH(QString, perYear);
        QFETCH(QString, firstYear);
        QFETCH(QString, count);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        CalcTestSession s;
        frmr78 w(s.context);
        QVERIFY(ShowAndActivate(&w));
        if (!date.isEmpty()) Type(&w, "txtdate", date);
        Type(&w, "txtpyr", perYear);
        Type(&w, "txtpyr1", firstYear);
        Type(&w, "txtpmts", count);
        // Clearing drops the messages and beeps from typing, so the counts below are the Display
        // click's alone.
        s.platform.Clear();
        // Any modal that does open is closed at once so the test cannot hang, and its class is
        // recorded in hand.classes.
        ModalWatcher hand(&w, [](QWidget* modal) { modal->close(); });
        Click(&w, "cmddisplay");
        QCOMPARE(s.Warning(), "KALTOR Message|" + message);
        QCOMPARE(s.platform.beeps, 1);
        // QTRY waits, since the focus may move only after the warning is dismissed.
        QTRY_COMPARE(FocusName(), focus);
        QVERIFY(hand.classes.isEmpty());  // no report window
        QCOMPARE(s.platform.busyDepth, 0);
    }

    // The date is checked when Return leaves its box, not only on Display.
    void leavingTheDateBox() {
        CalcTestSession s;
        frmr78 w(s.context);
        QVERIFY(ShowAndActivate(&w));
        Type(&w, "txtdate", "31/02/2024");
        QTest::keyClick(Control<QLineEdit>(&w, "txtdate"), Qt::Key_Return);
        QCOMPARE(s.Warning(), QStringLiteral("KALTOR Message|Invalid Date"));
        QTRY_COMPARE(FocusName(), QStringLiteral("txtdate"));

        s.platform.Clear();
        // Six digits are read as day, month and two-digit year, so 010824 becomes 01/08/2024. It
        // is shown in the long form and stored in the case, and the focus moves on to payments a
        // year.
        Type(&w, "txtdate", "010824");
        QTest::keyClick(Control<QLineEdit>(&w, "txtdate"), Qt::Key_Return);
        QVERIFY(s.platform.messages.empty());
        QCOMPARE(Text(&w, "txtdate"), QStringLiteral("01/08/2024"));
        QCOMPARE(s.context.cases.Get<RuleOf78Case>().firstPaymentDate, std::string("01/08/2024"));
        QCOMPARE(FocusName(), QStringLiteral("txtpyr"));
    }

    // A box whose text is not a number leaves the case at its last good value. After a lone minus
    // sign, 780 and 13 remain, and an empty year-one box keeps the default 12, while the text
    // stays as typed.
    void boxesWithoutANumberKeepTheirValue() {
        CalcTestSession s;
        frmr78 w(s.context);
        QVERIFY(ShowAndActivate(&w));
        Type(&w, "txtcharges", "780");
        Type(&w, "txtcharges", "-");
        Type(&w, "txtpmts", "13");
        Type(&w, "txtpmts", "-");
        Type(&w, "txtpyr1", "");
        const RuleOf78Case& rule = s.context.cases.Get<RuleOf78Case>();
        QCOMPARE(rule.totalCharges, 780.0);
        QCOMPARE(rule.paymentCount, short(13));
        QCOMPARE(rule.paymentsInYear1, short(12));
        QCOMPARE(Text(&w, "txtpmts"), QStringLiteral("-"));
    }

    // From the name box, Return moves the focus through the boxes in this order and stops on
    // Display.
    void enterChainEndsAtDisplay() {
        CalcTestSession s;
        frmr78 w(s.context);
        QVERIFY(ShowAndActivate(&w));
        Type(&w, "txtdate", "1/8/24");
        Control<QLineEdit>(&w, "txtname")->setFocus();
        // With a date typed, leaving the date box on Return raises no warning to break the chain.
        const char* chain[] = {"txtdetails", "txtnotes", "txtdate", "txtpyr", "txtpyr1", "txtcharges", "txtpmts",
                               "cmddisplay"};
        for (const char* next : chain) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(FocusName(), QString::fromLatin1(next));
        }
    }

    // The chain ends on Display, and Enter there presses it.
    void enterOnDisplayShowsTheReport() {
        CalcTestSession s;
        frmr78 w(s.context);
        QVERIFY(ShowAndActivate(&w));
        Type(&w, "txtdate", "1/8/24");
        Control<QLineEdit>(&w, "txtpmts")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(FocusName(), QStringLiteral("cmddisplay"));
        // visit records the class of the modal that opens, which is expected to be frmDisplay.
        DisplayVisit visit;
        ModalWatcher hand(&w, [&visit](QWidget* modal) {
            visit.seen = modal->metaObject()->className();
            modal->close();
        });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(visit.seen, QStringLiteral("kaltor::frmDisplay"));
        QVERIFY2(s.platform.messages.empty(), s.platform.LastText().c_str());
    }

    // AccessKeyClashes returns every access key shared by two controls, and none are expected.
    void accessKeysAreTheirOwn() {
        CalcTestSession s;
        frmr78 w(s.context);
        QCOMPARE(AccessKeyClashes(&w), QStringList());
    }

    // One row for each of several boxes, the check box and both buttons, so Escape closes the
    // window from each of them.
    void escapeCloses_data() {
        QTest::addColumn<QString>("control");
        for (const char* name : {"txtname", "txtdate", "txtpmts", "c3dyear", "cmddisplay", "cmdcancel"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void escapeCloses() {
        QFETCH(QString, control);
        CalcTestSession s;
        frmr78 w(s.context);
        QVERIFY(ShowAndActivate(&w));
        QWidget* target = Control<QWidget>(&w, control.toLatin1().constData());
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
        QVERIFY(s.platform.messages.empty());
    }

    void displayShowsTheReportByPayment() {
        CalcTestSession s;
        frmr78 w(s.context);
        QVERIFY(ShowAndActivate(&w));
        Type(&w, "txtname", "Jane Citizen");
        Type(&w, "txtdate", "1/8/24");
        Type(&w, "txtpyr1", "5");
        Type(&w, "txtcharges", "1200");
        Control<QCheckBox>(&w, "c3dyear")->setChecked(false);
        const DisplayVisit visit = ClickDisplay(&w);
        QCOMPARE(visit.seen, QStringLiteral("kaltor::frmDisplay"));
        QCOMPARE(visit.topLine, 1);
        QVERIFY2(s.platform.messages.empty(), s.platform.LastText().c_str());
        QCOMPARE(s.session.report.reportMode, kRuleOf78ReportMode);
        const RuleOf78Case& rule = s.context.cases.Get<RuleOf78Case>();
        QCOMPARE(rule.clientName, std::string("Jane Citizen"));
        QCOMPARE(rule.firstPaymentDate, std::string("01/08/2024"));
        QCOMPARE(rule.paymentsInYear1, short(5));
        QCOMPARE(rule.totalCharges, 1200.0);
        QVERIFY(!rule.reportByYear);
        // The busy indicator is released after a report as well as after a refusal.
        QCOMPARE(s.platform.busyDepth, 0);
    }
};

KALTOR_TEST_MAIN(TestFrmr78)
#include "test_frmr78.moc"

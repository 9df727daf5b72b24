// The days between dates window: the counts of its examples, the dates rewritten as
// they are left, the refusals and the keys.
#include <QGroupBox>
#include <QPushButton>
#include <QtTest>

#include "../calc/calctestkit.h"
#include "general/frmdydte.h"
#include "testmain.h"

using namespace kaltor;

class TestFrmdydte : public QObject {
    Q_OBJECT

private slots:
    void loadShowsTheWindow() {
        CalcTestSession s;
        frmdydte w(s.context);
        QVERIFY(ShowAndActivate(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("Calculate Days Between any two Dates"));
        QCOMPARE(Text(&w, "lblhead"), QStringLiteral("This Routine enables the calculation of the inclusive number "
                                                     "of days between any two given dates."));
        QCOMPARE(Text(&w, "lblFirstd"), QStringLiteral("&First Date:"));
        QCOMPARE(Text(&w, "lblsecond"), QStringLiteral("&Second Date:"));
        QCOMPARE(Control<QGroupBox>(&w, "Frame3D2")->title(), QStringLiteral("Inclusive Days"));
        QCOMPARE(Control<QGroupBox>(&w, "Frame3D3")->title(), QStringLiteral("Years and Days"));
        QCOMPARE(Control<QPushButton>(&w, "cmdCalc")->text(), QStringLiteral("Ca&lculate"));
        QCOMPARE(Control<QPushButton>(&w, "cmdCancel")->text(), QStringLiteral("&Cancel"));
        for (const char* box : {"txtfirstd", "txtsecondd"}) {
            QVERIFY(Text(&w, box).isEmpty());
            QCOMPARE(Control<QLineEdit>(&w, box)->maxLength(), 12);
        }
        for (const char* result : {"lblanswer", "lblyrs", "lbldays"}) QVERIFY(Text(&w, result).isEmpty());
    }

    void counts_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("days");
        QTest::addColumn<QString>("years");
        QTest::addColumn<QString>("remaining");
        // Both ends are counted, so 1 January to 31 December 2000 gives 366 days: 366 / 365.25 is
        // 1 year with 0.75 of a day over, and the remainder caption truncates that to 0.
        QTest::newRow("a leap year") << "01/01/2000" << "31/12/2000" << "366" << "1" << "0";
        // A six-digit date and a short slashed date are read as the same day; counting both ends
        // makes that 1 day, and 1 / 365.25 is 0 years with 1 day remaining.
        QTest::newRow("one day") << "150324" << "15/3/24" << "1" << "0" << "1";
        // 3652 / 365.25 = 9.9986; 3652 - 9 x 365.25 = 364.75.
        QTest::newRow("ten years less a quarter day") << "01/07/2000" << "30/06/2010" << "3652" << "9" << "364";
        // -8 / 365.25 is just below 0: -1 year and -8 + 365.25 days.
        QTest::newRow("the second date first") << "10/01/2000" << "01/01/2000" << "-8" << "-1" << "357";
    }

    // Types both dates and presses Calculate. No message box may appear, and LastText is handed to
    // QVERIFY2 so that a failure prints whatever message did show.
    void counts() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, days);
        QFETCH(QString, years);
        QFETCH(QString, remaining);
        CalcTestSession s;
        frmdydte w(s.context);
        QVERIFY(ShowAndActivate(&w));
        Type(&w, "txtfirstd", first);
        Type(&w, "txtsecondd", second);
        Click(&w, "cmdCalc");
        QVERIFY2(s.platform.messages.empty(), s.platform.LastText().c_str());
        QCOMPARE(Text(&w, "lblanswer"), days);
        QCOMPARE(Text(&w, "lblyrs"), years);
        QCOMPARE(Text(&w, "lbldays"), remaining);
    }

    // Return in a date box moves focus on and rewrites a digit-only date in slashed form with a
    // four-digit year. 300299 is left as typed and raises no warning here, because 30 February is
    // not a date.
    void datesAreRewrittenAsTheyAreLeft() {
        CalcTestSession s;
        frmdydte w(s.context);
        QVERIFY(ShowAndActivate(&w));
        // keyClick goes to whichever widget has focus, so this is what makes the Return below land
        // in txtfirstd.
        Control<QLineEdit>(&w, "txtfirstd")->setFocus();
        Type(&w, "txtfirstd", "010700");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(FocusName(), QStringLiteral("txtsecondd"));
        QCOMPARE(Text(&w, "txtfirstd"), QStringLiteral("01/07/2000"));
        // Not a date: left as typed until Calculate names it.
        Type(&w, "txtsecondd", "300299");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(FocusName(), QStringLiteral("cmdCalc"));
        QCOMPARE(Text(&w, "txtsecondd"), QStringLiteral("300299"));
        QVERIFY(s.platform.messages.empty());
    }

    // Each row spoils the dates of an earlier good calculation; focus names the box the warning
    // should send the user back to. 29/02/2001 is refused because 2001 has no 29 February.
    void refusals_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("focus");
        QTest::newRow("no first date") << "" << "01/01/2000" << "txtfirstd";
        QTest::newRow("first not a date") << "29/02/2001" << "01/01/2000" << "txtfirstd";
        QTest::newRow("no second date") << "01/01/2000" << "" << "txtsecondd";
    }

    void refusals() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, focus);
        CalcTestSession s;
        frmdydte w(s.context);
        QVERIFY(ShowAndActivate(&w));
        // A good calculation comes first and sets lblanswer to 366, so the last check can show
        // that a refusal keeps the earlier results rather than clearing them.
        Type(&w, "txtfirstd", "01/01/2000");
        Type(&w, "txtsecondd", "31/12/2000");
        Click(&w, "cmdCalc");
        Type(&w, "txtfirstd", first);
        Type(&w, "txtsecondd", second);
        Click(&w, "cmdCalc");
        QCOMPARE(s.Warning(), QStringLiteral("KALTOR Message|Invalid Date"));
        QCOMPARE(FocusName(), focus);
        QCOMPARE(Text(&w, "lblanswer"), QStringLiteral("366"));  // the earlier results stay
    }

    // A letter typed into a date box is dropped and at least one beep is recorded: "1a/2" leaves
    // "1/2". Escape then hides the window.
    void datesTakeDateKeysAndEscapeCloses() {
        CalcTestSession s;
        frmdydte w(s.context);
        QVERIFY(ShowAndActivate(&w));
        Type(&w, "txtfirstd", "1a/2");
        QCOMPARE(Text(&w, "txtfirstd"), QStringLiteral("1/2"));
        QVERIFY(s.platform.beeps > 0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!w.isVisible());
    }
};

KALTOR_TEST_MAIN(TestFrmdydte)
#include "test_frmdydte.moc"

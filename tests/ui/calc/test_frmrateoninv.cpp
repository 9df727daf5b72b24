// The effective annual interest rate window.
#include <QPushButton>
#include <QtTest>

#include "calc/frmrateoninv.h"
#include "calctestkit.h"
#include "testmain.h"

using namespace kaltor;

class TestFrmrateoninv : public QObject {
    Q_OBJECT

private slots:
    // Cost and value start at 0, the acquisition date is empty and the current date is already
    // filled in.
    void loadShowsTheDefaults() {
        CalcTestSession s;
        frmrateoninv w(s.context);
        QVERIFY(ShowAndActivate(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("Effective Annual Interest Rate"));
        QCOMPARE(Text(&w, "txtcost"), QStringLiteral("0"));
        QCOMPARE(Text(&w, "txtsale"), QStringLiteral("0"));
        QCOMPARE(Text(&w, "txtfirstd"), QString());
        QCOMPARE(Text(&w, "txtsecondd"), QStringLiteral("01/07/2024"));
    }

    // Each row gives the cost, value and two dates typed, then the age in years and the rate
    // expected.
    void calculate_data() {
        QTest::addColumn<QString>("cost");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("age");
        QTest::addColumn<QString>("rate");
        // Doubling over ten years compounds at 2^(1/10) − 1 ≈ 0.0718, shown as 7.18%, with the age
        // showing 10.
        QTest::newRow("doubled in ten years") << "100000" << "200000" << "01/07/2000" << "30/06/2010" << "10"
                                              << "7.18%";
        // Six-digit dates are read as day, month and two-digit year and give the same result as
        // the long form.
        QTest::newRow("dates typed as digits") << "100000" << "200000" << "010700" << "300610" << "10" << "7.18%";
        // Halving over ten years gives 0.5^(1/10) − 1 ≈ −0.0670, so a loss shows as a negative
        // rate.
        QTest::newRow("a loss") << "100000" << "50000" << "01/07/2000" << "30/06/2010" << "10" << "-6.70%";
    }
    // A good calculation raises no message and fills the age and rate labels.
    void calculate() {
        QFETCH(QString, cost);
        QFETCH(QString, value);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, age);
        QFETCH(QString, rate);
        CalcTestSession s;
        frmrateoninv w(s.context);
        QVERIFY(ShowAndActivate(&w));
        Type(&w, "txtcost", cost);
        Type(&w, "txtsale", value);
        Type(&w, "txtfirstd", first);
        Type(&w, "txtsecondd", second);
        Click(&w, "cmdCalc");
        QVERIFY2(s.platform.messages.empty(), s.platform.LastText().c_str());
        QCOMPARE(Text(&w, "lblagec"), age);
        QCOMPARE(Text(&w, "lblerc"), rate);
        // A date typed as six digits is rewritten in its ten-character long form.
        QCOMPARE(Text(&w, "txtsecondd").size(), 10);  // left in the long form
    }

    // Each row is one refusal: the four inputs typed, then the warning and the box that must hold
    // the focus after it.
    void refusals_data() {
        QTest::addColumn<QString>("cost");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // A zero or empty cost is refused, and the focus goes to the acquisition date box.
        QTest::newRow("no cost") << "0" << "200" << "01/07/2000" << "30/06/2010" << "Invalid Cost Amount"
                                 << "txtfirstd";
        QTest::newRow("empty cost") << "" << "200" << "01/07/2000" << "30/06/2010" << "Invalid Cost Amount"
                                    << "txtfirstd";
        // A value that is a number but not above 0 gets a different message from one that is not a
        // number at all.
        QTest::newRow("value of nothing") << "100" << "0" << "01/07/2000" << "30/06/2010"
                                          << "Current Value must be greater than 0" << "txtsale";
        QTest::newRow("negative value") << "100" << "-5" << "01/07/2000" << "30/06/2010"
                                        << "Current Value must be greater than 0" << "txtsale";
        QTest::newRow("value not a number") << "100" << "-" << "01/07/2000" << "30/06/2010"
                                            << "Invalid Current Value" << "txtsale";
        QTest::newRow("empty value") << "100" << "" << "01/07/2000" << "30/06/2010" << "Invalid Current Value"
                                     << "txtsale";
        QTest::newRow("bad acquisition date") << "100" << "200" << "31/02/2000" << "30/06/2010" << "Invalid Date"
                                              << "txtfirstd";
        // A bare year is not read as a date.
        QTest::newRow("bad current date") << "100" << "200" << "01/07/2000" << "2010" << "Invalid Date"
                                          << "txtsecondd";
        // The current date must fall after the acquisition date, and equal dates get a message of
        // their own.
        QTest::newRow("current before acquisition") << "100" << "200" << "01/07/2010" << "30/06/2010"
                                                    << "Second Date before First Date" << "txtfirstd";
        QTest::newRow("same dates") << "100" << "200" << "30/06/2010" << "30/06/2010"
                                    << "Second Date same as First Date" << "txtfirstd";
        // One unit growing to 999999999999999 in a single day is refused with the too-large
        // message, not shown as a rate.
        QTest::newRow("rate beyond numbers") << "1" << "999999999999999" << "01/07/2010" << "02/07/2010"
                                             << "Effective Rate too large to calculate" << "txtsale";
    }
    // Each refusal follows a good result. After one warning and one beep, with the focus on the
    // named box, the labels must still read 10 and 7.18%.
    void refusals() {
        QFETCH(QString, cost);
        QFETCH(QString, value);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        CalcTestSession s;
        frmrateoninv w(s.context);
        QVERIFY(ShowAndActivate(&w));
        // A good result first: a refusal leaves it shown.
        Type(&w, "txtcost", "100000");
        Type(&w, "txtsale", "200000");
        Type(&w, "txtfirstd", "01/07/2000");
        Type(&w, "txtsecondd", "30/06/2010");
        Click(&w, "cmdCalc");
        Type(&w, "txtcost", cost);
        Type(&w, "txtsale", value);
        Type(&w, "txtfirstd", first);
        Type(&w, "txtsecondd", second);
        // Clearing drops the first calculation's messages and beeps, so only the refused press is
        // counted.
        s.platform.Clear();
        Click(&w, "cmdCalc");
        QCOMPARE(s.Warning(), "KALTOR Message|" + message);
        QCOMPARE(s.platform.beeps, 1);
        QCOMPARE(FocusName(), focus);
        QCOMPARE(Text(&w, "lblagec"), QStringLiteral("10"));
        QCOMPARE(Text(&w, "lblerc"), QStringLiteral("7.18%"));
    }

    // Calculate ends the Enter chain, and Enter on it presses it.
    void enterOnCalculateCalculates() {
        // Return on the current date box moves the focus to Calculate, and Return there calculates
        // from the six-digit dates.
        CalcTestSession s;
        frmrateoninv w(s.context);
        QVERIFY(ShowAndActivate(&w));
        Type(&w, "txtcost", "100000");
        Type(&w, "txtsale", "200000");
        Type(&w, "txtfirstd", "010700");
        Type(&w, "txtsecondd", "300610");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(FocusName(), QStringLiteral("cmdCalc"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY2(s.platform.messages.empty(), s.platform.LastText().c_str());
        QCOMPARE(Text(&w, "lblagec"), QStringLiteral("10"));
        QCOMPARE(Text(&w, "lblerc"), QStringLiteral("7.18%"));
        // A refusal pressed by Enter shows its box as a click does.
        Type(&w, "txtsale", "");
        Control<QPushButton>(&w, "cmdCalc")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(s.Warning(), QStringLiteral("KALTOR Message|Invalid Current Value"));
        QCOMPARE(FocusName(), QStringLiteral("txtsale"));
    }

    void accessKeysAreTheirOwn() {
        CalcTestSession s;
        frmrateoninv w(s.context);
        QCOMPARE(AccessKeyClashes(&w), QStringList());
    }

    // Return walks from the cost box through the dates to Calculate, and Escape there closes the
    // window with no message.
    void enterChainAndEscape() {
        CalcTestSession s;
        frmrateoninv w(s.context);
        QVERIFY(ShowAndActivate(&w));
        Control<QLineEdit>(&w, "txtcost")->setFocus();
        for (const char* next : {"txtsale", "txtfirstd", "txtsecondd", "cmdCalc"}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(FocusName(), QString::fromLatin1(next));
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!w.isVisible());
        QVERIFY(s.platform.messages.empty());
    }
};

KALTOR_TEST_MAIN(TestFrmrateoninv)
#include "test_frmrateoninv.moc"

// The sinking fund window: recalculation at every change, its warnings and its report figures.
#include <QGroupBox>
#include <QPushButton>
#include <QtTest>

#include <sstream>

#include "calc/frmsink.h"
#include "calctestkit.h"
#include "calculators/casefile.h"
#include "loans/sinkingfund.h"
#include "testmain.h"

using namespace kaltor;

namespace {

// Group box titles hold the captions that name each result.
QString Caption(QWidget* window, const char* frame) { return Control<QGroupBox>(window, frame)->title(); }

// The ten-thousand, six per cent, five-year case, paid yearly.
void TypeYearlyCase(QWidget* w) {
    // With these inputs, the yearly payment is 10000 × 0.06 / (1.06^5 − 1) ≈ 1773.96 and the
    // present value is 10000 / 1.06^5 ≈ 7472.58.
    Type(w, "txtamt", "10000");
    Type(w, "txtint", "6");
    Type(w, "txtterm", "5");
    Choose(w, "lstpmt", "Yearly");
}

}  // namespace

class TestFrmsink : public QObject {
    Q_OBJECT

private slots:
    // A five-year term paid monthly counts 60 payments, in the box and in the case. This window
    // has no Display button and raises nothing on load.
    void loadShowsTheDefaults() {
        CalcTestSession s;
        frmsink w(s.context);
        QVERIFY(ShowAndActivate(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("Sinking Fund + Present Value"));
        QCOMPARE(Text(&w, "txtamt"), QStringLiteral("0"));
        QCOMPARE(Text(&w, "txtint"), QStringLiteral("0"));
        QCOMPARE(Text(&w, "txtterm"), QStringLiteral("5"));
        QCOMPARE(Text(&w, "txttot"), QStringLiteral("60"));
        QCOMPARE(Control<QListWidget>(&w, "lstpmt")->currentItem()->text(), QStringLiteral("Monthly"));
        // Eight payment frequencies are offered.
        QCOMPARE(Control<QListWidget>(&w, "lstpmt")->count(), 8);
        QCOMPARE(Text(&w, "lblresult2"), QStringLiteral("0"));
        QCOMPARE(s.context.cases.Get<SinkingFundCase>().paymentsCounted, 60);
        QVERIFY(!w.findChild<QPushButton*>(QStringLiteral("cmddisplay")));
        QVERIFY(s.platform.messages.empty());
    }

    // Results are recalculated on every change, with no button to press.
    void resultsFollowEveryChange() {
        CalcTestSession s;
        frmsink w(s.context);
        QVERIFY(ShowAndActivate(&w));
        TypeYearlyCase(&w);
        // Choosing Yearly recounts the payments to 5.
        QCOMPARE(Text(&w, "txttot"), QStringLiteral("5"));
        QCOMPARE(Text(&w, "lblresult"), ToQt(SinkingFundMoney(1773.96)));
        QCOMPARE(Text(&w, "lblresult1"), ToQt(SinkingFundMoney(10000)));
        QCOMPARE(Text(&w, "lblresult2"), ToQt(SinkingFundMoney(7472.58)));
        QCOMPARE(Caption(&w, "f3dresult"), QStringLiteral("Payment to be made Yearly"));
        QCOMPARE(Caption(&w, "f3dresult1"), QStringLiteral("Total after 5 Payments"));
        QCOMPARE(Caption(&w, "f3dresult2"), QStringLiteral("Present Value"));

        // Three payments of 1773.96 grown at 6% come to 1773.96 × (1.06^3 − 1) / 0.06 ≈ 5647.58.
        Type(&w, "txttot", "3");
        QCOMPARE(Text(&w, "lblresult1"), ToQt(SinkingFundMoney(5647.58)));
        QCOMPARE(Caption(&w, "f3dresult1"), QStringLiteral("Total after 3 Payments"));

        // A new term counts all its payments again.
        Type(&w, "txtterm", "6");
        QCOMPARE(Text(&w, "txttot"), QStringLiteral("6"));
        // Six years paid quarterly counts 24 payments.
        Choose(&w, "lstpmt", "Quarterly");
        QCOMPARE(Text(&w, "txttot"), QStringLiteral("24"));
        QCOMPARE(Caption(&w, "f3dresult"), QStringLiteral("Payment to be made Quarterly"));

        // At zero interest, the payment is the amount split evenly, 10000 / 24, and the present
        // value is the amount itself.
        Type(&w, "txtint", "0");
        QCOMPARE(Text(&w, "lblresult"), ToQt(SinkingFundMoney(10000.0 / 24)));
        QCOMPARE(Text(&w, "lblresult2"), ToQt(SinkingFundMoney(10000)));
        QVERIFY2(s.platform.messages.empty(), s.platform.LastText().c_str());
    }

    // Counting more payments than the term holds warns and keeps the focus in that box.
    void moreCountedPaymentsThanTheTermHolds() {
        CalcTestSession s;
        frmsink w(s.context);
        QVERIFY(ShowAndActivate(&w));
        TypeYearlyCase(&w);
        Type(&w, "txttot", "6");
        QCOMPARE(s.Warning(), QStringLiteral("KALTOR Message|Must be less than or equal to total number of 5 payments"));
        QCOMPARE(FocusName(), QStringLiteral("txttot"));
        // The figures are still shown, and every recalculation warns again until k is lowered.
        QCOMPARE(Caption(&w, "f3dresult1"), QStringLiteral("Total after 6 Payments"));
        QVERIFY(!Text(&w, "lblresult1").trimmed().isEmpty());
        s.platform.Clear();
        Type(&w, "txtamt", "20000");
        // Typing 20000 is five keystrokes. Each one recalculates with 6 counted against 5, so five
        // warnings.
        QCOMPARE(s.platform.messages.size(), std::size_t(5));  // one a keystroke
        s.platform.Clear();
        Type(&w, "txttot", "4");
        QVERIFY(s.platform.messages.empty());
    }

    // The rate is checked on leaving its box. 101 is refused and the focus stays, while 100 is
    // accepted, so 100 lies within range.
    void rateOutsideItsRangeOnLeavingTheBox() {
        CalcTestSession s;
        frmsink w(s.context);
        QVERIFY(ShowAndActivate(&w));
        Type(&w, "txtint", "101");
        QTest::keyClick(Control<QLineEdit>(&w, "txtint"), Qt::Key_Return);
        QCOMPARE(s.Warning(), QStringLiteral("KALTOR Message|Rate must be not be less than 0% or greater then 100%"));
        QTRY_COMPARE(FocusName(), QStringLiteral("txtint"));
        s.platform.Clear();
        Type(&w, "txtint", "100");
        QTest::keyClick(Control<QLineEdit>(&w, "txtint"), Qt::Key_Return);
        QVERIFY(s.platform.messages.empty());
        QCOMPARE(FocusName(), QStringLiteral("txtterm"));
    }

    // Return runs from the amount to the frequency list, and Escape then closes the window.
    void enterChainAndEscape() {
        CalcTestSession s;
        frmsink w(s.context);
        QVERIFY(ShowAndActivate(&w));
        Control<QLineEdit>(&w, "txtamt")->setFocus();
        for (const char* next : {"txtint", "txtterm", "lstpmt"}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(FocusName(), QString::fromLatin1(next));
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!w.isVisible());
    }

    void accessKeysAreTheirOwn() {
        CalcTestSession s;
        frmsink w(s.context);
        QCOMPARE(AccessKeyClashes(&w), QStringList());
    }

    // The File button opens the file-name window first. The prepared report is then written
    // directly, so its lines can be matched against the figures on screen.
    void fileReportsTheFiguresShown() {
        CalcTestSession s;
        frmsink w(s.context);
        QVERIFY(ShowAndActivate(&w));
        TypeYearlyCase(&w);
        Type(&w, "txttot", "3");
        ModalWatcher hand(&w, [](QWidget* modal) { modal->close(); });
        Click(&w, "cmdtext");
        // QTRY waits for the modal to open.
        QTRY_VERIFY(!hand.classes.isEmpty());
        QCOMPARE(hand.classes,
                 QStringList{QStringLiteral("kaltor::frmToFileSel")});  // the File window asks for the name first

        // PrepareReport may give no report. This case is complete, so one is expected, in the
        // sinking fund mode.
        const std::optional<PreparedReport> report = w.PrepareReport();
        QVERIFY(report.has_value());
        QCOMPARE(report->mode, kSinkingFundReportMode);
        std::ostringstream text;
        QVERIFY(WriteModeReport(s.session, s.platform, *report, text).Ok());
        // Each line ends in CR LF and carries the figures worked out above: 1773.96 a year,
        // 5647.58 after three payments and 7472.58 present value.
        for (const char* line : {"Amount to Accumulate  -   10000.00\r\n", "Total of Fund after Payments -    3\r\n",
                                 "YEARLY PAYMENT              -        $1,773.96\r\n",
                                 "TOTAL AFTER    3 PAYMENTS   -        $5,647.58\r\n",
                                 "PRESENT VALUE               -        $7,472.58\r\n"}) {
            QVERIFY2(text.str().find(line) != std::string::npos, line);
        }
    }
};

KALTOR_TEST_MAIN(TestFrmsink)
#include "test_frmsink.moc"

// The cumulative investment window: recalculation at every change and its report.
#include <QPushButton>
#include <QtTest>

#include <sstream>

#include "calc/frmcumi.h"
#include "calctestkit.h"
#include "calculators/casefile.h"
#include "loans/cumulativeinvestment.h"
#include "testmain.h"

using namespace kaltor;

class TestFrmcumi : public QObject {
    Q_OBJECT

private slots:
    void loadShowsTheDefaults() {
        CalcTestSession s;
        // A stale payment count is set before the window opens; loading must put it back to zero
        // and leave txtnp blank, while the other boxes show 0.
        s.context.cases.Get<CumulativeInvestmentCase>().paymentCount = 9;
        frmcumi w(s.context);
        QVERIFY(ShowAndActivate(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("Cumulative Investment"));
        for (const char* box : {"txtamt", "txtcontrib", "txtinflat", "txtint"}) QCOMPARE(Text(&w, box), QStringLiteral("0"));
        QCOMPARE(Text(&w, "txtnp"), QString());
        QCOMPARE(Text(&w, "lblresult"), QStringLiteral("0"));
        QCOMPARE(Control<QListWidget>(&w, "lstpmt")->currentItem()->text(), QStringLiteral("Yearly"));
        QCOMPARE(Control<QListWidget>(&w, "lstpp")->currentItem()->text(), QStringLiteral("End of Period"));
        QCOMPARE(Control<QListWidget>(&w, "lstposneg")->currentItem()->text(), QStringLiteral("Contribution"));
        QCOMPARE(s.context.cases.Get<CumulativeInvestmentCase>().paymentCount, short(0));
        QVERIFY(s.context.cases.Get<CumulativeInvestmentCase>().paymentAtEnd == PaymentPoint::EndOfPeriod);
    }

    void balanceFollowsEveryChange() {
        CalcTestSession s;
        frmcumi w(s.context);
        QVERIFY(ShowAndActivate(&w));
        Type(&w, "txtamt", "1000");
        QCOMPARE(Text(&w, "lblresult"), QStringLiteral("$1000.00"));  // no payments yet: the opening balance
        Type(&w, "txtcontrib", "100");
        Type(&w, "txtint", "10");
        Type(&w, "txtnp", "2");
        // 1000 at 10% with 100 added at each period's end: 1000 x 1.1 + 100 = 1200, then 1200 x
        // 1.1 + 100 = 1420.
        QCOMPARE(Text(&w, "lblresult"), QStringLiteral("$1420.00"));
        Choose(&w, "lstpp", "Start of Period");
        // At the start of each period: (1000 + 100) x 1.1 = 1210, then (1210 + 100) x 1.1 = 1441.
        QCOMPARE(Text(&w, "lblresult"), QStringLiteral("$1441.00"));
        Choose(&w, "lstposneg", "Reduction");
        // A reduction taken at the start: (1000 - 100) x 1.1 = 990, then (990 - 100) x 1.1 = 979.
        QCOMPARE(Text(&w, "lblresult"), QStringLiteral("$979.00"));
        Choose(&w, "lstpp", "End of Period");
        Choose(&w, "lstposneg", "Contribution");
        Type(&w, "txtinflat", "10");
        QCOMPARE(Text(&w, "lblresult"), QStringLiteral("$1431.00"));
        // Text that is no number leaves the value as it was.
        Type(&w, "txtamt", "-");
        QCOMPARE(Text(&w, "lblresult"), QStringLiteral("$1431.00"));
        // Recalculating at each keystroke never raises a message, even for text that is not a
        // number.
        QVERIFY(s.platform.messages.empty());
    }

    void enterChainAndEscape() {
        CalcTestSession s;
        frmcumi w(s.context);
        QVERIFY(ShowAndActivate(&w));
        Control<QLineEdit>(&w, "txtamt")->setFocus();
        // Return moves focus along this fixed chain of boxes and on to the first list; Escape then
        // hides the window.
        for (const char* next : {"txtcontrib", "txtinflat", "txtint", "txtnp", "lstpmt"}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(FocusName(), QString::fromLatin1(next));
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!w.isVisible());
    }

    void displayShowsTheReportOfTheFiguresShown() {
        CalcTestSession s;
        frmcumi w(s.context);
        QVERIFY(ShowAndActivate(&w));
        Type(&w, "txtamt", "1000");
        Type(&w, "txtcontrib", "100");
        Type(&w, "txtint", "10");
        Type(&w, "txtnp", "2");
        // With a reduction at the end of each period the balance stays put, 1000 x 1.1 - 100 =
        // 1000 at both payments, hence the $1,000.00 line.
        Choose(&w, "lstposneg", "Reduction");
        const DisplayVisit visit = ClickDisplay(&w);
        QCOMPARE(visit.seen, QStringLiteral("kaltor::frmDisplay"));
        QCOMPARE(visit.topLine, 1);
        QVERIFY2(s.platform.messages.empty(), s.platform.LastText().c_str());

        const std::optional<PreparedReport> report = w.PrepareReport();
        QVERIFY(report.has_value());
        QCOMPARE(report->mode, kCumulativeInvestmentReportMode);
        std::ostringstream text;
        // The same report is written to a string so that its lines, each ending in CR LF, can be
        // searched.
        QVERIFY(WriteModeReport(s.session, s.platform, *report, text).Ok());
        for (const char* line : {"Opening Balance       -    1000.00\r\n", "Periodic Reduction    -     100.00\r\n",
                                 "Number of Payments    -    2  (Paid at End of Period)\r\n",
                                 "ACCUMULATED BALANCE   -         $1,000.00\r\n"}) {
            QVERIFY2(text.str().find(line) != std::string::npos, line);
        }
    }

    // A balance beyond the range of numbers shows as too wide, and no report is made of it.
    void balanceBeyondTheRangeOfNumbers() {
        CalcTestSession s;
        frmcumi w(s.context);
        QVERIFY(ShowAndActivate(&w));
        Type(&w, "txtamt", "1000");
        Type(&w, "txtint", "999999");
        Type(&w, "txtnp", "9999");
        // 999999% over 9999 periods leaves the range of numbers, and the result shows as a row of
        // hashes instead of a figure.
        QCOMPARE(Text(&w, "lblresult"), QStringLiteral("##############"));
        QVERIFY(s.platform.messages.empty());  // nothing at every keystroke
        // Both report buttons must give the same single warning, open no window and leave the busy
        // pointer at depth zero.
        for (const char* button : {"cmddisplay", "cmdtext"}) {
            // Clearing the recorded messages makes Warning count only this button's message.
            s.platform.Clear();
            ModalWatcher hand(&w, [](QWidget* modal) { modal->close(); });
            Click(&w, button);
            QCOMPARE(s.Warning(), QStringLiteral("KALTOR Message|the accumulated balance is beyond the range of numbers"));
            QVERIFY(hand.classes.isEmpty());  // no report window
            QCOMPARE(s.platform.busyDepth, 0);
        }
        // Back within the range of numbers: the balance and the report return.
        Type(&w, "txtint", "10");
        Type(&w, "txtnp", "2");
        // With no contribution now: 1000 x 1.1 x 1.1 = 1210.
        QCOMPARE(Text(&w, "lblresult"), QStringLiteral("$1210.00"));
        s.platform.Clear();
        QVERIFY(w.PrepareReport().has_value());
        QVERIFY(s.platform.messages.empty());
    }

    // A figure its field cannot hold is refused as it is typed, as a letter is.
    void boxesTakeOnlyWhatTheirFieldHolds() {
        CalcTestSession s;
        frmcumi w(s.context);
        QVERIFY(ShowAndActivate(&w));
        Type(&w, "txtinflat", "50000");
        // The fifth keystroke would make 50000, past the 32767 a short holds, so it is refused
        // with one beep and 5000 stays.
        QCOMPARE(Text(&w, "txtinflat"), QStringLiteral("5000"));
        QCOMPARE(s.platform.beeps, 1);
        QCOMPARE(s.context.cases.Get<CumulativeInvestmentCase>().inflation, short(5000));
        Type(&w, "txtinflat", "-32768");
        // -32768, the lowest value a short holds, is taken.
        QCOMPARE(s.context.cases.Get<CumulativeInvestmentCase>().inflation, short(-32768));
        Type(&w, "txtinflat", "2.5");  // a whole number, halves to even
        QCOMPARE(s.context.cases.Get<CumulativeInvestmentCase>().inflation, short(2));
    }

    void accessKeysAreTheirOwn() {
        CalcTestSession s;
        frmcumi w(s.context);
        // The window need not be shown, because AccessKeyClashes only walks its child widgets.
        QCOMPARE(AccessKeyClashes(&w), QStringList());
    }
};

KALTOR_TEST_MAIN(TestFrmcumi)
#include "test_frmcumi.moc"

// The cumulative investment window: recalculation at every change and its report.
#include <QPushButton>
#include <QtTest>

#include "calc/frmcumi.h"
#include "calctestkit.h"
#include "loans/cumulativeinvestment.h"

using namespace kaltor;

class TestFrmcumi : public QObject {
    Q_OBJECT

private slots:
    void loadShowsTheDefaults() {
        CalcTestSession s;
        s.session.cumulativeInvestment.paymentCount = 9;
        frmcumi w(s.context);
        QVERIFY(ShowAndActivate(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("Cumulative Investment"));
        for (const char* box : {"txtamt", "txtcontrib", "txtinflat", "txtint"}) QCOMPARE(Text(&w, box), QStringLiteral("0"));
        QCOMPARE(Text(&w, "txtnp"), QString());
        QCOMPARE(Text(&w, "lblresult"), QStringLiteral("0"));
        QCOMPARE(Control<QListWidget>(&w, "lstpmt")->currentItem()->text(), QStringLiteral("Yearly"));
        QCOMPARE(Control<QListWidget>(&w, "lstpp")->currentItem()->text(), QStringLiteral("End of Period"));
        QCOMPARE(Control<QListWidget>(&w, "lstposneg")->currentItem()->text(), QStringLiteral("Contribution"));
        QCOMPARE(s.session.cumulativeInvestment.paymentCount, short(0));
        QCOMPARE(s.session.cumulativeInvestment.paymentAtEnd, short(1));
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
        QCOMPARE(Text(&w, "lblresult"), QStringLiteral("$1420.00"));
        Choose(&w, "lstpp", "Start of Period");
        QCOMPARE(Text(&w, "lblresult"), QStringLiteral("$1441.00"));
        Choose(&w, "lstposneg", "Reduction");
        QCOMPARE(Text(&w, "lblresult"), QStringLiteral("$979.00"));
        Choose(&w, "lstpp", "End of Period");
        Choose(&w, "lstposneg", "Contribution");
        Type(&w, "txtinflat", "10");
        QCOMPARE(Text(&w, "lblresult"), QStringLiteral("$1431.00"));
        // Text that is no number leaves the value as it was.
        Type(&w, "txtamt", "-");
        QCOMPARE(Text(&w, "lblresult"), QStringLiteral("$1431.00"));
        QVERIFY(s.platform.messages.empty());
    }

    void enterChainAndEscape() {
        CalcTestSession s;
        frmcumi w(s.context);
        QVERIFY(ShowAndActivate(&w));
        Control<QLineEdit>(&w, "txtamt")->setFocus();
        for (const char* next : {"txtcontrib", "txtinflat", "txtint", "txtnp", "lstpmt"}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(FocusName(), QString::fromLatin1(next));
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!w.isVisible());
    }

    void displayShowsTheReportOfTheNineFigures() {
        CalcTestSession s;
        frmcumi w(s.context);
        QVERIFY(ShowAndActivate(&w));
        Type(&w, "txtamt", "1000");
        Type(&w, "txtcontrib", "100");
        Type(&w, "txtint", "10");
        Type(&w, "txtnp", "2");
        Choose(&w, "lstposneg", "Reduction");
        const DisplayVisit visit = ClickDisplay(&w);
        QCOMPARE(visit.seen, QStringLiteral("kaltor::frmDisplay"));
        QCOMPARE(visit.topLine, 1);
        QVERIFY2(s.platform.messages.empty(), s.platform.LastText().c_str());
        QCOMPARE(s.session.report.reportMode, kCumulativeInvestmentReportMode);
        const double expected[] = {1000, 10, 2, 1, 1, 100, 1000, -1, 0};
        for (int i = 1; i <= 9; ++i) QCOMPARE(s.session.report.Figure(i), expected[i - 1]);
    }
};

QTEST_MAIN(TestFrmcumi)
#include "test_frmcumi.moc"

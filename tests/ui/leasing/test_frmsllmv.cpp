// The sale of a leased motor vehicle window: the worked example, "N/A", the seven
// refusals, the luxury limit that follows the lease start, and the Reports menu.
#include <QAction>
#include <QGroupBox>
#include <QPushButton>
#include <QtTest>

#include <sstream>

#include "../calc/calctestkit.h"
#include "calculators/casefile.h"
#include "leasing/frmsllmv.h"
#include "leasing/leasedcarsalereport.h"
#include "testmain.h"

using namespace kaltor;

namespace {

// Every test in this file builds its window from this session, so the program directory is set to
// the data folder of the source tree before the window exists.
struct SaleTestSession : CalcTestSession {
    SaleTestSession() { session.programDirectory = KALTOR_SOURCE_DIR "/data/"; }
};

// The worked example of the sale: a $60,000 car leased for three years under a limit of
// $57,009, bought from the lessor for $20,000 and sold for $25,000.
void TypeSale(QWidget* w) {
    Type(w, "txtrpthead", "Sedan ABC-123");
    Type(w, "txtocp", "60000");
    // The lessor date is typed in its short form; the worked example checks that the box shows it
    // in full after Calculate.
    Type(w, "txtslo", "1/7/10");
    Type(w, "txtclessor", "20000");
    Type(w, "txtsprice", "25000");
    // 36 payments of 1500 give the 54,000 total that the worked example expects in lbltopmtout.
    Type(w, "txtnopmt", "36");
    Type(w, "txtlpmt", "1500");
    Type(w, "txtlsd", "01/07/2010");
    Type(w, "txtleaseend", "30/06/2013");
    Type(w, "txtbuse", "80");
    Type(w, "txtcapexp", "0");
    // The limit is typed by hand, so the window treats it as the user's figure;
    // luxuryLimitFollowsTheLeaseStart relies on this when it types the sale over a limit of 60000.
    Type(w, "txtluxlim", "57009");
    Type(w, "txtdtfr", "30/06/2013");
}

// Leaves the box the focus is in along the Enter chain.
void Enter() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }

}  // namespace

// Each slot makes its own session and window, so no case carries over from one test to the next.
class TestFrmsllmv : public QObject {
    Q_OBJECT

private slots:
    // A fresh window starts with every amount at 0, every date and result empty, and no message
    // raised by loading.
    void loadShowsTheDefaults() {
        SaleTestSession s;
        frmsllmv w(s.context);
        QVERIFY(ShowAndActivate(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("Sale of Leased Motor Vehicle"));
        for (const char* amount : {"txtocp", "txtclessor", "txtsprice", "txtnopmt", "txtlpmt", "txtbuse", "txtcapexp",
                                   "txtluxlim"}) {
            QCOMPARE(Text(&w, amount), QStringLiteral("0"));
        }
        for (const char* date : {"txtslo", "txtlsd", "txtleaseend", "txtdtfr"}) QVERIFY(Text(&w, date).isEmpty());
        for (const char* result : {"lbltopmtout", "lblout1", "lblout2", "lblout3", "lblout4"})
            QVERIFY(Text(&w, result).isEmpty());
        QCOMPARE(Control<QLabel>(&w, "lblassprofit")->text(), QStringLiteral("Assessable Profit ($)"));
        QVERIFY(Control<QLabel>(&w, "lblnote")->text().contains(QStringLiteral("(ref sec 26AAB of the tax act).")));
        QCOMPARE(Control<QPushButton>(&w, "cmdcalc")->text(), QStringLiteral("Ca&lculate"));
        QCOMPARE(Control<QLineEdit>(&w, "txtrpthead")->maxLength(), 55);
        QCOMPARE(Control<QLineEdit>(&w, "txtnopmt")->maxLength(), 3);
        QCOMPARE(Text(&w, "lblprtname"), QStringLiteral("Office Laser"));
        QVERIFY(s.platform.messages.empty());
    }

    void workedExample() {
        SaleTestSession s;
        frmsllmv w(s.context);
        QVERIFY(ShowAndActivate(&w));
        TypeSale(&w);
        // Calculate runs only on the click; the typing alone fills no result.
        Click(&w, "cmdcalc");
        QVERIFY2(s.platform.messages.empty(), s.platform.LastText().c_str());
        // TLP 36 x 1500; AP 25000 - 20000; DLC 80 % of 54000; TV 20000 x 57009 / 60000 =
        // 19003, DL = DO, so ND = 57009 - 19003; the least is the actual profit.
        const std::pair<const char*, const char*> shown[] = {
            {"lbltopmtout", "54,000"}, {"lblout1", "5,000"}, {"lblout2", "38,006"},
            {"lblout3", "43,200"},     {"lblout4", "5,000"}, {"txtslo", "01/07/2010"},
        };
        // The lessor date comes back widened to two-digit day and month and a four-digit year,
        // which shows that Calculate rewrites the box it read.
        for (const auto& [label, text] : shown) QCOMPARE(Text(&w, label), QString::fromLatin1(text));
        // The total and the four results stand in one column of figures.
        const auto span = [&w](const char* name) {
            const QWidget* figure = Control<QLabel>(&w, name);
            const int left = figure->mapTo(&w, QPoint(0, 0)).x();
            return std::pair{left, left + figure->width()};
        };
        // The same pair for every result means the same left edge and the same width as the total.
        for (const char* result : {"lblout1", "lblout2", "lblout3", "lblout4"})
            QCOMPARE(span(result), span("lbltopmtout"));

        // Sold below the lessor's cost: a negative actual profit, no assessable profit.
        Type(&w, "txtsprice", "18500");
        Click(&w, "cmdcalc");
        QCOMPARE(Text(&w, "lblout1"), QStringLiteral("-1,500"));
        QCOMPARE(Text(&w, "lblout4"), QStringLiteral("N/A"));
        QVERIFY(s.platform.messages.empty());
    }

    // Each row breaks one date of the worked example; in every row the focus column names the
    // broken box itself.
    void refusals_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("no lease start") << "txtlsd" << "" << "Invalid Lease Start Date" << "txtlsd";
        // This is a day that the month does not have.
        QTest::newRow("lessor date") << "txtslo" << "31/02/10" << "Invalid Lessor Acquisition Date" << "txtslo";
        QTest::newRow("lease end") << "txtleaseend" << "32/6/13" << "Invalid Lease End Date" << "txtleaseend";
        QTest::newRow("transfer date") << "txtdtfr" << "" << "Invalid Transfer Date" << "txtdtfr";
        // The end typed here falls before the start that TypeSale types.
        QTest::newRow("end before start") << "txtleaseend" << "30/06/2010" << "Lease End Date before Start"
                                          << "txtleaseend";
        // The lessor date falls one day after the lease start.
        QTest::newRow("lessor after start") << "txtslo" << "02/07/2010"
                                            << "Lease Start Date before Lessor Acquistion DAte" << "txtslo";
        // The transfer date falls one day before the lease end.
        QTest::newRow("transfer before end") << "txtdtfr" << "29/06/2013" << "Lease Transfer Date before End Date"
                                             << "txtdtfr";
    }

    // The good case is calculated first so that results exist. The sale price then moves to 30000,
    // which would make the actual profit 10,000 if the window recalculated. lblout1 staying at
    // 5,000 proves that the refused Calculate changed nothing.
    void refusals() {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        SaleTestSession s;
        frmsllmv w(s.context);
        QVERIFY(ShowAndActivate(&w));
        TypeSale(&w);
        Click(&w, "cmdcalc");
        const QByteArray name = box.toLatin1();
        Type(&w, name.constData(), typed);
        Type(&w, "txtsprice", "30000");
        Click(&w, "cmdcalc");
        QCOMPARE(s.Warning(), QStringLiteral("KALTOR Message|") + message);
        QCOMPARE(FocusName(), focus);
        QCOMPARE(Text(&w, "lblout1"), QStringLiteral("5,000"));  // the earlier results stay
        s.platform.Clear();
        // Preparing the report runs the same checks: it returns no report and repeats the message.
        QVERIFY(!w.PrepareReport());
        QCOMPARE(s.Warning(), QStringLiteral("KALTOR Message|") + message);
    }

    void luxuryLimitFollowsTheLeaseStart() {
        SaleTestSession s;
        frmsllmv w(s.context);
        QVERIFY(ShowAndActivate(&w));
        // ATO car limits: $69,674 for 2024-25, $57,466 for 2012-13 (TD 2012/16).
        Type(&w, "txtlsd", "010724");
        Enter();
        QCOMPARE(Text(&w, "txtlsd"), QStringLiteral("01/07/2024"));
        QCOMPARE(Text(&w, "txtluxlim"), QStringLiteral("69674"));
        QCOMPARE(s.context.cases.Get<LeasedCarSaleCase>().luxuryLimit, 69674.0);
        // The short d/m/yy form works the same way and gives the lower limit.
        Type(&w, "txtlsd", "1/7/12");
        Enter();
        QCOMPARE(Text(&w, "txtluxlim"), QStringLiteral("57466"));

        // A figure the user types stays, whatever the lease start.
        Type(&w, "txtluxlim", "60000");
        Type(&w, "txtlsd", "010724");
        Enter();
        QCOMPARE(Text(&w, "txtluxlim"), QStringLiteral("60000"));
        // Calculate keeps the typed 57009 over the table's figure for the lease start.
        TypeSale(&w);  // types 57009 over it
        Type(&w, "txtlsd", "010712");
        Click(&w, "cmdcalc");
        QCOMPARE(Text(&w, "txtluxlim"), QStringLiteral("57009"));
        QCOMPARE(s.context.cases.Get<LeasedCarSaleCase>().luxuryLimit, 57009.0);

        // Emptied, the box takes the limit again.
        Type(&w, "txtluxlim", "");
        // This day falls earlier in the same calendar year as the start that gave 69674, yet it
        // gets 68108, so the table is looked up by the day and not by the calendar year.
        Type(&w, "txtlsd", "30/06/2024");
        Enter();
        QCOMPARE(Text(&w, "txtluxlim"), QStringLiteral("68108"));
        // A date before the first year of the table leaves the box as it is.
        Type(&w, "txtlsd", "01/07/1999");
        Enter();
        QCOMPARE(Text(&w, "txtluxlim"), QStringLiteral("68108"));
        // An out-of-table date changes nothing and raises no message either.
        QVERIFY2(s.platform.messages.empty(), s.platform.LastText().c_str());
    }

    // The lease start is typed but never left, so no focus change fills the limit.
    void luxuryLimitOfALeaseStartNotYetLeft() {
        SaleTestSession s;
        frmsllmv w(s.context);
        QVERIFY(ShowAndActivate(&w));
        TypeSale(&w);
        Type(&w, "txtluxlim", "");
        Type(&w, "txtlsd", "01/07/2012");
        // The report menu takes no focus: the box is filled as the report is prepared.
        const std::optional<PreparedReport> report = w.PrepareReport();
        QVERIFY(report.has_value());
        QCOMPARE(Text(&w, "txtluxlim"), QStringLiteral("57466"));
        std::ostringstream text;
        QVERIFY(WriteModeReport(s.session, s.platform, *report, text).Ok());
        // The report line carries the limit that PrepareReport filled in, ended by a carriage
        // return and line feed.
        QVERIFY(text.str().find("Applicable Luxury Limit    -      57466\r\n") != std::string::npos);
    }

    // Enter walks every input in order and stops on Calculate; Escape then hides the window.
    void enterChainAndEscape() {
        SaleTestSession s;
        frmsllmv w(s.context);
        QVERIFY(ShowAndActivate(&w));
        Control<QLineEdit>(&w, "txtrpthead")->setFocus();
        for (const char* next : {"txtocp", "txtslo", "txtclessor", "txtsprice", "txtnopmt", "txtlpmt", "txtlsd",
                                 "txtleaseend", "txtbuse", "txtcapexp", "txtluxlim", "txtdtfr", "cmdcalc"}) {
            Enter();
            QCOMPARE(FocusName(), QString::fromLatin1(next));
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!w.isVisible());
    }

    // The menu items keep their & accelerators in their captions.
    void reportsMenu() {
        SaleTestSession s;
        frmsllmv w(s.context);
        QVERIFY(ShowAndActivate(&w));
        const QStringList captions = {QStringLiteral("&Display"), QStringLiteral("&Print"),
                                      QStringLiteral("&Text File"), QStringLiteral("&Mode")};
        int index = 0;
        for (const char* action : {"mnuDisplay", "mnuPrint", "mnuTextFile", "mnuMode"})
            QCOMPARE(w.findChild<QAction*>(QString::fromLatin1(action))->text(), captions[index++]);

        // With the case refused, Text File opens nothing.
        w.findChild<QAction*>(QStringLiteral("mnuTextFile"))->trigger();
        QCOMPARE(s.Warning(), QStringLiteral("KALTOR Message|Invalid Lease Start Date"));
        QCOMPARE(QApplication::activeModalWidget(), &w);

        s.platform.Clear();
        TypeSale(&w);
        // The watcher closes each modal dialog as it opens and records its class, so only one file
        // selector must appear.
        ModalWatcher hand(&w, [](QWidget* modal) { modal->close(); });
        w.findChild<QAction*>(QStringLiteral("mnuTextFile"))->trigger();
        QTRY_VERIFY(!hand.classes.isEmpty());
        QCOMPARE(hand.classes, QStringList{QStringLiteral("kaltor::frmToFileSel")});
        // A valid case still prepares a report of the leased car sale mode.
        const std::optional<PreparedReport> report = w.PrepareReport();
        QVERIFY(report.has_value());
        QCOMPARE(report->mode, kLeasedCarSaleReportMode);
    }
};

KALTOR_TEST_MAIN(TestFrmsllmv)
#include "test_frmsllmv.moc"

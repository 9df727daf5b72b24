// The long service leave calculation window and its example window: the 1997 example
// typed as its example window states it, invalidity, the refusals, the service that
// ended before 16 August 1978, and the menus.
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QtTest>

#include "../calc/calctestkit.h"
#include "general/frmlslc.h"
#include "general/lslcalculation.h"
#include "testmain.h"

using namespace kaltor;

namespace {

// CCH Master Tax Guide 1997, 11-250 example 2, as frmlslex gives it.
void TypeExample(QWidget* w) {
    // The example's inputs: service from 1/4/77 to 31/3/97, an $18,000 lump sum, and 100 unused
    // days, 20 of them before 18 August 1993 and none after.
    Type(w, "txtpr", "A. Retiree");
    Type(w, "txtspsd", "01/04/77");
    Type(w, "txtrd", "31/03/97");
    Type(w, "txtlsa", "18000");
    Type(w, "txtunused", "100");
    Type(w, "txtprior93", "20");
    Type(w, "txtpost93", "0");
}

}  // namespace

class TestFrmlslc : public QObject {
    Q_OBJECT

private slots:
    // Checks the first view: the four number boxes show 0, the name and date boxes and the two
    // amount labels are empty, invalidity is unticked, and each box has its own length limit.
    void loadShowsTheDefaults() {
        CalcTestSession s;
        frmlslc w(s.context);
        QVERIFY(ShowAndActivate(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("Long Service Leave Calculation"));
        for (const char* box : {"txtlsa", "txtunused", "txtprior93", "txtpost93"}) QCOMPARE(Text(&w, box), QStringLiteral("0"));
        for (const char* box : {"txtpr", "txtspsd", "txtrd", "lbllsl30", "lbllslmr"}) QVERIFY(Text(&w, box).isEmpty());
        QVERIFY(!Control<QCheckBox>(&w, "c3dinvalid")->isChecked());
        QCOMPARE(Text(&w, "lblhead"),
                 QStringLiteral("For rules and examples relating to the unused component of Long Service Leave "
                                "Calculations, refer to the CCH Master Tax Guide (or similar)."));
        QCOMPARE(Text(&w, "lblprior83"), QStringLiteral("&Days LSL prior to 18 Aug 93"));
        QCOMPARE(Text(&w, "lblpost83"), QStringLiteral("Days LSL p&ost 17 Aug 93"));
        const std::pair<const char*, int> widths[] = {{"txtpr", 50}, {"txtspsd", 12}, {"txtrd", 12}, {"txtlsa", 12},
                                                      {"txtunused", 6}, {"txtprior93", 6}, {"txtpost93", 6}};
        for (const auto& [name, width] : widths) QCOMPARE(Control<QLineEdit>(&w, name)->maxLength(), width);
        QCOMPARE(Control<QPushButton>(&w, "cmdcalc")->text(), QStringLiteral("Calcu&late"));
        QCOMPARE(Text(&w, "lblprtname"), QStringLiteral("Office Laser"));
    }

    void theExampleAndItsInvalidityVariant() {
        CalcTestSession s;
        frmlslc w(s.context);
        QVERIFY(ShowAndActivate(&w));
        TypeExample(&w);
        Click(&w, "cmdcalc");
        QVERIFY2(s.platform.messages.empty(), s.platform.LastText().c_str());
        // A78 16380 - A93 3780 at 30 %; B78 81 + A93 3780 at marginal rates.
        QCOMPARE(Text(&w, "lbllsl30"), QStringLiteral("12,600"));
        QCOMPARE(Text(&w, "lbllslmr"), QStringLiteral("3,861"));
        QCOMPARE(Text(&w, "txtspsd"), QStringLiteral("01/04/1977"));
        // 7305 is 01/04/1977 to 31/03/1997 with both ends counted: 20 x 365 plus 29 February in
        // 1980, 1984, 1988, 1992 and 1996.
        QCOMPARE(s.context.cases.Get<LslCalculation>().serviceDays, 7305L);

        Control<QCheckBox>(&w, "c3dinvalid")->click();
        Click(&w, "cmdcalc");
        // With invalidity ticked, the 3780 no longer moves from the 30 % amount to the marginal
        // one: 12,600 + 3,780 gives 16,380, and 3,861 - 3,780 gives 81.
        QCOMPARE(Text(&w, "lbllsl30"), QStringLiteral("16,380"));
        QCOMPARE(Text(&w, "lbllslmr"), QStringLiteral("81"));
        QVERIFY(s.platform.messages.empty());
    }

    void serviceThatEndedBefore16August1978() {
        CalcTestSession s;
        frmlslc w(s.context);
        QVERIFY(ShowAndActivate(&w));
        Type(&w, "txtspsd", "01/01/1970");
        Type(&w, "txtrd", "15/08/1978");
        Type(&w, "txtlsa", "10000");
        Type(&w, "txtunused", "100");
        // The boxes for days before and after 1993 keep their default 0. 5 % of the 10000 lump sum
        // gives the 500 expected at marginal rates.
        Click(&w, "cmdcalc");
        // No day after 15 August 1978: nothing at 30 %, 5 % of the lump sum at marginal rates.
        QCOMPARE(Text(&w, "lbllsl30"), QStringLiteral("0"));
        QCOMPARE(Text(&w, "lbllslmr"), QStringLiteral("500"));
        QVERIFY(s.platform.messages.empty());
    }

    // 31/03/1970 falls before the 01/04/1977 start. A count of 0 unused days is refused because it
    // must be above zero.
    void refusals_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("no start") << "txtspsd" << "" << "Invalid Service Date" << "txtspsd";
        QTest::newRow("no retirement") << "txtrd" << "" << "Invalid As at Date" << "txtrd";
        QTest::newRow("retired first") << "txtrd" << "31/03/1970" << "As at Date Before Period Start" << "txtrd";
        QTest::newRow("no unused days") << "txtunused" << "0" << "Unused Leave must be >0" << "txtunused";
    }

    void refusals() {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        CalcTestSession s;
        frmlslc w(s.context);
        QVERIFY(ShowAndActivate(&w));
        TypeExample(&w);
        Click(&w, "cmdcalc");
        Type(&w, box.toLatin1().constData(), typed);
        Click(&w, "cmdcalc");
        QCOMPARE(s.Warning(), QStringLiteral("KALTOR Message|") + message);
        QCOMPARE(FocusName(), focus);
        // The earlier amounts stay.
        QCOMPARE(Text(&w, "lbllsl30"), QStringLiteral("12,600"));
        s.platform.Clear();
        QVERIFY(!w.PrepareReport());
        QCOMPARE(s.Warning(), QStringLiteral("KALTOR Message|") + message);
    }

    // Return walks the boxes in this order and passes over c3dinvalid. Escape still hides the
    // window with focus on the tick box.
    void enterChainSkipsTheTickBox() {
        CalcTestSession s;
        frmlslc w(s.context);
        QVERIFY(ShowAndActivate(&w));
        Control<QLineEdit>(&w, "txtpr")->setFocus();
        for (const char* next : {"txtspsd", "txtrd", "txtlsa", "txtunused", "txtprior93", "txtpost93", "cmdcalc"}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(FocusName(), QString::fromLatin1(next));
        }
        Control<QCheckBox>(&w, "c3dinvalid")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!w.isVisible());
    }

    // The Example entry opens frmlslex as a modal. The watcher reads its title and labels lblex1
    // to lblex10 while it is open, then closes it with Escape, after which w is again the active
    // modal.
    void exampleWindow() {
        CalcTestSession s;
        frmlslc w(s.context);
        QVERIFY(ShowAndActivate(&w));
        auto* example = w.findChild<QAction*>(QStringLiteral("mnuExample"));
        QCOMPARE(example->text(), QStringLiteral("&Example"));
        QStringList texts;
        QString title;
        ModalWatcher hand(&w, [&](QWidget* modal) {
            title = modal->windowTitle();
            for (int n = 1; n <= 10; ++n) texts << Text(modal, QStringLiteral("lblex%1").arg(n).toLatin1().constData());
            QCOMPARE(Control<QPushButton>(modal, "cmdexit")->text(), QStringLiteral("&Exit"));
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        example->trigger();
        QCOMPARE(hand.classes, QStringList{QStringLiteral("kaltor::frmlslex")});
        QCOMPARE(title, QStringLiteral("Unused Long Service Leave Example"));
        QCOMPARE(texts.size(), 10);
        QCOMPARE(texts.front(), QStringLiteral("Example Input Details"));
        // texts[8] and texts[9] are lblex9 and lblex10. They state the same 12,600 and 3,861 that
        // the calculation gives for this example.
        QCOMPARE(texts[8], QStringLiteral(
            "$12,600 included in assessable income and taxed at a maximum of 30% plus medicare (1.7%)"));
        QCOMPARE(texts[9], QStringLiteral("$3,861 included in assessable income and taxed at marginal rates"));
        QCOMPARE(QApplication::activeModalWidget(), &w);
    }

    // The Text File entry opens frmToFileSel, which the watcher closes. A report prepared
    // afterwards carries mode 4.
    void reportsMenu() {
        CalcTestSession s;
        frmlslc w(s.context);
        QVERIFY(ShowAndActivate(&w));
        TypeExample(&w);
        ModalWatcher hand(&w, [](QWidget* modal) { modal->close(); });
        w.findChild<QAction*>(QStringLiteral("mnuTextFile"))->trigger();
        QTRY_VERIFY(!hand.classes.isEmpty());
        QCOMPARE(hand.classes, QStringList{QStringLiteral("kaltor::frmToFileSel")});
        const std::optional<PreparedReport> report = w.PrepareReport();
        QVERIFY(report.has_value());
        QCOMPARE(report->mode, 4);
    }
};

KALTOR_TEST_MAIN(TestFrmlslc)
#include "test_frmlslc.moc"

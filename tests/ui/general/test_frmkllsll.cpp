// The projected long service leave window: its boxes and captions, the worked example,
// its refusals and error box, and the Reports menu.
#include <QAction>
#include <QPushButton>
#include <QtTest>

#include "../calc/calctestkit.h"
#include "general/frmkllsll.h"
#include "general/lslprojection.h"
#include "testmain.h"

using namespace kaltor;

namespace {

// The worked example: ten years on $52,000 under a 13 weeks in 15 years scheme.
void TypeExample(QWidget* w) {
    // The start date is typed in digit-only form and the as-at date in short slashed form, so a
    // single calculation reads both forms.
    Type(w, "txtpr", "J. Worker");
    Type(w, "txtcas", "52000");
    Type(w, "txtspsd", "010700");
    Type(w, "txtasatd", "1/7/10");
}

}  // namespace

class TestFrmkllsll : public QObject {
    Q_OBJECT

private slots:
    // Checks the first view: qualifying period 15 and entitlement 13, salary and
    // days-without-entitlement 0, the other boxes empty, each box's length limit, the printer
    // label, and a Calculate button that is not auto-default.
    void loadShowsTheDefaults() {
        CalcTestSession s;
        frmkllsll w(s.context);
        QVERIFY(ShowAndActivate(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("Projected Long Service Leave Liability"));
        const std::pair<const char*, const char*> shown[] = {
            {"txtpr", ""}, {"txtcas", "0"}, {"txtqp", "15"}, {"txtent", "13"}, {"txtspsd", ""}, {"txtasatd", ""},
            {"txtdwno", "0"}, {"lblanswer", ""}, {"lblprtname", "Office Laser"},
        };
        for (const auto& [name, text] : shown) QCOMPARE(Text(&w, name), QString::fromLatin1(text));
        const std::pair<const char*, int> widths[] = {{"txtpr", 50}, {"txtcas", 8}, {"txtqp", 3}, {"txtent", 8},
                                                      {"txtspsd", 12}, {"txtasatd", 12}, {"txtdwno", 3}};
        for (const auto& [name, width] : widths) QCOMPARE(Control<QLineEdit>(&w, name)->maxLength(), width);
        QCOMPARE(Text(&w, "lblcas"), QStringLiteral("Current Annual &Salary"));
        QCOMPARE(Text(&w, "lblasat"), QStringLiteral("&As at Date for Liability"));
        QCOMPARE(Control<QPushButton>(&w, "cmdcalc")->text(), QStringLiteral("Ca&lculate"));
        QCOMPARE(Control<QPushButton>(&w, "cmdcancel")->text(), QStringLiteral("&Cancel"));
        QVERIFY(!Control<QPushButton>(&w, "cmdcalc")->autoDefault());
        QVERIFY(s.platform.messages.empty());
    }

    // Calculates the example, then checks that the digit-only start date was rewritten and that
    // the service days reached the stored LslProjection case.
    void workedExample() {
        CalcTestSession s;
        frmkllsll w(s.context);
        QVERIFY(ShowAndActivate(&w));
        TypeExample(&w);
        Click(&w, "cmdcalc");
        QVERIFY2(s.platform.messages.empty(), s.platform.LastText().c_str());
        // 3652 x 13 x 52000 / (52 x 15 x 365.25) = 8665.48, said as an amount: no hyphen
        // before it to be read as a minus sign.
        QCOMPARE(Text(&w, "lblanswer"), QStringLiteral("Liability as at 01/07/2010 is $8,665.48"));
        QCOMPARE(Text(&w, "txtspsd"), QStringLiteral("01/07/2000"));
        // 3652 is the plain difference from 01/07/2000 to 01/07/2010: 10 x 365 plus 29 February
        // 2004 and 2008. The same reckoning gives the 184 days to 01/01/2001 used below.
        QCOMPARE(s.context.cases.Get<LslProjection>().serviceDays, 3652L);

        // An emptied box leaves the last figure in force.
        Type(&w, "txtcas", "");
        // The case is read straight after typing, with no Calculate in between, so typing alone
        // updates the stored salary. Blanking the box leaves the case at 52000.
        QCOMPARE(s.context.cases.Get<LslProjection>().salary, 52000.0);
        // More days without entitlement than the 184 days served: nothing owed.
        Type(&w, "txtasatd", "01/01/2001");
        Type(&w, "txtdwno", "185");
        Click(&w, "cmdcalc");
        QCOMPARE(Text(&w, "lblanswer"), QStringLiteral("Liability as at 01/01/2001 is $0.00"));
    }

    // 31/02/10 and 1/13/10 are not dates (the second has month 13). 30/06/2000 is one day before
    // the 01/07/2000 start.
    void refusals_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("no start") << "txtspsd" << "" << "Invalid Service Date" << "txtspsd";
        QTest::newRow("start not a date") << "txtspsd" << "31/02/10" << "Invalid Service Date" << "txtspsd";
        QTest::newRow("as at not a date") << "txtasatd" << "1/13/10" << "Invalid As at Date" << "txtasatd";
        QTest::newRow("as at before the start") << "txtasatd" << "30/06/2000" << "As at Date Before Period Start"
                                                << "txtasatd";
    }

    void refusals() {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        CalcTestSession s;
        frmkllsll w(s.context);
        QVERIFY(ShowAndActivate(&w));
        TypeExample(&w);
        Click(&w, "cmdcalc");
        // The good answer is kept so the check below can show that a refusal leaves it in place.
        const QString answer = Text(&w, "lblanswer");
        Type(&w, box.toLatin1().constData(), typed);
        Click(&w, "cmdcalc");
        QCOMPARE(s.Warning(), QStringLiteral("KALTOR Message|") + message);
        QCOMPARE(FocusName(), focus);
        QCOMPARE(Text(&w, "lblanswer"), answer);  // the earlier answer stays
        QVERIFY(s.platform.beeps > 0);
        // Clearing the recorded messages means the next warning can only come from PrepareReport,
        // which must refuse the same case with the same text.
        s.platform.Clear();
        QVERIFY(!w.PrepareReport());
        QCOMPARE(s.Warning(), QStringLiteral("KALTOR Message|") + message);
    }

    // With a qualifying period of 0, the divisor 52 x 0 x 365.25 in the example's formula is zero.
    // The window then shows exactly one box, of Error kind rather than a warning, and leaves the
    // answer empty.
    void aQualifyingPeriodOfZeroIsAnError() {
        CalcTestSession s;
        frmkllsll w(s.context);
        QVERIFY(ShowAndActivate(&w));
        TypeExample(&w);
        Type(&w, "txtqp", "0");
        Click(&w, "cmdcalc");
        QCOMPARE(s.platform.messages.size(), std::size_t{1});
        QCOMPARE(s.platform.messages[0].kind, MessageKind::Error);
        QCOMPARE(s.platform.messages[0].title, std::string("KALTOR Message"));
        QCOMPARE(s.platform.messages[0].text, std::string("An Error Has Occurred\n\nError Message 11"));
        QVERIFY(Text(&w, "lblanswer").isEmpty());
    }

    // Focus starts on txtpr because keyClick targets the focused widget. Each Return must then
    // move focus to the next name, in this order, ending on Calculate.
    void enterChainAndEscape() {
        CalcTestSession s;
        frmkllsll w(s.context);
        QVERIFY(ShowAndActivate(&w));
        Control<QLineEdit>(&w, "txtpr")->setFocus();
        for (const char* next : {"txtcas", "txtqp", "txtent", "txtspsd", "txtasatd", "txtdwno", "cmdcalc"}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(FocusName(), QString::fromLatin1(next));
        }
        // Digit-only dates are rewritten as their box is left.
        Type(&w, "txtspsd", "010700");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(Text(&w, "txtspsd"), QStringLiteral("01/07/2000"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!w.isVisible());
    }

    // Checks the four Reports entries by object name and caption. Display on an empty case warns
    // and opens nothing, so the window stays the active modal.
    void reportsMenu() {
        CalcTestSession s;
        frmkllsll w(s.context);
        QVERIFY(ShowAndActivate(&w));
        const std::pair<const char*, const char*> entries[] = {
            {"mnuDisplay", "&Display"}, {"mnuPrint", "&Print"}, {"mnuTextFile", "&Text File"}, {"mnuMode", "&Mode"}};
        for (const auto& [name, caption] : entries)
            QCOMPARE(w.findChild<QAction*>(QString::fromLatin1(name))->text(), QString::fromLatin1(caption));

        // A refused case opens no report window.
        w.findChild<QAction*>(QStringLiteral("mnuDisplay"))->trigger();
        QCOMPARE(s.Warning(), QStringLiteral("KALTOR Message|Invalid Service Date"));
        QCOMPARE(QApplication::activeModalWidget(), &w);

        s.platform.Clear();
        TypeExample(&w);
        // The watcher records the class name of each modal window opened over w and closes it, so
        // the test can carry on after the trigger.
        ModalWatcher hand(&w, [](QWidget* modal) { modal->close(); });
        w.findChild<QAction*>(QStringLiteral("mnuDisplay"))->trigger();
        QTRY_VERIFY(!hand.classes.isEmpty());
        QCOMPARE(hand.classes, QStringList{QStringLiteral("kaltor::frmDisplay")});
        // After the Display entry, a prepared report carries mode 3, and the session's report mode
        // holds the same value.
        const std::optional<PreparedReport> report = w.PrepareReport();
        QVERIFY(report.has_value());
        QCOMPARE(report->mode, 3);
        QCOMPARE(s.session.report.reportMode, 3);
    }
};

KALTOR_TEST_MAIN(TestFrmkllsll)
#include "test_frmkllsll.moc"

// The lease versus buy window: its defaults, recalculation at every change, the "*"
// marker, "N/A" rates of return, the range messages and its report.
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QtTest>

#include <sstream>

#include "../calc/calctestkit.h"
#include "calculators/casefile.h"
#include "leasing/frmlb.h"
#include "leasing/leasebuyreport.h"
#include "shell/numbers.h"
#include "testmain.h"

using namespace kaltor;

namespace {

// The delivery van of the core's schedule tests: three years, two payments a year in
// arrears, a lease with a residual, hire purchase with an initial payment and prime cost.
void TypeVan(QWidget* w) {
    Type(w, "txttit", "Delivery van");
    Type(w, "txtpp", "12000");
    Type(w, "txtpvr", "8");
    Type(w, "txttr", "30");
    Type(w, "txtoc", "6");
    Type(w, "txtterm", "3");
    Type(w, "txtpyear", "2");
    Choose(w, "lsttyp", "Arrears");
    Type(w, "txtcdr", "25");
    Type(w, "txtlint", "10");
    Type(w, "txtlres", "3000");
    Type(w, "txthbal", "2000");
    Type(w, "txthint", "12");
    Type(w, "txthdr", "20");
    Choose(w, "lstdeptype1", "Prime Cost");
}

bool Marked(QWidget* w, const char* marker) { return !Control<QLabel>(w, marker)->isHidden(); }

QString Marks(QWidget* w) {
    QString marks;
    for (const char* m : {"lblcpvf", "lbllpvf", "lblhpvf"}) marks += Marked(w, m) ? "*" : "-";
    return marks;
}

}  // namespace

class TestFrmlb : public QObject {
    Q_OBJECT

private slots:
    void loadShowsTheDefaults() {
        CalcTestSession s;
        frmlb w(s.context);
        QVERIFY(ShowAndActivate(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("Lease/Buy Comparison"));
        const std::pair<const char*, const char*> boxes[] = {
            {"txttit", ""},   {"txtpp", "0"},   {"txtpvr", "0"},  {"txttdep", "0"},  {"txttr", "47"},
            {"txtoc", "0"},   {"txtterm", "5"}, {"txtpyear", "12"}, {"txtcdr", "0"}, {"txtlbal", "0"},
            {"txtlint", "0"}, {"txtlres", "0"}, {"txthbal", "0"}, {"txthint", "0"}, {"txthdr", "0"},
            {"txthres", "0"},
        };
        for (const auto& [box, text] : boxes) QCOMPARE(Text(&w, box), QString::fromLatin1(text));
        QCOMPARE(Control<QListWidget>(&w, "lsttyp")->currentItem()->text(), QStringLiteral("Advance"));
        QCOMPARE(Control<QListWidget>(&w, "lsttyp")->count(), 2);
        QCOMPARE(Control<QListWidget>(&w, "lstdeptype")->currentItem()->text(), QStringLiteral("Dimin Value"));
        QCOMPARE(Control<QListWidget>(&w, "lstdeptype1")->currentItem()->text(), QStringLiteral("Dimin Value"));
        QVERIFY(!Control<QCheckBox>(&w, "c3dr78")->isChecked());
        QCOMPARE(Marks(&w), QStringLiteral("---"));
        QCOMPARE(Control<QGroupBox>(&w, "f3dcash")->title(), QStringLiteral("Cash"));
        QCOMPARE(Control<QGroupBox>(&w, "h3dhp")->title(), QStringLiteral("HP/Loan"));
        QCOMPARE(Control<QLabel>(&w, "lblh4")->text(), QStringLiteral("Present Value"));
        QCOMPARE(Text(&w, "lblprtname"), QStringLiteral("Office Laser"));
        QCOMPARE(Control<QLineEdit>(&w, "txttit")->maxLength(), 80);
        QCOMPARE(Control<QLineEdit>(&w, "txtterm")->maxLength(), 2);
        QVERIFY(s.platform.messages.empty());
    }

    void everyChangeRecalculates() {
        CalcTestSession s;
        frmlb w(s.context);
        QVERIFY(ShowAndActivate(&w));
        TypeVan(&w);
        // The totals of the three schedules worked through by hand in the core's tests: the
        // payments to the cent, the totals in whole dollars, both grouped, the rates with
        // two decimals.
        const std::pair<const char*, const char*> shown[] = {
            {"lblctax", "6,938"},  {"lblcben", "2,081"},    {"lblcout", "11,431"}, {"lblcpv", "11,619"},
            {"lblirrc", "1.08"},   {"lbllpay", "1,923.16"}, {"lblltax", "11,538"}, {"lbllben", "3,462"},
            {"lbllout", "11,076"}, {"lbllpv", "9,539"},     {"lblirrl", "7.80"},   {"lblhpay", "2,373.96"},
            {"lblhtax", "9,070"},  {"lblhben", "2,721"},    {"lblhout", "11,149"}, {"lblhpv", "9,707"},
            {"lblirrh", "7.20"},
        };
        for (const auto& [label, text] : shown) QCOMPARE(Text(&w, label), QString::fromLatin1(text));
        QCOMPARE(Marks(&w), QStringLiteral("-*-"));  // the lease has the lowest positive total

        // The Rule of 78 moves hire purchase interest forward, and the figures follow at once.
        // The 5 instalments carry 5 x 2373.96 - 10000 = 1869.80 of charges: years take 5/15,
        // 7/15 and 3/15 of it, 623, 873 and 374 against 1094, 642 and 134. The benefits come
        // earlier: present values 4050, 3841 x 1.08^-2 = 3293, 3766 x 1.08^-3 = 2990 and
        // -832 x 1.08^-4 = -612, 9721 in all (the deductions still total 9070).
        Control<QCheckBox>(&w, "c3dr78")->click();
        QCOMPARE(Text(&w, "lblhpv"), QStringLiteral("9,721"));
        QCOMPARE(Text(&w, "lblhtax"), QStringLiteral("9,070"));
        QCOMPARE(Text(&w, "lbllpv"), QStringLiteral("9,539"));
        Control<QCheckBox>(&w, "c3dr78")->click();
        QCOMPARE(Text(&w, "lblhpv"), QStringLiteral("9,707"));

        // A lease dear enough loses the marker to the hire purchase.
        Type(&w, "txtlint", "30");
        QCOMPARE(Marks(&w), QStringLiteral("--*"));
        QVERIFY2(s.platform.messages.empty(), s.platform.LastText().c_str());
    }

    void ratesOfReturnThatCannotBeWorkedOutShowNA() {
        CalcTestSession s;
        frmlb w(s.context);
        QVERIFY(ShowAndActivate(&w));
        TypeVan(&w);
        Type(&w, "txtpp", "-12000");
        for (const char* rate : {"lblirrc", "lblirrl", "lblirrh"}) QCOMPARE(Text(&w, rate), QStringLiteral("N/A"));
        QVERIFY(Text(&w, "lblcpv").startsWith('-'));
        QCOMPARE(Marks(&w), QStringLiteral("---"));

        const std::optional<PreparedReport> report = w.PrepareReport();
        QVERIFY(report.has_value());
        std::ostringstream text;
        QVERIFY(WriteModeReport(s.session, s.platform, *report, text).Ok());
        std::string lower = ToLower(text.str());
        QVERIFY(lower.find("(internal rate of return -     n/a)") != std::string::npos);
        lower.erase(lower.find("pv infl/disc rate"), 17);
        QVERIFY(lower.find("nan") == std::string::npos);
        QVERIFY(lower.find("inf") == std::string::npos);
    }

    void termAboveFiftyIsRefusedAsItIsTyped() {
        CalcTestSession s;
        frmlb w(s.context);
        QVERIFY(ShowAndActivate(&w));
        TypeVan(&w);
        Type(&w, "txtterm", "5");
        const QString fiveYears = Text(&w, "lblcpv");
        QVERIFY(fiveYears != QStringLiteral("11619"));
        QVERIFY(s.platform.messages.empty());
        QTest::keyClick(Control<QLineEdit>(&w, "txtterm"), Qt::Key_1);
        QCOMPARE(s.Warning(), QStringLiteral("KALTOR Message|Term must not be more than 50 years"));
        QCOMPARE(FocusName(), QStringLiteral("txtterm"));
        // Not recalculated: the five-year figures stay.
        QCOMPARE(Text(&w, "lblcpv"), fiveYears);
        s.platform.Clear();
        Type(&w, "txtterm", "50");
        QVERIFY(s.platform.messages.empty());
        QVERIFY(Text(&w, "lblcpv") != fiveYears);
    }

    void rangesAreCheckedAsABoxIsLeft_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        const QString rate = QStringLiteral("Rate must be not be less than 0% or greater then 100%");
        QTest::newRow("term 0") << "txtterm" << "0" << "Term must be at least one year";
        QTest::newRow("53 payments") << "txtpyear" << "53" << "There must be at least one payment per year";
        QTest::newRow("tax rate") << "txttr" << "100.5" << rate;
        QTest::newRow("cash depreciation") << "txtcdr" << "-1" << rate;
        QTest::newRow("hp depreciation") << "txthdr" << "101" << rate;
        QTest::newRow("present value rate") << "txtpvr" << "-0.5" << rate;
        QTest::newRow("opportunity cost") << "txtoc" << "250" << rate;
    }

    void rangesAreCheckedAsABoxIsLeft() {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        CalcTestSession s;
        frmlb w(s.context);
        QVERIFY(ShowAndActivate(&w));
        const QByteArray name = box.toLatin1();
        Type(&w, name.constData(), typed);
        QVERIFY(s.platform.messages.empty());  // told on leaving, not while typing
        Control<QLineEdit>(&w, "txttit")->setFocus();
        QCOMPARE(s.Warning(), QStringLiteral("KALTOR Message|") + message);
        QTRY_COMPARE(FocusName(), box);
        // Left for Exit, the box is not checked.
        s.platform.Clear();
        Control<QPushButton>(&w, "cmdcancel")->setFocus();
        QVERIFY(s.platform.messages.empty());
        // The report buttons refuse the case too.
        QVERIFY(!w.PrepareReport());
        QCOMPARE(s.Warning(), QStringLiteral("KALTOR Message|") + message);
    }

    void noPaymentsAYearAreOne() {
        CalcTestSession s;
        frmlb w(s.context);
        QVERIFY(ShowAndActivate(&w));
        Type(&w, "txtpyear", "0");
        QCOMPARE(Text(&w, "txtpyear"), QStringLiteral("1"));
        QCOMPARE(s.context.cases.Get<LeaseBuyCase>().paymentsPerYear, short{1});
    }

    // Enter walks the whole case from the title: the figures, the cash frame, the lease
    // and the hire purchase frames, and ends on Display.
    void enterChainAndEscape() {
        CalcTestSession s;
        frmlb w(s.context);
        QVERIFY(ShowAndActivate(&w));
        const QStringList chain = {"txttit",   "txtpp",  "txtpvr",     "txttdep",     "txttr",     "txtoc",   "txtterm",
                                   "txtpyear", "txtcdr", "lstdeptype", "txtlbal",     "txtlint",   "txtlres", "txthbal",
                                   "txthint",  "txthdr", "txthres",    "lstdeptype1", "cmddisplay"};
        Control<QWidget>(&w, "txttit")->setFocus();
        QStringList walked = {FocusName()};
        for (qsizetype i = 1; i < chain.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            walked << FocusName();
        }
        QCOMPARE(walked, chain);
        QVERIFY(s.platform.messages.empty());
        for (const char* button : {"cmddisplay", "cmdprint", "cmdtext", "cmdmode", "cmdcancel"}) {
            QVERIFY(!Control<QPushButton>(&w, button)->autoDefault());
            QVERIFY(!Control<QPushButton>(&w, button)->isDefault());
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!w.isVisible());
    }

    void displayShowsReportModeTen() {
        CalcTestSession s;
        frmlb w(s.context);
        QVERIFY(ShowAndActivate(&w));
        TypeVan(&w);
        const std::optional<PreparedReport> report = w.PrepareReport();
        QVERIFY(report.has_value());
        QCOMPARE(report->mode, kLeaseBuyReportMode);
        QCOMPARE(report->width, kLeaseBuyReportWidth);
        const DisplayVisit visit = ClickDisplay(&w);
        QCOMPARE(visit.seen, QStringLiteral("kaltor::frmDisplay"));
        QCOMPARE(visit.topLine, 1);
    }
};

KALTOR_TEST_MAIN(TestFrmlb)
#include "test_frmlb.moc"

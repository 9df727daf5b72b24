// The allocated pension window: both factor tables, the date factor, the commencement
// date that only a valid date replaces, the results blanked as a box is entered, and the
// report buttons.
#include <QPushButton>
#include <QtTest>

#include <sstream>

#include "../calc/calctestkit.h"
#include "calculators/casefile.h"
#include "general/allocatedpension.h"
#include "general/frmap.h"
#include "testmain.h"

using namespace kaltor;

namespace {

// Sends Return to whichever widget has focus at that moment, so the window's own Enter handling
// runs on that box.
void Enter() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }

// The five result texts in screen order: date factor, minimum factor and payment, maximum factor
// and payment. An all-empty value stands for blanked results.
struct Limits {
    const char* dateFactor;
    const char* minFactor;
    const char* minPayment;
    const char* maxFactor;
    const char* maxPayment;
};

// Compares each field with its label (lbldfa, lblllf, lbllla, lblulf, lblula). A failure reports
// the label that differs.
void ExpectLimits(QWidget* w, const Limits& limits) {
    QCOMPARE(Text(w, "lbldfa"), QString::fromLatin1(limits.dateFactor));
    QCOMPARE(Text(w, "lblllf"), QString::fromLatin1(limits.minFactor));
    QCOMPARE(Text(w, "lbllla"), QString::fromLatin1(limits.minPayment));
    QCOMPARE(Text(w, "lblulf"), QString::fromLatin1(limits.maxFactor));
    QCOMPARE(Text(w, "lblula"), QString::fromLatin1(limits.maxPayment));
}

}  // namespace

class TestFrmap : public QObject {
    Q_OBJECT

private slots:
    void loadShowsTheDefaults() {
        CalcTestSession s;
        frmap w(s.context);
        QVERIFY(ShowAndActivate(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("Allocated Pension"));
        QCOMPARE(Text(&w, "txtamt"), QStringLiteral("0"));
        QCOMPARE(Text(&w, "txtage"), QStringLiteral("65"));
        QCOMPARE(Text(&w, "txtfirstd"), QStringLiteral("01/07/2001"));
        ExpectLimits(&w, {"", "", "", "", ""});
        QCOMPARE(Text(&w, "lblhead"), QStringLiteral("This option lets you calculate the maximum and minimum payment "
                                                     "limits for an Allocated Pension Fund"));
        QCOMPARE(Text(&w, "lblh1"), QStringLiteral("Factor                      Amount"));
        QCOMPARE(Text(&w, "lbllld"), QStringLiteral("Minimum Pension"));
        QCOMPARE(Text(&w, "lbluld"), QStringLiteral("Maximum Pension"));
        QCOMPARE(Text(&w, "lbldf"), QStringLiteral("Date Factor"));
        // Each button's caption is checked with its access key.
        const std::pair<const char*, const char*> buttons[] = {
            {"cmdcalc", "&Calculate"}, {"cmddisplay", "&Display"}, {"cmdprint", "&Print"},
            {"cmdtext", "&File"},      {"cmdmode", "&Mode"},       {"cmdcancel", "&Exit"}};
        for (const auto& [name, caption] : buttons)
            QCOMPARE(Control<QPushButton>(&w, name)->text(), QString::fromLatin1(caption));
        QCOMPARE(Control<QLineEdit>(&w, "txtamt")->maxLength(), 10);
        QCOMPARE(Control<QLineEdit>(&w, "txtage")->maxLength(), 3);
        QCOMPARE(Control<QLineEdit>(&w, "txtfirstd")->maxLength(), 12);
        QCOMPARE(Text(&w, "lblprtname"), QStringLiteral("Office Laser"));
    }

    void aMonthFirstSessionStartsOnTheFirstOfJuly() {
        CalcTestSession s;
        // With month-first dates the default 07/01/2001 is still 1 July 2001. It gives the same
        // figures as the "before 2006" row of limits.
        s.session.dates = DateSettingsFor('m');
        frmap w(s.context);
        QVERIFY(ShowAndActivate(&w));
        QCOMPARE(Text(&w, "txtfirstd"), QStringLiteral("07/01/2001"));
        Type(&w, "txtamt", "100000");
        Click(&w, "cmdcalc");
        ExpectLimits(&w, {"1", "15.7", "6370", "8.1", "12350"});
    }

    // Before 2006 at age 65: 100000 / 15.7 = 6369.4 becomes 6370, and 100000 / 8.1 = 12345.7
    // becomes 12350. The dates "1/7/06" and "010107" show that a two-digit year and a date typed
    // without separators are both accepted.
    void limits_data() {
        QTest::addColumn<QString>("balance");
        QTest::addColumn<QString>("age");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QStringList>("shown");
        // Factors of SIS Regulations Sch 1A (before 2006) and Sch 1AAB (from 2006); a payment is
        // date factor x balance / factor to the nearest 10 dollars.
        QTest::newRow("before 2006") << "100000" << "65" << "01/07/2001"
                                     << QStringList{"1", "15.7", "6370", "8.1", "12350"};
        // From 2006: 100000 / 17.3 = 5780.3 becomes 5780, and 100000 / 9.9 = 10101.0 becomes
        // 10100.
        QTest::newRow("from 2006") << "100000" << "65" << "1/7/06"
                                   << QStringList{"1", "17.3", "5780", "9.9", "10100"};
        // 181 of the 365 days of 2006-07; 0.49589 x 100000 / 17.3 = 2866.4.
        QTest::newRow("1 January 2007") << "100000" << "65" << "010107"
                                        << QStringList{"0.4959", "17.3", "2870", "9.9", "5010"};
        // 351 of 365 days.
        QTest::newRow("15 July 2006") << "100000" << "65" << "15/07/2006"
                                      << QStringList{"0.9616", "17.3", "5560", "9.9", "9710"};
        QTest::newRow("age 19") << "100000" << "19" << "01/07/2006"
                                << QStringList{"1", "29.2", "3420", "12", "8330"};
        // A maximum factor of 1.0: the whole balance, to the nearest 10 dollars.
        QTest::newRow("age 104") << "123456" << "104" << "01/07/2006"
                                 << QStringList{"1", "4.4", "28060", "1", "123460"};
    }

    void limits() {
        QFETCH(QString, balance);
        QFETCH(QString, age);
        QFETCH(QString, date);
        QFETCH(QStringList, shown);
        CalcTestSession s;
        frmap w(s.context);
        QVERIFY(ShowAndActivate(&w));
        Type(&w, "txtamt", balance);
        Type(&w, "txtage", age);
        Type(&w, "txtfirstd", date);
        Click(&w, "cmdcalc");
        // A valid row must calculate without any message; on failure the last message is printed.
        QVERIFY2(s.platform.messages.empty(), s.platform.LastText().c_str());
        // The Latin-1 copies are kept in an array so their constData pointers remain valid while
        // ExpectLimits reads them. Pointers into temporaries would not be.
        const QByteArray texts[5] = {shown[0].toLatin1(), shown[1].toLatin1(), shown[2].toLatin1(),
                                     shown[3].toLatin1(), shown[4].toLatin1()};
        ExpectLimits(&w, {texts[0].constData(), texts[1].constData(), texts[2].constData(), texts[3].constData(),
                          texts[4].constData()});
    }

    void onlyAValidDateReplacesTheCommencementDate() {
        CalcTestSession s;
        frmap w(s.context);
        QVERIFY(ShowAndActivate(&w));
        Type(&w, "txtamt", "100000");
        Type(&w, "txtfirstd", "010107");
        // Enter on a valid date rewrites it in full day/month/year form.
        Enter();
        QCOMPARE(Text(&w, "txtfirstd"), QStringLiteral("01/01/2007"));
        // Not a date: left as typed, without a message; 1 January 2007 stays in force.
        Type(&w, "txtfirstd", "31/02/07");
        Enter();
        QCOMPARE(Text(&w, "txtfirstd"), QStringLiteral("31/02/07"));
        Click(&w, "cmdcalc");
        QVERIFY(s.platform.messages.empty());
        QCOMPARE(Text(&w, "lbldfa"), QStringLiteral("0.4959"));
        // The invalid text was not stored, so the case record keeps the last valid date.
        QCOMPARE(s.context.cases.Get<AllocatedPension>().commencementDate, std::string("01/01/2007"));
        // Text that is not a number keeps the last figure.
        Type(&w, "txtamt", "");
        // The case record still holds 100000 after the box is cleared.
        QCOMPARE(s.context.cases.Get<AllocatedPension>().balance, 100000.0);
    }

    void enteringABoxBlanksTheResults() {
        CalcTestSession s;
        frmap w(s.context);
        QVERIFY(ShowAndActivate(&w));
        Type(&w, "txtamt", "100000");
        Click(&w, "cmdcalc");
        QCOMPARE(Text(&w, "lbllla"), QStringLiteral("6370"));
        for (const char* box : {"txtamt", "txtage", "txtfirstd"}) {
            // Calculating again before each box gives that box results to blank.
            Click(&w, "cmdcalc");
            QVERIFY(!Text(&w, "lbldfa").isEmpty());
            Control<QLineEdit>(&w, box)->setFocus();
            // QTRY_VERIFY polls, because the blanking follows the focus change rather than
            // happening inside setFocus.
            QTRY_VERIFY(Text(&w, "lbldfa").isEmpty());
            QVERIFY(Text(&w, "lblula").isEmpty());
        }
    }

    void enterChainAndEscape() {
        CalcTestSession s;
        frmap w(s.context);
        QVERIFY(ShowAndActivate(&w));
        Control<QLineEdit>(&w, "txtamt")->setFocus();
        // Each Enter moves focus to the next box in turn and ends on the Calculate button.
        for (const char* next : {"txtage", "txtfirstd", "cmdcalc"}) {
            Enter();
            QCOMPARE(FocusName(), QString::fromLatin1(next));
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!w.isVisible());
    }

    void reportOfTheNext25Ages() {
        CalcTestSession s;
        frmap w(s.context);
        QVERIFY(ShowAndActivate(&w));
        Type(&w, "txtamt", "100000");
        Type(&w, "txtage", "80");
        Type(&w, "txtfirstd", "01/01/2007");
        // Display opens the report viewer at its first line.
        const DisplayVisit visit = ClickDisplay(&w);
        QCOMPARE(visit.seen, QStringLiteral("kaltor::frmDisplay"));
        QCOMPARE(visit.topLine, 1);
        const std::optional<PreparedReport> report = w.PrepareReport();
        QVERIFY(report.has_value());
        // The prepared report carries mode 13, and WriteModeReport renders it to text as the File
        // button would.
        QCOMPARE(report->mode, 13);
        std::ostringstream text;
        QVERIFY(WriteModeReport(s.session, s.platform, *report, text).Ok());
        const std::string bytes = text.str();
        // The first row carries the date factor, the later ones are whole years; from 100 on
        // every row is that of 100 and over (4.4 and 1.0 from 2006).
        QVERIFY2(bytes.find("\r\n    Date of First Payment           - 01/01/2007\r\n") != std::string::npos,
                 bytes.c_str());
        // Age 80 from 2006: factors 10.5 and 3.1; 0.49589 x 100000 / 10.5 = 4722.8, / 3.1 = 15996.5.
        const std::string first = "\r\n    80" + std::string(16, ' ') + "10.5" + std::string(11, ' ') + "4720" +
                                  std::string(7, ' ') + "3.1" + std::string(10, ' ') + "16000";
        QVERIFY2(bytes.find(first) != std::string::npos, bytes.c_str());
        for (const char* age : {"100", "104", "105"}) {
            // Ages are right-aligned, so a three-digit age follows three blanks where "80"
            // followed four.
            const std::size_t at = bytes.find(std::string("\r\n   ") + age);
            QVERIFY2(at != std::string::npos, age);
            // The row text runs from just after its CRLF up to the next CRLF. 100000 / 4.4 =
            // 22727.3 becomes 22730, with a full-year factor.
            const std::string line = bytes.substr(at + 2, bytes.find("\r\n", at + 2) - at - 2);
            QVERIFY2(line.find(" 4.4 ") != std::string::npos && line.find(" 22730") != std::string::npos, line.c_str());
        }
        // Starting at age 80, the report ends with the row for 105.
        QVERIFY(bytes.find("\r\n   106") == std::string::npos);
    }
};

KALTOR_TEST_MAIN(TestFrmap)
#include "test_frmap.moc"

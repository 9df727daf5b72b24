// The report selection window of the loan reports.
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QtTest>

#include "loans/frmklrptsel1.h"
#include "loantestkit.h"
#include "testmain.h"

using namespace kaltor;

// Tests of frmklrptsel1; Confirmed tells whether OK went through with valid options, while result
// tells how the dialog closed.
class LoanReportSelectionTest : public QObject {
    Q_OBJECT

private slots:
    // Building the window, even unshown, resets showDates to false and firstYearPayments to 12,
    // ignoring the 3 set before; with the session's default payments per year the list runs from
    // 12 down to 1, and the first row is current.
    void loadFillsThePaymentsList() {
        LoanTestSession s;
        s.Loan().showDates = true;
        s.Loan().firstYearPayments = 3;
        frmklrptsel1 w(s.context);
        QVERIFY(!w.Confirmed());
        QVERIFY(!s.Loan().showDates);
        QCOMPARE(s.Loan().firstYearPayments, short(12));
        auto* list = Control<QListWidget>(&w, "lstPmtsyr1");
        QStringList entries;
        for (int i = 0; i < list->count(); ++i) entries << list->item(i)->text();
        // Entries are padded on the left to three characters, so 12 shows as " 12" and 9 as "  9".
        QCOMPARE(entries, (QStringList{" 12", " 11", " 10", "  9", "  8", "  7", "  6", "  5", "  4", "  3", "  2",
                                       "  1"}));
        QCOMPARE(list->currentRow(), 0);
        QVERIFY(Control<QRadioButton>(&w, "O3dperiod")->isChecked());
    }

    // With four payments a year the list holds 4, 3, 2 and 1; clicking the centre of the third row
    // (index 2) stores 2 as the first year's payments.
    void choosingAnEntrySetsFirstYearPayments() {
        LoanTestSession s;
        s.Loan().paymentsPerYear = 4;
        frmklrptsel1 w(s.context);
        QVERIFY(ShowAndActivate(&w));
        auto* list = Control<QListWidget>(&w, "lstPmtsyr1");
        QCOMPARE(list->count(), 4);
        // The click goes to the list's viewport at the item's rectangle, as a user's click would.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
        QCOMPARE(s.Loan().firstYearPayments, short(2));
    }

    // Frequencies of more than twelve payments a year get no date tick box; twelve or fewer do.
    void dateOptionOnlyForMonthlyOrLonger_data() {
        QTest::addColumn<int>("perYear");
        QTest::addColumn<bool>("offered");
        for (int m : {52, 26, 24, 365}) QTest::addRow("%d a year", m) << m << false;
        for (int m : {12, 4, 2, 1}) QTest::addRow("%d a year", m) << m << true;
    }
    // The date tick box also depends on the report type: choosing annual always hides it, and
    // returning to periodic brings back the answer for the frequency.
    void dateOptionOnlyForMonthlyOrLonger() {
        QFETCH(int, perYear);
        QFETCH(bool, offered);
        LoanTestSession s;
        s.Loan().paymentsPerYear = static_cast<short>(perYear);
        frmklrptsel1 w(s.context);
        QVERIFY(ShowAndActivate(&w));
        auto* dates = Control<QCheckBox>(&w, "c3ddate");
        QCOMPARE(dates->isVisible(), offered);
        Click(&w, "O3dannual");
        QVERIFY(!dates->isVisible());
        Click(&w, "O3dperiod");
        QCOMPARE(dates->isVisible(), offered);
    }

    // Ticking dates shows the start date box and its label and sets showDates.
    void tickingDatesShowsTheStartDate() {
        LoanTestSession s;
        frmklrptsel1 w(s.context);
        QVERIFY(ShowAndActivate(&w));
        QVERIFY(!Control<QWidget>(&w, "txtsd")->isVisible());
        Click(&w, "c3ddate");
        QVERIFY(Control<QWidget>(&w, "txtsd")->isVisible());
        QVERIFY(Control<QWidget>(&w, "lblsd")->isVisible());
        QVERIFY(s.Loan().showDates);
        // Annual hides both and clears showDates, and also unticks the box, so returning to
        // periodic leaves the tick off and the start box hidden.
        Click(&w, "O3dannual");
        QVERIFY(!Control<QWidget>(&w, "txtsd")->isVisible());
        QVERIFY(!Control<QWidget>(&w, "lblsd")->isVisible());
        QVERIFY(!s.Loan().showDates);
        Click(&w, "O3dperiod");
        QVERIFY(!Control<QCheckBox>(&w, "c3ddate")->isChecked());
        QVERIFY(!Control<QWidget>(&w, "txtsd")->isVisible());
    }

    // Each row gives the typed start date, what both box and case hold after leaving the box, and
    // whether a warning follows. Six digits are split two by two and the year gets its century, a
    // short date is zero-padded, and an impossible day or empty text is kept as typed but warned.
    void leavingTheStartDate_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("warned");
        QTest::newRow("six digits") << "010724" << "01/07/2024" << false;
        QTest::newRow("short year") << "1/8/24" << "01/08/2024" << false;
        QTest::newRow("full date") << "15/01/2025" << "15/01/2025" << false;
        QTest::newRow("no such day") << "31/02/2024" << "31/02/2024" << true;
        QTest::newRow("empty") << "" << "" << true;
    }
    void leavingTheStartDate() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(bool, warned);
        LoanTestSession s;
        frmklrptsel1 w(s.context);
        QVERIFY(ShowAndActivate(&w));
        Click(&w, "c3ddate");
        auto* box = Control<QLineEdit>(&w, "txtsd");
        Type(&w, "txtsd", typed.toLatin1().constData());
        QTest::keyClick(box, Qt::Key_Return);  // Enter moves on to OK
        // A short wait lets the focus-out check run before the results are read.
        QTest::qWait(20);
        QCOMPARE(box->text(), shown);
        QCOMPARE(ToQt(s.Loan().firstPaymentDate), shown);
        QVERIFY(w.isVisible());
        // A warning means exactly one message with that text and title, at least one beep, and
        // focus returned to the box; otherwise no message, and focus reaches OK.
        if (warned) {
            QCOMPARE(s.platform.messages.size(), std::size_t(1));
            QCOMPARE(s.platform.messages.front().text, std::string("Invalid Start Date"));
            QCOMPARE(s.platform.messages.front().title, std::string("KALTOR Message"));
            QVERIFY(s.platform.beeps >= 1);
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box));
        } else {
            QVERIFY(s.platform.messages.empty());
            QTRY_COMPARE(QApplication::focusWidget(), Control<QWidget>(&w, "cmdok"));
        }
    }

    // With dates ticked and the start box empty, OK warns, keeps the window open and unconfirmed,
    // and sends focus back to the box, although the case still holds an earlier date.
    void okRefusesDatesWithoutAValidDate() {
        LoanTestSession s;
        s.Loan().firstPaymentDate = "01/01/2001";  // an earlier report's date must not be used
        frmklrptsel1 w(s.context);
        QVERIFY(ShowAndActivate(&w));
        Click(&w, "c3ddate");
        Click(&w, "cmdok");
        QVERIFY(w.isVisible());
        QVERIFY(!w.Confirmed());
        QCOMPARE(s.platform.LastText(), std::string("Invalid Start Date"));
        QTRY_COMPARE(QApplication::focusWidget(), Control<QWidget>(&w, "txtsd"));

        // After a valid six-digit date, OK accepts and stores the expanded date, with showDates on
        // and the periodic report kept.
        Type(&w, "txtsd", "300624");
        Click(&w, "cmdok");
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QVERIFY(w.Confirmed());
        QCOMPARE(s.Loan().firstPaymentDate, std::string("30/06/2024"));
        QVERIFY(s.Loan().showDates);
        QVERIFY(!s.Loan().reportByYear);
    }

    void okStoresTheReportType_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("byYear");
        QTest::newRow("periodic") << "O3dperiod" << 0;
        QTest::newRow("annual") << "O3dannual" << 1;
    }
    void okStoresTheReportType() {
        QFETCH(QString, type);
        QFETCH(int, byYear);
        LoanTestSession s;
        // The case starts with the opposite report type to the row, so OK must write the clicked
        // option: true for the periodic row, false for the annual one.
        s.Loan().reportByYear = byYear == 0;
        frmklrptsel1 w(s.context);
        QVERIFY(ShowAndActivate(&w));
        Click(&w, type.toLatin1().constData());
        Click(&w, "cmdok");
        QVERIFY(w.Confirmed());
        QCOMPARE(s.Loan().reportByYear, byYear == 1);
        QVERIFY(s.platform.messages.empty());
    }

    void cancelAndEscapeAbandon_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("escape");
        // In this window the Cancel button is named cmdCancel, unlike the details window's
        // cmdcancel.
        QTest::newRow("Cancel button") << "cmdCancel" << false;
        for (const char* name : {"O3dperiod", "O3dannual", "lstPmtsyr1", "c3ddate", "txtsd", "cmdok", "cmdCancel"})
            QTest::addRow("Escape on %s", name) << QString::fromLatin1(name) << true;
    }
    // An invalid date is typed first, so leaving its box by Escape or Cancel must not trigger the
    // date warning; the dialog ends Rejected and unconfirmed.
    void cancelAndEscapeAbandon() {
        QFETCH(QString, control);
        QFETCH(bool, escape);
        LoanTestSession s;
        frmklrptsel1 w(s.context);
        QVERIFY(ShowAndActivate(&w));
        Click(&w, "c3ddate");
        Type(&w, "txtsd", "99");  // an invalid date must not hold the window open
        QWidget* target = Control<QWidget>(&w, control.toLatin1().constData());
        if (escape) {
            target->setFocus();
            QTest::keyClick(target, Qt::Key_Escape);
        } else {
            QTest::mouseClick(target, Qt::LeftButton);
        }
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Rejected));
        QVERIFY(!w.Confirmed());
    }
};

KALTOR_TEST_MAIN(LoanReportSelectionTest)
#include "test_loanreportselection.moc"

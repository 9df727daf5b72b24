// The other loan details window.
#include <QtTest>

#include "loans/frmodet.h"
#include "loantestkit.h"
#include "testmain.h"

using namespace kaltor;

// Tests of frmodet; each test builds its own session, so the shared LoanCase starts fresh, and the
// window reads that case when built and writes it as boxes change.
class LoanOtherDetailsTest : public QObject {
    Q_OBJECT

private slots:
    // Each Type updates the case at once, with leading and trailing spaces trimmed, while the box
    // itself keeps the text exactly as typed, spaces included.
    void typingStoresTrimmedTexts() {
        LoanTestSession s;
        frmodet w(s.context);
        QVERIFY(ShowAndActivate(&w));
        Type(&w, "txtaq", "  Toyota Camry  ");
        Type(&w, "txtdt", " 1 July 2024");
        Type(&w, "txtlf", "Finance Co ");
        Type(&w, "txtcn", "  A-123");
        const LoanCase& loan = s.Loan();
        QCOMPARE(loan.assetAcquired, std::string("Toyota Camry"));
        QCOMPARE(loan.dateOfAcquisition, std::string("1 July 2024"));
        QCOMPARE(loan.lender, std::string("Finance Co"));
        QCOMPARE(loan.contractNumber, std::string("A-123"));
        QCOMPARE(Control<QLineEdit>(&w, "txtaq")->text(), QStringLiteral("  Toyota Camry  "));
        // Pressing OK accepts the dialog and leaves the trimmed details that typing already
        // stored.
        Click(&w, "cmdok");
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(loan.lender, std::string("Finance Co"));
    }

    // Building the window, without showing it, already copies the case's details into the boxes; a
    // detail never set shows as an empty text.
    void loadShowsTheCurrentDetails() {
        LoanTestSession s;
        s.Loan().assetAcquired = "Forklift";
        s.Loan().contractNumber = "77";
        frmodet w(s.context);
        QCOMPARE(w.windowTitle(), QStringLiteral("Other Loan Details"));
        QCOMPARE(Control<QLineEdit>(&w, "txtaq")->text(), QStringLiteral("Forklift"));
        QCOMPARE(Control<QLineEdit>(&w, "txtcn")->text(), QStringLiteral("77"));
        QCOMPARE(Control<QLineEdit>(&w, "txtdt")->text(), QString());
    }

    // Cancel forgets every detail, also those stored on an earlier visit.
    void cancelClearsAllFour_data() {
        // Each row names the control that gets the input, and escape picks an Escape key press
        // over a left click; the Cancel button row is the only click row.
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("escape");
        QTest::newRow("Cancel button") << "cmdcancel" << false;
        for (const char* name : {"txtaq", "txtdt", "txtlf", "txtcn", "cmdok", "cmdcancel"})
            QTest::addRow("Escape on %s", name) << QString::fromLatin1(name) << true;
    }
    // Three details are stored in the case before the window opens and the fourth is typed, so the
    // check covers both earlier and freshly typed values.
    void cancelClearsAllFour() {
        QFETCH(QString, control);
        QFETCH(bool, escape);
        LoanTestSession s;
        s.Loan().assetAcquired = "Forklift";
        s.Loan().dateOfAcquisition = "2024";
        s.Loan().lender = "Bank";
        frmodet w(s.context);
        QVERIFY(ShowAndActivate(&w));
        Type(&w, "txtcn", "C-9");
        // Controls are found by object name, so the row's QString is turned into a Latin-1 C
        // string first.
        QWidget* target = Control<QWidget>(&w, control.toLatin1().constData());
        if (escape) {
            target->setFocus();
            QTest::keyClick(target, Qt::Key_Escape);
        } else {
            QTest::mouseClick(target, Qt::LeftButton);
        }
        // Closing by Cancel or Escape hides the window and empties all four details.
        QVERIFY(!w.isVisible());
        const LoanCase& loan = s.Loan();
        QVERIFY(loan.assetAcquired.empty());
        QVERIFY(loan.dateOfAcquisition.empty());
        QVERIFY(loan.lender.empty());
        QVERIFY(loan.contractNumber.empty());
    }

    // Each row says where focus goes after Enter in a box; the contract box's Enter lands on OK
    // without pressing it, because the window stays visible.
    void enterChain_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("asset") << "txtaq" << "txtdt";
        QTest::newRow("date") << "txtdt" << "txtlf";
        QTest::newRow("lender") << "txtlf" << "txtcn";
        QTest::newRow("contract") << "txtcn" << "cmdok";
    }
    void enterChain() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        LoanTestSession s;
        frmodet w(s.context);
        QVERIFY(ShowAndActivate(&w));
        QWidget* start = Control<QWidget>(&w, from.toLatin1().constData());
        start->setFocus();
        QTest::keyClick(start, Qt::Key_Return);
        // QTRY_COMPARE polls, since focus may move only after the key event has been handled.
        QTRY_COMPARE(QApplication::focusWidget(), Control<QWidget>(&w, to.toLatin1().constData()));
        QVERIFY(w.isVisible());
    }

    // Each row gives the most characters a box keeps.
    void boxLengths_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("length");
        QTest::newRow("asset") << "txtaq" << 60;
        QTest::newRow("date") << "txtdt" << 25;
        QTest::newRow("lender") << "txtlf" << 60;
        QTest::newRow("contract") << "txtcn" << 30;
    }
    void boxLengths() {
        QFETCH(QString, box);
        QFETCH(int, length);
        LoanTestSession s;
        frmodet w(s.context);
        QVERIFY(ShowAndActivate(&w));
        // Five characters more than the limit are typed, so the box must drop the excess; for
        // example 65 typed into the asset box leaves 60.
        Type(&w, box.toLatin1().constData(), QByteArray(length + 5, 'x').constData());
        QCOMPARE(Control<QLineEdit>(&w, box.toLatin1().constData())->text().size(), length);
    }
};

KALTOR_TEST_MAIN(LoanOtherDetailsTest)
#include "test_loanotherdetails.moc"

// Set Today's Date.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "shell/frmsettoday.h"
#include "shelltestsupport.h"
#include "testmain.h"

using namespace kaltor;
using kaltor::testing::ShellFixture;

// Each test uses a fresh ShellFixture, so the session date always starts at the fixture's value.
class TestSetToday : public QObject {
    Q_OBJECT
private slots:
    void boxShowsTheSessionDate();
    void ok_data();
    void ok();
    void boxTakesOnlyDateKeys();
    void cancelAndEscapeChangeNothing();
};

// The date box starts filled with the session date in dd/mm/yyyy form.
void TestSetToday::boxShowsTheSessionDate() {
    ShellFixture f;
    frmsettoday w(f.context);
    QCOMPARE(w.windowTitle(), QStringLiteral("Set Today's Date"));
    QCOMPARE(w.findChild<QLineEdit*>(QStringLiteral("txtToday"))->text(), QStringLiteral("01/07/2024"));
}

// Accepted forms are six digits (ddmmyy), eight digits (ddmmyyyy) and short slashed parts, which
// are padded. The rows show two-digit years 99 going to 1999 and 00 going to 2000. Four digits, an
// impossible day and an empty box are all refused.
void TestSetToday::ok_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sessionDate");  // empty: refused with "Invalid Date"
    QTest::newRow("six digits") << "311299" << "31/12/1999";
    QTest::newRow("six digits in this century") << "010100" << "01/01/2000";
    QTest::newRow("eight digits") << "31122999" << "31/12/2999";
    QTest::newRow("short form with slashes") << "5/6/07" << "05/06/2007";
    QTest::newRow("leap day of 2000") << "29/02/00" << "29/02/2000";
    QTest::newRow("four digits") << "3112" << "";
    QTest::newRow("no such day") << "30/02/2024" << "";
    QTest::newRow("empty") << "" << "";
}

void TestSetToday::ok() {
    QFETCH(QString, typed);
    QFETCH(QString, sessionDate);
    ShellFixture f;
    frmsettoday w(f.context);
    w.show();
    // The window must be active so the focus check after a refusal has meaning.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    auto* box = w.findChild<QLineEdit*>(QStringLiteral("txtToday"));
    // The box is cleared first because it starts with the session date.
    box->clear();
    QTest::keyClicks(box, typed);
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    // A refusal leaves the date unchanged, gives one warning and one beep, keeps the dialog open
    // and puts focus back in the box.
    if (sessionDate.isEmpty()) {
        QCOMPARE(ToQt(f.session.sessionDate), QStringLiteral("01/07/2024"));
        QCOMPARE(f.platform.messages.size(), std::size_t(1));
        QVERIFY(f.platform.messages[0].kind == MessageKind::Warning);
        QCOMPARE(ToQt(f.platform.messages[0].text), QStringLiteral("Invalid Date"));
        QCOMPARE(ToQt(f.platform.messages[0].title), QStringLiteral("KALTOR Message"));
        QCOMPARE(f.platform.beeps, 1);
        QVERIFY(w.isVisible());
        QCOMPARE(QApplication::focusWidget(), box);
    } else {
        QCOMPARE(ToQt(f.session.sessionDate), sessionDate);
        QVERIFY(f.platform.messages.empty());
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Accepted));
    }
}

// The typed string "3a1-1.2 /99" keeps "3112/99". Four characters (a, -, . and space) are dropped,
// and each drop costs one beep.
void TestSetToday::boxTakesOnlyDateKeys() {
    ShellFixture f;
    frmsettoday w(f.context);
    w.show();
    auto* box = w.findChild<QLineEdit*>(QStringLiteral("txtToday"));
    box->clear();
    QTest::keyClicks(box, QStringLiteral("3a1-1.2 /99"));
    QCOMPARE(box->text(), QStringLiteral("3112/99"));
    QCOMPARE(f.platform.beeps, 4);
}

// The first dialog lives in its own scope, so it is destroyed before the Escape case builds a
// second one. setText skips the key filter, so the value reaches the box unchecked.
void TestSetToday::cancelAndEscapeChangeNothing() {
    ShellFixture f;
    {
        frmsettoday w(f.context);
        w.show();
        auto* box = w.findChild<QLineEdit*>(QStringLiteral("txtToday"));
        box->setText(QStringLiteral("311299"));
        QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
        QVERIFY(!w.isVisible());
    }
    frmsettoday w(f.context);
    w.show();
    auto* box = w.findChild<QLineEdit*>(QStringLiteral("txtToday"));
    box->setText(QStringLiteral("311299"));
    QTest::keyClick(box, Qt::Key_Escape);
    QVERIFY(!w.isVisible());
    // Neither Cancel nor Escape may change the session date or raise a message.
    QCOMPARE(ToQt(f.session.sessionDate), QStringLiteral("01/07/2024"));
    QVERIFY(f.platform.messages.empty());
}

KALTOR_TEST_MAIN(TestSetToday)
#include "test_frmsettoday.moc"

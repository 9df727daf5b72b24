// User Options.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "shell/frmusropt.h"
#include "shelltestsupport.h"
#include "testmain.h"

using namespace kaltor;
using kaltor::testing::ShellFixture;

class TestUserOptions : public QObject {
    Q_OBJECT
private slots:
    void loadShowsTheStoredChoices();
    void fontSize_data();
    void fontSize();
    void okStoresBoldAndHelpChoice_data();
    void okStoresBoldAndHelpChoice();
    void cancelStoresNothing();
    void helpNoteDescribesThisSystemsHelp();
};

// The note must name both help choices and must not contain any of the listed words; a failure
// reports the offending one.
void TestUserOptions::helpNoteDescribesThisSystemsHelp() {
    ShellFixture f;
    frmUsrOpt w(f.context);
    const QString note = w.findChild<QLabel*>(QStringLiteral("lblhelpnote"))->text();
    // What the two choices do here: the desktop's browser, or the program's own window.
    QVERIFY2(note.contains(QStringLiteral("browser")), qPrintable(note));
    QVERIFY2(note.contains(QStringLiteral("own help window")), qPrintable(note));
    for (const char* foreign : {"Microsoft", "Winhelp", "CHM", "chm", "Navigation to Web Page"})
        QVERIFY2(!note.contains(QLatin1String(foreign)), foreign);
}

// The stored values are inverted on screen: prtbold "1" leaves the bold box unchecked, and finger
// "1" selects ssohlp.
void TestUserOptions::loadShowsTheStoredChoices() {
    ShellFixture f;
    IniFile settings = f.Settings();
    settings.WriteText("KALTOR", "iMinFont", "9");
    settings.WriteText("KALTOR", "prtbold", "1");
    settings.WriteText("KALTOR", "finger", "1");
    // Shown whole (no longer cut at 128 characters), as the system names it.
    const std::string work = "/srv/clients/\xd0\x94\xd0\xb0\xd0\xbd\xd0\xbd\xd1\x8b\xd0\xb5/" + std::string(150, 'k');
    settings.WriteText("KALTOR", "wrkpath", work);
    frmUsrOpt w(f.context);
    QCOMPARE(w.windowTitle(), QStringLiteral("User Options"));
    QCOMPARE(w.findChild<QLineEdit*>(QStringLiteral("txtMinFont"))->text(), QStringLiteral("9"));
    QVERIFY(!w.findChild<QCheckBox*>(QStringLiteral("c3dbold"))->isChecked());
    QVERIFY(w.findChild<QRadioButton*>(QStringLiteral("ssohlp"))->isChecked());
    QVERIFY(!w.findChild<QRadioButton*>(QStringLiteral("ssochm"))->isChecked());
    // The label must show the whole path, decoded as UTF-8 by fromStdString.
    QCOMPARE(w.findChild<QLabel*>(QStringLiteral("lblDefWrk"))->text(), QString::fromStdString(work));
    const QString system = w.findChild<QLabel*>(QStringLiteral("lblops"))->text();
    QVERIFY2(system.startsWith(QStringLiteral("Operating System is ")) &&
                 system.contains(QStringLiteral(" running on ")) && system.endsWith(QStringLiteral(" computer")),
             qPrintable(system));

    // A first run: font 7, bold printing, the HTML help.
    ShellFixture fresh;
    // A fixture with no settings file shows the defaults.
    frmUsrOpt first(fresh.context);
    QCOMPARE(first.findChild<QLineEdit*>(QStringLiteral("txtMinFont"))->text(), QStringLiteral("7"));
    QVERIFY(first.findChild<QCheckBox*>(QStringLiteral("c3dbold"))->isChecked());
    QVERIFY(first.findChild<QRadioButton*>(QStringLiteral("ssochm"))->isChecked());
    QVERIFY(first.findChild<QPushButton*>(QStringLiteral("cmdOK"))->isEnabled());
}

// The range check accepts 5 to 12 inclusive. 7.9 stores 7, so the value is cut rather than
// rounded. 12.01 and 4.99 are refused, which means the check uses the full value and not the cut
// one.
void TestUserOptions::fontSize_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");  // empty: OK disabled
    QTest::newRow("7.9 stores its whole part") << "7.9" << "7";
    QTest::newRow("lowest") << "5" << "5";
    QTest::newRow("highest") << "12" << "12";
    QTest::newRow("below the range") << "4" << "";
    QTest::newRow("above the range") << "13" << "";
    QTest::newRow("just above the range") << "12.01" << "";
    QTest::newRow("just below the range") << "4.99" << "";
    QTest::newRow("negative") << "-6" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("not a number") << "8-" << "";
}

void TestUserOptions::fontSize() {
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    ShellFixture f;
    frmUsrOpt w(f.context);
    w.show();
    auto* box = w.findChild<QLineEdit*>(QStringLiteral("txtMinFont"));
    auto* ok = w.findChild<QPushButton*>(QStringLiteral("cmdOK"));
    box->clear();
    QTest::keyClicks(box, typed);
    // The font box keeps every typed character, unlike the date box, so only the OK button's state
    // reflects validity.
    QCOMPARE(box->text(), typed);
    QCOMPARE(ok->isEnabled(), !stored.isEmpty());
    // OK is both enabled and the default button exactly when the value is valid.
    QCOMPARE(ok->isDefault(), !stored.isEmpty());
    // A disabled QPushButton ignores the click, so an invalid value leaves iMinFont unwritten and
    // the window open.
    QTest::mouseClick(ok, Qt::LeftButton);
    // The default "unset" tells a missing key apart from any stored value.
    QCOMPARE(ToQt(f.Settings().ReadText("KALTOR", "iMinFont", "unset")),
             stored.isEmpty() ? QStringLiteral("unset") : stored);
    QCOMPARE(w.isVisible(), stored.isEmpty());
}

// The stored values are inverted: a checked bold box writes prtbold "0", and choosing ssohlp
// writes finger "1".
void TestUserOptions::okStoresBoldAndHelpChoice_data() {
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("olderHelp");
    QTest::addColumn<QString>("prtbold");
    QTest::addColumn<QString>("finger");
    QTest::newRow("bold, help in the browser") << true << false << "0"
                                               << "0";
    QTest::newRow("normal weight, help in the program's window") << false << true << "1"
                                                                 << "1";
}

void TestUserOptions::okStoresBoldAndHelpChoice() {
    QFETCH(bool, bold);
    QFETCH(bool, olderHelp);
    QFETCH(QString, prtbold);
    QFETCH(QString, finger);
    ShellFixture f;
    // The settings are pre-seeded with the opposite values, so the checks prove that OK writes
    // them rather than leaving old ones in place.
    f.Settings().WriteText("KALTOR", "finger", olderHelp ? "0" : "1");
    f.Settings().WriteText("KALTOR", "prtbold", bold ? "1" : "0");
    frmUsrOpt w(f.context);
    w.show();
    w.findChild<QCheckBox*>(QStringLiteral("c3dbold"))->setChecked(bold);
    w.findChild<QRadioButton*>(olderHelp ? QStringLiteral("ssohlp") : QStringLiteral("ssochm"))->setChecked(true);
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    QVERIFY(!w.isVisible());
    QCOMPARE(ToQt(f.Settings().ReadText("KALTOR", "prtbold", "unset")), prtbold);
    QCOMPARE(ToQt(f.Settings().ReadText("KALTOR", "finger", "unset")), finger);
    // OK also writes the unchanged font size, 7 by default.
    QCOMPARE(ToQt(f.Settings().ReadText("KALTOR", "iMinFont", "unset")), QStringLiteral("7"));
    // The help choice takes effect at once.
    QCOMPARE(ToQt(f.session.helpFile), ToQt(f.session.programDirectory) + QStringLiteral("help/index.html"));
    // The session takes finger's value as helpKind, and printBold is 0 when bold is checked.
    QCOMPARE(f.session.helpKind, olderHelp ? 1 : 0);
    QCOMPARE(f.session.printBold, bold ? 0 : 1);
}

void TestUserOptions::cancelStoresNothing() {
    // Both ways out are checked, each with a fresh fixture, and neither may write a setting or
    // change helpKind from 0.
    for (bool byEscape : {false, true}) {
        ShellFixture f;
        frmUsrOpt w(f.context);
        w.show();
        auto* box = w.findChild<QLineEdit*>(QStringLiteral("txtMinFont"));
        box->setText(QStringLiteral("11"));
        w.findChild<QRadioButton*>(QStringLiteral("ssohlp"))->setChecked(true);
        if (byEscape)
            QTest::keyClick(box, Qt::Key_Escape);
        else
            QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
        QVERIFY(!w.isVisible());
        QVERIFY(!f.Settings().HasKey("KALTOR", "iMinFont"));
        QVERIFY(!f.Settings().HasKey("KALTOR", "finger"));
        QCOMPARE(f.session.helpKind, 0);
    }
}

KALTOR_TEST_MAIN(TestUserOptions)
#include "test_frmusropt.moc"

// Page setup: margins in the chosen units, their limits, the key rules and what OK stores.
#include <sys/stat.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include "print/frmpagesetup.h"
#include "recordingplatform.h"
#include "shell/startup.h"
#include "testmain.h"

// Registers PageGeometry with Qt's meta-type system so it can be a QTest data column and be read
// back with QFETCH.
Q_DECLARE_METATYPE(kaltor::PageGeometry)

using namespace kaltor;

namespace {

// Twips per millimetre: 1440 twips to the inch divided by 25.4 mm. So 720 twips is 12.70 mm, and
// A4's 210 mm is about 11906 twips.
constexpr double kMm = 56.6929;

// Builds a page from millimetres by converting width and height to twips, with the same
// unprintable margin on every side. That margin is taken in twips as given, so 800 shows as 800 /
// 56.6929 = 14.11 mm.
PageGeometry PageOf(double widthMm, double heightMm, double unprintable) {
    return PageGeometry{widthMm * kMm, heightMm * kMm, unprintable, unprintable, unprintable, unprintable};
}

// Margins live in edit boxes and the page size in labels, so the edit box is tried first and the
// label second under the same name.
QString Text(QWidget& window, const char* name) {
    if (auto* box = window.findChild<QLineEdit*>(name)) return box->text();
    return window.findChild<QLabel*>(name)->text();
}

}  // namespace

class TestPageSetup : public QObject {
    Q_OBJECT

private:
    // One folder serves the whole test object; init deletes the settings file in it so no case
    // sees another's writes.
    QTemporaryDir dir_;
    // Reset in init, with settingsPath pointing each window at the file in dir_.
    SessionState session_;
    // Records messages and beeps and serves the page geometry the window reads; reset in init so
    // its counts start at zero.
    RecordingPlatform platform_;

    // Replaces the whole settings file. Every case calls it before building the window, so the
    // window starts from these values.
    void WriteSettings(const QByteArray& content) {
        QFile file(dir_.filePath("QUOREL.INI"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }
    // Reads a key from the KALTOR section, giving "<missing>" when it is absent so an unwritten
    // key is told apart from an empty one.
    std::string Setting(const char* key) {
        return Settings(session_).ReadText("KALTOR", key, "<missing>");
    }

private slots:
    // Runs before each case. The default page is A4 with no unprintable margin, so no
    // printer-margin notice appears unless a case sets one.
    void init() {
        QVERIFY(dir_.isValid());
        QFile::remove(dir_.filePath("QUOREL.INI"));
        session_ = SessionState();
        session_.settingsPath = dir_.filePath("QUOREL.INI").toStdString();
        platform_ = RecordingPlatform();
        platform_.geometry = PageOf(210, 297, 0);
    }

    // Only the third row stores a top margin, so the other rows show the 720-twip default: 720 /
    // 56.6929 = 12.70 mm, or 720 / 1440 = 0.50 in when iMeasure is 1.
    void shows_margins_and_page_in_the_stored_units_data() {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("margin");
        QTest::addColumn<QString>("length");
        QTest::addColumn<QString>("width");
        QTest::addColumn<PageGeometry>("page");
        QTest::newRow("720 twips in millimetres") << QByteArray("[KALTOR]\niMeasure=0\n") << "12.70"
                                                  << "297.00"
                                                  << "210.00" << PageOf(210, 297, 0);
        QTest::newRow("720 twips in inches") << QByteArray("[KALTOR]\niMeasure=1\n") << "0.50"
                                             << "11.69"
                                             << "8.27" << PageOf(210, 297, 0);
        // 1134 twips / 56.6929 = 20.0025, shown rounded to two places as 20.00.
        QTest::newRow("whole twips shown") << QByteArray("[KALTOR]\niMeasure=0\nitmgn=1134\n") << "20.00"
                                           << "297.00"
                                           << "210.00" << PageOf(210, 297, 0);
        // Printers give their pages in twips: A4 is 11906 x 16838, 210.012 x 297.009 mm,
        // shown as the 210 x 297 it is; Letter is 215.9 x 279.4 mm.
        QTest::newRow("A4 in a printer's twips") << QByteArray("[KALTOR]\niMeasure=0\n") << "12.70"
                                                 << "297.00"
                                                 << "210.00" << PageGeometry{11906, 16838, 0, 0, 0, 0};
        // 12240 / 56.6929 = 215.90 and 15840 / 56.6929 = 279.40, so the labels show Letter in
        // millimetres.
        QTest::newRow("Letter in a printer's twips") << QByteArray("[KALTOR]\niMeasure=0\n") << "12.70"
                                                     << "279.40"
                                                     << "215.90" << PageGeometry{12240, 15840, 0, 0, 0, 0};
        // In inches A4 is 11906 / 1440 = 8.27 wide and 16838 / 1440 = 11.69 long.
        QTest::newRow("A4 in inches") << QByteArray("[KALTOR]\niMeasure=1\n") << "0.50"
                                      << "11.69"
                                      << "8.27" << PageGeometry{11906, 16838, 0, 0, 0, 0};
    }
    // Every row also expects OK enabled, since the default margins fit, and the c3dwide box
    // hidden.
    void shows_margins_and_page_in_the_stored_units() {
        QFETCH(QByteArray, settings);
        QFETCH(QString, margin);
        QFETCH(QString, length);
        QFETCH(QString, width);
        QFETCH(PageGeometry, page);
        platform_.geometry = page;
        WriteSettings(settings);
        AppContext context{session_, platform_};
        frmPageSetup window(context);
        QCOMPARE(window.windowTitle(), QString("Page Setup"));
        QCOMPARE(Text(window, "txtMargin0"), margin);
        QCOMPARE(Text(window, "lblHeightV"), length);
        QCOMPARE(Text(window, "lblWidthV"), width);
        QVERIFY(window.findChild<QPushButton*>("cmdOK")->isEnabled());
        QVERIFY(window.findChild<QCheckBox*>("c3dwide")->isHidden());
    }

    // The page labels convert along with the margins: 8.27 in is the 210 mm A4 width, and
    // switching back restores 12.70.
    void switching_units_converts_the_shown_margins() {
        AppContext context{session_, platform_};
        frmPageSetup window(context);
        QCOMPARE(Text(window, "txtMargin2"), QString("12.70"));
        window.findChild<QRadioButton*>("optUnits1")->click();
        QCOMPARE(Text(window, "txtMargin2"), QString("0.50"));
        QCOMPARE(Text(window, "lblWidthV"), QString("8.27"));
        window.findChild<QRadioButton*>("optUnits0")->click();
        QCOMPARE(Text(window, "txtMargin2"), QString("12.70"));
    }

    // Each pair of opposite margins may take at most a quarter of its page side: 297 / 4 = 74.25
    // mm for top plus bottom, and 210 / 4 = 52.5 mm for left plus right.
    void margins_enable_ok_only_while_valid_data() {
        QTest::addColumn<QStringList>("margins");  // top, bottom, left, right in mm
        QTest::addColumn<bool>("enabled");
        // 60 + 20 = 80 is over 74.25, while 60 + 14 = 74 is under it.
        QTest::newRow("top 60 + bottom 20 exceed a quarter of 297") << QStringList{"60", "20", "10", "10"} << false;
        QTest::newRow("top 60 + bottom 14 fit in 74.25") << QStringList{"60", "14", "10", "10"} << true;
        // 30 + 23 = 53 is over 52.5, while 30 + 22.4 = 52.4 is within it.
        QTest::newRow("left + right over a quarter of 210") << QStringList{"10", "10", "30", "23"} << false;
        QTest::newRow("left + right within a quarter") << QStringList{"10", "10", "30", "22.4"} << true;
        // Text that does not parse, an empty box or a negative value disables OK whatever the
        // other boxes hold; zero everywhere is allowed.
        QTest::newRow("not a number") << QStringList{"1.2.3", "10", "10", "10"} << false;
        QTest::newRow("empty box") << QStringList{"", "10", "10", "10"} << false;
        QTest::newRow("negative") << QStringList{"-1", "10", "10", "10"} << false;
        QTest::newRow("all zero") << QStringList{"0", "0", "0", "0"} << true;
    }
    // setText does not pass through the key filter, so values the keyboard would refuse, such as
    // "-1", still reach the validation.
    void margins_enable_ok_only_while_valid() {
        QFETCH(QStringList, margins);
        QFETCH(bool, enabled);
        AppContext context{session_, platform_};
        frmPageSetup window(context);
        for (int i = 0; i < 4; ++i)
            window.findChild<QLineEdit*>(QString("txtMargin%1").arg(i))->setText(margins[i]);
        auto* ok = window.findChild<QPushButton*>("cmdOK");
        QCOMPARE(ok->isEnabled(), enabled);
        // OK is the default button only while it is enabled, so Enter accepts the dialog only with
        // valid margins.
        QCOMPARE(ok->isDefault(), enabled);
    }

    void margin_boxes_take_six_digits_or_points() {
        AppContext context{session_, platform_};
        frmPageSetup window(context);
        // The window is shown and given a moment so the box really holds the keyboard focus before
        // keys are sent.
        window.show();
        auto* box = window.findChild<QLineEdit*>("txtMargin0");
        box->setFocus();
        QTest::qWait(20);
        // setText puts in six characters without the key filter. The cursor then moves to the end
        // with nothing selected, so the next key would append.
        box->setText("12.345");
        box->deselect();
        box->end(false);
        // A seventh character is refused with one beep, and the text stays as it was.
        QTest::keyClick(box, Qt::Key_7, Qt::NoModifier);
        QCOMPARE(platform_.beeps, 1);
        QCOMPARE(box->text(), QString("12.345"));

        // Typing over a selection replaces it, so the first key is taken.
        box->selectAll();
        QTest::keyClick(box, Qt::Key_2);
        QCOMPARE(box->text(), QString("2"));
        // "25.5" has only four characters, so each of these keys is taken with no beep.
        QTest::keyClicks(box, "5.5");
        QCOMPARE(box->text(), QString("25.5"));
        QCOMPARE(platform_.beeps, 1);

        // A letter and a minus sign are each refused with a beep, two more in all, so a negative
        // margin cannot be typed.
        QTest::keyClick(box, Qt::Key_A);
        QTest::keyClick(box, Qt::Key_Minus);
        QCOMPARE(platform_.beeps, 3);
        // Backspace is let through without a beep and removes the last character.
        QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(box->text(), QString("25."));
        QCOMPARE(platform_.beeps, 3);
    }

    void ok_stores_units_whole_twips_and_options() {
        // Keys the window does not edit, iautowide and wrkpath, must come back unchanged after OK
        // writes the section.
        WriteSettings("[KALTOR]\nprtbold=0\niautowide=1\nwrkpath=/data\n");
        AppContext context{session_, platform_};
        frmPageSetup window(context);
        window.findChild<QRadioButton*>("optUnits1")->click();
        // In inches, top 1 is stored as 1440 twips. Right 0.33 gives 0.33 x 1440 = 475.2, stored
        // as the whole 475. Bottom is left untouched and keeps the 720 default.
        window.findChild<QLineEdit*>("txtMargin0")->setText("1");
        window.findChild<QLineEdit*>("txtMargin3")->setText("0.33");
        // Unchecking the bold box stores prtbold as 1 and sets session_.printBold to 1, replacing
        // the 0 written above.
        window.findChild<QCheckBox*>("c3dbold")->setChecked(false);
        window.findChild<QPushButton*>("cmdOK")->click();
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QCOMPARE(Setting("iMeasure"), std::string("1"));
        QCOMPARE(Setting("itmgn"), std::string("1440"));
        QCOMPARE(Setting("ibmgn"), std::string("720"));
        QCOMPARE(Setting("irmgn"), std::string("475"));
        QCOMPARE(Setting("iautowide"), std::string("1"));
        QCOMPARE(Setting("prtbold"), std::string("1"));
        QCOMPARE(Setting("wrkpath"), std::string("/data"));
        QCOMPARE(session_.printBold, 1);
    }

    // A settings file that is a folder or a FIFO cannot be replaced: OK says so in one
    // sentence naming the file, and the window stays open.
    void ok_onto_settings_that_are_not_a_file_says_why_data() {
        QTest::addColumn<bool>("folder");
        QTest::newRow("a folder") << true;
        QTest::newRow("a FIFO") << false;
    }
    void ok_onto_settings_that_are_not_a_file_says_why() {
        QFETCH(bool, folder);
        const std::string path = session_.settingsPath.string();
        // The settings path is made a folder or a named pipe before the window is built; mkfifo
        // returns 0 on success.
        QVERIFY(folder ? QDir().mkdir(dir_.filePath("QUOREL.INI")) : ::mkfifo(path.c_str(), 0600) == 0);
        AppContext context{session_, platform_};
        frmPageSetup window(context);
        window.findChild<QPushButton*>("cmdOK")->click();
        // Whether the obstacle survived is noted, and it is removed before any check. A failing
        // check ends the case at once, and init's QFile::remove cannot delete a folder left
        // behind.
        const bool stillThere = folder ? QFileInfo(dir_.filePath("QUOREL.INI")).isDir()
                                       : QFileInfo(dir_.filePath("QUOREL.INI")).exists();
        folder ? QDir().rmdir(dir_.filePath("QUOREL.INI")) : QFile::remove(dir_.filePath("QUOREL.INI"));
        // A result other than Accepted means the window stayed open after the failed save.
        QVERIFY(window.result() != int(QDialog::Accepted));
        QVERIFY(stillThere);
        QCOMPARE(platform_.messages.size(), std::size_t(1));
        QCOMPARE(platform_.messages[0].kind, MessageKind::Error);
        // The first line is the heading; the second names the path and the kind of object found
        // there.
        QCOMPARE(platform_.messages[0].text,
                 "The settings could not be saved\nCannot write " + path + ": it is a " + (folder ? "folder" : "FIFO"));
    }

    void cancel_stores_nothing() {
        AppContext context{session_, platform_};
        frmPageSetup window(context);
        // The margin is changed in the box, but Cancel writes no itmgn key; init removed the file,
        // so none existed before.
        window.findChild<QLineEdit*>("txtMargin0")->setText("30");
        window.findChild<QPushButton*>("cmdCancel")->click();
        QCOMPARE(Setting("itmgn"), std::string("<missing>"));
    }

    // 800 twips per side: 800 / 56.6929 = 14.11 mm, and 800 / 1440 = 0.556, shown as 0.56 with an
    // inch mark.
    void printer_margins_message_data() {
        QTest::addColumn<int>("units");
        QTest::addColumn<QString>("text");
        QTest::newRow("millimetres") << 0
                                     << "Current printer cannot print outside these margins\n"
                                        "Left: \t14.11mm\t\tRight:  \t14.11mm\n"
                                        "Top:  \t14.11mm\t\tBottom: \t14.11mm";
        QTest::newRow("inches") << 1
                                << "Current printer cannot print outside these margins\n"
                                   "Left: \t0.56\"\t\tRight:  \t0.56\"\n"
                                   "Top:  \t0.56\"\t\tBottom: \t0.56\"";
    }
    void printer_margins_message() {
        QFETCH(int, units);
        QFETCH(QString, text);
        WriteSettings("[KALTOR]\niMeasure=" + QByteArray::number(units) + "\n");
        // The 720-twip default margins lie inside the 800 twips the printer cannot reach, which is
        // what brings the notice on showing.
        platform_.geometry = PageOf(210, 297, 800);
        AppContext context{session_, platform_};
        frmPageSetup window(context);
        window.show();
        // QTRY_COMPARE keeps the event loop running while it waits, since the notice comes once
        // the window is shown.
        QTRY_COMPARE(platform_.messages.size(), std::size_t(1));
        QCOMPARE(platform_.messages[0].title, std::string("KALTOR Message"));
        QCOMPARE(QString::fromStdString(platform_.messages[0].text), text);

        // OK still stores, after the same notice.
        window.findChild<QPushButton*>("cmdOK")->click();
        // The second message is the notice repeated, and the margins are still stored, top as its
        // 720-twip default.
        QCOMPARE(platform_.messages.size(), std::size_t(2));
        QCOMPARE(Setting("itmgn"), std::string("720"));
    }

    // 250 twips is below the 720 default margins, so nothing appears on opening. cmdPMgn shows the
    // limits on request: 250 / 56.6929 = 4.41 mm.
    void margins_within_the_printer_show_no_message_until_asked() {
        platform_.geometry = PageOf(210, 297, 250);
        AppContext context{session_, platform_};
        frmPageSetup window(context);
        window.show();
        QTest::qWait(20);
        QVERIFY(platform_.messages.empty());
        window.findChild<QPushButton*>("cmdPMgn")->click();
        QCOMPARE(platform_.messages.size(), std::size_t(1));
        QVERIFY(platform_.messages[0].text.find("Left: \t4.41mm") != std::string::npos);
    }

    void without_a_printer_the_page_is_a4() {
        // With no geometry the page falls back to A4 with no unprintable margin, so no notice
        // appears and OK stays enabled.
        platform_.geometry.reset();
        AppContext context{session_, platform_};
        frmPageSetup window(context);
        window.show();
        QTest::qWait(20);
        QCOMPARE(Text(window, "lblHeightV"), QString("297.00"));
        QCOMPARE(Text(window, "lblWidthV"), QString("210.00"));  // 11906 twips, 210.012 mm
        QVERIFY(platform_.messages.empty());
        QVERIFY(window.findChild<QPushButton*>("cmdOK")->isEnabled());
    }
};

KALTOR_TEST_MAIN(TestPageSetup)
#include "test_pagesetup.moc"

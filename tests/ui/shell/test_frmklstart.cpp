// The start window: caption, keys, its menu and the web button.
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "base/windowcatalog.h"
#include "shell/frmklstart.h"
#include "shell/shellwindows.h"
#include "shell/supplierdetails.h"
#include "shelltestsupport.h"
#include "testmain.h"

using namespace kaltor;
using kaltor::testing::ShellFixture;

// Registers MessageAnswer with Qt's type system, which QTest needs before addColumn<MessageAnswer>
// and QFETCH can hold it in the email and web-button data tables.
Q_DECLARE_METATYPE(kaltor::MessageAnswer)

namespace {

// The shell's own windows, with the given entries replaced by counters so that
// nothing modal opens during a test.
struct Catalog {
    // Starts out holding the shell's real entries; the constructor then adds the hooked names to
    // it.
    WindowCatalog catalog;
    // Counts, per hooked entry, how often the window asked to open it. Because operator[] inserts
    // a zero, the tests can read any name, even one that was never opened, and get 0.
    std::map<QString, int> opened;
    // InstallShellWindows runs first, so each hooked name is added after the shell's own entry of
    // that name.
    explicit Catalog(std::initializer_list<const char*> hooked) {
        InstallShellWindows(catalog);
        for (const char* name : hooked) {
            const QString entry = QString::fromLatin1(name);
            // The counter lambda captures this, so a Catalog must outlive every window built on it
            // and must not be copied or moved while those windows exist.
            catalog.Add(entry, [this, entry](AppContext&, QWidget*) { ++opened[entry]; });
        }
    }
};

}  // namespace

class TestStartWindow : public QObject {
    Q_OBJECT
private slots:
    void captionAndPanelShowTheVersion();
    void keys_data();
    void keys();
    void exitEntryEndsTheProgram();
    void entriesWithoutAWindowAreDisabled();
    void helpContentsOpensTheHelpFile();
    void emailAsksFirst_data();
    void emailAsksFirst();
    void webButton_data();
    void webButton();
    void unreadableSettingsAreNamedOnce();
};

// The window title and the version panel must carry the same text.
void TestStartWindow::captionAndPanelShowTheVersion() {
    ShellFixture f;
    Catalog c({"mnuenter"});
    frmKlstart w(f.context, c.catalog);
    QCOMPARE(w.windowTitle(), QStringLiteral("KALTOR Version 16.00"));
    QCOMPARE(w.findChild<QLabel*>(QStringLiteral("pnlversion"))->text(), QStringLiteral("KALTOR Version 16.00"));
    struct Entry { const char* name; const char* caption; };
    // Each pair checks both that the action exists and its exact caption; '&' marks the mnemonic
    // letter in Qt text, so it is part of the compared string.
    for (Entry e : {Entry{"mnuenter", "&Enter Kaltor"}, Entry{"mnuhlpcon", "Help &Contents"},
                    Entry{"mncv", "Check Version"}, Entry{"mnuabout", "&About"},
                    Entry{"mnuer", "Send an Email to &Us"}, Entry{"mnurl", "Relocate Data Files"},
                    Entry{"mnuexit", "E&xit"}}) {
        auto* action = w.findChild<QAction*>(QString::fromLatin1(e.name));
        QVERIFY2(action, e.name);
        QCOMPARE(action->text(), QString::fromLatin1(e.caption));
    }
    QCOMPARE(w.findChild<QPushButton*>(QStringLiteral("cm3dweb"))->text(), QStringLiteral("&Web Page"));
}

// onButton chooses whether the key goes to the web button or to the window itself. menuOpenings is
// the expected number of times the Enter entry was opened. stillOpen says whether the window
// should still be visible afterwards.
void TestStartWindow::keys_data() {
    QTest::addColumn<bool>("onButton");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("menuOpenings");
    QTest::addColumn<bool>("stillOpen");
    QTest::newRow("a letter on the window") << false << int(Qt::Key_A) << 0 << 1 << true;
    QTest::newRow("a letter on the web button") << true << int(Qt::Key_K) << 0 << 1 << true;
    QTest::newRow("space on the web button opens the menu, not the web") << true << int(Qt::Key_Space) << 0 << 1 << true;
    QTest::newRow("Enter") << true << int(Qt::Key_Return) << 0 << 1 << true;
    QTest::newRow("a function key") << false << int(Qt::Key_F5) << 0 << 1 << true;
    // A modifier key on its own opens nothing.
    QTest::newRow("Shift alone") << false << int(Qt::Key_Shift) << int(Qt::ShiftModifier) << 0 << true;
    QTest::newRow("an Alt combination is left to the menus") << false << int(Qt::Key_Q) << int(Qt::AltModifier) << 0 << true;
    // Escape opens nothing and hides the window, whether it reaches the window or the button.
    QTest::newRow("Esc on the window ends the program") << false << int(Qt::Key_Escape) << 0 << 0 << false;
    QTest::newRow("Esc on the button ends the program") << true << int(Qt::Key_Escape) << 0 << 0 << false;
}

// Every row also requires that no key raises a message box or opens an address.
void TestStartWindow::keys() {
    QFETCH(bool, onButton);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, menuOpenings);
    QFETCH(bool, stillOpen);
    ShellFixture f;
    Catalog c({"mnuenter"});
    frmKlstart w(f.context, c.catalog);
    // The window must be shown so that isVisible can reveal whether the key closed it.
    w.show();
    // The cast gives both branches of the conditional one pointer type, since a QPushButton* and a
    // frmKlstart* do not convert to each other.
    QWidget* target = onButton ? static_cast<QWidget*>(w.findChild<QPushButton*>(QStringLiteral("cm3dweb"))) : &w;
    // The modifiers travel through the data table as int and are turned back into flags here.
    QTest::keyClick(target, static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(c.opened[QStringLiteral("mnuenter")], menuOpenings);
    QCOMPARE(w.isVisible(), stillOpen);
    QVERIFY(f.platform.openedAddresses.empty());
    QVERIFY(f.platform.messages.empty());
}

void TestStartWindow::exitEntryEndsTheProgram() {
    ShellFixture f;
    Catalog c({"mnuenter"});
    frmKlstart w(f.context, c.catalog);
    w.show();
    // Triggering the action directly needs no menu to be open.
    w.findChild<QAction*>(QStringLiteral("mnuexit"))->trigger();
    QVERIFY(!w.isVisible());
    // Ending the program must not pass through the Enter entry.
    QCOMPARE(c.opened[QStringLiteral("mnuenter")], 0);
}

// With nothing hooked, only the entries InstallShellWindows provides are present. The check
// expects the Check Version, email and relocate entries to be disabled and the other four enabled.
void TestStartWindow::entriesWithoutAWindowAreDisabled() {
    ShellFixture f;
    Catalog c({});
    frmKlstart w(f.context, c.catalog);
    for (const char* name : {"mncv", "mnuer", "mnurl"})
        QVERIFY2(!w.findChild<QAction*>(QString::fromLatin1(name))->isEnabled(), name);
    for (const char* name : {"mnuenter", "mnuhlpcon", "mnuabout", "mnuexit"})
        QVERIFY2(w.findChild<QAction*>(QString::fromLatin1(name))->isEnabled(), name);

    // A second catalog hooks two of those entries, and each trigger must reach its hook exactly
    // once.
    Catalog withAll({"mncv", "mnurl"});
    frmKlstart all(f.context, withAll.catalog);
    all.findChild<QAction*>(QStringLiteral("mncv"))->trigger();
    all.findChild<QAction*>(QStringLiteral("mnurl"))->trigger();
    QCOMPARE(withAll.opened[QStringLiteral("mncv")], 1);
    QCOMPARE(withAll.opened[QStringLiteral("mnurl")], 1);
}

// The fake platform is set to report a failing open, so the test can check the exact warning the
// window draws from that result.
void TestStartWindow::helpContentsOpensTheHelpFile() {
    ShellFixture f;
    f.platform.openDocumentResult = 2;
    // The expected message title below matches the caption set here.
    f.platform.activeCaption = "KALTOR Version 16.00";
    Catalog c({});
    frmKlstart w(f.context, c.catalog);
    w.findChild<QAction*>(QStringLiteral("mnuhlpcon"))->trigger();
    // Comparing the whole vector requires exactly one document to be opened: the session's help
    // file.
    QVERIFY(f.platform.openedDocuments == std::vector<std::string>{f.session.helpFile});
    QCOMPARE(f.platform.messages.size(), std::size_t(1));
    QCOMPARE(ToQt(f.platform.messages[0].title), QStringLiteral("KALTOR Version 16.00"));
    QCOMPARE(ToQt(f.platform.messages[0].text), ToQt("Failed to open " + f.session.helpFile + ". File Not Found"));
}

// The queued answer decides whether the email window opens: Yes opens it once, No leaves it at 0.
void TestStartWindow::emailAsksFirst_data() {
    QTest::addColumn<MessageAnswer>("answer");
    QTest::addColumn<int>("opened");
    QTest::newRow("Yes opens the e-mail window") << MessageAnswer::Yes << 1;
    QTest::newRow("No does not") << MessageAnswer::No << 0;
}

void TestStartWindow::emailAsksFirst() {
    QFETCH(MessageAnswer, answer);
    QFETCH(int, opened);
    ShellFixture f;
    // The fake message box takes its answers from this list, one answer per question.
    f.platform.answers = {answer};
    Catalog c({"mnuer"});
    frmKlstart w(f.context, c.catalog);
    // The action is triggered without showing the window, so this path does not depend on
    // visibility.
    w.findChild<QAction*>(QStringLiteral("mnuer"))->trigger();
    QCOMPARE(c.opened[QStringLiteral("mnuer")], opened);
    QCOMPARE(f.platform.messages.size(), std::size_t(1));
    const auto& m = f.platform.messages[0];
    // The question must be a warning question with Yes and No buttons only.
    QVERIFY(m.kind == MessageKind::WarningQuestion && m.buttons == MessageButtons::YesNo);
    QCOMPARE(ToQt(m.title), QStringLiteral("KALTOR Message"));
    QCOMPARE(ToQt(m.text),
             QStringLiteral("The option you have selected will send an Email to\n"
                            "your supplier. It also expects that you have nominated an\n"
                            "SMTP server and return Email address using 'Email Setup'.\n\n"
                            "Do you want to continue with this option?"));
}

// Each row gives the supplier file's bytes, the answer to the one question, the address that
// should be opened, and whether the window survives.
void TestStartWindow::webButton_data() {
    QTest::addColumn<QByteArray>("supplierFile");  // empty: no file
    QTest::addColumn<MessageAnswer>("answer");
    QTest::addColumn<QString>("address");          // empty: nothing opened
    QTest::addColumn<bool>("stillOpen");
    const QByteArray full = "\"Acme Distribution\",\"PO Box 9\",\"Suite 2, 5 Main St\",\"Perth WA 6000\","
                            "\"Ph 08 5550 0001\",\"Fax 08 5550 0002\",\"Visit www.acme-dist.example/kaltor \","
                            "\"Ph 08 5550 0003\",\"Fax 08 5550 0004\",\"help@acme-dist.example\"\r\n";
    // Cancel neither opens an address nor closes the window.
    QTest::newRow("Cancel does nothing") << full << MessageAnswer::Cancel << "" << true;
    QTest::newRow("No opens the page and keeps running")
        << full << MessageAnswer::No << "http://www.acme-dist.example/kaltor" << true;
    // Yes is the only answer that ends the program, and it still opens the page first.
    QTest::newRow("Yes opens the page and ends the program")
        << full << MessageAnswer::Yes << "http://www.acme-dist.example/kaltor" << false;
    // When the seventh field has no "www", kMakerWebAddress is opened instead.
    QTest::newRow("a seventh field without www opens the maker's address")
        << QByteArray("a,b,c,d,e,f,\"see our site\",h,i,j\r\n") << MessageAnswer::No << kMakerWebAddress << true;
    // A file with only two fields cannot supply a seventh, so the window's built-in web text is
    // used.
    QTest::newRow("a short file keeps the built-in web text")
        << QByteArray("\"Acme\",\"PO Box 9\"\r\n") << MessageAnswer::No << "http://www.quorel.example" << true;
    // A missing file leads to the same address as the short file.
    QTest::newRow("no supplier file") << QByteArray() << MessageAnswer::No << "http://www.quorel.example" << true;
}

// Clicking the web button always asks first. Unlike the keys test, where keys on the button open
// the Enter entry, the mouse click takes the web path.
void TestStartWindow::webButton() {
    QFETCH(QByteArray, supplierFile);
    QFETCH(MessageAnswer, answer);
    QFETCH(QString, address);
    QFETCH(bool, stillOpen);
    ShellFixture f;
    // An empty value means no file is written at all, not that an empty file is written.
    if (!supplierFile.isEmpty()) f.WriteProgramFile("sup.txt", supplierFile);
    f.platform.answers = {answer};
    Catalog c({"mnuenter"});
    frmKlstart w(f.context, c.catalog);
    w.show();
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("cm3dweb")), Qt::LeftButton);
    // Exactly one question is asked, whatever the supplier file holds.
    QCOMPARE(f.platform.messages.size(), std::size_t(1));
    const auto& m = f.platform.messages[0];
    QVERIFY(m.kind == MessageKind::WarningQuestion && m.buttons == MessageButtons::YesNoCancel);
    QCOMPARE(ToQt(m.title), QStringLiteral("KALTOR Message"));
    QCOMPARE(ToQt(m.text), QStringLiteral("If the reason for accessing the web site is to Update this software module,\n"
                                          "then this Application must be closed first. Do you want to close the "
                                          "application now (Y/N)?"));
    // An empty expected address means nothing may be opened.
    if (address.isEmpty())
        QVERIFY(f.platform.openedAddresses.empty());
    else
        QVERIFY(f.platform.openedAddresses == std::vector<std::string>{FromQt(address)});
    QCOMPARE(w.isVisible(), stillOpen);
    // The web path must never open the Enter entry.
    QCOMPARE(c.opened[QStringLiteral("mnuenter")], 0);
}


// A settings file that is a folder leaves the defaults; the start window says so once.
void TestStartWindow::unreadableSettingsAreNamedOnce() {
    ShellFixture f;
    // A folder at the settings path makes the settings unreadable. mkpath also creates any missing
    // parent folders.
    QVERIFY(QDir().mkpath(QString::fromStdString(f.session.settingsPath.string())));
    Catalog c({"mnuenter"});
    frmKlstart w(f.context, c.catalog);
    w.show();
    // The warning only appears once the window has been shown and the event loop has run.
    // QTRY_COMPARE keeps processing events until it arrives or the default timeout expires.
    QTRY_COMPARE(f.platform.messages.size(), std::size_t{1});
    QCOMPARE(f.platform.messages[0].kind, MessageKind::Warning);
    QCOMPARE(f.platform.messages[0].title, std::string("KALTOR Message"));
    QCOMPARE(QString::fromStdString(f.platform.messages[0].text),
             "The settings file " + QString::fromStdString(f.session.settingsPath.string()) +
                 " cannot be read: it is a folder. The default settings are used.");
    // Showing the window a second time and waiting must not raise the warning again; the count
    // stays at 1.
    w.hide();
    w.show();
    QTest::qWait(50);
    QCOMPARE(f.platform.messages.size(), std::size_t{1});
}

KALTOR_TEST_MAIN(TestStartWindow)
#include "test_frmklstart.moc"

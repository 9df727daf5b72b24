// The main menu: every entry as designed, what opening an entry does first and after.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QtTest>
#include <stdexcept>

#include "base/windowcatalog.h"
#include "shell/frmklmain.h"
#include "shell/numbers.h"
#include "shell/shellwindows.h"
#include "shell/startup.h"
#include "shelltestsupport.h"
#include "testmain.h"

using namespace kaltor;
using kaltor::testing::ShellFixture;

namespace {

// Every entry replaced by a hook that runs `onOpen` (nothing modal opens).
struct HookedCatalog {
    WindowCatalog catalog;
    QStringList opened;
    // May be left empty, in which case a hooked entry only records its name. Tests set it to
    // throw, to see how the menu handles errors.
    std::function<void(const QString&)> onOpen;
    void Hook(const QString& entry) {
        // The lambda captures this, so a HookedCatalog must stay in place and outlive any window
        // using its catalog. The name is recorded before onOpen runs, so a throwing hook is still
        // counted as opened.
        catalog.Add(entry, [this, entry](AppContext&, QWidget*) {
            opened << entry;
            if (onOpen) onOpen(entry);
        });
    }
};

// These are the same thirty names as the rows of entries_data; mnuexit is left out because it sits
// on the menu bar.
const char* const kAllEntries[] = {
    "mnulease", "mnucint", "mnusint", "menuvarp", "mnvps", "mnur78", "mnlb", "mnusink", "mnucum",
    "mnupropsh", "mnuca", "mnudiv7", "mnueffi", "mnudbd", "mnulmv", "mnulsl", "mnulslcalc", "mnucgt",
    "mnuqtax", "mnucadd", "mnuap", "mnusysut", "mnupselect", "mnupageset", "mnusetdate", "mnurl",
    "mnudispm", "mnuprtm", "mnutxt", "txtmode"};

}  // namespace

class TestMainMenu : public QObject {
    Q_OBJECT
private slots:
    void entries_data();
    void entries();
    void entryEnabledOnlyWithAWindow();
    void loadShowsPrinter();
    void loadWarnsOfAMissingApplicationPrinter();
    void systemUtilitiesRereadsTheWorkDirectory();
    void manualEntriesUseModeSixAndIgnoreErrors();
    void otherEntriesReportErrors();
    void escapeAndExitCloseTheMenu();
    void helpButtonOpensHelp();
};

void TestMainMenu::entries_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("menu");
    const QString loans = QStringLiteral("&Loan Calculations");
    const QString other = QStringLiteral("&Other Functions");
    const QString util = QStringLiteral("&Utilities");
    const QString manual = QStringLiteral("Print &Manual");
    // menu is a reference to one of the four QStrings above, which outlive rows within this
    // function.
    struct Row { const char* entry; const char* caption; const QString& menu; };
    const Row rows[] = {
        {"mnulease", "&Lease/HP Calculations", loans},
        {"mnucint", "&Compound Interest", loans},
        {"mnusint", "&Simple Interest", loans},
        {"menuvarp", "&Variable Payments (Simple)", loans},
        {"mnvps", "Variable Payments (Split)", loans},
        {"mnur78", "&Rule 78 Apportionment", loans},
        {"mnlb", "Lease/&Buy Comparison", loans},
        {"mnusink", "Sinking &Fund + Present Value", loans},
        {"mnucum", "Cumulative &Investment", loans},
        {"mnupropsh", "Compare &Property to Shares", loans},
        {"mnuca", "Compound &Accrual", loans},
        {"mnudiv7", "&Division 7A Loan Calculation", loans},
        {"mnueffi", "&Effective Interest Rate", loans},
        {"mnudbd", "&Calculate Days Between Dates", other},
        {"mnulmv", "&Sale of Leased Motor Vehicle", other},
        {"mnulsl", "&Projected Long Service Leave Liability", other},
        {"mnulslcalc", "&Long Service Leave Calculation", other},
        {"mnucgt", "Capital &Gains Module", other},
        {"mnuqtax", "&Quick Personal Tax Calculator", other},
        {"mnucadd", "Column &Adder", other},
        {"mnuap", "All&ocated Pension Limits", other},
        {"mnusysut", "&System Utilities", util},
        {"mnupselect", "&Printer Selection", util},
        {"mnupageset", "P&age Setup", util},
        {"mnusetdate", "Set Today's &Date", util},
        {"mnurl", "Relocate Data Files", util},
        {"mnudispm", "&Display", manual},
        {"mnuprtm", "&Print ", manual},
        {"mnutxt", "&Text File", manual},
        {"txtmode", "&Mode", manual},
    };
    for (const Row& r : rows)
        QTest::newRow(r.entry) << QString::fromLatin1(r.entry) << QString::fromLatin1(r.caption) << r.menu;
}

void TestMainMenu::entries() {
    QFETCH(QString, entry);
    QFETCH(QString, caption);
    QFETCH(QString, menu);
    ShellFixture f;
    WindowCatalog catalog;
    frmKlmain w(f.context, catalog);
    // Exactly one action may carry the name. Its QObject parent must be the menu that both has the
    // expected title and lists the action.
    const QList<QAction*> found = w.findChildren<QAction*>(entry);
    QCOMPARE(found.size(), 1);
    QCOMPARE(found[0]->text(), caption);
    auto* owner = qobject_cast<QMenu*>(found[0]->parent());
    QVERIFY(owner);
    QCOMPARE(owner->title(), menu);
    QVERIFY(owner->actions().contains(found[0]));
    // Print Manual is a submenu, so its own parent must be the Utilities menu.
    if (menu == QLatin1String("Print &Manual")) {
        auto* utilities = qobject_cast<QMenu*>(owner->parent());
        QVERIFY(utilities);
        QCOMPARE(utilities->title(), QStringLiteral("&Utilities"));
    }
}

// An entry is enabled only when the catalog holds a window for it. InstallShellWindows supplies
// mnusysut and mnusetdate among these thirty names, and two more are added by hand. The catalog is
// filled before the window is built.
void TestMainMenu::entryEnabledOnlyWithAWindow() {
    ShellFixture f;
    WindowCatalog catalog;
    InstallShellWindows(catalog);
    catalog.Add(QStringLiteral("mnucint"), [](AppContext&, QWidget*) {});
    catalog.Add(QStringLiteral("mnudispm"), [](AppContext&, QWidget*) {});
    frmKlmain w(f.context, catalog);
    for (const char* name : kAllEntries) {
        const QString entry = QString::fromLatin1(name);
        const bool expected = entry == QLatin1String("mnucint") || entry == QLatin1String("mnudispm") ||
                              entry == QLatin1String("mnusysut") || entry == QLatin1String("mnusetdate");
        QVERIFY2(w.findChild<QAction*>(entry)->isEnabled() == expected, name);
    }
    // Exit belongs to the menu bar itself and stays enabled without any catalog entry.
    auto* exit = w.findChild<QAction*>(QStringLiteral("mnuexit"));
    QCOMPARE(exit->text(), QStringLiteral("&Exit"));
    QVERIFY(exit->isEnabled());
    QVERIFY(qobject_cast<QMenuBar*>(exit->parent()));
}

// With no stored application printer, the label shows the platform's default printer and no
// message appears.
void TestMainMenu::loadShowsPrinter() {
    ShellFixture f;
    f.platform.printers = {"Front Desk"};
    f.platform.defaultPrinter = "Front Desk";
    WindowCatalog catalog;
    frmKlmain w(f.context, catalog);
    QCOMPARE(w.windowTitle(), QStringLiteral("KALTOR"));
    QCOMPARE(w.findChild<QLabel*>(QStringLiteral("lblprtname"))->text(), QStringLiteral("Front Desk"));
    QVERIFY(f.platform.messages.empty());
}

// The stored printer is not among the platform's printers. After loading it and building the
// window there is exactly one message in total, and the label falls back to PrinterDisplayName.
void TestMainMenu::loadWarnsOfAMissingApplicationPrinter() {
    ShellFixture f;
    f.platform.printers = {"Front Desk"};
    f.platform.defaultPrinter = "Front Desk";
    f.Settings().WriteText("KALTOR", "wrkprint", "Removed Laser");
    LoadApplicationPrinter(f.session, f.platform);
    WindowCatalog catalog;
    frmKlmain w(f.context, catalog);
    QCOMPARE(f.platform.messages.size(), std::size_t(1));
    QCOMPARE(ToQt(f.platform.messages[0].text),
             QStringLiteral("Selected Application Printer Does not Exist, System Printer will be Selected"));
    QCOMPARE(ToQt(f.platform.messages[0].title), QStringLiteral("KALTOR Message"));
    QCOMPARE(w.findChild<QLabel*>(QStringLiteral("lblprtname"))->text(),
             ToQt(PrinterDisplayName(f.session, f.platform)));
    // The wrkprint key is kept but its value is blanked: trimmed, it reads back empty rather than
    // "unset".
    QVERIFY(f.Settings().HasKey("KALTOR", "wrkprint"));
    QCOMPARE(ToQt(Trim(f.Settings().ReadText("KALTOR", "wrkprint", "unset"))), QString());
}

void TestMainMenu::systemUtilitiesRereadsTheWorkDirectory() {
    ShellFixture f;
    // "/srv/clients/" is 13 characters, so the path is 60. The session starts with only its first
    // 54.
    const std::string longPath = "/srv/clients/" + std::string(47, 'w');  // 60 characters
    f.Settings().WriteText("KALTOR", "wrkpath", longPath);
    f.session.workDirectory = longPath.substr(0, 54);
    HookedCatalog c;
    c.Hook(QStringLiteral("mnusysut"));
    c.Hook(QStringLiteral("mnucint"));
    frmKlmain w(f.context, c.catalog);
    // Opening an ordinary entry leaves the work directory at 54 characters; only mnusysut reads
    // wrkpath from the settings again.
    w.findChild<QAction*>(QStringLiteral("mnucint"))->trigger();
    QCOMPARE(f.session.workDirectory.size(), std::size_t(54));
    w.findChild<QAction*>(QStringLiteral("mnusysut"))->trigger();
    QCOMPARE(ToQt(f.session.workDirectory), ToQt(longPath));
}

void TestMainMenu::manualEntriesUseModeSixAndIgnoreErrors() {
    // Each manual entry gets a new fixture and catalog, so messages and the seen mode do not carry
    // over.
    for (const char* name : {"mnudispm", "mnuprtm", "mnutxt"}) {
        ShellFixture f;
        HookedCatalog c;
        c.Hook(QString::fromLatin1(name));
        int modeSeen = -1;
        // reportMode is sampled inside the hook, so the check proves mode 6 is set before the
        // window opens. The throw then must produce no message.
        c.onOpen = [&](const QString&) {
            modeSeen = f.session.report.reportMode;
            throw std::runtime_error("manual file missing");
        };
        frmKlmain w(f.context, c.catalog);
        w.findChild<QAction*>(QString::fromLatin1(name))->trigger();
        QCOMPARE(modeSeen, 6);
        QVERIFY2(f.platform.messages.empty(), name);
    }
}

// An entry outside the manual group that throws gives exactly one Error message carrying the
// exception's text, and the menu stays open.
void TestMainMenu::otherEntriesReportErrors() {
    ShellFixture f;
    HookedCatalog c;
    c.Hook(QStringLiteral("mnuqtax"));
    c.onOpen = [](const QString&) { throw std::runtime_error("tax scale unreadable"); };
    frmKlmain w(f.context, c.catalog);
    w.show();
    w.findChild<QAction*>(QStringLiteral("mnuqtax"))->trigger();
    QCOMPARE(f.platform.messages.size(), std::size_t(1));
    QVERIFY(f.platform.messages[0].kind == MessageKind::Error);
    QVERIFY(ToQt(f.platform.messages[0].text).contains(QStringLiteral("tax scale unreadable")));
    QVERIFY(w.isVisible());
}

void TestMainMenu::escapeAndExitCloseTheMenu() {
    ShellFixture f;
    WindowCatalog catalog;
    {
        frmKlmain w(f.context, catalog);
        w.show();
        // Escape sent to the focused-type help button closes the whole window.
        QTest::keyClick(w.findChild<QPushButton*>(QStringLiteral("cmdhelp")), Qt::Key_Escape);
        QVERIFY(!w.isVisible());
    }
    frmKlmain w(f.context, catalog);
    w.show();
    w.findChild<QAction*>(QStringLiteral("mnuexit"))->trigger();
    QVERIFY(!w.isVisible());
}

void TestMainMenu::helpButtonOpensHelp() {
    ShellFixture f;
    WindowCatalog catalog;
    frmKlmain w(f.context, catalog);
    auto* help = w.findChild<QPushButton*>(QStringLiteral("cmdhelp"));
    QCOMPARE(help->text(), QStringLiteral("&HELP"));
    QTest::mouseClick(help, Qt::LeftButton);
    // The help button opens helpFile as a document exactly once.
    QVERIFY(f.platform.openedDocuments == std::vector<std::string>{f.session.helpFile});
}

KALTOR_TEST_MAIN(TestMainMenu)
#include "test_frmklmain.moc"

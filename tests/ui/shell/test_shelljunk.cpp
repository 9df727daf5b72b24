// Random typing into every box of the shell's windows: nothing may crash, hang
// or open a real modal window.
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QtTest>
#include <functional>
#include <memory>

#include "base/windowcatalog.h"
#include "shell/dates.h"
#include "shell/frmabout.h"
#include "shell/frmdefwrk.h"
#include "shell/frmklmain.h"
#include "shell/frmklstart.h"
#include "shell/frmother.h"
#include "shell/frmsettoday.h"
#include "shell/frmusropt.h"
#include "shelltestsupport.h"
#include "testmain.h"

using namespace kaltor;
using kaltor::testing::ShellFixture;

namespace {

// Every entry either side of the shell may open, as a no-op.
void HookEverything(WindowCatalog& catalog) {
    // Every name either window may open gets a no-op hook, so that no real window opens under
    // random keys.
    for (const char* name :
         {"mnuenter", "mnuabout", "mncv", "mnuer", "mnurl", "mnulease", "mnucint", "mnusint", "menuvarp", "mnvps",
          "mnur78", "mnlb", "mnusink", "mnucum", "mnupropsh", "mnuca", "mnudiv7", "mnueffi", "mnudbd", "mnulmv",
          "mnulsl", "mnulslcalc", "mnucgt", "mnuqtax", "mnucadd", "mnuap", "mnusysut", "mnupselect", "mnupageset",
          "mnusetdate", "mnudispm", "mnuprtm", "mnutxt", "txtmode"})
        catalog.Add(QString::fromLatin1(name), [](AppContext&, QWidget*) {});
}

// Sends 300 key presses. pick is 0 to 9: 0 (one in ten) sends a special key; 1 to 7 send printable
// ASCII 32 to 126; 8 and 9 send a character from 0xA0 to 0xFF.
void TypeJunk(QWidget* target, QRandomGenerator& random) {
    static const Qt::Key kSpecial[] = {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Left, Qt::Key_Home,
                                       Qt::Key_End,       Qt::Key_Return, Qt::Key_Tab,  Qt::Key_Escape};
    for (int i = 0; i < 300; ++i) {
        const quint32 pick = random.bounded(10u);
        if (pick == 0) {
            // The index stays below the array's size of eight.
            QTest::keyClick(target, kSpecial[random.bounded(static_cast<quint32>(std::size(kSpecial)))]);
        } else {
            // Printable ASCII and the upper half of the code page.
            const char16_t c = pick < 8 ? char16_t(32 + random.bounded(95u)) : char16_t(0xA0 + random.bounded(96u));
            // QTest only types ASCII; a key event carries any character.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(c)));
            // A matching release is sent too, so each widget sees a full press and release.
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(QChar(c)));
            // sendEvent delivers the event at once, without going through the event queue.
            QApplication::sendEvent(target, &press);
            QApplication::sendEvent(target, &release);
        }
    }
}

}  // namespace

class TestShellJunk : public QObject {
    Q_OBJECT
private slots:
    void junkIntoEveryBox_data();
    void junkIntoEveryBox();
};

void TestShellJunk::junkIntoEveryBox_data() {
    QTest::addColumn<QString>("window");
    for (const char* name : {"frmKlstart", "frmKlmain", "frmsettoday", "frmabout", "frmother", "frmUsrOpt", "frmDefWrk"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestShellJunk::junkIntoEveryBox() {
    QFETCH(QString, window);
    ShellFixture f;
    WindowCatalog catalog;
    HookEverything(catalog);
    // The factories capture the fixture and the catalog by reference, so both must outlive every
    // window made here.
    const std::map<QString, std::function<KaltorDialog*()>> make = {
        {"frmKlstart", [&] { return new frmKlstart(f.context, catalog); }},
        {"frmKlmain", [&] { return new frmKlmain(f.context, catalog); }},
        {"frmsettoday", [&] { return new frmsettoday(f.context); }},
        {"frmabout", [&] { return new frmabout(f.context); }},
        {"frmother", [&] { return new frmother(f.context); }},
        {"frmUsrOpt", [&] { return new frmUsrOpt(f.context); }},
        {"frmDefWrk", [&] { return new frmDefWrk(f.context); }},
    };
    // A fixed seed makes each run type the same keys, so a failure can be repeated.
    QRandomGenerator random(20240701);
    // Three rounds each build a fresh window, while the one generator carries on through all of
    // them.
    for (int round = 0; round < 3; ++round) {
        std::unique_ptr<KaltorDialog> w(make.at(window)());
        w->show();
        // The window itself and every QLineEdit beneath it are typed into; findChildren searches
        // all levels of children.
        QList<QWidget*> targets{w.get()};
        for (QLineEdit* box : w->findChildren<QLineEdit*>()) targets << box;
        for (QWidget* target : targets) TypeJunk(target, random);
        // Lets deferred work that the keys triggered run before the window is destroyed.
        QCoreApplication::processEvents();
    }
    // Whatever was typed, what the windows stored is still sound.
    QVERIFY2(IsValidDate(f.session.sessionDate, f.session.dates), f.session.sessionDate.c_str());
    const IniFile settings = f.Settings();
    // The font is only checked if some window wrote it, and then it must lie in the 5 to 12 range
    // that User Options accepts.
    if (settings.HasKey("KALTOR", "iMinFont")) {
        const int font = settings.ReadInt("KALTOR", "iMinFont", 0);
        QVERIFY(font >= 5 && font <= 12);
    }
    // A stored working path must name a folder that exists.
    if (settings.HasKey("KALTOR", "wrkpath"))
        QVERIFY(QDir(ToQt(settings.ReadText("KALTOR", "wrkpath", ""))).exists());
}

KALTOR_TEST_MAIN(TestShellJunk)
#include "test_shelljunk.moc"

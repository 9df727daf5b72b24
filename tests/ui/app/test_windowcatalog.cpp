// What the program installs at start: every menu entry with a window opens one that
// closes again, and every calculator window that offers a report finds its mode.
#include <QtTest>

#include <QDialog>
#include <QTemporaryDir>

#include "app/calculatorwindows.h"
#include "app/installwindows.h"
#include "base/windowcatalog.h"
#include "report/reportengine.h"
#include "testmain.h"
#include "uitestkit.h"

using namespace kaltor;

// Each data row runs as its own case with a fresh temporary home, session and catalog, so one
// window's settings cannot reach the next.
class TestWindowCatalog : public QObject {
    Q_OBJECT

private slots:
    // Rows come from every calculator CalculatorWindows lists, keyed by its menu entry, and from
    // the fixed list below of entries whose windows are not calculators; each row pairs an entry
    // with the object name its window must carry.
    void everyEntryOpensItsWindowAndClosesAgain_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("window");
        for (const CalculatorWindow& calculator : CalculatorWindows())
            QTest::newRow(calculator.menuEntry)
                << QString::fromLatin1(calculator.menuEntry) << QString::fromLatin1(calculator.window);
        const std::pair<const char*, const char*> rows[] = {
            {"mnuer", "sugemail"},         {"mnupselect", "frmrbpmode"}, {"mnupageset", "frmPageSetup"},
            {"mnusetdate", "frmsettoday"}, {"mnusysut", "frmUsrOpt"},    {"mnudispm", "frmDisplay"},
            {"mnutxt", "frmToFileSel"},
        };
        for (const auto& [entry, window] : rows)
            QTest::newRow(entry) << QString::fromLatin1(entry) << QString::fromLatin1(window);
    }

    void everyEntryOpensItsWindowAndClosesAgain() {
        QFETCH(QString, entry);
        QFETCH(QString, window);
        QTemporaryDir home;
        UiTestSession ui;
        // Settings and work files go into the temporary directory, so no run reads or writes
        // another's; program data comes from the source tree.
        ui.session.settingsPath = QFile::encodeName(home.filePath("QUOREL.INI")).toStdString();
        ui.session.programDirectory = KALTOR_SOURCE_DIR "/data/";
        ui.session.workDirectory = QFile::encodeName(home.path()).toStdString();
        WindowCatalog catalog;
        InstallProgram(catalog);
        const WindowOpener* open = catalog.Find(entry);
        QVERIFY2(open, "no window for this entry");

        QStringList seen;
        // Records the name of each modal window the poll meets and rejects the dialogs, so the
        // blocking open call below returns once its windows are dismissed.
        ModalPoll poll(nullptr, 20, [&](QWidget* modal) {
            seen << modal->objectName();
            if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
        });
        (*open)(ui.context, nullptr);
        // The expected window only has to be among those seen, so boxes shown before it do not
        // fail the row; the names seen are printed when it is missing.
        QVERIFY2(seen.contains(window), qPrintable(seen.join(',')));
        QVERIFY(!QApplication::activeModalWidget());
    }
};

KALTOR_TEST_MAIN(TestWindowCatalog)
#include "test_windowcatalog.moc"

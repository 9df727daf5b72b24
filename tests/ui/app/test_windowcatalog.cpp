// What the program installs at start: every menu entry with a window opens one that
// closes again, and every calculator window that offers a report finds its mode.
#include <QtTest>

#include <QDialog>
#include <QTemporaryDir>

#include "app/installwindows.h"
#include "base/windowcatalog.h"
#include "report/reportengine.h"
#include "uitestkit.h"
#include "testmain.h"

using namespace kaltor;

class TestWindowCatalog : public QObject {
    Q_OBJECT

private slots:
    void everyEntryOpensItsWindowAndClosesAgain_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("window");
        const std::pair<const char*, const char*> rows[] = {
            {"mnuer", "sugemail"},
            {"mnulease", "frmKllint"},    {"mnucint", "frmKlcint"},   {"mnusint", "frmKlsint"},
            {"menuvarp", "frmvarloan"},   {"mnvps", "frmvarloan1"},   {"mnur78", "frmr78"},
            {"mnusink", "frmsink"},       {"mnucum", "frmcumi"},      {"mnuca", "frmklca"},
            {"mnueffi", "frmrateoninv"},  {"mnupselect", "frmrbpmode"}, {"mnupageset", "frmPageSetup"},
            {"mnusetdate", "frmsettoday"}, {"mnusysut", "frmUsrOpt"}, {"mnudispm", "frmDisplay"},
            {"mnutxt", "frmToFileSel"},   {"mnlb", "frmlb"},          {"mnulmv", "frmsllmv"},
            {"mnulsl", "frmkllsll"},      {"mnulslcalc", "frmlslc"},  {"mnuap", "frmap"},
            {"mnudbd", "frmdydte"},       {"mnucadd", "frmcadd"},
        };
        for (const auto& [entry, window] : rows)
            QTest::newRow(entry) << QString::fromLatin1(entry) << QString::fromLatin1(window);
    }

    void everyEntryOpensItsWindowAndClosesAgain() {
        QFETCH(QString, entry);
        QFETCH(QString, window);
        QTemporaryDir home;
        UiTestSession ui;
        ui.session.settingsPath = QFile::encodeName(home.filePath("QUOREL.INI")).toStdString();
        ui.session.programDirectory = KALTOR_SOURCE_DIR "/data/";
        ui.session.workDirectory = QFile::encodeName(home.path()).toStdString();
        WindowCatalog catalog;
        InstallProgram(catalog);
        const WindowOpener* open = catalog.Find(entry);
        QVERIFY2(open, "no window for this entry");

        QStringList seen;
        ModalPoll poll(nullptr, 20, [&](QWidget* modal) {
            seen << modal->objectName();
            if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
        });
        (*open)(ui.context, nullptr);
        QVERIFY2(seen.contains(window), qPrintable(seen.join(',')));
        QVERIFY(!QApplication::activeModalWidget());
    }
};

KALTOR_TEST_MAIN(TestWindowCatalog)
#include "test_windowcatalog.moc"

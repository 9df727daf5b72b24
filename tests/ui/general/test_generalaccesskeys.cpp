// Every control of the leave, pension, date and adding windows has an access key of its
// own, so that Alt and a letter always reach one control.
#include <QtTest>
#include <functional>
#include <memory>

#include "../grid/gridtestkit.h"
#include "general/frmap.h"
#include "general/frmcadd.h"
#include "general/frmdydte.h"
#include "general/frmkllsll.h"
#include "general/frmlslc.h"
#include "testmain.h"

using namespace kaltor;

// Runs one check per window as a data-driven row, so a failure names the window whose keys clash
// and the other windows are still checked.
class TestGeneralAccessKeys : public QObject {
    Q_OBJECT

private slots:
    void eachKeyOnce_data() {
        QTest::addColumn<QString>("window");
        for (const char* name : {"frmkllsll", "frmlslc", "frmlslex", "frmap", "frmdydte", "frmcadd"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void eachKeyOnce() {
        QFETCH(QString, window);
        GridTestSession s;
        // The names here must match the rows added in eachKeyOnce_data, since map::at throws
        // std::out_of_range for a name missing from this map; the session is declared first, so it
        // outlives the dialog built over its context.
        const std::map<QString, std::function<std::unique_ptr<QDialog>()>> make = {
            {"frmkllsll", [&] { return std::make_unique<frmkllsll>(s.context); }},
            {"frmlslc", [&] { return std::make_unique<frmlslc>(s.context); }},
            {"frmlslex", [&] { return std::make_unique<frmlslex>(s.context); }},
            {"frmap", [&] { return std::make_unique<frmap>(s.context); }},
            {"frmdydte", [&] { return std::make_unique<frmdydte>(s.context); }},
            {"frmcadd", [&] { return std::make_unique<frmcadd>(s.context); }},
        };
        const std::unique_ptr<QDialog> w = make.at(window)();
        const QStringList keys = AccessKeys(w.get());
        // An empty list would pass the duplicate check with nothing to check, so a window that
        // shows no access keys at all fails here.
        QVERIFY(!keys.isEmpty());
        QStringList seen;
        // Keys are checked in the order AccessKeys lists them, and the failure names the repeated
        // key with the whole list, e.g. "frmap: C twice in C,A,C".
        for (const QString& key : keys) {
            QVERIFY2(!seen.contains(key), qPrintable(window + ": " + key + " twice in " + keys.join(',')));
            seen << key;
        }
    }
};

KALTOR_TEST_MAIN(TestGeneralAccessKeys)
#include "test_generalaccesskeys.moc"

// Every registered calculator has all it needs: a window, that window's entry in the
// main menu, its help page and its parity test. The junk-typing and catalogue tests and
// the tour go over the same table, so a calculator added to the list is covered by them.
#include <QtTest>

#include <QAction>
#include <QFile>
#include <QSet>

#include "app/calculatorwindows.h"
#include "app/installwindows.h"
#include "base/windowcatalog.h"
#include "calculators/calculatorregistry.h"
#include "help/helptopics.h"
#include "shell/frmklmain.h"
#include "testmain.h"
#include "uitestkit.h"

using namespace kaltor;

namespace {

QString SourceFile(const char* relative) {
    QFile file(QStringLiteral(KALTOR_SOURCE_DIR "/") + QString::fromLatin1(relative));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

}  // namespace

class TestCalculatorRegistration : public QObject {
    Q_OBJECT

private slots:
    void everyCalculatorHasAWindowAndEveryWindowACalculator() {
        QSet<QString> withWindow;
        QSet<QString> entries;
        for (const CalculatorWindow& window : CalculatorWindows()) {
            QVERIFY2(FindCalculator(window.calculator), window.calculator);
            QVERIFY2(!entries.contains(QString::fromLatin1(window.menuEntry)), window.menuEntry);
            entries << QString::fromLatin1(window.menuEntry);
            withWindow << QString::fromStdString(FindCalculator(window.calculator)->Id());
        }
        for (const CalculatorRegistration& calculator : Calculators())
            QVERIFY2(withWindow.contains(QString::fromStdString(calculator.Id())),
                     qPrintable("no window for " + QString::fromStdString(calculator.Id())));
    }

    void everyWindowHasItsEntries_data() {
        QTest::addColumn<int>("index");
        for (std::size_t i = 0; i < CalculatorWindows().size(); ++i)
            QTest::newRow(CalculatorWindows()[i].window) << static_cast<int>(i);
    }

    void everyWindowHasItsEntries() {
        QFETCH(int, index);
        const CalculatorWindow& window = CalculatorWindows()[static_cast<std::size_t>(index)];

        // The main menu offers it, enabled.
        UiTestSession ui;
        WindowCatalog catalog;
        InstallProgram(catalog);
        frmKlmain menu(ui.context, catalog);
        auto* entry = menu.findChild<QAction*>(QString::fromLatin1(window.menuEntry));
        QVERIFY2(entry, "not in the main menu");
        QVERIFY(entry->isEnabled());
        QVERIFY(!entry->text().isEmpty());

        // Its help page is listed and shipped.
        const HelpTopic* topic = HelpTopicOfWindow(window.window);
        QVERIFY2(topic, "no help topic");
        QVERIFY2(QFile::exists(QStringLiteral(KALTOR_SOURCE_DIR "/data/help/") + QString::fromLatin1(topic->page)),
                 topic->page);

        // Its window is the registered one, titled as registered (the help's list of
        // windows gives that title).
        std::unique_ptr<QDialog> made = window.make(ui.context, nullptr);
        QVERIFY(made);
        QCOMPARE(made->objectName(), QString::fromLatin1(window.window));
        QCOMPARE(made->windowTitle(), QString::fromLatin1(window.caption));

        // The parity test its calculator names is there.
        const CalculatorRegistration* calculator = FindCalculator(window.calculator);
        QVERIFY(calculator);
        QVERIFY2(!SourceFile(("tests/" + calculator->parityTest).c_str()).isEmpty(), calculator->parityTest.c_str());
    }
};

KALTOR_TEST_MAIN(TestCalculatorRegistration)
#include "test_calculatorregistration.moc"

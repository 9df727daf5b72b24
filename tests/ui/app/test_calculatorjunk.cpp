// Bad input never crashes or hangs a calculator: every calculator window gets random
// keys typed into each of its boxes (and its grid), with Enter among them, and its
// Calculate button pressed in between.
#include <QtTest>

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTableView>
#include <QTemporaryDir>

#include "app/calculatorwindows.h"
#include "app/installwindows.h"
#include "base/windowcatalog.h"
#include "testmain.h"
#include "uitestkit.h"

using namespace kaltor;

namespace {

QString Junk(QRandomGenerator& random) {
    static const QString keys = QStringLiteral("0123456789012345678.-/abcXYZ ,$%e+*\"'");
    QString text;
    const int length = random.bounded(1, 24);
    for (int i = 0; i < length; ++i) text += keys.at(random.bounded(keys.size()));
    return text;
}

bool IsCalculateButton(const QAbstractButton* button) {
    const QString name = button->objectName().toLower();
    return name == QLatin1String("cmdcalc") || name == QLatin1String("cmdapp");
}

// Types into every box of the window and presses Calculate, several rounds. True when
// the junk reached a box: a key was refused (a beep) or a box holds what was typed.
bool Torment(QDialog* window, QRandomGenerator& random, const int& beeps) {
    for (int round = 0; round < 6; ++round) {
        for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
            if (!box->isVisible() || !box->isEnabled() || !window->isVisible()) continue;
            box->setFocus();
            QTest::keyClicks(box, Junk(random));
            if (random.bounded(3) == 0) QTest::keyClick(box, Qt::Key_Return);
        }
        for (QTableView* grid : window->findChildren<QTableView*>()) {
            if (!grid->isVisible() || !window->isVisible()) continue;
            grid->setFocus();
            for (int i = 0; i < 12; ++i) {
                QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : grid;
                QTest::keyClicks(target, Junk(random));
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : grid, Qt::Key_Return);
            }
        }
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            if (window->isVisible() && button->isVisible() && button->isEnabled() && IsCalculateButton(button))
                button->click();
        }
    }
    if (beeps > 0) return true;
    for (QLineEdit* box : window->findChildren<QLineEdit*>())
        if (!box->text().isEmpty()) return true;
    return false;
}

}  // namespace

class TestCalculatorJunk : public QObject {
    Q_OBJECT

private slots:
    void randomTypingNeverBreaksACalculator_data() {
        QTest::addColumn<QString>("entry");
        // Every registered calculator window, and the utility windows with boxes.
        for (const CalculatorWindow& window : CalculatorWindows())
            QTest::newRow(window.menuEntry) << QString::fromLatin1(window.menuEntry);
        for (const char* entry : {"mnusetdate", "mnusysut", "mnupageset"})
            QTest::newRow(entry) << QString::fromLatin1(entry);
    }

    void randomTypingNeverBreaksACalculator() {
        QFETCH(QString, entry);
        QTemporaryDir home;
        UiTestSession ui;
        // What was typed is not kept: closing a calculator that offers to save says No.
        ui.platform.answerFor["Do you want to Save Data File"] = MessageAnswer::No;
        ui.session.settingsPath = QFile::encodeName(home.filePath("QUOREL.INI")).toStdString();
        ui.session.programDirectory = KALTOR_SOURCE_DIR "/data/";
        ui.session.workDirectory = QFile::encodeName(home.path()).toStdString();
        WindowCatalog catalog;
        InstallProgram(catalog);
        const WindowOpener* open = catalog.Find(entry);
        QVERIFY(open);

        QRandomGenerator random(static_cast<quint32>(qHash(entry)));
        QPointer<QDialog> calculator;
        bool tormented = false;
        bool reached = false;
        ModalPoll poll(nullptr, 20, [&](QWidget* modal) {
            auto* dialog = qobject_cast<QDialog*>(modal);
            if (!dialog) return;
            if (!calculator) calculator = dialog;
            if (dialog == calculator && !tormented) {
                tormented = true;
                reached = Torment(dialog, random, ui.platform.beeps);
            }
            // The calculator itself and anything its keys opened are closed again.
            if (dialog->isVisible()) dialog->reject();
        });
        (*open)(ui.context, nullptr);
        QVERIFY(tormented);
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY2(reached, "the junk reached no box (letters in a number box beep)");
    }
};

KALTOR_TEST_MAIN(TestCalculatorJunk)
#include "test_calculatorjunk.moc"

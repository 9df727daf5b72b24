// "Currently Selected Printer" on a machine without any printer: every window that
// shows the printer says that there is none and where reports can go instead, also
// after its Mode button has been used.
#include <QtTest>

#include <QDialog>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QTemporaryDir>

#include "app/calculatorwindows.h"
#include "app/installwindows.h"
#include "base/windowcatalog.h"
#include "shell/frmklmain.h"
#include "testmain.h"
#include "uitestkit.h"

using namespace kaltor;

namespace {

// The exact text every printer label must show when there is no printer, dash included, so any
// difference in wording or spacing fails.
const QString kNoPrinter = QStringLiteral(u"None \u2014 reports can be printed to a PDF file");

// A session without any printer whose settings and work files go to a fresh temporary directory;
// `home` is declared before `ui`, so the directory is made first and removed only after the
// session is gone.
struct NoPrinterSession {
    QTemporaryDir home;
    UiTestSession ui;
    NoPrinterSession() {
        // Both the default printer and the list are emptied, so the session offers no printer at
        // all.
        ui.platform.defaultPrinter.clear();
        ui.platform.printers.clear();
        ui.session.settingsPath = QFile::encodeName(home.filePath("QUOREL.INI")).toStdString();
        ui.session.programDirectory = KALTOR_SOURCE_DIR "/data/";
        ui.session.workDirectory = QFile::encodeName(home.path()).toStdString();
    }
};

}  // namespace

class TestPrinterLabel : public QObject {
    Q_OBJECT

private slots:
    void theMainMenuSaysThereIsNone() {
        NoPrinterSession s;
        WindowCatalog catalog;
        // The catalogue stays empty here: only the menu's own label is read, right after it is
        // built.
        frmKlmain menu(s.ui.context, catalog);
        QCOMPARE(LabelText(&menu, "lblprtname"), kNoPrinter);
        // No message box may be raised for the missing printer.
        QVERIFY(s.ui.platform.messages.empty());
    }

    // Each window as the main menu opens it; the printer label is read when it shows.
    void everyWindowWithAPrinterLabelSaysTheSame() {
        NoPrinterSession s;
        WindowCatalog catalog;
        InstallProgram(catalog);
        QStringList entries{QStringLiteral("mnupselect")};
        for (const CalculatorWindow& window : CalculatorWindows()) entries << QString::fromLatin1(window.menuEntry);

        // Keyed by window name, so a window opened twice keeps only its last label.
        QMap<QString, QString> shown;  // window -> its printer label
        for (const QString& entry : entries) {
            const WindowOpener* open = catalog.Find(entry);
            QVERIFY2(open, qPrintable(entry));
            // Each dialog that shows is read and then rejected, so the opener returns and the loop
            // goes on; a dialog without a printer label is only closed.
            ModalPoll poll(nullptr, 20, [&](QWidget* modal) {
                auto* dialog = qobject_cast<QDialog*>(modal);
                if (!dialog || !dialog->isVisible()) return;
                if (auto* label = modal->findChild<QLabel*>(QStringLiteral("lblprtname")))
                    shown.insert(modal->objectName(), label->text());
                dialog->reject();
            });
            (*open)(s.ui.context, nullptr);
        }
        // These two must be among the windows read; otherwise an empty map would pass the check
        // below without testing anything.
        QVERIFY2(shown.contains(QStringLiteral("frmKlcint")), qPrintable(shown.keys().join(',')));
        QVERIFY2(shown.contains(QStringLiteral("frmrbpmode")), qPrintable(shown.keys().join(',')));
        for (auto it = shown.cbegin(); it != shown.cend(); ++it)
            QVERIFY2(it.value() == kNoPrinter, qPrintable(it.key() + QStringLiteral(": \"") + it.value() + '"'));
    }

    // The label is filled again when the printer window (Mode) closes.
    void modeKeepsSayingSo() {
        NoPrinterSession s;
        WindowCatalog catalog;
        InstallProgram(catalog);
        const CalculatorWindow* compound = nullptr;
        for (const CalculatorWindow& window : CalculatorWindows())
            if (QLatin1String(window.window) == QLatin1String("frmKlcint")) compound = &window;
        QVERIFY(compound);
        QString afterMode;
        bool modeOpened = false;
        // Called for each modal window: the printer window is closed as soon as it shows, and the
        // compound window gets its Mode button pressed.
        ModalWatcher watcher(
            nullptr,
            [&](QWidget* modal) {
                auto* dialog = qobject_cast<QDialog*>(modal);
                if (!dialog) return;
                if (modal->objectName() == QLatin1String("frmrbpmode")) {
                    modeOpened = true;
                    QTimer::singleShot(0, dialog, &QDialog::reject);
                    return;
                }
                if (modal->objectName() != QLatin1String("frmKlcint")) return;
                auto* mode = modal->findChild<QPushButton*>(QStringLiteral("cmdmode"));
                if (!mode) return;
                // The click is queued until the dialog runs its own event loop; the label is read
                // once the click returns, after the printer window has been closed.
                QTimer::singleShot(0, mode, [mode, dialog, &afterMode] {
                    mode->click();
                    afterMode = LabelText(dialog, "lblprtname");
                    dialog->reject();
                });
            },
            ModalWatcher::Each);
        (*catalog.Find(QString::fromLatin1(compound->menuEntry)))(s.ui.context, nullptr);
        // This proves Mode really opened the printer window, so `afterMode` is the label as it was
        // refilled, not as it first showed.
        QVERIFY(modeOpened);
        QCOMPARE(afterMode, kNoPrinter);
    }
};

KALTOR_TEST_MAIN(TestPrinterLabel)
#include "test_printerlabel.moc"

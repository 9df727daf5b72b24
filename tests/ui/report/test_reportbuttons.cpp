/*
 * Qt tests for ReportButtons, which ties a calculator's display, print, file and mode controls to
 * a preparation callback and the report windows. Each test builds a Scratch environment that
 * records busy pointer calls and depth, messages, beeps and spool files. Tests click a control and
 * use WhenModal handlers to act inside the modal window of the given type that the click opens.
 * The checks cover which target the callback is asked for, what opens when preparation is refused,
 * the busy pointer and spool state afterwards, how failures are reported and the mode OpenManual
 * sets.
 */
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include "print/printwindows.h"
#include "report/frmdisplay.h"
#include "report/frmtofilesel.h"
#include "report/reportbuttons.h"
#include "report/reportwindows.h"
#include "reporttestsupport.h"
#include "testmain.h"

using namespace kaltor;
using namespace kaltor::testing;

namespace {

// A calculator window with the four report buttons and its printer label.
struct CalculatorWindow {
    // Buttons are made in the same order they are passed to Attach (display, print, file, mode),
    // so each pointer names the control it is wired to. Being children of window, they are
    // destroyed with it.
    explicit CalculatorWindow(Scratch& scratch) {
        auto* column = new QVBoxLayout(&window);
        for (auto** button : {&display, &print, &file, &mode}) {
            *button = new QPushButton(&window);
            column->addWidget(*button);
        }
        // The label starts as "old printer" under the object name "lblprtname", so a refresh by
        // the mode button shows up as a changed text.
        label = new QLabel("old printer", &window);
        label->setObjectName("lblprtname");
        // The callback logs each target it is asked for and reads allow on every click rather than
        // once here. A test can therefore turn allow off after construction and still have the
        // buttons call back.
        buttons = new ReportButtons(scratch.context, &window, [this](ReportTarget target) {
            asked.push_back(target);
            return allow ? std::optional<PreparedReport>(TestPrepared()) : std::nullopt;
        });
        buttons->Attach(display, print, file, mode);
    }
    QDialog window;
    QPushButton* display = nullptr;
    QPushButton* print = nullptr;
    QPushButton* file = nullptr;
    QPushButton* mode = nullptr;
    QLabel* label = nullptr;
    ReportButtons* buttons = nullptr;
    // Targets in the order the callback was asked, one entry per click that reached it.
    std::vector<ReportTarget> asked;
    bool allow = true;
};

}  // namespace

class TestReportButtons : public QObject {
    Q_OBJECT
private slots:
    void refusedPreparationOpensNothing() {
        Scratch scratch;
        CalculatorWindow calculator(scratch);
        calculator.allow = false;
        // Display is clicked, then File. With allow false, both must reach the callback, yet
        // neither may set the busy pointer or leave a spool file.
        for (auto* button : {calculator.display, calculator.file}) QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(calculator.asked, (std::vector<ReportTarget>{ReportTarget::Display, ReportTarget::File}));
        QCOMPARE(scratch.platform.busyCalls, 0);
        QVERIFY(scratch.SpoolFiles().isEmpty());
    }

    void printButtonFollowsPrintingAvailability() {
        Scratch scratch;
        CalculatorWindow calculator(scratch);
        // The print control's enabled state must equal PrintingAvailable() whether ReportButtons
        // is attached to push buttons or to actions.
        QCOMPARE(calculator.print->isEnabled(), PrintingAvailable());
        QAction display, print, file, mode;
        ReportButtons actions(scratch.context, &calculator.window,
                              [](ReportTarget) { return std::optional<PreparedReport>(); });
        actions.AttachActions(&display, &print, &file, &mode);
        QCOMPARE(print.isEnabled(), PrintingAvailable());
    }

    void displayOpensTheViewerWithTheBusyPointerWhileItLoads() {
        Scratch scratch;
        // Thirty numbered lines give the viewer a full first page to load.
        Report().lines = NumberedLines(30);
        CalculatorWindow calculator(scratch);
        int busyAtFirstPage = -1;
        WhenModal<frmDisplay>([&](frmDisplay* viewer) {
            QTRY_VERIFY(viewer->TopLine() == 1);
            busyAtFirstPage = scratch.platform.busyDepth;
            QVERIFY(viewer->windowState() & Qt::WindowMaximized);
            QCOMPARE(scratch.SpoolFiles().size(), 1);
            viewer->reject();
        });
        QTest::mouseClick(calculator.display, Qt::LeftButton);
        QCOMPARE(calculator.asked, std::vector<ReportTarget>{ReportTarget::Display});
        QCOMPARE(busyAtFirstPage, 0);  // the pointer is back once the page is up
        QCOMPARE(scratch.platform.busyDepth, 0);
        // Rejecting the viewer removes its spool file.
        QVERIFY(scratch.SpoolFiles().isEmpty());
    }

    void viewerFileButtonHandsOverToTheChooser() {
        Scratch scratch;
        // wrkpath points at the scratch root, so the chooser's REPORT.TXT lands where the test
        // checks for it.
        scratch.WriteSettings("[KALTOR]\nwrkpath=" + QFile::encodeName(scratch.root.path()) + "\n");
        Report().lines = NumberedLines(30);
        CalculatorWindow calculator(scratch);
        int spoolsWhileChoosing = -1;
        WhenModal<frmDisplay>([&](frmDisplay* viewer) {
            QTRY_VERIFY(viewer->TopLine() == 1);
            // The chooser is opened from inside the viewer by its cmdGoto5 button. A count of 0
            // shows the viewer's spool was deleted before the chooser made its own.
            WhenModal<frmToFileSel>([&](frmToFileSel* chooser) {
                // The viewer's report is gone before the file window builds its own.
                spoolsWhileChoosing = static_cast<int>(scratch.SpoolFiles().size());
                chooser->Ok();
            });
            QTest::mouseClick(viewer->findChild<QPushButton*>("cmdGoto5"), Qt::LeftButton);
        });
        QTest::mouseClick(calculator.display, Qt::LeftButton);
        QCOMPARE(spoolsWhileChoosing, 0);
        // Handing over to the chooser must leave the session's results valid.
        QVERIFY(scratch.session.resultsValid);
        QVERIFY(QFile::exists(scratch.root.filePath("REPORT.TXT")));
        QVERIFY(scratch.SpoolFiles().isEmpty());
    }

    void modeRefreshesThePrinterLabel() {
        Scratch scratch;
        // With "Office" as the only and default printer, rejecting the mode dialog must still
        // replace "old printer" with "Office".
        scratch.platform.printers = {"Office"};
        scratch.platform.defaultPrinter = "Office";
        CalculatorWindow calculator(scratch);
        WhenModal<QDialog>([](QDialog* window) { window->reject(); });
        QTest::mouseClick(calculator.mode, Qt::LeftButton);
        QCOMPARE(calculator.label->text(), QString("Office"));
    }

    // Display and File never close without a word when the spool cannot be created.
    void aSpoolThatCannotBeCreatedIsNamed() {
        Scratch scratch;
        scratch.WriteSettings("[KALTOR]\nwrkpath=" + QFile::encodeName(scratch.root.path()) + "\n");
        // A plain file is used as TMPDIR, so creating a spool inside it fails with "Not a
        // directory".
        const QString notAFolder = scratch.root.filePath("plain");
        QFile plain(notAFolder);
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        qputenv("TMPDIR", QFile::encodeName(notAFolder));
        Report().lines = NumberedLines(30);
        CalculatorWindow calculator(scratch);

        // The viewer comes up, cannot open its report, says why and closes.
        QTest::mouseClick(calculator.display, Qt::LeftButton);
        QCOMPARE(scratch.platform.messages.size(), std::size_t{1});
        QCOMPARE(scratch.platform.messages[0].kind, MessageKind::Error);
        QCOMPARE(QString::fromStdString(scratch.platform.messages[0].text),
                 "Can not create the report's spool file in " + notAFolder + "\nDue to error Not a directory");

        // Recorded messages are cleared so the File path's single message is checked alone.
        scratch.platform.Clear();
        WhenModal<frmToFileSel>([](frmToFileSel* chooser) { chooser->Ok(); });
        QTest::mouseClick(calculator.file, Qt::LeftButton);
        QCOMPARE(scratch.platform.messages.size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(scratch.platform.messages[0].text),
                 "Can not write output file " + scratch.root.filePath("REPORT.TXT") +
                     "\nDue to error the report's spool file could not be created in " + notAFolder +
                     ": Not a directory\nThe file was left as it was.");
        // After the failure REPORT.TXT must not exist and the busy pointer must be fully released.
        QVERIFY(!QFile::exists(scratch.root.filePath("REPORT.TXT")));
        QCOMPARE(scratch.platform.busyDepth, 0);
    }

    // An error while a report is prepared or its window runs is shown with its cause.
    void anUnexpectedErrorIsShownWithItsCause() {
        Scratch scratch;
        QDialog window;
        // The callback throws instead of returning, and Run is called directly with no controls
        // attached.
        ReportButtons buttons(scratch.context, &window, [](ReportTarget) -> std::optional<PreparedReport> {
            throw std::runtime_error("the table could not be built");
        });
        buttons.Run(ReportTarget::Display);
        QCOMPARE(scratch.platform.messages.size(), std::size_t{1});
        // The message joins a fixed heading, error number 51 and the exception text. One beep goes
        // with it.
        QCOMPARE(scratch.platform.messages[0].text,
                 std::string("An Error Has Occurred\n\nError Message 51\n\nthe table could not be built"));
        QCOMPARE(scratch.platform.beeps, 1);
        QCOMPARE(scratch.platform.busyDepth, 0);
    }

    void manualEntriesSetModeSix() {
        Scratch scratch;
        QFile manual(scratch.root.filePath("KLW.MAN"));
        QVERIFY(manual.open(QIODevice::WriteOnly));
        // Two lines separated by a form feed, with CRLF line ends.
        manual.write("First line\r\n\fSecond chapter\r\n");
        manual.close();
        // The mode starts at 2, so reading 6 afterwards proves OpenManual set it.
        scratch.session.report.reportMode = 2;
        WhenModal<frmDisplay>([&](frmDisplay* viewer) {
            QTRY_VERIFY(viewer->TopLine() == 1);
            viewer->reject();
        });
        OpenManual(scratch.context, ReportTarget::Display, nullptr);
        QCOMPARE(scratch.session.report.reportMode, 6);
        QVERIFY(scratch.platform.messages.empty());
        QVERIFY(scratch.SpoolFiles().isEmpty());
    }
};

// Expands to the test program's entry point for this class.
KALTOR_TEST_MAIN(TestReportButtons)
#include "test_reportbuttons.moc"

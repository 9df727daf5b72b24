// The printer window: orientation, printer list, default printer, bold option,
// the temporary and application printers.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include <QComboBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QTimer>

#include "base/qtplatform.h"
#include "pdffiledialog.h"
#include "print/frmprint.h"
#include "print/frmrbpmode.h"
#include "print/qtprintdevice.h"
#include "printtestreport.h"
#include "recordingplatform.h"
#include "shell/startup.h"
#include "testmain.h"

using namespace kaltor;

class TestPrinterMode : public QObject {
    Q_OBJECT

private:
    // Recreated in init; replacing the pointer deletes the previous folder with its files, so each
    // case starts without a settings file.
    std::unique_ptr<QTemporaryDir> dir_;
    SessionState session_;
    RecordingPlatform platform_;

    // Matches "key=" at the start of a line, so a longer key with the same start is not taken. The
    // first match wins, sections are not checked, and "<missing>" comes back when the file or key
    // is absent.
    std::string Setting(const char* key) {
        // The raw value: the reader would trim the one blank that means "none".
        QFile file(QString::fromStdString(session_.settingsPath.string()));
        if (!file.open(QIODevice::ReadOnly)) return "<missing>";
        const QByteArray prefix = QByteArray(key) + "=";
        for (QByteArray line : file.readAll().split('\n')) {
            // Lines with CRLF endings would otherwise keep a carriage return at the end of the
            // value.
            if (line.endsWith('\r')) line.chop(1);
            if (line.startsWith(prefix)) return line.mid(prefix.size()).toStdString();
        }
        return "<missing>";
    }
    static QString LabelText(QWidget& w, const char* name) { return w.findChild<QLabel*>(name)->text(); }

private slots:
    // The printers are given unsorted and the window lists them sorted: Accounts is row 0,
    // Office_Laser row 1 and PDF row 2.
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        session_ = SessionState();
        session_.settingsPath = dir_->filePath("QUOREL.INI").toStdString();
        platform_ = RecordingPlatform();
        platform_.printers = {"Office_Laser", "Accounts", "PDF"};
        platform_.defaultPrinter = "PDF";
    }

    void load_shows_printers_and_the_current_choices() {
        // Choice 2 is landscape, as in the orientation data below.
        session_.orientationChoice = 2;
        AppContext context{session_, platform_};
        frmrbpmode window(context);
        QCOMPARE(window.windowTitle(), QString("Printer Mode Report Settings"));
        auto* list = window.findChild<QListWidget*>("lstPrinters");
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->item(0)->text(), QString("Accounts"));
        QCOMPARE(list->item(2)->text(), QString("PDF"));
        QCOMPARE(list->currentItem()->text(), QString("PDF"));
        QCOMPARE(LabelText(window, "lblDefPrinter"), QString("PDF"));
        // "None" shows while no application printer is set, and lblprtname shows the printer in
        // use, here the system default.
        QCOMPARE(LabelText(window, "lblwrkcp"), QString("None"));
        QCOMPARE(LabelText(window, "lblprtname"), QString("PDF"));
        // cmdchange stays disabled until a printer is clicked in the list.
        QVERIFY(!window.findChild<QPushButton*>("cmdchange")->isEnabled());
        QVERIFY(window.findChild<QRadioButton*>("o3dlandscape")->isChecked());
        // With no prtbold stored, the bold box starts checked.
        QVERIFY(window.findChild<QCheckBox*>("c3dbold")->isChecked());
        QCOMPARE(window.findChild<QPushButton*>("cmdcsp")->text(), QString("Clear Application Default Printer"));
    }

    void orientation_options_set_the_choice_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<int>("choice");
        QTest::newRow("default") << "o3ddefault" << 0;
        QTest::newRow("portrait") << "o3dportrait" << 1;
        QTest::newRow("landscape") << "o3dlandscape" << 2;
        QTest::newRow("other") << "o3dother" << -1;
    }
    void orientation_options_set_the_choice() {
        QFETCH(QString, option);
        QFETCH(int, choice);
        // The case starts from a different choice so the click has to change it: 1 when the
        // expected choice is 0, otherwise 0.
        session_.orientationChoice = choice == 0 ? 1 : 0;
        AppContext context{session_, platform_};
        frmrbpmode window(context);
        window.findChild<QRadioButton*>(option)->click();
        QCOMPARE(session_.orientationChoice, choice);
    }

    void change_system_printer_makes_the_selection_the_default() {
        AppContext context{session_, platform_};
        frmrbpmode window(context);
        auto* list = window.findChild<QListWidget*>("lstPrinters");
        // Selecting a row alone does not enable cmdchange. Only the itemClicked signal does,
        // emitted here as a mouse click would emit it.
        list->setCurrentRow(0);
        QVERIFY(!window.findChild<QPushButton*>("cmdchange")->isEnabled());
        emit list->itemClicked(list->item(0));
        window.findChild<QPushButton*>("cmdchange")->click();
        // The change goes to the platform's default printer, and both labels follow it.
        QCOMPARE(platform_.defaultPrinter, std::string("Accounts"));
        QCOMPARE(LabelText(window, "lblDefPrinter"), QString("Accounts"));
        QCOMPARE(LabelText(window, "lblprtname"), QString("Accounts"));

        // A double click makes that row the default without the button; row 1 is Office_Laser.
        emit list->itemDoubleClicked(list->item(1));
        QCOMPARE(platform_.defaultPrinter, std::string("Office_Laser"));
    }

    void bold_is_stored_when_the_box_loses_the_focus() {
        AppContext context{session_, platform_};
        frmrbpmode window(context);
        window.show();
        // The window must be active so that moving the focus later delivers a focus-out to the
        // box.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto* bold = window.findChild<QCheckBox*>("c3dbold");
        bold->setFocus();
        // Space unchecks the box, but nothing is written until the box loses the focus.
        QTest::keyClick(bold, Qt::Key_Space);
        QVERIFY(!bold->isChecked());
        QCOMPARE(Setting("prtbold"), std::string("<missing>"));
        window.findChild<QListWidget*>("lstPrinters")->setFocus();
        // QTRY_COMPARE lets the event loop deliver the focus change, after which the unchecked box
        // is stored as 1.
        QTRY_COMPARE(Setting("prtbold"), std::string("1"));
        QCOMPARE(session_.printBold, 1);
    }

    void bold_changed_and_closed_at_once_is_kept() {
        AppContext context{session_, platform_};
        frmrbpmode window(context);
        // Unchecking and then cancelling at once, with no focus change, still writes prtbold.
        window.findChild<QCheckBox*>("c3dbold")->setChecked(false);
        window.findChild<QPushButton*>("cmdcancel")->click();
        QCOMPARE(Setting("prtbold"), std::string("1"));
    }

    // In every row the session printer becomes Accounts and the window closes accepted; the answer
    // decides only what goes to wrkprint and the caption.
    void temporary_printer_answers_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("caption");
        QTest::newRow("yes keeps it for the application") << int(MessageAnswer::Yes) << "Accounts" << "Accounts";
        QTest::newRow("no uses it for this run") << int(MessageAnswer::No) << "<missing>" << "Old";
        // Cancel writes a single blank to wrkprint, the value for no printer, and empties the
        // caption, while No writes nothing and keeps the old caption.
        QTest::newRow("cancel clears the stored printer") << int(MessageAnswer::Cancel) << " " << "";
    }
    void temporary_printer_answers() {
        QFETCH(int, answer);
        QFETCH(QString, stored);
        QFETCH(QString, caption);
        session_.applicationPrinterCaption = "Old";
        AppContext context{session_, platform_};
        frmrbpmode window(context);
        // The chooser takes the place of the system printer dialog, so no modal window opens; it
        // returns the printer picked.
        window.SetPrinterChooser([](QWidget*) { return std::optional<std::string>("Accounts"); });
        // The platform hands out queued answers to the window's questions in order.
        platform_.answers.push_back(MessageAnswer(answer));
        window.findChild<QPushButton*>("cmdalt")->click();
        QCOMPARE(platform_.messages.size(), std::size_t(1));
        QCOMPARE(int(platform_.messages[0].buttons), int(MessageButtons::YesNoCancel));
        QCOMPARE(platform_.messages[0].text,
                 std::string("Do You want to make this Printer the default for this application?\n\n"
                             "Select CANCEL if you want to clear a previous selected Printer and\n"
                             "not have any default for this application\n"));
        QCOMPARE(session_.applicationPrinter, std::string("Accounts"));
        QCOMPARE(QString::fromStdString(Setting("wrkprint")), stored);
        QCOMPARE(QString::fromStdString(session_.applicationPrinterCaption), caption);
        QCOMPARE(window.result(), int(QDialog::Accepted));
    }

    void temporary_printer_dialog_cancelled_changes_nothing() {
        AppContext context{session_, platform_};
        frmrbpmode window(context);
        // An empty optional stands for a cancelled choice: no question is asked and nothing is
        // stored.
        window.SetPrinterChooser([](QWidget*) { return std::optional<std::string>(); });
        window.findChild<QPushButton*>("cmdalt")->click();
        QVERIFY(platform_.messages.empty());
        QVERIFY(session_.applicationPrinter.empty());
        QCOMPARE(Setting("wrkprint"), std::string("<missing>"));
    }

    // With no print queue Qt's printer dialog offers only "Print to File (PDF)".
    // Choosing it is a printer choice like any other: the question is asked, the
    // answer is kept, and reports are then printed to the chosen file.
    void pdf_printer_chosen_without_queues_asks_and_then_prints_to_its_file() {
        // The PDF entry is the only printer, and there is no default, as a desktop without queues
        // reports.
        platform_.printers = {kPdfPrinterName};  // what the desktop lists without queues
        platform_.defaultPrinter.clear();
        // The chosen PDF file is process-wide, so it is cleared before and after the case to keep
        // other cases from seeing it.
        SetPdfPrinterFile(QString());
        const QString pdf = dir_->filePath("chosen.pdf");
        bool dialogSeen = false;
        // cmdalt opens Qt's print dialog modally and blocks. A timer polling every 10 ms finds the
        // dialog as the active modal widget and drives it from inside that dialog's event loop.
        auto* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, poll, [poll, pdf, &dialogSeen] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible()) return;
            poll->stop();
            poll->deleteLater();
            dialogSeen = true;
            // "printers" and "filename" are names of the dialog's child widgets, and each step is
            // skipped when its widget is not found.
            if (auto* printers = dialog->findChild<QComboBox*>("printers")) {
                // MatchContains finds the PDF entry even if its shown text holds more than the
                // name.
                const int pdfEntry = printers->findText(kPdfPrinterName, Qt::MatchContains);
                if (pdfEntry >= 0) printers->setCurrentIndex(pdfEntry);
            }
            if (auto* file = dialog->findChild<QLineEdit*>("filename")) file->setText(pdf);
            dialog->accept();
        });
        poll->start(10);

        platform_.answers.push_back(MessageAnswer::Yes);
        AppContext context{session_, platform_};
        frmrbpmode window(context);
        // The PDF entry is not a queue, so the list is empty and no system default is shown.
        QCOMPARE(window.findChild<QListWidget*>("lstPrinters")->count(), 0);  // no queue to make the default
        QCOMPARE(LabelText(window, "lblDefPrinter"), QString("None"));
        window.findChild<QPushButton*>("cmdalt")->click();
        QVERIFY(dialogSeen);
        QCOMPARE(platform_.messages.size(), std::size_t(1));
        QCOMPARE(int(platform_.messages[0].buttons), int(MessageButtons::YesNoCancel));
        QVERIFY(platform_.messages[0].text.find("Do You want to make this Printer the default") == 0);
        QCOMPARE(session_.applicationPrinter, std::string(kPdfPrinterName));
        QCOMPARE(Setting("wrkprint"), std::string(kPdfPrinterName));
        QCOMPARE(session_.applicationPrinterCaption, std::string(kPdfPrinterName));
        QCOMPARE(PdfPrinterFile(), pdf);
        QCOMPARE(PrinterDisplayName(session_, platform_), std::string(kPdfPrinterName));

        // A report printed now asks for its file, offering that one, and goes there.
        PdfFileDialogs dialogs({pdf});
        // Report mode 9, 40 numbered lines, 85 columns.
        frmPrint print(context, nullptr, nullptr, NumberedReportOf(9, 40));
        QCOMPARE(print.exec(), int(QDialog::Accepted));
        QCOMPARE(dialogs.offered, QStringList{pdf});
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // A PDF file starts with the bytes "%PDF-".
        QVERIFY(file.read(5) == "%PDF-");
        const QStringList pages = PdfPages(pdf);
        if (!pages.isEmpty()) QVERIFY(pages.join("").contains(QString::fromStdString(NumberedReport::BodyLine(40))));
        SetPdfPrinterFile(QString());
    }

    void clear_application_printer_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("stored");
        // Yes clears the printer by writing a single blank and showing None, while No leaves
        // Accounts in both places.
        QTest::newRow("yes") << int(MessageAnswer::Yes) << "None" << " ";
        QTest::newRow("no") << int(MessageAnswer::No) << "Accounts" << "Accounts";
    }
    void clear_application_printer() {
        QFETCH(int, answer);
        QFETCH(QString, label);
        QFETCH(QString, stored);
        // The stored and session printer are set before the window is built, so it opens showing
        // Accounts.
        QVERIFY(Settings(session_).WriteText("KALTOR", "wrkprint", "Accounts"));
        session_.applicationPrinter = session_.applicationPrinterCaption = "Accounts";
        AppContext context{session_, platform_};
        frmrbpmode window(context);
        QCOMPARE(LabelText(window, "lblwrkcp"), QString("Accounts"));
        platform_.answers.push_back(MessageAnswer(answer));
        window.findChild<QPushButton*>("cmdcsp")->click();
        QCOMPARE(platform_.LastText(), std::string("Do You want to Clear the Application Default Printer?"));
        QCOMPARE(LabelText(window, "lblwrkcp"), label);
        QCOMPARE(QString::fromStdString(Setting("wrkprint")), stored);
        // After clearing, the printer in use falls back to the system default, PDF.
        if (answer == int(MessageAnswer::Yes)) QCOMPARE(LabelText(window, "lblprtname"), QString("PDF"));
    }
};

KALTOR_TEST_MAIN(TestPrinterMode)
#include "test_printermode.moc"

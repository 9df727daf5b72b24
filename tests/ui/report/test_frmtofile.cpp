/*
 * Tests a file chooser dialog and the output window that writes a prepared report to a text, CSV
 * or Excel file. The chooser tests cover its starting folder, the fallback when the configured
 * folder fails, the rules for the name box, the overwrite question and how the format drives the
 * extension and file list. The output-window tests compare each written file with what the core
 * writers produce, then force failures: generator errors, spool errors, unwritable targets, a
 * cancel part way and a SIGTERM in a child run. In every failure case the older file must stay as
 * it was. Helpers in the anonymous namespace build the expected bytes and script the modal chooser
 * before the window is opened. Each test starts from a fresh Scratch and writes the wrkpath
 * setting before building the dialog, because the chooser's folder is checked right after
 * construction.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QtTest>
#include <csignal>
#include <sstream>
#include <unistd.h>
#include <sys/resource.h>

#include "export/xlsxreport.h"
#include "loans/sinkingfund.h"
#include "report/csvreport.h"
#include "report/frmtofile.h"
#include "report/frmtofilesel.h"
#include "report/reportwindows.h"
#include "report/textreport.h"
#include "reporttestsupport.h"
#include "testmain.h"

using namespace kaltor;
using namespace kaltor::testing;

namespace {

// A file that cannot be opened gives an empty array, so a missing output shows up as a failed
// comparison later rather than an error here.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Does nothing if the file cannot be opened; the tests that depend on the contents check them
// through a later read.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
}

// What the core writer makes of the current test report.
QByteArray WriterBytes(Scratch& scratch) {
    // A copy, so that clearing screenTarget and setting dimensions below leave untouched the
    // session that the window under test will use.
    SessionState session = scratch.session;
    RecordingPlatform platform;
    session.report.screenTarget = false;
    // Dimensions are set on the copy before the engine is built from it.
    ReportDimensions(session, TestPrepared());
    ReportEngine engine(session, platform, TestPrepared());
    // An empty result makes the caller's byte comparison fail instead of writing anything.
    if (!engine.OpenReport()) return {};
    std::ostringstream out;
    WriteReportText(engine, out);
    engine.CloseReport();
    return QByteArray::fromStdString(out.str());
}

// A file size limit for the length of a scope (SIGXFSZ ignored, so that writes past it
// fail with "File too large" as on a full disk).
class ScopedFileSizeLimit {
public:
    // Ignores SIGXFSZ and saves the previous handler, then lowers only the soft file size limit. A
    // write past the limit therefore returns an error instead of killing the test process.
    explicit ScopedFileSizeLimit(rlim_t bytes) {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGXFSZ, &ignore, &previousAction_);
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        // Starts from the current limits so the hard limit stays as it was, which lets the
        // destructor raise the soft limit back.
        rlimit small = previous_;
        small.rlim_cur = bytes;
        ok_ = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    // Restores the limit before the signal action, so no write between the two steps can be killed
    // under the smaller limit.
    ~ScopedFileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        ::sigaction(SIGXFSZ, &previousAction_, nullptr);
    }
    // False when setrlimit refused the new limit; the test asserts on it before relying on the
    // limit.
    bool Ok() const { return ok_; }

private:
    // The limits in force before construction, put back by the destructor.
    rlimit previous_{};
    // The SIGXFSZ disposition in force before construction.
    struct sigaction previousAction_ {};
    bool ok_ = false;
};

// Settings text whose only entry is wrkpath; QFile::encodeName puts the path in the local 8-bit
// encoding used for file names.
void PointWorkDirectoryAt(Scratch& scratch, const QString& directory) {
    scratch.WriteSettings("[KALTOR]\nwrkpath=" + QFile::encodeName(directory) + "\n");
}

// Types a name into the chooser and presses OK.
void ChooseName(const QString& name) {
    // selectAll makes the typed keys replace the default REPORT.TXT rather than append to it.
    // Typing goes through the box's upper-casing, so "out.txt" ends up as OUT.TXT.
    WhenModal<frmToFileSel>([name](frmToFileSel* chooser) {
        auto* box = chooser->findChild<QLineEdit*>("txtOutFile");
        box->selectAll();
        QTest::keyClicks(box, name);
        QTest::mouseClick(chooser->findChild<QPushButton*>("cmdOk"), Qt::LeftButton);
    });
}

// Chooses a format, then types a name and presses OK.
void ChooseFormatAndName(int format, const QString& name) {
    WhenModal<frmToFileSel>([format, name](frmToFileSel* chooser) {
        // The format index is set before the name is typed; callers pass a name without extension
        // (FUND for FUND.CSV) and expect the written file to carry the format's extension.
        chooser->findChild<QComboBox*>("cboFormat")->setCurrentIndex(format);
        auto* box = chooser->findChild<QLineEdit*>("txtOutFile");
        box->selectAll();
        QTest::keyClicks(box, name);
        QTest::mouseClick(chooser->findChild<QPushButton*>("cmdOk"), Qt::LeftButton);
    });
}

// A report with tables: the sinking fund of $10,000 over 5 years at 5 %.
PreparedReport SinkingFundReport(const SessionState& session) {
    // 60 payments over the 5 years means 12 payments a year.
    SinkingFundCase fund;
    fund.amount = 10000;
    fund.annualRate = 5;
    fund.paymentsCounted = 60;
    PreparedReport report;
    // Fills the report from the fund case and the session's settings.
    SinkingFundRules().PrepareReport(fund, session, report);
    return report;
}

// What the core writers make of a report's tables.
QByteArray TablesBytes(Scratch& scratch, const PreparedReport& report, ReportFileFormat format) {
    // A copy of the session, so building the engine here leaves the scratch session as it was.
    SessionState session = scratch.session;
    RecordingPlatform platform;
    ReportEngine engine(session, platform, report);
    ReportTables tables;
    // A report with no collectable tables gives an empty array.
    if (!CollectReportTables(engine, tables)) return {};
    if (format == ReportFileFormat::Csv) {
        std::ostringstream out;
        WriteReportCsv(tables, out);
        return QByteArray::fromStdString(out.str());
    }
    std::string bytes;
    // Any format other than Csv goes to the workbook writer; a failed workbook gives an empty
    // array.
    return ReportTablesXlsx(tables, bytes) ? QByteArray::fromStdString(bytes) : QByteArray();
}

}  // namespace

// Test slots are run by QtTest in order; each makes its own Scratch, so no state carries from one
// slot to the next.
class TestFrmToFile : public QObject {
    Q_OBJECT
private slots:
    // ---- the chooser ----

    void chooserStartsInTheWorkDirectory() {
        Scratch scratch;
        const QString work = scratch.root.filePath("work");
        QDir().mkpath(work + "/Sub");
        // Mixed-case .txt names plus one .doc file: the expected list below shows the match
        // ignores case and leaves out other extensions.
        for (const char* name : {"a.TXT", "b.txt", "C.Txt", "notes.doc"}) WriteFile(work + "/" + name, "x");
        PointWorkDirectoryAt(scratch, work);
        frmToFileSel chooser(scratch.context);
        QCOMPARE(chooser.windowTitle(), QString("Select ASCII (Text) Output File"));
        QCOMPARE(chooser.CurrentDirectory(), work);
        QCOMPARE(chooser.findChild<QLabel*>("lblCurDir")->text(), work);
        QCOMPARE(chooser.findChild<QLineEdit*>("txtOutFile")->text(), QString("REPORT.TXT"));
        QCOMPARE(chooser.OutputPath(), work + "/REPORT.TXT");
        QStringList files;
        auto* list = chooser.findChild<QListWidget*>("File1");
        for (int i = 0; i < list->count(); ++i) files << list->item(i)->text();
        QCOMPARE(files, (QStringList{"a.TXT", "b.txt", "C.Txt"}));
        // MatchContains because the folder list entry text may hold more than the bare folder
        // name.
        QVERIFY(!chooser.findChild<QListWidget*>("Dir1")->findItems("Sub", Qt::MatchContains).isEmpty());
        QVERIFY(chooser.findChild<QComboBox*>("Drive1")->count() >= 1);
        // A usable work folder raises no warning.
        QVERIFY(scratch.platform.messages.empty());
    }

    void chooserLabelsStayOnTheirLists_data() {
        QTest::addColumn<QSize>("size");
        // An invalid QSize leaves the dialog at the size it opens with.
        QTest::newRow("as opened") << QSize();
        QTest::newRow("tall") << QSize(600, 900);
        QTest::newRow("maximised on a large screen") << QSize(1920, 1040);
    }
    void chooserLabelsStayOnTheirLists() {
        QFETCH(QSize, size);
        Scratch scratch;
        frmToFileSel chooser(scratch.context);
        if (size.isValid()) chooser.resize(size);
        chooser.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chooser));
        const struct {
            const char* label;
            const char* control;
        } pairs[] = {{"lblFiles", "File1"}, {"lblCurDir", "Dir1"}};
        for (const auto& pair : pairs) {
            auto* label = chooser.findChild<QLabel*>(pair.label);
            auto* control = chooser.findChild<QWidget*>(pair.control);
            QVERIFY2(label && control, pair.label);
            const QRect l = label->geometry();
            const QRect c = control->geometry();
            // Directly above, with no more than a layout gap between them, and in its column.
            QVERIFY2(c.top() - l.bottom() >= 0 && c.top() - l.bottom() <= 12, pair.label);
            // Left edges within 4 pixels keep the label in its list's column at every size.
            QVERIFY2(qAbs(l.left() - c.left()) <= 4, pair.label);
        }
        auto* files = chooser.findChild<QLabel*>("lblFiles");
        // The ampersand in "&Files:" marks a Qt mnemonic; the buddy is where that shortcut sends
        // focus.
        QCOMPARE(files->buddy(), chooser.findChild<QWidget*>("File1"));
        QCOMPARE(files->text(), QString("&Files:"));
    }

    void chooserFallsBackToTheProgramDirectory_data() {
        QTest::addColumn<QString>("wrkpath");
        QTest::addColumn<QString>("warning");
        // For a missing folder and for a plain file the warning carries the system error text; a
        // relative path gets a different message naming the fallback folder.
        QTest::newRow("missing directory") << "/no/such/folder"
                                           << "Can not access /no/such/folder\nNo such file or directory";
        QTest::newRow("a file, not a directory") << "FILE"
                                                 << "Can not access FILE\nNot a directory";
        QTest::newRow("relative path") << "relative/dir"
                                       << "Invalid Default Directory -  will use PROGRAM/";
    }
    void chooserFallsBackToTheProgramDirectory() {
        QFETCH(QString, wrkpath);
        QFETCH(QString, warning);
        Scratch scratch;
        const QString file = scratch.root.filePath("plain.txt");
        WriteFile(file, "x");
        // The row's FILE becomes the plain file's real path, and PROGRAM in the warning becomes
        // the scratch root.
        wrkpath.replace("FILE", file);
        warning.replace("FILE", file).replace("PROGRAM", scratch.root.path());
        PointWorkDirectoryAt(scratch, wrkpath);
        frmToFileSel chooser(scratch.context);
        // Exactly one warning, then the chooser falls back to the scratch root.
        QCOMPARE(scratch.platform.messages.size(), std::size_t{1});
        QCOMPARE(scratch.platform.messages[0].kind, MessageKind::Warning);
        QCOMPARE(QString::fromStdString(scratch.platform.messages[0].text), warning);
        QCOMPARE(chooser.CurrentDirectory(), scratch.root.path());
    }

    void okNeedsThreeCharactersAndTypingIsUpperCase() {
        Scratch scratch;
        PointWorkDirectoryAt(scratch, scratch.root.path());
        frmToFileSel chooser(scratch.context);
        chooser.show();
        auto* box = chooser.findChild<QLineEdit*>("txtOutFile");
        auto* ok = chooser.findChild<QPushButton*>("cmdOk");
        // Cleared so the three-character rule is checked from an empty box.
        box->clear();
        struct Step {
            const char* typed;
            const char* shown;
            bool enabled;
        };
        // Lowercase keys show uppercase; OK is enabled and made the default button only once a
        // third character arrives: "A", "AB" stay disabled, "ABC" enables.
        const Step steps[] = {
            {"a", "A", false}, {"b", "AB", false}, {"c", "ABC", true}, {".txt", "ABC.TXT", true}};
        for (const auto& step : steps) {
            QTest::keyClicks(box, step.typed);
            QCOMPARE(box->text(), QString(step.shown));
            QCOMPARE(ok->isEnabled(), step.enabled);
            QCOMPARE(ok->isDefault(), step.enabled);
        }
        QCOMPARE(chooser.OutputPath(), scratch.root.path() + "/ABC.TXT");
        // Blanks do not count towards the three characters.
        box->setText(" AB  ");
        QVERIFY(!ok->isEnabled());
        QCOMPARE(box->maxLength(), 30);
    }

    void existingFileAsksBeforeOverwriting_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("No keeps the chooser open") << false;
        QTest::newRow("Yes takes the file") << true;
    }
    void existingFileAsksBeforeOverwriting() {
        QFETCH(bool, yes);
        Scratch scratch;
        PointWorkDirectoryAt(scratch, scratch.root.path());
        WriteFile(scratch.root.filePath("REPORT.TXT"), "old");
        // A width other than -1, so the check at the end shows the overwrite path leaves it alone
        // either way.
        scratch.session.report.reportWidth = 85;
        frmToFileSel chooser(scratch.context);
        chooser.show();
        QVERIFY(QTest::qWaitForWindowActive(&chooser));
        // Focus is moved off the name box so the No case can show it is given back to the box.
        chooser.findChild<QListWidget*>("File1")->setFocus();
        // The queued answer is what the recording platform returns to the overwrite question.
        scratch.platform.answers.push_back(yes ? MessageAnswer::Yes : MessageAnswer::No);
        QTest::mouseClick(chooser.findChild<QPushButton*>("cmdOk"), Qt::LeftButton);
        QCOMPARE(scratch.platform.messages.size(), std::size_t{1});
        QCOMPARE(scratch.platform.messages[0].kind, MessageKind::WarningQuestion);
        QCOMPARE(scratch.platform.messages[0].buttons, MessageButtons::YesNo);
        QCOMPARE(scratch.platform.messages[0].text, std::string("File Already Exists. Overwrite it?"));
        // Yes accepts and closes the dialog; No keeps it open.
        QCOMPARE(chooser.isVisible(), !yes);
        if (!yes) QTRY_COMPARE(QApplication::focusWidget(), chooser.findChild<QLineEdit*>("txtOutFile"));
        QCOMPARE(chooser.result() == QDialog::Accepted, yes);
        QCOMPARE(scratch.session.report.reportWidth, 85);
    }

    void nameMustStayInsideTheDirectory_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("path") << "../../ETC/X.TXT";
        QTest::newRow("absolute") << "/TMP/X.TXT";
        QTest::newRow("into a sub-folder") << "SUB/X.TXT";
    }
    void nameMustStayInsideTheDirectory() {
        QFETCH(QString, name);
        Scratch scratch;
        PointWorkDirectoryAt(scratch, scratch.root.path());
        frmToFileSel chooser(scratch.context);
        chooser.show();
        // setText bypasses typing, so the name reaches OK exactly as written. Names that leave the
        // folder or enter a sub-folder are refused, the dialog stays open and the platform beeps
        // once.
        chooser.findChild<QLineEdit*>("txtOutFile")->setText(name);
        QTest::mouseClick(chooser.findChild<QPushButton*>("cmdOk"), Qt::LeftButton);
        QVERIFY(chooser.isVisible());
        QCOMPARE(scratch.platform.messages.size(), std::size_t{1});
        QCOMPARE(scratch.platform.messages[0].kind, MessageKind::Warning);
        QCOMPARE(scratch.platform.beeps, 1);
    }

    void cancelAndEscLeaveWidthMinusOne_data() {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Cancel") << false;
        QTest::newRow("Esc") << true;
    }
    void cancelAndEscLeaveWidthMinusOne() {
        QFETCH(bool, escape);
        Scratch scratch;
        PointWorkDirectoryAt(scratch, scratch.root.path());
        // Set to 85 so the -1 checked afterwards can only come from cancelling.
        scratch.session.report.reportWidth = 85;
        frmToFileSel chooser(scratch.context);
        chooser.show();
        // Esc is sent to the name box, the widget with focus, to show the key closes the dialog
        // from there.
        if (escape)
            QTest::keyClick(chooser.findChild<QLineEdit*>("txtOutFile"), Qt::Key_Escape);
        else
            QTest::mouseClick(chooser.findChild<QPushButton*>("cmdCancel"), Qt::LeftButton);
        QVERIFY(!chooser.isVisible());
        QCOMPARE(scratch.session.report.reportWidth, -1);
    }

    // The name's extension follows the format; the list shows the files of that format.
    void formatChoosesTheExtensionAndTheFilesListed() {
        Scratch scratch;
        const QString work = scratch.root.filePath("work");
        QDir().mkpath(work);
        // One file per format, so each step must list exactly one file.
        for (const char* name : {"a.TXT", "b.CSV", "c.xlsx"}) WriteFile(work + "/" + name, "x");
        PointWorkDirectoryAt(scratch, work);
        frmToFileSel chooser(scratch.context);
        auto* format = chooser.findChild<QComboBox*>("cboFormat");
        auto* box = chooser.findChild<QLineEdit*>("txtOutFile");
        auto* files = chooser.findChild<QListWidget*>("File1");
        QVERIFY(format && box && files);
        QCOMPARE(format->currentIndex(), 0);  // Text, as before
        QCOMPARE(box->text(), QString("REPORT.TXT"));
        const struct {
            int format;
            const char* typed;
            const char* name;
            const char* listed;
        } steps[] = {
            {1, "CLIENT.TXT", "CLIENT.CSV", "b.CSV"},
            {2, nullptr, "CLIENT.XLSX", "c.xlsx"},
            {0, nullptr, "CLIENT.TXT", "a.TXT"},
            {1, "Q1.2024", "Q1.2024.CSV", "b.CSV"},  // another extension stays part of the name
            {2, "NOTES.XLSX", "NOTES.XLSX", "c.xlsx"},
        };
        for (const auto& step : steps) {
            // A null typed entry keeps the name left by the step before.
            if (step.typed) box->setText(step.typed);
            format->setCurrentIndex(step.format);
            // The combo index is cast straight to the enum, so the order of the entries must match
            // the order of ReportFileFormat.
            QCOMPARE(chooser.Format(), static_cast<ReportFileFormat>(step.format));
            QCOMPARE(box->text(), QString(step.name));
            QCOMPARE(files->count(), 1);
            QCOMPARE(files->item(0)->text(), QString(step.listed));
        }
    }

    void clickingAFileAndMovingToAFolder() {
        Scratch scratch;
        const QString work = scratch.root.filePath("work");
        QDir().mkpath(work + "/inner");
        WriteFile(work + "/inner/old report.txt", "x");
        PointWorkDirectoryAt(scratch, work);
        frmToFileSel chooser(scratch.context);
        chooser.show();
        auto* dirs = chooser.findChild<QListWidget*>("Dir1");
        // MatchEndsWith because the entry text may carry more than the folder name.
        auto* inner = dirs->findItems("inner", Qt::MatchEndsWith).value(0);
        QVERIFY(inner);
        dirs->setCurrentItem(inner);
        // Return on the folder list opens the folder; QTRY because the change may arrive after the
        // key event returns.
        QTest::keyClick(dirs, Qt::Key_Return);
        QTRY_COMPARE(chooser.CurrentDirectory(), work + "/inner");
        QVERIFY(chooser.isVisible());  // Enter in the list moved the folder, it did not press OK
        auto* files = chooser.findChild<QListWidget*>("File1");
        QCOMPARE(files->count(), 1);
        auto* item = files->item(0);
        // The click goes to the viewport at the item's centre, as a real mouse click would.
        QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualItemRect(item).center());
        // A name taken by clicking keeps its lowercase and blank; only typed keys are upper-cased.
        QCOMPARE(chooser.findChild<QLineEdit*>("txtOutFile")->text(), QString("old report.txt"));
        QCOMPARE(chooser.OutputPath(), work + "/inner/old report.txt");
    }

    // ---- the output window ----

    void fileHoldsExactlyTheCoreWritersBytes() {
        Scratch scratch;
        PointWorkDirectoryAt(scratch, scratch.root.path());
        Report().heading = {"TITLE \\p  X", "-----"};
        Report().lines = NumberedLines(120);
        // Record 30 is replaced by a page break, so the copy must handle one in the middle of the
        // lines.
        Report().lines[30] = PageBreakRecord(2);
        Report().codeTwoFrom = 60;
        // Expected bytes come from the core writer on a session copy before the window writes the
        // real file.
        const QByteArray expected = WriterBytes(scratch);
        QVERIFY(expected.contains("TITLE     X\r\n"));  // "\\p" and the blank after it: three blanks
        ChooseName("out.txt");
        OpenToFileWindow(scratch.context, TestPrepared(), nullptr);
        // OUT.TXT, not out.txt, because the typed name was upper-cased.
        QCOMPARE(ReadAll(scratch.root.filePath("OUT.TXT")), expected);
        QVERIFY(scratch.SpoolFiles().isEmpty());
        // The window closes once the file is written: a message says where it went.
        QCOMPARE(scratch.platform.messages.size(), std::size_t{1});
        QCOMPARE(scratch.platform.messages[0].kind, MessageKind::Information);
        QCOMPARE(QString::fromStdString(scratch.platform.messages[0].text),
                 "The report was written to the text file\n" + scratch.root.filePath("OUT.TXT"));
        // Nothing but the report is left in the folder.
        QCOMPARE(QDir(scratch.root.path()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{"OUT.TXT", "QUOREL.INI"}));
    }

    void tablesFileHoldsTheCoreWritersBytes_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("csv") << 1 << "FUND.CSV"
                             << "The report's tables were written to the CSV file";
        QTest::newRow("xlsx") << 2 << "FUND.XLSX"
                              << "The report's tables were written to the Excel workbook";
    }
    void tablesFileHoldsTheCoreWritersBytes() {
        QFETCH(int, format);
        QFETCH(QString, name);
        QFETCH(QString, message);
        Scratch scratch;
        PointWorkDirectoryAt(scratch, scratch.root.path());
        const PreparedReport report = SinkingFundReport(scratch.session);
        QVERIFY(report.Available());
        // Traced: "FUND.CSV" gives "FUND", and the chooser's format supplies the extension.
        ChooseFormatAndName(format, name.left(name.indexOf('.')));
        OpenToFileWindow(scratch.context, report, nullptr);
        const QByteArray written = ReadAll(scratch.root.filePath(name));
        const auto kind = static_cast<ReportFileFormat>(format);
        if (kind == ReportFileFormat::Csv) {
            // CSV output is deterministic, so the file must match the core writer byte for byte.
            QCOMPARE(written, TablesBytes(scratch, report, kind));
            QVERIFY(written.startsWith("Item,Value\r\nAmount to Accumulate,10000.00\r\n"));
        } else {
            // A workbook carries the time it was made: its container is checked here, its
            // cells are read back by tests/cli/check-tables.py.
            QVERIFY(written.startsWith("PK\x03\x04"));
            QVERIFY(written.contains("xl/worksheets/sheet1.xml"));
        }
        QCOMPARE(scratch.platform.messages.size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(scratch.platform.messages[0].text),
                 message + "\n" + scratch.root.filePath(name));
        QVERIFY(scratch.SpoolFiles().isEmpty());
        // No spool and no temporary file remain, only the workbook or CSV and the settings file.
        QCOMPARE(QDir(scratch.root.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{name, "QUOREL.INI"}));
    }

    // A report without tables, or one that fails, leaves the earlier file as it was.
    void tablesFileKeepsTheOlderFileOnFailure_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("failAt");
        QTest::addColumn<QString>("reason");
        // A failAt of -1 with plain numbered lines gives a report with no tables; failAt 3 makes
        // the generator fail on an XLSX run.
        QTest::newRow("csv, no tables") << 1 << -1 << "The report has no table to write";
        QTest::newRow("xlsx, no tables") << 2 << -1 << "The report has no table to write";
        QTest::newRow("xlsx, generator fails") << 2 << 3 << "the report could not be completed (Error Message 51)";
    }
    void tablesFileKeepsTheOlderFileOnFailure() {
        QFETCH(int, format);
        QFETCH(int, failAt);
        QFETCH(QString, reason);
        Scratch scratch;
        PointWorkDirectoryAt(scratch, scratch.root.path());
        // Format 1 writes CSV and 2 writes XLSX, matching the extension the chooser adds to "OLD".
        const QString name = format == 1 ? "OLD.CSV" : "OLD.XLSX";
        const QString path = scratch.root.filePath(name);
        WriteFile(path, "older file");
        Report().lines = NumberedLines(20);
        Report().failAt = failAt;
        ChooseFormatAndName(format, "OLD");
        OpenToFileWindow(scratch.context, TestPrepared(), nullptr);
        // The older contents survive both the no-table case and the generator failure.
        QCOMPARE(ReadAll(path), QByteArray("older file"));
        QCOMPARE(QDir(scratch.root.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{name, "QUOREL.INI"}));
        // back() because the overwrite question about OLD comes first.
        const auto& error = scratch.platform.messages.back();
        QCOMPARE(error.kind, MessageKind::Error);
        QCOMPARE(QString::fromStdString(error.text),
                 "Can not write output file " + path + "\nDue to error " + reason + "\nThe file was left as it was.");
    }

    void zeroLineReportWritesHeadingsAndOneEmptyLine() {
        Scratch scratch;
        PointWorkDirectoryAt(scratch, scratch.root.path());
        Report().heading = {"ONLY"};
        Report().lines.clear();
        ChooseName("EMPTY.TXT");
        OpenToFileWindow(scratch.context, TestPrepared(), nullptr);
        // The heading line, then one empty line, each ended with CRLF.
        QCOMPARE(ReadAll(scratch.root.filePath("EMPTY.TXT")), QByteArray("ONLY\r\n\r\n"));
    }

    void cancelledCopyKeepsTheLinesWrittenSoFar() {
        Scratch scratch;
        PointWorkDirectoryAt(scratch, scratch.root.path());
        Report().heading = {"H"};
        // 100 lines produced 10 at a time, so the copy spans several pending-event calls and
        // Cancel can land in the middle.
        Report().lines = NumberedLines(100, 10);
        Report().chunk = 10;
        // Cancel is pressed while the report is being generated.
        int calls = 0;
        // The platform calls this hook while events are pending. Only calls made while the output
        // window is copying are counted, and the fourth one presses Cancel.
        scratch.platform.onPendingEvents = [&] {
            auto* window = qobject_cast<frmToFile*>(QApplication::activeModalWidget());
            if (window && window->Copying() && ++calls == 4) {
                QTest::mouseClick(window->findChild<QPushButton*>("cmdCancel"), Qt::LeftButton);
            }
        };
        ChooseName("PART.TXT");
        OpenToFileWindow(scratch.context, TestPrepared(), nullptr);
        const QByteArray written = ReadAll(scratch.root.filePath("PART.TXT"));
        // Built after the run; it works on a session copy and does not depend on the window.
        const QByteArray whole = WriterBytes(scratch);
        QVERIFY(!written.isEmpty());
        QVERIFY(written.size() < whole.size());
        // The partial file is a prefix of the full output that ends on a CRLF, so it stops on a
        // line boundary.
        QVERIFY(whole.startsWith(written));
        QVERIFY(written.endsWith("\r\n"));
        QVERIFY(scratch.SpoolFiles().isEmpty());
        QCOMPARE(QString::fromStdString(scratch.platform.LastText()),
                 "Writing was cancelled: the lines written so far are in the text file\n" +
                     scratch.root.filePath("PART.TXT"));
    }

    // A failure of the generator or the spool leaves the report incomplete: the older
    // file stays, no spool or temporary file is left, and one message names the cause.
    void failedReportKeepsTheOlderFile_data() {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("reason");
        QTest::newRow("generator") << "generator"
                                   << "the report could not be completed (Error Message 51)";
        QTest::newRow("spool cannot be created") << "no spool folder"
                                                 << "the report's spool file could not be created in %1: Not a directory";
        QTest::newRow("spool full") << "spool full"
                                    << "the report's spool file %1 could not be written: File too large";
    }
    void failedReportKeepsTheOlderFile() {
        QFETCH(QString, failure);
        QFETCH(QString, reason);
        Scratch scratch;
        PointWorkDirectoryAt(scratch, scratch.root.path());
        const QString path = scratch.root.filePath("FAIL.TXT");
        WriteFile(path, "older report");
        // 5000 lines make the spool larger than the 64 KiB limit set below; 20 lines are enough
        // for the other cases.
        Report().lines = NumberedLines(failure == "spool full" ? 5000 : 20);
        if (failure == "generator") Report().failAt = 3;
        const QString notAFolder = scratch.root.filePath("plain");
        if (failure == "no spool folder") {
            WriteFile(notAFolder, "x");
            // TMPDIR names a plain file, so creating the spool inside it fails with "Not a
            // directory".
            qputenv("TMPDIR", QFile::encodeName(notAFolder));
            reason = reason.arg(notAFolder);
        }
        ChooseName("FAIL.TXT");
        QStringList spools;
        if (failure == "spool full") {
            // The spool's folder is "full": a file size limit makes its writes fail part way.
            scratch.platform.onPendingEvents = [&] {
                if (spools.isEmpty()) spools = scratch.SpoolFiles();
            };
            // Scoped to this block, so the limit is lifted before the reads and checks below.
            ScopedFileSizeLimit limit(64 * 1024);
            QVERIFY(limit.Ok());
            OpenToFileWindow(scratch.context, TestPrepared(), nullptr);
            QCOMPARE(spools.size(), 1);
            reason = reason.arg(scratch.spoolDir + "/" + spools[0]);
        } else {
            OpenToFileWindow(scratch.context, TestPrepared(), nullptr);
        }
        QCOMPARE(ReadAll(path), QByteArray("older report"));
        QVERIFY(scratch.SpoolFiles().isEmpty() || failure == "no spool folder");
        // The pattern also matches names that carry more after .TXT, so only FAIL.TXT showing
        // means no partial output was left.
        QCOMPARE(QDir(scratch.root.path()).entryList({"*.TXT*"}, QDir::Files | QDir::Hidden), QStringList{"FAIL.TXT"});
        QCOMPARE(scratch.platform.messages.size(), std::size_t{2});  // the overwrite question, then the failure
        const auto& error = scratch.platform.messages.back();
        QCOMPARE(error.kind, MessageKind::Error);
        QCOMPARE(QString::fromStdString(error.text), "Can not write output file " + path + "\nDue to error " + reason +
                                                         "\nThe file was left as it was.");
    }

    // The program stopped by SIGTERM in the middle of a report (the child below) ends
    // with 143 and leaves neither the spool nor a half-written file behind.
    void sigtermMidReportLeavesNoTemporaryFile() {
        // The child process works inside this folder, so the parent can inspect what is left after
        // the child is killed.
        QTemporaryDir root(BaseTempPath() + "/kaltor-sigterm-XXXXXX");
        QVERIFY(root.isValid());
        WriteFile(root.filePath("OUT.TXT"), "older report");
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("KALTOR_SIGTERM_ROOT", root.path());
        child.setProcessEnvironment(env);
        // Runs this same test binary with only the sigtermChild slot; -nocrashhandler stops QtTest
        // from catching the signal.
        child.start(QCoreApplication::applicationFilePath(), {"-nocrashhandler", "sigtermChild"});
        // Waits up to 120000 ms, two minutes, for the child to end.
        QVERIFY(child.waitForFinished(120000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        // 143 is 128 plus SIGTERM's number 15. QProcess reports a normal exit with that code here.
        QCOMPARE(child.exitCode(), 143);
        QCOMPARE(ReadAll(root.filePath("OUT.TXT")), QByteArray("older report"));
        // The "reached" marker exists only if the hook saw both the spool and the hidden partial
        // output at the moment the signal was raised.
        QCOMPARE(QDir(root.path()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{"OUT.TXT", "QUOREL.INI", "reached"}));
        // The spool folder must be empty after the kill.
        QCOMPARE(QDir(root.filePath("tmp")).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
    void sigtermChild() {
        const QString rootPath = qEnvironmentVariable("KALTOR_SIGTERM_ROOT");
        // Skipped when run directly; only the parent's environment variable makes it run.
        if (rootPath.isEmpty()) QSKIP("run by sigtermMidReportLeavesNoTemporaryFile");
        ::signal(SIGTERM, SIG_DFL);  // as in the program, which has no handler of its own
        // Everything in the parent's folder: the settings, the report, the spool.
        Scratch scratch;
        // Drops the scratch folder so the settings, the report and the spool all live under the
        // parent's folder.
        scratch.root.remove();
        scratch.spoolDir = rootPath + "/tmp";
        QDir().mkpath(scratch.spoolDir);
        // TMPDIR points at the spool folder so the spool is created where the hook and the parent
        // look for it.
        qputenv("TMPDIR", QFile::encodeName(scratch.spoolDir));
        scratch.session.settingsPath = QFile::encodeName(rootPath + "/QUOREL.INI").toStdString();
        WriteFile(rootPath + "/QUOREL.INI", "[KALTOR]\nwrkpath=" + QFile::encodeName(rootPath) + "\n");
        // A copy for the lambda to capture.
        const QString spoolDir = scratch.spoolDir;
        // 20000 lines in chunks of 100 keep the copy going long enough for the twentieth counted
        // call to land mid-report.
        Report().lines = NumberedLines(20000);
        Report().chunk = 100;
        int calls = 0;
        scratch.platform.onPendingEvents = [&] {
            auto* window = qobject_cast<frmToFile*>(QApplication::activeModalWidget());
            if (!window || !window->Copying() || ++calls < 20) return;
            // Midway: the spool and the temporary output both exist.
            const bool spool = !QDir(spoolDir).entryList({"wrk*.tmp"}, QDir::Files).isEmpty();
            // The partial output is a hidden file named after OUT.TXT beside it, so Hidden is
            // needed to list it.
            const bool partial = !QDir(rootPath).entryList({".OUT.TXT.*"}, QDir::Files | QDir::Hidden).isEmpty();
            if (spool && partial) WriteFile(rootPath + "/reached", "1");
            ::raise(SIGTERM);
        };
        ChooseName("OUT.TXT");
        OpenToFileWindow(scratch.context, TestPrepared(), nullptr);
        // Reached only if the process survived the signal.
        QFAIL("SIGTERM did not end the process");
    }

    void fileThatCannotBeWrittenIsReportedAndKept_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("write-protected file") << "LOCKED.TXT"
                                              << "Permission denied";
        QTest::newRow("a folder of that name") << "FOLDER.TXT"
                                               << "Is a directory";
    }
    void fileThatCannotBeWrittenIsReportedAndKept() {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        // Skipped for root, whose writes ignore the missing write permission.
        if (name == "LOCKED.TXT" && ::geteuid() == 0) QSKIP("root may write to write-protected files");
        Scratch scratch;
        PointWorkDirectoryAt(scratch, scratch.root.path());
        const QString path = scratch.root.filePath(name);
        if (name == "FOLDER.TXT") {
            // A folder named FOLDER.TXT makes the open fail with "Is a directory".
            QDir().mkpath(path);
        } else {
            WriteFile(path, "keep me");
            // Read-only for the owner, so opening for writing fails with "Permission denied".
            QFile::setPermissions(path, QFile::ReadOwner);
        }
        Report().lines = NumberedLines(5);
        ChooseName(name);
        OpenToFileWindow(scratch.context, TestPrepared(), nullptr);
        QVERIFY(scratch.platform.messages.size() >= 2);  // the overwrite question, then the error
        const auto& error = scratch.platform.messages.back();
        QCOMPARE(error.kind, MessageKind::Error);
        QCOMPARE(QString::fromStdString(error.text),
                 "Can not open output file " + path + "\nDue to error " + reason);
        // A failed open leaves the width at -1, as a cancel does.
        QCOMPARE(scratch.session.report.reportWidth, -1);
        // Only the locked file has contents to compare; the folder case has none.
        if (name == "LOCKED.TXT") QCOMPARE(ReadAll(path), QByteArray("keep me"));
        QVERIFY(scratch.SpoolFiles().isEmpty());
    }

    void missingFolderIsReported() {
        Scratch scratch;
        PointWorkDirectoryAt(scratch, scratch.root.path());
        // The window is built directly so Load's return value can be checked.
        frmToFile window(scratch.context, nullptr, TestPrepared(scratch.session.report.reportMode));
        const QString gone = scratch.root.filePath("gone");
        QDir().mkpath(gone);
        WhenModal<frmToFileSel>([gone](frmToFileSel* chooser) {
            QString reason;
            // The chooser moves into the folder, which is then deleted before OK. The name passes
            // the chooser, but opening the file fails with "No such file or directory".
            chooser->ChangeDirectory(gone, reason);
            QDir(gone).removeRecursively();
            chooser->Ok();
        });
        // Load reports failure when the output file cannot be opened.
        QVERIFY(!window.Load());
        QCOMPARE(QString::fromStdString(scratch.platform.LastText()),
                 "Can not open output file " + gone + "/REPORT.TXT\nDue to error No such file or directory");
    }

    void invalidModeAndCancelWriteNothing_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("messageShown");
        // Mode 99 gives a "Report not available" message; the test mode with a cancelled chooser
        // gives no message.
        QTest::newRow("invalid mode") << 99 << true;
        QTest::newRow("chooser cancelled") << kTestMode << false;
    }
    void invalidModeAndCancelWriteNothing() {
        QFETCH(int, mode);
        QFETCH(bool, messageShown);
        Scratch scratch;
        PointWorkDirectoryAt(scratch, scratch.root.path());
        scratch.session.report.reportMode = mode;
        Report().lines = NumberedLines(5);
        // Set up before the window exists, so the cancel waits for the chooser that Load shows.
        if (!messageShown) WhenModal<frmToFileSel>([](frmToFileSel* chooser) { chooser->Cancel(); });
        frmToFile window(scratch.context, nullptr, TestPrepared(scratch.session.report.reportMode));
        QCOMPARE(window.windowTitle(), QString("Print Report to ASCII File"));
        QVERIFY(!window.Load());
        QCOMPARE(scratch.session.report.reportWidth, -1);
        QCOMPARE(!scratch.platform.messages.empty(), messageShown);
        if (messageShown) QCOMPARE(scratch.platform.LastText(), std::string("Report not available"));
        // Only the settings file is in the folder, so neither case created an output or temporary
        // file.
        QCOMPARE(QDir(scratch.root.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"QUOREL.INI"});
    }
};

KALTOR_TEST_MAIN(TestFrmToFile)
#include "test_frmtofile.moc"

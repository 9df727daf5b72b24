// The printing window and PDF output: failures before printing, pages with their
// headings and numbers, Cancel, and the straight-to-PDF path.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <stdexcept>

#include "pdf/pdfreport.h"
#include "print/frmprint.h"
#include "print/qtprintdevice.h"
#include "printtestreport.h"
#include "recordingplatform.h"
#include "testmain.h"

using namespace kaltor;

namespace {

// Creates the file or truncates it to the given bytes. If the file cannot be opened, nothing is
// written and no error is raised, so the tests check the contents afterwards with ReadBytes.
void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes);
}

// A file that cannot be opened reads as an empty array, so a missing file compares equal to an
// empty one.
QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// init() gives every test a fresh scratch directory, session and recording platform. Each test
// then builds frmPrint with either no device, so the window looks for a printer through the
// platform, or a PDF device from Pdf(). It checks the dialog result, the messages the platform
// recorded and the files left in the directory.
class TestPrintWindow : public QObject {
    Q_OBJECT

private:
    // The same mode is put into the session and into the prepared report. Tests that want an
    // unavailable report change report_.mode instead.
    static constexpr int kMode = 2;
    std::unique_ptr<QTemporaryDir> dir_;
    SessionState session_;
    RecordingPlatform platform_;
    PreparedReport report_;

    // The name is relative to the scratch directory, so every output file lands where the
    // file-list checks look.
    std::unique_ptr<QtPrintDevice> Pdf(const QString& name) {
        return QtPrintDevice::ForPdf(dir_->filePath(name), "KALTOR");
    }

    static void CheckPages(const QStringList& pages, int lines, int expectedPages) {
        QCOMPARE(pages.size(), expectedPages);
        std::vector<int> seen(static_cast<std::size_t>(lines) + 1, 0);
        for (int p = 0; p < pages.size(); ++p) {
            QVERIFY2(pages[p].contains("PRINT TEST REPORT"), qPrintable(QString("page %1").arg(p + 1)));
            QVERIFY(pages[p].contains(QString("Page %1").arg(p + 1)));
            for (int i = 1; i <= lines; ++i)
                if (pages[p].contains(QString::fromStdString(NumberedReport::BodyLine(i)))) ++seen[i];
        }
        for (int i = 1; i <= lines; ++i) QVERIFY2(seen[static_cast<std::size_t>(i)] == 1, qPrintable(QString::number(i)));
    }

private slots:
    // Runs before each test function. The settings path points at a file that does not exist yet,
    // so defaults apply unless a test writes it.
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        session_ = SessionState();
        session_.settingsPath = dir_->filePath("QUOREL.INI").toStdString();
        session_.report.reportMode = kMode;
        platform_ = RecordingPlatform();
        report_ = NumberedReportOf(kMode, 150);
    }

    // Answered No, the printer error ends the printout (Yes: test_printtopdf).
    void no_printer_shows_the_printer_error() {
        // The fresh platform lists no printers and no device is passed, so the window has to find
        // a printer and fails.
        AppContext context{session_, platform_};
        frmPrint window(context, nullptr, nullptr, report_);
        QCOMPARE(window.windowTitle(), QString("PRINT REPORT"));
        // Answers are used by the message boxes in order; No turns down the offer of a PDF file.
        platform_.answers = {MessageAnswer::No};
        QCOMPARE(window.exec(), int(QDialog::Rejected));
        QCOMPARE(platform_.messages.size(), std::size_t(1));
        QCOMPARE(int(platform_.messages[0].kind), int(MessageKind::Error));
        QCOMPARE(platform_.messages[0].title, std::string("KALTOR Message"));
        QCOMPARE(platform_.messages[0].text, std::string("Printer Error\nIs the default printer correctly setup?\n\n"
                                                         "Do you want to use Print to File (PDF) instead?"));
        // No report width was recorded, since the printout ended before any layout.
        QCOMPARE(session_.report.reportWidth, -1);
    }

    // The recording platform names Ghost as the default printer. The test expects it to be handled
    // the same way as having no printer at all.
    void a_printer_that_is_not_installed_is_no_printer() {
        platform_.printers = {"Ghost"};
        platform_.defaultPrinter = "Ghost";
        AppContext context{session_, platform_};
        frmPrint window(context, nullptr, nullptr, report_);
        platform_.answers = {MessageAnswer::No};
        QCOMPARE(window.exec(), int(QDialog::Rejected));
        QVERIFY(platform_.LastText().find("Printer Error\nIs the default printer correctly setup?") == 0);
    }

    // Mode 0 has no report. The PDF device may already have created an empty file, so the check
    // accepts either no file or a zero-length one.
    void invalid_mode_is_not_available() {
        report_.mode = 0;
        AppContext context{session_, platform_};
        frmPrint window(context, nullptr, Pdf("none.pdf"), report_);
        QCOMPARE(window.exec(), int(QDialog::Rejected));
        QCOMPARE(platform_.LastText(), std::string("Report not available"));
        QCOMPARE(int(platform_.messages[0].kind), int(MessageKind::Information));
        QVERIFY(!QFileInfo::exists(dir_->filePath("none.pdf")) || QFileInfo(dir_->filePath("none.pdf")).size() == 0);
    }

    // A PDF device means no printer lookup and so no messages. After a completed printout the
    // status label and the Cancel button are hidden again.
    void prints_every_page_with_headings_and_numbers() {
        AppContext context{session_, platform_};
        frmPrint window(context, nullptr, Pdf("window.pdf"), report_);
        QCOMPARE(window.exec(), int(QDialog::Accepted));
        QCOMPARE(window.Outcome(), LayoutOutcome::Ready);
        QVERIFY(platform_.messages.empty());
        QVERIFY(window.Result().pages >= 2);
        QVERIFY(window.findChild<QLabel*>("lblstatus")->isHidden());
        QVERIFY(window.findChild<QPushButton*>("cmdcancel")->isHidden());
        QStringList pages = PdfPages(dir_->filePath("window.pdf"));
        // PdfPages comes back empty when no text can be extracted, and the page checks are then
        // skipped rather than failed.
        if (pages.isEmpty()) QSKIP("pdftotext is not installed");
        CheckPages(pages, 150, window.Result().pages);
    }

    void the_fitted_font_keeps_a_wide_report_inside_the_margins_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("bold");
        QTest::newRow("85 columns") << 85 << true;
        QTest::newRow("142 columns") << 142 << true;
        QTest::newRow("142 columns, normal weight") << 142 << false;
    }
    // Each row gives the report width and the expected bold state; the settings file is rewritten
    // before the window reads it.
    void the_fitted_font_keeps_a_wide_report_inside_the_margins() {
        QFETCH(int, width);
        QFETCH(bool, bold);
        QFile settings(dir_->filePath("QUOREL.INI"));
        QVERIFY(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
        settings.write(bold ? "[KALTOR]\nprtbold=0\n" : "[KALTOR]\nprtbold=1\n");
        settings.close();
        report_ = NumberedReportOf(kMode, 10, width);
        auto device = Pdf("wide.pdf");
        // The raw pointer is taken before ownership moves into the window, so the font and printer
        // can be inspected after exec() while the window still lives.
        QtPrintDevice* raw = device.get();
        AppContext context{session_, platform_};
        frmPrint window(context, nullptr, std::move(device), report_);
        QCOMPARE(window.exec(), int(QDialog::Accepted));
        const PrintLayout& layout = window.Layout();
        QVERIFY(layout.points >= 4 && layout.points < 12);
        QCOMPARE(raw->Font().bold(), bold);
        QFontMetricsF metrics(raw->Font(), &raw->Printer());
        // The width of a full line of zeros is measured in device pixels and turned into twips at
        // 1440 per inch. For example, 4800 px at 600 dpi gives 11520 twips. Text width is assumed
        // to scale with point size, so the line check compares the scaled width against 97% of the
        // text width.
        const double lineTwips =
            metrics.horizontalAdvance(QString(width, QChar('0'))) * 1440.0 / raw->Printer().resolution();
        QVERIFY2(lineTwips <= layout.area.textWidth, qPrintable(QString("%1 > %2").arg(lineTwips).arg(layout.area.textWidth)));
        // A tenth of a point more would no longer be the largest size rounded down.
        QVERIFY(lineTwips * (layout.points + 0.1) / layout.points > layout.area.textWidth * 0.97);
    }

    void cancel_keeps_the_pages_printed_so_far() {
        AppContext context{session_, platform_};
        frmPrint window(context, nullptr, Pdf("cancel.pdf"), report_);
        auto* status = window.findChild<QLabel*>("lblstatus");
        auto* cancel = window.findChild<QPushButton*>("cmdcancel");
        QStringList statuses;
        // The platform calls this whenever the printing code lets pending events run. Each new
        // status text is recorded, and Cancel is clicked once page 2 is being printed and the
        // button is showing.
        platform_.onPendingEvents = [&] {
            if (statuses.isEmpty() || statuses.last() != status->text()) statuses << status->text();
            if (status->text() == "Printing Page 2, Please Wait..." && cancel->isVisible()) cancel->click();
        };
        // A cancelled printout still ends Accepted, with the pages printed so far kept in the
        // file.
        QCOMPARE(window.exec(), int(QDialog::Accepted));
        QVERIFY(window.Result().aborted);
        QCOMPARE(window.Result().pages, 2);
        QCOMPARE(statuses.value(0), QString(" Printing, Please Wait... "));
        QCOMPARE(statuses.value(1), QString("Printing Page 1, Please Wait..."));
        QStringList pages = PdfPages(dir_->filePath("cancel.pdf"));
        if (pages.isEmpty()) QSKIP("pdftotext is not installed");
        QCOMPARE(pages.size(), 2);
        QVERIFY(pages[1].contains("Page 2"));
    }

    // The same report is printed through the window and straight to PDF. Both routes must give the
    // same page count and the same extracted text.
    void straight_to_pdf_gives_the_same_pages() {
        AppContext context{session_, platform_};
        frmPrint window(context, nullptr, Pdf("window.pdf"), report_);
        QCOMPARE(window.exec(), int(QDialog::Accepted));

        PdfReportResult direct = PrintReportToPdf(session_, platform_, dir_->filePath("direct.pdf").toStdString(), report_);
        QVERIFY2(direct.written, direct.error.c_str());
        QCOMPARE(direct.pages, window.Result().pages);
        // The pattern also catches any file whose name only starts with direct.pdf, so nothing
        // beside the finished file may be left.
        QCOMPARE(QDir(dir_->path()).entryList({"direct.pdf*"}, QDir::Files), QStringList{"direct.pdf"});
        QStringList a = PdfPages(dir_->filePath("window.pdf"));
        if (a.isEmpty()) QSKIP("pdftotext is not installed");
        QCOMPARE(PdfPages(dir_->filePath("direct.pdf")), a);
    }

    // error must be a prefix of result.error. message is the text of the last message shown, which
    // is empty when none was shown.
    void straight_to_pdf_failures_leave_no_file_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing directory") << "no/such/dir/out.pdf" << int(kMode) << "Cannot write" << "";
        QTest::newRow("no file name") << "" << int(kMode) << "No PDF file name was given" << "";
        QTest::newRow("mode without report") << "nomode.pdf" << 9 << "" << "Report not available";
    }
    void straight_to_pdf_failures_leave_no_file() {
        QFETCH(QString, path);
        QFETCH(int, mode);
        QFETCH(QString, error);
        QFETCH(QString, message);
        report_.mode = mode;
        // A mode other than kMode is given no generator at all.
        if (mode != kMode) report_.make = nullptr;
        // An empty name is passed through as empty instead of being joined to the scratch
        // directory.
        const QString full = path.isEmpty() ? QString() : dir_->filePath(path);
        PdfReportResult result = PrintReportToPdf(session_, platform_, full.toStdString(), report_);
        QVERIFY(!result.written);
        QVERIFY2(QString::fromStdString(result.error).startsWith(error), result.error.c_str());
        QCOMPARE(QString::fromStdString(platform_.LastText()), message);
        if (!full.isEmpty()) QVERIFY(!QFileInfo::exists(full));
        QCOMPARE(QDir(dir_->path()).entryList({"*.pdf*"}, QDir::Files), QStringList());
    }

    // Printing says why when the spool cannot be created; a PDF written straight is then
    // not made at all, and an older file of that name stays.
    void a_spool_that_cannot_be_created_is_named() {
        // TMPDIR is pointed at a plain file, so creating the spool under it fails with "Not a
        // directory". The old value is restored after the direct print.
        const QString notAFolder = dir_->filePath("plain");
        WriteBytes(notAFolder, "x");
        const QByteArray oldTmpdir = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(notAFolder));
        AppContext context{session_, platform_};
        {
            frmPrint window(context, nullptr, Pdf("window.pdf"), report_);
            QCOMPARE(window.exec(), int(QDialog::Rejected));
        }
        QCOMPARE(platform_.messages.size(), std::size_t(1));
        QCOMPARE(int(platform_.messages[0].kind), int(MessageKind::Error));
        QCOMPARE(QString::fromStdString(platform_.messages[0].text),
                 "Can not create the report's spool file in " + notAFolder + "\nDue to error Not a directory");

        // The direct print reports through result.error, so the messages are cleared to show that
        // it adds none.
        platform_.Clear();
        const QString old = dir_->filePath("old.pdf");
        WriteBytes(old, "older pdf");
        PdfReportResult result = PrintReportToPdf(session_, platform_, old.toStdString(), report_);
        qputenv("TMPDIR", oldTmpdir);
        QVERIFY(!result.written);
        QCOMPARE(QString::fromStdString(result.error), "Cannot write " + old +
                                                           ": the report's spool file could not be created in " +
                                                           notAFolder + ": Not a directory");
        QVERIFY(platform_.messages.empty());
        QCOMPARE(ReadBytes(old), QByteArray("older pdf"));
        // window.pdf is expected, since the PDF device had already created it before printing
        // failed. Hidden files are listed too, so a leftover temporary would show.
        QCOMPARE(QDir(dir_->path()).entryList({"*.pdf*"}, QDir::Files | QDir::Hidden),
                 (QStringList{"old.pdf", "window.pdf"}));
    }

    // A report that fails part way is not a PDF: the older file stays, and the cause is given.
    void a_report_that_fails_part_way_keeps_the_older_pdf() {
        // The generator writes all 40 numbered lines and only then throws, so the failure comes
        // after output has begun.
        report_ = {kMode, 85, [] {
                       struct Failing : NumberedReport {
                           Failing() : NumberedReport(40) {}
                           void Generate(ReportEngine& engine) override {
                               NumberedReport::Generate(engine);
                               throw std::runtime_error("the generator failed");
                           }
                       };
                       return std::make_unique<Failing>();
                   }};
        const QString old = dir_->filePath("old.pdf");
        WriteBytes(old, "older pdf");
        PdfReportResult result = PrintReportToPdf(session_, platform_, old.toStdString(), report_);
        QVERIFY(!result.written);
        QCOMPARE(result.error, "Cannot write " + old.toStdString() +
                                   ": the report could not be completed (Error Message 51)");
        QCOMPARE(ReadBytes(old), QByteArray("older pdf"));
        // Hidden files are included, so no partly written copy may remain beside the older file.
        QCOMPARE(QDir(dir_->path()).entryList({"*.pdf*"}, QDir::Files | QDir::Hidden), QStringList{"old.pdf"});
    }

    // The older text is overwritten; the first five bytes must be the PDF header.
    void straight_to_pdf_replaces_an_older_file() {
        const QString path = dir_->filePath("old.pdf");
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old contents");
        old.close();
        PdfReportResult result = PrintReportToPdf(session_, platform_, path.toStdString(), report_);
        QVERIFY(result.written);
        QFile now(path);
        QVERIFY(now.open(QIODevice::ReadOnly));
        QVERIFY(now.read(5) == "%PDF-");
    }
};

KALTOR_TEST_MAIN(TestPrintWindow)
#include "test_printwindow.moc"

// Printing through a real CUPS server. tools/test-printing.sh starts a private
// cupsd with a PDF queue as the default printer, runs print_three_pages, checks
// the PDF the queue wrote, stops the server and runs no_printer_at_all.
// Anywhere else the cases skip.
#include <QApplication>
#include <QPrinterInfo>
#include <QtTest>

#include "pdf/pdfreport.h"
#include "print/frmprint.h"
#include "printtestreport.h"
#include "recordingplatform.h"
#include "testmain.h"

using namespace kaltor;

namespace {

// The printers as CUPS lists them right now, messages recorded.
class CupsPlatform : public RecordingPlatform {
public:
    std::vector<std::string> InstalledPrinters() override {
        std::vector<std::string> names;
        for (const QString& name : QPrinterInfo::availablePrinterNames()) names.push_back(name.toStdString());
        return names;
    }
    std::string DefaultPrinterName() override { return QPrinterInfo::defaultPrinterName().toStdString(); }
};

// Three pages: 40 lines, a form feed, 40 lines, a form feed, 40 lines.
class ThreePageReport : public ReportGenerator {
public:
    void Generate(ReportEngine& engine) override {
        engine.BuildHeading({engine.Centred("PRINT TEST REPORT"),
                             "Calculated on 01/07/2024" + std::string(50, ' ') + "\\p",
                             std::string(static_cast<std::size_t>(engine.Width()), '=')});
        for (int i = 1; i <= 120; ++i) {
            if (i > 1 && i % 40 == 1) engine.AppendReportLine(PageBreakRecord(0));
            engine.AppendReportLine(NumberedReport::BodyLine(i));
        }
        engine.SetGenerationDone();
    }
};

constexpr int kMode = 4;

}  // namespace

class TestPrintCups : public QObject {
    Q_OBJECT

private:
    QString output_;
    SessionState session_;
    CupsPlatform platform_;
    PreparedReport report_;

private slots:
    void initTestCase() {
        output_ = qEnvironmentVariable("KALTOR_CUPS_OUTPUT");
        if (output_.isEmpty()) QSKIP("needs the CUPS server of tools/test-printing.sh");
        session_.settingsPath = (output_ + "/QUOREL.INI").toStdString();
        session_.report.reportMode = kMode;
        report_ = {kMode, 85, [] { return std::make_unique<ThreePageReport>(); }};
    }

    void print_three_pages() {
        const QString queue = qEnvironmentVariable("KALTOR_CUPS_QUEUE");
        QCOMPARE(QPrinterInfo::defaultPrinterName(), queue);
        AppContext context{session_, platform_};
        frmPrint window(context, nullptr, nullptr, report_);
        QCOMPARE(window.exec(), int(QDialog::Accepted));
        for (const auto& m : platform_.messages) qWarning("message: %s", m.text.c_str());
        QVERIFY(platform_.messages.empty());
        QCOMPARE(window.Result().pages, 3);
        QVERIFY(!window.Result().failed);

        // The same report straight to a file, for the script to compare.
        PdfReportResult direct =
            PrintReportToPdf(session_, platform_, (output_ + "/direct.pdf").toStdString(), report_);
        QVERIFY2(direct.written, direct.error.c_str());
        QCOMPARE(direct.pages, 3);
    }

    void no_printer_at_all() {
        QVERIFY(QPrinterInfo::availablePrinterNames().isEmpty());
        AppContext context{session_, platform_};
        frmPrint window(context, nullptr, nullptr, report_);
        platform_.answers = {MessageAnswer::No};  // no PDF file instead
        QCOMPARE(window.exec(), int(QDialog::Rejected));
        QCOMPARE(platform_.messages.size(), std::size_t(1));
        QCOMPARE(platform_.messages[0].text, std::string("Printer Error\nIs the default printer correctly setup?\n\n"
                                                         "Do you want to use Print to File (PDF) instead?"));
        QCOMPARE(platform_.messages[0].title, std::string("KALTOR Message"));
    }
};

KALTOR_TEST_MAIN(TestPrintCups)
#include "test_print_cups.moc"

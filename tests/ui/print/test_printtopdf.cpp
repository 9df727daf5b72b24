// Printing where the printer is "Print to File (PDF)" or where there is no printer at
// all: every printout asks for its file, replacing a file is asked first, and the user
// is told where the report went or why it did not.
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include "base/qtplatform.h"
#include "pdffiledialog.h"
#include "print/frmprint.h"
#include "print/printoutput.h"
#include "print/printwindows.h"
#include "print/qtprintdevice.h"
#include "printtestreport.h"
#include "recordingplatform.h"
#include "testmain.h"

using namespace kaltor;

namespace {

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes);
}

const std::string kPrinterErrorOffer =
    "Printer Error\nIs the default printer correctly setup?\n\nDo you want to use Print to File (PDF) instead?";

}  // namespace

class TestPrintToPdf : public QObject {
    Q_OBJECT

private:
    static constexpr int kMode = 2;
    std::unique_ptr<QTemporaryDir> dir_;
    SessionState session_;
    RecordingPlatform platform_;
    PreparedReport report_;

    QString File(const char* name) const { return dir_->filePath(QString::fromLatin1(name)); }
    void UsePdfPrinter() {
        platform_.printers = {kPdfPrinterName};
        session_.applicationPrinter = kPdfPrinterName;
    }
    int Print() {
        AppContext context{session_, platform_};
        frmPrint window(context, nullptr, nullptr, report_);
        return window.exec();
    }
    static bool IsPdfWithLine(const QString& path, int line) {
        if (!ReadBytes(path).startsWith("%PDF-")) return false;
        const QStringList pages = PdfPages(path);
        return pages.isEmpty() ||
               pages.join(QString()).contains(QString::fromStdString(NumberedReport::BodyLine(line)));
    }

private slots:
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        session_ = SessionState();
        session_.settingsPath = File("QUOREL.INI").toStdString();
        session_.workDirectory = dir_->path().toStdString();
        session_.report.reportMode = kMode;
        platform_ = RecordingPlatform();
        report_ = NumberedReportOf(kMode, 120);
        SetPdfPrinterFile(QString());
    }
    void cleanup() { SetPdfPrinterFile(QString()); }

    // The file chosen in the printer window is offered first; each later printout offers
    // the file before it, and nothing is written over without the user's say.
    void everyPrintoutAsksForItsFile() {
        UsePdfPrinter();
        SetPdfPrinterFile(File("chosen.pdf"));
        PdfFileDialogs dialogs({File("first.pdf"), File("second.pdf")});
        QCOMPARE(Print(), int(QDialog::Accepted));
        QCOMPARE(Print(), int(QDialog::Accepted));

        QCOMPARE(dialogs.offered, QStringList({File("chosen.pdf"), File("first.pdf")}));
        QCOMPARE(dialogs.titles.value(0), QStringLiteral("Print to File (PDF)"));
        QVERIFY(!QFileInfo::exists(File("chosen.pdf")));
        QVERIFY(IsPdfWithLine(File("first.pdf"), 120));
        QVERIFY(IsPdfWithLine(File("second.pdf"), 120));
        // Each time the user is told where the report went, by its full path.
        QCOMPARE(platform_.messages.size(), std::size_t(2));
        for (int i = 0; i < 2; ++i) {
            const auto& message = platform_.messages[static_cast<std::size_t>(i)];
            QCOMPARE(message.kind, MessageKind::Information);
            const QString path = File(i == 0 ? "first.pdf" : "second.pdf");
            QVERIFY2(
                QString::fromStdString(message.text).endsWith(QStringLiteral(" was printed to the PDF file\n") + path),
                message.text.c_str());
        }
        QVERIFY(platform_.messages[0].text.find("The report (") == 0);  // with its pages
        QCOMPARE(PdfPrinterFile(), File("second.pdf"));
    }

    // Yes replaces the file; No asks for the name again, and Cancel then writes nothing.
    void anExistingFileIsReplacedOnlyAfterYes_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("yes") << int(MessageAnswer::Yes);
        QTest::newRow("no, then cancel") << int(MessageAnswer::No);
    }
    void anExistingFileIsReplacedOnlyAfterYes() {
        QFETCH(int, answer);
        UsePdfPrinter();
        const QString existing = File("client.pdf");
        WriteBytes(existing, "the client's earlier report");
        platform_.answers = {MessageAnswer(answer)};
        PdfFileDialogs dialogs({existing, QString()});
        const int result = Print();

        QCOMPARE(platform_.messages.at(0).text, std::string("File Already Exists. Overwrite it?"));
        QCOMPARE(platform_.messages.at(0).buttons, MessageButtons::YesNo);
        if (answer == int(MessageAnswer::Yes)) {
            QCOMPARE(result, int(QDialog::Accepted));
            QCOMPARE(dialogs.offered.size(), 1);
            QVERIFY(IsPdfWithLine(existing, 1));
            QCOMPARE(platform_.messages.size(), std::size_t(2));
            QCOMPARE(platform_.messages[1].kind, MessageKind::Information);
        } else {
            QCOMPARE(result, int(QDialog::Rejected));
            QCOMPARE(dialogs.offered, QStringList({File("KALTOR.pdf"), existing}));  // asked again with that name
            QCOMPARE(ReadBytes(existing), QByteArray("the client's earlier report"));
            QCOMPARE(platform_.messages.size(), std::size_t(1));
            QCOMPARE(session_.report.reportWidth, -1);
        }
    }

    // No printer at all: "Printer Error" offers the PDF file instead of ending there.
    void withoutAPrinterThePrinterErrorOffersAPdfFile_data() {
        QTest::addColumn<QStringList>("installed");
        QTest::newRow("no printer") << QStringList();
        QTest::newRow("a printer the system does not have") << QStringList{QStringLiteral("Ghost")};
    }
    void withoutAPrinterThePrinterErrorOffersAPdfFile() {
        QFETCH(QStringList, installed);
        for (const QString& name : installed) platform_.printers.push_back(name.toStdString());
        if (!installed.isEmpty()) platform_.defaultPrinter = installed.first().toStdString();
        PdfFileDialogs dialogs({File("instead.pdf")});
        QCOMPARE(Print(), int(QDialog::Accepted));
        QCOMPARE(platform_.messages.size(), std::size_t(2));
        QCOMPARE(platform_.messages[0].kind, MessageKind::Error);
        QCOMPARE(platform_.messages[0].buttons, MessageButtons::YesNo);
        QCOMPARE(platform_.messages[0].title, std::string("KALTOR Message"));
        QCOMPARE(platform_.messages[0].text, kPrinterErrorOffer);
        QCOMPARE(dialogs.offered.size(), 1);
        QVERIFY(IsPdfWithLine(File("instead.pdf"), 120));
        QVERIFY(platform_.messages[1].text.find(File("instead.pdf").toStdString()) != std::string::npos);
    }

    // A report that fails part way leaves the earlier file, and the user is told so.
    void aFailedPrintoutKeepsTheEarlierFileAndSaysSo() {
        struct Failing : ReportGenerator {
            void Generate(ReportEngine& engine) override {
                engine.BuildHeading({"FAILING REPORT"});
                for (int i = 0; i < 80; ++i) engine.AppendReportLine("line " + std::to_string(i));
                throw std::runtime_error("the figures ran out");
            }
        };
        report_ = {kMode, 85, [] { return std::make_unique<Failing>(); }};
        UsePdfPrinter();
        const QString existing = File("kept.pdf");
        WriteBytes(existing, "earlier");
        PdfFileDialogs dialogs({existing});
        QCOMPARE(Print(), int(QDialog::Rejected));
        QCOMPARE(ReadBytes(existing), QByteArray("earlier"));
        const auto& last = platform_.messages.back();
        QCOMPARE(last.kind, MessageKind::Error);
        QVERIFY2(last.text.find("The report could not be printed to the PDF file " + existing.toStdString()) == 0,
                 last.text.c_str());
        QVERIFY2(last.text.find("The file was left as it was.") != std::string::npos, last.text.c_str());
        QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".kept")).size(), 0);
    }

    // Margins that leave no room on the page are named as such, not as a printer fault,
    // and the earlier file stays as it was.
    void marginsThatLeaveNoRoomSaySo() {
        WriteBytes(File("QUOREL.INI"), "[KALTOR]\nitmgn=9000\nibmgn=9000\n");
        UsePdfPrinter();
        const QString existing = File("kept.pdf");
        WriteBytes(existing, "earlier");
        PdfFileDialogs dialogs({existing});
        QCOMPARE(Print(), int(QDialog::Rejected));
        QCOMPARE(ReadBytes(existing), QByteArray("earlier"));
        const auto& message = platform_.messages.back();  // after "File Already Exists"
        QCOMPARE(message.kind, MessageKind::Error);
        QVERIFY2(message.text.find("The margins leave no room on the page:\ntop 158.75 mm, bottom 158.75 mm,") == 0,
                 message.text.c_str());
        for (const auto& shown : platform_.messages)
            QVERIFY2(shown.text.find("Printer Error") == std::string::npos, shown.text.c_str());
    }

    // Cancel part way keeps the pages printed so far, and says so.
    void cancelKeepsThePagesSoFarAndSaysSo() {
        UsePdfPrinter();
        report_ = NumberedReportOf(kMode, 2000);
        PdfFileDialogs dialogs({File("cancelled.pdf")});
        int calls = 0;
        platform_.onPendingEvents = [this, &calls] {
            if (++calls == 150) session_.report.abortRequested = true;
        };
        QCOMPARE(Print(), int(QDialog::Accepted));
        QVERIFY(IsPdfWithLine(File("cancelled.pdf"), 1));
        const std::string& text = platform_.LastText();
        QVERIFY2(text.find("Printing was cancelled: the ") == 0, text.c_str());
        QVERIFY2(text.find(File("cancelled.pdf").toStdString()) != std::string::npos, text.c_str());
    }
};

KALTOR_TEST_MAIN(TestPrintToPdf)
#include "test_printtopdf.moc"

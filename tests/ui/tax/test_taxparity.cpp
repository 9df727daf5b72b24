// The quick tax calculator and property versus shares windows give what kaltor-cli
// gives for the same case: every key solve prints equals the window's record, the
// printed summary's text equals `kaltor-cli report`, its PDF the window's print, and
// what the window does not offer kaltor-cli refuses, naming the years it covers.
#include <QCheckBox>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <vector>

#include "cliparity.h"
#include "print/qtprintdevice.h"
#include "tax/frmpropsh.h"
#include "tax/frmqtc.h"
#include "tax/propertysharescalculator.h"
#include "tax/quicktaxcalculator.h"
#include "taxwindowkit.h"
#include "testmain.h"

namespace kaltor {

namespace {

using Steps = std::function<void(QWidget*)>;

// Every field of the table, as solve prints it and as the window's record holds it.
template <class Calc>
void CompareRecord(const Calc& rules, const typename Calc::Case& record, const QByteArray& solved, const char* name) {
    // Solve's printed output becomes a map from key to text; every field the rules list must
    // appear there and read exactly as the field's getter renders the window's record, so a
    // missing key fails as well as a different value.
    const QMap<QString, QString> keys = PrintedKeys(solved);
    for (const auto& field : rules.Fields()) {
        const auto it = keys.find(ToQt(field.key));
        QVERIFY2(it != keys.end(), qPrintable(QString::fromLatin1(name) + ": solve lacks " + ToQt(field.key)));
        QVERIFY2(FromQt(it.value()) == field.get(record),
                 qPrintable(QString::fromLatin1(name) + ": " + ToQt(field.key) + " is " + ToQt(field.get(record)) +
                            " in the window, " + it.value() + " from kaltor-cli"));
    }
}

// click() toggles the box through the signals of a user click, so the window reacts as it would to
// the mouse.
void Tick(QWidget* w, const char* box) { Control<QCheckBox>(w, box)->click(); }

// Types the text, then presses Return in the same box; the property versus shares window is filled
// this way.
void Enter(QWidget* window, const char* box, const QString& text) {
    Type(window, box, text);
    QTest::keyClick(Control<QLineEdit>(window, box), Qt::Key_Return);
}

// Extracts the PDF's text with pdftotext, keeping the layout and writing to standard output; a
// null string means the tool is not found or did not finish within 30 seconds.
QString PdfText(const QString& path) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty()) return QString();
    QProcess process;
    process.start(tool, {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!process.waitForFinished(30000)) return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// One case described twice: as the steps that fill the window and as the case file kaltor-cli
// reads, so both must state the same inputs.
struct TaxParityCase {
    const char* name;
    Steps window;
    QByteArray caseFile;  // UTF-8
};

// A case kaltor-cli must refuse, paired with the window list that must not offer the refused
// value.
struct Refusal {
    const char* name;
    QByteArray caseFile;
    const char* said;       // part of kaltor-cli's message
    const char* list;       // the window's list that does not offer it
    const char* notOffered;
};

}  // namespace

class TaxParityTest : public QObject {
    Q_OBJECT

private slots:
    // Fails the whole run at once when kaltor-cli or the program data is missing, since the slots
    // below need them.
    void initTestCase() {
        QVERIFY2(QFile::exists(KaltorCliPath()), "kaltor-cli is not built: build it before the window tests");
        QVERIFY2(QFile::exists(QStringLiteral(KALTOR_BINARY_DIR "/data/PPTAX.DAT")),
                 "the program data is not in the build folder (target kaltor_data)");
    }

    void quickTaxEqualsSolveAndReport() {
        // Each case file sets only what differs from the window's defaults, so the defaults of
        // both sides are compared as well; the files map the window's wording to codes, such as
        // Fortnightly to frequencyCode=B, Bi-Monthly to H and Four Weekly to F.
        const std::vector<TaxParityCase> cases = {
            {"weekly, the newest year", [](QWidget* w) { Type(w, "txtincome", "1000"); }, "[TaxCase]\nperiodIncome=1000\n"},
            {"fortnightly, no tax-free threshold, rebates, a client name with an accent",
             [](QWidget* w) {
                 // Set from the same UTF-8 bytes the case file holds, so the accent must come
                 // through both paths unchanged.
                 Control<QLineEdit>(w, "txtCname")->setText(QString::fromUtf8("Caf\xC3\xA9 Holdings"));
                 // A ticked c3dge is written generalExemption=N: ticking states the opposite of
                 // the key, as c3dres and c3dtfn do below.
                 Tick(w, "c3dge");
                 Choose(w, "lstfreq", "Fortnightly");
                 Type(w, "txtincome", "2345.67");
                 Type(w, "txtrebate", "500");
             },
             "[TaxCase]\nclientName=Caf\xC3\xA9 Holdings\ngeneralExemption=N\nfrequencyCode=B\nperiodIncome=2345.67\n"
             "annualRebates=500\n"},
            {"monthly on the 33-cent rule with a study loan, 2023-24",
             [](QWidget* w) {
                 Choose(w, "lstfreq", "Monthly");
                 Tick(w, "c3dhecs");
                 Choose(w, "lsttaxy", "2024");
                 Type(w, "txtincome", "4333.33");
             },
             "[TaxCase]\nfrequencyCode=M\nhecsDebt=Y\ntaxYear=2024\nperiodIncome=4333.33\n"},
            {"quarterly, Medicare variation on scale 6 with three dependants, 2018-19",
             [](QWidget* w) {
                 // With the Medicare variation ticked, window scale 6 is variationScale=3 in the
                 // case file; in the last case, scale 5 is variationScale=2.
                 Tick(w, "c3dmedi");
                 Choose(w, "lsttax", "6");
                 Type(w, "txtdep", "3");
                 Choose(w, "lstfreq", "Quarterly");
                 Choose(w, "lsttaxy", "2019");
                 Type(w, "txtincome", "12000");
             },
             "[TaxCase]\nvariationScale=3\ndependants=3\nfrequencyCode=Q\ntaxYear=2019\nperiodIncome=12000\n"},
            {"half-monthly foreign resident without a tax file number, both debts, 2015-16",
             [](QWidget* w) {
                 Tick(w, "c3dres");
                 Tick(w, "c3dtfn");
                 Tick(w, "c3dhecs");
                 Tick(w, "c3dsfss");
                 Choose(w, "lstfreq", "Bi-Monthly");
                 Choose(w, "lsttaxy", "2016");
                 Type(w, "txtincome", "3000.5");
             },
             "[TaxCase]\nresidentTaxpayer=N\ntfnProvided=N\nhecsDebt=Y\nsfssDebt=Y\nfrequencyCode=H\ntaxYear=2016\n"
             "periodIncome=3000.5\n"},
            {"annual, four-weekly variation on scale 5, 2008",
             [](QWidget* w) {
                 Choose(w, "lsttaxy", "2008");
                 Tick(w, "c3dmedi");
                 Choose(w, "lsttax", "5");
                 Choose(w, "lstfreq", "Four Weekly");
                 Type(w, "txtincome", "4100");
             },
             "[TaxCase]\ntaxYear=2008\nvariationScale=2\nfrequencyCode=F\nperiodIncome=4100\n"},
        };

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        int index = 0;
        for (const TaxParityCase& c : cases) {
            ++index;
            // A fresh session per case, so no record or message from one case reaches the next.
            TaxTestSession s;
            frmqtc w(s.context);
            QVERIFY(ShowAndActivate(&w));
            c.window(&w);
            // Filling the window must raise no message; the case name labels the failure.
            QVERIFY2(s.platform.messages.empty(), c.name);
            const QString path = WriteCaseFile(dir, QStringLiteral("tax%1.ini").arg(index), c.caseFile);

            const CliRun solved = SolveCase(path);
            QVERIFY2(solved.exitCode == 0, qPrintable(QString::fromLatin1(c.name) + ": " + solved.message));
            // The window's record is the TaxCase held in the session's case store, compared field
            // by field with what solve prints.
            CompareRecord(QuickTaxRules(), s.context.cases.Get<TaxCase>(), solved.out, c.name);
            // The label must show the record's net tax payable through the same formatting, which
            // ties the displayed result to the compared record.
            QCOMPARE(Text(&w, "lblnet"), ToQt(QuickTaxAmount(s.context.cases.Get<TaxCase>().result.netTaxPayable)));

            // The summary the window would print is turned into text and must match kaltor-cli
            // report's output byte for byte.
            const std::optional<PreparedReport> summary = w.PrepareSummary();
            QVERIFY(summary && summary->IsSummary());
            const QByteArray fromWindow = QByteArray::fromStdString(SummaryText(summary->summary(0)));
            const CliRun reported = ReportCase(path);
            QVERIFY2(reported.exitCode == 0, qPrintable(QString::fromLatin1(c.name) + ": " + reported.message));
            QVERIFY2(SameBytes(c.name, fromWindow, reported.out), c.name);
        }
    }

    void printedSummaryEqualsThePdfOfKaltorCli() {
        QTemporaryDir dir;
        const QString fromWindow = dir.filePath(QStringLiteral("window.pdf"));
        TaxTestSession s;
        frmqtc w(s.context);
        // The print device is replaced before the window is shown, so cmdprint writes a PDF into
        // the temporary folder.
        w.SetPrintDevice([fromWindow] { return QtPrintDevice::ForPdf(fromWindow, QStringLiteral("Quick Tax Calculator")); });
        QVERIFY(ShowAndActivate(&w));
        Type(&w, "txtCname", "J Citizen");
        Tick(&w, "c3dmedi");
        Type(&w, "txtdep", "2");
        Type(&w, "txtincome", "1000");
        Click(&w, "cmdprint");
        QVERIFY2(s.platform.messages.empty(), s.platform.LastText().c_str());

        // The same inputs as typed: ticking the Medicare box on the default scale is written
        // variationScale=1.
        const QString path = WriteCaseFile(
            dir, QStringLiteral("tax.ini"),
            "[TaxCase]\nclientName=J Citizen\nvariationScale=1\ndependants=2\nperiodIncome=1000\n");
        const QString fromCli = dir.filePath(QStringLiteral("cli.pdf"));
        // --pdf makes report write its PDF to the path that follows.
        const CliRun run = ReportCase(path, {QStringLiteral("--pdf"), fromCli});
        QVERIFY2(run.exitCode == 0, qPrintable(run.message));
        const QString windowText = PdfText(fromWindow);
        // A null text from PdfText skips the test instead of failing it.
        if (windowText.isNull()) QSKIP("pdftotext is not installed");
        // Checking a known heading first keeps two empty extractions from passing as equal.
        QVERIFY(windowText.contains(QStringLiteral("Net Tax Payable")));
        QCOMPARE(PdfText(fromCli), windowText);
    }

    void whatTheWindowDoesNotOfferKaltorCliRefuses() {
        // Years are named by the year they end, so 2014-15 is taxYear=2015; scale 7 is
        // variationScale=4, in line with scale 5 as 2 and scale 6 as 3 in the cases above.
        const std::vector<Refusal> refusals = {
            {"2014-15, no published table found", "[TaxCase]\ntaxYear=2015\n",
             "Tax years covered: 2008 to 2011, 2013, 2014, 2016 to 2027.", "lsttaxy", "2015"},
            {"1998-99, before the files' figures", "[TaxCase]\ntaxYear=1999\n",
             "Tax years covered: 2008 to 2011, 2013, 2014, 2016 to 2027.", "lsttaxy", "1999"},
            {"tax scale 7 after 2012", "[TaxCase]\nvariationScale=4\n", "Tax Scale 7 applies only to tax years up to 2012",
             "lsttax", "7"},
            {"property versus shares in 2011-12", "[PropertyShares]\ntaxYear=2012\n",
             "Tax years covered: 2008 to 2011, 2013, 2014, 2016 to 2027.", "lsttaxy", "2012"},
        };
        QTemporaryDir dir;
        int index = 0;
        for (const Refusal& r : refusals) {
            const QString path = WriteCaseFile(dir, QStringLiteral("refused%1.ini").arg(++index), r.caseFile);
            // Both commands must refuse the same file, exiting with 3 and a message that contains
            // the expected part.
            for (const char* command : {"solve", "report"}) {
                const CliRun run = RunCli({QString::fromLatin1(command), path});
                QVERIFY2(run.exitCode == 3, qPrintable(QString::fromLatin1(r.name) + ": exit " +
                                                       QString::number(run.exitCode) + " " + run.message));
                QVERIFY2(run.message.contains(QString::fromLatin1(r.said)), qPrintable(run.message));
            }
            TaxTestSession s;
            std::unique_ptr<QWidget> window;
            // The case file's section picks the window: a TaxCase file is checked against the
            // quick tax calculator, and any other file against property versus shares.
            if (r.caseFile.startsWith("[TaxCase]")) {
                window = std::make_unique<frmqtc>(s.context);
                Tick(window.get(), "c3dmedi");  // the tax scales of the variation
            } else {
                window = std::make_unique<frmpropsh>(s.context);
            }
            auto* list = Control<QListWidget>(window.get(), r.list);
            // A non-empty list shows that the entry is truly left out, not that the list was never
            // filled.
            QVERIFY2(list->count() > 0, r.name);
            QVERIFY2(list->findItems(QString::fromLatin1(r.notOffered), Qt::MatchExactly).isEmpty(), r.name);
        }
    }

    void propertySharesEqualsSolve() {
        // Only solve is compared here; these cases are not run through report.
        const std::vector<TaxParityCase> cases = {
            {"a property at a cash loss, shares at a profit after tax",
             [](QWidget* w) {
                 // Each value is entered with Return, in the order the case file lists the keys.
                 Enter(w, "txtnti", "80000");
                 Enter(w, "txtborrow", "100000");
                 Enter(w, "txtrate", "7");
                 Enter(w, "txtincome", "5000");
                 Enter(w, "txtexp", "2000");
                 Enter(w, "txtdep", "1000");
             },
             "[PropertyShares]\ntaxableIncome=80000\namountBorrowed=100000\ninterestRate=7\npropertyIncome=5000\n"
             "expenses=2000\ndepreciation=1000\n"},
            {"a dividend typed, part franked, 2015-16",
             [](QWidget* w) {
                 Choose(w, "lsttaxy", "2016");
                 Enter(w, "txtnti", "45000.5");
                 Enter(w, "txtborrow", "250000");
                 Enter(w, "txtrate", "6.25");
                 Enter(w, "txtpf", "60");
                 Enter(w, "txtdivinc", "9000");
             },
             "[PropertyShares]\ntaxYear=2016\ntaxableIncome=45000.5\namountBorrowed=250000\ninterestRate=6.25\n"
             "percentFranked=60\ndividendIncome=9000\n"},
        };
        QTemporaryDir dir;
        int index = 0;
        for (const TaxParityCase& c : cases) {
            TaxTestSession s;
            frmpropsh w(s.context);
            QVERIFY(ShowAndActivate(&w));
            c.window(&w);
            QVERIFY2(s.platform.messages.empty(), c.name);
            // ++index inside arg names the files shares1.ini and shares2.ini, as the quick tax
            // loop names tax1.ini and onward.
            const QString path = WriteCaseFile(dir, QStringLiteral("shares%1.ini").arg(++index), c.caseFile);
            const CliRun solved = SolveCase(path);
            QVERIFY2(solved.exitCode == 0, qPrintable(solved.message));
            // The record compared is the PropertySharesCase in the session's store, checked
            // against the fields PropertySharesRules lists.
            CompareRecord(PropertySharesRules(), s.context.cases.Get<PropertySharesCase>(), solved.out, c.name);
        }
    }
};

}  // namespace kaltor

KALTOR_TEST_MAIN(kaltor::TaxParityTest)
#include "test_taxparity.moc"

// The loan windows and kaltor-cli agree: what Calculate shows is what `kaltor-cli solve`
// prints for the same case file, and the File button writes byte for byte what
// `kaltor-cli report` writes, including where the window refuses or finds no solution.
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <vector>

#include "../loans/loantestkit.h"
#include "calculators/casefile.h"
#include "cliparity.h"
#include "loans/frmklcint.h"
#include "loans/frmkllint.h"
#include "loans/frmklsint.h"
#include "loans/loancalculator.h"
#include "loans/loansolver.h"
#include "report/frmtofilesel.h"
#include "testmain.h"

namespace kaltor {

namespace {

// A scripted action on a loan window or on the report selection. Every initializer gives text,
// nullptr for clicks.
struct Step {
    enum Kind { TypeText, SetText, ClickOn, Pick } kind;  // SetText: text keys cannot type; Pick: a list entry
    const char* control;
    const char* text;
};

// What Calculate comes to in the window, and kaltor-cli's exit code for it.
enum class Expect { Solved, NotOffered, NoSolution };

// One row: the steps in the loan window, the steps in the report selection, the same case for
// kaltor-cli, and the outcome expected of both.
struct ParityCase {
    const char* name;
    // Selects which of the three loan windows OpenLoanWindow builds.
    LoanKind kind;
    std::vector<Step> window;     // typed and clicked in the loan window
    // Played whenever the report selection opens. Only Solved rows may reach it, because the other
    // rows must open no modal at all.
    std::vector<Step> selection;  // in the report selection before OK
    const char* caseFile;         // the same case for kaltor-cli (UTF-8)
    Expect expect;
};

// Compound, and any value outside the listed kinds, falls through to the compound window.
std::unique_ptr<LoanWindow> OpenLoanWindow(LoanKind kind, AppContext& context) {
    switch (kind) {
    case LoanKind::Simple: return std::make_unique<frmKlsint>(context);
    case LoanKind::Lease: return std::make_unique<frmKllint>(context);
    case LoanKind::Compound: break;
    }
    return std::make_unique<frmKlcint>(context);
}

// Plays the steps in order. TypeText passes the raw text, SetText reads it as Latin-1, and Pick
// selects a list entry.
void Run(QWidget* window, const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        switch (step.kind) {
        case Step::TypeText: Type(window, step.control, step.text); break;
        case Step::SetText: Control<QLineEdit>(window, step.control)->setText(QString::fromLatin1(step.text)); break;
        // A mouse click at the centre can miss a radio button's label.
        case Step::ClickOn: Control<QAbstractButton>(window, step.control)->click(); break;
        // Pick needs exactly one entry matching exactly, leading spaces included, as in ' 30' and
        // '  1'; otherwise the failure names the entry's text.
        case Step::Pick: {
            auto* list = Control<QListWidget>(window, step.control);
            const auto found = list->findItems(QString::fromLatin1(step.text), Qt::MatchExactly);
            QVERIFY2(found.size() == 1, step.text);
            list->setCurrentItem(found.front());
            break;
        }
        }
    }
}

// A printed case without the report's options, which the window takes only when a
// report is asked for.
QByteArray WithoutReportOptions(const QByteArray& printed) {
    // Rebuilds the lines with '\n' endings and drops empty ones, so both sides compare in the same
    // shape. A line with no '=' gives indexOf -1, and left(-1) keeps the whole line, so the
    // [LoanCase] header survives.
    QByteArray kept;
    for (const QByteArray& line : printed.split('\n')) {
        if (line.isEmpty()) continue;
        const QByteArray key = line.left(line.indexOf('='));
        // These four come from the report selection, which runs only after Calculate. The window
        // does not hold them yet, while solve's output may print them from the case file.
        if (key == "reportByYear" || key == "firstYearPayments" || key == "showDates" || key == "firstPaymentDate") {
            continue;
        }
        kept += line + '\n';
    }
    return kept;
}

// Returns the raw bytes after key= from the first matching line. '(none)' marks a missing key, so
// it cannot pass as an empty box or label.
QByteArray ValueOf(const QByteArray& printed, const QByteArray& key) {
    for (const QByteArray& line : printed.split('\n')) {
        if (line.startsWith(key + '=')) return line.mid(key.size() + 1);
    }
    return "(none)";
}

using L = Step;

// Rows grouped by loan kind. In the case files unknown=1 goes with rows that click optPrincipal,
// unknown=2 with optInterest and unknown=5 with optResidual. The accented client name is set as
// Latin-1 text in the window but written as UTF-8 bytes in the case file. The rate-0 rows leave
// the rate empty, so neither side finds a solution.
std::vector<ParityCase> LoanCases() {
    return {
        // ---- compound interest
        {"compound, Rule of 78, client name with an accent", LoanKind::Compound,
         {{L::SetText, "txtCname", "Caf\xE9 Holdings"}, {L::TypeText, "txtPrincipal", "1200"},
          {L::TypeText, "txtInterest", "10"}, {L::TypeText, "txtNumber", "12"}, {L::ClickOn, "optR78", nullptr}},
         {},
         "[LoanCase]\nloanKind=1\nclientName=Caf\xC3\xA9 Holdings\nprincipal=1200\nannualRate=10\n"
         "paymentCount=12\nruleOf78=Y\n",
         Expect::Solved},
        {"compound, rate unknown, quarterly, annual report", LoanKind::Compound,
         {{L::ClickOn, "optInterest", nullptr}, {L::ClickOn, "optQtr", nullptr},
          {L::TypeText, "txtPrincipal", "50000"}, {L::TypeText, "txtNumber", "20"},
          {L::TypeText, "txtPayment", "3021.07"}},
         {{L::ClickOn, "O3dannual", nullptr}},
         "[LoanCase]\nloanKind=1\nunknown=2\nprincipal=50000\npaymentCount=20\ninstalment=3021.07\n"
         "paymentsPerYear=4\nreportByYear=1\n",
         Expect::Solved},
        {"compound, 30 years monthly at 17%", LoanKind::Compound,
         {{L::TypeText, "txtPrincipal", "300000"}, {L::TypeText, "txtInterest", "17"},
          {L::TypeText, "txtNumber", "360"}},
         {},
         "[LoanCase]\nprincipal=300000\nannualRate=17\npaymentCount=360\n", Expect::Solved},
        {"compound, count unknown, weekly, 30 payments in the first year", LoanKind::Compound,
         {{L::ClickOn, "optPayment", nullptr}, {L::ClickOn, "optWeekly", nullptr},
          {L::TypeText, "txtPrincipal", "10000"}, {L::TypeText, "txtInterest", "6"},
          {L::TypeText, "txtPayment", "100"}},
         {{L::Pick, "lstPmtsyr1", " 30"}},
         "[LoanCase]\nunknown=3\npaymentsPerYear=52\nprincipal=10000\nannualRate=6\ninstalment=100\n"
         "firstYearPayments=30\n",
         Expect::Solved},
        {"compound, Calculate not offered without a count", LoanKind::Compound,
         {{L::TypeText, "txtPrincipal", "1200"}, {L::TypeText, "txtInterest", "10"}},
         {},
         "[LoanCase]\nprincipal=1200\nannualRate=10\n", Expect::NotOffered},
        {"compound, no solution at rate 0", LoanKind::Compound,
         {{L::TypeText, "txtPrincipal", "1200"}, {L::TypeText, "txtNumber", "12"}},
         {},
         "[LoanCase]\nprincipal=1200\npaymentCount=12\n", Expect::NoSolution},

        // ---- simple interest
        {"simple interest, quarterly, annual report", LoanKind::Simple,
         {{L::TypeText, "txtPrincipal", "25000"}, {L::TypeText, "txtInterest", "7.25"},
          {L::TypeText, "txtNumber", "20"}, {L::ClickOn, "optQtr", nullptr}},
         {{L::ClickOn, "O3dannual", nullptr}},
         "[LoanCase]\nloanKind=2\nprincipal=25000\nannualRate=7.25\npaymentCount=20\npaymentsPerYear=4\n"
         "reportByYear=1\n",
         Expect::Solved},
        {"simple interest, principal unknown, fortnightly, Rule of 78", LoanKind::Simple,
         {{L::ClickOn, "optPrincipal", nullptr}, {L::ClickOn, "optFortnite", nullptr},
          {L::TypeText, "txtInterest", "9"}, {L::TypeText, "txtNumber", "52"}, {L::TypeText, "txtPayment", "250"},
          {L::ClickOn, "optR78", nullptr}},
         {},
         "[LoanCase]\nloanKind=2\nunknown=1\npaymentsPerYear=26\nannualRate=9\npaymentCount=52\ninstalment=250\n"
         "ruleOf78=Y\n",
         Expect::Solved},
        {"simple interest, no rate fits payments below the principal", LoanKind::Simple,
         {{L::ClickOn, "optInterest", nullptr}, {L::TypeText, "txtPrincipal", "5000"},
          {L::TypeText, "txtNumber", "12"}, {L::TypeText, "txtPayment", "400"}},
         {},
         "[LoanCase]\nloanKind=2\nunknown=2\nprincipal=5000\npaymentCount=12\ninstalment=400\n",
         Expect::NoSolution},

        // ---- lease and hire purchase
        {"lease with GST method 2, a car and payment dates", LoanKind::Lease,
         {{L::ClickOn, "optlease", nullptr}, {L::TypeText, "txtPrincipal", "30000"},
          {L::TypeText, "txtInterest", "8"}, {L::TypeText, "txtNumber", "36"}, {L::TypeText, "txtResidual", "5000"},
          {L::ClickOn, "c3dgst", nullptr}, {L::ClickOn, "optgst2", nullptr}, {L::ClickOn, "c3dmv", nullptr},
          {L::TypeText, "txtdep", "20000"}, {L::TypeText, "txtpu", "25"}},
         {{L::ClickOn, "c3ddate", nullptr}, {L::TypeText, "txtsd", "010824"}},
         "[LoanCase]\nloanKind=3\ncontractKind=1\nprincipal=30000\nannualRate=8\npaymentCount=36\n"
         "residual=5000\nadvanceCount=1\ngstOn=1\ngstMethod=2\nmotorVehicle=Y\nluxuryLimit=20000\n"
         "privateUsePercent=25\nshowDates=1\nfirstPaymentDate=01/08/2024\n",
         Expect::Solved},
        {"hire purchase with a balloon, instalment unknown", LoanKind::Lease,
         {{L::ClickOn, "c3dballoon", nullptr}, {L::TypeText, "txtballoon", "2000"},
          {L::TypeText, "txtPrincipal", "10000"}, {L::TypeText, "txtInterest", "8"},
          {L::TypeText, "txtNumber", "37"}},
         {},
         "[LoanCase]\nloanKind=3\ncontractKind=2\nprincipal=10000\nannualRate=8\npaymentCount=37\nballoon=Y\n"
         "balloonAmount=2000\n",
         Expect::Solved},
        {"lease in arrears, residual unknown, GST method 3 with a GST-free part", LoanKind::Lease,
         {{L::ClickOn, "optlease", nullptr}, {L::ClickOn, "optArrears", nullptr},
          {L::ClickOn, "optResidual", nullptr}, {L::TypeText, "txtPrincipal", "40000"},
          {L::TypeText, "txtInterest", "7.5"}, {L::TypeText, "txtNumber", "48"}, {L::TypeText, "txtPayment", "900"},
          {L::ClickOn, "c3dgst", nullptr}, {L::TypeText, "txtgst", "5000"}, {L::ClickOn, "optgst3", nullptr}},
         {},
         "[LoanCase]\nloanKind=3\ncontractKind=1\nadvanceCount=0\nunknown=5\nprincipal=40000\nannualRate=7.5\n"
         "paymentCount=48\ninstalment=900\ngstOn=1\ngstFreeAmount=5000\ngstMethod=3\n",
         Expect::Solved},
        {"lease, principal unknown, a residual above the payments", LoanKind::Lease,
         {{L::ClickOn, "optPrincipal", nullptr}, {L::ClickOn, "optArrears", nullptr},
          {L::TypeText, "txtInterest", "8"}, {L::TypeText, "txtNumber", "12"}, {L::TypeText, "txtPayment", "100"},
          {L::TypeText, "txtResidual", "5000"}},
         {},
         "[LoanCase]\nloanKind=3\nunknown=1\nadvanceCount=0\nannualRate=8\npaymentCount=12\ninstalment=100\n"
         "residual=5000\n",
         Expect::Solved},
        {"lease, Rule of 78, half-yearly in advance, one payment in the first year", LoanKind::Lease,
         {{L::ClickOn, "optHalfyr", nullptr}, {L::ClickOn, "optR78", nullptr},
          {L::TypeText, "txtPrincipal", "20000"}, {L::TypeText, "txtInterest", "9"}, {L::TypeText, "txtNumber", "10"},
          {L::TypeText, "txtResidual", "2000"}},
         {{L::Pick, "lstPmtsyr1", "  1"}},
         "[LoanCase]\nloanKind=3\npaymentsPerYear=2\nruleOf78=Y\nprincipal=20000\nannualRate=9\npaymentCount=10\n"
         "residual=2000\nfirstYearPayments=1\n",
         Expect::Solved},
        {"lease, Calculate not offered without an instalment", LoanKind::Lease,
         {{L::ClickOn, "optPayment", nullptr}, {L::TypeText, "txtPrincipal", "20000"},
          {L::TypeText, "txtInterest", "9"}},
         {},
         "[LoanCase]\nloanKind=3\nunknown=3\nprincipal=20000\nannualRate=9\n", Expect::NotOffered},
        {"lease, no solution at rate 0", LoanKind::Lease,
         {{L::TypeText, "txtPrincipal", "20000"}, {L::TypeText, "txtNumber", "24"}},
         {},
         "[LoanCase]\nloanKind=3\nprincipal=20000\npaymentCount=24\n", Expect::NoSolution},
    };
}

// Maps the outcome to kaltor-cli's exit code for both solve and report. -1, which no row expects,
// comes only from a value outside the enum.
int ExitCodeOf(Expect expect) {
    switch (expect) {
    case Expect::Solved: return 0;
    case Expect::NotOffered: return 3;
    case Expect::NoSolution: return 4;
    }
    return -1;
}

}  // namespace

class CliFileParityTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once before all rows; a failure here stops the run before any row starts.
    void initTestCase() {
        QVERIFY2(QFile::exists(KaltorCliPath()), "kaltor-cli is not built: build it before the window tests");
    }
    void loanWindowsEqualKaltorCli_data();
    void loanWindowsEqualKaltorCli();
};

// One int column holding the row's position in LoanCases; each row is named by the case's name.
void CliFileParityTest::loanWindowsEqualKaltorCli_data() {
    QTest::addColumn<int>("index");
    int index = 0;
    for (const ParityCase& c : LoanCases()) QTest::newRow(c.name) << index++;
}

void CliFileParityTest::loanWindowsEqualKaltorCli() {
    QFETCH(int, index);
    // Copied, because LoanCases returns a temporary vector and a reference to its element would
    // dangle once this statement ends.
    const ParityCase c = LoanCases()[static_cast<std::size_t>(index)];
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString casePath = WriteCaseFile(dir, QStringLiteral("case.ini"), c.caseFile);
    QVERIFY(!casePath.isEmpty());

    // The session holds the loan the window edits and the messages the window shows.
    LoanTestSession test;
    auto window = OpenLoanWindow(c.kind, test.context);
    QVERIFY(ShowAndActivate(window.get()));
    Run(window.get(), c.window);

    // ---- Calculate and `kaltor-cli solve`
    const CliRun solved = SolveCase(casePath);
    // Solve runs on the case file before Calculate is clicked, and its exit code must already
    // match the row's outcome.
    QCOMPARE(solved.exitCode, ExitCodeOf(c.expect));
    auto* calculate = Control<QPushButton>(window.get(), "cmdCalc");
    // Calculate must be enabled exactly when the row is not NotOffered.
    QCOMPARE(calculate->isEnabled(), c.expect != Expect::NotOffered);
    // Names the box that should show the solved figure, from the unknown the window holds after
    // the steps; Instalment falls through to txtPayment.
    const QString unknownBox = [&] {
        switch (test.Loan().unknown) {
        case UnknownItem::Principal: return QStringLiteral("txtPrincipal");
        case UnknownItem::Rate: return QStringLiteral("txtInterest");
        case UnknownItem::Count: return QStringLiteral("txtNumber");
        case UnknownItem::Residual: return QStringLiteral("txtResidual");
        case UnknownItem::Instalment: break;
        }
        return QStringLiteral("txtPayment");
    }();
    // Clicks Calculate only when it is enabled, then reads the total interest label, so the label
    // is read after any result has been shown.
    const QString total = [&] {
        if (calculate->isEnabled()) calculate->click();
        return Control<QLabel>(window.get(), "lbltotint")->text();
    }();
    // Read after the click, so it holds the solved figure or whatever the window left there when
    // nothing was solved.
    const QString unknownShown = Control<QLineEdit>(window.get(), unknownBox.toLatin1().constData())->text();
    switch (c.expect) {
    case Expect::Solved: {
        // A solved case shows no message at all.
        QVERIFY(test.platform.messages.empty());
        CaseContext context{test.session, test.context.cases};
        const QByteArray fromWindow = QByteArray::fromStdString(PrintCase(context, *FindCaseKind("LoanCase"), true));
        // Compares the window's printed case with solve's output, both stripped of the report
        // options.
        QCOMPARE(WithoutReportOptions(fromWindow), WithoutReportOptions(solved.out));
        const QByteArray unknownKey = QByteArray::fromStdString(UnknownKey(test.Loan().unknown));
        // The box and the total label must show exactly the bytes solve printed for the unknown's
        // key and for totalInterest.
        QCOMPARE(unknownShown.toUtf8(), ValueOf(solved.out, unknownKey));
        QCOMPARE(total.toUtf8(), ValueOf(solved.out, "totalInterest"));
        break;
    }
    case Expect::NotOffered:
        // Exit code 3 was checked above; solve's error output must also say why.
        QVERIFY2(solved.err.contains("nothing to calculate"), solved.err.constData());
        break;
    case Expect::NoSolution:
        // The window's last message and solve's error output carry the same text; the unknown box
        // shows 0 and the total label stays empty.
        QCOMPARE(QByteArray::fromStdString(test.platform.LastText()), QByteArray(kNoSolutionText));
        QCOMPARE(solved.err, QByteArray("kaltor-cli: ") + kNoSolutionText + '\n');
        QCOMPARE(unknownShown, QStringLiteral("0"));
        QCOMPARE(total, QString());
        break;
    }

    // ---- File and `kaltor-cli report`
    const QString fileName = QStringLiteral("CASE.TXT");
    // Handles each modal. The report selection frmklrptsel1 gets the row's selection steps and
    // then OK; any other modal is answered as the file chooser, with CASE.TXT in the temporary
    // folder.
    ModalWatcher watcher(
        window.get(),
        [&](QWidget* modal) {
            if (modal->objectName() == QLatin1String("frmklrptsel1")) {
                Run(modal, c.selection);
                Click(modal, "cmdok");
            } else {
                ChooseFile(modal, dir.path(), fileName);
            }
        },
        ModalWatcher::Each);
    Click(window.get(), "cmdtext");
    // Report runs after the click and must give the same exit code as solve.
    const CliRun reported = ReportCase(casePath);
    QCOMPARE(reported.exitCode, ExitCodeOf(c.expect));
    if (c.expect != Expect::Solved) {
        // Lets events run for 50 ms so a modal that would open gets the chance. Then no modal may
        // have been seen, report must print nothing, and no file may exist.
        QTest::qWait(50);
        QVERIFY(watcher.seen.isEmpty());
        QVERIFY(reported.out.isEmpty());
        QVERIFY(!QFile::exists(dir.filePath(fileName)));
        return;
    }
    // Polls until the file exists, since it is written only after the chooser has been answered.
    QTRY_VERIFY(QFile::exists(dir.filePath(fileName)));
    QFile written(dir.filePath(fileName));
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray fromWindow = written.readAll();
    // Requires TOTAL in the report text before the byte comparison, so two empty outputs cannot
    // pass as equal.
    QVERIFY(fromWindow.contains("TOTAL"));
    QVERIFY(SameBytes(c.name, fromWindow, reported.out));
    // Closed only at the end of a solved row; rows that return earlier leave the window to the
    // pointer's destruction.
    window->close();
}

}  // namespace kaltor

KALTOR_TEST_MAIN(kaltor::CliFileParityTest)
#include "test_clifileparity.moc"

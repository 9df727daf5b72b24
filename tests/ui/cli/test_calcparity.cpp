// The small loan and investment calculators give the same answers in their windows as
// kaltor-cli gives for the same case: the case the window holds after its action prints
// as `kaltor-cli solve` prints it, the results shown are those figures, a warning or a
// refusal carries the same words, and the File button writes `kaltor-cli report`'s bytes.
#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>
#include <vector>

#include "../calc/calctestkit.h"
#include "calc/frmcumi.h"
#include "calc/frmklca.h"
#include "calc/frmr78.h"
#include "calc/frmrateoninv.h"
#include "calc/frmsink.h"
#include "calculators/casefile.h"
#include "cliparity.h"
#include "report/frmtofilesel.h"
#include "shell/numbers.h"
#include "testmain.h"

namespace kaltor {

namespace {

// One scripted action on a window: the control is a child's object name, and for typing, setting
// and choosing the text is the input.
struct Step {
    enum Kind { TypeText, SetText, ChooseItem, ClickOn, EnterIn } kind;  // SetText: what keys cannot type
    const char* control;
    // Left null by clicks and Return presses, which take no text.
    const char* text = nullptr;
};

// One row of the test: the steps for the window, the same case as a file for kaltor-cli, and the
// outcome both sides must share.
struct ParityCase {
    const char* name;
    std::vector<Step> window;
    const char* caseFile;  // the same case for kaltor-cli (UTF-8)
    int exitCode;          // of kaltor-cli solve and report
    const char* message;   // the window's warning, kaltor-cli's warning or refusal; "" for none
};

// A result label and how the window shows the figure solve prints for its key.
struct Shown {
    const char* label;
    const char* key;
    // Formats the number read from solve's output the way the window formats it, so the label's
    // text can be compared exactly.
    std::function<std::string(double)> text;
};

// One calculator window with its action, its result labels and its rows. The section is also the
// CaseKind printed from the window, and it starts each row's name.
struct CalcWindow {
    const char* section;
    // Builds the window on the test session's context; the returned pointer owns it.
    std::function<std::unique_ptr<KaltorDialog>(AppContext&)> open;
    const char* action;  // the button whose outcome solve and report repeat
    bool fileButton;     // the action is File, and kaltor-cli report is compared too
    // Empty where the window's figures are checked only through the printed case and the report
    // file, as for RuleOf78.
    std::vector<Shown> shown;
    std::vector<ParityCase> cases;
};

// Plays the steps in order against the window's named children, each seeing the state the earlier
// ones left. TypeText text is read as UTF-8 and ChooseItem text as Latin-1.
void Run(QWidget* window, const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        switch (step.kind) {
        case Step::TypeText: Type(window, step.control, QString::fromUtf8(step.text)); break;
        case Step::SetText: Control<QLineEdit>(window, step.control)->setText(QString::fromUtf8(step.text)); break;
        case Step::ChooseItem: Choose(window, step.control, QString::fromLatin1(step.text)); break;
        case Step::ClickOn: Control<QAbstractButton>(window, step.control)->click(); break;
        // Focuses the box before the Return press, so the key lands as it would after typing into
        // that box.
        case Step::EnterIn: {
            auto* box = Control<QWidget>(window, step.control);
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Return);
            break;
        }
        }
    }
}

// The value of a key in a printed case.
double Value(const QByteArray& printed, const char* key) {
    for (const QByteArray& line : printed.split('\n')) {
        if (line.startsWith(QByteArray(key) + "=")) return line.mid(static_cast<int>(std::strlen(key)) + 1).toDouble();
    }
    // A key the table names but solve did not print aborts the whole run, instead of comparing a
    // label against a made-up figure.
    qFatal("no key %s in the solved case", key);
}

// A named function wrapping SinkingFundMoney, so it can sit in the Shown lists beside the lambdas.
std::string Money(double value) { return SinkingFundMoney(value); }

}  // namespace

// Data-driven: the _data slot adds one row per case of every calculator, and the test slot plays a
// single row.
class CalcParityTest : public QObject {
    Q_OBJECT
private slots:
    void windowsAnswerAsKaltorCliDoes_data();
    void windowsAnswerAsKaltorCliDoes();
};

namespace {

// Builds the whole table afresh on each call. The _data slot and the test slot each call it and
// address rows only by position, so the order must be the same on every call.
std::vector<CalcWindow> CalcWindows() {
    // Wrapped in a lambda so PlainNumber fits the std::function slot in Shown.
    const auto plain = [](double value) { return PlainNumber(value); };
    // Used by the SinkingFund row that counts 6 payments at one a year. The text names 5 payments
    // and 6 exceeds them, yet that row expects exit code 0 and the same results: a warning, not a
    // refusal. With 3 counted there is no message.
    const char* const tooMany = "Must be less than or equal to total number of 5 payments";
    // Expected word for word from both the window and kaltor-cli when a rate of 101 is entered;
    // that row expects exit code 4.
    const char* const rateRange = "Rate must be not be less than 0% or greater then 100%";
    // Rows with exit code 4 are refusals: the window shows only the message and kaltor-cli fails
    // with the same words. For RuleOf78, 5 payments in year one against 4 a year is refused, and
    // 400 payments give Rule of 78 weights summing to 400 × 401 / 2 = 80200, past 65535.
    return {
        {"RuleOf78",
         [](AppContext& c) { return std::make_unique<frmr78>(c); },
         "cmdtext",
         true,
         {},
         {
             {"by year",
              {{Step::TypeText, "txtname", "Jane Citizen"},
               {Step::TypeText, "txtdetails", "Car loan"},
               {Step::TypeText, "txtdate", "010824"},
               {Step::TypeText, "txtcharges", "1234.56"}},
              "[RuleOf78]\nclientName=Jane Citizen\nloanDetails=Car loan\nfirstPaymentDate=010824\n"
              "totalCharges=1234.56\n",
              0,
              ""},
             {"by payment, a short first year, an accent",
              {{Step::SetText, "txtname", "Café Holdings"},
               {Step::TypeText, "txtnotes", "Settled early"},
               {Step::TypeText, "txtdate", "1/8/24"},
               {Step::TypeText, "txtpyr1", "5"},
               {Step::TypeText, "txtcharges", "9876.54"},
               {Step::TypeText, "txtpmts", "30"},
               {Step::ClickOn, "c3dyear"}},
              "[RuleOf78]\nclientName=Café Holdings\nnotes=Settled early\nfirstPaymentDate=1/8/24\n"
              "paymentsInYear1=5\ntotalCharges=9876.54\npaymentCount=30\nreportByYear=N\n",
              0,
              ""},
             {"quarterly, past sixteen bits of weights",
              {{Step::TypeText, "txtdate", "31/12/2099"},
               {Step::TypeText, "txtpyr", "4"},
               {Step::TypeText, "txtpyr1", "2"},
               {Step::TypeText, "txtcharges", "100000"},
               {Step::TypeText, "txtpmts", "400"}},
              "[RuleOf78]\nfirstPaymentDate=31/12/2099\npaymentsPerYear=4\npaymentsInYear1=2\ntotalCharges=100000\n"
              "paymentCount=400\n",
              0,
              ""},
             {"without a date", {{Step::TypeText, "txtcharges", "780"}}, "[RuleOf78]\ntotalCharges=780\n", 4,
              "Invalid Date"},
             {"first year longer than a year",
              {{Step::TypeText, "txtdate", "1/8/24"}, {Step::TypeText, "txtpyr", "4"}, {Step::TypeText, "txtpyr1", "5"}},
              "[RuleOf78]\nfirstPaymentDate=1/8/24\npaymentsPerYear=4\npaymentsInYear1=5\n", 4,
              "Invalid Payments in year one"},
             {"no payments",
              {{Step::TypeText, "txtdate", "1/8/24"}, {Step::TypeText, "txtpmts", "0"}},
              "[RuleOf78]\nfirstPaymentDate=1/8/24\npaymentCount=0\n", 4, "Invalid Number of payments"},
         }},
        {"CompoundAccrual",
         [](AppContext& c) { return std::make_unique<frmklca>(c); },
         "cmdcalc",
         false,
         {{"lblamount", "amount", plain}, {"lbltotint", "totalInterest", plain}},
         {
             {"a year monthly",
              {{Step::TypeText, "txtCname", "Jane"},
               {Step::TypeText, "txtPrincipal", "1000"},
               {Step::TypeText, "txtInterest", "12"},
               {Step::TypeText, "txtNumber", "12"}},
              "[CompoundAccrual]\nclientName=Jane\nprincipal=1000\nannualRate=12\nperiods=12\n",
              0,
              ""},
             {"fraction of a period, weekly",
              {{Step::TypeText, "txtPrincipal", "2500.555"},
               {Step::TypeText, "txtInterest", "7.25"},
               {Step::TypeText, "txtNumber", "6.5"},
               {Step::ClickOn, "optWeekly"}},
              "[CompoundAccrual]\nprincipal=2500.555\nannualRate=7.25\nperiods=6.5\npaymentsPerYear=52\n", 0, ""},
             {"periods before now, yearly",
              {{Step::TypeText, "txtPrincipal", "1000"},
               {Step::TypeText, "txtInterest", "10"},
               {Step::TypeText, "txtNumber", "-2"},
               {Step::ClickOn, "optYear"}},
              "[CompoundAccrual]\nprincipal=1000\nannualRate=10\nperiods=-2\npaymentsPerYear=1\n", 0, ""},
             {"more than the balance lost each period",
              {{Step::TypeText, "txtPrincipal", "1000"},
               {Step::TypeText, "txtInterest", "-1300"},
               {Step::TypeText, "txtNumber", "1"}},
              "[CompoundAccrual]\nprincipal=1000\nannualRate=-1300\nperiods=1\n", 4, "Invalid Interest Rate"},
             {"beyond the range of numbers",
              {{Step::TypeText, "txtPrincipal", "999999999999999"},
               {Step::TypeText, "txtInterest", "999999"},
               {Step::TypeText, "txtNumber", "9999"}},
              "[CompoundAccrual]\nprincipal=999999999999999\nannualRate=999999\nperiods=9999\n", 4,
              "Amount too large to calculate"},
         }},
        {"EffectiveRate",
         [](AppContext& c) { return std::make_unique<frmrateoninv>(c); },
         "cmdCalc",
         false,
         {{"lblagec", "ageYears", [](double age) { return AgeText(static_cast<float>(age)); }},
          {"lblerc", "effectiveRate", [](double percent) { return EffectiveRateText(percent / 100); }}},
         {
             {"doubled in ten years",
              {{Step::TypeText, "txtcost", "100000"},
               {Step::TypeText, "txtsale", "200000"},
               {Step::TypeText, "txtfirstd", "010700"},
               {Step::TypeText, "txtsecondd", "30/06/2010"}},
              "[EffectiveRate]\ncost=100000\ncurrentValue=200000\nacquisitionDate=010700\ncurrentDate=30/06/2010\n",
              0,
              ""},
             {"a loss, an age short of ten years",
              {{Step::TypeText, "txtcost", "100000"},
               {Step::TypeText, "txtsale", "50000"},
               {Step::TypeText, "txtfirstd", "1/7/2000"},
               {Step::TypeText, "txtsecondd", "28/6/2010"}},
              "[EffectiveRate]\ncost=100000\ncurrentValue=50000\nacquisitionDate=1/7/2000\ncurrentDate=28/6/2010\n",
              0,
              ""},
             {"no cost",
              {{Step::TypeText, "txtsale", "200"}, {Step::TypeText, "txtfirstd", "01/07/2000"}},
              "[EffectiveRate]\ncurrentValue=200\nacquisitionDate=01/07/2000\ncurrentDate=01/07/2024\n", 4,
              "Invalid Cost Amount"},
             {"value of nothing",
              {{Step::TypeText, "txtcost", "100"},
               {Step::TypeText, "txtsale", "0"},
               {Step::TypeText, "txtfirstd", "01/07/2000"}},
              "[EffectiveRate]\ncost=100\ncurrentValue=0\nacquisitionDate=01/07/2000\ncurrentDate=01/07/2024\n", 4,
              "Current Value must be greater than 0"},
             {"value left empty",
              {{Step::TypeText, "txtcost", "100"},
               {Step::TypeText, "txtsale", ""},
               {Step::TypeText, "txtfirstd", "01/07/2000"}},
              "[EffectiveRate]\ncost=100\ncurrentValue=\nacquisitionDate=01/07/2000\ncurrentDate=01/07/2024\n", 4,
              "Invalid Current Value"},
             {"no acquisition date",
              {{Step::TypeText, "txtcost", "100"}, {Step::TypeText, "txtsale", "200"}},
              "[EffectiveRate]\ncost=100\ncurrentValue=200\ncurrentDate=01/07/2024\n", 4, "Invalid Date"},
             {"same dates",
              {{Step::TypeText, "txtcost", "100"},
               {Step::TypeText, "txtsale", "200"},
               {Step::TypeText, "txtfirstd", "010724"}},
              "[EffectiveRate]\ncost=100\ncurrentValue=200\nacquisitionDate=010724\ncurrentDate=01/07/2024\n", 4,
              "Second Date same as First Date"},
             {"current date before the acquisition",
              {{Step::TypeText, "txtcost", "100"},
               {Step::TypeText, "txtsale", "200"},
               {Step::TypeText, "txtfirstd", "01/07/2010"},
               {Step::TypeText, "txtsecondd", "30/06/2010"}},
              "[EffectiveRate]\ncost=100\ncurrentValue=200\nacquisitionDate=01/07/2010\ncurrentDate=30/06/2010\n", 4,
              "Second Date before First Date"},
         }},
        {"SinkingFund",
         [](AppContext& c) { return std::make_unique<frmsink>(c); },
         "cmdtext",
         true,
         {{"lblresult", "payment", Money}, {"lblresult1", "fundAfterPayments", Money},
          {"lblresult2", "presentValue", Money}},
         {
             {"yearly at six per cent",
              {{Step::TypeText, "txtamt", "10000"},
               {Step::TypeText, "txtint", "6"},
               {Step::ChooseItem, "lstpmt", "Yearly"}},
              "[SinkingFund]\namount=10000\nannualRate=6\npaymentsPerYear=1\n",
              0,
              ""},
             {"three of five payments counted",
              {{Step::TypeText, "txtamt", "10000"},
               {Step::TypeText, "txtint", "6"},
               {Step::ChooseItem, "lstpmt", "Yearly"},
               {Step::TypeText, "txttot", "3"}},
              "[SinkingFund]\namount=10000\nannualRate=6\npaymentsPerYear=1\npaymentsCounted=3\n",
              0,
              ""},
             {"fortnightly for seven years, single-precision rate",
              {{Step::TypeText, "txtamt", "25000"},
               {Step::TypeText, "txtint", "4.1"},
               {Step::TypeText, "txtterm", "7"},
               {Step::ChooseItem, "lstpmt", "Fortnightly"},
               {Step::TypeText, "txttot", "100"}},
              "[SinkingFund]\namount=25000\nannualRate=4.1\ntermYears=7\npaymentsPerYear=26\npaymentsCounted=100\n",
              0,
              ""},
             {"no interest", {{Step::TypeText, "txtamt", "12000"}}, "[SinkingFund]\namount=12000\n", 0, ""},
             // Told, and still calculated and reported, in the window and in kaltor-cli alike.
             {"more payments counted than the term holds",
              {{Step::TypeText, "txtamt", "10000"},
               {Step::TypeText, "txtint", "6"},
               {Step::ChooseItem, "lstpmt", "Yearly"},
               {Step::TypeText, "txttot", "6"}},
              "[SinkingFund]\namount=10000\nannualRate=6\npaymentsPerYear=1\npaymentsCounted=6\n",
              0,
              tooMany},
             {"rate above a hundred per cent",
              {{Step::TypeText, "txtamt", "10000"}, {Step::TypeText, "txtint", "101"}},
              "[SinkingFund]\namount=10000\nannualRate=101\n", 4, rateRange},
             {"negative term",
              {{Step::TypeText, "txtamt", "10000"}, {Step::TypeText, "txtterm", "-2"}},
              "[SinkingFund]\namount=10000\ntermYears=-2\n", 4, "The term cannot be less than 0 years"},
         }},
        {"CumulativeInvestment",
         [](AppContext& c) { return std::make_unique<frmcumi>(c); },
         "cmdtext",
         true,
         {{"lblresult", "balance", [](double balance) { return CumulativeBalanceText(balance); }}},
         {
             {"contributions at the end of each year",
              {{Step::TypeText, "txtamt", "1000"},
               {Step::TypeText, "txtcontrib", "100"},
               {Step::TypeText, "txtint", "10"},
               {Step::TypeText, "txtnp", "2"}},
              "[CumulativeInvestment]\nopeningBalance=1000\nperiodicPayment=100\nannualReturn=10\npaymentCount=2\n",
              0,
              ""},
             {"monthly reductions at the start, with inflation",
              {{Step::TypeText, "txtamt", "500"},
               {Step::TypeText, "txtcontrib", "20"},
               {Step::TypeText, "txtinflat", "3"},
               {Step::TypeText, "txtint", "6.7"},
               {Step::TypeText, "txtnp", "120"},
               {Step::ChooseItem, "lstpmt", "Monthly"},
               {Step::ChooseItem, "lstpp", "Start of Period"},
               {Step::ChooseItem, "lstposneg", "Reduction"}},
              "[CumulativeInvestment]\nopeningBalance=500\nperiodicPayment=20\ninflation=3\nannualReturn=6.7\n"
              "paymentCount=120\npaymentsPerYear=12\npaymentAtEnd=0\npaymentType=-1\n",
              0,
              ""},
             {"no payments", {{Step::TypeText, "txtamt", "1000"}, {Step::TypeText, "txtint", "10"}},
              "[CumulativeInvestment]\nopeningBalance=1000\nannualReturn=10\n", 0, ""},
             {"whole numbers rounded halves to even",
              {{Step::TypeText, "txtamt", "1000"},
               {Step::TypeText, "txtcontrib", "100"},
               {Step::TypeText, "txtinflat", "2.5"},
               {Step::TypeText, "txtint", "10"},
               {Step::TypeText, "txtnp", "3"}},
              "[CumulativeInvestment]\nopeningBalance=1000\nperiodicPayment=100\ninflation=2.5\nannualReturn=10\n"
              "paymentCount=3\n",
              0,
              ""},
             {"beyond the range of numbers",
              {{Step::TypeText, "txtamt", "1000"},
               {Step::TypeText, "txtint", "999999"},
               {Step::TypeText, "txtnp", "9999"}},
              "[CumulativeInvestment]\nopeningBalance=1000\nannualReturn=999999\npaymentCount=9999\n", 4,
              "the accumulated balance is beyond the range of numbers"},
         }},
    };
}

}  // namespace

// Two int columns select the calculator and the case by position. Each row is named section: case,
// for example SinkingFund: no interest.
void CalcParityTest::windowsAnswerAsKaltorCliDoes_data() {
    QTest::addColumn<int>("calculator");
    QTest::addColumn<int>("index");
    const std::vector<CalcWindow> calculators = CalcWindows();
    for (std::size_t c = 0; c < calculators.size(); ++c) {
        for (std::size_t i = 0; i < calculators[c].cases.size(); ++i) {
            QTest::addRow("%s: %s", calculators[c].section, calculators[c].cases[i].name)
                << static_cast<int>(c) << static_cast<int>(i);
        }
    }
}

// Runs kaltor-cli solve, then the window's action, then compares the messages, the printed case
// with its results and each shown label. For File windows it also compares the written file with
// kaltor-cli report.
void CalcParityTest::windowsAnswerAsKaltorCliDoes() {
    QFETCH(int, calculator);
    QFETCH(int, index);
    // Rebuilt here because rows carry only positions; this local vector outlives the references
    // taken from it.
    const std::vector<CalcWindow> calculators = CalcWindows();
    const CalcWindow& calc = calculators[static_cast<std::size_t>(calculator)];
    const ParityCase& c = calc.cases[static_cast<std::size_t>(index)];
    // Checked in every row, so each row stops here with this message when the program is absent.
    QVERIFY2(QFile::exists(KaltorCliPath()), "kaltor-cli is not built: build it before the window tests");

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The case file sits in the temporary folder where the window's report must also land; an
    // empty path means it could not be written.
    const QString casePath = WriteCaseFile(dir, QStringLiteral("case.ini"), c.caseFile);
    QVERIFY(!casePath.isEmpty());
    // Solve's exit code and message are checked against the table before the window is touched, so
    // a wrong row shows up as a kaltor-cli mismatch.
    const CliRun solved = SolveCase(casePath);
    QCOMPARE(solved.exitCode, c.exitCode);
    QCOMPARE(solved.message, QString::fromUtf8(c.message));

    CalcTestSession s;
    // The file chooser starts in the work folder, which is the program folder when none is set.
    s.session.programDirectory = QDir(dir.path()).absolutePath().toStdString() + "/";
    std::unique_ptr<KaltorDialog> window = calc.open(s.context);
    // Shown and active before the steps, so typing and clicks reach a live window.
    QVERIFY(ShowAndActivate(window.get()));
    Run(window.get(), c.window);

    // The window's action: Calculate, or File with the file chooser answered.
    s.platform.Clear();
    const QString fileName = QStringLiteral("REPORT.TXT");
    // Answers each modal the click opens. Only the file chooser is answered, by choosing
    // REPORT.TXT in the temporary folder.
    ModalWatcher watcher(
        window.get(),
        [&](QWidget* modal) {
            if (qobject_cast<frmToFileSel*>(modal)) ChooseFile(modal, dir.path(), fileName);
        },
        ModalWatcher::Each);
    // Clicks the action by object name: Calculate for the calculating windows, File for the report
    // ones.
    Click(window.get(), calc.action);
    // A report written to its file is announced with its path; kaltor-cli says nothing then.
    const std::string announced = "The report was written to the text file\n" + FromQt(dir.filePath(fileName));
    // The announcement is removed only from the end and only on rows that succeed. A warning shown
    // before it, as with 6 payments counted, therefore stays first and is the one compared.
    if (c.exitCode == 0 && !s.platform.messages.empty() && s.platform.messages.back().text == announced)
        s.platform.messages.pop_back();
    // Only the first remaining message is compared. When there is none, the text is empty and must
    // match a row that expects no message.
    const QString told = s.platform.messages.empty() ? QString() : ToQt(s.platform.messages.front().text);
    QCOMPARE(told, QString::fromUtf8(c.message));
    // A refusal must show its one message and nothing more.
    if (c.exitCode != 0) QCOMPARE(s.platform.messages.size(), std::size_t(1));

    if (c.exitCode == 0) {
        // The case the window holds is the case solve prints, results and all.
        CaseContext context{s.session, s.context.cases};
        const CaseKind* kind = FindCaseKind(calc.section);
        QVERIFY(kind != nullptr);
        // Prints the session's case as the section's CaseKind, so the window's fields and results
        // can be compared with solve's output byte for byte; the row name labels any difference.
        const QByteArray held = QByteArray::fromStdString(PrintCase(context, *kind, true));
        QVERIFY(SameBytes(c.name, held, solved.out));
        // Each label must read as the window's formatter renders solve's figure. For
        // EffectiveRate, solve prints a percent that is divided by 100 first, so a printed 7.18
        // goes in as 0.0718; ageYears goes through float for AgeText.
        for (const Shown& result : calc.shown) {
            QCOMPARE(Text(window.get(), result.label), ToQt(result.text(Value(solved.out, result.key))));
        }
    }

    // Calculate-only windows end here; File windows also run kaltor-cli report on the same case
    // file.
    if (!calc.fileButton) return;
    const CliRun reported = ReportCase(casePath);
    // Report must agree with the table too: the same exit code and the same message as solve.
    QCOMPARE(reported.exitCode, c.exitCode);
    QCOMPARE(reported.message, QString::fromUtf8(c.message));
    const QString written = dir.filePath(fileName);
    if (c.exitCode != 0) {
        // On a refusal no modal may have opened at all, the file chooser included; the joined
        // class names become the failure text.
        QVERIFY2(watcher.classes.isEmpty(),
                 qPrintable(watcher.classes.join(QStringLiteral(", "))));  // no file window at all
        QVERIFY(!QFile::exists(written));
        return;
    }
    // Polls, because the file may appear only after the chooser has closed and the report has been
    // written.
    QTRY_VERIFY(QFile::exists(written));
    QFile file(written);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray fromWindow = file.readAll();
    // Keeps an empty file from passing as equal to an empty report output.
    QVERIFY(!fromWindow.isEmpty());
    QVERIFY(SameBytes(c.name, fromWindow, reported.out));
}

}  // namespace kaltor

KALTOR_TEST_MAIN(kaltor::CalcParityTest)
#include "test_calcparity.moc"

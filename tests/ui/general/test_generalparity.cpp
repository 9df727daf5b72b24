// The leave, pension and date windows agree with kaltor-cli: the case a window calculated
// prints as `kaltor-cli solve` prints the same case file, the figures it shows are those
// solve names, its File output is byte for byte what `kaltor-cli report` writes, and a
// case the window refuses kaltor-cli refuses with the same message.
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <functional>
#include <vector>

#include "../calc/calctestkit.h"
#include "calculators/casefile.h"
#include "cliparity.h"
#include "general/frmap.h"
#include "general/frmcadd.h"
#include "general/frmdydte.h"
#include "general/frmkllsll.h"
#include "general/frmlslc.h"
#include "grid/datagrid.h"
#include "testmain.h"

namespace kaltor {

namespace {

// One action on a window: text typed into a named control, a click on a named tick box, or text
// typed into the current cell of a named grid; Tick steps leave text null and it is never read for
// them.
struct Step {
    enum Kind { TypeText, Tick, GridCell } kind;
    const char* control;
    const char* text = nullptr;
};

// One case twice over: the steps that enter it in the window and the case file that gives it to
// kaltor-cli; with refusal set, both must refuse it with that message instead of calculating.
struct ParityCase {
    const char* name;
    std::vector<Step> window;
    QByteArray caseFile;            // the same case for kaltor-cli
    const char* refusal = nullptr;  // the message both give, when the case is refused
};

// A grid cell is typed where the grid's cursor stands, key by key, and Enter pressed.
void TypeCell(QWidget* window, const char* grid, const char* text) {
    auto* table = Control<DataGrid>(window, grid);
    // FocusCell is skipped when an edit is already open, so the cell is typed wherever the grid's
    // cursor stands after the previous Enter.
    if (!table->IsEditing()) table->FocusCell();
    for (const char* c = text; *c; ++c) {
        // Each key goes to the widget holding the focus at that moment, looked up again every
        // time, and events are processed between keys so the window reacts to one key before the
        // next.
        QTest::keyClick(QApplication::focusWidget(), *c);
        QCoreApplication::processEvents();
    }
    // Return ends the cell; in the adder cases successive cell steps become amount1, amount2 and
    // amount3 of the case file, so each Enter must leave the cursor on the next row.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
}

// Steps run in the order listed, and what a control holds at the end is what must match the case
// file: in the part-time scheme txtcas is typed 52000 and later 87654.32, and the file says
// salary=87654.32.
void Run(QWidget* window, const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        switch (step.kind) {
        case Step::TypeText: Type(window, step.control, QString::fromLatin1(step.text)); break;
        case Step::Tick: Control<QCheckBox>(window, step.control)->click(); break;
        case Step::GridCell: TypeCell(window, step.control, step.text); break;
        }
    }
}

// The figure at the end of a label, compared as a number ("... is $8,665.48" gives
// 8665.48, "12,600" gives 12600; a zero shows as "-").
double LastFigure(const QString& text) {
    // Empty pieces are dropped, so spaces at the end of a label still leave the figure as the last
    // word.
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // A blank label gives NaN, which equals no number, so its comparison in CheckParity fails
    // instead of passing as zero.
    if (words.isEmpty()) return std::nan("");
    QString last = words.back();
    // Dollar sign first, then every comma: "$8,665.48" becomes "8,665.48" and then "8665.48".
    if (last.startsWith(QLatin1Char('$'))) last.remove(0, 1);
    last.remove(QLatin1Char(','));
    if (last == QStringLiteral("-")) return 0;
    bool ok = false;
    const double value = last.toDouble(&ok);
    // Any other last word that isn't a number also gives NaN and fails the comparison.
    return ok ? value : std::nan("");
}

// What both programs must agree on for one calculator. `calculate` presses Calculate,
// `file` the File command (none for a window without a report); `labels` pairs each
// result label with the key solve prints.
struct WindowKind {
    // Names the case file's section and picks the case kind whose printed form is compared with
    // solve's output.
    const char* section;
    std::function<std::unique_ptr<QDialog>(AppContext&)> open;
    std::function<void(QWidget*)> calculate;
    // Left empty for a window without a report; kaltor-cli report must then exit with code 3 for
    // every case that calculates.
    std::function<void(QWidget*)> file;
    std::vector<std::pair<const char*, const char*>> labels;
};

// Each case gets its own session and window, so nothing typed in one reaches the next; only the
// temporary directory is shared, and its files are numbered by case (case1.ini and CASE1.TXT for
// the first) so cases don't overwrite each other. A failed check returns from the whole function,
// leaving later cases unchecked.
void CheckParity(const WindowKind& calc, const std::vector<ParityCase>& cases) {
    // Checked before any case, so a missing binary fails once with a message saying what to build.
    QVERIFY2(QFile::exists(KaltorCliPath()), "kaltor-cli is not built: build it before the window tests");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    int index = 0;
    for (const ParityCase& c : cases) {
        const QByteArray name = c.name;
        ++index;
        CalcTestSession test;
        std::unique_ptr<QDialog> window = calc.open(test.context);
        QVERIFY(ShowAndActivate(window.get()));
        Run(window.get(), c.window);
        // Calculate is pressed after all steps even for a case meant to be refused, because the
        // refusal checked below is the message this press leaves.
        calc.calculate(window.get());

        const QString casePath = WriteCaseFile(dir, QStringLiteral("case%1.ini").arg(index), c.caseFile);
        QVERIFY(!casePath.isEmpty());
        // Both runs happen for every case; report's result is checked only where the window has a
        // File command or, without one, where the case calculates.
        const CliRun solved = SolveCase(casePath);
        const CliRun reported = ReportCase(casePath);
        const QString fileName = QStringLiteral("CASE%1.TXT").arg(index);

        if (c.refusal) {
            // The window told the user (an error box as one line for kaltor-cli) and, asked
            // for its report, wrote nothing; kaltor-cli says the same and fails.
            QVERIFY2(!test.platform.messages.empty(), name.constData());
            QCOMPARE(QByteArray::fromStdString(test.platform.messages.back().text), QByteArray(c.refusal));
            // kaltor-cli puts the message on one line: each "\n\n" becomes a space, so "An Error
            // Has Occurred\n\nError Message 11" is expected on stderr as "kaltor-cli: An Error Has
            // Occurred Error Message 11" and a newline.
            const QByteArray oneLine = QByteArray(c.refusal).replace("\n\n", " ");
            // Exit code 4 is the refused-case code for both solve and report.
            QCOMPARE(solved.exitCode, 4);
            QCOMPARE(solved.err, "kaltor-cli: " + oneLine + "\n");
            if (calc.file) {
                // The messages from Calculate are cleared so that the last message checked after
                // the File command is one that command gave.
                test.platform.Clear();
                const QByteArray written =
                    FileFromWindow(window.get(), [&] { calc.file(window.get()); }, dir.path(), fileName);
                // Asked for its report, a window that refused the case must write no file.
                QVERIFY2(written.isEmpty(), name.constData());
                QCOMPARE(QByteArray::fromStdString(test.platform.messages.back().text), QByteArray(c.refusal));
                QCOMPARE(reported.exitCode, 4);
                QCOMPARE(reported.err, solved.err);
            }
            window->close();
            continue;
        }

        // A case that calculates must leave no message at all; the failure text shows the last
        // one.
        QVERIFY2(test.platform.messages.empty(), (name + ": " + test.platform.LastText().c_str()).constData());
        QVERIFY2(solved.exitCode == 0, (name + ": " + solved.err).constData());
        // Every input as used and every result, as the window holds them.
        CaseContext caseContext{test.context.session, test.context.cases};
        const QByteArray fromWindow = QByteArray::fromStdString(PrintCase(caseContext, *FindCaseKind(calc.section), true));
        // The window's printed case must equal solve's standard output exactly.
        QVERIFY2(SameBytes(name.constData(), fromWindow, solved.out), name.constData());
        const auto values = PrintedKeys(solved.out);
        for (const auto& [label, key] : calc.labels) {
            const QString shown = Text(window.get(), label);
            const QString printed = values.value(QString::fromLatin1(key));
            // Compared with ==, not a tolerance: the label's last figure and solve's printed text
            // must parse to the same double, and a label showing "-" matches a printed 0.
            QVERIFY2(LastFigure(shown) == printed.toDouble(),
                     (name + ": " + label + " shows " + shown.toLatin1() + ", solve printed " + printed.toLatin1())
                         .constData());
        }

        if (calc.file) {
            const QByteArray fromFile =
                FileFromWindow(window.get(), [&] { calc.file(window.get()); }, dir.path(), fileName);
            // An empty file fails here, unlike the refused branch where it is required.
            QVERIFY2(!fromFile.isEmpty(), name.constData());
            QVERIFY2(reported.exitCode == 0, (name + ": " + reported.err).constData());
            QVERIFY2(SameBytes(name.constData(), fromFile, reported.out), name.constData());
        } else {
            // With no File command in the window, report must exit with code 3 while solve
            // succeeds.
            QCOMPARE(reported.exitCode, 3);
        }
        window->close();
    }
}

// Short form of a TypeText step, to keep the case tables below readable.
Step T(const char* control, const char* text) { return {Step::TypeText, control, text}; }

}  // namespace

// Each slot hands one calculator window's description and case table to CheckParity.
class GeneralParityTest : public QObject {
    Q_OBJECT
private slots:
    void lslProjection();
    void lslCalculation();
    void allocatedPension();
    void daysBetween();
    void columnAdder();
};

void GeneralParityTest::lslProjection() {
    WindowKind calc;
    calc.section = "LslProjection";
    calc.open = [](AppContext& context) { return std::make_unique<frmkllsll>(context); };
    calc.calculate = [](QWidget* w) { Click(w, "cmdcalc"); };
    calc.file = [](QWidget* w) { w->findChild<QAction*>(QStringLiteral("mnuTextFile"))->trigger(); };
    calc.labels = {{"lblanswer", "liability"}};
    // Dates are typed and filed in the same text forms ("010700", "1/7/10"), so both programs must
    // read the short forms the same way.
    const std::vector<Step> example = {T("txtpr", "J. Worker"), T("txtcas", "52000"), T("txtspsd", "010700"),
                                       T("txtasatd", "1/7/10")};
    const QByteArray exampleFile = "[LslProjection]\nname=J. Worker\nsalary=52000\nstartDate=010700\nasAtDate=1/7/10\n";
    // Appends more steps after a copy of the example's, so the later values are the ones left
    // where a control is typed twice.
    const auto with = [](std::vector<Step> steps, std::vector<Step> more) {
        steps.insert(steps.end(), more.begin(), more.end());
        return steps;
    };
    // "as at the start" has one date for both fields and must calculate; "as at before the start"
    // puts the as-at date a day earlier and must be refused.
    const std::vector<ParityCase> cases = {
        {"the worked example", example, exampleFile},
        {"part-time scheme", with(example, {T("txtqp", "10"), T("txtent", "8.6667"), T("txtdwno", "45"),
                                            T("txtcas", "87654.32")}),
         "[LslProjection]\nname=J. Worker\nsalary=87654.32\nstartDate=010700\nasAtDate=1/7/10\nqualifyingYears=10\n"
         "entitlementWeeks=8.6667\ndaysNoEntitlement=45\n"},
        {"as at the start", {T("txtspsd", "15/03/2024"), T("txtasatd", "15/03/2024")},
         "[LslProjection]\nstartDate=15/03/2024\nasAtDate=15/03/2024\n"},
        {"no start date", {T("txtasatd", "01/07/2010")}, "[LslProjection]\nasAtDate=01/07/2010\n",
         "Invalid Service Date"},
        {"as at before the start", {T("txtspsd", "02/07/2010"), T("txtasatd", "01/07/2010")},
         "[LslProjection]\nstartDate=02/07/2010\nasAtDate=01/07/2010\n", "As at Date Before Period Start"},
        {"a qualifying period of 0", with(example, {T("txtqp", "0")}), exampleFile + "qualifyingYears=0\n",
         "An Error Has Occurred\n\nError Message 11"},
    };
    CheckParity(calc, cases);
}

void GeneralParityTest::lslCalculation() {
    WindowKind calc;
    calc.section = "LslCalculation";
    calc.open = [](AppContext& context) { return std::make_unique<frmlslc>(context); };
    calc.calculate = [](QWidget* w) { Click(w, "cmdcalc"); };
    calc.file = [](QWidget* w) { w->findChild<QAction*>(QStringLiteral("mnuTextFile"))->trigger(); };
    calc.labels = {{"lbllsl30", "taxedAt30"}, {"lbllslmr", "taxedMarginal"}};
    const std::vector<Step> example = {T("txtpr", "A. Retiree"), T("txtspsd", "01/04/77"), T("txtrd", "31/03/97"),
                                       T("txtlsa", "18000"),     T("txtunused", "100"),    T("txtprior93", "20")};
    const QByteArray exampleFile = "[LslCalculation]\nname=A. Retiree\nstartDate=01/04/77\nretirementDate=31/03/97\n"
                                   "lumpSum=18000\nunusedDays=100\nusedBefore93=20\n";
    // The invalidity case is the example plus a click on c3dinvalid, matched in the file by
    // invalidity=Y after the example's lines.
    std::vector<Step> invalidity = example;
    invalidity.push_back({Step::Tick, "c3dinvalid"});
    // The last two cases each leave out one field the window needs and expect a refusal message of
    // their own.
    const std::vector<ParityCase> cases = {
        {"the 1997 example", example, exampleFile},
        {"the example for invalidity", invalidity, exampleFile + "invalidity=Y\n"},
        {"service ending on 15 August 1978",
         {T("txtspsd", "01/01/1970"), T("txtrd", "15/08/1978"), T("txtlsa", "10000.55"), T("txtunused", "100")},
         "[LslCalculation]\nstartDate=01/01/1970\nretirementDate=15/08/1978\nlumpSum=10000.55\nunusedDays=100\n"},
        {"service across both cut-offs, leave used after 1993",
         {T("txtspsd", "16/08/1978"), T("txtrd", "30/06/2024"), T("txtlsa", "45678.9"), T("txtunused", "130"),
          T("txtprior93", "65"), T("txtpost93", "20")},
         "[LslCalculation]\nstartDate=16/08/1978\nretirementDate=30/06/2024\nlumpSum=45678.9\nunusedDays=130\n"
         "usedBefore93=65\nusedAfter93=20\n"},
        {"no unused days", {T("txtspsd", "01/04/77"), T("txtrd", "31/03/97")},
         "[LslCalculation]\nstartDate=01/04/77\nretirementDate=31/03/97\n", "Unused Leave must be >0"},
        {"no retirement date", {T("txtspsd", "01/04/77"), T("txtunused", "5")},
         "[LslCalculation]\nstartDate=01/04/77\nunusedDays=5\n", "Invalid As at Date"},
    };
    CheckParity(calc, cases);
}

void GeneralParityTest::allocatedPension() {
    WindowKind calc;
    calc.section = "AllocatedPension";
    calc.open = [](AppContext& context) { return std::make_unique<frmap>(context); };
    calc.calculate = [](QWidget* w) { Click(w, "cmdcalc"); };
    // This window writes its report from the cmdtext button, not a menu action.
    calc.file = [](QWidget* w) { Click(w, "cmdtext"); };
    calc.labels = {{"lblllf", "minFactor"}, {"lbllla", "minPayment"}, {"lblulf", "maxFactor"}, {"lblula", "maxPayment"}};
    // No case here is refused: even with no balance typed, both programs must calculate and agree.
    // In "from 2006" the window gets "150706" while the file holds "15/07/2006", so the window
    // must read the six-digit form as that date.
    const std::vector<ParityCase> cases = {
        {"the defaults", {T("txtamt", "100000")}, "[AllocatedPension]\nbalance=100000\n"},
        {"from 2006, part of a year", {T("txtamt", "250000.55"), T("txtage", "58"), T("txtfirstd", "150706")},
         "[AllocatedPension]\nbalance=250000.55\nage=58\ncommencementDate=15/07/2006\n"},
        {"young", {T("txtamt", "5000"), T("txtage", "19"), T("txtfirstd", "29/02/2004")},
         "[AllocatedPension]\nbalance=5000\nage=19\ncommencementDate=29/02/2004\n"},
        {"old: the whole balance", {T("txtamt", "123456"), T("txtage", "104"), T("txtfirstd", "01/07/2024")},
         "[AllocatedPension]\nbalance=123456\nage=104\ncommencementDate=01/07/2024\n"},
        {"no balance", {T("txtage", "75")}, "[AllocatedPension]\nage=75\n"},
    };
    CheckParity(calc, cases);
}

void GeneralParityTest::daysBetween() {
    WindowKind calc;
    calc.section = "DaysBetween";
    calc.open = [](AppContext& context) { return std::make_unique<frmdydte>(context); };
    calc.calculate = [](QWidget* w) { Click(w, "cmdCalc"); };
    // No file member, so CheckParity expects report to exit with code 3 for each case that
    // calculates.
    calc.labels = {{"lblanswer", "days"}, {"lblyrs", "years"}, {"lbldays", "remainingDays"}};
    // "backwards" puts the second date before the first and must still calculate, not be refused.
    const std::vector<ParityCase> cases = {
        {"a leap year", {T("txtfirstd", "01/01/2000"), T("txtsecondd", "31/12/2000")},
         "[DaysBetween]\nfirstDate=01/01/2000\nsecondDate=31/12/2000\n"},
        {"ten years less a quarter day", {T("txtfirstd", "010700"), T("txtsecondd", "30/6/10")},
         "[DaysBetween]\nfirstDate=010700\nsecondDate=30/6/10\n"},
        {"backwards", {T("txtfirstd", "10/01/2000"), T("txtsecondd", "01/01/2000")},
         "[DaysBetween]\nfirstDate=10/01/2000\nsecondDate=01/01/2000\n"},
        {"no second date", {T("txtfirstd", "10/01/2000")}, "[DaysBetween]\nfirstDate=10/01/2000\n", "Invalid Date"},
    };
    CheckParity(calc, cases);
}

void GeneralParityTest::columnAdder() {
    WindowKind calc;
    calc.section = "ColumnAdder";
    calc.open = [](AppContext& context) { return std::make_unique<frmcadd>(context); };
    // Nothing to press, but CheckParity still calls this after the steps.
    calc.calculate = [](QWidget*) {};  // the total follows every cell
    calc.file = [](QWidget* w) { Click(w, "cmdtext"); };
    calc.labels = {{"lbltotal", "total"}};
    // Each cell step types into ssdadd and fills the next amount of the case file; ticking c3dimp
    // is filed as impliedDecimal=Y with the amounts exactly as typed.
    const auto cell = [](const char* text) { return Step{Step::GridCell, "ssdadd", text}; };
    const std::vector<ParityCase> cases = {
        {"a zero row between two amounts", {T("txthead", "Petty cash"), cell("100"), cell("0"), cell("250.5")},
         "[ColumnAdder]\ntitle=Petty cash\namount1=100\namount2=0\namount3=250.5\n"},
        {"cents", {{Step::Tick, "c3dimp"}, cell("12345"), cell("-45"), cell("999999999")},
         "[ColumnAdder]\nimpliedDecimal=Y\namount1=12345\namount2=-45\namount3=999999999\n"},
        {"nothing typed", {T("txthead", "Empty")}, "[ColumnAdder]\ntitle=Empty\n"},
        {"negative total", {cell("-0.5"), cell("0.25"), cell("-1000000.75")},
         "[ColumnAdder]\namount1=-0.5\namount2=0.25\namount3=-1000000.75\n"},
    };
    CheckParity(calc, cases);
}

}  // namespace kaltor

KALTOR_TEST_MAIN(kaltor::GeneralParityTest)
#include "test_generalparity.moc"

// The lease versus buy and leased car sale windows agree with kaltor-cli: the case the
// window calculated prints as `kaltor-cli solve` prints the same case file, the results
// shown are the results solve names, the File output is byte for byte what
// `kaltor-cli report` writes, and a case the window refuses kaltor-cli refuses with the
// same message.
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <functional>
#include <vector>

#include "../calc/calctestkit.h"
#include "calculators/casefile.h"
#include "cliparity.h"
#include "leasing/frmlb.h"
#include "leasing/frmsllmv.h"
#include "shell/numbers.h"
#include "testmain.h"

namespace kaltor {

namespace {

// One user action on a window. For ChooseItem, text names the list item; for Tick it is nullptr
// and unused.
struct Step {
    enum Kind { TypeText, ChooseItem, Tick } kind;
    const char* control;
    const char* text;
};

// When refusal is nullptr, both the window and the command-line tool must accept the case and
// agree on it.
struct ParityCase {
    const char* name;
    std::vector<Step> window;
    QByteArray caseFile;         // the same case for kaltor-cli
    const char* refusal = nullptr;  // the message both give, when the case is refused
};

// Steps run in their listed order. A Tick clicks the box, so listing the same box twice would
// untick it.
void Run(QWidget* window, const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        switch (step.kind) {
        case Step::TypeText: Type(window, step.control, QString::fromLatin1(step.text)); break;
        case Step::ChooseItem: Choose(window, step.control, QString::fromLatin1(step.text)); break;
        case Step::Tick: Control<QCheckBox>(window, step.control)->click(); break;
        }
    }
}

// The case the window holds, printed as kaltor-cli prints a solved case.
QByteArray PrintedFromWindow(AppContext& context, const char* section) {
    // Prints the window's case through the same printing path as solve, with the case kind looked
    // up by its section name.
    CaseContext cases{context.session, context.cases};
    return QByteArray::fromStdString(PrintCase(cases, *FindCaseKind(section), true));
}

// What both programs must agree on for one case. `open` makes the window, `calculate`
// presses its Calculate (if it has one), `file` its File command; `labels` pairs each
// result label with the key solve prints.
struct WindowKind {
    // The section names the case kind both for printing and in the case file.
    const char* section;
    std::function<std::unique_ptr<QDialog>(AppContext&)> open;
    // Left empty for a window that recalculates as it is typed, so CheckParity presses nothing.
    std::function<void(QWidget*)> calculate;
    std::function<void(QWidget*)> file;
    std::vector<std::pair<const char*, const char*>> labels;
    // Left empty when the window marks no best choice; the comparison is then skipped.
    std::function<QByteArray(QWidget*)> best;  // what the window marks best, as solve names it
};

// Whether a label shows the figure solve printed: the same number, grouped or not, or in
// the whole dollars the window shows it in ("38,006" for 38006.4); a word ("N/A") as it is.
bool ShowsFigure(const QString& shown, const QString& printed) {
    // For example, solve prints 38006.4 and the label shows "38,006". The commas go, giving 38006.
    // With no decimal point in the label, the printed value is rounded by RoundedToStep(value, 1,
    // 0) before the comparison.
    bool number = false;
    const double value = printed.toDouble(&number);
    // A printed word such as N/A must match the label's text exactly.
    if (!number) return shown == printed;
    QString digits = shown;
    digits.remove(QLatin1Char(','));
    bool read = false;
    const double figure = digits.toDouble(&read);
    // The label is not a number while solve printed one, so they do not match.
    if (!read) return false;
    const double expected = shown.contains(QLatin1Char('.')) ? value : RoundedToStep(value, 1, 0);
    // A tolerance of half a cent: "7.80" matches a printed 7.8 but not 7.81.
    return std::fabs(figure - expected) < 0.005;
}

// For each case: a fresh session and window, the steps, Calculate if the window has one, then the
// same case written to a file and run through solve and report. A refused case and an accepted one
// are then checked in different ways.
void CheckParity(const WindowKind& calc, const std::vector<ParityCase>& cases) {
    // Both runs call the built binary, so a missing one fails the test here rather than on every
    // case.
    QVERIFY2(QFile::exists(KaltorCliPath()), "kaltor-cli is not built: build it before the window tests");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The index numbers each case's input and output file, so cases never overwrite each other in
    // the shared temporary folder.
    int index = 0;
    for (const ParityCase& c : cases) {
        const QByteArray name = c.name;
        ++index;
        CalcTestSession test;
        test.session.programDirectory = KALTOR_SOURCE_DIR "/data/";
        std::unique_ptr<QDialog> window = calc.open(test.context);
        QVERIFY(ShowAndActivate(window.get()));
        Run(window.get(), c.window);
        if (calc.calculate) calc.calculate(window.get());

        // An empty path means the case file could not be written.
        const QString casePath = WriteCaseFile(dir, QStringLiteral("case%1.ini").arg(index), c.caseFile);
        QVERIFY(!casePath.isEmpty());
        const CliRun solved = SolveCase(casePath);
        const CliRun reported = ReportCase(casePath);
        const QString fileName = QStringLiteral("CASE%1.TXT").arg(index);

        // Refused case: the File command must write no file, and its message must be the last one
        // raised.
        if (c.refusal) {
            // The window told the user and wrote nothing; kaltor-cli says the same and fails.
            test.platform.Clear();
            const QByteArray written = FileFromWindow(window.get(), [&] { calc.file(window.get()); }, dir.path(),
                                                      fileName);
            QVERIFY2(written.isEmpty(), name.constData());
            QVERIFY2(!test.platform.messages.empty(), name.constData());
            QCOMPARE(QByteArray::fromStdString(test.platform.messages.back().text), QByteArray(c.refusal));
            // Solve and report both exit with code 4 and the same error line: the tool's name
            // followed by the window's message.
            QCOMPARE(solved.exitCode, 4);
            QCOMPARE(solved.err, "kaltor-cli: " + QByteArray(c.refusal) + "\n");
            QCOMPARE(reported.exitCode, 4);
            QCOMPARE(reported.err, solved.err);
            // The remaining checks apply only to accepted cases, so the loop moves to the next
            // case.
            window->close();
            continue;
        }

        // An accepted case raises no message while it is typed and calculated, and solve must
        // succeed.
        QVERIFY2(test.platform.messages.empty(), (name + ": " + test.platform.LastText().c_str()).constData());
        QVERIFY2(solved.exitCode == 0, (name + ": " + solved.err).constData());
        // Every input as used and every result, as the window holds them.
        const QByteArray fromWindow = PrintedFromWindow(test.context, calc.section);
        // This compares every input as used and every result, not just the labels checked below.
        QVERIFY2(SameBytes(name.constData(), fromWindow, solved.out), name.constData());
        // The results shown are those solve names.
        const auto values = PrintedKeys(solved.out);
        // Each paired label must show the figure that solve printed under its key, compared by
        // ShowsFigure.
        for (const auto& [label, key] : calc.labels) {
            const QString shown = Text(window.get(), label);
            const QString printed = values.value(QString::fromLatin1(key));
            QVERIFY2(ShowsFigure(shown, printed),
                     (name + ": " + label + " shows " + shown.toLatin1() + ", solve printed " + printed.toLatin1())
                         .constData());
        }
        if (calc.best) QCOMPARE(calc.best(window.get()), values.value(QStringLiteral("best")).toUtf8());

        // The window's File command must produce the same bytes that report writes to its output.
        const QByteArray fromFile = FileFromWindow(window.get(), [&] { calc.file(window.get()); }, dir.path(),
                                                   fileName);
        QVERIFY2(!fromFile.isEmpty(), name.constData());
        QVERIFY2(reported.exitCode == 0, (name + ": " + reported.err).constData());
        QVERIFY2(SameBytes(name.constData(), fromFile, reported.out), name.constData());
        // No number printed as a NaN or an infinity ("INPUT INFORMATION" and "Infl" are words).
        static const QRegularExpression notANumber(QStringLiteral("\\b-?(nan|inf|infinity)\\b"),
                                                   QRegularExpression::CaseInsensitiveOption);
        QVERIFY2(!QString::fromLatin1(fromFile).contains(notANumber), name.constData());
        window->close();
    }
}

}  // namespace

// One slot for each window. Both share CheckParity and differ only in their WindowKind and cases.
class LeasingParityTest : public QObject {
    Q_OBJECT
private slots:
    void leaseBuy();
    void leasedCarSale();
};

// Lease versus buy recalculates on every change, so calculate stays empty; File is the cmdtext
// button.
void LeasingParityTest::leaseBuy() {
    WindowKind calc;
    calc.section = "LeaseBuy";
    calc.open = [](AppContext& context) { return std::make_unique<frmlb>(context); };
    calc.file = [](QWidget* w) { Click(w, "cmdtext"); };
    calc.labels = {{"lblcpv", "cashPresentValue"},   {"lbllpv", "leasePresentValue"},
                   {"lblhpv", "hpPresentValue"},     {"lblirrc", "cashRateOfReturn"},
                   {"lblirrl", "leaseRateOfReturn"}, {"lblirrh", "hpRateOfReturn"}};
    // The markers are tested in the order cash, lease, hire purchase. "none" covers the case where
    // no total is marked, as with negative present values.
    calc.best = [](QWidget* w) -> QByteArray {
        if (!Control<QLabel>(w, "lblcpvf")->isHidden()) return "cash";
        if (!Control<QLabel>(w, "lbllpvf")->isHidden()) return "lease";
        if (!Control<QLabel>(w, "lblhpvf")->isHidden()) return "hp";
        return "none";
    };
    // These are the same entries as TypeVan in the window test, so the figures agree with that
    // test's hand-worked totals.
    const std::vector<Step> van = {
        {Step::TypeText, "txttit", "Delivery van"}, {Step::TypeText, "txtpp", "12000"},
        {Step::TypeText, "txtpvr", "8"},            {Step::TypeText, "txttr", "30"},
        {Step::TypeText, "txtoc", "6"},             {Step::TypeText, "txtterm", "3"},
        {Step::TypeText, "txtpyear", "2"},          {Step::ChooseItem, "lsttyp", "Arrears"},
        {Step::TypeText, "txtcdr", "25"},           {Step::TypeText, "txtlint", "10"},
        {Step::TypeText, "txtlres", "3000"},        {Step::TypeText, "txthbal", "2000"},
        {Step::TypeText, "txthint", "12"},          {Step::TypeText, "txthdr", "20"},
        {Step::ChooseItem, "lstdeptype1", "Prime Cost"},
    };
    // The file pairs the Arrears choice with paymentType=0 and Prime Cost with hpDepType=1; the
    // byte comparison then holds both programs to that pairing.
    const QByteArray vanFile =
        "[LeaseBuy]\ntitle=Delivery van\npurchasePrice=12000\npvRate=8\ntaxRate=30\nopportunityCost=6\n"
        "termYears=3\npaymentsPerYear=2\npaymentType=0\ncashDepRate=25\nleaseRate=10\nleaseResidual=3000\n"
        "hpInitial=2000\nhpRate=12\nhpDepRate=20\nhpDepType=1\n";
    // The steps are taken by value, so van itself stays unchanged for the cases that follow.
    const auto with = [](std::vector<Step> steps, std::vector<Step> more) {
        steps.insert(steps.end(), more.begin(), more.end());
        return steps;
    };
    // The first six cases must agree; the last three must be refused alike. In "no payments a year
    // are one" the file keeps paymentsPerYear=0, so the tool must treat 0 as 1 just as the window
    // does.
    const std::vector<ParityCase> cases = {
        {"van, actuarial", van, vanFile},
        {"van, Rule of 78", with(van, {{Step::Tick, "c3dr78", nullptr}}), vanFile + "hpRuleOf78=Y\n"},
        {"truck: limit, advance, Rule of 78, a lease balloon and an hp residual",
         {{Step::TypeText, "txtpp", "30000"},
          {Step::TypeText, "txtpvr", "5"},
          {Step::TypeText, "txttdep", "25000"},
          {Step::TypeText, "txttr", "40"},
          {Step::TypeText, "txtoc", "4"},
          {Step::TypeText, "txtterm", "2"},
          {Step::TypeText, "txtpyear", "4"},
          {Step::Tick, "c3dr78", nullptr},
          {Step::TypeText, "txtcdr", "30"},
          {Step::TypeText, "txtlbal", "3000"},
          {Step::TypeText, "txtlint", "8"},
          {Step::TypeText, "txthint", "9"},
          {Step::TypeText, "txthdr", "30"},
          {Step::TypeText, "txthres", "6000"}},
         "[LeaseBuy]\npurchasePrice=30000\npvRate=5\ndepreciationLimit=25000\ntaxRate=40\nopportunityCost=4\n"
         "termYears=2\npaymentsPerYear=4\nhpRuleOf78=Y\ncashDepRate=30\nleaseInitial=3000\nleaseRate=8\nhpRate=9\n"
         "hpDepRate=30\nhpResidual=6000\n"},
        {"prime cost over fifty years, weekly", {{Step::TypeText, "txtpp", "250000"}, {Step::TypeText, "txtterm", "50"},
                                                {Step::TypeText, "txtpyear", "52"}, {Step::TypeText, "txtcdr", "4"},
                                                {Step::ChooseItem, "lstdeptype", "Prime Cost"},
                                                {Step::TypeText, "txtlint", "7.25"}, {Step::TypeText, "txthint", "6.5"}},
         "[LeaseBuy]\npurchasePrice=250000\ntermYears=50\npaymentsPerYear=52\ncashDepRate=4\ncashDepType=1\n"
         "leaseRate=7.25\nhpRate=6.5\n"},
        {"negative present values: N/A", with(van, {{Step::TypeText, "txtpp", "-12000"}}),
         "[LeaseBuy]\ntitle=Delivery van\npurchasePrice=-12000\npvRate=8\ntaxRate=30\nopportunityCost=6\n"
         "termYears=3\npaymentsPerYear=2\npaymentType=0\ncashDepRate=25\nleaseRate=10\nleaseResidual=3000\n"
         "hpInitial=2000\nhpRate=12\nhpDepRate=20\nhpDepType=1\n"},
        {"no payments a year are one", {{Step::TypeText, "txtpp", "5000"}, {Step::TypeText, "txtpyear", "0"},
                                        {Step::TypeText, "txtlint", "9"}},
         "[LeaseBuy]\npurchasePrice=5000\npaymentsPerYear=0\nleaseRate=9\n"},
        {"term above 50", with(van, {{Step::TypeText, "txtterm", "51"}}),
         QByteArray(vanFile).replace("termYears=3\n", "termYears=51\n"),
         "Term must not be more than 50 years"},
        {"tax rate above 100", {{Step::TypeText, "txttr", "101"}}, "[LeaseBuy]\ntaxRate=101\n",
         "Rate must be not be less than 0% or greater then 100%"},
        {"53 payments a year", {{Step::TypeText, "txtpyear", "53"}}, "[LeaseBuy]\npaymentsPerYear=53\n",
         "There must be at least one payment per year"},
    };
    // All cases run in one temporary folder, one window at a time.
    CheckParity(calc, cases);
}

// This window calculates only on its Calculate button, and File is the Text File item of the
// Reports menu.
void LeasingParityTest::leasedCarSale() {
    WindowKind calc;
    calc.section = "LeasedCarSale";
    calc.open = [](AppContext& context) { return std::make_unique<frmsllmv>(context); };
    calc.calculate = [](QWidget* w) { Click(w, "cmdcalc"); };
    calc.file = [](QWidget* w) { w->findChild<QAction*>(QStringLiteral("mnuTextFile"))->trigger(); };
    calc.labels = {{"lblout1", "actualProfit"},
                   {"lblout2", "notionalDepreciation"},
                   {"lblout3", "deductibleLeaseCharges"},
                   {"lblout4", "assessableProfit"}};
    // The lease start is typed as six bare digits. Without a luxury limit, the box is left to fill
    // from the lease start's year.
    const auto sale = [](const char* salesPrice, const char* luxuryLimit, const char* transfer) {
        std::vector<Step> steps = {
            {Step::TypeText, "txtrpthead", "Sedan ABC-123"}, {Step::TypeText, "txtocp", "60000"},
            {Step::TypeText, "txtslo", "1/7/10"},           {Step::TypeText, "txtclessor", "20000"},
            {Step::TypeText, "txtsprice", salesPrice},      {Step::TypeText, "txtnopmt", "36"},
            {Step::TypeText, "txtlpmt", "1500"},            {Step::TypeText, "txtlsd", "010710"},
            {Step::TypeText, "txtleaseend", "30/06/2013"},  {Step::TypeText, "txtbuse", "80"},
            {Step::TypeText, "txtdtfr", transfer},
        };
        if (luxuryLimit) steps.push_back({Step::TypeText, "txtluxlim", luxuryLimit});
        return steps;
    };
    // The same case for the tool, with the dates written exactly as typed. With no limit given, no
    // luxuryLimit key is written, so the tool must also pick the limit from the lease start.
    const auto file = [](const char* salesPrice, const char* luxuryLimit, const char* transfer) {
        QByteArray text = "[LeasedCarSale]\nheading=Sedan ABC-123\noriginalCost=60000\nlessorAcquired=1/7/10\n"
                          "costFromLessor=20000\nsalesPrice=" +
                          QByteArray(salesPrice) +
                          "\npaymentCount=36\npayment=1500\nleaseStart=010710\nleaseEnd=30/06/2013\nbusinessUse=80\n"
                          "transferDate=" +
                          QByteArray(transfer) + "\n";
        if (luxuryLimit) text += "luxuryLimit=" + QByteArray(luxuryLimit) + "\n";
        return text;
    };
    // The first four cases must agree; the last two are refused with the message the window gives.
    const std::vector<ParityCase> cases = {
        {"worked example, limit typed", sale("25000", "57009", "30/06/2013"), file("25000", "57009", "30/06/2013")},
        {"limit of the lease start's year", sale("25000", nullptr, "30/06/2013"), file("25000", nullptr, "30/06/2013")},
        {"sold below the lessor's cost: N/A", sale("18500", nullptr, "30/06/2013"),
         file("18500", nullptr, "30/06/2013")},
        {"a lease of 2024", {{Step::TypeText, "txtocp", "85000"}, {Step::TypeText, "txtslo", "15/06/2024"},
                             {Step::TypeText, "txtclessor", "31000"}, {Step::TypeText, "txtsprice", "42500.50"},
                             {Step::TypeText, "txtnopmt", "24"}, {Step::TypeText, "txtlpmt", "1733.33"},
                             {Step::TypeText, "txtlsd", "01/07/2024"}, {Step::TypeText, "txtleaseend", "30/06/2026"},
                             {Step::TypeText, "txtbuse", "65.5"}, {Step::TypeText, "txtcapexp", "1250"},
                             {Step::TypeText, "txtdtfr", "01/07/2026"}},
         "[LeasedCarSale]\noriginalCost=85000\nlessorAcquired=15/06/2024\ncostFromLessor=31000\nsalesPrice=42500.50\n"
         "paymentCount=24\npayment=1733.33\nleaseStart=01/07/2024\nleaseEnd=30/06/2026\nbusinessUse=65.5\n"
         "capitalExpenditure=1250\ntransferDate=01/07/2026\n"},
        {"transfer before the lease end", sale("25000", "57009", "29/06/2013"), file("25000", "57009", "29/06/2013"),
         "Lease Transfer Date before End Date"},
        {"no transfer date", sale("25000", "57009", ""), file("25000", "57009", ""), "Invalid Transfer Date"},
    };
    // The data folder set in CheckParity supplies the same table to the window as in the sale
    // tests.
    CheckParity(calc, cases);
}

}  // namespace kaltor

KALTOR_TEST_MAIN(kaltor::LeasingParityTest)
#include "test_leasingparity.moc"

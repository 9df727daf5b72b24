// The report kaltor-cli writes for a case file is byte for byte the text file the
// loan window's File button writes for the same case typed into the window.
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <vector>

#include "../loans/loantestkit.h"
#include "calculators/reportcatalog.h"
#include "loans/frmklcint.h"
#include "loans/frmkllint.h"
#include "loans/frmklsint.h"
#include "report/frmtofilesel.h"

namespace kaltor {

namespace {

struct Step {
    enum Kind { TypeText, SetText, ClickOn } kind;  // SetText: text keys cannot type
    const char* control;
    const char* text;
};

struct ParityCase {
    const char* name;
    int loanKind;
    std::vector<Step> window;     // typed and clicked in the loan window
    std::vector<Step> selection;  // in the report selection before OK
    const char* caseFile;         // the same case for kaltor-cli (UTF-8)
};

std::unique_ptr<LoanWindow> OpenLoanWindow(int loanKind, AppContext& context) {
    switch (loanKind) {
    case 2: return std::make_unique<frmKlsint>(context);
    case 3: return std::make_unique<frmKllint>(context);
    default: return std::make_unique<frmKlcint>(context);
    }
}

void Run(QWidget* window, const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        if (step.kind == Step::TypeText) Type(window, step.control, step.text);
        else if (step.kind == Step::SetText) Control<QLineEdit>(window, step.control)->setText(QString::fromLatin1(step.text));
        else Control<QAbstractButton>(window, step.control)->click();  // a mouse click at the centre can miss a radio button's label
    }
}

}  // namespace

class CliFileParityTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InstallReportGenerators(ReportModeTable::Instance()); }
    void reportEqualsTheFileButtonsText();
};

void CliFileParityTest::reportEqualsTheFileButtonsText() {
    const QString cli = QStringLiteral(KALTOR_BINARY_DIR "/kaltor-cli");
    QVERIFY2(QFile::exists(cli), "kaltor-cli is not built: build it before the window tests");

    const std::vector<ParityCase> cases = {
        {"compound, Rule of 78, client name with an accent",
         1,
         {{Step::SetText, "txtCname", "Caf\xE9 Holdings"},
          {Step::TypeText, "txtPrincipal", "1200"},
          {Step::TypeText, "txtInterest", "10"},
          {Step::TypeText, "txtNumber", "12"},
          {Step::ClickOn, "optR78", nullptr}},
         {},
         "[LoanCase]\nloanKind=1\nclientName=Caf\xC3\xA9 Holdings\nprincipal=1200\nannualRate=10\n"
         "paymentCount=12\nruleOf78=Y\n"},
        {"simple interest, quarterly, annual report",
         2,
         {{Step::TypeText, "txtPrincipal", "25000"},
          {Step::TypeText, "txtInterest", "7.25"},
          {Step::TypeText, "txtNumber", "20"},
          {Step::ClickOn, "optQtr", nullptr}},
         {{Step::ClickOn, "O3dannual", nullptr}},
         "[LoanCase]\nloanKind=2\nprincipal=25000\nannualRate=7.25\npaymentCount=20\npaymentsPerYear=4\n"
         "reportByYear=1\n"},
        {"lease with GST method 2, a car and payment dates",
         3,
         {{Step::ClickOn, "optlease", nullptr},
          {Step::TypeText, "txtPrincipal", "30000"},
          {Step::TypeText, "txtInterest", "8"},
          {Step::TypeText, "txtNumber", "36"},
          {Step::TypeText, "txtResidual", "5000"},
          {Step::ClickOn, "c3dgst", nullptr},
          {Step::ClickOn, "optgst2", nullptr},
          {Step::ClickOn, "c3dmv", nullptr},
          {Step::TypeText, "txtdep", "20000"},
          {Step::TypeText, "txtpu", "25"}},
         {{Step::ClickOn, "c3ddate", nullptr}, {Step::TypeText, "txtsd", "010824"}},
         "[LoanCase]\nloanKind=3\ncontractKind=1\nprincipal=30000\nannualRate=8\npaymentCount=36\n"
         "residual=5000\nadvanceCount=1\ngstOn=1\ngstMethod=2\nmotorVehicle=Y\nluxuryLimit=20000\n"
         "privateUsePercent=25\nshowDates=1\nfirstPaymentDate=01/08/2024\n"},
        {"hire purchase with a balloon, instalment unknown",
         3,
         {{Step::ClickOn, "c3dballoon", nullptr},
          {Step::TypeText, "txtballoon", "2000"},
          {Step::TypeText, "txtPrincipal", "10000"},
          {Step::TypeText, "txtInterest", "8"},
          {Step::TypeText, "txtNumber", "37"}},
         {},
         "[LoanCase]\nloanKind=3\ncontractKind=2\nprincipal=10000\nannualRate=8\npaymentCount=37\nballoon=Y\n"
         "balloonAmount=2000\n"},
    };

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    int index = 0;
    for (const ParityCase& c : cases) {
        const QByteArray name = c.name;
        ++index;
        LoanTestSession test;
        auto window = OpenLoanWindow(c.loanKind, test.context);
        ShowAndActivate(window.get());
        Run(window.get(), c.window);

        const QString fileName = QStringLiteral("CASE%1.TXT").arg(index);
        ModalWatcher watcher(window.get(), [&](QWidget* modal) {
            if (modal->objectName() == QLatin1String("frmklrptsel1")) {
                Run(modal, c.selection);
                Click(modal, "cmdok");
            } else if (auto* chooser = qobject_cast<frmToFileSel*>(modal)) {
                QString reason;
                QVERIFY(chooser->ChangeDirectory(dir.path(), reason));
                Control<QLineEdit>(chooser, "txtOutFile")->setText(fileName);
                chooser->Ok();
            }
        });
        Click(window.get(), "cmdtext");
        QTRY_VERIFY2(QFile::exists(dir.filePath(fileName)), name.constData());
        QFile written(dir.filePath(fileName));
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray fromWindow = written.readAll();
        QVERIFY2(fromWindow.contains("TOTAL"), name.constData());

        const QString casePath = dir.filePath(QStringLiteral("case%1.ini").arg(index));
        QFile caseFile(casePath);
        QVERIFY(caseFile.open(QIODevice::WriteOnly));
        caseFile.write(c.caseFile);
        caseFile.close();
        QProcess process;
        process.start(cli, {QStringLiteral("report"), casePath, QStringLiteral("--date"), QStringLiteral("01/07/2024")});
        QVERIFY2(process.waitForFinished(60000), name.constData());
        QCOMPARE(process.exitCode(), 0);
        const QByteArray fromCli = process.readAllStandardOutput();
        if (fromCli != fromWindow) {
            qWarning("%s\n--- window ---\n%s\n--- kaltor-cli ---\n%s", name.constData(), fromWindow.constData(),
                     fromCli.constData());
        }
        QVERIFY2(fromCli == fromWindow, name.constData());
        window->close();
    }
}

}  // namespace kaltor

QTEST_MAIN(kaltor::CliFileParityTest)
#include "test_clifileparity.moc"

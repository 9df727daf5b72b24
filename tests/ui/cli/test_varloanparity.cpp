// The variable loan windows against kaltor-cli: for a table of cases of each kind, typed
// into the grid from the keyboard, the window's results equal `kaltor-cli solve`, its Text
// File output equals `kaltor-cli report` byte for byte, and a table the window refuses is
// refused by kaltor-cli with the same message.
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <vector>

#include "../loans/loantestkit.h"
#include "cliparity.h"
#include "grid/frmvarloan.h"
#include "grid/frmvarloan1.h"
#include "report/frmtofilesel.h"
#include "testmain.h"

namespace kaltor {

namespace {

// One case, typed into the window and also written as a case file for kaltor-cli. split picks
// frmvarloan1, with balances A and B, instead of frmvarloan.
struct ParityCase {
    const char* name;
    bool split;
    const char* description;  // Windows-1252, as typed
    bool compound;
    // The cells typed into each row from its date on (date, balance or balances A and B,
    // rate), each followed by Enter; a row of fewer cells stops there.
    std::vector<std::vector<const char*>> rows;
    const char* caseFile;  // the same case for kaltor-cli (UTF-8)
    const char* refusal;   // the window's message when the table is refused; null when it solves
};

const std::vector<ParityCase>& Cases() {
    // Each caseFile says in case-file terms what the rows type. For example, 010710 and 31/7/10
    // become 01/07/2010 and 31/07/2010, and a blank balance becomes 0. A blank row shows as a row
    // index that is skipped, such as row2 with no row1.
    static const std::vector<ParityCase> cases = {
        {"the README's example", false, "Smith", false,
         {{"01/07/2010", "100000", "8"}, {"31/07/2010", "100000", "8"}, {"31/08/2010"}},
         "[VariableLoan]\ndescription=Smith\nrow0 = 01/07/2010, 100000, 8\nrow1 = 31/07/2010, 100000, 8\n"
         "row2 = 31/08/2010\n",
         nullptr},
        {"compound, digit-only dates, a negative balance and an accent", false, "Caf\xE9 Holdings", true,
         {{"010710", "100000", "8"}, {"31/7/10", "90000", "6.5"}, {"310810", "-500", "7.25"}, {"300910"}},
         "[VariableLoan]\ndescription=Caf\xC3\xA9 Holdings\nmethod=compound\nrow0=01/07/2010, 100000, 8\n"
         "row1=31/07/2010, 90000, 6.5\nrow2=31/08/2010, -500, 7.25\nrow3=30/09/2010\n",
         nullptr},
        {"a leap year and a rate typed without a balance", false, "", false,
         {{"29/02/2012", "36500", "10"}, {"01/03/2012", "", "12.125"}, {"01/06/2012"}},
         "[VariableLoan]\nrow0=29/02/2012, 36500, 10\nrow1=01/03/2012, 0, 12.125\nrow2=01/06/2012\n", nullptr},
        {"dates out of sequence", false, "Seq", false,
         {{"01/07/2010", "1000", "5"}, {"01/07/2010", "1000", "5"}},
         "[VariableLoan]\ndescription=Seq\nrow0=01/07/2010, 1000, 5\nrow1=01/07/2010, 1000, 5\n",
         "Invalid Data\n\nCheck Input for Dates out of Sequence"},
        {"a row without a date between dated rows", false, "", false,
         {{"01/07/2010", "1000", "5"}, {}, {"01/09/2010", "1000", "5"}},
         "[VariableLoan]\nrow0=01/07/2010, 1000, 5\nrow2=01/09/2010, 1000, 5\n",
         "Invalid Data\n\nCheck Input for Blank Lines"},
        {"no first row", false, "", false, {{}, {"01/07/2010", "1000", "5"}},
         "[VariableLoan]\nrow1=01/07/2010, 1000, 5\n", "Invalid Data - First Line Empty"},
        {"split, simple", true, "Jones", false,
         {{"01/07/2010", "60000", "40000", "8"}, {"31/07/2010", "59400", "39600", "8"}, {"31/08/2010"}},
         "[SplitLoan]\ndescription=Jones\nrow0=01/07/2010, 60000, 40000, 8\nrow1=31/07/2010, 59400, 39600, 8\n"
         "row2=31/08/2010\n",
         nullptr},
        {"split, compound, loan B repaid", true, "Two loans", true,
         {{"010710", "60000", "40000", "8"}, {"010810", "59000", "0", "8.5"}, {"011010", "58000", "", "9"},
          {"311210"}},
         "[SplitLoan]\ndescription=Two loans\nmethod=Compound\nrow0=01/07/2010, 60000, 40000, 8\n"
         "row1=01/08/2010, 59000, 0, 8.5\nrow2=01/10/2010, 58000, 0, 9\nrow3=31/12/2010\n",
         nullptr},
        {"split, dates out of sequence", true, "", false,
         {{"01/07/2010", "1", "1", "1"}, {"30/06/2010", "1", "1", "1"}},
         "[SplitLoan]\nrow0=01/07/2010, 1, 1, 1\nrow1=30/06/2010, 1, 1, 1\n",
         "Invalid Data\n\nCheck Input for Dates out of Sequence"},
    };
    return cases;
}

// Types each row into the grid as a user does: a cell's text, then Enter.
void TypeRows(DataGrid* grid, const std::vector<std::vector<const char*>>& rows) {
    // Column 0 is the date. Each cell is typed and then committed with Enter, and the remaining
    // cells of the row follow in order.
    for (std::size_t row = 0; row < rows.size(); ++row) {
        if (rows[row].empty()) continue;
        grid->SetCurrentCell(static_cast<int>(row), 0);
        grid->FocusCell();
        Settle();
        for (const char* cell : rows[row]) {
            // The focused widget is fetched again before each cell, because after Enter the editor
            // is whichever one the grid moved to. A QVERIFY failing here returns only from
            // TypeRows, not from the test.
            QWidget* editor = QApplication::focusWidget();
            QVERIFY(editor);
            QTest::keyClicks(editor, QString::fromLatin1(cell));
            QTest::keyClick(editor, Qt::Key_Return);
            Settle();
        }
    }
}

}  // namespace

class VarLoanParityTest : public QObject {
    Q_OBJECT
private slots:
    void windowsEqualKaltorCli();
};

// Each case gets a new session and window, so messages and grid contents never carry over from one
// case to the next. index numbers the files, giving case1.ini, CASE1.TXT and so on.
void VarLoanParityTest::windowsEqualKaltorCli() {
    QVERIFY2(QFile::exists(KaltorCliPath()), "kaltor-cli is not built: build it before the window tests");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    int index = 0;
    for (const ParityCase& c : Cases()) {
        const QByteArray name = c.name;
        ++index;
        LoanTestSession test;
        std::unique_ptr<VariableLoanWindow> window;
        if (c.split) window = std::make_unique<frmvarloan1>(test.context);
        else window = std::make_unique<frmvarloan>(test.context);
        QVERIFY(ShowAndActivate(window.get()));
        // The description is set directly, not typed. Its Windows-1252 bytes are read as Latin-1.
        Control<QLineEdit>(window.get(), "txtdescr")->setText(QString::fromLatin1(c.description));
        if (c.compound) Click(window.get(), "o3dcompound");
        TypeRows(window->Grid(), c.rows);
        // Typing must not raise any message. Messages should come only from Calculate or Text
        // File.
        QVERIFY2(test.platform.messages.empty(), name.constData());

        const QString casePath = WriteCaseFile(dir, QStringLiteral("case%1.ini").arg(index), c.caseFile);
        QVERIFY(!casePath.isEmpty());

        // Calculate against solve.
        Click(window.get(), "cmdcalc");
        const CliRun solved = SolveCase(casePath);
        if (c.refusal) {
            CheckRefusedAlike(test.platform, solved, c.refusal);
            // CheckRefusedAlike's QVERIFY failures return only from that helper. This check stops
            // the loop and names the failing case.
            QVERIFY2(!QTest::currentTestFailed(), name.constData());
        } else {
            QVERIFY2(test.platform.messages.empty(), name.constData());
            QVERIFY2(solved.exitCode == 0, qPrintable(solved.message));
            const QMap<QString, QString> keys = PrintedKeys(solved.out);
            // last is the last grid row with a date. Interest rows run from 1 to last, because the
            // final dated row closes the period.
            const int last = LastRowWithDate(window->Loan());
            QVERIFY2(last > 0, name.constData());
            QCOMPARE(keys.value(QStringLiteral("totalInterest")), Control<QLabel>(window.get(), "lbltotalint")->text());
            if (c.split) {
                QCOMPARE(keys.value(QStringLiteral("totalInterestA")),
                         Control<QLabel>(window.get(), "lbltotalinta")->text());
                QCOMPARE(keys.value(QStringLiteral("totalInterestB")),
                         Control<QLabel>(window.get(), "lbltotalintb")->text());
            }
            // Every interest the grid shows, in the case file's key for it.
            const QStringList families = c.split ? QStringList{"interestA", "interestB"} : QStringList{"interest"};
            for (int row = 1; row <= last; ++row) {
                for (int f = 0; f < families.size(); ++f) {
                    // Interest columns start at 3 for a single loan and at 4 for a split one. In a
                    // split case, row 2's loan B interest is column 5, compared with key
                    // interestB2.
                    const QString shown = window->Grid()->model()->index(row, (c.split ? 4 : 3) + f).data().toString();
                    QCOMPARE(keys.value(families[f] + QString::number(row)), shown);
                }
            }
            // kaltor-cli must print no interest row beyond the window's last dated row.
            QVERIFY2(!keys.contains(families[0] + QString::number(last + 1)), name.constData());
        }

        // Text File against report.
        test.platform.Clear();
        const QString fileName = QStringLiteral("CASE%1.TXT").arg(index);
        // Each asks the watcher to keep handling modals, so the file chooser is answered whenever
        // it appears.
        ModalWatcher watcher(
            window.get(),
            [&](QWidget* modal) {
                if (qobject_cast<frmToFileSel*>(modal)) ChooseFile(modal, dir.path(), fileName);
            },
            ModalWatcher::Each);
        Control<QAction>(window.get(), "mnuTextFile")->trigger();
        // The window writes the table as it stands even after refusing it.
        QTRY_VERIFY2(QFile::exists(dir.filePath(fileName)), name.constData());
        QFile written(dir.filePath(fileName));
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray fromWindow = written.readAll();
        QVERIFY2(fromWindow.contains("LOAN DETAILS"), name.constData());

        // Both reports carry the session date. The bytes can only match if the window's session
        // date is kParityDate.
        QCOMPARE(QString::fromStdString(test.session.sessionDate), kParityDate);
        const CliRun reported = ReportCase(casePath);
        if (c.refusal) {
            QCOMPARE(reported.exitCode, 4);
            // simplified() folds the window's line breaks into spaces. "Invalid Data\n\nCheck
            // Input for Dates out of Sequence" becomes "Invalid Data Check Input for Dates out of
            // Sequence".
            QCOMPARE(reported.message, QString::fromLatin1(c.refusal).simplified());
            QVERIFY2(!test.platform.messages.empty(), name.constData());
            // When writing the text file, the window shows the same refusal it gave on Calculate.
            QCOMPARE(QString::fromStdString(test.platform.messages[0].text), QString::fromLatin1(c.refusal));
        } else {
            QCOMPARE(reported.exitCode, 0);
            // For a case that solves, the window's file and kaltor-cli's report output must match
            // byte for byte.
            QVERIFY2(SameBytes(name.constData(), fromWindow, reported.out), name.constData());
        }
        window->close();
    }
}

}  // namespace kaltor

KALTOR_TEST_MAIN(kaltor::VarLoanParityTest)
#include "test_varloanparity.moc"

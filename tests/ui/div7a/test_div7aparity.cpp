// The Division 7A window against kaltor-cli: for a table of cases typed into the window
// from the keyboard, its results equal `kaltor-cli solve`, its Text File output equals
// `kaltor-cli report` byte for byte, a case the window refuses is refused by kaltor-cli
// with the same message, and a stored entity file reported by `kaltor-cli report FILE.D7M`
// equals the window's Text File after "&Open/Restore File".
#include <QAction>
#include <QCheckBox>
#include <QLocale>
#include <QMap>
#include <QPushButton>
#include <QtTest>
#include <memory>
#include <vector>

#include "cliparity.h"
#include "div7a/frmdiv7.h"
#include "div7atestkit.h"
#include "report/frmtofilesel.h"
#include "testmain.h"

using namespace kaltor;

namespace {

struct Movement {
    const char* date;
    const char* amount;
};

struct ParityCase {
    const char* name;
    int startYear;
    int currentYear;
    const char* term;
    const char* opening;
    const char* client;  // Windows-1252
    std::vector<Movement> rows;  // from row 1
    bool auditTrail;
    const char* caseFile;  // the same case for kaltor-cli (UTF-8)
    const char* refusal;   // the window's message when Calculate refuses; null when it calculates
    const char* warning;   // the start of the message a calculation that goes on tells
};

const std::vector<ParityCase>& Cases() {
    static const std::vector<ParityCase> cases = {
        {"the classic case",
         2013,
         2016,
         "7",
         "10000",
         "Smith Pty Ltd",
         {},
         false,
         "[Div7aCase]\nclientName=Smith Pty Ltd\nstartYear=2013\ncurrentYear=2016\nopeningBalance=10000\n",
         nullptr,
         nullptr},
        {"movements through the year with the audit trail",
         2024,
         2027,
         "7",
         "180000",
         "Example Holdings Pty Ltd",
         {{"150825", "12500"}, {"30/11/2025", "-25000"}, {"31/3/26", "-20000"}, {"15062026", "-4500"}},
         true,
         "[Div7aCase]\nclientName=Example Holdings Pty Ltd\nstartYear=2024\ncurrentYear=2027\nopeningBalance=180000\n"
         "row1=15/08/2025, 12500\nrow2=30/11/2025, -25000\nrow3=31/03/2026, -20000\nrow4=15/06/2026, -4500\n"
         "auditTrail=Y\n",
         nullptr,
         nullptr},
        {"the newest year, first after the loan's",
         2026,
         2027,
         "7",
         "100000",
         "",
         {},
         false,
         "[Div7aCase]\nstartYear=2026\ncurrentYear=2027\nopeningBalance=100000\n",
         nullptr,
         nullptr},
        {"a leap year, an accent and a 30 June repayment",
         2015,
         2017,
         "5",
         "50000.55",
         "Caf\xE9 Pty Ltd",
         {{"29/02/2016", "-10000.25"}, {"30/06/2016", "-1000"}},
         true,
         "[Div7aCase]\nclientName=Caf\xC3\xA9 Pty Ltd\nstartYear=2015\ncurrentYear=2017\noriginalTerm=5\n"
         "openingBalance=50000.55\nrow1=29/02/2016, -10000.25\nrow2=30/06/2016, -1000\nauditTrail=Y\n",
         nullptr,
         nullptr},
        {"no term",
         2013,
         2016,
         "0",
         "10000",
         "",
         {},
         false,
         "[Div7aCase]\nstartYear=2013\ncurrentYear=2016\noriginalTerm=0\nopeningBalance=10000\n",
         "You must enter a non Zero original Term.\n",
         nullptr},
        {"dates out of sequence",
         2013,
         2016,
         "7",
         "10000",
         "",
         {{"01/10/2014", "100"}, {"01/09/2014", "100"}},
         false,
         "[Div7aCase]\nstartYear=2013\ncurrentYear=2016\nopeningBalance=10000\nrow1=01/10/2014, 100\n"
         "row2=01/09/2014, 100\n",
         "Invalid Data\n\nCheck Input for Dates out of Sequence",
         nullptr},
        {"a remaining term of 0",
         2015,
         2023,
         "7",
         "20000",
         "Past Term Pty Ltd",
         {},
         true,
         "[Div7aCase]\nclientName=Past Term Pty Ltd\nstartYear=2015\ncurrentYear=2023\nopeningBalance=20000\n"
         "auditTrail=Y\n",
         nullptr,
         "The loan's remaining term is 0 years: "},
    };
    return cases;
}

// A grid figure ("10,595.00") as a number.
double Figure(const QString& shown) { return QString(shown).remove(QLatin1Char(',')).toDouble(); }

// A plain number printed by kaltor-cli ("10595") as the window shows money ("10,595.00").
QString Money(const QString& printed) {
    bool number = false;
    const double value = printed.toDouble(&number);
    return number ? QLocale(QLocale::English, QLocale::Australia).toString(value, 'f', 2) : printed;
}

void Type(QWidget* window, const char* box, const char* text) {
    auto* edit = Control<QLineEdit>(window, box);
    edit->setFocus();
    Settle();
    edit->selectAll();
    // Letters outside ASCII ("Zoë") come as key events carrying their text, as a keyboard
    // layout that has them sends them.
    for (const QChar letter : QString::fromLatin1(text)) {
        if (letter.unicode() < 128) {
            QTest::keyClick(edit, letter.toLatin1());
        } else {
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(letter), Qt::NoModifier);
        }
    }
    Settle();
}

// The case typed as a user types it: years, names, term, balance (Enter into the grid), rows.
void TypeCase(frmdiv7* window, const ParityCase& c) {
    Control<QListWidget>(window, "lstys")->setCurrentRow(c.startYear - 1997);
    Control<QListWidget>(window, "lstcy")->setCurrentRow(c.currentYear - 1997);
    Type(window, "txtdescr", c.client);
    Type(window, "txtterm", c.term);
    Type(window, "txtobal", c.opening);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    Settle();
    DataGrid* grid = window->Grid();
    grid->SetCurrentCell(1, 0);
    grid->FocusCell();
    Settle();
    for (const Movement& row : c.rows) {
        Cell(row.date);
        Cell(row.amount);
    }
    Control<QCheckBox>(window, "c3dbasic")->setChecked(c.auditTrail);
}

// The window's Text File output, written into `dir` as `fileName`.
QByteArray TextFile(frmdiv7* window, const QTemporaryDir& dir, const QString& fileName) {
    ModalWatcher watcher(window, [&](QWidget* modal) {
        if (qobject_cast<frmToFileSel*>(modal)) ChooseFile(modal, dir.path(), fileName);
    });
    Control<QAction>(window, "mnuTextFile")->trigger();
    QFile written(dir.filePath(fileName));
    for (int tries = 0; tries < 500 && !written.exists(); ++tries) QTest::qWait(10);
    if (!written.open(QIODevice::ReadOnly)) return {};
    return written.readAll();
}

}  // namespace

class Div7aParityTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY2(QFile::exists(KaltorCliPath()), "kaltor-cli is not built: build it before the window tests");
    }
    void windowEqualsKaltorCli();
    void aStoredFileReportsAsTheWindowReportsIt();
};

void Div7aParityTest::windowEqualsKaltorCli() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    int index = 0;
    for (const ParityCase& c : Cases()) {
        const QByteArray name = c.name;
        ++index;
        Div7aTestSession test;
        // The typed case is not kept when the window closes.
        test.platform.answerFor["Do you want to Save Data File"] = MessageAnswer::No;
        auto window = std::make_unique<frmdiv7>(test.context);
        QVERIFY(ShowAndActivate(window.get()));
        TypeCase(window.get(), c);
        QVERIFY2(test.platform.messages.empty(), name.constData());
        const QString casePath = WriteCaseFile(dir, QStringLiteral("case%1.ini").arg(index), c.caseFile);
        QVERIFY(!casePath.isEmpty());

        // Calculate against solve.
        Click(window.get(), "cmdcalc");
        const CliRun solved = SolveCase(casePath);
        if (c.refusal) {
            CheckRefusedAlike(test.platform, solved, c.refusal);
            QVERIFY2(!QTest::currentTestFailed(), name.constData());
        } else {
            QVERIFY2(solved.exitCode == 0, qPrintable(name + ": " + solved.message));
            if (c.warning) {
                QVERIFY2(test.platform.messages.size() == 1, name.constData());
                QVERIFY(QString::fromStdString(test.platform.messages[0].text).startsWith(QLatin1String(c.warning)));
                QVERIFY(solved.err.startsWith(QByteArray("kaltor-cli: warning: ") + c.warning));
            } else {
                QVERIFY2(test.platform.messages.empty(), qPrintable(QString::fromStdString(test.platform.LastText())));
            }
            const QMap<QString, QString> keys = PrintedKeys(solved.out);
            // The window shows money as money; kaltor-cli prints plain numbers.
            QCOMPARE(Money(keys.value(QStringLiteral("totalInterest"))), LabelText(window.get(), "lbltotalint"));
            QCOMPARE(Money(keys.value(QStringLiteral("closingBalance"))), LabelText(window.get(), "lbllnr"));
            QCOMPARE(Money(keys.value(QStringLiteral("minimumRepayment"))), LabelText(window.get(), "lblmyp"));
            QCOMPARE(keys.value(QStringLiteral("remainingTerm")), LabelText(window.get(), "lblrtermv"));
            // Each row's interest and balance, as the grid shows them.
            const int closing = static_cast<int>(c.rows.size()) + 1;
            for (int row = 1; row <= closing; ++row) {
                QCOMPARE(Figure(Shown(window->Grid(), row, 3)), keys.value(QStringLiteral("interest%1").arg(row)).toDouble());
                QCOMPARE(Figure(Shown(window->Grid(), row, 4)), keys.value(QStringLiteral("balance%1").arg(row)).toDouble());
            }
            QVERIFY2(!keys.contains(QStringLiteral("interest%1").arg(closing + 1)), name.constData());
        }

        // Text File against report: the window writes the case as it stands even after refusing it.
        test.platform.Clear();
        const QByteArray fromWindow = TextFile(window.get(), dir, QStringLiteral("CASE%1.TXT").arg(index));
        QVERIFY2(fromWindow.contains("Division 7A - MINIMUM YEARLY PAYMENT CALCULATION"), name.constData());
        const CliRun reported = RunCli({QStringLiteral("report"), casePath, QStringLiteral("--date"),
                                        QString::fromStdString(test.session.sessionDate)});
        if (c.refusal) {
            QCOMPARE(reported.exitCode, 4);
            QCOMPARE(reported.message, QString::fromLatin1(c.refusal).simplified());
        } else {
            QCOMPARE(reported.exitCode, 0);
            QVERIFY2(SameBytes(name.constData(), fromWindow, reported.out), name.constData());
        }
        window->close();
    }
}

void Div7aParityTest::aStoredFileReportsAsTheWindowReportsIt() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Div7aTestSession test;
    auto window = std::make_unique<frmdiv7>(test.context);
    QVERIFY(ShowAndActivate(window.get()));
    TypeCase(window.get(), Cases()[1]);
    Click(window.get(), "cmdcalc");
    ModalWatcher saveAs(window.get(), [](QWidget* modal) {
        Control<QLineEdit>(modal, "txtsave")->setText(QStringLiteral("EXAMPLE"));
        Click(modal, "cmdok");
    });
    Control<QAction>(window.get(), "mnusaveas")->trigger();
    QTRY_VERIFY(QFile::exists(QFile::decodeName(QByteArray::fromStdString(test.WorkFile("EXAMPLE.D7M")))));

    // A new window opens the file (no audit trail, as every window opens).
    window = std::make_unique<frmdiv7>(test.context);
    QVERIFY(ShowAndActivate(window.get()));
    ModalWatcher open(window.get(), [](QWidget* modal) { Click(modal, "cmdok"); });
    Control<QAction>(window.get(), "mnuopen")->trigger();
    QTRY_COMPARE(LabelText(window.get(), "lblfile"), QStringLiteral("File Loaded: EXAMPLE"));
    const QByteArray fromWindow = TextFile(window.get(), dir, QStringLiteral("STORED.TXT"));
    QVERIFY(!fromWindow.isEmpty());
    const CliRun reported =
        RunCli({QStringLiteral("report"), QFile::decodeName(QByteArray::fromStdString(test.WorkFile("EXAMPLE.D7M"))),
                QStringLiteral("--date"), QString::fromStdString(test.session.sessionDate)});
    QVERIFY2(reported.exitCode == 0, qPrintable(reported.message));
    QCOMPARE(reported.out, fromWindow);
    QVERIFY(!fromWindow.contains("CALCULATION AUDIT TRAIL"));

    // A file that is not an entity file is a bad case file, named.
    const QString bad = WriteCaseFile(dir, QStringLiteral("BAD.D7M"), "\"only\",\"two\"\r\n");
    const CliRun refused = RunCli({QStringLiteral("report"), bad});
    QCOMPARE(refused.exitCode, 3);
    QVERIFY(refused.message.contains(QStringLiteral("BAD.D7M cannot be read as a Division 7A entity file")));
}

KALTOR_TEST_MAIN(Div7aParityTest)
#include "test_div7aparity.moc"

// The column adder window, driven from the keyboard: the tape and its total, the implied
// decimal point, the 500-row limit, Clear and Exit with their questions, the report, and
// the staff-only import behind the total box.
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QInputDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <sstream>
#include <vector>

#include "../grid/gridtestkit.h"
#include "calculators/casefile.h"
#include "general/columnadder.h"
#include "general/frmcadd.h"
#include "general/importaccesscode.h"
#include "shell/inifile.h"
#include "testmain.h"

using namespace kaltor;

namespace {

// Members are initialised in declaration order. The session comes first, then the window built on
// its context, then the grid found in that window. The adder is the ColumnAdder record the window
// works on, so tests can check what was stored.
struct Window {
    GridTestSession s;
    std::unique_ptr<frmcadd> w = std::make_unique<frmcadd>(s.context);
    DataGrid* grid = Control<DataGrid>(w.get(), "ssdadd");
    ColumnAdder& adder = s.context.cases.Get<ColumnAdder>();

    QString Total() { return LabelText(w.get(), "lbltotal"); }
    // The report the File button would write.
    std::string Report() {
        // Returns a fixed text instead of a report when preparing or writing fails, so a failed
        // find prints which step went wrong.
        const std::optional<PreparedReport> report = w->PrepareReport();
        if (!report) return "no report";
        std::ostringstream text;
        if (!WriteModeReport(s.session, s.platform, *report, text).Ok()) return "not written";
        return text.str();
    }
};

// A line of the report body: blanks with each text put in from its column (from 1).
std::string Line(std::initializer_list<std::pair<int, std::string>> fields) {
    // The line is 79 blanks. Each text overwrites its own length starting at its one-based column,
    // so {15, "1"} puts '1' at index 14. Lines end with CRLF, as in the report.
    std::string line(79, ' ');
    for (const auto& [column, text] : fields) line.replace(static_cast<std::size_t>(column - 1), text.size(), text);
    return line + "\r\n";
}

// Answers the input boxes of the import as they come up: the code, then the path.
class ImportHand {
public:
    ImportHand(QString code, QString path) {
        // Polls every 20 ms for a visible modal QInputDialog. It records name, title and label,
        // fills in the code for the password box and the path for any other box, then accepts. The
        // timer belongs to this object, so answering stops when the object goes out of scope.
        QObject::connect(&timer_, &QTimer::timeout, [this, code = std::move(code), path = std::move(path)] {
            auto* ask = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            if (!ask || !ask->isVisible()) return;
            asked << ask->objectName() + "|" + ask->windowTitle() + "|" + ask->labelText();
            if (ask->objectName() == QStringLiteral("inpPassword")) {
                passwordHidden = ask->textEchoMode() == QLineEdit::Password;
                ask->setTextValue(code);
            } else {
                ask->setTextValue(path);
            }
            ask->accept();
        });
        timer_.start(20);
    }
    QStringList asked;
    bool passwordHidden = false;

private:
    QTimer timer_;
};

}  // namespace

class TestFrmcadd : public QObject {
    Q_OBJECT

private slots:
    void loadShowsOneEmptyRow() {
        Window t;
        QVERIFY(ShowAndActivate(t.w.get()));
        QCOMPARE(t.w->windowTitle(), QStringLiteral("Column Adder"));
        QCOMPARE(t.grid->RowCount(), 1);
        QCOMPARE(t.grid->ColumnCount(), 2);
        // Column 0 holds the row number, and the cursor starts in column 1, the amount.
        QCOMPARE(Shown(t.grid, 0, 0), QStringLiteral("1"));
        QCOMPARE(Shown(t.grid, 0, 1), QString());
        QCOMPARE(t.grid->CurrentColumn(), 1);
        QCOMPARE(t.Total(), QStringLiteral("0.00"));
        QVERIFY(!Control<QCheckBox>(t.w.get(), "c3dimp")->isChecked());
        QCOMPARE(Control<QCheckBox>(t.w.get(), "c3dimp")->text(), QStringLiteral("&Implied Decimal Point"));
        QCOMPARE(LabelText(t.w.get(), "lblhd"), QStringLiteral("&Title"));
        QCOMPARE(LabelText(t.w.get(), "lbltot"), QStringLiteral("TOTAL"));
        QCOMPARE(Control<QLineEdit>(t.w.get(), "txthead")->maxLength(), 60);
        const std::pair<const char*, const char*> buttons[] = {
            {"cmdmode", "&Mode"},   {"cmddisplay", "&Display"}, {"Cmdprint", "&Print"},
            {"cmdtext", "&File"},   {"cmdclear", "&Clear"},     {"cmdcancel", "&Exit"}};
        for (const auto& [name, caption] : buttons) {
            auto* button = Control<QPushButton>(t.w.get(), name);
            QCOMPARE(button->text(), QString::fromLatin1(caption));
            // The test checks that no button is the default and none becomes default when focused.
            QVERIFY(!button->autoDefault() && !button->isDefault());
        }
        QCOMPARE(LabelText(t.w.get(), "lblprtname"), QStringLiteral("Office Laser"));
        const QStringList keys = AccessKeys(t.w.get());
        // The set drops repeats, so equal sizes mean every access key is unique.
        QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
        QVERIFY(t.s.platform.messages.empty());
    }

    void amountsOneUnderAnother() {
        Window t;
        QVERIFY(ShowAndActivate(t.w.get()));
        // Enter in the title goes to the grid, on the amount of the first row.
        Control<QLineEdit>(t.w.get(), "txthead")->setFocus();
        Keys("Petty cash");
        Enter();
        QVERIFY(CellEditor(t.grid));
        Cell("100");
        Cell("0");
        Cell("250.5");
        // Each amount committed with Enter opens a new empty row. Three amounts give 4 rows, with
        // the cursor on the fourth.
        QCOMPARE(t.grid->RowCount(), 4);
        QCOMPARE(t.grid->CurrentRow(), 3);
        QCOMPARE(t.grid->CurrentColumn(), 1);
        QCOMPARE(Shown(t.grid, 2, 0), QStringLiteral("3"));
        QCOMPARE(Shown(t.grid, 2, 1), QStringLiteral("250.5"));
        QCOMPARE(t.Total(), QStringLiteral("350.50"));
        // Keys that are not part of a number beep and type nothing.
        Keys("1x");
        QVERIFY(t.s.platform.beeps > 0);
        QCOMPARE(CellEditor(t.grid)->text(), QStringLiteral("1"));
        // Moving up commits the 1 typed on the last row, and the total rises by 1.00.
        Key(Qt::Key_Up);
        QCOMPARE(t.Total(), QStringLiteral("351.50"));

        // The zero row gets no number; the total follows the dashes.
        const std::string report = t.Report();
        QVERIFY2(report.find("Petty cash") != std::string::npos, report.c_str());
        // Amounts are right-aligned in 15 characters from column 25 with two decimals. The zero
        // row is left out and the rows are numbered 1 to 3.
        const std::string body = Line({{15, "1"}, {25, "         100.00"}}) + Line({{15, "2"}, {25, "         250.50"}}) +
                                 Line({{15, "3"}, {25, "           1.00"}}) + Line({{28, "------------"}}) +
                                 Line({{15, "TOTAL"}, {25, "         351.50"}}) + Line({{28, "============"}});
        QVERIFY2(report.find(body) != std::string::npos, report.c_str());
    }

    void impliedDecimalPoint() {
        Window t;
        QVERIFY(ShowAndActivate(t.w.get()));
        t.grid->FocusCell();
        Cell("12345");
        QCOMPARE(t.Total(), QStringLiteral("12,345.00"));
        Control<QCheckBox>(t.w.get(), "c3dimp")->click();
        // The implied decimal point divides each amount by 100 for the total and the report (12345
        // becomes 123.45). The grid keeps the 12345 as typed.
        QCOMPARE(t.Total(), QStringLiteral("123.45"));
        QCOMPARE(Shown(t.grid, 0, 1), QStringLiteral("12345"));
        const std::string report = t.Report();
        QVERIFY2(report.find(Line({{15, "1"}, {25, "         123.45"}})) != std::string::npos, report.c_str());
        QVERIFY2(report.find(Line({{15, "TOTAL"}, {25, "         123.45"}})) != std::string::npos, report.c_str());
        Control<QCheckBox>(t.w.get(), "c3dimp")->click();
        QCOMPARE(t.Total(), QStringLiteral("12,345.00"));
    }

    // The total is money, to the cent with its thousands grouped, and the same figure the
    // report's TOTAL line prints: every amount counts as a hundredth of what was typed
    // with the implied decimal point, so a typed 1384.82 adds 13.8482, shown as 13.85.
    void theTotalShowsAsMoney() {
        struct Case {
            const char* name;
            std::vector<const char*> typed;
            bool implied;
            const char* total;
            const char* reportTotal;
        };
        // In the "half a cent" case, 0.5 / 100 = 0.005, which rounds to 0.01. The report prints
        // totals without grouping, right-aligned in 15 characters.
        const Case cases[] = {
            {"implied, a point typed as well", {"1384.82"}, true, "13.85", "          13.85"},
            {"implied, cents", {"12345", "655"}, true, "130.00", "         130.00"},
            {"implied, half a cent rounds up", {"0.5"}, true, "0.01", "           0.01"},
            {"dollars grouped", {"1234567.891"}, false, "1,234,567.89", "     1234567.89"},
            {"a negative total", {"250", "-1750.4"}, false, "-1,500.40", "       -1500.40"},
        };
        for (const Case& c : cases) {
            Window t;
            QVERIFY(ShowAndActivate(t.w.get()));
            if (c.implied) Control<QCheckBox>(t.w.get(), "c3dimp")->click();
            t.grid->FocusCell();
            for (const char* amount : c.typed) Cell(amount);
            QVERIFY2(t.Total() == QString::fromLatin1(c.total),
                     qPrintable(QString::fromLatin1(c.name) + ": " + t.Total()));
            const std::string report = t.Report();
            QVERIFY2(report.find(Line({{15, "TOTAL"}, {25, c.reportTotal}})) != std::string::npos, c.name);
        }
    }

    void theFiveHundredAndFirstRowIsRefused() {
        Window t;
        QVERIFY(ShowAndActivate(t.w.get()));
        t.grid->FocusCell();
        // The grid starts with one row. Each Return on an empty row adds one, so the 499 presses
        // here reach 500 rows, rows 0 to 499.
        for (int row = 1; row < kColumnAdderMaxRows; ++row) QTest::keyClick(Focused(), Qt::Key_Return);
        Settle();
        QCOMPARE(t.grid->RowCount(), 500);
        QCOMPARE(t.grid->CurrentRow(), 499);
        QVERIFY(t.s.platform.messages.empty());
        Cell("7.25");
        // Committing on row 500 gives one warning and no row 501. The adder still holds 500
        // amounts.
        QCOMPARE(t.s.platform.messages.size(), std::size_t{1});
        QCOMPARE(t.s.platform.messages[0].kind, MessageKind::Warning);
        QCOMPARE(t.s.platform.messages[0].title, std::string("KALTOR Message"));
        QCOMPARE(t.s.platform.messages[0].text, std::string("Maximum of 500 Entries allowed"));
        QCOMPARE(t.grid->RowCount(), 500);
        QCOMPARE(t.adder.amounts.size(), std::size_t{500});
        QCOMPARE(t.grid->CurrentRow(), 499);
        // The amount typed on the last row counts.
        QCOMPARE(t.Total(), QStringLiteral("7.25"));
        QCOMPARE(Shown(t.grid, 499, 0), QStringLiteral("500"));
    }

    void clearAsksFirst() {
        Window t;
        QVERIFY(ShowAndActivate(t.w.get()));
        Control<QLineEdit>(t.w.get(), "txthead")->setText(QStringLiteral("Float"));
        t.grid->FocusCell();
        Cell("10");
        Cell("20");
        t.s.platform.answers = {MessageAnswer::No};
        Click(t.w.get(), "cmdclear");
        QCOMPARE(t.s.platform.messages.back().text, std::string("Are you sure that you want to Clear items"));
        QCOMPARE(t.s.platform.messages.back().buttons, MessageButtons::YesNo);
        // Answering No leaves the amounts and the total unchanged.
        QCOMPARE(t.Total(), QStringLiteral("30.00"));

        t.s.platform.answers = {MessageAnswer::Yes};
        Click(t.w.get(), "cmdclear");
        QCOMPARE(t.Total(), QStringLiteral("0.00"));
        // After Yes the total is 0.00 and the first amount is blank, but the grid keeps 3 rows.
        // The stored title is emptied while the title box keeps its text.
        QCOMPARE(t.grid->RowCount(), 3);
        QCOMPARE(Shown(t.grid, 0, 1), QString());
        QVERIFY(t.adder.title.empty());
        QCOMPARE(Control<QLineEdit>(t.w.get(), "txthead")->text(), QStringLiteral("Float"));
        QVERIFY(CellEditor(t.grid));
    }

    void exitAsksFirst_data() {
        // how selects the way of leaving: 0 is the Exit button, 1 is Escape sent to the grid, 2 is
        // the window's close().
        QTest::addColumn<int>("how");
        QTest::newRow("Exit") << 0;
        QTest::newRow("Esc in the grid") << 1;
        QTest::newRow("close box") << 2;
    }

    void exitAsksFirst() {
        QFETCH(int, how);
        Window t;
        QVERIFY(ShowAndActivate(t.w.get()));
        t.grid->FocusCell();
        Cell("42");
        const auto leave = [&] {
            if (how == 0) Click(t.w.get(), "cmdcancel");
            else if (how == 1) Key(Qt::Key_Escape);
            else t.w->close();
            Settle();
        };
        t.s.platform.answers = {MessageAnswer::No};
        leave();
        QVERIFY(t.w->isVisible());
        QCOMPARE(t.s.platform.messages.back().text, std::string("Are you sure that you want to Exit and Clear items"));
        QCOMPARE(t.Total(), QStringLiteral("42.00"));
        t.s.platform.answers = {MessageAnswer::Yes};
        // Escape is sent to the focused widget, so the grid is given focus again before the second
        // attempt.
        if (how == 1) t.grid->FocusCell();
        leave();
        QVERIFY(!t.w->isVisible());
        // After Yes the window hides and the first stored amount is back to 0.
        QCOMPARE(t.adder.amounts.front(), 0.0);
    }

    void reportButtonsGiveTheGridTheFocusAgain() {
        Window t;
        QVERIFY(ShowAndActivate(t.w.get()));
        t.grid->FocusCell();
        Cell("5");
        // Any modal that opens is closed at once and its object name recorded.
        ModalWatcher watcher(t.w.get(), [](QWidget* modal) { modal->close(); });
        Click(t.w.get(), "cmdtext");
        QCOMPARE(watcher.seen, QStringList{QStringLiteral("frmToFileSel")});
        // After the File dialog closes, results are valid and the grid is editing again with focus
        // inside it.
        QVERIFY(t.s.session.resultsValid);
        // The window's own focus, whether or not the platform has made it active again.
        QVERIFY(t.grid->IsEditing());
        QVERIFY(t.w->focusWidget() && t.grid->isAncestorOf(t.w->focusWidget()));
    }

    void importWithTheAccessCode() {
        QTemporaryDir dir;
        const QString settings = dir.filePath(QStringLiteral("QUOREL.INI"));
        const QString file = dir.filePath(QStringLiteral("amounts.csv"));
        {
            QFile csv(file);
            QVERIFY(csv.open(QIODevice::WriteOnly));
            csv.write("Date,Description,Amount\r\n01/07/2024,\"Stamps, post\",12.50\r\n02/07/2024,Milk,3.2\r\n");
        }
        Window t;
        t.s.session.settingsPath = QFile::encodeName(settings).toStdString();
        IniFile ini(t.s.session.settingsPath);
        // The access code setting is written before the window opens. The other import tests write
        // it the same way.
        QVERIFY(ini.WriteText(kImportCodeSection, kImportCodeKey,
                              ImportAccessCodeSetting("123ABCD", std::vector<unsigned char>(16, 3), 10)));
        QVERIFY(ShowAndActivate(t.w.get()));
        t.grid->FocusCell();
        Cell("100");

        {
            ImportHand hand(QStringLiteral("123ABCD"), file);
            // A double click on the total first gives an information message, then the password
            // box, then the path box.
            QTest::mouseDClick(Control<QLabel>(t.w.get(), "lbltotal"), Qt::LeftButton);
            Settle();
            QCOMPARE(hand.asked, (QStringList{"inpPassword|Password|Enter Password", "inpPath|Enter Path|Data File Path"}));
            QVERIFY(hand.passwordHidden);
        }
        QCOMPARE(t.s.platform.messages.front().kind, MessageKind::Information);
        QCOMPARE(t.s.platform.messages.front().text,
                 std::string("You have double clicked on the TOTAL box\nThis is a specific Quorel internal procedure\n"
                             "and is not available to other users"));
        // The information message is the only one recorded, so the import itself raised nothing.
        QCOMPARE(t.s.platform.messages.size(), std::size_t{1});
        // After the last row (the empty one Enter opened), as new rows.
        QCOMPARE(t.grid->RowCount(), 4);
        // Amounts come from the third column; the quoted comma in "Stamps, post" does not split
        // the line. The total is 100 + 12.5 + 3.2 = 115.70.
        QCOMPARE(Shown(t.grid, 2, 1), QStringLiteral("12.5"));
        QCOMPARE(Shown(t.grid, 3, 1), QStringLiteral("3.2"));
        QCOMPARE(t.Total(), QStringLiteral("115.70"));
    }

    void importWithABadLineAddsNothing() {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("amounts.txt"));
        {
            QFile text(file);
            QVERIFY(text.open(QIODevice::WriteOnly));
            text.write("12.50\n3.20\n\n1,000.00\n4\n");
        }
        Window t;
        t.s.session.settingsPath = QFile::encodeName(dir.filePath(QStringLiteral("QUOREL.INI"))).toStdString();
        IniFile(t.s.session.settingsPath)
            .WriteText(kImportCodeSection, kImportCodeKey,
                       ImportAccessCodeSetting("123ABCD", std::vector<unsigned char>(16, 3), 10));
        QVERIFY(ShowAndActivate(t.w.get()));
        t.grid->FocusCell();
        Cell("100");
        {
            ImportHand hand(QStringLiteral("123ABCD"), file);
            QTest::mouseDClick(Control<QLabel>(t.w.get(), "lbltotal"), Qt::LeftButton);
            Settle();
        }
        // The warning follows the information message and names the line number, counting the
        // empty line, along with its text.
        QCOMPARE(t.s.platform.messages.size(), std::size_t{2});
        QCOMPARE(t.s.platform.messages[1].kind, MessageKind::Warning);
        QCOMPARE(t.s.platform.messages[1].title, std::string("KALTOR Message"));
        QCOMPARE(t.s.platform.messages[1].text, std::string("Line 4 of the import file: \"1,000.00\" is not an amount"));
        QCOMPARE(t.grid->RowCount(), 2);
        // The two amounts before the bad line are not added either. The grid keeps row 1 and the
        // row Enter opened.
        QCOMPARE(t.adder.amounts, (std::vector<double>{100, 0}));
        QCOMPARE(t.Total(), QStringLiteral("100.00"));
    }

    void importWithoutTheCodeAsksNoPath_data() {
        QTest::addColumn<bool>("codeSet");
        QTest::addColumn<QString>("typed");
        // One row types a wrong code. The other sets no code, and then even an empty entry is
        // refused.
        QTest::newRow("a wrong code") << true << "123ABCE";
        QTest::newRow("no code set: none opens it") << false << "";
    }

    void importWithoutTheCodeAsksNoPath() {
        QFETCH(bool, codeSet);
        QFETCH(QString, typed);
        QTemporaryDir dir;
        Window t;
        t.s.session.settingsPath = QFile::encodeName(dir.filePath(QStringLiteral("QUOREL.INI"))).toStdString();
        if (codeSet) {
            IniFile(t.s.session.settingsPath)
                .WriteText(kImportCodeSection, kImportCodeKey,
                           ImportAccessCodeSetting("123ABCD", std::vector<unsigned char>(16, 3), 10));
        }
        QVERIFY(ShowAndActivate(t.w.get()));
        const int beeps = t.s.platform.beeps;
        {
            // The path would be read only if the code were accepted. The recorded questions show
            // the path box never opened.
            ImportHand hand(typed, QStringLiteral("/etc/hostname"));
            QTest::mouseDClick(Control<QLabel>(t.w.get(), "lbltotal"), Qt::LeftButton);
            Settle();
            QCOMPARE(hand.asked, QStringList{"inpPassword|Password|Enter Password"});
        }
        // A refused code gives one beep and no rows are added.
        QCOMPARE(t.s.platform.beeps, beeps + 1);
        QCOMPARE(t.grid->RowCount(), 1);
    }
};

KALTOR_TEST_MAIN(TestFrmcadd)
#include "test_frmcadd.moc"

// The variable repayment loan window and the data grid under it, driven from the keyboard.
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <memory>

#include "grid/frmvarloan.h"
#include "gridtestkit.h"
#include "loans/variableloan.h"
#include "testmain.h"

using namespace kaltor;

namespace {

// Builds a fresh session and loan window for each test; members start in declaration order, so the
// session exists before the window is made from its context, and grid and loan are read from them
// afterwards. loan is the case the window edits, so tests read rows from it and write rows into it
// directly.
struct Window {
    GridTestSession s;
    std::unique_ptr<frmvarloan> w = std::make_unique<frmvarloan>(s.context);
    DataGrid* grid = w->Grid();
    VariableLoanCase& loan = s.context.cases.Get<VariableLoanCase>();

    // vector::at, so a row past the loan's table throws instead of reading beyond it.
    VariableLoanRow& At(int row) { return loan.rows.at(static_cast<std::size_t>(row)); }
    // Formats a stored field by its key with the table rules and the session's date settings, so
    // checks see the value the loan holds rather than the grid's display.
    QString Text(int row, const char* key) {
        return ToQt(VariableLoanTableRules().CellText(At(row), key, s.session.dates));
    }
    QString Date(int row) { return Text(row, "date"); }
    QString Balance(int row) { return Text(row, "balance"); }
    QString Rate(int row) { return Text(row, "rate"); }
    // Turns a date text into the day number stored in a row, under the same date settings.
    long Day(const char* date) const { return DayNumber(date, s.session.dates); }

    // Rows straight into the loan, as if typed earlier.
    void Fill(int rows, double balance = 1000, double rate = 10) {
        // Rows get day numbers 36000, 36001 and on, one day apart, each with the same balance and
        // rate; the two-hundred-row test's figures rest on that spacing.
        for (int row = 0; row < rows; ++row) {
            At(row).date = 36000 + row;
            At(row).balance = balance;
            At(row).rate = rate;
        }
        // Refresh makes the grid show rows written into the loan behind its back.
        grid->Refresh();
    }

    void StartAt(int row, int column) {
        grid->SetCurrentCell(row, column);
        // Opens the editor on the chosen cell and lets pending events run before a test starts
        // typing.
        grid->FocusCell();
        Settle();
    }
};

// One key typed into a fresh cell of a column, and whether the window must refuse it.
struct RefusedKey {
    int column;
    char key;
    bool refused;
};

}  // namespace

class FrmVarLoanTest : public QObject {
    Q_OBJECT

private slots:

    void loadsAsDesigned() {
        Window t;
        QVERIFY(ShowAndActivate(t.w.get()));
        QCOMPARE(t.w->windowTitle(), QStringLiteral("Variable Repayment Loan"));
        QCOMPARE(t.w->objectName(), QStringLiteral("frmvarloan"));
        // The loan table holds 203 rows and the grid shows each one.
        QCOMPARE(t.loan.rows.size(), std::size_t(203));
        QCOMPARE(t.grid->RowCount(), 203);
        const QStringList captions{"Date", "Loan Balance", "Rate (%)", "Interest"};
        for (int c = 0; c < captions.size(); ++c) {
            QCOMPARE(t.grid->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), captions[c]);
        }
        QCOMPARE(Control<QGroupBox>(t.w.get(), "f3dgrid")->title(), QStringLiteral("Input Data"));
        QVERIFY(Control<QRadioButton>(t.w.get(), "o3dsimple")->isChecked());
        QCOMPARE(t.loan.description, std::string());
        QVERIFY(t.loan.method == InterestMethod::Simple);
        QCOMPARE(LabelText(t.w.get(), "lblprtname"), QStringLiteral("Office Laser"));
        QCOMPARE(LabelText(t.w.get(), "lblsht"),
                 QStringLiteral("Use ENTER KEY to move from field to field above to ensure values are accepted"));
        QMenu* reports = Control<QMenu>(t.w.get(), "mnuReports");
        QCOMPARE(reports->title(), QStringLiteral("&Reports"));
        QStringList items;
        for (QAction* a : reports->actions()) items << a->text();
        QCOMPARE(items, (QStringList{"&Display", "&Print", "&Text File", "&Mode"}));
        // Eleven access keys in all; removeDuplicates returns how many it dropped, so 0 means no
        // key repeats.
        QStringList keys = AccessKeys(t.w.get());
        QCOMPARE(keys.size(), 11);
        QCOMPARE(keys.removeDuplicates(), 0);
    }

    void typedDateIsNormalisedAndEnterMovesRight() {
        Window t;
        QVERIFY(ShowAndActivate(t.w.get()));
        t.StartAt(0, 0);
        // "010710" is stored as 01/07/2010; Enter in the date column moves right to the balance
        // with an editor already open.
        Cell("010710");
        QCOMPARE(t.Date(0), QStringLiteral("01/07/2010"));
        QCOMPARE(Shown(t.grid, 0, 0), QStringLiteral("01/07/2010"));
        QCOMPARE(t.grid->CurrentRow(), 0);
        QCOMPARE(t.grid->CurrentColumn(), 1);
        QVERIFY(CellEditor(t.grid));
        QVERIFY(t.s.platform.messages.empty());
    }

    // A table typed from the keyboard alone: date, balance, rate, then the next row.
    void keyboardEntryAndCalculate() {
        Window t;
        QVERIFY(ShowAndActivate(t.w.get()));
        t.StartAt(0, 0);
        Cell("010710");
        Cell("100000");
        Cell("8");
        // Enter in the rate column wraps to the date of the next row.
        QCOMPARE(t.grid->CurrentRow(), 1);
        QCOMPARE(t.grid->CurrentColumn(), 0);
        Cell("31/7/10");
        Cell("100000");
        Cell("8");
        QCOMPARE(t.Date(1), QStringLiteral("31/07/2010"));
        QCOMPARE(t.Balance(1), QStringLiteral("100000"));
        QCOMPARE(t.Rate(1), QStringLiteral("8"));
        Click(t.w.get(), "cmdcalc");
        QVERIFY(t.s.platform.messages.empty());
        // 100000 x 8 x 31 / 36500 = 679.45, counting 1 and 31 July both, as the first period
        // counts both ends; the interest shows on the period's closing row and row 0 stays blank.
        QCOMPARE(LabelText(t.w.get(), "lbltotalint"), QStringLiteral("679.45"));
        QCOMPARE(Shown(t.grid, 1, 3), QStringLiteral("679.45"));
        QCOMPARE(Shown(t.grid, 0, 3), QString());
        // After Calculate the grid waits on the date of the row after the last one in use.
        QCOMPARE(t.grid->CurrentRow(), 2);
        QCOMPARE(t.grid->CurrentColumn(), 0);
        QTRY_VERIFY(CellEditor(t.grid));
        QCOMPARE(t.w->RowCount(), 1);
    }

    void typingReplacesTheSelectedText() {
        Window t;
        QVERIFY(ShowAndActivate(t.w.get()));
        t.Fill(1);
        t.StartAt(0, 1);
        QVERIFY(CellEditor(t.grid));
        // The editor opens with the whole stored text "1000" selected, so the first typed key
        // replaces it instead of appending.
        QCOMPARE(CellEditor(t.grid)->selectedText(), QStringLiteral("1000"));
        Cell("250");
        QCOMPARE(t.Balance(0), QStringLiteral("250"));
    }

    // Clicking the current cell leaves the grid without an editor; typing then opens one
    // with the first key, and the select-all that follows the focus must not eat it.
    void editingStartedByAKeyKeepsEveryKey() {
        Window t;
        QVERIFY(ShowAndActivate(t.w.get()));
        t.Fill(1);
        t.StartAt(0, 3);
        // Signals are blocked while the current index moves to column 1, so the grid is not told
        // of the move and opens no editor.
        t.grid->selectionModel()->blockSignals(true);
        t.grid->selectionModel()->setCurrentIndex(t.grid->model()->index(0, 1), QItemSelectionModel::NoUpdate);
        t.grid->selectionModel()->blockSignals(false);
        t.grid->setFocus(Qt::MouseFocusReason);
        Settle();
        QVERIFY(!CellEditor(t.grid));
        // A balance of 375 shows that all three keys arrived, the first one included.
        Cell("375");
        QCOMPARE(t.Balance(0), QStringLiteral("375"));
    }

    void refusedKeysBeep() {
        // Date column 0 takes digits and '/'; balance column 1 takes '-' and '.' but not '/' or
        // letters; rate column 2 refuses '/'.
        const RefusedKey cases[] = {
            {0, 'a', true}, {0, '.', true}, {0, '-', true}, {0, '/', false}, {0, '7', false},
            {1, '/', true}, {1, 'x', true}, {1, '-', false}, {1, '.', false},
            {2, '/', true}, {2, '5', false},
        };
        for (const RefusedKey& c : cases) {
            // A new window for each key, so the beep count starts at zero and each editor starts
            // empty.
            Window t;
            QVERIFY(ShowAndActivate(t.w.get()));
            t.StartAt(0, c.column);
            const char text[] = {c.key, '\0'};
            Keys(text);
            QCOMPARE(t.s.platform.beeps, c.refused ? 1 : 0);
            QLineEdit* editor = CellEditor(t.grid);
            QVERIFY(editor);
            // A refused key beeps once and leaves the new editor empty; an accepted one is its
            // only text.
            QCOMPARE(editor->text(), c.refused ? QString() : QString::fromLatin1(text));
        }
        // The interest column is the window's: nothing typed there is filtered or stored.
        Window t;
        QVERIFY(ShowAndActivate(t.w.get()));
        t.StartAt(0, 3);
        Keys("x/");
        QCOMPARE(t.s.platform.beeps, 0);
        QVERIFY(!t.At(0).interest);
    }

    void invalidDateWarnsAndIsNotStored() {
        Window t;
        QVERIFY(ShowAndActivate(t.w.get()));
        t.StartAt(0, 0);
        // 31 February doesn't exist: one message with its title, one beep, nothing stored, and the
        // cursor still moves on to the balance column.
        Cell("31/02/2010");
        QCOMPARE(t.s.platform.messages.size(), std::size_t(1));
        QCOMPARE(t.s.platform.messages[0].text, std::string("Invalid Date"));
        QCOMPARE(t.s.platform.messages[0].title, std::string("KALTOR Message"));
        QCOMPARE(t.s.platform.beeps, 1);
        QVERIFY(!t.At(0).date);
        QCOMPARE(Shown(t.grid, 0, 0), QString());
        QCOMPARE(t.grid->CurrentColumn(), 1);
    }

    void repeatBalanceAndRepeatInterestCopyTheRowAbove() {
        Window t;
        QVERIFY(ShowAndActivate(t.w.get()));
        t.Fill(1, 5000, 7.25);
        // With both Repeat boxes ticked, the balance and rate typed in row 1 (99 and 1) are
        // replaced by row 0's 5000 and 7.25.
        Control<QCheckBox>(t.w.get(), "c3drb")->setChecked(true);
        Control<QCheckBox>(t.w.get(), "c3dri")->setChecked(true);
        Settle();
        QVERIFY2(CellEditor(t.grid), "ticking a Repeat box returns the focus to the grid");
        t.StartAt(1, 0);
        Cell("020710");
        Cell("99");
        Cell("1");
        QCOMPARE(t.Balance(1), QStringLiteral("5000"));
        QCOMPARE(t.Rate(1), QStringLiteral("7.25"));
        // Row 0 has no row above: what is typed stays.
        t.StartAt(0, 1);
        Cell("42");
        QCOMPARE(t.Balance(0), QStringLiteral("42"));
    }

    void leavingATypedCellStoresIt() {
        Window t;
        QVERIFY(ShowAndActivate(t.w.get()));
        // Ctrl+Tab moves to the next cell.
        t.StartAt(0, 1);
        Keys("750");
        // Ctrl+Tab commits the edit and stays in the grid, one column right.
        Key(Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(t.Balance(0), QStringLiteral("750"));
        QCOMPARE(t.grid->CurrentColumn(), 2);
        // Tab leaves the grid, and takes the cell too.
        t.StartAt(1, 1);
        Keys("800");
        Key(Qt::Key_Tab);
        QVERIFY(!CellEditor(t.grid));
        QCOMPARE(t.Balance(1), QStringLiteral("800"));
        // An invalid date is refused without a message when the cell is left.
        t.StartAt(0, 0);
        Keys("99/99/99");
        // Unlike Enter, which warns and beeps in invalidDateWarnsAndIsNotStored, leaving the cell
        // gives no message.
        Key(Qt::Key_Tab, Qt::ControlModifier);
        QVERIFY(!t.At(0).date);
        QVERIFY(t.s.platform.messages.empty());
        // Walking through cells without typing stores nothing.
        t.StartAt(3, 1);
        Key(Qt::Key_Tab, Qt::ControlModifier);
        Key(Qt::Key_Tab, Qt::ControlModifier);
        // Nothing was ever filled in, so both fields of row 3 stay unset after the cursor passes
        // through them.
        QVERIFY(!t.At(3).balance);
        QVERIFY(!t.At(3).rate);
    }

    void escapeInTheGridClosesTheWindow() {
        Window t;
        QVERIFY(ShowAndActivate(t.w.get()));
        t.StartAt(0, 1);
        Keys("12");
        // Escape closes the window as Rejected even while the typed "12" sits in an open editor.
        Key(Qt::Key_Escape);
        QVERIFY(!t.w->isVisible());
        QCOMPARE(t.w->result(), int(QDialog::Rejected));
    }

    void descriptionEnterMovesIntoTheGrid() {
        Window t;
        QVERIFY(ShowAndActivate(t.w.get()));
        auto* description = Control<QLineEdit>(t.w.get(), "txtdescr");
        description->setFocus();
        Settle();
        Keys("Smith");
        // Enter in the description stores it in the loan and sends the focus into the grid at the
        // first cell.
        Enter();
        QCOMPARE(t.loan.description, std::string("Smith"));
        // QTRY_VERIFY keeps processing events until the editor appears, since it may open only
        // after control returns to the event loop.
        QTRY_VERIFY(CellEditor(t.grid));
        QCOMPARE(t.grid->CurrentRow(), 0);
        QCOMPARE(t.grid->CurrentColumn(), 0);
    }

    void emptyFirstRowWarnsOnce() {
        Window t;
        QVERIFY(ShowAndActivate(t.w.get()));
        // Only row 1 has a date, so the table's first row is empty.
        t.At(1).date = t.Day("01/07/2010");
        Click(t.w.get(), "cmdcalc");
        QCOMPARE(t.s.platform.messages.size(), std::size_t(1));
        QCOMPARE(t.s.platform.messages[0].text, std::string("Invalid Data - First Line Empty"));
        // The refused calculation leaves the total at "0".
        QCOMPARE(LabelText(t.w.get(), "lbltotalint"), QStringLiteral("0"));
    }

    void methodChangeRecalculatesAShownTotal() {
        Window t;
        QVERIFY(ShowAndActivate(t.w.get()));
        t.Fill(3, 100000, 8);
        t.At(1).date = t.Day("31/07/2010");
        t.At(0).date = t.Day("01/07/2010");
        t.At(2).date = t.Day("31/08/2010");
        // Switching method before any Calculate only records it; the total stays "0".
        Click(t.w.get(), "o3dcompound");
        // No total yet: nothing to work out again.
        QCOMPARE(LabelText(t.w.get(), "lbltotalint"), QStringLiteral("0"));
        QVERIFY(t.loan.method == InterestMethod::Compound);
        Click(t.w.get(), "cmdcalc");
        QCOMPARE(LabelText(t.w.get(), "lbltotalint"), QStringLiteral("1363.52"));
        Click(t.w.get(), "o3dsimple");
        // Two 31-day periods, 1 to 31 July counted at both ends and 31 July to 31 August at one,
        // each 100000 x 8 x 31 / 36500 = 679.45; the sum 1358.90 shows as "1358.9", without its
        // trailing zero.
        QCOMPARE(LabelText(t.w.get(), "lbltotalint"), QStringLiteral("1358.9"));
        QVERIFY(t.loan.method == InterestMethod::Simple);
    }

    void clearEmptiesTheTable() {
        Window t;
        QVERIFY(ShowAndActivate(t.w.get()));
        // Five filled rows give a nonzero total before Clear, so the check that Clear resets it to
        // "0" means something.
        t.Fill(5);
        Click(t.w.get(), "cmdcalc");
        QVERIFY(LabelText(t.w.get(), "lbltotalint") != QStringLiteral("0"));
        Click(t.w.get(), "cmdClear");
        // Each of the five rows must equal a default VariableLoanRow, not just lose its date.
        for (int row = 0; row < 5; ++row) QVERIFY(t.At(row) == VariableLoanRow{});
        QCOMPARE(LabelText(t.w.get(), "lbltotalint"), QStringLiteral("0"));
        QCOMPARE(t.grid->CurrentRow(), 0);
        QCOMPARE(t.grid->CurrentColumn(), 0);
        // With the total gone, changing the method has nothing to work out again.
        Click(t.w.get(), "o3dcompound");
        QVERIFY(t.s.platform.messages.empty());
    }

    void insertAndDeleteRowsAtTheEndsOfTheTable() {
        Window t;
        QVERIFY(ShowAndActivate(t.w.get()));
        t.Fill(3);
        const QString first = t.Date(0), second = t.Date(1), third = t.Date(2);
        t.StartAt(0, 0);
        // Inserting at row 0 pushes each row down one: row 0 becomes blank, the old first date
        // moves to row 1 and the third to row 3.
        Click(t.w.get(), "cmdinsrow");
        QCOMPARE(t.Date(0), QString());
        QCOMPARE(t.Date(1), first);
        QCOMPARE(t.Date(3), third);
        QVERIFY2(CellEditor(t.grid), "the focus returns to the grid");
        t.StartAt(3, 0);  // the last row in use
        // Deleting the last row in use, row 3 after the insert, blanks it and leaves the second
        // date in row 2.
        Click(t.w.get(), "cmddelRow");
        QCOMPARE(t.Date(3), QString());
        QCOMPARE(t.Date(2), second);
        t.StartAt(5, 0);  // beyond the last row in use: nothing happens
        Click(t.w.get(), "cmdinsrow");
        Click(t.w.get(), "cmddelRow");
        QCOMPARE(t.Date(1), first);
        QCOMPARE(t.Date(2), second);
        QCOMPARE(t.Date(3), QString());
        t.StartAt(0, 0);
        // Deleting row 0, the blank one inserted earlier, pulls the rest up so the first date is
        // back in row 0.
        Click(t.w.get(), "cmddelRow");
        QCOMPARE(t.Date(0), first);
        QCOMPARE(t.Date(1), second);
    }

    // A full table: every row worked out, no row taken beyond the limit, none lost.
    void twoHundredRowsKeepWorking() {
        Window t;
        QVERIFY(ShowAndActivate(t.w.get()));
        // 201 rows one day apart at balance 36500 and rate 10: interest is 36500 x 10 x days /
        // 36500, so 10 a day.
        t.Fill(201, 36500, 10);
        Click(t.w.get(), "cmdcalc");
        QVERIFY(t.s.platform.messages.empty());
        // 36500 x 10 x 2 / 36500 = 20 for the first period, 10 a day after it.
        QCOMPARE(Shown(t.grid, 1, 3), QStringLiteral("20"));
        QCOMPARE(Shown(t.grid, 200, 3), QStringLiteral("10"));
        // 20 for row 1's two-day first period plus 10 for each of rows 2 to 200: 20 + 199 x 10 =
        // 2010.
        QCOMPARE(LabelText(t.w.get(), "lbltotalint"), QStringLiteral("2010"));
        // Row 200 is both the last row in use and the row the cursor is left in.
        QCOMPARE(t.grid->CurrentRow(), 200);
        const QString last = t.Date(200);
        t.StartAt(100, 0);
        Click(t.w.get(), "cmdinsrow");
        QCOMPARE(t.Date(200), last);
        QVERIFY(!t.At(201).date);
        // Enter in the last row's rate stays in the last row.
        t.StartAt(200, 2);
        // Enter on the rate of row 200 goes back to that row's date column instead of moving to
        // row 201.
        Cell("10");
        QCOMPARE(t.grid->CurrentRow(), 200);
        QCOMPARE(t.grid->CurrentColumn(), 0);
        t.StartAt(200, 0);
        Click(t.w.get(), "cmddelRow");
        QVERIFY(!t.At(200).date);
        const QString lastLeft = t.Date(199);
        t.StartAt(150, 0);
        // After a delete frees row 200, an insert at row 150 blanks that row and the former last
        // date comes to rest in row 200.
        Click(t.w.get(), "cmdinsrow");
        QVERIFY(!t.At(150).date);
        QCOMPARE(t.Date(200), lastLeft);
    }

    void reportMenuShowsTheCurrentTable() {
        Window t;
        QVERIFY(ShowAndActivate(t.w.get()));
        t.Fill(2, 100000, 8);
        Control<QLineEdit>(t.w.get(), "txtdescr")->setText(QStringLiteral("Smith"));
        Click(t.w.get(), "o3dcompound");
        // ModalWatcher closes each modal dialog as it opens and records its object name, so
        // triggering the menu does not block the test.
        ModalWatcher watcher(t.w.get(), [](QWidget* modal) { modal->close(); });
        Control<QAction>(t.w.get(), "mnuDisplay")->trigger();
        QCOMPARE(watcher.seen, QStringList{QStringLiteral("frmDisplay")});
        // Display sets report mode 2 in the session's report settings.
        QCOMPARE(t.s.session.report.reportMode, 2);
        QCOMPARE(t.loan.description, std::string("Smith"));
        QVERIFY(t.loan.method == InterestMethod::Compound);
        // The report ran the calculation with the description and compound method set before,
        // leaving an interest value in row 1.
        QVERIFY2(t.At(1).interest.has_value(), "the report's calculation ran");
    }
};

KALTOR_TEST_MAIN(FrmVarLoanTest)
#include "test_frmvarloan.moc"

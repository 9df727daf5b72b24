// The split-balance variable loan window and its repayment apportioning window.
#include <QAction>
#include <QGroupBox>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "grid/frmvarloan1.h"
#include "grid/frmvarrepay.h"
#include "gridtestkit.h"
#include "loans/splitloan.h"
#include "testmain.h"

using namespace kaltor;

namespace {

// Test fixture for the split-balance loan window. Members are initialised in declaration order, so
// the session exists before the window is built on its context, and the window exists before its
// grid is fetched. `loan` refers to the case held in the session, so edits made through it are
// what the window sees.
struct Window {
    GridTestSession s;
    std::unique_ptr<frmvarloan1> w = std::make_unique<frmvarloan1>(s.context);
    DataGrid* grid = w->Grid();
    SplitLoanCase& loan = s.context.cases.Get<SplitLoanCase>();

    // Reads a stored row through the table rules rather than through the grid, so the test checks
    // the data and not the display. `at()` throws for a row outside the case.
    QString Cell(int row, const char* key) const {
        return ToQt(SplitLoanTableRules().CellText(loan.rows.at(static_cast<std::size_t>(row)), key, s.session.dates));
    }

    // Writes straight into the case and skips keyboard entry. Refresh is needed so the grid shows
    // the new values before the next step reads or calculates.
    void Row(int row, const char* date, double a, double b, double rate) {
        VariableLoanRow& r = loan.rows.at(static_cast<std::size_t>(row));
        r.date = DayNumber(date, s.session.dates);
        r.balance = a;
        r.balanceB = b;
        r.rate = rate;
        grid->Refresh();
    }

    // Puts the cursor on a cell and gives it focus. Settle then lets pending events run, so the
    // keys that follow reach that cell.
    void StartAt(int row, int column) {
        grid->SetCurrentCell(row, column);
        grid->FocusCell();
        Settle();
    }
};

// Types into a box of the apportion window as a user would.
void TypeInto(QWidget* window, const char* box, const char* text) {
    // The box gets focus and settles before its text is selected. That way the typed text replaces
    // what the box held, such as its default "0", instead of being appended to it.
    auto* edit = Control<QLineEdit>(window, box);
    edit->setFocus();
    Settle();
    edit->selectAll();
    Keys(text);
}

}  // namespace

class FrmVarLoan1Test : public QObject {
    Q_OBJECT

private slots:

    // The grid has seven columns and 203 rows, and every heading caption is checked in order.
    void loadsAsDesigned() {
        Window t;
        QVERIFY(ShowAndActivate(t.w.get()));
        QCOMPARE(t.w->windowTitle(), QStringLiteral("Variable Repayment Loan (Split Balance)"));
        QCOMPARE(t.grid->ColumnCount(), 7);
        QCOMPARE(t.grid->RowCount(), 203);
        const QStringList captions{"Date",      "Loan Balance A", "Loan Balance B", "Rate (%)",
                                   "Interest A", "Interest B",     "Total Loan"};
        for (int c = 0; c < captions.size(); ++c) {
            QCOMPARE(t.grid->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), captions[c]);
        }
        // The interest totals, each under its heading.
        QCOMPARE(Control<QGroupBox>(t.w.get(), "f3dtotal")->title(), QStringLiteral("Interest"));
        // Each interest heading must sit above its total and be centred on the same x position.
        for (const auto& [heading, total] :
             {std::pair{"lblheada", "lbltotalinta"}, std::pair{"lblheadb", "lbltotalintb"},
              std::pair{"lblheadtotal", "lbltotalint"}}) {
            QWidget* above = Control<QLabel>(t.w.get(), heading);
            QWidget* figure = Control<QLabel>(t.w.get(), total);
            QCOMPARE(above->geometry().center().x(), figure->geometry().center().x());
            QVERIFY(above->geometry().bottom() < figure->geometry().top());
        }
        // "A" belongs to Calculate.
        QCOMPARE(Control<QPushButton>(t.w.get(), "cmdapport")->text(), QStringLiteral("A&pportion Repayment"));
        // `removeDuplicates` returns how many entries it removed. A result of 0 means all twelve
        // access keys differ.
        QStringList keys = AccessKeys(t.w.get());
        QCOMPARE(keys.size(), 12);
        QCOMPARE(keys.removeDuplicates(), 0);
    }

    // Enter walks date, balance A, balance B and rate, each into its own table column.
    void keyboardEntryFillsTheSevenColumnTable() {
        Window t;
        QVERIFY(ShowAndActivate(t.w.get()));
        t.StartAt(0, 0);
        // The short date "010710" is stored and shown as "01/07/2010". Each Enter moves one column
        // to the right, and the Enter after the rate wraps to column 0 of the next row.
        for (const char* text : {"010710", "60000", "40000", "8"}) {
            Keys(text);
            Enter();
        }
        QCOMPARE(t.grid->CurrentRow(), 1);
        QCOMPARE(t.grid->CurrentColumn(), 0);
        QCOMPARE(t.Cell(0, "date"), QStringLiteral("01/07/2010"));
        QCOMPARE(t.Cell(0, "balance"), QStringLiteral("60000"));
        QCOMPARE(t.Cell(0, "balanceB"), QStringLiteral("40000"));
        QCOMPARE(t.Cell(0, "rate"), QStringLiteral("8"));
        // `Shown` reads what the grid displays, while `Cell` reads the stored row. Both must
        // agree.
        QCOMPARE(Shown(t.grid, 0, 2), QStringLiteral("40000"));
        QCOMPARE(Shown(t.grid, 0, 3), QStringLiteral("8"));
        // Letters are refused in both balances; the calculated columns take no typing.
        t.StartAt(1, 2);
        // Typing a letter into balance B beeps once.
        Keys("x");
        QCOMPARE(t.s.platform.beeps, 1);
        t.StartAt(1, 5);
        // In calculated column 5 the beep count stays at 1 and no editor opens. The key is dropped
        // there without a beep.
        Keys("x");
        QCOMPARE(t.s.platform.beeps, 1);
        QVERIFY(!CellEditor(t.grid));
    }

    void calculateShowsThreeTotals() {
        Window t;
        QVERIFY(ShowAndActivate(t.w.get()));
        // Three rows are set up, and the third one, with zero balances and rate, closes the
        // period.
        t.Row(0, "01/07/2010", 60000, 40000, 8);
        t.Row(1, "31/07/2010", 59400, 39600, 8);
        t.Row(2, "31/08/2010", 0, 0, 0);
        Click(t.w.get(), "cmdcalc");
        QVERIFY(t.s.platform.messages.empty());
        QCOMPARE(LabelText(t.w.get(), "lbltotalinta"), QStringLiteral("811.26"));
        QCOMPARE(LabelText(t.w.get(), "lbltotalintb"), QStringLiteral("540.84"));
        // The grand total is the sum of the two column totals: 811.26 + 540.84 = 1352.1.
        QCOMPARE(LabelText(t.w.get(), "lbltotalint"), QStringLiteral("1352.1"));
        QCOMPARE(Shown(t.grid, 1, 4), QStringLiteral("407.67"));
        QCOMPARE(Shown(t.grid, 1, 5), QStringLiteral("271.78"));
        // The Total Loan column adds the two balances: 60000 + 40000 = 100000, and 59400 + 39600 =
        // 99000.
        QCOMPARE(Shown(t.grid, 0, 6), QStringLiteral("100000"));
        QCOMPARE(Shown(t.grid, 1, 6), QStringLiteral("99000"));
        // Clear resets each of the three total labels to "0".
        Click(t.w.get(), "cmdClear");
        for (const char* label : {"lbltotalinta", "lbltotalintb", "lbltotalint"}) {
            QCOMPARE(LabelText(t.w.get(), label), QStringLiteral("0"));
        }
    }

    void apportionOnTheFirstRowDoesNothing() {
        Window t;
        QVERIFY(ShowAndActivate(t.w.get()));
        t.Row(0, "01/07/2010", 60000, 40000, 8);
        t.StartAt(0, 1);
        // Any dialog that appears is closed at once, so a wrong outcome fails the test instead of
        // blocking it.
        ModalWatcher watcher(t.w.get(), [](QWidget* modal) { modal->close(); });
        Click(t.w.get(), "cmdapport");
        // The wait gives a dialog time to appear before the test checks that none did.
        QTest::qWait(100);
        QVERIFY(watcher.seen.isEmpty());
        // Row 1 keeps an empty date, so nothing was written.
        QCOMPARE(t.Cell(1, "date"), QString());
    }

    // From the grid's row 1: the window opens on row 0's balances and writes row 1.
    void apportionWritesTheNextRow() {
        Window t;
        QVERIFY(ShowAndActivate(t.w.get()));
        t.Row(0, "01/07/2010", 60000, 40000, 8);
        t.StartAt(1, 0);
        QString opening;
        // This lambda runs while the apportion dialog is open. It captures `opening` by reference
        // and collects the opening balances, then the figures that result from apportioning.
        ModalWatcher watcher(t.w.get(), [&](QWidget* modal) {
            opening = LabelText(modal, "lblloanabal") + " " + LabelText(modal, "lblloanbbal");
            TypeInto(modal, "txtdate", "310710");
            TypeInto(modal, "txtamt", "1000");
            TypeInto(modal, "txtint", "7.5");
            Enter();  // on to Apportion
            Enter();  // presses it
            opening += " | " + LabelText(modal, "lblaapc") + " " + LabelText(modal, "lblbapc") + " " +
                       LabelText(modal, "lblaclose") + " " + LabelText(modal, "lblbclose");
            // Cancel comes after Apportion has already been pressed. The checks below show that
            // row 1 stays written anyway.
            Click(modal, "cmdCancel");
        });
        Click(t.w.get(), "cmdapport");
        QCOMPARE(watcher.seen, QStringList{QStringLiteral("frmvarrepay")});
        // The repayment of 1000 is split in the ratio of the opening balances, 60000:40000. That
        // gives 600 and 400, which leaves 59400 and 39600.
        QCOMPARE(opening, QStringLiteral("60000 40000 | 600 400 59400 39600"));
        QCOMPARE(t.Cell(1, "date"), QStringLiteral("31/07/2010"));
        QCOMPARE(t.Cell(1, "balance"), QStringLiteral("59400"));
        QCOMPARE(t.Cell(1, "balanceB"), QStringLiteral("39600"));
        QCOMPARE(t.Cell(1, "rate"), QStringLiteral("7.5"));
        QCOMPARE(Shown(t.grid, 1, 1), QStringLiteral("59400"));
        QVERIFY(t.s.platform.messages.empty());
    }

    void apportionWithZeroBalancesExplainsAndWritesNothing() {
        // The dialog is built directly on a fresh case and row 1, without the loan window, so the
        // opening balances it takes from row 0 are zero.
        GridTestSession s;
        SplitLoanCase loan;
        loan.rows[1].date = DayNumber("15/07/2010", s.session.dates);
        frmvarrepay w(s.context, loan, 1);
        QVERIFY(ShowAndActivate(&w));
        TypeInto(&w, "txtamt", "1000");
        Click(&w, "cmdapp");
        QCOMPARE(s.platform.messages.size(), std::size_t(1));
        QCOMPARE(s.platform.messages[0].text, std::string("Both opening balances are zero - nothing to apportion"));
        QCOMPARE(s.platform.messages[0].title, std::string("KALTOR Message"));
        QCOMPARE(LabelText(&w, "lblaapc"), QStringLiteral("0"));
        // Neither the date nor the balance of row 1 changes after the refusal.
        QCOMPARE(loan.rows[1].date, DayNumber("15/07/2010", s.session.dates));
        QVERIFY(!loan.rows[1].balance);
    }

    void apportionWindowLoadsAndKeepsARateOutOfRange() {
        GridTestSession s;
        SplitLoanCase loan;
        // The dialog is opened for row 3, so it reads its opening balances from row 2.
        loan.rows[2].balance = 10000;
        loan.rows[2].balanceB = 20000;
        frmvarrepay w(s.context, loan, 3);
        QVERIFY(ShowAndActivate(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("Variable Loan Repayment Apportion"));
        QStringList keys = AccessKeys(&w);
        QCOMPARE(keys.size(), 5);
        QCOMPARE(keys.removeDuplicates(), 0);
        QCOMPARE(Control<QLineEdit>(&w, "txtamt")->text(), QStringLiteral("0"));
        QCOMPARE(Control<QLineEdit>(&w, "txtint")->text(), QStringLiteral("0"));
        QCOMPARE(Control<QLineEdit>(&w, "txtdate")->text(), QString());
        QCOMPARE(LabelText(&w, "lblloanabal"), QStringLiteral("10000"));
        QCOMPARE(LabelText(&w, "lblbapc"), QStringLiteral("0"));
        QCOMPARE(LabelText(&w, "lblaclose"), QString());
        // A rate of 150 keeps the focus in its box and shows no message. A rate of 6 sends the
        // focus on to the Apportion button.
        TypeInto(&w, "txtint", "150");
        Enter();
        QTRY_COMPARE(QApplication::focusWidget(), Control<QWidget>(&w, "txtint"));
        QVERIFY(s.platform.messages.empty());
        TypeInto(&w, "txtint", "6");
        Enter();
        QTRY_COMPARE(QApplication::focusWidget(), Control<QWidget>(&w, "cmdapp"));
        // A date that is not one is refused, the focus back in its box and the row untouched.
        TypeInto(&w, "txtamt", "100");
        TypeInto(&w, "txtdate", "99/99");
        Click(&w, "cmdapp");
        QCOMPARE(s.platform.messages.size(), std::size_t(1));
        QCOMPARE(s.platform.messages[0].text, std::string("Invalid Date"));
        QTRY_COMPARE(QApplication::focusWidget(), Control<QWidget>(&w, "txtdate"));
        // Row 3 still equals a default-constructed row.
        QVERIFY(loan.rows[3] == VariableLoanRow{});
        // A's share is rounded to the cent.
        TypeInto(&w, "txtdate", "010810");
        Click(&w, "cmdapp");
        // Splitting 100 in the ratio 10000:20000 gives 33.33 and 66.67. Both shares together still
        // make 100.
        QCOMPARE(LabelText(&w, "lblaapc"), QStringLiteral("33.33"));
        QCOMPARE(LabelText(&w, "lblbapc"), QStringLiteral("66.67"));
        QCOMPARE(loan.rows[3].date, DayNumber("01/08/2010", s.session.dates));
        QCOMPARE(loan.rows[3].rate, 6.0);
        // Escape closes the dialog.
        Key(Qt::Key_Escape);
        QVERIFY(!w.isVisible());
    }

    void reportIsModeFifteen() {
        Window t;
        QVERIFY(ShowAndActivate(t.w.get()));
        t.Row(0, "01/07/2010", 60000, 40000, 8);
        t.Row(1, "31/07/2010", 0, 0, 0);
        // Asking for a file report fills the interest column. Row 1 then shows the same 407.67
        // that Calculate gives for the same two periods.
        const std::optional<PreparedReport> report = t.w->PrepareReport(ReportTarget::File);
        QVERIFY(report && report->Available());
        QCOMPARE(report->mode, 15);
        QCOMPARE(t.Cell(1, "interest"), QStringLiteral("407.67"));
    }
};

KALTOR_TEST_MAIN(FrmVarLoan1Test)
#include "test_frmvarloan1.moc"

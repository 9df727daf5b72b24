// Tab in the grids of every window: Tab and Shift+Tab leave a grid for the controls
// before and after it in the window's tab order and come back into it, so that no grid
// traps the keyboard; Ctrl+Tab and Ctrl+Shift+Tab move from cell to cell.
#include <QTableView>

#include "../help/helptestkit.h"
#include "gridtestkit.h"
#include "testmain.h"

using namespace kaltor;
using namespace kaltor::helptest;

namespace {

// True when the widget is the table itself or any widget inside it, such as a cell's editor; a
// null widget, meaning focus is nowhere, counts as outside.
bool Inside(QTableView* table, QWidget* widget) { return widget && (widget == table || table->isAncestorOf(widget)); }

// Gives the label used in failure messages: the object name when set, the class name otherwise,
// and "(nothing)" when there is no widget.
QString Named(QWidget* widget) {
    if (!widget) return QStringLiteral("(nothing)");
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                          : widget->objectName();
}

// Starts editing in the table's first cell, as a click there would.
void EnterTable(QTableView* table) {
    // A DataGrid is entered through its own cell calls; any other table gets the view's current
    // index and focus with the mouse reason.
    if (auto* grid = qobject_cast<DataGrid*>(table)) {
        grid->SetCurrentCell(0, 0);
        grid->FocusCell();
    } else {
        table->setCurrentIndex(table->model()->index(0, 0));
        table->setFocus(Qt::MouseFocusReason);
    }
    Settle();
}

}  // namespace

class GridTabTest : public QObject {
    Q_OBJECT

private slots:
    // For each window, with one fresh session each, every table holding a first cell and at least
    // two columns is entered and then left and re-entered in both directions; windows without such
    // a table are skipped and not counted.
    void tabLeavesEveryGridAndCtrlTabWalksItsCells() {
        QStringList checked;
        for (const WindowCase& c : AllWindows()) {
            HelpSession s("1");
            std::unique_ptr<QDialog> window = c.open(s);
            // A factory may give no window, as frmDisplay's does when its Load fails; such a
            // window is skipped.
            if (!window) continue;
            QList<QTableView*> tables;
            for (QTableView* table : window->findChildren<QTableView*>())
                if (table->model() && table->model()->rowCount() > 0 && table->model()->columnCount() > 1)
                    tables << table;
            if (tables.isEmpty()) continue;
            // Watches for modal windows from here on and rejects each one it sees, so a stray
            // dialog fails the test instead of blocking it.
            UnexpectedModals modals(window.get());
            QVERIFY2(ShowAndActivate(window.get()), c.name);
            for (QTableView* table : tables) {
                const QByteArray where = QByteArray(c.name) + " " + Named(table).toLatin1();
                EnterTable(table);
                QVERIFY2(Inside(table, QApplication::focusWidget()), where.constData());

                // The four steps depend on their order: each key starts from where the step before
                // left the focus, so the second Shift+Tab starts inside the table and must leave
                // it on the other side.
                Key(Qt::Key_Tab);
                QWidget* after = QApplication::focusWidget();
                QVERIFY2(!Inside(table, after), (where + ": Tab stayed in the grid").constData());
                Key(Qt::Key_Backtab, Qt::ShiftModifier);
                QVERIFY2(Inside(table, QApplication::focusWidget()),
                         (where + ": Shift+Tab from " + Named(after).toLatin1() + " did not come back").constData());
                Key(Qt::Key_Backtab, Qt::ShiftModifier);
                QWidget* before = QApplication::focusWidget();
                QVERIFY2(!Inside(table, before), (where + ": Shift+Tab stayed in the grid").constData());
                Key(Qt::Key_Tab);
                QVERIFY2(Inside(table, QApplication::focusWidget()),
                         (where + ": Tab from " + Named(before).toLatin1() + " did not come back").constData());

                // Taken after the round trip, so Ctrl+Shift+Tab must come back to exactly the cell
                // where Ctrl+Tab started.
                const QModelIndex start = table->currentIndex();
                Key(Qt::Key_Tab, Qt::ControlModifier);
                QVERIFY2(Inside(table, QApplication::focusWidget()), (where + ": Ctrl+Tab left the grid").constData());
                QVERIFY2(table->currentIndex() != start, (where + ": Ctrl+Tab did not move").constData());
                Key(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
                QVERIFY2(Inside(table, QApplication::focusWidget()),
                         (where + ": Ctrl+Shift+Tab left the grid").constData());
                QVERIFY2(table->currentIndex() == start, (where + ": Ctrl+Shift+Tab did not go back").constData());
            }
            // Checked once per window, after all its tables, so a modal opened by any of them
            // fails the test here.
            QVERIFY2(modals.seen.isEmpty(), qPrintable(modals.seen.join(QLatin1Char(' '))));
            checked << QString::fromLatin1(c.name);
            window->reject();
        }
        // Guards against a list of windows that lost its grids: the test would pass on none.
        QVERIFY2(checked.contains(QStringLiteral("frmdiv7")), qPrintable(checked.join(QLatin1Char(' '))));
    }
};

KALTOR_TEST_MAIN(GridTabTest)
#include "test_gridtab.moc"

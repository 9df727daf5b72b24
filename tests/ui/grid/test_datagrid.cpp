// The data grid on its own, over a small table of texts, as the table windows use it.
#include <QDialog>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>
#include <vector>

#include "gridtestkit.h"
#include "testmain.h"

using namespace kaltor;

namespace {

// A window with a grid over rows of three texts; column 2 is worked out.
// The dialog is declared last: closing it still commits an open edit into the rows.
struct GridWindow {
    std::vector<QStringList> rows{{"a", "1", "x"}, {"b", "2", "y"}, {"c", "3", "z"}};
    std::vector<std::pair<int, QString>> keys;  // column, text of every key offered
    QStringList commits;
    QDialog dialog;
    DataGrid* grid = new DataGrid(&dialog);

    GridWindow() {
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(grid);
        grid->SetColumns({"Name", "Amount", "Worked out"});
        grid->SetCalculatedColumns({2});
        grid->SetRowCount(static_cast<int>(rows.size()));
        grid->SetCellSupplier([this](int row, int column) { return rows[static_cast<std::size_t>(row)][column]; });
        grid->SetKeyHandler([this](QKeyEvent* key, int column) {
            keys.emplace_back(column, key->text());
            return key->text() == QStringLiteral("!");  // the window swallows "!"
        });
        grid->SetCommitHandler([this](int row, int column, const QString& text, DataGrid::CommitReason reason) {
            commits << QStringLiteral("%1,%2=%3%4").arg(row).arg(column).arg(text).arg(
                           reason == DataGrid::CommitReason::Enter ? " enter" : " leave");
            if (text.startsWith(QStringLiteral("no"))) return false;
            rows[static_cast<std::size_t>(row)][column] = text;
            return true;
        });
        grid->SetEnterHandler([this](int, int) { grid->MoveToNextRow(); });
    }
};

}  // namespace

class DataGridTest : public QObject {
    Q_OBJECT

private slots:
    void keyFilterRefusesWhatWindows1252CannotHold() {
        struct Case {
            KeyKind kind;
            const char* typed;  // UTF-8
            bool refused;
            Qt::KeyboardModifiers modifiers = Qt::NoModifier;
        };
        const Case cases[] = {
            {KeyKind::Text, "a", false},
            {KeyKind::Text, "\xc3\xa9", false},         // e acute
            {KeyKind::Text, "\xe2\x82\xac", false},     // euro sign, 0x80 in Windows-1252
            {KeyKind::Text, "\xe4\xb8\xad", true},      // a CJK character
            {KeyKind::Text, "\xf0\x9f\x98\x80", true},  // an emoji: a surrogate pair in one key
            {KeyKind::Text, "\xc2\x81", true},          // 0x81 has no Windows-1252 character
            {KeyKind::Text, "\xc2\x9d", true},          // nor has 0x9D
            {KeyKind::Decimal, "\xe4\xb8\x83", true},   // a CJK seven is no digit
            {KeyKind::Decimal, "7", false},
            {KeyKind::Date, "/", false},
            {KeyKind::Whole, "x", true},
            // Alt with a key that no access key took types nothing, in a column of any kind;
            // Ctrl with a key is an editing key, never refused.
            {KeyKind::Decimal, "x", true, Qt::AltModifier},
            {KeyKind::Decimal, "7", true, Qt::AltModifier},
            {KeyKind::Text, "x", true, Qt::AltModifier},
            {KeyKind::Decimal, "c", false, Qt::ControlModifier},
        };
        RecordingPlatform platform;
        int beeps = 0;
        for (const Case& c : cases) {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, c.modifiers, QString::fromUtf8(c.typed));
            QCOMPARE(RefuseGridKey(&key, c.kind, platform), c.refused);
            beeps += c.refused ? 1 : 0;
            QCOMPARE(platform.beeps, beeps);
        }
    }

    void rowsComeFromTheWindow() {
        GridWindow t;
        QVERIFY(ShowAndActivate(&t.dialog));
        QCOMPARE(Shown(t.grid, 1, 1), QStringLiteral("2"));
        t.rows[1][1] = QStringLiteral("22");
        t.grid->Refresh();
        QCOMPARE(Shown(t.grid, 1, 1), QStringLiteral("22"));
        t.rows.push_back({"d", "4", "w"});
        QSignalSpy inserted(t.grid->model(), &QAbstractItemModel::rowsInserted);
        t.grid->AppendRow();
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(t.grid->RowCount(), 4);
        QCOMPARE(Shown(t.grid, 3, 0), QStringLiteral("d"));
    }

    void keysReachTheWindowFirstWithTheColumn() {
        GridWindow t;
        QVERIFY(ShowAndActivate(&t.dialog));
        t.grid->SetCurrentCell(0, 1);
        t.grid->FocusCell();
        Settle();
        Keys("5!");
        QCOMPARE(CellEditor(t.grid)->text(), QStringLiteral("5"));
        QCOMPARE(t.keys.size(), std::size_t(2));
        QCOMPARE(t.keys[0].first, 1);
        // A key on a worked-out cell still reaches the window.
        t.keys.clear();
        t.grid->SetCurrentCell(0, 2);
        Settle();
        Keys("7");
        QCOMPARE(t.keys.size(), std::size_t(1));
        QCOMPARE(t.keys[0].first, 2);
        QVERIFY(!CellEditor(t.grid));
        // A key that opens an editor is offered once, not again inside the new editor.
        t.keys.clear();
        t.grid->selectionModel()->blockSignals(true);
        t.grid->selectionModel()->setCurrentIndex(t.grid->model()->index(1, 1), QItemSelectionModel::NoUpdate);
        t.grid->selectionModel()->blockSignals(false);
        Keys("8");
        QCOMPARE(t.keys.size(), std::size_t(1));
        QCOMPARE(t.keys[0].first, 1);
        QCOMPARE(CellEditor(t.grid)->text(), QStringLiteral("8"));
    }

    void enterCommitsAndTheWindowMoves() {
        GridWindow t;
        QVERIFY(ShowAndActivate(&t.dialog));
        t.grid->SetCurrentCell(0, 1);
        t.grid->FocusCell();
        Settle();
        Cell("9");
        QCOMPARE(t.commits, QStringList{"0,1=9 enter"});
        QCOMPARE(Shown(t.grid, 0, 1), QStringLiteral("9"));
        QCOMPARE(t.grid->CurrentRow(), 1);
        QCOMPARE(t.grid->CurrentColumn(), 1);
        // A refused edit leaves the cell as it was.
        Cell("no");
        QCOMPARE(Shown(t.grid, 1, 1), QStringLiteral("2"));
        QCOMPARE(t.grid->CurrentRow(), 2);
        // Enter on a worked-out column commits nothing; the window still decides the move.
        t.commits.clear();
        t.grid->SetCurrentCell(0, 2);
        t.grid->FocusCell();
        Settle();
        Enter();
        QVERIFY(t.commits.isEmpty());
        QCOMPARE(t.grid->CurrentRow(), 1);
    }

    void movesAndRowChanges() {
        GridWindow t;
        QVERIFY(ShowAndActivate(&t.dialog));
        QSignalSpy rowChanges(t.grid, &DataGrid::CurrentRowChanged);
        t.grid->SetCurrentCell(1, 0);
        t.grid->MoveToNextColumn();
        t.grid->MoveToNextColumn();
        t.grid->MoveToNextColumn();  // stays in the last column
        QCOMPARE(t.grid->CurrentColumn(), 2);
        t.grid->MoveToNextRow();
        t.grid->MoveToNextRow();  // stays in the last row
        QCOMPARE(t.grid->CurrentRow(), 2);
        t.grid->MoveToFirstRow();
        QCOMPARE(t.grid->CurrentRow(), 0);
        t.grid->SetCurrentCell(99, -3);
        QCOMPARE(t.grid->CurrentRow(), 2);
        QCOMPARE(t.grid->CurrentColumn(), 0);
        QList<int> rows;
        for (const QList<QVariant>& change : rowChanges) rows << change.at(0).toInt();
        QCOMPARE(rows, (QList<int>{1, 2, 0, 2}));
    }

    void focusSelectsTheWholeCell() {
        GridWindow t;
        QVERIFY(ShowAndActivate(&t.dialog));
        t.grid->SetCurrentCell(2, 0);
        t.grid->FocusCell();
        Settle();
        QLineEdit* editor = CellEditor(t.grid);
        QVERIFY(editor);
        QCOMPARE(editor->selectedText(), QStringLiteral("c"));
        QCOMPARE(t.grid->CellText(), QStringLiteral("c"));
        Keys("q");
        QCOMPARE(t.grid->CellText(), QStringLiteral("q"));
    }
};

KALTOR_TEST_MAIN(DataGridTest)
#include "test_datagrid.moc"

// The column-descriptor adapter over a typed vector of rows: an adding tape of coded
// amounts, as the column adder and the capital gains entry describe their grids.
#include <QDialog>
#include <QHeaderView>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>
#include <string>
#include <vector>

#include "grid/gridadapter.h"
#include "gridtestkit.h"
#include "shell/numbers.h"
#include "testmain.h"

using namespace kaltor;

namespace {

// One tape entry: a text code and an amount that starts at 0.
struct Item {
    std::string code;
    double amount = 0;
};

// Columns: the item number (read-only; Enter moves down), a code that must not be empty,
// and an amount whose Enter on the last row adds a row. The dialog is declared last:
// closing it still commits an open edit into the rows.
struct Tape {
    // The grid reads these rows through the adapter. A change in their size only shows in the grid
    // after a Refresh or a commit that adds rows.
    std::vector<Item> rows;
    int shown = 0;     // cells the grid asked for
    // Counts the Escape presses reported through `OnEscape`.
    int escapes = 0;
    // Holds the message of each problem the adapter reports, including an empty message.
    std::vector<std::string> problems;
    // Records every code commit, refused or taken, as "code <row> <text>".
    std::vector<std::string> commits;
    RecordingPlatform platform;
    QDialog dialog;
    // The grid is created with the dialog as its parent, so the dialog owns it.
    DataGrid* grid = new DataGrid(&dialog);
    std::unique_ptr<GridAdapter<Item>> adapter;

    explicit Tape(int count) : rows(static_cast<std::size_t>(count)) {
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(grid);
        dialog.resize(600, 400);
        // Each FieldSpec gives the column its kind, key and width in characters. The key kind
        // decides which keystrokes the cell editor accepts.
        const FieldSpec number{.key = "item", .type = FieldType::Result, .width = 4};
        const FieldSpec code{.key = "code", .type = FieldType::Text, .width = 6, .keyKind = KeyKind::Text};
        const FieldSpec amount{.key = "amount", .type = FieldType::Number, .width = 12, .keyKind = KeyKind::Decimal};
        std::vector<GridColumn<Item>> columns;
        // The item column shows the index plus one. Its commit changes no data and only moves down
        // a row.
        columns.push_back(FieldColumn<Item>(QStringLiteral("Item"), number)
                              .Shows([this](const Item&, int index) {
                                  ++shown;
                                  return std::to_string(index + 1);
                              })
                              .Commits([](int, const std::string&, CellEntry) {
                                  return CellOutcome{std::nullopt, CellMove::NextRow};
                              }));
        columns.push_back(FieldColumn<Item>(QStringLiteral("Code"), code)
                              .Shows([this](const Item& item, int) {
                                  ++shown;
                                  return item.code;
                              })
                              .Commits([this](int index, const std::string& text, CellEntry entry) {
                                  commits.push_back("code " + std::to_string(index) + " " + text);
                                  // An empty code is always refused and the cursor stays in the
                                  // cell. Only a refusal on Enter carries a message.
                                  if (text.empty()) {
                                      // Refused loudly on Enter, quietly when the cell is left.
                                      const std::string why = entry == CellEntry::Enter ? "Must be > 1 character" : "";
                                      return CellOutcome{Problem::Refusal(why, "code"), CellMove::Stay};
                                  }
                                  // The code is written only when the text is not empty, so a
                                  // refusal leaves the old value in place.
                                  GridRow(rows, index).code = text;
                                  return CellOutcome{std::nullopt, CellMove::NextColumn};
                              }));
        columns.push_back(FieldColumn<Item>(QStringLiteral("Amount"), amount)
                              .Shows([this](const Item& item, int) {
                                  ++shown;
                                  return PlainNumber(item.amount);
                              })
                              .Commits([this](int index, const std::string& text, CellEntry entry) {
                                  // The amount is stored on every commit. Only an Enter on the
                                  // last row appends a row, which lets the tape grow one entry at
                                  // a time.
                                  GridRow(rows, index).amount = LeadingNumber(text);
                                  if (entry == CellEntry::Enter && index + 1 == static_cast<int>(rows.size())) {
                                      rows.emplace_back();
                                  }
                                  return CellOutcome{std::nullopt, CellMove::NextRowFirstColumn};
                              }));
        adapter = std::make_unique<GridAdapter<Item>>(grid, rows, std::move(columns), platform);
        // Problems and Escape presses are recorded instead of being shown, so the tests can check
        // them.
        adapter->OnProblem([this](const Problem& problem) { problems.push_back(problem.message); });
        adapter->OnEscape([this] { ++escapes; });
    }
    // The destructor body runs before any member is destroyed. The adapter is therefore released
    // while the grid, the dialog and the rows still exist.
    ~Tape() { adapter.reset(); }

    void StartAt(int row, int column) {
        grid->SetCurrentCell(row, column);
        grid->FocusCell();
        Settle();
    }
};

}  // namespace

class GridAdapterTest : public QObject {
    Q_OBJECT

private slots:
    void columnsComeFromTheirDescriptions() {
        Tape t(3);
        QVERIFY(ShowAndActivate(&t.dialog));
        QCOMPARE(t.grid->ColumnCount(), 3);
        QCOMPARE(t.grid->RowCount(), 3);
        QCOMPARE(t.grid->model()->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Amount"));
        // The character width of the code column matches its FieldSpec width of 6.
        QCOMPARE(t.grid->ColumnCharacters(1), 6);
        // A Result column is read-only, and a Text column can be edited.
        QVERIFY(!(t.grid->model()->flags(t.grid->model()->index(0, 0)) & Qt::ItemIsEditable));
        QVERIFY(t.grid->model()->flags(t.grid->model()->index(0, 1)) & Qt::ItemIsEditable);
        const auto alignment = [&](int column) {
            return t.grid->model()->index(0, column).data(Qt::TextAlignmentRole).value<Qt::Alignment>();
        };
        QVERIFY(alignment(2) & Qt::AlignRight);
        QVERIFY(alignment(1) & Qt::AlignLeft);
        // The columns fill the grid, the widest column the widest.
        const QHeaderView* header = t.grid->horizontalHeader();
        QVERIFY(header->sectionSize(2) > header->sectionSize(1));
        // The header spans the viewport. The extra pixel allows for rounding when the column
        // widths are shared out.
        QVERIFY(header->length() >= t.grid->viewport()->width() - 1);
        QCOMPARE(t.adapter->ColumnOf("amount"), 2);
        QCOMPARE(t.adapter->ColumnOf("none"), -1);
    }

    // Thirty thousand rows: the grid asks only for the cells it shows.
    void onlyTheCellsOnTheScreenAreAskedFor() {
        Tape t(30000);
        QVERIFY(ShowAndActivate(&t.dialog));
        QCOMPARE(t.grid->RowCount(), 30000);
        // With 30000 rows, fewer than 600 cell reads show that only the visible rows were fetched.
        // The same holds after jumping to the last row and after a Refresh.
        QVERIFY2(t.shown > 0 && t.shown < 600, qPrintable(QString::number(t.shown)));
        t.shown = 0;
        t.rows[29999].code = "LAST";
        t.grid->SetCurrentCell(29999, 1);
        Settle();
        QCOMPARE(Shown(t.grid, 29999, 1), QStringLiteral("LAST"));
        QVERIFY2(t.shown < 600, qPrintable(QString::number(t.shown)));
        t.shown = 0;
        t.adapter->Refresh();
        Settle();
        QVERIFY2(t.shown < 600, qPrintable(QString::number(t.shown)));
    }

    void enterCommitsThroughTheRuleAndMovesAsItSays() {
        Tape t(2);
        QVERIFY(ShowAndActivate(&t.dialog));
        t.StartAt(0, 1);
        // Entering "AB" commits the code and moves to Amount, as NextColumn asks. Entering "12.5"
        // then goes to column 0 of the next row, as NextRowFirstColumn asks.
        Cell("AB");
        QCOMPARE(t.rows[0].code, std::string("AB"));
        QCOMPARE(t.grid->CurrentColumn(), 2);
        Cell("12.5");
        QCOMPARE(t.rows[0].amount, 12.5);
        QCOMPARE(t.grid->CurrentRow(), 1);
        QCOMPARE(t.grid->CurrentColumn(), 0);
        // The read-only item number: its rule says where Enter goes.
        Enter();
        QCOMPARE(t.grid->CurrentRow(), 1);
        t.StartAt(0, 0);
        Enter();
        QCOMPARE(t.grid->CurrentRow(), 1);
        QCOMPARE(t.grid->CurrentColumn(), 0);
        QVERIFY(t.problems.empty());
    }

    void aRefusedTextShowsItsProblemAndChangesNothing() {
        Tape t(2);
        QVERIFY(ShowAndActivate(&t.dialog));
        t.rows[0].code = "OLD";
        t.adapter->Refresh();
        t.StartAt(0, 1);
        // Backspace clears "OLD", and Enter commits the empty text. The refusal message is
        // reported, while the stored code, the display and the column all stay as they were.
        Key(Qt::Key_Backspace);
        Enter();
        QCOMPARE(t.problems, (std::vector<std::string>{"Must be > 1 character"}));
        QCOMPARE(t.rows[0].code, std::string("OLD"));
        QCOMPARE(Shown(t.grid, 0, 1), QStringLiteral("OLD"));
        QCOMPARE(t.grid->CurrentColumn(), 1);
        // Left with Tab: refused quietly.
        t.problems.clear();
        t.StartAt(1, 1);
        Keys("X");
        Key(Qt::Key_Backspace);
        // Leaving the cell with Tab still commits the empty text, as the last commit entry shows.
        // No problem is reported because the message is empty.
        Key(Qt::Key_Tab);
        QVERIFY(t.problems.empty());
        QCOMPARE(t.commits.back(), std::string("code 1 "));
    }

    void theGridFollowsTheRowsTheRulesAdd() {
        Tape t(1);
        QVERIFY(ShowAndActivate(&t.dialog));
        t.StartAt(0, 2);
        // An Enter on the amount in the last row adds a row. The grid grows to match and moves
        // onto the new row, whose item number is 2.
        Cell("5");
        QCOMPARE(t.rows.size(), std::size_t(2));
        QCOMPARE(t.grid->RowCount(), 2);
        QCOMPARE(t.grid->CurrentRow(), 1);
        QCOMPARE(t.grid->CurrentColumn(), 0);
        QCOMPARE(Shown(t.grid, 1, 0), QStringLiteral("2"));
        // Shrinking the rows only reaches the grid after a Refresh.
        t.rows.resize(1);
        t.adapter->Refresh();
        QCOMPARE(t.grid->RowCount(), 1);
    }

    void keysAreFilteredByTheColumnsKind() {
        Tape t(1);
        QVERIFY(ShowAndActivate(&t.dialog));
        t.StartAt(0, 2);
        // The Decimal column refuses a letter with a beep, and its editor keeps "0".
        Keys("x");
        QCOMPARE(t.platform.beeps, 1);
        QCOMPARE(CellEditor(t.grid)->text(), QStringLiteral("0"));
        t.StartAt(0, 1);
        // The Text column accepts the letter without a beep. Its editor is limited to the column
        // width of 6.
        Keys("x");
        QCOMPARE(t.platform.beeps, 1);
        QCOMPARE(CellEditor(t.grid)->maxLength(), 6);
        // Escape is passed on to the `OnEscape` handler.
        Key(Qt::Key_Escape);
        QCOMPARE(t.escapes, 1);
    }

    // A row or column outside the table is never written and never silently dropped.
    void aCellOutsideTheTableIsRefusedLoudly() {
        Tape t(3);
        QVERIFY(ShowAndActivate(&t.dialog));
        // Every out-of-range cell is refused with error 9 and is not taken. Rows past the end,
        // negative rows and a column past the last are all covered.
        for (auto [row, column] : {std::pair{3, 1}, {-1, 1}, {0, 3}, {100000, 2}}) {
            const CellOutcome outcome = t.adapter->Commit(row, column, "ZZ", CellEntry::Enter);
            QVERIFY(outcome.problem);
            QCOMPARE(outcome.problem->kind, ProblemKind::Error);
            QCOMPARE(outcome.problem->errorNumber, 9);
            QVERIFY(!outcome.Taken());
        }
        // The message names the bad row and the valid range, here 0 to 2 for three rows.
        QCOMPARE(QString::fromStdString(t.adapter->Commit(5, 1, "ZZ", CellEntry::Enter).problem->message),
                 QStringLiteral("row 5 lies outside the table (0 to 2)"));
        for (const Item& item : t.rows) QCOMPARE(item.code, std::string());
        // The reading calls throw GridRangeError instead of returning a problem.
        QVERIFY_THROWS_EXCEPTION(GridRangeError, t.adapter->Text(3, 0));
        QVERIFY_THROWS_EXCEPTION(GridRangeError, t.adapter->ColumnAt(-1));
        // Rows the window dropped without a Refresh are outside the table too.
        t.rows.clear();
        const CellOutcome stale = t.adapter->Commit(0, 1, "ZZ", CellEntry::Enter);
        QVERIFY(stale.problem && stale.problem->errorNumber == 9);
    }
};

KALTOR_TEST_MAIN(GridAdapterTest)
#include "test_gridadapter.moc"

#pragma once
// A table window's grid described column by column over a typed std::vector of rows.
//
// The window owns its rows (a case record of the run) and says, for each column, what it
// is called, which field of the row it shows, how its keys are filtered, how wide it is,
// how a row's cell reads, and how a typed text is committed: through the calculator's cell
// rule, which returns a CellOutcome (a Problem carrying its field when the text is
// refused, and where Enter moves). The adapter does the rest: it fills the DataGrid's
// unbound model on demand (only the cells on the screen are ever asked for, so a register
// of 30,000 parcels opens and scrolls as quickly as a table of ten), filters keys, shows
// problems, moves the cursor after Enter and keeps the grid's row count equal to the
// vector's size.
//
//     // The balance column of the variable loan: caption, key, width and key kind from
//     // the calculator's cell; the text from its row; a commit through its cell rule.
//     GridColumn<VariableLoanRow> balance =
//         FieldColumn<VariableLoanRow>("Loan Balance", rules.Cell("balance"))
//             .Shows([&](const VariableLoanRow& row, int) { return rules.CellText(row, "balance", dates); })
//             .Commits([&](int index, const std::string& text, CellEntry entry) {
//                 return rules.TypeCell(loan, index, "balance", text, entry, repeat, dates);
//             });
//     GridAdapter<VariableLoanRow> grid(SSDG1, loan.rows, {date, balance, rate, interest}, GetPlatform());
//     grid.OnProblem([this](const Problem& problem) { ShowProblem(problem); });
//     grid.OnEscape([this] { reject(); });
//
// A read-only column (a calculated one, an item number) has no editor; a commit rule on
// it runs only for Enter (with the shown text), to say where Enter moves. A row or column
// outside the table is a fault, never dropped: Commit returns error 9 and Text throws
// GridRangeError.
#include <QKeyEvent>
#include <QString>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/appcontext.h"
#include "datagrid.h"
#include "report/calculator.h"
#include "report/reportengine.h"
#include "shell/fieldtable.h"
#include "shell/gridtable.h"
#include "shell/platform.h"

namespace kaltor {

template <class Row>
struct GridColumn {
    QString caption;
    std::string key;                  // the row's field it shows; the problems of its rule name it
    KeyKind keyKind = KeyKind::Text;  // typed keys pass FilterKey of this kind
    int width = 12;                   // characters shown, and the most its editor takes
    bool readOnly = false;            // shown only: no editor, no key filter
    Qt::Alignment alignment = Qt::AlignLeft;
    // The cell's text for the row at `index`.
    std::function<std::string(const Row& row, int index)> show;
    // Takes a typed text into row `index` through the calculator's cell rule.
    std::function<CellOutcome(int index, const std::string& text, CellEntry entry)> commit;

    GridColumn&& Shows(std::function<std::string(const Row&, int)> how) && {
        show = std::move(how);
        return std::move(*this);
    }
    GridColumn&& Commits(std::function<CellOutcome(int, const std::string&, CellEntry)> how) && {
        commit = std::move(how);
        return std::move(*this);
    }
};

// A column for a field of the calculator's rows: its key, key kind and width from the
// field table; a result is read-only; numbers stand to the right.
template <class Row>
GridColumn<Row> FieldColumn(const QString& caption, const FieldSpec& field) {
    GridColumn<Row> column;
    column.caption = caption;
    column.key = field.key;
    column.keyKind = field.keyKind;
    column.width = field.width > 0 ? field.width : 12;
    column.readOnly = field.type == FieldType::Result;
    const bool number = field.IsNumber() || field.type == FieldType::Result;
    column.alignment = number ? Qt::AlignRight : Qt::AlignLeft;
    return column;
}

template <class Row>
class GridAdapter {
public:
    using Column = GridColumn<Row>;

    // The grid and the rows must outlive the adapter: the window owns the grid and the
    // adapter, the record of cases the rows.
    GridAdapter(DataGrid* grid, std::vector<Row>& rows, std::vector<Column> columns, Platform& platform)
        : grid_(grid), rows_(rows), columns_(std::move(columns)), platform_(platform) {
        QStringList captions;
        QList<int> widths, readOnly;
        for (int c = 0; c < ColumnCount(); ++c) {
            const Column& column = columns_[static_cast<std::size_t>(c)];
            captions << column.caption;
            widths << column.width;
            if (column.readOnly) readOnly << c;
        }
        grid_->SetColumns(captions);
        grid_->SetColumnWidths(widths);
        grid_->SetCalculatedColumns(readOnly);
        for (int c = 0; c < ColumnCount(); ++c) grid_->SetColumnAlignment(c, columns_[static_cast<std::size_t>(c)].alignment);
        grid_->SetCellSupplier([this](int row, int column) { return Shown(row, column); });
        grid_->SetKeyHandler([this](QKeyEvent* key, int column) { return Key(key, column); });
        grid_->SetCommitHandler([this](int row, int column, const QString& text, DataGrid::CommitReason reason) {
            return Committed(row, column, text, reason);
        });
        grid_->SetEnterHandler([this](int row, int column) { Entered(row, column); });
        Refresh();
    }

    // Closing the window commits an open edit after the window's own parts are gone.
    ~GridAdapter() {
        grid_->SetCellSupplier({});
        grid_->SetKeyHandler({});
        grid_->SetCommitHandler({});
        grid_->SetEnterHandler({});
    }

    GridAdapter(const GridAdapter&) = delete;
    GridAdapter& operator=(const GridAdapter&) = delete;

    // How the window shows a rule's problem (its ShowProblem); a quiet refusal is not shown.
    void OnProblem(std::function<void(const Problem&)> show) { showProblem_ = std::move(show); }
    // Esc typed in the grid (the window closes).
    void OnEscape(std::function<void()> escape) { escape_ = std::move(escape); }
    // After every commit that changed the rows (labels that follow the current row).
    void OnCommitted(std::function<void(int row, int column)> committed) { committed_ = std::move(committed); }

    int RowCount() const { return static_cast<int>(rows_.size()); }
    int ColumnCount() const { return static_cast<int>(columns_.size()); }
    const Column& ColumnAt(int column) const {
        CheckGridIndex(column, columns_.size(), "column");
        return columns_[static_cast<std::size_t>(column)];
    }
    // The column that shows a field; -1 for none.
    int ColumnOf(const std::string& key) const {
        for (int c = 0; c < ColumnCount(); ++c) {
            if (columns_[static_cast<std::size_t>(c)].key == key) return c;
        }
        return -1;
    }

    // The grid takes as many rows as the vector holds and asks again for the cells it shows.
    void Refresh() {
        if (grid_->RowCount() != RowCount()) grid_->SetRowCount(RowCount());
        grid_->Refresh();
    }

    // A cell as the grid shows it; GridRangeError outside the table.
    std::string Text(int row, int column) const {
        const Column& shown = ColumnAt(column);
        return shown.show ? shown.show(GridRow(rows_, row), row) : std::string();
    }

    // A typed text through its column's rule. A cell outside the table, or a read-only
    // column's cell left with text in it, is refused: error 9 outside, quietly otherwise.
    CellOutcome Commit(int row, int column, const std::string& text, CellEntry entry) {
        try {
            CheckGridIndex(row, rows_.size(), "row");
            const Column& target = ColumnAt(column);
            if (!target.commit || (target.readOnly && entry != CellEntry::Enter)) {
                return {Problem::Refusal("", target.key), CellMove::Stay};
            }
            CellOutcome outcome = target.commit(row, text, entry);
            Refresh();
            if (committed_) committed_(row, column);
            return outcome;
        } catch (const GridRangeError& e) {
            return {Problem{ProblemKind::Error, e.what(), {}, kOutOfRangeErrorNumber}, CellMove::Stay};
        } catch (const std::exception& e) {
            return {Problem{ProblemKind::Error, e.what(), {}, kInternalErrorNumber}, CellMove::Stay};
        }
    }

private:
    QString Shown(int row, int column) const {
        if (row < 0 || row >= RowCount() || column < 0 || column >= ColumnCount()) return {};
        return ToQt(Text(row, column));
    }

    bool Key(QKeyEvent* key, int column) {
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            if (escape_) escape_();
            return static_cast<bool>(escape_);
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) return false;
        if (column < 0 || column >= ColumnCount() || columns_[static_cast<std::size_t>(column)].readOnly) return false;
        return RefuseGridKey(key, columns_[static_cast<std::size_t>(column)].keyKind, platform_);
    }

    void Show(const CellOutcome& outcome) {
        if (!outcome.problem || !showProblem_) return;
        if (outcome.problem->message.empty() && outcome.problem->kind != ProblemKind::Error) return;
        showProblem_(*outcome.problem);
    }

    bool Committed(int row, int column, const QString& text, DataGrid::CommitReason reason) {
        const CellEntry entry = reason == DataGrid::CommitReason::Enter ? CellEntry::Enter : CellEntry::Leave;
        const CellOutcome outcome = Commit(row, column, FromQt(text), entry);
        if (entry == CellEntry::Enter) pendingMove_ = outcome.move;
        Show(outcome);
        return outcome.Taken();
    }

    void Entered(int row, int column) {
        CellMove move = pendingMove_.value_or(CellMove::Stay);
        pendingMove_.reset();
        if (column >= 0 && column < ColumnCount() && columns_[static_cast<std::size_t>(column)].readOnly) {
            const CellOutcome outcome =
                columns_[static_cast<std::size_t>(column)].commit ? Commit(row, column, Text(row, column), CellEntry::Enter)
                                                                  : CellOutcome{};
            Show(outcome);
            move = outcome.move;
        }
        Move(row, column, move);
    }

    void Move(int row, int column, CellMove move) {
        const bool nextRow = row + 1 < grid_->RowCount();
        switch (move) {
        case CellMove::Stay: break;
        case CellMove::NextColumn:
            if (column + 1 < ColumnCount()) grid_->SetCurrentCell(row, column + 1);
            break;
        case CellMove::NextRow:
            if (nextRow) grid_->SetCurrentCell(row + 1, column);
            break;
        case CellMove::NextRowFirstColumn: grid_->SetCurrentCell(nextRow ? row + 1 : row, 0); break;
        case CellMove::FirstColumn: grid_->SetCurrentCell(row, 0); break;
        }
    }

    DataGrid* grid_;
    std::vector<Row>& rows_;
    std::vector<Column> columns_;
    Platform& platform_;
    std::function<void(const Problem&)> showProblem_;
    std::function<void()> escape_;
    std::function<void(int, int)> committed_;
    std::optional<CellMove> pendingMove_;
};

}  // namespace kaltor

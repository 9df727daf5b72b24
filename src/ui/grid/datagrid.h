#pragma once
#include <QPointer>
#include <QStringList>
#include <QTableView>
#include <functional>

#include "shell/numbers.h"

class QKeyEvent;

namespace kaltor {

class GridModel;
class Platform;

// The data grid of every table window: a table view over an unbound model that asks
// the window for each cell it shows, with the window in charge of every key, of what an
// edit stores and of where Enter moves. Rows and columns count from 0. Windows describe
// their columns to a GridAdapter (gridadapter.h), which sets all of this up.
//
// Editing starts when a cell becomes current or when a key is typed on it, with the
// cell's whole text selected, so that a table can be filled from the keyboard alone.
// Tab and Shift+Tab leave the grid for the window's next or previous control; Ctrl+Tab
// and Ctrl+Shift+Tab move to the next or previous cell, as in Qt's item views.
class DataGrid : public QTableView {
    Q_OBJECT
public:
    enum class CommitReason {
        Enter,  // the user pressed Enter in the cell
        Leave,  // the user left a cell they had typed in (Tab, arrows, mouse)
    };
    // The text of one cell of the window's table.
    using CellSupplier = std::function<QString(int row, int column)>;
    // Sees every key typed in the grid first; true swallows it.
    using KeyHandler = std::function<bool(QKeyEvent* key, int column)>;
    // Stores an edit in the window's table and returns true, or returns false to refuse
    // it: the table is unchanged and the cell shows what it showed before.
    using CommitHandler = std::function<bool(int row, int column, const QString& text, CommitReason reason)>;
    // After Enter has committed the cell: the window moves the current cell.
    using EnterHandler = std::function<void(int row, int column)>;

    // The handlers run for as long as the grid lives: a window whose handlers reach its own
    // members clears them in its destructor, because closing the window commits an open edit.
    explicit DataGrid(QWidget* parent = nullptr);

    void SetColumns(const QStringList& captions);
    // The width of each column in characters; it is also the most a cell's editor takes.
    // A grid wider than the columns shares the room out in proportion to these widths.
    void SetColumnWidths(const QList<int>& characters);
    int ColumnCharacters(int column) const;
    // Columns the window works out: shown, never typed in.
    void SetCalculatedColumns(const QList<int>& columns);
    void SetColumnAlignment(int column, Qt::Alignment alignment);
    void SetRowCount(int rows);
    int RowCount() const;
    int ColumnCount() const;
    void AppendRow();

    void SetCellSupplier(CellSupplier supplier);
    void SetKeyHandler(KeyHandler handler) { keyHandler_ = std::move(handler); }
    void SetCommitHandler(CommitHandler handler) { commitHandler_ = std::move(handler); }
    void SetEnterHandler(EnterHandler handler) { enterHandler_ = std::move(handler); }
    // Asks the window again for every row.
    void Refresh();

    int CurrentRow() const;
    int CurrentColumn() const;
    // Out-of-range values are brought into the table.
    void SetCurrentCell(int row, int column);
    void SetCurrentRow(int row) { SetCurrentCell(row, CurrentColumn()); }
    void SetCurrentColumn(int column) { SetCurrentCell(CurrentRow(), column); }
    void MoveToNextColumn();
    void MoveToNextRow();
    void MoveToFirstRow();
    // The text being typed in the current cell, or the cell's text when none is typed.
    QString CellText() const;
    bool IsEditing() const { return !editor_.isNull(); }
    // Gives the grid the focus and starts editing the current cell, its text selected.
    void FocusCell();
    // Takes what is typed in the open cell, as leaving the cell would, and closes its editor.
    void CommitEdit();

signals:
    void CurrentRowChanged(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyboardSearch(const QString& search) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    QWidget* EditorWidget() const { return editor_; }

private:
    friend class GridDelegate;
    // The window's look at a key; true when it swallowed it.
    bool OfferKey(QKeyEvent* key);
    // Tab, Shift+Tab and their Ctrl forms, from the grid or its cell editor; true when handled.
    bool TabPressed(const QKeyEvent* key);
    void EnterPressed();
    void EditorOpened(QWidget* editor, const QModelIndex& index) {
        editor_ = editor;
        editorIndex_ = index;
    }
    void StartEditing();
    void FitColumns();

    GridModel* model_;
    KeyHandler keyHandler_;
    CommitHandler commitHandler_;
    EnterHandler enterHandler_;
    QPointer<QWidget> editor_;
    QPersistentModelIndex editorIndex_;
    QList<int> widths_;
    bool forwarding_ = false;   // a key on its way from the view into a new editor
    bool inEnter_ = false;
};

// The FilterKey check of a grid column: true (after a beep through the platform) when the
// key types a character that kind refuses (0 text, 1 whole number, 2 decimal, 3 date).
bool RefuseGridKey(const QKeyEvent* key, KeyKind kind, Platform& platform);

}  // namespace kaltor

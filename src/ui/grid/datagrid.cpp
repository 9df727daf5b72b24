#include "datagrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyle>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>

#include "base/appcontext.h"
#include "base/typedkey.h"
#include "griddelegate.h"
#include "gridmodel.h"
#include "shell/numbers.h"
#include "shell/platform.h"

namespace kaltor {

namespace {

bool IsEnter(const QKeyEvent* key) { return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter; }

}  // namespace

bool RefuseGridKey(const QKeyEvent* key, KeyKind kind, Platform& platform) {
    // A character that Windows-1252 cannot hold is refused in a column of any kind.
    if (!RefusesTypedKey(key, kind)) return false;
    platform.Beep();
    return true;
}

DataGrid::DataGrid(QWidget* parent) : QTableView(parent), model_(new GridModel(this)) {
    setModel(model_);
    setItemDelegate(new GridDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::AnyKeyPressed |
                    QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed);
    // Tab belongs to the window: it leaves the grid (TabPressed).
    setTabKeyNavigation(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    model_->SetCommit([this](int row, int column, const QString& text) {
        return commitHandler_ ? commitHandler_(row, column, text, CommitReason::Leave) : false;
    });
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) { emit CurrentRowChanged(current.row()); });
}

void DataGrid::SetColumns(const QStringList& captions) {
    model_->SetColumns(captions);
    widths_ = QList<int>(captions.size(), 12);
    FitColumns();
}

void DataGrid::SetColumnWidths(const QList<int>& characters) {
    for (int c = 0; c < widths_.size() && c < characters.size(); ++c) widths_[c] = std::max(characters[c], 1);
    FitColumns();
}

int DataGrid::ColumnCharacters(int column) const { return widths_.value(column, 20); }

void DataGrid::FitColumns() {
    if (widths_.isEmpty()) return;
    // A column is as wide as its characters or its caption, whichever is wider, and never
    // narrower than the header lets a section be (or the columns would overrun the grid).
    const QFontMetrics text(font());
    const QFontMetrics caption(horizontalHeader()->font());
    const int padding = 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 12;
    QList<int> least;
    int total = 0;
    for (int c = 0; c < widths_.size(); ++c) {
        const int forText = text.horizontalAdvance(QString(widths_[c], QLatin1Char('0'))) + padding;
        const int forCaption = caption.horizontalAdvance(model_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()) + padding;
        least << std::max({forText, forCaption, horizontalHeader()->minimumSectionSize()});
        total += least.back();
    }
    // Every column shows whole: the grid is never narrower than its columns.
    setMinimumWidth(total + verticalHeader()->sizeHint().width() + verticalScrollBar()->sizeHint().width() +
                    2 * frameWidth());
    const int room = viewport()->width();
    int used = 0;
    for (int c = 0; c < least.size(); ++c) {
        int width = least[c];
        if (room > total) {
            // The last column takes what rounding left over, so the columns fill the grid.
            width = c + 1 == least.size() ? room - used : least[c] * room / total;
        }
        horizontalHeader()->resizeSection(c, width);
        used += width;
    }
}

void DataGrid::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    FitColumns();
}

void DataGrid::SetCalculatedColumns(const QList<int>& columns) { model_->SetCalculatedColumns(columns); }

void DataGrid::SetColumnAlignment(int column, Qt::Alignment alignment) { model_->SetAlignment(column, alignment); }

void DataGrid::SetRowCount(int rows) { model_->SetRowCount(rows); }

int DataGrid::RowCount() const { return model_->rowCount(); }

int DataGrid::ColumnCount() const { return model_->columnCount(); }

void DataGrid::AppendRow() { model_->AppendRow(); }

void DataGrid::SetCellSupplier(CellSupplier supplier) { model_->SetCellSupplier(std::move(supplier)); }

void DataGrid::Refresh() {
    model_->Refresh();
    viewport()->update();
}

int DataGrid::CurrentRow() const { return currentIndex().isValid() ? currentIndex().row() : 0; }

int DataGrid::CurrentColumn() const { return currentIndex().isValid() ? currentIndex().column() : 0; }

void DataGrid::SetCurrentCell(int row, int column) {
    if (RowCount() == 0 || ColumnCount() == 0) return;
    const QModelIndex target = model_->index(std::clamp(row, 0, RowCount() - 1), std::clamp(column, 0, ColumnCount() - 1));
    if (target == currentIndex()) return;
    setCurrentIndex(target);
    scrollTo(target);
}

void DataGrid::MoveToNextColumn() {
    if (CurrentColumn() + 1 < ColumnCount()) SetCurrentColumn(CurrentColumn() + 1);
}

void DataGrid::MoveToNextRow() {
    if (CurrentRow() + 1 < RowCount()) SetCurrentRow(CurrentRow() + 1);
}

void DataGrid::MoveToFirstRow() { SetCurrentRow(0); }

QString DataGrid::CellText() const {
    if (auto* box = qobject_cast<QLineEdit*>(editor_.data())) return box->text();
    return model_->CellText(CurrentRow(), CurrentColumn());
}

void DataGrid::StartEditing() {
    const QModelIndex index = currentIndex();
    if (!index.isValid() || model_->IsCalculated(index.column()) || state() == QAbstractItemView::EditingState) return;
    edit(index);
}

void DataGrid::FocusCell() {
    if (!currentIndex().isValid()) SetCurrentCell(0, 0);
    setFocus(Qt::OtherFocusReason);
    StartEditing();
    if (auto* box = qobject_cast<QLineEdit*>(editor_.data())) {
        box->setFocus(Qt::OtherFocusReason);
        box->selectAll();
    }
}

void DataGrid::CommitEdit() {
    QWidget* editor = editor_.data();
    if (!editor) return;
    auto* box = qobject_cast<QLineEdit*>(editor);
    const bool typed = box && box->isModified();
    const QString text = box ? box->text() : QString();
    const QModelIndex index = editorIndex_;
    // Closed first, so that a message the window shows cannot make the editor commit again.
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    if (typed && index.isValid()) model_->setData(index, text, Qt::EditRole);
}

bool DataGrid::TabPressed(const QKeyEvent* key) {
    if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) return false;
    if (key->modifiers() & (Qt::AltModifier | Qt::MetaModifier)) return false;
    const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
    const bool withinGrid = key->modifiers() & Qt::ControlModifier;
    // The typed text is taken as leaving the cell by any other way takes it.
    const bool hadFocus = hasFocus() || (editor_ && editor_->hasFocus());
    CommitEdit();
    if (withinGrid) {
        const QModelIndex next = moveCursor(forward ? MoveNext : MovePrevious, Qt::NoModifier);
        if (next.isValid()) SetCurrentCell(next.row(), next.column());
        if (hasFocus() && editor_.isNull()) StartEditing();
        return true;
    }
    // From the grid itself, so that the window's focus chain goes on from the grid.
    if (hadFocus && !hasFocus()) setFocus(Qt::OtherFocusReason);
    focusNextPrevChild(forward);
    return true;
}

bool DataGrid::OfferKey(QKeyEvent* key) {
    if (forwarding_ || !keyHandler_) return false;
    return keyHandler_(key, CurrentColumn());
}

void DataGrid::EnterPressed() {
    const QModelIndex index = currentIndex();
    if (!index.isValid() || inEnter_) return;
    inEnter_ = true;
    const int row = index.row(), column = index.column();
    const QString text = CellText();
    // Closed first, so that a message the window shows cannot make the editor commit again.
    if (QWidget* editor = editor_.data()) closeEditor(editor, QAbstractItemDelegate::NoHint);
    if (!model_->IsCalculated(column) && commitHandler_) commitHandler_(row, column, text, CommitReason::Enter);
    model_->Refresh();
    if (enterHandler_) enterHandler_(row, column);
    inEnter_ = false;
    if (hasFocus() && editor_.isNull()) StartEditing();
}

void DataGrid::keyPressEvent(QKeyEvent* event) {
    if (TabPressed(event)) return;
    if (OfferKey(event)) return;
    if (IsEnter(event)) {
        EnterPressed();
        return;
    }
    // A key that opens an editor is handed on to it; the window has seen it already.
    forwarding_ = true;
    QTableView::keyPressEvent(event);
    forwarding_ = false;
}

void DataGrid::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    // A click picks its own cell; any other way into the grid edits the current one,
    // unless the focus only passed through on its way to an editor.
    if (event->reason() == Qt::MouseFocusReason || inEnter_) return;
    QTimer::singleShot(0, this, [this] {
        if (hasFocus() && editor_.isNull()) StartEditing();
    });
}

void DataGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    if (editor == editor_) editor_ = nullptr;
    QTableView::closeEditor(editor, hint);
}

void DataGrid::keyboardSearch(const QString&) {
    // Typing never jumps to a row that starts with the typed text.
}

}  // namespace kaltor

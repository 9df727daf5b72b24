/*
 * Creates the GridEditor for a cell and moves text between it and the model. createEditor caps the
 * length at the grid's column width in characters, copies the cell's alignment and then tells the
 * grid the editor is open. setEditorData fills the editor and selects its text; setModelData
 * writes back only text the user changed. The event filter offers each key press to the grid first
 * (Tab, then any key the grid claims, then Enter) and leaves the rest to Qt.
 */
#include "griddelegate.h"

#include <QKeyEvent>

#include "datagrid.h"
#include "grideditor.h"

namespace kaltor {

GridDelegate::GridDelegate(DataGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const {
    auto* editor = new GridEditor(parent);
    editor->setObjectName(QStringLiteral("gridEditor"));
    editor->setMaxLength(grid_->ColumnCharacters(index.column()));
    const QVariant alignment = index.data(Qt::TextAlignmentRole);
    if (alignment.isValid()) editor->setAlignment(alignment.value<Qt::Alignment>());
    // Called last, so the grid receives an editor whose length and alignment are already set.
    grid_->EditorOpened(editor, index);
    return editor;
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* box = qobject_cast<QLineEdit*>(editor);
    if (!box) return;
    box->setText(index.data(Qt::EditRole).toString());
    // With the text selected, the first key typed replaces the old value.
    box->selectAll();
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    auto* box = qobject_cast<QLineEdit*>(editor);
    // Leaving a cell that was not typed in stores nothing: an empty amount stays empty.
    if (!box || !box->isModified()) return;
    model->setData(index, box->text(), Qt::EditRole);
    // Cleared so that a second commit from the same editor, with no new typing, stores nothing
    // again.
    box->setModified(false);
}

bool GridDelegate::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Before Qt's own Tab handling, which would walk the cells.
        if (grid_->TabPressed(key)) return true;
        if (grid_->OfferKey(key)) return true;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            grid_->EnterPressed();
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

}  // namespace kaltor

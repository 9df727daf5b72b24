/*
 * Table model that holds only the grid's shape: captions, per-column alignment, calculated columns
 * and a row count. It fetches each cell's text from a supplier function and sends each edit to a
 * commit function. Without a supplier every cell reads empty, and without a commit setData refuses
 * all edits. Calculated columns are neither editable nor writable. SetColumns resets the model and
 * sets every alignment back to left, so SetAlignment has to come after it.
 */
#include "gridmodel.h"

namespace kaltor {

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {}

void GridModel::SetColumns(const QStringList& captions) {
    beginResetModel();
    captions_ = captions;
    alignments_ = QList<Qt::Alignment>(captions.size(), Qt::AlignLeft);
    endResetModel();
}

void GridModel::SetCalculatedColumns(const QList<int>& columns) { calculated_ = columns; }

void GridModel::SetAlignment(int column, Qt::Alignment alignment) {
    if (column >= 0 && column < alignments_.size()) alignments_[column] = alignment;
}

void GridModel::SetRowCount(int rows) {
    // Negative counts clamp to zero. For example, going from 3 to 5 rows inserts rows 3..4, and
    // going from 5 to 2 removes rows 2..4.
    rows = rows > 0 ? rows : 0;
    if (rows > rows_) {
        beginInsertRows({}, rows_, rows - 1);
        rows_ = rows;
        endInsertRows();
    } else if (rows < rows_) {
        beginRemoveRows({}, rows, rows_ - 1);
        rows_ = rows;
        endRemoveRows();
    }
}

void GridModel::AppendRow() { SetRowCount(rows_ + 1); }

void GridModel::Refresh() {
    if (rows_ > 0 && !captions_.isEmpty()) {
        // Covers every cell from (0,0) to the last row and column.
        emit dataChanged(index(0, 0), index(rows_ - 1, static_cast<int>(captions_.size()) - 1));
    }
}

QString GridModel::CellText(int row, int column) const {
    if (!supplier_ || row < 0 || row >= rows_ || column < 0 || column >= captions_.size()) return {};
    return supplier_(row, column);
}

int GridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(captions_.size());
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return CellText(index.row(), index.column());
    case Qt::TextAlignmentRole:
        // AlignVCenter is added to the column's horizontal alignment. A column beyond the
        // alignment list reads as left.
        return QVariant::fromValue(alignments_.value(index.column(), Qt::AlignLeft) | Qt::AlignVCenter);
    default: return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Horizontal) return captions_.value(section);
    // Rows are numbered from 1 in the vertical header.
    return section + 1;
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!calculated_.contains(index.column())) f |= Qt::ItemIsEditable;
    return f;
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || calculated_.contains(index.column()) || !commit_) return false;
    const bool stored = commit_(index.row(), index.column(), value.toString());
    // Emitted even when the commit refuses, so the view asks the supplier again and shows the
    // cell's stored value.
    emit dataChanged(index, index);
    return stored;
}

}  // namespace kaltor

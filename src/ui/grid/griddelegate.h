#pragma once
#include <QStyledItemDelegate>

namespace kaltor {

class DataGrid;

// Opens a GridEditor on a cell and routes the keys typed in it through the grid, so
// that the window sees every key first and decides what Enter does.
class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GridDelegate(DataGrid* grid);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DataGrid* grid_;
};

}  // namespace kaltor

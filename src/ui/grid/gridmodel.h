#pragma once
#include <QAbstractTableModel>
#include <QList>
#include <QStringList>
#include <functional>

namespace kaltor {

// The unbound model behind DataGrid: it keeps no cells of its own and asks the window's
// cell supplier for a cell whenever the view needs one, so a table of thousands of rows
// costs only the cells on the screen.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using CellSupplier = std::function<QString(int row, int column)>;
    // Stores an edit; false refuses it (the cell then shows what it showed before).
    using Commit = std::function<bool(int row, int column, const QString& text)>;

    explicit GridModel(QObject* parent = nullptr);

    void SetColumns(const QStringList& captions);
    void SetCalculatedColumns(const QList<int>& columns);
    bool IsCalculated(int column) const { return calculated_.contains(column); }
    void SetAlignment(int column, Qt::Alignment alignment);
    // Rows are added or removed at the end; the current cell stays where it is.
    void SetRowCount(int rows);
    void AppendRow();
    void SetCellSupplier(CellSupplier supplier) { supplier_ = std::move(supplier); }
    void SetCommit(Commit commit) { commit_ = std::move(commit); }
    // The view asks again for every row.
    void Refresh();
    QString CellText(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    QStringList captions_;
    QList<int> calculated_;
    QList<Qt::Alignment> alignments_;
    int rows_ = 0;
    CellSupplier supplier_;
    Commit commit_;
};

}  // namespace kaltor

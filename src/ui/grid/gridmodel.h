#pragma once
#include <QAbstractTableModel>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <functional>

namespace kaltor {

// The unbound model behind DataGrid: it keeps no cells of its own and asks the window's
// row supplier for a row whenever the view needs one.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using RowSupplier = std::function<QStringList(int row)>;
    // Stores an edit; false refuses it (the cell then shows what it showed before).
    using Commit = std::function<bool(int row, int column, const QString& text)>;

    explicit GridModel(QObject* parent = nullptr);

    void SetColumns(const QStringList& captions);
    void SetCalculatedColumns(const QList<int>& columns);
    bool IsCalculated(int column) const { return calculated_.contains(column); }
    void SetAlignment(int column, Qt::Alignment alignment) { alignments_.insert(column, alignment); }
    void SetRowCount(int rows);
    void AppendRow();
    void SetRowSupplier(RowSupplier supplier) { supplier_ = std::move(supplier); }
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
    QSet<int> calculated_;
    QHash<int, Qt::Alignment> alignments_;
    int rows_ = 0;
    RowSupplier supplier_;
    Commit commit_;
};

}  // namespace kaltor

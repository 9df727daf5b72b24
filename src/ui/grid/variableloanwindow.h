#pragma once
#include <QList>
#include <QString>
#include <string>

#include "base/kaltordialog.h"
#include "datagrid.h"
#include "loans/variableloan.h"
#include "report/reportbuttons.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QRadioButton;

namespace kaltor {

// The window behind both variable repayment loans: a grid of dated balances and rates
// over the session's loan table, the interest method, Calculate and the report menu.
// The split-balance loan adds a second balance, its interest, the total loan and the
// repayment apportioning.
class VariableLoanWindow : public KaltorDialog {
    Q_OBJECT
public:
    VariableLoanWindow(AppContext& context, bool split, QWidget* parent = nullptr);
    ~VariableLoanWindow() override;

    DataGrid* Grid() const { return SSDG1; }
    // The last row in use as this window counts it.
    int RowCount() const { return rowCount_; }
    const VariableLoanTotals& Totals() const { return totals_; }

    void Calculate();
    // What Display, Print and Text File do before their window opens.
    bool PrepareReport(ReportTarget target);

private:
    enum class CellKind { Date, Balance, Rate, Calculated };
    struct GridColumn {
        QString caption;
        int tableColumn;
        CellKind kind;
    };

    void BuildControls();
    void Load();
    GridTable& Table();
    int RowLimit();
    const GridColumn& ColumnAt(int gridColumn) const;

    // The grid's events.
    QStringList RowTexts(int row);
    bool GridKey(QKeyEvent* key, int gridColumn);
    bool CommitCell(int row, int gridColumn, const QString& text, DataGrid::CommitReason reason);
    void EnterInCell(int row, int gridColumn);

    void RunCalculation();
    void ShowTotals();
    void ComposeDescription();
    void MethodChosen(InterestMethod method);
    void ClearTable();
    void InsertRow();
    void DeleteRow();
    void ApportionRepayment();
    void BackToGrid();

    bool split_;
    QList<GridColumn> columns_;
    int rowCount_ = 0;
    VariableLoanTotals totals_;
    std::string description_;
    InterestMethod method_ = InterestMethod::Simple;
    ReportButtons* reportButtons_ = nullptr;

    QMenuBar* menuBar_ = nullptr;
    QAction* mnuDisplay = nullptr;
    QAction* mnuPrint = nullptr;
    QAction* mnuTextFile = nullptr;
    QAction* mnuMode = nullptr;
    QGroupBox* f3dgrid = nullptr;
    DataGrid* SSDG1 = nullptr;
    QLabel* lbldesc = nullptr;
    QLineEdit* txtdescr = nullptr;
    QGroupBox* f3dtotal = nullptr;
    QLabel* lbltotalinta = nullptr;
    QLabel* lbltotalintb = nullptr;
    QLabel* lbltotalint = nullptr;
    QGroupBox* lnlim = nullptr;
    QRadioButton* o3dsimple = nullptr;
    QRadioButton* o3dcompound = nullptr;
    QCheckBox* c3drb = nullptr;
    QCheckBox* c3dri = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdClear = nullptr;
    QPushButton* cmdinsrow = nullptr;
    QPushButton* cmddelRow = nullptr;
    QPushButton* cmdcalc = nullptr;
    QPushButton* cmdapport = nullptr;
    QLabel* lblsht = nullptr;
    QLabel* lblselprt = nullptr;
    QLabel* lblprtname = nullptr;
};

}  // namespace kaltor

#pragma once
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "base/kaltordialog.h"
#include "datagrid.h"
#include "gridadapter.h"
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
// over the loan's rows, the interest method, Calculate and the report menu. The
// split-balance loan adds a second balance, its interest, the total loan and the
// repayment apportioning. Every cell, button and report goes through the loan's rules.
class VariableLoanWindow : public KaltorDialog {
    Q_OBJECT
public:
    VariableLoanWindow(AppContext& context, bool split, QWidget* parent = nullptr);
    ~VariableLoanWindow() override;

    DataGrid* Grid() const { return SSDG1; }
    const VariableLoanTable& Loan() const { return *loan_; }
    // The last row in use as this window counts it.
    int RowCount() const { return loan_->rowCount; }

    void Calculate();
    // What Display, Print and Text File do before their window opens.
    std::optional<PreparedReport> PrepareReport(ReportTarget target);

private:
    void BuildControls();
    void BuildGrid();
    void Load();

    CellOutcome TypeCell(int row, const std::string& key, const std::string& text, CellEntry entry);
    void AfterCalculate(const Outcome& outcome);
    void ShowTotals();
    void MethodChosen(InterestMethod method);
    void ClearTable();
    void InsertRow();
    void DeleteRow();
    void ApportionRepayment();
    void BackToGrid();

    const LoanTableRules& rules_;
    VariableLoanTable* loan_ = nullptr;
    // The typed calculator's PrepareReport over this window's case.
    std::function<Outcome(PreparedReport&)> prepare_;
    // The typed calculator's Type over this window's case.
    std::function<void(const std::string& key, const std::string& text)> type_;
    std::unique_ptr<GridAdapter<VariableLoanRow>> grid_;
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

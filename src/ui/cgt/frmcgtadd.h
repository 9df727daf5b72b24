#pragma once
#include <memory>
#include <optional>

#include "base/kaltordialog.h"
#include "cgt/cgtregistercalculator.h"
#include "cgt/parcelentry.h"
#include "grid/datagrid.h"
#include "grid/gridadapter.h"
#include "report/reportbuttons.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kaltor {

// "CGT Data Entry": the parcels of the capital gains register in a grid of ten columns.
// Dates typed look up their quarter's CPI figure, a sale date is remembered for the next
// purchase, and the indexed cost of the row is shown as its figures change. The grid
// shows only the rows on the screen, so a register of tens of thousands of parcels opens
// and scrolls at once. Down on the last row appends a row.
class frmCGTadd : public KaltorDialog {
    Q_OBJECT
public:
    explicit frmCGTadd(AppContext& context, QWidget* parent = nullptr);
    ~frmCGTadd() override;

    DataGrid* Grid() const { return SSDG; }

    void InsertRow();
    void DeleteRow();
    // The append gesture: a new row after the last, its code cell current.
    void AppendRow();
    // Display, Print and File: the schedule of the register as it stands.
    std::optional<PreparedReport> PrepareReport(ReportTarget target);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void BuildGrid();
    CellOutcome TypeCell(int row, ParcelColumn column, const std::string& text, CellEntry entry);
    void ShowRefusal(const CgtProblem& problem, int row, ParcelColumn column);
    void ShowDescription(int row);
    void ClearFigures();
    void BackToGrid();
    void CommitTypedText(QLineEdit* box);

    CgtRegisterCase& reg_;
    // The last sale date accepted while the window is open.
    ParcelEntryMemory memory_;
    std::unique_ptr<GridAdapter<ParcelRow>> grid_;
    ReportButtons* reportButtons_ = nullptr;

    QGroupBox* f3dgrid = nullptr;
    DataGrid* SSDG = nullptr;
    QGroupBox* f3ddesc = nullptr;
    QLabel* lblodet = nullptr;
    QGroupBox* f3dicc = nullptr;
    QLabel* lblicc = nullptr;
    QGroupBox* f3dprofit = nullptr;
    QLabel* lblprofit = nullptr;
    QPushButton* cmdinsrow = nullptr;
    QPushButton* cmddelrow = nullptr;
    QPushButton* cmdexit = nullptr;
    QPushButton* cmdmode = nullptr;
    QPushButton* cmdfile = nullptr;
    QPushButton* cmddisplay = nullptr;
    QPushButton* cmdprint = nullptr;
    QLabel* lblselprt = nullptr;
    QLabel* lblprtname = nullptr;
};

}  // namespace kaltor

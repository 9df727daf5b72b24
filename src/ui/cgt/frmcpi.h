#pragma once
#include <memory>
#include <vector>

#include "base/kaltordialog.h"
#include "cgt/cgtregistercalculator.h"
#include "grid/datagrid.h"
#include "grid/gridadapter.h"

class QGroupBox;
class QPushButton;

namespace kaltor {

// "Capital Gains System": the CPI table as a grid of years and quarters. Figures typed
// are kept in the module's table at once; Accept saves the table as the user's own copy,
// which is read in place of the shipped one from then on. Cancel saves nothing.
class frmcpi : public KaltorDialog {
    Q_OBJECT
public:
    explicit frmcpi(AppContext& context, QWidget* parent = nullptr);
    ~frmcpi() override;

    DataGrid* Grid() const { return ssdcpi; }
    void Accept();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void BuildGrid();
    void GoToOpeningRow();

    CgtRegisterCase& reg_;
    // One entry a row of the grid, the year it shows: the figures live in reg_.cpi.
    std::vector<int> years_;
    std::unique_ptr<GridAdapter<int>> grid_;
    bool opened_ = false;

    QGroupBox* f3dcpi = nullptr;
    DataGrid* ssdcpi = nullptr;
    QPushButton* cmdAccept = nullptr;
    QPushButton* cmdcancel = nullptr;
};

}  // namespace kaltor

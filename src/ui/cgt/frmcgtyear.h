#pragma once
#include <optional>
#include <vector>

#include "base/kaltordialog.h"
#include "cgt/cgtregistercalculator.h"
#include "cgt/incomeyearsummary.h"
#include "report/reportbuttons.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kaltor {

// "Income Year Summary": the register's net capital gain of one income year. The income
// year, the entity (shared with the main window) and the earlier years' net capital losses
// (kept with the register and saved with it) go in; Calculate shows the return's labels
// H, A and V, and the report buttons hand the summary report to the viewer, the printer
// or a text file.
class frmcgtyear : public KaltorDialog {
    Q_OBJECT
public:
    explicit frmcgtyear(AppContext& context, QWidget* parent = nullptr);

    // Reads the boxes into the register; false (with the message shown and the focus on
    // the box at fault) when one cannot be taken.
    bool TakeBoxes();
    // Calculate: the summary of the year as the boxes give it.
    bool Calculate();
    std::optional<PreparedReport> PrepareReport(ReportTarget target);
    const IncomeYearSummary& Summary() const { return summary_; }

private:
    void BuildControls();
    void ShowLosses();
    void AddLossRow();
    void RemoveLossRow();
    void Refuse(QWidget* box, const std::string& message);

    CgtRegisterCase& reg_;
    IncomeYearSummary summary_;
    bool calculated_ = false;
    ReportButtons* reportButtons_ = nullptr;

    QLabel* lblIncomeYear = nullptr;
    QLineEdit* txtIncomeYear = nullptr;
    QLabel* lblEntity = nullptr;
    QComboBox* cboEntity = nullptr;
    QLabel* lblLosses = nullptr;
    QTableWidget* grdLosses = nullptr;
    QPushButton* cmdAddLoss = nullptr;
    QPushButton* cmdRemoveLoss = nullptr;
    QPushButton* cmdCalculate = nullptr;
    QLabel* lblGains = nullptr;
    QLabel* lblNetGain = nullptr;
    QLabel* lblCarried = nullptr;
    QPushButton* cmdDisplay = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdTextFile = nullptr;
    QPushButton* cmdClose = nullptr;
};

}  // namespace kaltor

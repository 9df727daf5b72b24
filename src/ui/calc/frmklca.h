#pragma once
#include <functional>
#include <memory>

#include "base/kaltordialog.h"
#include "loans/compoundaccrual.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kaltor {

class QtPrintDevice;

// "Compound Accrual of Loan": what a principal grows to when interest compounds over
// a number of periods, and a one-page summary printed straight to the printer.
class frmklca : public KaltorDialog {
    Q_OBJECT
public:
    explicit frmklca(AppContext& context, QWidget* parent = nullptr);

    // Where Print sends the summary; by default the printer reports go to. Tests give a PDF file.
    using DeviceFactory = std::function<std::unique_ptr<QtPrintDevice>()>;
    void SetPrintDevice(DeviceFactory factory) { deviceFactory_ = std::move(factory); }

    void Calculate();
    void PrintSummary();

private:
    void BuildControls();
    void Load();

    const CompoundAccrualCalculator& rules_ = CompoundAccrualRules();
    CompoundAccrualCase& accrual_;
    QLineEdit* txtCname = nullptr;
    QLineEdit* txtPrincipal = nullptr;
    QLineEdit* txtInterest = nullptr;
    QLineEdit* txtNumber = nullptr;
    QGroupBox* frmPmtper = nullptr;
    QButtonGroup* periodGroup_ = nullptr;
    QLabel* lblamount = nullptr;
    QLabel* lbltotint = nullptr;
    QPushButton* cmdcalc = nullptr;
    QPushButton* cmdmode = nullptr;
    QPushButton* cmdprint = nullptr;
    QPushButton* cmdcancel = nullptr;
    DeviceFactory deviceFactory_;
    bool loading_ = false;
};

}  // namespace kaltor

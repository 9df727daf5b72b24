#pragma once
#include <functional>
#include <memory>

#include "base/kaltordialog.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kaltor {

class QtPrintDevice;
struct CompoundAccrualCase;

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
    CompoundAccrualCase& Accrual();
    void BuildControls();
    void Load();

    QLineEdit* txtCname = nullptr;
    QLineEdit* txtPrincipal = nullptr;
    QLineEdit* txtInterest = nullptr;
    QLineEdit* txtNumber = nullptr;
    QGroupBox* frmPmtper = nullptr;
    QLabel* lblamount = nullptr;
    QLabel* lbltotint = nullptr;
    QPushButton* cmdcalc = nullptr;
    QPushButton* cmdmode = nullptr;
    QPushButton* cmdprint = nullptr;
    QPushButton* cmdcancel = nullptr;
    DeviceFactory deviceFactory_;
};

}  // namespace kaltor

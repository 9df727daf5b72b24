#pragma once
#include "base/kaltordialog.h"
#include "loans/effectiverate.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace kaltor {

// "Effective Annual Interest Rate": the yearly compound rate earned on an asset held
// from its acquisition to the current date, and its age.
class frmrateoninv : public KaltorDialog {
    Q_OBJECT
public:
    explicit frmrateoninv(AppContext& context, QWidget* parent = nullptr);

    void Calculate();

private:
    void BuildControls();
    void Load();

    const EffectiveRateCalculator& rules_ = EffectiveRateRules();
    EffectiveRateCase& rate_;
    QLineEdit* txtcost = nullptr;
    QLineEdit* txtsale = nullptr;
    QLineEdit* txtfirstd = nullptr;
    QLineEdit* txtsecondd = nullptr;
    QLabel* lblagec = nullptr;
    QLabel* lblerc = nullptr;
    QPushButton* cmdCalc = nullptr;
    QPushButton* cmdCancel = nullptr;
    bool loading_ = false;
};

}  // namespace kaltor

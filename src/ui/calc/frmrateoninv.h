#pragma once
#include "base/kaltordialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace kaltor {

struct EffectiveRateCase;

// "Effective Annual Interest Rate": the yearly compound rate earned on an asset held
// from its acquisition to the current date, and its age.
class frmrateoninv : public KaltorDialog {
    Q_OBJECT
public:
    explicit frmrateoninv(AppContext& context, QWidget* parent = nullptr);

    void Calculate();

private:
    EffectiveRateCase& Rate();
    void BuildControls();
    void Load();

    QLineEdit* txtcost = nullptr;
    QLineEdit* txtsale = nullptr;
    QLineEdit* txtfirstd = nullptr;
    QLineEdit* txtsecondd = nullptr;
    QLabel* lblagec = nullptr;
    QLabel* lblerc = nullptr;
    QPushButton* cmdCalc = nullptr;
    QPushButton* cmdCancel = nullptr;
};

}  // namespace kaltor

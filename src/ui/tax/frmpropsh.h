#pragma once
#include "base/kaltordialog.h"
#include "tax/propertysharescalculator.h"
#include "tax/taxcoverage.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kaltor {

// "Compare Property to Share Returns": a borrowed amount invested for one year in a
// property or in franked shares, each compared with the tax on the income alone.
// Calculated when a box is left, a year is chosen or Calculate is pressed; a loss is
// shown as its size under a red caption.
class frmpropsh : public KaltorDialog {
    Q_OBJECT
public:
    explicit frmpropsh(AppContext& context, QWidget* parent = nullptr);

    void Calculate();

private:
    void BuildControls();
    void Load();
    void ShowResults();

    const PropertySharesCalculator& rules_ = PropertySharesRules();
    PropertySharesCase& shares_;
    TaxScaleCoverage coverage_;
    QList<QLineEdit*> boxes_;
    QLineEdit* txtnti = nullptr;
    QLineEdit* txtborrow = nullptr;
    QLineEdit* txtrate = nullptr;
    QListWidget* lsttaxy = nullptr;
    QLineEdit* txtincome = nullptr;
    QLineEdit* txtexp = nullptr;
    QLineEdit* txtdep = nullptr;
    QLineEdit* txtyield = nullptr;
    QLineEdit* txtpctf = nullptr;
    QLineEdit* txtpf = nullptr;
    QLineEdit* txtdivinc = nullptr;
    QLabel* lblntaxed = nullptr;
    QLabel* lblpropint = nullptr;
    QLabel* lblshint = nullptr;
    QLabel* lblfcredits = nullptr;
    QLabel* lblpropplh = nullptr;
    QLabel* lblproppl = nullptr;
    QLabel* lblsplh = nullptr;
    QLabel* lblspl = nullptr;
    QLabel* lblptax = nullptr;
    QLabel* lblstax = nullptr;
    QLabel* lblpts = nullptr;
    QLabel* lblsts = nullptr;
    QLabel* lblplath = nullptr;
    QLabel* lblplat = nullptr;
    QLabel* lblslath = nullptr;
    QLabel* lblslat = nullptr;
    QPushButton* cmdcalc = nullptr;
    QPushButton* cmdcancel = nullptr;
    bool loading_ = false;
    bool telling_ = false;  // a refusal is being shown
};

}  // namespace kaltor

#pragma once
#include "base/kaltordialog.h"
#include "loans/splitloan.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace kaltor {

// "Variable Loan Repayment Apportion": shares a repayment between loans A and B of the
// split-balance loan in proportion to the balances of the row above `row`, and writes
// the repayment's date, the closing balances and the rate into row `row` of the loan.
class frmvarrepay : public KaltorDialog {
    Q_OBJECT
public:
    frmvarrepay(AppContext& context, VariableLoanTable& loan, int row, QWidget* parent = nullptr);

    void Apportion();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void Load();
    const Field<RepaymentCase>& FieldOf(const char* key) const;

    VariableLoanTable& loan_;
    int row_;
    RepaymentCase repayment_;

    QLabel* lbldate = nullptr;
    QLineEdit* txtdate = nullptr;
    QLabel* lblamt = nullptr;
    QLineEdit* txtamt = nullptr;
    QLabel* lblint = nullptr;
    QLineEdit* txtint = nullptr;
    QLabel* lblhead = nullptr;
    QLabel* lblloanabal = nullptr;
    QLabel* lblloanbbal = nullptr;
    QLabel* lblaapc = nullptr;
    QLabel* lblbapc = nullptr;
    QLabel* lblaclose = nullptr;
    QLabel* lblbclose = nullptr;
    QPushButton* cmdapp = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* lblh1 = nullptr;
};

}  // namespace kaltor

#pragma once
#include "variableloanwindow.h"

namespace kaltor {

// "Variable Repayment Loan (Split Balance)": the variable repayment loan with its balance
// split into loans A and B that share one rate, and repayments apportioned between them
// (report mode 15).
class frmvarloan1 : public VariableLoanWindow {
    Q_OBJECT
public:
    explicit frmvarloan1(AppContext& context, QWidget* parent = nullptr);
};

}  // namespace kaltor

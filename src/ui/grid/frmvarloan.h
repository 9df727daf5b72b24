#pragma once
#include "variableloanwindow.h"

namespace kaltor {

// "Variable Repayment Loan": interest on a loan whose balance and rate change on the
// dates typed into the grid, by simple or compound interest (report mode 2).
class frmvarloan : public VariableLoanWindow {
    Q_OBJECT
public:
    explicit frmvarloan(AppContext& context, QWidget* parent = nullptr);
};

}  // namespace kaltor

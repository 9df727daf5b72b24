/*
 * Opens the split-balance loan window, the VariableLoanWindow with its flag true.
 */
#include "frmvarloan1.h"

namespace kaltor {

frmvarloan1::frmvarloan1(AppContext& context, QWidget* parent) : VariableLoanWindow(context, true, parent) {
    setObjectName(QStringLiteral("frmvarloan1"));
    setWindowTitle(QStringLiteral("Variable Repayment Loan (Split Balance)"));
}

}  // namespace kaltor

KALTOR_WINDOW_OPENER(frmvarloan1)

/*
 * Opens the variable repayment loan window, the VariableLoanWindow with its flag false.
 */
#include "frmvarloan.h"

namespace kaltor {

frmvarloan::frmvarloan(AppContext& context, QWidget* parent) : VariableLoanWindow(context, false, parent) {
    setObjectName(QStringLiteral("frmvarloan"));
    setWindowTitle(QStringLiteral("Variable Repayment Loan"));
}

}  // namespace kaltor

KALTOR_WINDOW_OPENER(frmvarloan)

/*
 * Opens the loan window in simple-interest form; LoanWindow builds and runs it.
 */
#include "frmklsint.h"

namespace kaltor {

frmKlsint::frmKlsint(AppContext& context, QWidget* parent)
    : LoanWindow(context, LoanKind::Simple, QStringLiteral("KALTOR (Simple Interest)"), parent) {
    setObjectName(QStringLiteral("frmKlsint"));
}

}  // namespace kaltor

KALTOR_WINDOW_OPENER(frmKlsint)

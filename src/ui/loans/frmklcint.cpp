/*
 * Opens the shared loan window in compound interest mode under its own title; the base does
 * everything else.
 */
#include "frmklcint.h"

namespace kaltor {

frmKlcint::frmKlcint(AppContext& context, QWidget* parent)
    : LoanWindow(context, LoanKind::Compound, QStringLiteral("KALTOR (Compound Interest)"), parent) {
    setObjectName(QStringLiteral("frmKlcint"));
}

}  // namespace kaltor

KALTOR_WINDOW_OPENER(frmKlcint)

#include "frmklcint.h"

#include "loans/loancase.h"

namespace kaltor {

frmKlcint::frmKlcint(AppContext& context, QWidget* parent)
    : LoanWindow(context, kCompoundLoan, QStringLiteral("KALTOR (Compound Interest)"), QStringLiteral("Calcu&late"),
                 parent) {
    setObjectName(QStringLiteral("frmKlcint"));
}

}  // namespace kaltor

#include "frmklsint.h"

#include "loans/loancase.h"

namespace kaltor {

frmKlsint::frmKlsint(AppContext& context, QWidget* parent)
    : LoanWindow(context, kSimpleLoan, QStringLiteral("KALTOR (Simple Interest)"), QStringLiteral("Ca&lculate"),
                 parent) {
    setObjectName(QStringLiteral("frmKlsint"));
}

}  // namespace kaltor

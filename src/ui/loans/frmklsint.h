#pragma once
#include "loanwindow.h"

namespace kaltor {

// "KALTOR (Simple Interest)": flat interest on the whole principal, added on and
// repaid in equal instalments.
class frmKlsint : public LoanWindow {
    Q_OBJECT
public:
    explicit frmKlsint(AppContext& context, QWidget* parent = nullptr);
};

}  // namespace kaltor

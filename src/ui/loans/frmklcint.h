#pragma once
#include "loanwindow.h"

namespace kaltor {

// "KALTOR (Compound Interest)": level instalments, interest compounded each period.
class frmKlcint : public LoanWindow {
    Q_OBJECT
public:
    explicit frmKlcint(AppContext& context, QWidget* parent = nullptr);
};

}  // namespace kaltor

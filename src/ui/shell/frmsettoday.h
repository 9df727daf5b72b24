#pragma once
#include "base/kaltordialog.h"

class QLineEdit;

namespace kaltor {

// Set Today's Date: changes the session's "today" for every calculation and report.
class frmsettoday : public KaltorDialog {
    Q_OBJECT
public:
    explicit frmsettoday(AppContext& context, QWidget* parent = nullptr);

private:
    void Ok();
    QLineEdit* today_;
};

}  // namespace kaltor

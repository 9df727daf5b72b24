#pragma once
#include "base/kaltordialog.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kaltor {

class PathLabel;

// User Options: viewer font minimum, bold printing, help system, work directory.
class frmUsrOpt : public KaltorDialog {
    Q_OBJECT
public:
    explicit frmUsrOpt(AppContext& context, QWidget* parent = nullptr);

private:
    void ValidateFont();
    void ChangeDirectory();
    void Ok();

    QLineEdit* minFont_;
    QCheckBox* bold_;
    QRadioButton* chm_;
    QRadioButton* hlp_;
    PathLabel* workDirectory_;
    QPushButton* ok_;
};

}  // namespace kaltor

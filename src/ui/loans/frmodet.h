#pragma once
#include "base/kaltordialog.h"

class QLineEdit;
class QPushButton;

namespace kaltor {

// "Other Loan Details": four free texts for the heading of the loan report,
// stored trimmed in LoanCase as they are typed.
class frmodet : public KaltorDialog {
    Q_OBJECT
public:
    explicit frmodet(AppContext& context, QWidget* parent = nullptr);

    void Cancel();

protected:
    void EscapePressed() override { Cancel(); }

private:
    QLineEdit* txtaq = nullptr;
    QLineEdit* txtdt = nullptr;
    QLineEdit* txtlf = nullptr;
    QLineEdit* txtcn = nullptr;
    QPushButton* cmdok = nullptr;
    QPushButton* cmdcancel = nullptr;
};

}  // namespace kaltor

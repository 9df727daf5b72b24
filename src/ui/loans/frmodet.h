#pragma once
#include <string>

#include "base/kaltordialog.h"
#include "loans/loancalculator.h"

class QLineEdit;
class QPushButton;

namespace kaltor {

// "Other Loan Details": four free texts for the heading of the loan report, typed
// into the run's loan as they change (the rules keep them without their blanks).
class frmodet : public KaltorDialog {
    Q_OBJECT
public:
    explicit frmodet(AppContext& context, QWidget* parent = nullptr);

    void Cancel();

protected:
    void EscapePressed() override { Cancel(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const LoanCalculator& rules_ = LoanRules();
    LoanCase& loan_;
    QLineEdit* txtaq = nullptr;
    QLineEdit* txtdt = nullptr;
    QLineEdit* txtlf = nullptr;
    QLineEdit* txtcn = nullptr;
    QPushButton* cmdok = nullptr;
    QPushButton* cmdcancel = nullptr;
};

}  // namespace kaltor

#pragma once
#include <string>

#include "base/kaltordialog.h"
#include "loans/loancalculator.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace kaltor {

// "Report Selection": periodic or annual loan schedule, the payments falling in
// the first year and, for monthly or longer periods, payment dates instead of numbers.
// The choices are the report options of the run's loan.
class frmklrptsel1 : public KaltorDialog {
    Q_OBJECT
public:
    explicit frmklrptsel1(AppContext& context, QWidget* parent = nullptr);

    // Shows the window modally; true when the user confirmed a report.
    static bool Choose(AppContext& context, QWidget* parent);
    bool Confirmed() const { return confirmed_; }

    void Ok();
    void Cancel();

protected:
    void EscapePressed() override { Cancel(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Typed(const std::string& key, const QString& text);
    void DatesTicked(bool on);
    void StartDateLeft();
    bool DateOptionAllowed();

    QGroupBox* f3dReptype = nullptr;
    QRadioButton* O3dperiod = nullptr;
    QRadioButton* O3dannual = nullptr;
    QLabel* lblPmtsyr = nullptr;
    QListWidget* lstPmtsyr1 = nullptr;
    QCheckBox* c3ddate = nullptr;
    QLabel* lblsd = nullptr;
    QLineEdit* txtsd = nullptr;
    QPushButton* cmdok = nullptr;
    QPushButton* cmdCancel = nullptr;
    const LoanCalculator& rules_ = LoanRules();
    LoanCase& loan_;
    bool confirmed_ = false;
    bool quiet_ = false;  // no date check while warning or closing
};

}  // namespace kaltor

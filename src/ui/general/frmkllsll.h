#pragma once
#include <optional>
#include <string>

#include "base/kaltordialog.h"
#include "general/lslprojectioncalculator.h"
#include "report/reportbuttons.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace kaltor {

class FormBuilder;

// "Projected Long Service Leave Liability": the leave an employer owes an employee at a
// date, pro rata to service, as a sentence; the Reports menu gives report mode 3.
class frmkllsll : public KaltorDialog {
    Q_OBJECT
public:
    explicit frmkllsll(AppContext& context, QWidget* parent = nullptr);

    // Calculate: true when the answer is shown.
    bool Calculate();
    // What Display, Print and Text File do before their window opens.
    std::optional<PreparedReport> PrepareReport();

private:
    void BuildControls();
    void Load();
    // The dates as the calculation rewrote them.
    void ShowDates();

    const LslProjectionCalculator& rules_ = LslProjectionRules();
    LslProjection& lsl_;
    FormBuilder* form_ = nullptr;

    QLineEdit* txtpr = nullptr;
    QLineEdit* txtcas = nullptr;
    QLineEdit* txtqp = nullptr;
    QLineEdit* txtent = nullptr;
    QLineEdit* txtspsd = nullptr;
    QLineEdit* txtasatd = nullptr;
    QLineEdit* txtdwno = nullptr;
    QLabel* lblanswer = nullptr;
    QPushButton* cmdcalc = nullptr;
    QPushButton* cmdcancel = nullptr;
    ReportButtons* reportButtons_ = nullptr;
};

}  // namespace kaltor

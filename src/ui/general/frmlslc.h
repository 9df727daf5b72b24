#pragma once
#include <optional>
#include <string>

#include "base/kaltordialog.h"
#include "general/lslcalculationcalculator.h"
#include "report/reportbuttons.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kaltor {

class FormBuilder;

// "Long Service Leave Calculation": a lump sum paid on retirement for unused leave, split
// into the part taxed at 30 % plus Medicare and the part taxed at marginal rates. The
// Reports menu gives report mode 4; the Example menu opens frmlslex.
class frmlslc : public KaltorDialog {
    Q_OBJECT
public:
    explicit frmlslc(AppContext& context, QWidget* parent = nullptr);

    // Calculate: true when the two amounts are shown.
    bool Calculate();
    // What Display, Print and Text File do before their window opens.
    std::optional<PreparedReport> PrepareReport();
    void OpenExample();

private:
    void BuildControls();
    void Load();
    // The dates as the calculation rewrote them.
    void ShowDates();

    const LslCalculationCalculator& rules_ = LslCalculationRules();
    LslCalculation& lsl_;
    FormBuilder* form_ = nullptr;

    QLineEdit* txtpr = nullptr;
    QCheckBox* c3dinvalid = nullptr;
    QLineEdit* txtspsd = nullptr;
    QLineEdit* txtrd = nullptr;
    QLineEdit* txtlsa = nullptr;
    QLineEdit* txtunused = nullptr;
    QLineEdit* txtprior93 = nullptr;
    QLineEdit* txtpost93 = nullptr;
    QLabel* lbllsl30 = nullptr;
    QLabel* lbllslmr = nullptr;
    QPushButton* cmdcalc = nullptr;
    QPushButton* cmdcancel = nullptr;
    QAction* mnuExample = nullptr;
    ReportButtons* reportButtons_ = nullptr;
};

// "Unused Long Service Leave Example": the worked example of the calculation, with the
// answers it should give.
class frmlslex : public KaltorDialog {
    Q_OBJECT
public:
    explicit frmlslex(AppContext& context, QWidget* parent = nullptr);
};

}  // namespace kaltor

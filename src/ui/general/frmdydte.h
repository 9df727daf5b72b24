#pragma once
#include <string>

#include "base/kaltordialog.h"
#include "general/daysbetweencalculator.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace kaltor {

// "Calculate Days Between any two Dates": the days from one date to another, both
// counted, and the same in years of 365.25 days and days. No report.
class frmdydte : public KaltorDialog {
    Q_OBJECT
public:
    explicit frmdydte(AppContext& context, QWidget* parent = nullptr);

    // Calculate: true when the results are shown.
    bool Calculate();

private:
    void BuildControls();
    void Load();
    void Typed(const std::string& key, const QString& text);

    const DaysBetweenCalculator& rules_ = DaysBetweenRules();
    DaysBetween& between_;

    QLineEdit* txtfirstd = nullptr;
    QLineEdit* txtsecondd = nullptr;
    QLabel* lblanswer = nullptr;
    QLabel* lblyrs = nullptr;
    QLabel* lbldays = nullptr;
    QPushButton* cmdCalc = nullptr;
    QPushButton* cmdCancel = nullptr;
    bool loading_ = false;
};

}  // namespace kaltor

#pragma once
#include "base/kaltordialog.h"
#include "loans/sinkingfund.h"
#include "report/reportbuttons.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kaltor {

class FormBuilder;

// "Sinking Fund + Present Value": the level payment that builds a fund up to an
// amount over a term, recalculated at every change, printed or filed as report mode 12.
class frmsink : public KaltorDialog {
    Q_OBJECT
public:
    explicit frmsink(AppContext& context, QWidget* parent = nullptr);

    void Recalculate();
    // What Print and File do before their window opens.
    std::optional<PreparedReport> PrepareReport();

private:
    void BuildControls();
    void Load();
    // After a field has taken what was typed: the count of payments where it followed, then
    // the results.
    void Changed(const std::string& key);
    void ShowResults(bool shown);
    QString FrequencyText() const;

    const SinkingFundCalculator& rules_ = SinkingFundRules();
    SinkingFundCase& fund_;
    FormBuilder* form_ = nullptr;
    int counted_ = 0;  // the count of payments txttot shows
    QLineEdit* txtamt = nullptr;
    QLineEdit* txtint = nullptr;
    QLineEdit* txtterm = nullptr;
    QListWidget* lstpmt = nullptr;
    QLineEdit* txttot = nullptr;
    QGroupBox* f3dresult = nullptr;
    QGroupBox* f3dresult1 = nullptr;
    QGroupBox* f3dresult2 = nullptr;
    QLabel* lblresult = nullptr;
    QLabel* lblresult1 = nullptr;
    QLabel* lblresult2 = nullptr;
    QPushButton* cmdmode = nullptr;
    QPushButton* cmdprint = nullptr;
    QPushButton* cmdtext = nullptr;
    QPushButton* cmdcancel = nullptr;
    ReportButtons* reportButtons_ = nullptr;
    bool loading_ = false;
};

}  // namespace kaltor

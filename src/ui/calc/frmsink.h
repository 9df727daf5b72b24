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

// "Sinking Fund + Present Value": the level payment that builds a fund up to an
// amount over a term, recalculated at every change, printed or filed as report mode 12.
class frmsink : public KaltorDialog {
    Q_OBJECT
public:
    explicit frmsink(AppContext& context, QWidget* parent = nullptr);

    void Recalculate();
    // What Print and File do before their window opens.
    std::optional<PreparedReport> PrepareReport();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void Load();
    // Stores a box's text in its field, then recalculates.
    void Typed(const std::string& key, const QString& text);
    void ShowResults(bool shown);
    QString FrequencyText() const;

    const SinkingFundCalculator& rules_ = SinkingFundRules();
    SinkingFundCase& fund_;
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

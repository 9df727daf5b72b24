#pragma once
#include "base/kaltordialog.h"
#include "loans/cumulativeinvestment.h"
#include "report/reportbuttons.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kaltor {

// "Cumulative Investment": an investment's worth after a number of periods with regular
// contributions or reductions, recalculated at every change, reported as mode 11.
class frmcumi : public KaltorDialog {
    Q_OBJECT
public:
    explicit frmcumi(AppContext& context, QWidget* parent = nullptr);

    void Recalculate();
    // What Display, Print and File do before their window opens; nothing stops them.
    std::optional<PreparedReport> PrepareReport();

private:
    void BuildControls();
    void Load();
    void Typed(const char* key, const std::string& text);

    const CumulativeInvestmentCalculator& rules_ = CumulativeInvestmentRules();
    CumulativeInvestmentCase& investment_;
    QLineEdit* txtamt = nullptr;
    QLineEdit* txtcontrib = nullptr;
    QLineEdit* txtinflat = nullptr;
    QLineEdit* txtint = nullptr;
    QLineEdit* txtnp = nullptr;
    QListWidget* lstpmt = nullptr;
    QListWidget* lstpp = nullptr;
    QListWidget* lstposneg = nullptr;
    QGroupBox* f3dresult = nullptr;
    QLabel* lblresult = nullptr;
    QPushButton* cmdmode = nullptr;
    QPushButton* cmddisplay = nullptr;
    QPushButton* cmdprint = nullptr;
    QPushButton* cmdtext = nullptr;
    QPushButton* cmdcancel = nullptr;
    ReportButtons* reportButtons_ = nullptr;
    bool loading_ = false;
};

}  // namespace kaltor

#pragma once
#include <QHash>
#include <optional>
#include <string>

#include "base/kaltordialog.h"
#include "leasing/leasedcarsalecalculator.h"
#include "report/reportbuttons.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;

namespace kaltor {

// "Sale of Leased Motor Vehicle": the assessable profit when a leased car is bought
// from the lessor and sold, the least of the actual profit, the notional depreciation
// and the deductible lease charges. The Reports menu gives report mode 5.
class frmsllmv : public KaltorDialog {
    Q_OBJECT
public:
    explicit frmsllmv(AppContext& context, QWidget* parent = nullptr);

    // Calculate: true when the results are shown.
    bool Calculate();
    // What Display, Print and Text File do before their window opens.
    std::optional<PreparedReport> PrepareReport();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void Load();
    void Typed(const std::string& key, const QString& text);
    // Puts the car limit of the lease start's income year in the Luxury Limit box while
    // the user has not typed a figure of their own there.
    void FillLuxuryLimit();
    // The dates as the checks rewrote them, and the results of the last calculation.
    void ShowCase();

    const LeasedCarSaleCalculator& rules_ = LeasedCarSaleRules();
    LeasedCarSaleCase& sale_;
    QHash<QString, QLineEdit*> boxes_;

    QLineEdit* txtrpthead = nullptr;
    QLineEdit* txtocp = nullptr;
    QLineEdit* txtslo = nullptr;
    QLineEdit* txtclessor = nullptr;
    QLineEdit* txtsprice = nullptr;
    QLineEdit* txtnopmt = nullptr;
    QLineEdit* txtlpmt = nullptr;
    QLineEdit* txtlsd = nullptr;
    QLineEdit* txtleaseend = nullptr;
    QLineEdit* txtbuse = nullptr;
    QLineEdit* txtcapexp = nullptr;
    QLineEdit* txtluxlim = nullptr;
    QLineEdit* txtdtfr = nullptr;
    QLabel* lbltopmtout = nullptr;
    QLabel* lblout1 = nullptr;
    QLabel* lblout2 = nullptr;
    QLabel* lblout3 = nullptr;
    QLabel* lblout4 = nullptr;
    QPushButton* cmdcalc = nullptr;
    QPushButton* cmdcancel = nullptr;
    QMenuBar* menuBar_ = nullptr;
    QAction* mnuDisplay = nullptr;
    QAction* mnuPrint = nullptr;
    QAction* mnuTextFile = nullptr;
    QAction* mnuMode = nullptr;
    ReportButtons* reportButtons_ = nullptr;
    // The user typed into the Luxury Limit box; a figure of theirs is never replaced.
    bool luxuryLimitTyped_ = false;
    bool loading_ = false;
};

}  // namespace kaltor

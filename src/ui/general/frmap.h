#pragma once
#include <optional>
#include <string>

#include "base/kaltordialog.h"
#include "general/allocatedpensioncalculator.h"
#include "report/reportbuttons.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace kaltor {

// "Allocated Pension": the minimum and maximum yearly payments of an allocated pension
// from its balance, by the pensioner's age and the commencement date; report mode 13.
class frmap : public KaltorDialog {
    Q_OBJECT
public:
    explicit frmap(AppContext& context, QWidget* parent = nullptr);

    void Calculate();
    // What Display, Print and File do before their window opens.
    std::optional<PreparedReport> PrepareReport();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void Load();
    void Typed(const std::string& key, const QString& text);
    // A valid date in the commencement box becomes the commencement date; anything else
    // leaves the last valid one in force, without a message.
    void TakeCommencementDate();
    void ShowResults(bool shown);

    const AllocatedPensionCalculator& rules_ = AllocatedPensionRules();
    AllocatedPension& pension_;

    QLineEdit* txtamt = nullptr;
    QLineEdit* txtage = nullptr;
    QLineEdit* txtfirstd = nullptr;
    QLabel* lbldfa = nullptr;
    QLabel* lblllf = nullptr;
    QLabel* lbllla = nullptr;
    QLabel* lblulf = nullptr;
    QLabel* lblula = nullptr;
    QPushButton* cmdcalc = nullptr;
    QPushButton* cmddisplay = nullptr;
    QPushButton* cmdprint = nullptr;
    QPushButton* cmdtext = nullptr;
    QPushButton* cmdmode = nullptr;
    QPushButton* cmdcancel = nullptr;
    ReportButtons* reportButtons_ = nullptr;
    bool loading_ = false;
};

}  // namespace kaltor

#pragma once
#include "base/kaltordialog.h"
#include "report/reportbuttons.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kaltor {

struct SinkingFundCase;

// "Sinking Fund + Present Value": the level payment that builds a fund up to an
// amount over a term, recalculated at every change, printed or filed as report mode 12.
class frmsink : public KaltorDialog {
    Q_OBJECT
public:
    explicit frmsink(AppContext& context, QWidget* parent = nullptr);

    void Recalculate();
    // What Print and File do before their window opens.
    bool PrepareReport();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SinkingFundCase& Fund();
    void BuildControls();
    void Load();
    // A new term or frequency counts every payment of the term.
    void CountWholeTerm();
    QString FrequencyText();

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

#pragma once
#include "base/kaltordialog.h"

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
class frmklrptsel1 : public KaltorDialog {
    Q_OBJECT
public:
    explicit frmklrptsel1(AppContext& context, QWidget* parent = nullptr);

    // Shows the window modally; true when the user confirmed a report.
    static bool Choose(AppContext& context, QWidget* parent);

    void Ok();
    void Cancel();

protected:
    void EscapePressed() override { Cancel(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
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
    bool quiet_ = false;  // no date check while warning or closing
};

}  // namespace kaltor

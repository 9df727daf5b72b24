#pragma once
#include "loanwindow.h"

class QCheckBox;

namespace kaltor {

// "KALTOR (Lease/HP Calculator)": the loan window with a residual that can be
// solved for, payments in advance or arrears, a balloon first payment and the
// GST and motor vehicle settings of the lease report.
class frmKllint : public LoanWindow {
    Q_OBJECT
public:
    explicit frmKllint(AppContext& context, QWidget* parent = nullptr);

    void done(int result) override;

protected:
    void ShowCase() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildLeaseControls();
    void LoadLease();

    QGroupBox* frmtype = nullptr;
    QRadioButton* optlease = nullptr;
    QRadioButton* opthp = nullptr;
    QCheckBox* c3dballoon = nullptr;
    QLabel* lblballoon = nullptr;
    QLineEdit* txtballoon = nullptr;
    QRadioButton* optResidual = nullptr;
    QLineEdit* txtResidual = nullptr;
    QGroupBox* frmArad = nullptr;
    QRadioButton* optArrears = nullptr;
    QRadioButton* optAdvance = nullptr;
    QCheckBox* c3dgst = nullptr;
    QLabel* lblgst = nullptr;
    QLineEdit* txtgst = nullptr;
    QGroupBox* frmgsttype = nullptr;
    QRadioButton* optgst1 = nullptr;
    QLabel* Lblpostjuly = nullptr;
    QRadioButton* optgst2 = nullptr;
    QRadioButton* optgst3 = nullptr;
    QCheckBox* c3dmv = nullptr;
    QLabel* lbldep = nullptr;
    QLineEdit* txtdep = nullptr;
    QLabel* lblpu = nullptr;
    QLineEdit* txtpu = nullptr;

    QButtonGroup* contractGroup_ = nullptr;
    QButtonGroup* timingGroup_ = nullptr;
    QButtonGroup* methodGroup_ = nullptr;
};

}  // namespace kaltor

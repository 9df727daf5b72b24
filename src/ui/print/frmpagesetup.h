#pragma once
#include <array>

#include "base/kaltordialog.h"
#include "report/printlayout.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kaltor {

// "Page Setup": the four margins in millimetres or inches, checked against the
// page size and the printer's own margins, and the bold option.
class frmPageSetup : public KaltorDialog {
    Q_OBJECT
public:
    explicit frmPageSetup(AppContext& context, QWidget* parent = nullptr);

    // The margins in twips as last typed validly (top, bottom, left, right).
    const std::array<double, 4>& MarginTwips() const { return twips_; }
    bool Valid() const { return valid_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    double Factor() const;
    void ReadGeometry();
    void SelectUnits(int units);
    void ShowMargins();
    void Validate();
    void CheckAgainstPrinter(bool always);
    void PrinterSetup();
    void Store();

    std::array<QLineEdit*, 4> txtMargin_{};
    QRadioButton* optUnits0_ = nullptr;
    QRadioButton* optUnits1_ = nullptr;
    QLabel* lblHeightV_ = nullptr;
    QLabel* lblWidthV_ = nullptr;
    QCheckBox* c3dbold_ = nullptr;
    QCheckBox* c3dwide_ = nullptr;
    QPushButton* cmdOK_ = nullptr;

    PageGeometry geometry_;
    std::array<double, 4> twips_{kDefaultMargin, kDefaultMargin, kDefaultMargin, kDefaultMargin};
    int units_ = 0;
    bool valid_ = true;
    bool filling_ = false;
    bool checked_ = false;
};

}  // namespace kaltor

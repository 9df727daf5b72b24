#pragma once
#include <vector>

class QButtonGroup;
class QRadioButton;
class QWidget;

namespace kaltor {

// The payment period option buttons in `box`, Weekly to Yearly and then Daily where the
// window offers it; each is in `group` with its number of payments a year as its id.
// The caller lays them out.
std::vector<QRadioButton*> MakePaymentPeriodOptions(QWidget* box, QButtonGroup* group, bool withDaily);

}  // namespace kaltor

#pragma once
#include "base/kaltordialog.h"

class QListWidget;

namespace kaltor {

// The maker's other products, one line of "product.txt" per entry.
class frmother : public KaltorDialog {
    Q_OBJECT
public:
    explicit frmother(AppContext& context, QWidget* parent = nullptr);

private:
    void FitListToLines(QListWidget* list);
};

}  // namespace kaltor

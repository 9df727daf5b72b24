#pragma once
#include "base/kaltordialog.h"
#include "supplierdetails.h"

namespace kaltor {

// About the program: version, the maker and the supplier's details from "sup.txt".
class frmabout : public KaltorDialog {
    Q_OBJECT
public:
    explicit frmabout(AppContext& context, QWidget* parent = nullptr);

private:
    void OtherProducts();
    void WebPageAccess();
    SupplierDetails supplier_;
};

}  // namespace kaltor

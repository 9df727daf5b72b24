#pragma once
#include "base/kaltordialog.h"
#include "supplierdetails.h"

namespace kaltor {

// About the program: version, the maker and the supplier's details from "sup.txt", and
// the check of the tables in use against their published figures.
class frmabout : public KaltorDialog {
    Q_OBJECT
public:
    explicit frmabout(AppContext& context, QWidget* parent = nullptr);

private:
    void OtherProducts();
    void WebPageAccess();
    // Works out again every published figure the program ships a source for from the
    // tables in use and shows what agrees and what does not.
    void CheckTables();
    SupplierDetails supplier_;
};

}  // namespace kaltor

#pragma once
#include <optional>

#include "base/kaltordialog.h"
#include "cgt/cgtregistercalculator.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kaltor {

// "Import Trades": a broker's CSV file of trades into the register. Preview lists what
// each trade would add (a new parcel, a sale from the parcels the method takes, or
// nothing for a trade imported before); only then does Import change the register. A
// line that cannot be read is named in a message and nothing is added; Cancel (and Esc)
// change nothing.
class frmcgtimport : public KaltorDialog {
    Q_OBJECT
public:
    explicit frmcgtimport(AppContext& context, QWidget* parent = nullptr);

    void Preview();
    void Import();

private:
    void BuildControls();
    void Browse();
    void Changed();

    CgtRegisterCase& reg_;
    CpiTable cpi_;
    std::optional<CgtRegister> previewed_;

    QLineEdit* txtfile = nullptr;
    QPushButton* cmdbrowse = nullptr;
    QListWidget* lstmethod = nullptr;
    QListWidget* lstpreview = nullptr;
    QLabel* lblsummary = nullptr;
    QPushButton* cmdpreview = nullptr;
    QPushButton* cmdimport = nullptr;
    QPushButton* cmdcancel = nullptr;
};

}  // namespace kaltor

#pragma once
#include <optional>

#include "base/kaltordialog.h"
#include "cgt/cgtregistercalculator.h"
#include "cgt/partialsale.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kaltor {

// "Sell Part of a Holding": shares of a code sold on a date at a price, taken from the
// register's unsold parcels by the method chosen. Preview shows which parcels the sale
// takes and which is split; only then does Sell change the register. Cancel (and Esc)
// change nothing.
class frmcgtsell : public KaltorDialog {
    Q_OBJECT
public:
    explicit frmcgtsell(AppContext& context, QWidget* parent = nullptr);

    void Preview();
    void Sell();

private:
    void BuildControls();
    // Anything changed after a preview makes it stale: Sell waits for another.
    void Changed();
    void ListParcels();
    std::optional<PartSale> ReadSale();
    long SaleDay();

    CgtRegisterCase& reg_;
    CpiTable cpi_;
    std::optional<CgtRegister> previewed_;

    QLineEdit* txtcode = nullptr;
    QLineEdit* txtsdate = nullptr;
    QLineEdit* txtqty = nullptr;
    QLineEdit* txtprice = nullptr;
    QLineEdit* txtbrok = nullptr;
    QListWidget* lstmethod = nullptr;
    QListWidget* lstparcels = nullptr;
    QListWidget* lstpreview = nullptr;
    QPushButton* cmdpreview = nullptr;
    QPushButton* cmdok = nullptr;
    QPushButton* cmdcancel = nullptr;
};

}  // namespace kaltor

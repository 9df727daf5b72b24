#pragma once
#include "entitystorewindow.h"

namespace kaltor {

struct CgtRegister;

// "Store Data File" of the capital gains module: the register as "CODE.DCM".
class frmdatsav : public EntityStoreWindow {
    Q_OBJECT
public:
    // `reg` must outlive the window.
    frmdatsav(AppContext& context, CgtRegister& reg, QWidget* parent = nullptr);
};

}  // namespace kaltor

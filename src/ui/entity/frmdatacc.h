#pragma once
#include "entityaccesswindow.h"

namespace kaltor {

struct CgtRegister;

// "Select Data File to Process" / "Delete Data File" of the capital gains module: the
// "CODE.DCM" register files of the work folder, retrieved into the register or deleted.
class frmdatacc : public EntityAccessWindow {
    Q_OBJECT
public:
    // `reg` must outlive the window; it changes only when a register is retrieved.
    frmdatacc(AppContext& context, CgtRegister& reg, EntityFileMode mode, QWidget* parent = nullptr);
};

}  // namespace kaltor

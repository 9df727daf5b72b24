#pragma once
#include "entityaccesswindow.h"

namespace kaltor {

// "Retrieve Data File" / "Delete Data File" of the Division 7A module: the "CODE.D7M"
// files of the work folder, retrieved into the run's Div7aCase or deleted.
class frm7datacc : public EntityAccessWindow {
    Q_OBJECT
public:
    frm7datacc(AppContext& context, EntityFileMode mode, QWidget* parent = nullptr);
};

}  // namespace kaltor

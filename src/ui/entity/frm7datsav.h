#pragma once
#include "entitystorewindow.h"

namespace kaltor {

// "Store Data File" of the Division 7A module: the run's Div7aCase as "CODE.D7M".
class frm7datsav : public EntityStoreWindow {
    Q_OBJECT
public:
    explicit frm7datsav(AppContext& context, QWidget* parent = nullptr);
};

}  // namespace kaltor

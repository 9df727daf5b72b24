/*
 * Gives EntityStoreWindow the capital gains file module bound to `reg`.
 */
#include "frmdatsav.h"

#include "entityfilemodules.h"

namespace kaltor {

frmdatsav::frmdatsav(AppContext& context, CgtRegister& reg, QWidget* parent)
    : EntityStoreWindow(context, CgtFileModule(context, reg), parent) {}

}  // namespace kaltor

/*
 * Gives EntityAccessWindow the capital gains file module bound to `reg`, plus the mode.
 */
#include "frmdatacc.h"

#include "entityfilemodules.h"

namespace kaltor {

frmdatacc::frmdatacc(AppContext& context, CgtRegister& reg, EntityFileMode mode, QWidget* parent)
    : EntityAccessWindow(context, CgtFileModule(context, reg), mode, parent) {}

}  // namespace kaltor

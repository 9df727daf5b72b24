/*
 * Gives EntityAccessWindow the Division 7A file module and the chosen mode.
 */
#include "frm7datacc.h"

#include "entityfilemodules.h"

namespace kaltor {

frm7datacc::frm7datacc(AppContext& context, EntityFileMode mode, QWidget* parent)
    : EntityAccessWindow(context, Div7aFileModule(context), mode, parent) {}

}  // namespace kaltor

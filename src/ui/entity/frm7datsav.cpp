/*
 * Gives EntityStoreWindow the Division 7A file module to store with.
 */
#include "frm7datsav.h"

#include "entityfilemodules.h"

namespace kaltor {

frm7datsav::frm7datsav(AppContext& context, QWidget* parent)
    : EntityStoreWindow(context, Div7aFileModule(context), parent) {}

}  // namespace kaltor

#pragma once
// The two modules whose cases are kept in entity files.
#include "entityfilemodule.h"

namespace kaltor {

struct AppContext;
struct CgtRegister;

// Division 7A: "CODE.D7M" files holding the run's Div7aCase (retrieve reads into the case
// as it stands, which the window has set to its defaults).
EntityFileModule Div7aFileModule(AppContext& context);
// Capital gains: "CODE.DCM" register files holding `reg`, which must outlive the module.
EntityFileModule CgtFileModule(AppContext& context, CgtRegister& reg);

}  // namespace kaltor

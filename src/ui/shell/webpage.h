#pragma once
#include <string>

#include "base/appcontext.h"

namespace kaltor {

// The web buttons of the start and About windows: asks whether to close the
// program for an update, then (unless Cancel) opens the supplier's web site.
// Returns the answer; on Yes the caller ends the program.
MessageAnswer AskAndOpenSupplierWeb(AppContext& context, const std::string& webText);

}  // namespace kaltor

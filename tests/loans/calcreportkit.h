#pragma once
// Report runs for the calculator tests, and a prefix test for their lines.
#include <string>

#include "reportrun.h"

namespace kaltor::testing {

inline bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace kaltor::testing

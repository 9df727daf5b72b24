#pragma once
// A date box's text as a calculation reads it: checked, then rewritten in the long form.
#include <optional>
#include <string>

#include "shell/dates.h"

namespace kaltor {

// The date of a typed text (digit-only forms included). A valid text is rewritten in
// the long form, as the box shows it once the calculation has read it; an invalid one
// is left as typed and gives no date.
std::optional<CivilDate> ReadCaseDate(std::string& text, const DateSettings& dates);

// Whole calendar days from one date to another (negative when the second is earlier).
long DaysFromTo(const CivilDate& from, const CivilDate& to);

}  // namespace kaltor

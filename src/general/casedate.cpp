#include "general/casedate.h"

namespace kaltor {

std::optional<CivilDate> ReadCaseDate(std::string& text, const DateSettings& dates) {
    if (!IsValidDate(text, dates)) return std::nullopt;
    // The long form is what the parser reads back: "010710" only parses once expanded.
    std::string normalised = NormaliseDate(text, dates);
    auto date = ParseDate(normalised, dates);
    if (date) text = std::move(normalised);
    return date;
}

long DaysFromTo(const CivilDate& from, const CivilDate& to) { return CivilToDays(to) - CivilToDays(from); }

}  // namespace kaltor

/*
 * Checks a value read from a data file against what the field's box would take. Each refusal is
 * worded as the key, the printed text in quotes, then the reason. Text goes through
 * TextWidthProblem. A number must be finite, then whole where its type demands, then in the choice
 * list, 0 or 1, or within the field's range.
 */
#include "shell/fieldtable.h"

namespace kaltor {

std::optional<std::string> FileValueProblem(const FieldSpec& field, const std::string& text, double value) {
    const auto refused = [&](const std::string& why) {
        return std::optional<std::string>(field.key + " \"" + PrintableText(text) + "\" " + why);
    };
    if (field.type == FieldType::Text) {
        // A negative width becomes 0, which TextWidthProblem reads as any length.
        if (const auto problem = TextWidthProblem(text, static_cast<std::size_t>(std::max(field.width, 0)))) {
            return refused(*problem);
        }
        return std::nullopt;
    }
    // YesNo, Date and Result fields are not checked here.
    if (!field.IsNumber()) return std::nullopt;
    if (!std::isfinite(value)) return refused("is not a number");
    const bool whole = field.type == FieldType::Count || field.type == FieldType::Choice ||
                       field.type == FieldType::Flag;
    // A Count of 2.5 is refused here, before any range is looked at.
    if (whole && value != std::floor(value)) return refused("is not a whole number");
    if (field.type == FieldType::Choice) {
        if (std::find(field.choices.begin(), field.choices.end(), static_cast<long>(value)) != field.choices.end())
            return std::nullopt;
        std::string allowed;
        // Joins the allowed values with commas: choices {0, 1, 3} give "0, 1, 3".
        for (const long c : field.choices) allowed += (allowed.empty() ? "" : ", ") + std::to_string(c);
        return refused("is not one of " + allowed);
    }
    if (field.type == FieldType::Flag) return value == 0 || value == 1 ? std::nullopt : refused("is not 0 or 1");
    if (value < field.Low() || value > field.High()) return refused("is outside " + FieldRangeText(field));
    return std::nullopt;
}

}  // namespace kaltor

#pragma once
// Numbered families of table rows: how the rows behind a grid reach case files.
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "shell/dates.h"
#include "shell/fieldtable.h"
#include "shell/numbers.h"

namespace kaltor {

//
// A table behind a grid reaches case files as one numbered family: member N holds row N
// as its parts separated by commas, "row0 = 01/07/2010, 100000, 8". A part may be left
// empty ("01/07/2010,, 8"), and a member holding its first part alone leaves the others
// empty ("row2 = 31/08/2010"). The results a calculation writes into the rows form
// numbered result families of their own ("interest1" onwards).

// One part of a family's member: a cell of the row.
template <class Row>
struct RowPart {
    std::string name;  // as messages and the family's help name it: "loan balance"
    // Takes the part's text (trimmed, never empty) into the row; why it cannot be taken.
    std::function<std::optional<std::string>(Row&, const std::string& text, const DateSettings&)> read;
    // The part as the member prints it; empty when the row holds none.
    std::function<std::string(const Row&, const DateSettings&)> print;
};

// The largest number a grid cell of fifteen characters can be typed with, and past it.
constexpr double kRowNumberLimit = 1e15;

// A date kept as a day number (whole days after 31/12/1911, as DayNumber counts them).
template <class Row>
RowPart<Row> DayPart(std::string name, std::optional<long> Row::*member) {
    RowPart<Row> part;
    part.name = name;
    part.read = [name, member](Row& row, const std::string& text,
                               const DateSettings& dates) -> std::optional<std::string> {
        if (!IsValidDate(text, dates)) return name + " \"" + text + "\" is not a date (dd/mm/yyyy)";
        row.*member = DayNumber(NormaliseDate(text, dates), dates);
        return std::nullopt;
    };
    part.print = [member](const Row& row, const DateSettings& dates) {
        return (row.*member) ? DateFromDayNumber(*(row.*member), dates) : std::string();
    };
    return part;
}

// A number as typed (not rounded); a number no cell could hold is refused.
template <class Row>
RowPart<Row> NumberPart(std::string name, std::optional<double> Row::*member) {
    RowPart<Row> part;
    part.name = name;
    part.read = [name, member](Row& row, const std::string& text, const DateSettings&) -> std::optional<std::string> {
        const double value = LeadingNumber(text);
        if (!IsNumeric(text) || !std::isfinite(value) || std::fabs(value) >= kRowNumberLimit) {
            return name + " \"" + text + "\" is not a number (below 1e15)";
        }
        row.*member = value;
        return std::nullopt;
    };
    part.print = [member](const Row& row, const DateSettings&) {
        return (row.*member) ? NumberText(*(row.*member)) : std::string();
    };
    return part;
}

// The family of the record's `rows`, member N standing for rows[N]. The description gives
// the key ("row"), the numbers, the width of a member's text and the meaning; its type is
// Text. `example` shows a member's text in messages. A member read replaces its whole row,
// results included. Case is the record; the rows may be a member of one of its bases.
template <class Case, class Owner, class Row>
Field<Case> RowFamilyField(FieldSpec description, std::vector<Row> Owner::*rows, std::vector<RowPart<Row>> parts,
                           std::string example) {
    static_assert(std::is_base_of_v<Owner, Case>, "the rows are a member of the record");
    Field<Case> field;
    static_cast<FieldSpec&>(field) = std::move(description);
    field.type = FieldType::Text;
    std::string names;
    for (const RowPart<Row>& part : parts) names += (names.empty() ? "" : ", ") + part.name;
    field.get = [](const Case&) { return std::string(); };
    field.set = [](Case&, double, const std::string&) {};
    field.getAt = [rows, parts](const Case& record, int number, const DateSettings& dates) {
        const std::vector<Row>& table = record.*rows;
        if (number < 0 || static_cast<std::size_t>(number) >= table.size()) return std::string();
        const Row& row = table[static_cast<std::size_t>(number)];
        std::vector<std::string> texts;
        for (const RowPart<Row>& part : parts) texts.push_back(part.print(row, dates));
        const bool restEmpty = std::all_of(texts.begin() + 1, texts.end(),
                                           [](const std::string& t) { return t.empty(); });
        if (restEmpty) return texts.front();
        std::string text = texts.front();
        for (std::size_t i = 1; i < texts.size(); ++i) text += texts[i].empty() ? "," : ", " + texts[i];
        return text;
    };
    field.setAt = [rows, parts, names, example](Case& record, int number, const std::string& text,
                                                const DateSettings& dates) -> std::optional<std::string> {
        std::vector<Row>& table = record.*rows;
        if (number < 0 || static_cast<std::size_t>(number) >= table.size()) {
            return "the table holds rows 0 to " + std::to_string(static_cast<long>(table.size()) - 1);
        }
        Row row{};
        if (!Trim(text).empty()) {
            std::vector<std::string> texts;
            for (std::size_t start = 0;;) {
                const std::size_t comma = text.find(',', start);
                texts.push_back(
                    Trim(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
                if (comma == std::string::npos) break;
                start = comma + 1;
            }
            if (texts.size() == 1) texts.resize(parts.size());
            if (texts.size() != parts.size()) {
                return "\"" + text + "\" is not " + names + " (e.g. " + example + ")";
            }
            for (std::size_t i = 0; i < parts.size(); ++i) {
                if (texts[i].empty()) continue;
                if (std::optional<std::string> refused = parts[i].read(row, texts[i], dates)) return refused;
            }
        }
        table[static_cast<std::size_t>(number)] = std::move(row);
        return std::nullopt;
    };
    return field;
}

// A numbered family of results the calculation writes into the rows: member N prints
// print(rows[N]), nothing when that is empty. Never read from a case file.
template <class Case, class Owner, class Row>
Field<Case> ResultFamilyField(std::string key, std::string meaning, FieldNumbers numbers, std::vector<Row> Owner::*rows,
                              std::type_identity_t<std::function<std::string(const Row&)>> print) {
    static_assert(std::is_base_of_v<Owner, Case>, "the rows are a member of the record");
    Field<Case> field = ResultField<Case>(std::move(key), std::move(meaning),
                                          [](const Case&) { return std::string(); });
    field.numbers = numbers;
    field.getAt = [rows, print](const Case& record, int number, const DateSettings&) {
        const std::vector<Row>& table = record.*rows;
        if (number < 0 || static_cast<std::size_t>(number) >= table.size()) return std::string();
        return print(table[static_cast<std::size_t>(number)]);
    };
    field.setAt = [](Case&, int, const std::string&, const DateSettings&) { return std::optional<std::string>(); };
    return field;
}

}  // namespace kaltor

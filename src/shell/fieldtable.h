#pragma once
// A calculator's fields, one row each: the key a case file gives it, what its box
// takes, how wide the box is and how it rounds what is typed. The window builds its
// boxes from this table and the case file its keys, so both read a figure alike.
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "shell/codepage.h"
#include "shell/dates.h"
#include "shell/numbers.h"

namespace kaltor {

// How a field's value is read, checked and printed.
enum class FieldType {
    Amount,  // dollars, rounded to the cent
    Rate,    // percent a year, rounded to 0.001
    Count,   // whole number
    Number,  // any number, rounded only where the field has a step
    Choice,  // one of a fixed list of whole numbers
    YesNo,   // "Y" or "N"
    Flag,    // 0 or 1
    Text,    // free text up to the box's width
    Date,    // a date, kept in the long form
    Result,  // written by the calculation; never typed
};

// The numbers a numbered family takes: row0 .. row200 for {0, 200}.
struct FieldNumbers {
    int first = 0;
    int last = 0;
};

struct FieldRange {
    double low = 0;
    double high = 0;
};

// Everything about a field but how it reaches the record.
struct FieldSpec {
    std::string key{};  // the record's field name; for a family, the prefix ("row")
    FieldType type = FieldType::Number;
    int width = 0;    // characters its box takes
    double step = 0;  // what is typed is rounded to this step (0: kept as typed)
    KeyKind keyKind = KeyKind::Text;
    std::string defaultText{};    // the value a new case starts with
    std::vector<long> choices{};  // Choice: the values allowed
    std::string meaning{};        // for help
    bool derived = false;        // the default follows other fields (see Calculator::Complete)
    std::optional<FieldRange> range{};      // numbers allowed, when not what the width holds
    bool blankKeeps = false;     // a box holding no number leaves the value as it was
    std::optional<FieldNumbers> numbers{};  // a numbered family: key+first .. key+last
    bool trimmed = false;        // a text is stored without its leading and trailing blanks
    std::string notApplicable{};  // a result that can print "N/A": when that is, and why

    bool IsNumber() const {
        return type == FieldType::Amount || type == FieldType::Rate || type == FieldType::Count ||
               type == FieldType::Number || type == FieldType::Choice || type == FieldType::Flag;
    }
    bool Numbered() const { return numbers.has_value(); }
    // The numbers a box of this width can hold: up to width digits, or a minus sign and
    // one digit fewer.
    double Low() const { return range ? range->low : -(std::pow(10.0, width - 1) - 1); }
    double High() const { return range ? range->high : std::pow(10.0, width) - 1; }
    // A value as the box keeps it: rounded to the field's step (halves up).
    double Rounded(double value) const { return step > 0 ? RoundedToStep(value, step, 0) : value; }
};

// A field of the record Case: its description, and how its value is read and stored. A
// number is stored from its value, any other field from its text.
template <class Case>
struct Field : FieldSpec {
    std::function<std::string(const Case&)> get;  // as a case file prints it
    std::function<void(Case&, double value, const std::string& text)> set;
    // A numbered family reads and writes its members by number (dates in the members are
    // read and printed by the session's date settings); setAt returns why a member's text
    // cannot be taken.
    std::function<std::string(const Case&, int number, const DateSettings&)> getAt;
    std::function<std::optional<std::string>(Case&, int number, const std::string& text, const DateSettings&)>
        setAt;
    // For a text field that takes only some texts: why a text is not one of them (the
    // record is left as it was).
    std::function<std::optional<std::string>(const std::string& text)> check;
    // A member that can hold no value: a box holding no number leaves it without one.
    std::function<void(Case&)> clear;
};

template <class Case>
using FieldTable = std::vector<Field<Case>>;

// Number text as case files hold it ("." separator, no "-0"; NumberText reads back).
inline std::string FieldNumberText(double value) { return NumberText(value); }

// A field stored in a member of the record. Numbers of any arithmetic or enumeration
// type, bool (as Y/N, or 0/1 for a number field: a Flag or a Choice of 0 and 1), text
// and optional numbers (empty prints 0; a box holding no number leaves them without a
// value).
//
// A whole-number member takes only what its type holds: the field's range is narrowed to
// it, so that a case file refuses a value past it (naming the range) instead of storing
// another number, and what is typed is rounded to the nearest whole number, halves to
// even, as a number put into a whole-number variable is.
template <class Case, class T>
Field<Case> MemberField(FieldSpec description, T Case::*member) {
    Field<Case> field;
    static_cast<FieldSpec&>(field) = std::move(description);
    const FieldType type = field.type;
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        if (field.IsNumber() && type != FieldType::Choice && type != FieldType::Flag) {
            constexpr double lowest = static_cast<double>(std::numeric_limits<T>::lowest());
            constexpr double highest = static_cast<double>(std::numeric_limits<T>::max());
            field.range = FieldRange{std::max(field.Low(), lowest), std::min(field.High(), highest)};
        }
    }
    if constexpr (std::is_same_v<T, std::string>) {
        field.get = [member](const Case& c) { return c.*member; };
        field.set = [member, trimmed = field.trimmed](Case& c, double, const std::string& text) {
            c.*member = trimmed ? Trim(text) : text;
        };
    } else if constexpr (std::is_same_v<T, bool>) {
        const bool number = field.IsNumber();
        field.get = [member, number](const Case& c) {
            if (number) return std::string(c.*member ? "1" : "0");
            return std::string(c.*member ? "Y" : "N");
        };
        field.set = [member, number](Case& c, double value, const std::string& text) {
            c.*member = number ? value != 0 : (text == "Y" || text == "y");
        };
    } else if constexpr (std::is_same_v<T, std::optional<double>>) {
        field.get = [member](const Case& c) { return FieldNumberText((c.*member).value_or(0)); };
        field.set = [member](Case& c, double value, const std::string&) { c.*member = value; };
        field.clear = [member](Case& c) { c.*member = std::nullopt; };
    } else if constexpr (std::is_enum_v<T>) {
        field.get = [member](const Case& c) { return FieldNumberText(static_cast<double>(c.*member)); };
        field.set = [member](Case& c, double value, const std::string&) {
            c.*member = static_cast<T>(static_cast<std::underlying_type_t<T>>(value));
        };
    } else if constexpr (std::is_same_v<T, float>) {
        field.get = [member](const Case& c) { return FieldNumberText(SingleValue(c.*member)); };
        field.set = [member](Case& c, double value, const std::string&) { c.*member = static_cast<float>(value); };
    } else {
        static_assert(std::is_arithmetic_v<T>, "a field is text, a number, a bool or an enumeration");
        field.get = [member](const Case& c) { return FieldNumberText(static_cast<double>(c.*member)); };
        field.set = [member](Case& c, double value, const std::string&) {
            if constexpr (std::is_integral_v<T>) {
                // The range keeps case files within the type; a box past it (a pasted
                // figure) still never stores a wrapped number.
                constexpr double low = static_cast<double>(std::numeric_limits<T>::lowest());
                constexpr double high = static_cast<double>(std::numeric_limits<T>::max());
                value = std::isnan(value) ? 0 : std::clamp(std::nearbyint(value), low, high);
            }
            c.*member = static_cast<T>(value);
        };
    }
    return field;
}

// A result of the calculation: printed by solve, never typed.
template <class Case>
Field<Case> ResultField(std::string key, std::string meaning, std::function<std::string(const Case&)> get) {
    Field<Case> field;
    field.key = std::move(key);
    field.type = FieldType::Result;
    field.meaning = std::move(meaning);
    field.get = std::move(get);
    field.set = [](Case&, double, const std::string&) {};
    return field;
}

// A result field that prints "N/A" when it has no figure, with the reason given to
// programs that read the results.
template <class Case>
Field<Case> NotApplicableWhen(std::string reason, Field<Case> field) {
    field.notApplicable = std::move(reason);
    return field;
}

// The field of a table by its key; null when there is none.
template <class Case>
const Field<Case>* FindField(const FieldTable<Case>& table, const std::string& key) {
    for (const Field<Case>& field : table) {
        if (field.key == key) return &field;
    }
    return nullptr;
}

// Stores a checked value, rounded as the box rounds it. Nothing given for a member that
// can hold no value leaves it without one, as an empty box does.
template <class Case>
void StoreField(Case& record, const Field<Case>& field, double value, const std::string& text) {
    if (field.clear && text.empty()) {
        field.clear(record);
        return;
    }
    field.set(record, field.IsNumber() ? field.Rounded(value) : 0.0, text);
}

// What the user typed into the field's box: a number box takes the leading number of
// its text (nothing, or a sign alone, is 0) and rounds it as the box does; a box that
// keeps its value when blank ignores text that is not a number, and a member that can
// hold no value is left without one.
template <class Case>
void TypeField(Case& record, const Field<Case>& field, const std::string& typed) {
    if (!field.IsNumber()) {
        field.set(record, 0.0, typed);
        return;
    }
    if (!IsNumeric(typed)) {
        if (field.blankKeeps) return;
        if (field.clear) {
            field.clear(record);
            return;
        }
    }
    StoreField(record, field, LeadingNumber(typed), typed);
}

// An optional number as a result prints it: plain decimal text, nothing when empty.
inline std::string OptionalNumberText(const std::optional<double>& value) {
    return value ? NumberText(*value) : std::string();
}

// Why a text cannot stand in a text box of `width` characters (0: of any length): it holds
// a control character, a byte that stands for no Windows-1252 character, or more
// characters than the box takes. Nothing when it can. Every reader of a text field asks
// this of what it reads, so that no file holds what the box refuses.
inline std::optional<std::string> TextWidthProblem(const std::string& text, std::size_t width) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte == 127) return std::string("holds a control character");
        if (!IsCp1252Character(byte)) {
            return "holds the character " + CodePointName(byte) + ", which Windows-1252 text cannot hold";
        }
    }
    if (width > 0 && text.size() > width) return "is longer than " + std::to_string(width) + " characters";
    return std::nullopt;
}

// "-9999999 to 99999999": the numbers a field takes, as messages name them.
inline std::string FieldRangeText(const FieldSpec& field) {
    return NumberText(field.Low()) + " to " + NumberText(field.High());
}

// Why a number cannot stand in the field's box: it is past the field's range.
inline std::optional<std::string> NumberRangeProblem(const FieldSpec& field, double value) {
    if (value >= field.Low() && value <= field.High()) return std::nullopt;
    return "is outside " + FieldRangeText(field);
}

// Why a value read from a data file cannot stand in the field's box, worded as a case file
// words it: originalTerm "32767" is outside -99 to 999, clientName "..." is longer than 60
// characters, or holds a control character. `text` is the value as the file gives it (shown
// with its control characters as "?"), `value` the number read from it. Nothing when the
// box would take the value.
std::optional<std::string> FileValueProblem(const FieldSpec& field, const std::string& text, double value = 0);

// Whether a number box may hold the text: text that is no number yet (a sign, nothing)
// is let through, a number only within the field's range.
inline bool WithinFieldRange(const FieldSpec& field, const std::string& text) {
    if (!field.IsNumber() || field.type == FieldType::Choice || field.type == FieldType::Flag) return true;
    if (!IsNumeric(text)) return true;
    const double value = LeadingNumber(text);
    return value >= field.Low() && value <= field.High();
}

}  // namespace kaltor

/*
 * Checks how a Field<Record> built by MemberField bounds, stores and shows a numeric member of a
 * record. Record holds a signed 16-bit, an int, an unsigned 8-bit, a double and an optional
 * double, so the tests can show range narrowing and the empty-box rules for each kind of member.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "shell/fieldtable.h"

namespace kaltor {
namespace {

struct Record {
    short small = 0;
    int wide = 0;
    unsigned char tiny = 0;
    double amount = 0;
    // The optional starts with a value, so a test can see it emptied.
    std::optional<double> maybe = 0.0;
};

// Builds a whole-number Count field of the given box width on a short member.
Field<Record> Count(const char* key, int width, short Record::*member) {
    return MemberField({.key = key, .type = FieldType::Count, .width = width, .keyKind = KeyKind::Whole}, member);
}

// The range a case file checks is what the box's width holds, narrowed to what the
// member's type holds, so no value is stored as another number.
TEST(MemberField, WholeNumbersTakeOnlyWhatTheirTypeHolds) {
    struct Case {
        const char* name;
        Field<Record> field;
        double low, high;
    };
    // A box of width w holds up to w nines, with one place given to the sign below zero: width 4
    // gives -999 to 9999. Width 8 would give -9999999 to 99999999, which is narrowed to the
    // short's -32768 to 32767. The unsigned char narrows 0 to 9999 down to 0 to 255. A given range
    // of ±1e9 is narrowed the same way.
    const Case cases[] = {
        {"16 bits in a box of 8", Count("small", 8, &Record::small), -32768, 32767},
        {"16 bits in a box of 4", Count("small", 4, &Record::small), -999, 9999},
        {"32 bits in a box of 5", MemberField({.key = "wide", .type = FieldType::Count, .width = 5}, &Record::wide),
         -9999, 99999},
        {"8 bits, no sign, in a box of 4",
         MemberField({.key = "tiny", .type = FieldType::Number, .width = 4}, &Record::tiny), 0, 255},
        {"a given range narrowed too",
         MemberField({.key = "small", .type = FieldType::Count, .range = FieldRange{-1e9, 1e9}}, &Record::small),
         -32768, 32767},
        {"amounts keep the width's range",
         MemberField({.key = "amount", .type = FieldType::Number, .width = 10}, &Record::amount), -999999999,
         9999999999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.field.Low(), c.low);
        EXPECT_EQ(c.field.High(), c.high);
        // Each bound itself must pass as text, and one step beyond it on either side must fail.
        EXPECT_TRUE(WithinFieldRange(c.field, FieldNumberText(c.high)));
        EXPECT_FALSE(WithinFieldRange(c.field, FieldNumberText(c.high + 1)));
        EXPECT_FALSE(WithinFieldRange(c.field, FieldNumberText(c.low - 1)));
    }
}

TEST(MemberField, TypedWholeNumbersRoundHalvesToEven) {
    const Field<Record> field = Count("small", 8, &Record::small);
    // Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. Figures past
    // the type's range are clamped to the nearest bound.
    const std::pair<const char*, short> cases[] = {{"2.5", 2},
                                                   {"3.5", 4},
                                                   {"-2.5", -2},
                                                   {"7.49", 7},
                                                   {"32767", 32767},
                                                   {"-32768", -32768},
                                                   // A pasted figure past the range never wraps round.
                                                   {"99999999", 32767},
                                                   {"-9999999", -32768}};
    for (const auto& [typed, expected] : cases) {
        Record record;
        TypeField(record, field, typed);
        EXPECT_EQ(record.small, expected) << typed;
    }
}

TEST(MemberField, BoxesHoldingNoNumber) {
    Field<Record> keeps = Count("small", 8, &Record::small);
    keeps.blankKeeps = true;
    const Field<Record> zero = MemberField({.key = "amount", .type = FieldType::Number, .width = 10}, &Record::amount);
    const Field<Record> none = MemberField({.key = "maybe", .type = FieldType::Number, .width = 10}, &Record::maybe);
    // Empty text, a lone sign and a lone point hold no number. A blankKeeps field keeps its value,
    // a plain double becomes 0, and the optional becomes empty while still showing as "0".
    for (const char* typed : {"", "-", "."}) {
        SCOPED_TRACE(typed);
        Record record;
        record.small = 12;
        record.amount = 12;
        TypeField(record, keeps, typed);
        TypeField(record, zero, typed);
        TypeField(record, none, typed);
        EXPECT_EQ(record.small, 12);  // kept
        EXPECT_EQ(record.amount, 0);  // nothing is 0
        EXPECT_FALSE(record.maybe.has_value());
        EXPECT_EQ(none.get(record), "0");
        TypeField(record, none, "12.5");
        EXPECT_EQ(record.maybe, 12.5);
    }
    // A case file that gives nothing for a field is read as that box left empty.
    Record record;
    // StoreField with empty text acts like an empty box, while "0" stores a real zero in the
    // optional.
    StoreField(record, none, 0, "");
    EXPECT_FALSE(record.maybe.has_value());
    record.amount = 12;
    StoreField(record, zero, 0, "");
    EXPECT_EQ(record.amount, 0);
    StoreField(record, none, 0, "0");
    EXPECT_EQ(record.maybe, 0.0);

    // A number box lets through text that is no number yet, such as a sign.
    EXPECT_TRUE(WithinFieldRange(keeps, "-"));
    EXPECT_TRUE(WithinFieldRange(keeps, ""));
}

}  // namespace
}  // namespace kaltor

// The numbered row families of the field tables, on a schedule of dated amounts with a
// note, as a table calculator's case file reads and prints it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "shell/dates.h"
#include "shell/fieldtable.h"
#include "shell/rowfamily.h"

namespace kaltor {
namespace {

// The row family reads date and amount from a member's text. balance is filled by the calculation
// and printed only by the result family.
struct Movement {
    std::optional<long> date;
    std::optional<double> amount;
    std::optional<double> balance;  // a result
};

struct ScheduleBase {
    // Four rows exist, so numbers 0 to 3 address rows and any higher number has no row.
    std::vector<Movement> rows = std::vector<Movement>(4);
};
struct Schedule : ScheduleBase {
    std::string name;
};

class RowFamilyTest : public ::testing::Test {
protected:
    RowFamilyTest() {
        // Members 0 to 5 read and print as "date, amount", and the example text appears in the
        // refusal for a member with too many parts. The result family below covers 1 to 3 and
        // prints each row's balance.
        family = RowFamilyField<Schedule>(
            {.key = "row", .width = 40, .meaning = "a movement", .numbers = FieldNumbers{0, 5}}, &Schedule::rows,
            {DayPart("date", &Movement::date), NumberPart("amount", &Movement::amount)}, "01/07/2015, 500");
        results = ResultFamilyField<Schedule>("balance", "balance after the movement", FieldNumbers{1, 3},
                                              &Schedule::rows,
                                              [](const Movement& m) { return OptionalNumberText(m.balance); });
    }

    // The returned value is the refusal text, or empty when the member was taken.
    std::optional<std::string> Set(int number, const std::string& text) {
        return family.setAt(schedule, number, text, dates);
    }
    std::string Get(int number) const { return family.getAt(schedule, number, dates); }

    // The 'd' settings give the dd/mm/yyyy form that the date refusal names.
    DateSettings dates = DateSettingsFor('d');
    Field<Schedule> family;
    Field<Schedule> results;
    Schedule schedule;
};

struct MemberCase {
    const char* name;
    const char* text;
    const char* printed;  // what the member prints back
};

TEST_F(RowFamilyTest, AMemberReadsItsPartsAndPrintsThemBack) {
    const MemberCase cases[] = {
        {"every part", "1/7/15, 500", "01/07/2015, 500"},
        {"blanks and a digit-only date", " 010715 ,  -25.5 ", "01/07/2015, -25.5"},
        {"the first part alone", "30/06/2016", "30/06/2016"},
        {"the first part alone, commas kept", "30/06/2016,", "30/06/2016"},
        {"an empty first part", ", 7", ", 7"},
        {"nothing", "", ""},
        {"blanks only", "   ", ""},
    };
    // Each text is set at 2 and printed, and that print is set at 3 and must print the same.
    // Trailing blanks and commas are dropped, but an empty first part keeps its comma.
    for (const MemberCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(Set(2, c.text).has_value());
        EXPECT_EQ(Get(2), c.printed);
        ASSERT_FALSE(Set(3, Get(2)).has_value());
        EXPECT_EQ(Get(3), c.printed) << "what a member prints reads back the same";
    }
    EXPECT_EQ(family.type, FieldType::Text);
    EXPECT_TRUE(family.Numbered());
}

TEST_F(RowFamilyTest, AMemberReplacesItsWholeRow) {
    // A date alone clears amount and balance, because the member replaces the whole Movement
    // rather than merging into it.
    schedule.rows[1] = {100, 5, 9};
    ASSERT_FALSE(Set(1, "02/07/2015").has_value());
    EXPECT_EQ(schedule.rows[1].date, DayNumber("02/07/2015", dates));
    EXPECT_FALSE(schedule.rows[1].amount.has_value());
    EXPECT_FALSE(schedule.rows[1].balance.has_value()) << "a result of an earlier case goes with its row";
}

TEST_F(RowFamilyTest, BadMembersNameTheirFaultAndChangeNothing) {
    const MemberCase cases[] = {
        {"too many parts", "01/07/2015, 5, 6", "\"01/07/2015, 5, 6\" is not date, amount (e.g. 01/07/2015, 500)"},
        {"not a date", "31/02/2015, 5", "date \"31/02/2015\" is not a date (dd/mm/yyyy)"},
        {"not a number", "01/07/2015, 5x", "amount \"5x\" is not a number (below 1e15)"},
        {"a number no cell holds", "01/07/2015, 1e15", "amount \"1e15\" is not a number (below 1e15)"},
        {"no number at all", "01/07/2015, -", "amount \"-\" is not a number (below 1e15)"},
    };
    // Every refusal below must leave this row's amount at 2.
    schedule.rows[0] = {1, 2, 3};
    for (const MemberCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<std::string> refused = Set(0, c.text);
        ASSERT_TRUE(refused.has_value());
        EXPECT_EQ(*refused, c.printed);
        EXPECT_EQ(schedule.rows[0].amount, 2);
    }
    // The family allows numbers the rows cannot hold: the member is refused, not dropped.
    const std::optional<std::string> outside = Set(5, "01/07/2015, 1");
    ASSERT_TRUE(outside.has_value());
    EXPECT_EQ(*outside, "the table holds rows 0 to 3");
    EXPECT_EQ(Get(5), "");
}

// Unset balances print as empty. setAt reports no refusal, yet the stored balance stays as the
// calculation wrote it.
TEST_F(RowFamilyTest, AResultFamilyPrintsWhatTheCalculationWrote) {
    schedule.rows[1].balance = 1000.5;
    EXPECT_EQ(results.type, FieldType::Result);
    EXPECT_EQ(results.numbers->first, 1);
    EXPECT_EQ(results.getAt(schedule, 1, dates), "1000.5");
    EXPECT_EQ(results.getAt(schedule, 2, dates), "");
    EXPECT_FALSE(results.setAt(schedule, 1, "5", dates).has_value());
    EXPECT_EQ(schedule.rows[1].balance, 1000.5) << "a result is never read from a case file";
}

}  // namespace
}  // namespace kaltor

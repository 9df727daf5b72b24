/*
 * Checks the effective rate calculator: from a cost, a current value and two dates, it derives the
 * age in years and the yearly rate that turns the cost into the value. CalculateEffectiveRate
 * returns an empty Outcome on success and fills ageYears and effectiveRate. On a refusal it names
 * the message and the field to focus, and leaves both results untouched. EffectiveRateRules adds
 * NewCase, Type and Calculate for input typed box by box, with dates read through the session's
 * date settings.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "loans/effectiverate.h"
#include "shell/session.h"
#include "shell/numbers.h"

namespace kaltor {
namespace {

TEST(EffectiveRateTest, AgeAndRate) {
    struct Case {
        const char* name;
        double cost, value;
        const char* first;
        const char* second;
        const char* age;
        const char* rate;
    };
    // Worked rates: 2^(1/10) − 1 = 7.18 %, and 0.5^(1/10) − 1 = −6.70 %. A single day counts as
    // 0.01 years, so 101 / 100 over 0.01 years gives 1.01^100 − 1 = 170.48 %. A ratio of 1e−600
    // underflows to 0 and reads as −100 %.
    const Case cases[] = {
        {"doubled in ten years", 100000, 200000, "01/07/2000", "30/06/2010", "10", "7.18%"},
        {"age to 0.01 in single precision", 100000, 200000, "01/07/2000", "28/06/2010", "9.99", "7.18%"},
        {"lost half", 100000, 50000, "01/07/2000", "30/06/2010", "10", "-6.70%"},
        {"unchanged", 5000, 5000, "01/01/2020", "31/12/2020", "1", "0.00%"},
        {"one day rounds up to 0.01 years", 100, 101, "01/01/2024", "02/01/2024", "0.01", "170.48%"},
        {"digit-only dates", 100000, 200000, "010700", "30062010", "10", "7.18%"},
        {"a loss of nearly everything", 1e300, 1e-300, "01/01/2024", "02/01/2024", "0.01", "-100.00%"},
    };
    // DateSettingsFor('d') sets the day-first date order the date strings in the cases are written
    // in.
    const DateSettings dates = DateSettingsFor('d');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EffectiveRateCase rate;
        rate.cost = c.cost;
        rate.currentValue = c.value;
        rate.acquisitionDate = c.first;
        rate.currentDate = c.second;
        ASSERT_FALSE(CalculateEffectiveRate(rate, dates).has_value());
        EXPECT_EQ(AgeText(rate.ageYears), c.age);
        EXPECT_EQ(EffectiveRateText(rate.effectiveRate), c.rate);
    }
}

TEST(EffectiveRateTest, ChecksInOrderAndTheirFocus) {
    struct Case {
        const char* name;
        std::optional<double> cost, value;
        const char* first;
        const char* second;
        const char* field;  // whose box takes the focus
        const char* message;
    };
    // The rows show the order of the checks: cost comes before current value, and both come before
    // the dates. That is why "no cost" and "negative value" get their messages even with empty
    // dates. A bad cost puts the focus on the acquisition date box, not on a box named cost.
    const Case cases[] = {
        {"no cost", 0.0, 100.0, "", "", "acquisitionDate", "Invalid Cost Amount"},
        {"negative cost", -5.0, 100.0, "01/01/2020", "01/01/2021", "acquisitionDate", "Invalid Cost Amount"},
        {"cost box not a number", std::nullopt, 100.0, "01/01/2020", "01/01/2021", "acquisitionDate",
         "Invalid Cost Amount"},
        {"value box not a number", 100.0, std::nullopt, "01/01/2020", "01/01/2021", "currentValue",
         "Invalid Current Value"},
        {"value of nothing", 100.0, 0.0, "01/01/2020", "01/01/2021", "currentValue",
         "Current Value must be greater than 0"},
        {"negative value", 100.0, -1.0, "", "", "currentValue", "Current Value must be greater than 0"},
        {"bad first date", 100.0, 200.0, "32/01/2020", "", "acquisitionDate", "Invalid Date"},
        {"bad second date", 100.0, 200.0, "01/01/2020", "2021", "currentDate", "Invalid Date"},
        {"second before first", 100.0, 200.0, "02/01/2020", "01/01/2020", "acquisitionDate",
         "Second Date before First Date"},
        {"same dates", 100.0, 200.0, "01/01/2020", "010120", "acquisitionDate", "Second Date same as First Date"},
        {"beyond the range of numbers", 1.0, 1e300, "01/01/2024", "02/01/2024", "currentValue",
         "Effective Rate too large to calculate"},
    };
    const DateSettings dates = DateSettingsFor('d');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EffectiveRateCase rate;
        rate.cost = c.cost;
        rate.currentValue = c.value;
        rate.acquisitionDate = c.first;
        rate.currentDate = c.second;
        // Both results start with values a calculation would overwrite, so the test can show that
        // a refusal leaves them alone.
        rate.ageYears = 3.5f;
        rate.effectiveRate = 0.05;
        const Outcome problem = CalculateEffectiveRate(rate, dates);
        ASSERT_TRUE(problem.has_value());
        EXPECT_EQ(problem->kind, ProblemKind::Refused);
        EXPECT_EQ(problem->message, c.message);
        EXPECT_EQ(problem->field, c.field);
        EXPECT_EQ(rate.ageYears, 3.5f);
        EXPECT_EQ(rate.effectiveRate, 0.05);
    }
}

TEST(EffectiveRateTest, BoxesWithoutANumberHaveNoValue) {
    const EffectiveRateCalculator& rules = EffectiveRateRules();
    SessionState session;
    session.dates = DateSettingsFor('d');
    session.sessionDate = "30/06/2010";
    // NewCase fills the current date from the session date and leaves the cost at 0.
    EffectiveRateCase rate = rules.NewCase(session);
    EXPECT_EQ(rate.currentDate, "30/06/2010");  // today, as the window opens
    EXPECT_EQ(rate.cost, 0.0);
    rules.Type(rate, "cost", "100000", session);
    rules.Type(rate, "acquisitionDate", "1/7/2000", session);
    // Text with no digits leaves the box with no value at all, not 0, and the calculation reports
    // it as an invalid current value.
    for (const char* typed : {"", "-", "."}) {
        SCOPED_TRACE(typed);
        rules.Type(rate, "currentValue", typed, session);
        EXPECT_FALSE(rate.currentValue.has_value());
        const Outcome problem = rules.Calculate(rate, session);
        ASSERT_TRUE(problem.has_value());
        EXPECT_EQ(problem->message, "Invalid Current Value");
    }
    rules.Type(rate, "currentValue", "200000", session);
    ASSERT_FALSE(rules.Calculate(rate, session).has_value());
    // A successful calculation rewrites a short-form date in its long form.
    EXPECT_EQ(rate.acquisitionDate, "01/07/2000");  // a valid date in its long form
    EXPECT_EQ(EffectiveRateText(rate.effectiveRate), "7.18%");
}

TEST(EffectiveRateTest, SingleValuesReadAsTheirDecimals) {
    // A float such as 9.99f is not exactly 9.99. SingleValue must give a double that PlainNumber
    // writes as the decimal that was typed.
    const std::pair<float, const char*> cases[] = {{9.99f, "9.99"}, {10.0f, "10"}, {0.01f, "0.01"}, {123.45f, "123.45"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(PlainNumber(SingleValue(value)), text);
}

}  // namespace
}  // namespace kaltor

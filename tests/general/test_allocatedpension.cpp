/*
 * Checks the allocated pension calculator against a reference copy of its factor schedules and a
 * set of worked cases. ReferenceFactors parses that CSV copy into rows. The table test compares
 * each row with PensionFactors, and the report test reuses the rows to predict each printed age
 * line. Each calculation case builds an input with Pension, runs CalculateAllocatedPension with
 * day-first dates, and checks the factors, the date factor text and the payments; NearestTen works
 * out the payments independently. The refusal tests check the problem returned and that the output
 * fields are not filled in.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "general/allocatedpension.h"
#include "general/pensionfactortable.h"
#include "generalreportkit.h"
#include "shell/messages.h"

namespace kaltor {
namespace {

// A byte-for-byte copy of the reference file pvf_allocated_pension_schedules.csv: the
// pension valuation factors of SIS Regulations 1994 Schedules 1A and 1AAB as the ATO
// legal database prints them, one row per age and schedule.
struct ReferenceRow {
    PensionSchedule schedule;
    // The printed age label, such as "20 or less", used only to name the row in failure traces;
    // age holds the number given to the factor lookup.
    std::string ageLabel;
    int age;
    // Parsed with std::stod and later compared exactly with the table, so the CSV text and the
    // table must give the same double for every factor.
    double maximum, minimum;
};

// If the file cannot be opened, the first getline fails and no rows are read, so the row-count
// assertion in the table test stops with a clear failure.
std::vector<ReferenceRow> ReferenceFactors() {
    std::ifstream in(std::string(KALTOR_SOURCE_DIR) + "/tests/general/data/pvf_allocated_pension_schedules.csv");
    std::vector<ReferenceRow> rows;
    std::string line;
    std::getline(in, line);  // schedule,age_label,age,max_pvf,min_pvf,source
    while (std::getline(in, line)) {
        // Splits on commas with no quote handling, so none of the five fields read may hold a
        // comma; the trailing source column is never read.
        std::stringstream fields(line);
        std::string schedule, label, age, maximum, minimum;
        std::getline(fields, schedule, ',');
        std::getline(fields, label, ',');
        std::getline(fields, age, ',');
        std::getline(fields, maximum, ',');
        std::getline(fields, minimum, ',');
        // Looks for "Sch1A " with its trailing blank so that "Sch1AAB" does not match; a match
        // picks Before2006, and anything else picks From2006.
        const bool before = schedule.find("Sch1A ") != std::string::npos;
        // std::stoi and std::stod throw on a field that is not a number, which ends the test with
        // an exception rather than a failed expectation.
        rows.push_back({before ? PensionSchedule::Before2006 : PensionSchedule::From2006, label, std::stoi(age),
                        std::stod(maximum), std::stod(minimum)});
    }
    return rows;
}

TEST(PensionFactorTableTest, EveryRowEqualsTheRegulations) {
    const std::vector<ReferenceRow> rows = ReferenceFactors();
    // Both schedules must be present in full, kPensionFactorRows rows each; a short file stops the
    // test before any factor is compared.
    ASSERT_EQ(rows.size(), 2u * kPensionFactorRows);
    for (const ReferenceRow& row : rows) {
        SCOPED_TRACE(row.ageLabel + (row.schedule == PensionSchedule::Before2006 ? " before 2006" : " from 2006"));
        const PensionFactorRow factors = PensionFactors(row.schedule, row.age);
        EXPECT_EQ(factors.maximum, row.maximum);
        EXPECT_EQ(factors.minimum, row.minimum);
        // Ages beyond the ends share the end rows ("20 or less", "100 or more").
        if (row.age == 20) {
            // -3 checks that a negative age falls to the first row, and 19 checks the age just
            // below it.
            EXPECT_EQ(PensionFactors(row.schedule, -3).minimum, row.minimum);
            EXPECT_EQ(PensionFactors(row.schedule, 19).maximum, row.maximum);
        }
        if (row.age == 100) {
            EXPECT_EQ(PensionFactors(row.schedule, 104).minimum, row.minimum);
        }
    }
}

// Ages map to 1-based rows: 20 and under give row 1, 21 gives row 2, and each further year adds
// one, so 99 gives 80 and 100 and over give 81.
TEST(PensionFactorTableTest, RowsAndSchedules) {
    EXPECT_EQ(PensionFactorRowFor(19), 1);
    EXPECT_EQ(PensionFactorRowFor(21), 2);
    EXPECT_EQ(PensionFactorRowFor(99), 80);
    EXPECT_EQ(PensionFactorRowFor(104), 81);
    EXPECT_EQ(PensionScheduleFor(2005), PensionSchedule::Before2006);
    EXPECT_EQ(PensionScheduleFor(2006), PensionSchedule::From2006);
}

// Sets only the three inputs; every other field keeps its AllocatedPension default.
AllocatedPension Pension(double balance, int age, const char* commencement) {
    AllocatedPension pension;
    pension.balance = balance;
    pension.age = age;
    pension.commencementDate = commencement;
    return pension;
}

// Nearest 10 dollars, halves up: worked out here apart from the calculator's rounding.
double NearestTen(double value) { return std::floor(value / 10 + 0.5) * 10; }

// Payment = balance x date factor / factor, to the nearest 10. The minimum factor is the larger
// divisor: 100000 / 15.7 = 6369.4 gives 6370, and 100000 / 8.1 = 12345.7 gives 12350.
TEST(AllocatedPensionTest, Limits) {
    struct Case {
        const char* name;
        AllocatedPension pension;
        // The date factor as PensionDateFactorText shows it: rounded to four decimals with
        // trailing zeros dropped, so 273/365 = 0.747945 shows as "0.7479" and a whole year as "1".
        const char* dateFactor;
        double minFactor, maxFactor, minPayment, maxPayment;
    };
    const Case cases[] = {
        {"commenced 1 July 2001", Pension(100000, 65, "01/07/2001"), "1", 15.7, 8.1, 6370, 12350},
        {"commenced 1 July 2006", Pension(100000, 65, "01/07/2006"), "1", 17.3, 9.9, 5780, 10100},
        // 181 of the 365 days of 2006-07 left: 0.49589 x 100000 / 17.3 = 2866.4.
        {"commenced 1 January 2007", Pension(100000, 65, "01/01/2007"), "0.4959", 17.3, 9.9, 2870, 5010},
        {"commenced 15 July 2006", Pension(100000, 65, "15/07/2006"), "0.9616", 17.3, 9.9,
         NearestTen(351e5 / 365 / 17.3), NearestTen(351e5 / 365 / 9.9)},
        // 182 of the 366 days of 2007-08 left.
        {"commenced in a leap year", Pension(100000, 65, "01/01/2008"), "0.4973", 17.3, 9.9,
         NearestTen(182e5 / 366 / 17.3), NearestTen(182e5 / 366 / 9.9)},
        {"age 19 uses the row of 20 and under", Pension(100000, 19, "01/07/2001"), "1", 28.6, 10.0, 3500, 10000},
        {"age 104 uses the row of 100 and over", Pension(100000, 104, "01/07/2006"), "1", 4.4, 1.0, 22730, 100000},
        // A maximum factor of 1 lets the whole balance be paid, pro-rated in the first year.
        {"maximum factor 1 in the first year", Pension(123456, 85, "01/01/2007"), "0.4959", 8.3, 1.0,
         NearestTen(123456.0 * 181 / 365 / 8.3), 61220},
        {"digit-only date", Pension(100000, 65, "010701"), "1", 15.7, 8.1, 6370, 12350},
        // SIS Regulations 1994 Schedule 1A example (Iva Fortune): $100,000 invested on
        // 1 October 1994 at age 60, "$100,000 / 9.0 x 273" (days to 30 June 1995).
        {"published: Iva Fortune", Pension(100000, 60, "01/10/1994"), "0.7479", 17.8, 9.0,
         NearestTen(100000 / 17.8 * 273 / 365), NearestTen(100000 / 9.0 * 273 / 365)},
        // SIS Regulations 1994 Schedule 1AAB example (Clive Long): 65 when he invests
        // $100,000 on 1 March 2006; 122 days to 30 June 2006 (the answer is not in the
        // stored copy and is worked out here from the schedule's factors).
        {"published inputs: Clive Long", Pension(100000, 65, "01/03/2006"), "0.3342", 17.3, 9.9, 1930, 3380},
    };
    // 'd' makes dates day-first, and the digit-only "010701" reads as the same date as
    // "01/07/2001", so that case must give the same figures.
    const DateSettings dates = DateSettingsFor('d');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy, because the calculation writes its results into the pension it is given.
        AllocatedPension pension = c.pension;
        // An empty optional means no problem. ASSERT leaves the whole test on a problem, so the
        // remaining cases are not run.
        ASSERT_EQ(CalculateAllocatedPension(pension, dates), std::nullopt);
        EXPECT_EQ(PensionDateFactorText(pension.dateFactor), c.dateFactor);
        // EXPECT_DOUBLE_EQ allows a few units in the last place, unlike the exact comparison in
        // the table test.
        EXPECT_DOUBLE_EQ(pension.minFactor, c.minFactor);
        EXPECT_DOUBLE_EQ(pension.maxFactor, c.maxFactor);
        EXPECT_DOUBLE_EQ(pension.minPayment, c.minPayment);
        EXPECT_DOUBLE_EQ(pension.maxPayment, c.maxPayment);
    }
}

// 31 February has valid digits but is not a calendar date. The problem names the field to focus,
// and minPayment keeps its earlier 42, so a refused case leaves old results in place.
TEST(AllocatedPensionTest, AnInvalidDateFromACaseFileIsRefused) {
    AllocatedPension pension = Pension(100000, 65, "31/02/2007");
    pension.minPayment = 42;
    EXPECT_EQ(CalculateAllocatedPension(pension, DateSettingsFor('d')),
              (GeneralProblem{"Invalid Commencement Date", "commencementDate"}));
    EXPECT_EQ(pension.minPayment, 42);
}

// An infinite balance is refused with error 6 in an error box pointing at the balance field, and
// maxPayment is not written.
TEST(AllocatedPensionTest, ABalanceBeyondTheRangeOfNumbersIsAnError) {
    AllocatedPension pension = Pension(std::numeric_limits<double>::infinity(), 65, "01/07/2001");
    EXPECT_EQ(CalculateAllocatedPension(pension, DateSettingsFor('d')),
              (GeneralProblem{ErrorOccurredText(6), "balance", GeneralProblem::Box::Error, 6}));
    EXPECT_EQ(pension.maxPayment, 0);
}

// A zero factor returns the balance itself, not scaled by the 0.5 date factor and not rounded;
// otherwise 1234.56 / 10 x 1 = 123.456 rounds to 120.
TEST(AllocatedPensionTest, PaymentOfAZeroFactorIsTheBalance) {
    EXPECT_EQ(PensionPayment(1234.56, 0, 0.5), 1234.56);
    EXPECT_EQ(PensionPayment(1234.56, 10, 1), 120);
}

// Builds one expected table line: each number right-aligned in its width with fixed decimals, and
// fields joined by fixed runs of blanks.
std::string LimitsRow(int age, double minFactor, double minPayment, double maxFactor, double maxPayment) {
    const auto field = [](double value, int width, int decimals) {
        std::ostringstream text;
        text.setf(std::ios::fixed);
        text.precision(decimals);
        text << value;
        return std::string(static_cast<std::size_t>(width) - text.str().size(), ' ') + text.str();
    };
    // 2 + 4 + 10 + 10 + 5 + 10 + 10 + 5 + 10 = 66 characters in all.
    return "  " + field(age, 4, 0) + std::string(10, ' ') + field(minFactor, 10, 1) + std::string(5, ' ') +
           field(minPayment, 10, 0) + field(maxFactor, 10, 1) + std::string(5, ' ') + field(maxPayment, 10, 0);
}

// An age-80 pensioner starting part way through a year gets 26 rows. The first is at 80, scaled by
// 181/365; the other 25 cover ages 81 to 105 from the schedule of the start year, with ages past
// 100 reusing the last row.
TEST(AllocatedPensionTest, ReportShowsTheNext25AgesFromTheSameSchedule) {
    AllocatedPension pension = Pension(100000, 80, "010107");
    ASSERT_EQ(CalculateAllocatedPension(pension, DateSettingsFor('d')), std::nullopt);
    const auto run = testing::RunGeneralReport<AllocatedPensionReport>(kAllocatedPensionReportMode,
                                                                       kAllocatedPensionReportWidth, pension);
    EXPECT_EQ(run.width, 85);
    const std::vector<std::string> heading = {
        CentredLine("Allocated Pension (Minimum and Maximum Payments)", 85),
        CentredLine("Printed on - 15/03/2024", 85),
        std::string(85, ' '),
    };
    EXPECT_EQ(run.heading, heading);
    // Three input lines, a blank line, two heading lines and a rule, then the starting year and 25
    // more.
    ASSERT_EQ(run.body.size(), 8u + 25u);
    // Amounts and even the age are printed with two decimals.
    EXPECT_EQ(run.body[0], "    Investment Amount               -  100000.00");
    EXPECT_EQ(run.body[1], "    Current Age of Pensioner        -      80.00");
    EXPECT_EQ(run.body[2], "    Date of First Payment           - 01/01/2007");
    EXPECT_EQ(run.body[3], " ");
    EXPECT_EQ(run.body[4], "                        Minimum Payment          Maximum Payment");
    EXPECT_EQ(run.body[5], "   Age                Rate        Payment      Rate        Payment");
    EXPECT_EQ(run.body[6], "  ================================================================");
    // The year of commencement carries the date factor (181 of 365 days).
    EXPECT_EQ(run.body[7], LimitsRow(80, 10.5, NearestTen(181e5 / 365 / 10.5), 3.1, NearestTen(181e5 / 365 / 3.1)));

    // Ages 81 to 105 in whole years, from the 2006 schedule; past 99 the last row.
    std::vector<ReferenceRow> from2006;
    for (const ReferenceRow& row : ReferenceFactors())
        if (row.schedule == PensionSchedule::From2006) from2006.push_back(row);
    for (int year = 1; year <= 25; ++year) {
        const int age = 80 + year;
        // The index is age - 20, with ages over 100 held at 100: age 81 reads element 61, and ages
        // 100 to 105 all read element 80, the "100 or more" row. This relies on the CSV listing
        // the later schedule in age order from 20.
        const ReferenceRow& row = from2006[static_cast<std::size_t>(std::min(age, 100) - 20)];
        SCOPED_TRACE(age);
        // Later years use the full starting balance with no date factor, and earlier payments are
        // not taken off: 100000 / factor, to the nearest 10.
        EXPECT_EQ(run.body[static_cast<std::size_t>(7 + year)],
                  LimitsRow(age, row.minimum, NearestTen(100000 / row.minimum), row.maximum,
                            NearestTen(100000 / row.maximum)));
    }
}

}  // namespace
}  // namespace kaltor

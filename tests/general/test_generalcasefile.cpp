// The case files of the leave, pension, date and adding calculators: their keys, what
// solve prints, the refusals, the report they write, and the rules the windows share.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "calculators/casefile.h"
#include "casebench.h"
#include "general/allocatedpensioncalculator.h"
#include "recordingplatform.h"

namespace kaltor {
namespace {

// Each helper calls bench.Reset before reading, so no state from an earlier case in the same test
// carries over. ReadCase picks the kind from the section heading, and SolveCase or WriteCaseReport
// then works on that kind.
class GeneralCaseTest : public ::testing::Test {
protected:
    // Reads and solves; the printed case with its results, or the failure's step, status and message.
    std::string Solved(const std::string& text) {
        bench.Reset();
        const CaseKind* kind = nullptr;
        // kind is set by ReadCase and used only after a successful read.
        const CaseOutcome read = ReadCase(bench.context, text, kind);
        // The status is printed as its number: the tests expect 3 for refused input and 4 for a
        // refused calculation.
        if (!read.Ok()) return "read " + std::to_string(static_cast<int>(read.status)) + ": " + read.message;
        const CaseOutcome solved = SolveCase(bench.context, platform, *kind);
        if (!solved.Ok()) return "solve " + std::to_string(static_cast<int>(solved.status)) + ": " + solved.message;
        return PrintCase(bench.context, *kind, true);
    }

    std::string Report(const std::string& text) {
        bench.Reset();
        const CaseKind* kind = nullptr;
        const CaseOutcome read = ReadCase(bench.context, text, kind);
        // A read failure gives "read: " and the message with no status, unlike Solved.
        if (!read.Ok()) return "read: " + read.message;
        std::ostringstream out;
        const CaseOutcome written = WriteCaseReport(bench.context, platform, *kind, out);
        if (!written.Ok()) return "report " + std::to_string(static_cast<int>(written.status)) + ": " + written.message;
        return out.str();
    }

    // 15/03/2024 is the date the report headings are expected to print.
    testing::CaseBench bench{"15/03/2024"};
    RecordingPlatform platform;
};

struct SolveRow {
    const char* name;  // and where the expected figures come from
    std::string text;
    // The expected lines; a "solve " or "read " line stands for the whole failure output.
    std::vector<std::string> lines;  // lines of the printed case, or the one failure line
};

void ExpectSolved(const SolveRow& row, const std::string& printed) {
    SCOPED_TRACE(row.name);
    for (const std::string& line : row.lines) {
        // A failure returns only its one message, so that line must equal the whole output.
        if (line.rfind("solve ", 0) == 0 || line.rfind("read ", 0) == 0) {
            EXPECT_EQ(printed, line);
        } else {
            // Other lines must appear as complete lines, with line ends on both sides, so
            // "total=0" cannot match inside "total=0.01". This also means the first line of the
            // output, with no line end before it, cannot be matched.
            EXPECT_NE(printed.find("\n" + line + "\n"), std::string::npos) << line << "\n" << printed;
        }
    }
}

std::vector<std::string> KeyNames(const char* section) {
    std::vector<std::string> names;
    // The section must be one FindCaseKind knows; names come in the kind's declared order.
    for (const CaseKey& key : FindCaseKind(section)->keys) names.push_back(key.name);
    return names;
}

// Scripts rely on these names and their order in the printed case.
TEST(GeneralCaseKindTest, KeysAreTheContract) {
    using Names = std::vector<std::string>;
    EXPECT_EQ(KeyNames("LslProjection"), (Names{"name", "salary", "qualifyingYears", "entitlementWeeks", "startDate",
                                                "asAtDate", "daysNoEntitlement", "serviceDays", "liability"}));
    EXPECT_EQ(KeyNames("LslCalculation"),
              (Names{"name", "invalidity", "startDate", "retirementDate", "lumpSum", "unusedDays", "usedBefore93",
                     "usedAfter93", "taxedAt30", "taxedMarginal"}));
    EXPECT_EQ(KeyNames("AllocatedPension"),
              (Names{"balance", "age", "commencementDate", "minFactor", "maxFactor", "minPayment", "maxPayment"}));
    EXPECT_EQ(KeyNames("DaysBetween"), (Names{"firstDate", "secondDate", "days", "years", "remainingDays"}));
    // ColumnAdder lists a single "amount" key that covers amount1 to amount500, as its help line
    // below shows.
    EXPECT_EQ(KeyNames("ColumnAdder"), (Names{"title", "impliedDecimal", "amount", "total"}));

    // help solve names each key's type.
    const std::pair<const char*, const char*> types[] = {
        {"ColumnAdder", "amountN (N = 1..500)  number"}, {"ColumnAdder", "impliedDecimal  Y|N"},
        {"ColumnAdder", "title  text 60"},                {"LslCalculation", "invalidity  Y|N"},
        {"LslCalculation", "unusedDays  whole number"},   {"LslProjection", "startDate  date"},
        {"AllocatedPension", "commencementDate  date  01/07/2001"}, {"DaysBetween", "remainingDays  result"},
    };
    for (const auto& [section, line] : types) {
        std::string help = CaseKeysHelp(*FindCaseKind(section));
        // Columns are padded to the longest key: compare with single blanks.
        for (std::size_t at; (at = help.find("   ")) != std::string::npos;) help.erase(at, 1);
        // The loop shrinks each run of blanks to exactly two, so the expected lines separate their
        // columns with two blanks, and the two-blank indent of a help line survives.
        EXPECT_NE(help.find(std::string("\n  ") + line), std::string::npos) << line << "\n" << help;
    }
}

// liability = serviceDays x entitlementWeeks x salary / (52 x qualifyingYears x 365.25).
// qualifyingYears and entitlementWeeks default to 15 and 13, and serviceDays does not count both
// ends, so equal dates give 0.
TEST_F(GeneralCaseTest, LslProjectionSolve) {
    const std::string example =
        "[LslProjection]\nname=J. Worker\nsalary=52000\nstartDate=010700\nasAtDate=1/7/10\n";
    // 184 days served less 185 without entitlement would be -1 and is printed as 0. A zero
    // qualifying period is refused with error 11 instead of dividing by it, and 31 February is
    // refused at read time with status 3.
    const SolveRow rows[] = {
        // 3652 x 13 x 52000 / (52 x 15 x 365.25) = 2468752000 / 284895 = 8665.4768...
        {"the worked example", example,
         {"qualifyingYears=15", "entitlementWeeks=13", "startDate=01/07/2000", "asAtDate=01/07/2010",
          "daysNoEntitlement=0", "serviceDays=3652", "liability=8665.48"}},
        {"more days without entitlement than days served",
         "[LslProjection]\nsalary=52000\nstartDate=01/07/2010\nasAtDate=01/01/2011\ndaysNoEntitlement=185\n",
         {"serviceDays=0", "liability=0"}},
        {"as at the start date", "[LslProjection]\nsalary=52000\nstartDate=01/07/2000\nasAtDate=01/07/2000\n",
         {"serviceDays=0", "liability=0"}},
        // 365 days x 4 weeks x 36525 / (52 x 1 x 365.25) = 365 x 4 x 100 / 52 = 2807.69
        {"one year of a one-year period", "[LslProjection]\nsalary=36525\nqualifyingYears=1\nentitlementWeeks=4\n"
                                          "startDate=01/07/2023\nasAtDate=30/06/2024\n",
         {"serviceDays=365", "liability=2807.69"}},
        {"a qualifying period of 0", example + "qualifyingYears=0\n",
         {"solve 4: An Error Has Occurred Error Message 11"}},
        {"no start date", "[LslProjection]\nasAtDate=01/07/2010\n", {"solve 4: Invalid Service Date"}},
        {"no as-at date", "[LslProjection]\nstartDate=01/07/2010\n", {"solve 4: Invalid As at Date"}},
        {"as at before the start", "[LslProjection]\nstartDate=02/07/2010\nasAtDate=01/07/2010\n",
         {"solve 4: As at Date Before Period Start"}},
        {"a date that is not one", "[LslProjection]\nstartDate=31/02/2010\n",
         {"read 3: line 2: startDate: \"31/02/2010\" is not a date (dd/mm/yyyy)"}},
    };
    for (const SolveRow& row : rows) ExpectSolved(row, Solved(row.text));
}

// invalidity defaults to N and usedAfter93 to 0, and unusedDays must be above 0.
TEST_F(GeneralCaseTest, LslCalculationSolve) {
    const std::string example = "[LslCalculation]\nname=A. Retiree\nstartDate=01/04/1977\nretirementDate=31/03/1997\n"
                                "lumpSum=18000\nunusedDays=100\nusedBefore93=20\n";
    const SolveRow rows[] = {
        // 1997 CCH Master Tax Guide, 11-250, example 2.
        {"the 1997 example", example, {"invalidity=N", "usedAfter93=0", "taxedAt30=12600", "taxedMarginal=3861"}},
        // No post-17 August 1993 component for invalidity: A78 16380 at 30 %, B78 81 at marginal rates.
        {"the example for invalidity", example + "invalidity=y\n",
         {"invalidity=Y", "taxedAt30=16380", "taxedMarginal=81"}},
        // All service after 17 August 1993: every unused day is a post-1993 day.
        {"service after 1993", "[LslCalculation]\nstartDate=01/01/2000\nretirementDate=31/12/2009\nlumpSum=10000\n"
                               "unusedDays=50\n",
         {"taxedAt30=0", "taxedMarginal=10000"}},
        // Service that ended on 15 August 1978: all of the lump sum is the pre-16 August 1978
        // component, of which 5 % (500) is assessable at marginal rates.
        {"service ending on 15 August 1978", "[LslCalculation]\nstartDate=01/01/1970\nretirementDate=15/08/1978\n"
                                             "lumpSum=10000\nunusedDays=100\n",
         {"taxedAt30=0", "taxedMarginal=500"}},
        {"no unused days", "[LslCalculation]\nstartDate=01/04/1977\nretirementDate=31/03/1997\nlumpSum=18000\n",
         {"solve 4: Unused Leave must be >0"}},
        {"retirement before the start", "[LslCalculation]\nstartDate=01/04/1997\nretirementDate=31/03/1997\n"
                                        "unusedDays=1\n",
         {"solve 4: As at Date Before Period Start"}},
        {"no retirement date", "[LslCalculation]\nstartDate=01/04/1977\nunusedDays=1\n",
         {"solve 4: Invalid As at Date"}},
        {"invalidity neither Y nor N", example + "invalidity=yes\n",
         {"read 3: line 8: invalidity: \"yes\" is not Y or N"}},
    };
    for (const SolveRow& row : rows) ExpectSolved(row, Solved(row.text));
}

TEST_F(GeneralCaseTest, AllocatedPensionSolve) {
    // With no commencementDate the default date and age 65 apply, but an empty commencementDate is
    // refused when solving. Factors print without trailing zeros, so 1.0 prints as "1", and 123456
    // / 1 rounds to 123460.
    const SolveRow rows[] = {
        // Factors of age 65 from SIS Regulations Sch 1A (before 2006) and Sch 1AAB (from 2006).
        {"before 2006, the default date", "[AllocatedPension]\nbalance=100000\n",
         {"age=65", "commencementDate=01/07/2001", "minFactor=15.7", "maxFactor=8.1", "minPayment=6370",
          "maxPayment=12350"}},
        {"from 2006", "[AllocatedPension]\nbalance=100000\ncommencementDate=1/7/06\n",
         {"minFactor=17.3", "maxFactor=9.9", "minPayment=5780", "maxPayment=10100"}},
        // 181 of the 365 days of 2006-07 left: 100000 x 181 / 365 / 17.3 = 2866.4; / 9.9 = 5009.0.
        {"part of a year", "[AllocatedPension]\nbalance=100000\ncommencementDate=01/01/2007\n",
         {"minPayment=2870", "maxPayment=5010"}},
        {"age 19 takes the row of 20 and under", "[AllocatedPension]\nbalance=100000\nage=19\n"
                                                 "commencementDate=01/07/2006\n",
         {"minFactor=29.2", "maxFactor=12"}},
        // A maximum factor of 1.0 pays out the whole balance.
        {"age 104 takes the row of 100 and over", "[AllocatedPension]\nbalance=123456\nage=104\n"
                                                  "commencementDate=01/07/2006\n",
         {"minFactor=4.4", "maxFactor=1", "maxPayment=123460"}},
        {"no commencement date", "[AllocatedPension]\ncommencementDate=\n",
         {"solve 4: Invalid Commencement Date"}},
    };
    for (const SolveRow& row : rows) ExpectSolved(row, Solved(row.text));
}

// NewCase writes the default date in the session's date order, and Calculate reads it back as the
// start of a tax year: date factor 1, and 100000 / 15.7 = 6369.4 rounds to 6370.
TEST(AllocatedPensionRulesTest, TheDefaultDateFollowsTheSessionsDateOrder) {
    // 1 July 2001 in every order: the first payment of a tax year, so a date factor of 1.
    const std::pair<char, const char*> orders[] = {{'d', "01/07/2001"}, {'m', "07/01/2001"}, {'y', "2001/07/01"}};
    for (const auto& [order, text] : orders) {
        SCOPED_TRACE(text);
        SessionState session;
        session.dates = DateSettingsFor(order);
        AllocatedPension pension = AllocatedPensionRules().NewCase(session);
        EXPECT_EQ(pension.commencementDate, text);
        pension.balance = 100000;
        // Calculate returning no value counts as success.
        ASSERT_FALSE(AllocatedPensionRules().Calculate(pension, session));
        EXPECT_EQ(pension.dateFactor, 1);
        EXPECT_EQ(pension.minPayment, 6370);
    }
}

TEST_F(GeneralCaseTest, DaysBetweenSolve) {
    // Unpadded, two-digit-year and digit-only dates all print back in full. A missing first or
    // second date gives the same "Invalid Date" message, refused when solving rather than when
    // reading.
    const SolveRow rows[] = {
        {"a leap year", "[DaysBetween]\nfirstDate=01/01/2000\nsecondDate=31/12/2000\n",
         {"days=366", "years=1", "remainingDays=0"}},
        {"one day", "[DaysBetween]\nfirstDate=15/3/24\nsecondDate=150324\n",
         {"firstDate=15/03/2024", "secondDate=15/03/2024", "days=1", "years=0", "remainingDays=1"}},
        // 3652 / 365.25 is just under 10; 3652 - 9 x 365.25 = 364.75.
        {"ten years less a quarter day", "[DaysBetween]\nfirstDate=01/07/2000\nsecondDate=30/06/2010\n",
         {"days=3652", "years=9", "remainingDays=364"}},
        {"the second date first", "[DaysBetween]\nfirstDate=10/01/2000\nsecondDate=01/01/2000\n",
         {"days=-8", "years=-1", "remainingDays=357"}},
        {"no first date", "[DaysBetween]\nsecondDate=01/01/2000\n", {"solve 4: Invalid Date"}},
        {"no second date", "[DaysBetween]\nfirstDate=01/01/2000\n", {"solve 4: Invalid Date"}},
    };
    for (const SolveRow& row : rows) ExpectSolved(row, Solved(row.text));
}

TEST_F(GeneralCaseTest, ColumnAdderSolve) {
    // With impliedDecimal=Y the amounts print as typed, while the total uses 123.45 - 0.45 = 123.
    // amount keys stop at 500 when reading, and a comma inside an amount is refused.
    const SolveRow rows[] = {
        {"a zero row between two amounts", "[ColumnAdder]\ntitle=Petty cash\namount1=100\namount2=0\namount3=250.5\n",
         {"impliedDecimal=N", "amount1=100", "amount3=250.5", "total=350.5"}},
        {"cents with the implied decimal point", "[ColumnAdder]\nimpliedDecimal=Y\namount1=12345\namount2=-45\n",
         {"amount1=12345", "amount2=-45", "total=123"}},
        {"the last row of the tape", "[ColumnAdder]\namount500=0.01\n", {"amount500=0.01", "total=0.01"}},
        {"no amounts", "[ColumnAdder]\n", {"total=0"}},
        {"a 501st row", "[ColumnAdder]\namount501=1\n",
         {"read 3: line 2: key \"amount501\" in [ColumnAdder] is out of range (amountN takes N = 1..500)"}},
        {"an amount that is not one", "[ColumnAdder]\namount1=1,000\n",
         {"read 3: line 2: amount1: \"1,000\" is not a number"}},
    };
    for (const SolveRow& row : rows) ExpectSolved(row, Solved(row.text));
    // A row holding 0 is not printed, and the case reads back to the same tape.
    const std::string printed = Solved("[ColumnAdder]\namount1=100\namount2=0\namount3=250.5\n");
    EXPECT_EQ(printed.find("amount2="), std::string::npos) << printed;
    // Solving the printed text must print it unchanged, so the gap left at amount2 reads back as a
    // zero row.
    EXPECT_EQ(Solved(printed), printed);
}

// The parts are matched with CR LF line ends, so these reports end their lines with CR LF.
TEST_F(GeneralCaseTest, ReportsAreTheWindowsReports) {
    // Each case's report starts with its own heading and carries its result line.
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> parts;
    } rows[] = {
        {"projection", "[LslProjection]\nname=J. Worker\nsalary=52000\nstartDate=01/07/2000\nasAtDate=01/07/2010\n",
         {"LONG SERVICE LEAVE LIABILITY PROJECTION", "Calculated on 15/03/2024",
          "\r\nLiability as at 01/07/2010 is - $     8665.48\r\n"}},
        {"calculation", "[LslCalculation]\nstartDate=01/04/1977\nretirementDate=31/03/1997\nlumpSum=18000\n"
                        "unusedDays=100\nusedBefore93=20\n",
         {"UNUSED LONG SERVICE LEAVE", "\r\nAmount paid in Lieu of LSL taxed at 30% + medicare  [$] -    12600\r\n",
          "\r\nAmount paid in Lieu of LSL taxed at marginal rates  [$] -     3861\r\n"}},
        {"pension", "[AllocatedPension]\nbalance=100000\n",
         {"Allocated Pension (Minimum and Maximum Payments)", "Printed on - 15/03/2024",
          "\r\n    Date of First Payment           - 01/07/2001\r\n"}},
        {"column adder", "[ColumnAdder]\ntitle=Petty cash\namount1=100\namount2=0\namount3=250.5\n",
         {"Column Adder", "Petty cash", "\r\n              2" + std::string(18, ' ') + "250.50", "TOTAL              350.50"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string report = Report(row.text);
        for (const std::string& part : row.parts) EXPECT_NE(report.find(part), std::string::npos) << part << "\n" << report;
    }
    EXPECT_EQ(Report("[LslCalculation]\nstartDate=01/04/1977\nretirementDate=31/03/1997\n"),
              "report 4: Unused Leave must be >0");
    EXPECT_EQ(Report("[DaysBetween]\nfirstDate=01/01/2000\nsecondDate=01/01/2001\n"),
              "report 3: DaysBetween has no report");
}

}  // namespace
}  // namespace kaltor

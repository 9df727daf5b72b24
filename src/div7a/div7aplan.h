#pragma once
// Division 7A beyond the one year the calculation gives: the loan's plan to the end of
// its term and the shortfall of the income year just ended.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "div7a/div7acase.h"

namespace kaltor {

class BenchmarkRateTable;
struct ReportTables;

// The rate of a planned year: the rate file's own, or its newest carried forward and
// marked estimated (as is a rate the file itself marks).
struct Div7aPlanRate {
    float rate = 0;
    bool estimated = false;
};
Div7aPlanRate PlanRateOf(int yearEnd, const BenchmarkRateTable& rates);

struct Div7aPlanOutcome {
    std::vector<Div7aPlanYear> years;
    // Why the plan stops short or leaves a typed repayment aside; the years before it stand.
    std::string problem;
};

// Every income year from `firstYearEnd` to the last of the term (`remainingTerm` years),
// starting from the balance at the 30 June before. Each year's minimum repayment is paid
// on 30 June after a whole year's interest at the year's rate: interest = opening x rate,
// closing = opening + interest - repayment, each to the cent. The minimum of a year with
// n years left is opening x r / (1 - (1 + r)^-n), in the last year the whole balance with
// its interest, so the plan ends at 0. A typed repayment replaces the year's minimum and
// the later years follow from what it leaves.
Div7aPlanOutcome PlanDiv7a(double openingBalance, int firstYearEnd, int remainingTerm, const BenchmarkRateTable& rates,
                           const std::map<int, double>& typed = {});

// The plan of a calculated case: from the current year and the balance at 30 June of the
// previous income year, with the case's typed repayments. No years when the calculation
// gave no minimum repayment (a remaining term of 0).
Div7aPlanOutcome PlanOfCase(const Div7aCase& calculated, const BenchmarkRateTable& rates);

// The previous income year's minimum repayment (from the balance at its start, its rate
// and the term then remaining), the repayments of the movement schedule set against it,
// the shortfall and the part of it that may be a deemed dividend. Nothing is due in the
// income year after the one the loan was made in. Works on a calculated case.
void WorkOutShortfall(Div7aCase& calculated);

// "Shortfall $1,234.56 may be treated as a dividend ...": the note shown with a shortfall;
// empty when there is none.
std::string ShortfallNote(const Div7aCase& calculated);

// The plan as report lines of 95 columns after the year's report, and as a table.
std::vector<std::string> Div7aPlanReportLines(const Div7aCase& calculated, ReportTables* tables = nullptr);

constexpr const char* kPlanEstimatedNote =
    "Estimated: the year's benchmark rate is not yet published; the newest rate is carried forward.";

}  // namespace kaltor

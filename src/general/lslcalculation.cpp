#include "general/lslcalculation.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "general/casedate.h"
#include "report/reporttable.h"
#include "shell/numbers.h"

namespace kaltor {

namespace {

constexpr CivilDate kLast78Day{1978, 8, 15};
constexpr CivilDate kLast93Day{1993, 8, 17};

double WholeDollars(double value) {
    RoundToStep(value, 1, 0);
    return value == 0 ? 0 : value;  // no "-0"
}

// Days of the service period after a cut-off day. Service that ends on or before the
// cut-off has none: the count never goes below 0.
long DaysAfter(const CivilDate& start, const CivilDate& retirement, const CivilDate& cutOff, long serviceDays) {
    if (CivilToDays(start) > CivilToDays(cutOff)) return serviceDays;
    return std::max(0L, DaysFromTo(cutOff, retirement));
}

// The whole unused days that fall after a cut-off: the leave accrued after it,
// (P + U) x D / T, less the days used in it.
double UnusedDaysAfter(const LslCalculation& lsl, long daysAfter, long serviceDays, int used) {
    const auto leaveDays = static_cast<double>(static_cast<long long>(lsl.usedBefore93) + lsl.unusedDays);
    const double accrued = leaveDays * static_cast<double>(daysAfter) / static_cast<double>(serviceDays);
    return std::floor(accrued - std::min(static_cast<double>(used), accrued));
}

// The lump sum's share for some of the unused days, in whole dollars.
double ShareOfLumpSum(const LslCalculation& lsl, double days) {
    return WholeDollars(lsl.lumpSum * days / lsl.unusedDays);
}

}  // namespace

std::optional<GeneralProblem> CalculateLsl(LslCalculation& lsl, const DateSettings& dates) {
    const auto start = ReadCaseDate(lsl.startDate, dates);
    if (!start) return GeneralProblem{"Invalid Service Date", "startDate"};
    const auto retirement = ReadCaseDate(lsl.retirementDate, dates);
    if (!retirement) return GeneralProblem{"Invalid As at Date", "retirementDate"};
    if (CivilToDays(*start) > CivilToDays(*retirement))
        return GeneralProblem{"As at Date Before Period Start", "retirementDate"};
    if (lsl.unusedDays <= 0) return GeneralProblem{"Unused Leave must be >0", "unusedDays"};
    // Negative days of leave used would move more than the whole lump sum into a period.
    if (lsl.usedBefore93 < 0) return GeneralProblem{"Days LSL used must not be negative", "usedBefore93"};
    if (lsl.usedAfter93 < 0) return GeneralProblem{"Days LSL used must not be negative", "usedAfter93"};

    const long serviceDays = DaysFromTo(*start, *retirement) + 1;
    const long after78 = DaysAfter(*start, *retirement, kLast78Day, serviceDays);
    const long after93 = DaysAfter(*start, *retirement, kLast93Day, serviceDays);

    // Service that ended on or before 15 August 1978 (D78 = 0) goes through the same rule:
    // no unused day falls after that date, so A78 = 0 and the whole lump sum is the
    // pre-16 August 1978 component, of which 5 % is assessable at marginal rates.
    const double days78 = UnusedDaysAfter(lsl, after78, serviceDays, lsl.usedBefore93);
    const double a78 = ShareOfLumpSum(lsl, days78);
    const double b78 = WholeDollars(std::floor((lsl.lumpSum - a78) / 20));
    // The days after 17 August 1993 lie inside those after 15 August 1978. When leave used
    // before 1993 exceeds what accrued then, the formula alone can put more unused days
    // after 1993 than after 1978 and so tax a negative amount at 30 %; the later count is
    // held to the earlier one instead.
    const double days93 = std::min(UnusedDaysAfter(lsl, after93, serviceDays, lsl.usedAfter93), days78);
    const double a93 = lsl.invalidity ? 0 : ShareOfLumpSum(lsl, days93);
    const double taxedAt30 = WholeDollars(a78 - a93);
    const double taxedMarginal = WholeDollars(b78 + a93);
    for (double result : {a78, b78, a93, taxedAt30, taxedMarginal}) {
        if (!std::isfinite(result)) return OverflowProblem("lumpSum");
    }

    lsl.serviceDays = serviceDays;
    lsl.daysAfter78 = after78;
    lsl.daysAfter93 = after93;
    lsl.post78Component = a78;
    lsl.pre78Component = b78;
    lsl.post93Component = a93;
    lsl.taxedAt30 = taxedAt30;
    lsl.taxedMarginal = taxedMarginal;
    return std::nullopt;
}

void LslCalculationReport::Generate(ReportEngine& engine) {
    const std::string title = "UNUSED LONG SERVICE LEAVE";
    engine.BuildHeading({engine.Centred(title), engine.Centred(std::string(title.size(), '=')),
                         engine.Centred("Calculated on " + engine.Session().sessionDate), " ", "INPUT INFORMATION",
                         "================="});
    const auto whole = [](double value) { return FormatFixed(value, -8, 0.01); };
    const auto line = [&engine](const std::string& text) { engine.AppendReportLine(text); };
    line("Person Retiring - " + lsl_.name);
    line("Service Period Start Date     - " + lsl_.startDate);
    line("Retirement Date               - " + lsl_.retirementDate);
    line(std::string("Leave due to Invalidity       - ") + (lsl_.invalidity ? "Y" : "N"));
    line("Unused Long Service leave [$] - " + FormatFixed(lsl_.lumpSum, 10, 0.01));
    line("Total unused LSL Days         - " + FormatFixed(lsl_.unusedDays, -6, 0.01));
    line(" ");
    line("The following represent days already used");
    line("LSL Days used before 18th Aug 1993  - " + FormatFixed(lsl_.usedBefore93, -6, 0.01));
    line("LSL Days used after 17th Aug 1993   - " + FormatFixed(lsl_.usedAfter93, -6, 0.01));
    line(" ");
    line("CALCULATION DETAILS");
    line("===================");
    line("Total eligible service Period [ESP]     [Days] - " + whole(static_cast<double>(lsl_.serviceDays)));
    line("Number of days in ESP after 15 Aug 1978 [Days] - " + whole(static_cast<double>(lsl_.daysAfter78)));
    line("Number of days in ESP after 17 Aug 1993 [Days] - " + whole(static_cast<double>(lsl_.daysAfter93)));
    line(" ");
    line("Post 15 Aug 1978 Component of LSL          [$] - " + whole(lsl_.post78Component));
    line("Pre 16 Aug 1978 Component of LSL           [$] - " + whole(lsl_.pre78Component));
    line("Post 17 Aug 1993 Component of LSL          [$] - " + whole(lsl_.post93Component));
    line("Eligible Assessable Income                 [$] - " + whole(lsl_.taxedAt30));
    line(" ");
    line("TAX POSITION");
    line("============");
    line("Amount paid in Lieu of LSL taxed at 30% + medicare  [$] - " + whole(lsl_.taxedAt30));
    line("Amount paid in Lieu of LSL taxed at marginal rates  [$] - " + whole(lsl_.taxedMarginal));
    const DateSettings& dates = engine.Session().dates;
    const auto days = [](long value) { return ReportCell::Count(static_cast<double>(value)); };
    const auto dollars = [](double value) { return ReportCell::Money(value, 0); };  // as whole() prints it
    AddFigure(engine, "Person Retiring", ReportCell::Text(lsl_.name));
    AddFigure(engine, "Service Period Start Date", ReportCell::Date(lsl_.startDate, dates));
    AddFigure(engine, "Retirement Date", ReportCell::Date(lsl_.retirementDate, dates));
    AddFigure(engine, "Leave due to Invalidity", ReportCell::Text(lsl_.invalidity ? "Y" : "N"));
    AddFigure(engine, "Unused Long Service Leave ($)", ReportCell::Money(lsl_.lumpSum));
    AddFigure(engine, "Total unused LSL Days", days(lsl_.unusedDays));
    AddFigure(engine, "LSL Days used before 18th Aug 1993", days(lsl_.usedBefore93));
    AddFigure(engine, "LSL Days used after 17th Aug 1993", days(lsl_.usedAfter93));
    AddFigure(engine, "Total eligible service Period [ESP] (Days)", days(lsl_.serviceDays));
    AddFigure(engine, "Number of days in ESP after 15 Aug 1978 (Days)", days(lsl_.daysAfter78));
    AddFigure(engine, "Number of days in ESP after 17 Aug 1993 (Days)", days(lsl_.daysAfter93));
    AddFigure(engine, "Post 15 Aug 1978 Component of LSL ($)", dollars(lsl_.post78Component));
    AddFigure(engine, "Pre 16 Aug 1978 Component of LSL ($)", dollars(lsl_.pre78Component));
    AddFigure(engine, "Post 17 Aug 1993 Component of LSL ($)", dollars(lsl_.post93Component));
    AddFigure(engine, "Eligible Assessable Income ($)", dollars(lsl_.taxedAt30));
    AddFigure(engine, "Amount paid in Lieu of LSL taxed at 30% + medicare ($)", dollars(lsl_.taxedAt30));
    AddFigure(engine, "Amount paid in Lieu of LSL taxed at marginal rates ($)", dollars(lsl_.taxedMarginal));
    engine.SetGenerationDone();
}

}  // namespace kaltor

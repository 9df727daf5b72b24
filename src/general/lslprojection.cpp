/*
 * Projects a long service leave liability. CalculateLslProjection reads the two dates, checks the
 * case, and writes serviceDays and liability into it. LslProjectionAnswer and LslProjectionReport
 * only read those stored results, so they show current figures only after a successful
 * calculation. A refused case stops at its first problem and keeps its earlier results.
 */
#include "general/lslprojection.h"

#include <algorithm>
#include <cmath>

#include "general/casedate.h"
#include "report/reporttable.h"
#include "shell/messages.h"
#include "shell/numbers.h"

namespace kaltor {

std::optional<GeneralProblem> CalculateLslProjection(LslProjection& lsl, const DateSettings& dates) {
    const auto start = ReadCaseDate(lsl.startDate, dates);
    if (!start) return GeneralProblem{"Invalid Service Date", "startDate"};
    const auto asAt = ReadCaseDate(lsl.asAtDate, dates);
    if (!asAt) return GeneralProblem{"Invalid As at Date", "asAtDate"};
    // The check compares day numbers, so an as-at date equal to the start date passes.
    if (CivilToDays(*start) > CivilToDays(*asAt)) return GeneralProblem{"As at Date Before Period Start", "asAtDate"};
    // The qualifying period is a divisor in the liability below, so zero is refused before any
    // arithmetic.
    if (lsl.qualifyingYears == 0) {
        return ErrorProblem(GeneralProblem::kDivisionByZero, "qualifyingYears");
    }

    // When daysNoEntitlement exceeds the days between the dates, the count would go negative. The
    // max clamps it to 0, which gives a liability of 0. For example, 100 days with 150 days of no
    // entitlement gives 0.
    const long days = std::max(0L, DaysFromTo(*start, *asAt) - lsl.daysNoEntitlement);
    // The weeks enter as held, to single precision (4.33 is 4.32999992...).
    double liability = static_cast<double>(days) * static_cast<double>(lsl.entitlementWeeks) * lsl.salary /
                       (52.0 * lsl.qualifyingYears * 365.25);
    // Rounds in steps of 0.01. Example: 7305 days × 13 weeks × 100000 / (52 × 15 × 365.25) =
    // 9,496,500,000 / 284,895, which is 33333.33 to the cent.
    RoundToStep(liability, 0.01, 0);
    // A large enough salary can overflow to infinity. The check runs before either result is
    // written, so an overflowing case keeps its earlier results.
    if (!std::isfinite(liability)) return OverflowProblem("salary");
    lsl.serviceDays = days;
    // Rounding a tiny negative liability, for example from a negative salary, can leave -0. That
    // is stored as 0 so it never prints with a sign.
    lsl.liability = liability == 0 ? 0 : liability;  // no "-0"
    return std::nullopt;
}

std::string LslProjectionAnswer(const LslProjection& lsl) {
    // Uses the stored liability and as-at date as they stand, so it reflects the last successful
    // calculation.
    return "Liability as at " + lsl.asAtDate + " is $" + MoneyText(lsl.liability);
}

void LslProjectionReport::Generate(ReportEngine& engine) {
    const std::string title = "LONG SERVICE LEAVE LIABILITY PROJECTION";
    engine.BuildHeading({engine.Centred(title), engine.Centred(std::string(title.size(), '=')),
                         engine.Centred("Calculated on " + engine.Session().sessionDate), " ", "INPUT INFORMATION",
                         "================="});
    engine.AppendReportLine("Name                           - " + lsl_.name);
    engine.AppendReportLine("Current Annual Salary          - " + FormatFixed(lsl_.salary, 10, 0.01));
    engine.AppendReportLine("Qualifying Period (Years)      - " + FormatFixed(lsl_.qualifyingYears, -3, 0.01));
    engine.AppendReportLine("Entitlement (Weeks)            - " +
                            FormatFixed(static_cast<double>(lsl_.entitlementWeeks), 8, 0.0001));
    engine.AppendReportLine("Service Period Start Date      - " + lsl_.startDate);
    engine.AppendReportLine("As at Date for Liability       - " + lsl_.asAtDate);
    engine.AppendReportLine("Days with no Entitlement       - " + FormatFixed(lsl_.daysNoEntitlement, -3, 0.01));
    engine.AppendReportLine("Liability as at " + lsl_.asAtDate + " is - $" + FormatFixed(lsl_.liability, 12, 0.01));
    const DateSettings& dates = engine.Session().dates;
    // Besides the fixed-width text lines, each input and the liability are also added as typed
    // figures. The date cells are read with the session's date settings.
    AddFigure(engine, "Name", ReportCell::Text(lsl_.name));
    AddFigure(engine, "Current Annual Salary", ReportCell::Money(lsl_.salary));
    AddFigure(engine, "Qualifying Period (Years)", ReportCell::Count(lsl_.qualifyingYears));
    AddFigure(engine, "Entitlement (Weeks)", ReportCell::Number(static_cast<double>(lsl_.entitlementWeeks), 4));
    AddFigure(engine, "Service Period Start Date", ReportCell::Date(lsl_.startDate, dates));
    AddFigure(engine, "As at Date for Liability", ReportCell::Date(lsl_.asAtDate, dates));
    AddFigure(engine, "Days with no Entitlement", ReportCell::Count(lsl_.daysNoEntitlement));
    AddFigure(engine, "Liability", ReportCell::Money(lsl_.liability));
    // Marks generation as finished only after every line and figure has been added.
    engine.SetGenerationDone();
}

}  // namespace kaltor

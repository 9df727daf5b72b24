/*
 * Works out an allocated pension's yearly minimum and maximum payments and prints them as a
 * report. CalculateAllocatedPension reads the commencement date and derives the date factor from
 * it. It takes the age's valuation factors from the schedule of the commencement year and stores
 * the rounded factors and payments in the case only after every step has succeeded.
 * AllocatedPensionReport::Generate prints those stored results as the first row, then works out
 * the next 25 ages from the balance alone, writing each row as a text line and, when a table is
 * being filled, as a table row.
 */
#include "general/allocatedpension.h"

#include <algorithm>
#include <cmath>

#include "general/casedate.h"
#include "report/reporttable.h"
#include "shell/numbers.h"

namespace kaltor {

// Counts the days left in the tax year holding the commencement, both ends included, over that
// year's days. Example: 1 January 2001 falls in the year ending 30 June 2001, and 181 of its 365
// days remain, giving about 0.4959. A date from July on belongs to the year ending the next June.
double PensionDateFactor(const CivilDate& commencement) {
    if (commencement.month == 7 && commencement.day == 1) return 1;
    const int endYear = commencement.month <= 6 ? commencement.year : commencement.year + 1;
    const long yearEnd = CivilToDays({endYear, 6, 30});
    const long daysInYear = yearEnd - CivilToDays({endYear - 1, 7, 1}) + 1;
    return static_cast<double>(yearEnd - CivilToDays(commencement) + 1) / static_cast<double>(daysInYear);
}

// Rounds to four decimals before formatting, so 181/365 shows as 0.4959.
std::string PensionDateFactorText(double dateFactor) { return PlainNumber(RoundedToStep(dateFactor, 0.0001, 0)); }

double PensionPayment(double balance, double factor, double dateFactor) {
    // The test is negated so that a NaN factor, like 0 or a negative one, returns the balance
    // instead of dividing.
    if (!(factor > 0)) return balance;
    // Example: balance 100000, factor 12.5 and date factor 181/365 give 3967.12, stored as 3970.
    return RoundedToStep(dateFactor * balance / factor, 10, 0);
}

namespace {

// Both factors are rounded to 0.1 first, so the payments are worked from the factors as shown
// rather than the schedule's raw values.
PensionFactorRow RoundedFactors(PensionSchedule schedule, long age) {
    const PensionFactorRow row = PensionFactors(schedule, age);
    return {RoundedToStep(row.maximum, 0.1, 0), RoundedToStep(row.minimum, 0.1, 0)};
}

// Fields run age, minimum rate, minimum payment, maximum rate, maximum payment; the widths place
// them under the column headings Generate prints.
std::string LimitsLine(long age, const PensionFactorRow& factors, double minPayment, double maxPayment) {
    const std::string five(5, ' ');
    return "  " + FormatFixed(static_cast<double>(age), 4, 1) + std::string(10, ' ') +
           FormatFixed(factors.minimum, 10, 0.1) + five + FormatFixed(minPayment, 10, 1) +
           FormatFixed(factors.maximum, 10, 0.1) + five + FormatFixed(maxPayment, 10, 1);
}

void AddLimitsRow(ReportTable* table, long age, const PensionFactorRow& factors, double minPayment, double maxPayment) {
    // With no table to fill, the row is dropped; the caller still prints its text line.
    if (!table) return;
    table->Add({ReportCell::Count(static_cast<double>(age)), ReportCell::Number(factors.minimum, 1),
                ReportCell::Money(minPayment, 0), ReportCell::Number(factors.maximum, 1),
                ReportCell::Money(maxPayment, 0)});
}

}  // namespace

std::optional<GeneralProblem> CalculateAllocatedPension(AllocatedPension& pension, const DateSettings& dates) {
    // A valid date is also rewritten in pension.commencementDate in the long form, even when a
    // later step refuses the case.
    const auto commencement = ReadCaseDate(pension.commencementDate, dates);
    if (!commencement) return GeneralProblem{"Invalid Commencement Date", "commencementDate"};
    const double dateFactor = PensionDateFactor(*commencement);
    const PensionFactorRow factors = RoundedFactors(PensionScheduleFor(commencement->year), pension.age);
    const double minPayment = PensionPayment(pension.balance, factors.minimum, dateFactor);
    const double maxPayment = PensionPayment(pension.balance, factors.maximum, dateFactor);
    // Checked before any member is written, so a balance large enough to make a payment infinite
    // changes nothing in the case.
    if (!std::isfinite(minPayment) || !std::isfinite(maxPayment)) return OverflowProblem("balance");
    pension.dateFactor = dateFactor;
    pension.minFactor = factors.minimum;
    pension.maxFactor = factors.maximum;
    pension.minPayment = minPayment;
    pension.maxPayment = maxPayment;
    return std::nullopt;
}

void AllocatedPensionReport::Generate(ReportEngine& engine) {
    const DateSettings& dates = engine.Session().dates;
    engine.BuildHeading({engine.Centred("Allocated Pension (Minimum and Maximum Payments)"),
                         engine.Centred("Printed on - " + engine.Session().sessionDate),
                         std::string(static_cast<std::size_t>(std::max(engine.Width(), 0)), ' ')});

    // The long form, as DateFromDayNumber shows the stored day.
    std::string commencementText = pension_.commencementDate;
    // The date is read from a copy, so the report's own case is untouched; an invalid date is
    // printed as typed and becomes an empty cell.
    const auto commencement = ReadCaseDate(commencementText, dates);
    engine.AppendReportLine("    Investment Amount               - " + FormatFixed(pension_.balance, 10, 0.01));
    engine.AppendReportLine("    Current Age of Pensioner        - " + FormatFixed(pension_.age, 10, 0.01));
    engine.AppendReportLine("    Date of First Payment           - " + commencementText);
    if (ReportTables* tables = engine.TableSink()) {
        tables->AddFigure("Investment Amount", ReportCell::Money(pension_.balance), "Details");
        tables->AddFigure("Current Age of Pensioner", ReportCell::Count(pension_.age), "Details");
        tables->AddFigure("Date of First Payment", commencement ? ReportCell::Date(*commencement) : ReportCell::Empty(),
                          "Details");
    }
    ReportTable* table = StartTable(engine, "Payment Limits",
                                    {{"Age", CellKind::Count},
                                     {"Minimum Rate", CellKind::Number},
                                     {"Minimum Payment", CellKind::Money},
                                     {"Maximum Rate", CellKind::Number},
                                     {"Maximum Payment", CellKind::Money}});
    engine.AppendReportLine(" ");
    engine.AppendReportLine("                        Minimum Payment          Maximum Payment");
    engine.AppendReportLine("   Age                Rate        Payment      Rate        Payment");
    engine.AppendReportLine("  ================================================================");
    // The first row reuses the stored results, so it carries the date factor; the braces fill
    // PensionFactorRow maximum first, the order RoundedFactors uses.
    engine.AppendReportLine(LimitsLine(pension_.age, {pension_.maxFactor, pension_.minFactor}, pension_.minPayment,
                                       pension_.maxPayment));
    AddLimitsRow(table, static_cast<long>(pension_.age), {pension_.maxFactor, pension_.minFactor}, pension_.minPayment,
                 pension_.maxPayment);
    // The later years are whole years: no date factor.
    const PensionSchedule schedule = PensionScheduleFor(commencement ? commencement->year : 0);
    // An invalid date picks the schedule of year 0. With the current age first, the table holds 26
    // rows.
    for (int year = 1; year <= kAllocatedPensionReportYears; ++year) {
        const long age = static_cast<long>(pension_.age) + year;
        const PensionFactorRow factors = RoundedFactors(schedule, age);
        engine.AppendReportLine(LimitsLine(age, factors, PensionPayment(pension_.balance, factors.minimum, 1),
                                           PensionPayment(pension_.balance, factors.maximum, 1)));
        AddLimitsRow(table, age, factors, PensionPayment(pension_.balance, factors.minimum, 1),
                     PensionPayment(pension_.balance, factors.maximum, 1));
    }
    engine.SetGenerationDone();
}

}  // namespace kaltor

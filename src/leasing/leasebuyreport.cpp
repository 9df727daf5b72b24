/*
 * Builds report mode 10 from a copy of a lease/buy case that is normalised when the report is
 * made. Generate calculates the case with CalculateLeaseBuy and throws a ReportError when that
 * gives nothing. It then builds the heading from the case's figures and writes the cash purchase,
 * lease and hire purchase sections in that order. Each section has a few lines of rates followed
 * by its schedule. AppendTable prints each schedule as fixed-width text lines and, when the engine
 * supplies a table, also as table rows ending in a total. Figures for the rates of return and
 * periodic payments are added only when the engine has a table sink, and the generation is marked
 * done last.
 */
#include "leasing/leasebuyreport.h"

#include <algorithm>

#include "report/reporttable.h"
#include "shell/numbers.h"

namespace kaltor {

namespace {

// A zero becomes ten spaces, the same width as every other column, so a line keeps its alignment
// where a value is missing.
std::string Column(double value) { return value == 0 ? std::string(10, ' ') : FormatFixed(value, 10, 1); }

// Rates keep a digit before the point ("0.95%", not ".95%").
std::string Percent(double percent, const char* mask) { return FormatMasked(percent / 100, mask); }

// The rate of return in its mask, or "N/A" in the same width.
std::string RateOfReturn(const std::optional<double>& rate) {
    // The mask is 8 characters long.
    static const std::string mask = "###0.#0%";
    // A missing rate becomes 5 spaces followed by "N/A", so it takes the same 8 characters as the
    // mask.
    if (!rate) return std::string(mask.size() - 3, ' ') + "N/A";
    // Percent divides by 100 before applying the mask, so a stored 7.5 reaches the mask as 0.075.
    return Percent(*rate, mask.c_str());
}

// A table row as the line shows it: whole dollars, a blank for nothing.
std::vector<ReportCell> TableCells(ReportCell first, const LeaseBuyRow& row) {
    // The seven values follow the same order as LeaseBuyScheduleLine, so the table rows and the
    // text lines show the same columns.
    std::vector<ReportCell> cells{std::move(first)};
    // A zero gives an empty cell, as the text line leaves it blank; any other value becomes money
    // with no decimals.
    for (double value : {row.payment, row.interest, row.depreciation, row.taxDeduction, row.taxBenefit,
                         row.netCashEffect, row.presentValue})
        cells.push_back(value == 0 ? ReportCell::Empty() : ReportCell::Money(value, 0));
    return cells;
}

// The year count starts at firstYear. The cash purchase passes 0 because its first row is the
// outlay, and the lease and hire purchase pass 1. For example, with firstYear 1 and rows normal,
// normal, residual, the labels come out as 1, 2, RV.
void AppendTable(ReportEngine& engine, const LeaseBuySchedule& schedule, int firstYear, const std::string& name,
                 const char* payment, const char* interest) {
    // StartTable can give no table, and every table call below checks for that, so the text lines
    // are still written without one.
    ReportTable* table = StartTable(engine, name,
                                    {{"Yr", CellKind::Count},
                                     {payment, CellKind::Money},
                                     {interest, CellKind::Money},
                                     {"Deprec", CellKind::Money},
                                     {"Total Tax Ded", CellKind::Money},
                                     {"Tax Benefit", CellKind::Money},
                                     {"Net Cash Effect", CellKind::Money},
                                     {"Present Value", CellKind::Money}});
    // The rule is 75 characters wide, matching a schedule line: a 5-character label plus seven
    // columns of 10.
    engine.AppendReportLine(std::string(75, '='));
    int year = firstYear;
    for (const LeaseBuyRow& row : schedule.rows) {
        // The residual row takes no year of its own.
        engine.AppendReportLine(LeaseBuyScheduleLine(row.residual ? "RV" : std::to_string(year), row));
        if (table) table->Add(TableCells(row.residual ? ReportCell::Text("RV") : ReportCell::Count(year), row));
        // The year advances only after a non-residual row, so a residual row in the middle does
        // not shift the years that follow it.
        if (!row.residual) ++year;
    }
    engine.AppendReportLine(std::string(75, '-'));
    // The totals use the same layout as the rows, labelled "TOTAL", which fits the 5-character
    // label exactly.
    engine.AppendReportLine(LeaseBuyScheduleLine("TOTAL", schedule.totals));
    if (table) table->AddTotal(TableCells(ReportCell::Text("TOTAL"), schedule.totals));
    engine.AppendReportLine(std::string(75, '='));
}

// A missing rate gives an empty cell here, where the text report prints "N/A".
ReportCell RateCell(const std::optional<double>& rate) {
    return rate ? ReportCell::Percent(*rate) : ReportCell::Empty();
}

}  // namespace

std::string LeaseBuyScheduleLine(const std::string& label, const LeaseBuyRow& row) {
    // A label longer than 5 characters is cut, and a shorter one is padded with spaces, so "RV"
    // becomes "RV   ".
    std::string line = label.substr(0, std::min<std::size_t>(label.size(), 5));
    line.resize(5, ' ');
    for (double value : {row.payment, row.interest, row.depreciation, row.taxDeduction, row.taxBenefit,
                         row.netCashEffect, row.presentValue})
        line += Column(value);
    return line;
}

// The held copy is normalised once, before Generate reads it.
LeaseBuyReport::LeaseBuyReport(LeaseBuyCase leaseBuy) : case_(std::move(leaseBuy)) { NormaliseLeaseBuy(case_); }

void LeaseBuyReport::Generate(ReportEngine& engine) {
    const LeaseBuyCase& c = case_;
    const std::optional<LeaseBuyResult> calculated = CalculateLeaseBuy(c);
    // The result is empty only when the case is refused. The error carries the message from
    // CheckLeaseBuy, or a general one when the check gives none.
    if (!calculated) {
        const auto problem = CheckLeaseBuy(c);
        throw ReportError(kInternalErrorNumber, problem ? problem->message : "The case cannot be calculated");
    }
    const LeaseBuyResult& result = *calculated;
    // A negative engine width is clamped to 0 before the cast, which gives an empty blank line
    // instead of a huge size.
    const std::string blankLine(static_cast<std::size_t>(std::max(engine.Width(), 0)), ' ');

    std::vector<std::string> heading = {engine.Centred("LEASE/BUY - PURCHASE COMPARISON REPORT"),
                                        engine.Centred("Printed on - " + engine.Session().sessionDate), blankLine};
    // Title lines are added only when there is a title, so an untitled case has no empty centred
    // line.
    if (!c.title.empty()) {
        heading.push_back(engine.Centred(c.title));
        heading.push_back(blankLine);
    }
    heading.push_back("  Purchase Price    " + FormatMasked(c.purchasePrice, "$##########0") +
                      "        Term (Years)" + FormatMasked(c.termYears, "#################0"));
    heading.push_back("  Payments Per Year" + FormatMasked(result.paymentsPerYear, "############0") +
                      "        Depreciation Limit" +
                      (c.depreciationLimit == 0 ? std::string("         N/A")
                                                : FormatMasked(c.depreciationLimit, "##############0")));
    heading.push_back("  Effective Tax Rate" + Percent(c.taxRate, "########0.#0%") + "       PV Infl/Disc Rate" +
                      Percent(c.pvRate, "#########0.#0%"));
    heading.push_back(blankLine);
    engine.BuildHeading(heading);

    engine.AppendReportLine("Cash Purchase  (Internal Rate of Return -" + RateOfReturn(result.cash.rateOfReturn) + ")");
    engine.AppendReportLine("-------------");
    engine.AppendReportLine("  Opportunity Cost" + Percent(c.opportunityCost, "######0.#0%") + std::string(15, ' ') +
                            "Depreciation Rate" + Percent(c.cashDepRate, "#########0.#0%"));
    engine.AppendReportLine(" ");
    engine.AppendReportLine(std::string(21, ' ') + "Lost               Total       Tax  Net Cash   Present");
    engine.AppendReportLine("Yr      Payment  Interest    Deprec   Tax Ded   Benefit    Effect     Value");
    // The cash schedule counts years from 0, and the lease and hire purchase schedules below count
    // from 1.
    AppendTable(engine, result.cash, 0, "Cash Purchase", "Payment", "Lost Interest");
    engine.AppendReportLine(" ");

    engine.AppendReportLine("Lease (Internal Rate of Return -" + RateOfReturn(result.lease.rateOfReturn) + ")");
    engine.AppendReportLine("-----");
    engine.AppendReportLine("  Interest Rate" + Percent(c.leaseRate, "#######0.##0%") +
                            "               Balloon/Initial Payment" + FormatMasked(c.leaseInitial, "$#######"));
    engine.AppendReportLine("  Periodic Payment" + FormatMasked(result.lease.periodicPayment, "$#####.#0"));
    engine.AppendReportLine(std::string(40, ' ') + "Total       Tax  Net Cash   Present");
    engine.AppendReportLine("Yr       Rental" + std::string(23, ' ') + "Tax Ded   Benefit    Effect     Value");
    AppendTable(engine, result.lease, 1, "Lease", "Rental", "Interest");
    engine.AppendReportLine(" ");

    // The heading, and the table name below, name the interest method from hpRuleOf78.
    engine.AppendReportLine(std::string("HP/Loan ") + (c.hpRuleOf78 ? "(Rule 78)" : "(Actuarial)") +
                            "(Internal Rate of Return -" + RateOfReturn(result.hirePurchase.rateOfReturn) + ")");
    engine.AppendReportLine("-----------------");
    engine.AppendReportLine("  Interest Rate" + Percent(c.hpRate, "#######0.##0%") +
                            "               Balloon/Initial Payment" + FormatMasked(c.hpInitial, "$#######"));
    engine.AppendReportLine("  Periodic Payment" + FormatMasked(result.hirePurchase.periodicPayment, "$######.#0") +
                            std::string(15, ' ') + "Depreciation Rate" + Percent(c.hpDepRate, "#########0.#0%"));
    engine.AppendReportLine(" ");
    engine.AppendReportLine(std::string(17, ' ') + "Interest               Total       Tax  Net Cash   Present");
    engine.AppendReportLine("Yr      Payment Component    Deprec   Tax Ded   Benefit    Effect     Value");
    AppendTable(engine, result.hirePurchase, 1, c.hpRuleOf78 ? "HP Loan (Rule 78)" : "HP Loan (Actuarial)", "Payment",
                "Interest Component");
    // Summary figures go only to an engine that collects tables. The text report already shows the
    // same values in its section headings.
    if (ReportTables* tables = engine.TableSink()) {
        const std::string name = "Rates of Return";
        tables->AddFigure("Cash Purchase Internal Rate of Return (%)", RateCell(result.cash.rateOfReturn), name);
        tables->AddFigure("Lease Internal Rate of Return (%)", RateCell(result.lease.rateOfReturn), name);
        tables->AddFigure("HP/Loan Internal Rate of Return (%)", RateCell(result.hirePurchase.rateOfReturn), name);
        tables->AddFigure("Lease Periodic Payment", ReportCell::Money(result.lease.periodicPayment), name);
        tables->AddFigure("HP/Loan Periodic Payment", ReportCell::Money(result.hirePurchase.periodicPayment), name);
    }
    // Generation is marked done only after every line and figure has been added.
    engine.SetGenerationDone();
}

}  // namespace kaltor

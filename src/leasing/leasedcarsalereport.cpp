/*
 * Builds the mode-5 report for the sale of a leased car from the report's own copy of the case.
 * Generate first rewrites that copy's dates in the long form and calculates the result. When the
 * calculation gives nothing, it throws a ReportError instead, using the check's message when there
 * is one. It then prints the heading, the inputs and the audit trail of [A], [B] and [C], and adds
 * the same figures again as table cells through AddFigure. The report is marked done only after
 * every line and figure is in.
 */
#include "leasing/leasedcarsalereport.h"

#include "report/reporttable.h"
#include "shell/numbers.h"

namespace kaltor {

namespace {

// Every dollar figure of the printed trail goes through this one format, so all amounts take the
// same width and are shown to the cent.
std::string Amount(double value) { return FormatFixed(value, -10, 0.01); }

}  // namespace

// The case is moved in, so the date rewriting in Generate changes only this copy and never the
// caller's case.
LeasedCarSaleReport::LeasedCarSaleReport(LeasedCarSaleCase sale) : case_(std::move(sale)) {}

void LeasedCarSaleReport::Generate(ReportEngine& engine) {
    const DateSettings& dates = engine.Session().dates;
    // Normalising comes before calculating, so the calculation and the printed date lines both
    // read the rewritten dates.
    NormaliseLeasedCarSaleDates(case_, dates);
    const LeasedCarSaleCase& c = case_;
    const std::optional<LeasedCarSaleResult> calculated = CalculateLeasedCarSale(c, dates);
    // When there is no result, the check is asked for the reason; if it finds none either, the
    // generic message is used.
    if (!calculated) {
        const auto problem = CheckLeasedCarSale(c, dates);
        throw ReportError(kInternalErrorNumber, problem ? problem->message : "The case cannot be calculated");
    }
    const LeasedCarSaleResult& r = *calculated;

    const std::string title = "SALE OF LEASED MOTOR VEHICLE REPORT";
    engine.BuildHeading({engine.Centred(title), engine.Centred(std::string(title.size(), '=')),
                         engine.Centred("Calculated on " + engine.Session().sessionDate), " ", "INPUT INFORMATION",
                         "================="});

    // The count, payment and business use are formatted once and reused in the input lines and the
    // [C] formula line, so both show the same text.
    const std::string count = FormatFixed(c.paymentCount, -3, 0.01);
    const std::string payment = FormatFixed(c.payment, 8, 0.01);
    const std::string businessUse = FormatFixed(c.businessUse, 7, 0.01);
    const std::string rule = std::string(44, ' ');
    // The termination value is rounded to whole dollars before it is printed to the cent; the
    // figure table below rounds it the same way, so the two agree.
    const std::vector<std::string> lines = {
        "Lease Details  - " + c.heading,
        "Original Cost Price        - " + Amount(c.originalCost),
        "Cost from Lessor           - " + Amount(c.costFromLessor),
        "Capital Expenditure        - " + Amount(c.capitalExpenditure),
        "Final Sales Price          - " + Amount(c.salesPrice),
        "Applicable Luxury Limit    - " + Amount(c.luxuryLimit),
        "Number of Lease Payments   - " + count + "    Each of $" + payment,
        "Date Lessor Acquired Car   - " + c.lessorAcquired,
        "Lease Start Date           - " + c.leaseStart,
        "Lease End Date             - " + c.leaseEnd,
        "Date of Transfer to Lessee - " + c.transferDate,
        "Business Use               - " + businessUse + "%",
        " ",
        "CALCULATION AUDIT TRAIL",
        "=======================",
        "Deemed Cost of Car...................... $" + Amount(r.deemedCost),
        "Termination Value....................... $" + Amount(RoundedToStep(r.terminationValue, 1, 0)),
        "Number of Days in Lease Period........... " + FormatFixed(static_cast<double>(r.leaseDays), -10, 1),
        "Number of Days Lessor Owned Car.......... " + FormatFixed(static_cast<double>(r.lessorDays), -10, 1),
        " ",
        "[A] Notional Depreciation............... $" + Amount(r.notionalDepreciation),
        rule + "========",
        " ",
        "Sales Price of Motor Car................ $" + Amount(c.salesPrice),
        "Less: Cost from Lessor.................. $" + Amount(c.costFromLessor),
        "Less: Capital Expenditure............... $" + Amount(c.capitalExpenditure),
        rule + "--------",
        "[B] Actual Profit on Sale............... $" + Amount(r.actualProfit),
        rule + "========",
        " ",
        "[C] Deductible Lease Charges Calculated",
        "     as (" + count + " x" + payment + " x" + businessUse + "%)....... $" + Amount(r.deductibleLeaseCharges),
        " ",
        "     Assessable Profit.................. $" +
            (r.assessableProfit ? Amount(*r.assessableProfit) : std::string("       N/A")),
        rule + "========",
    };
    // The "N/A" text is padded to ten characters, the width Amount gives, so the column stays
    // aligned when there is no assessable profit.
    for (const std::string& line : lines) engine.AppendReportLine(line);
    // The minimum note appears only when an assessable profit was worked out.
    if (r.assessableProfit) engine.AppendReportLine("    (Being the minimum of [A], [B] and [C] above)");

    const auto date = [&](const std::string& text) { return ReportCell::Date(text, dates); };
    const auto amount = [](double value) { return ReportCell::Money(value, 0); };  // as Amount() prints it
    AddFigure(engine, "Lease Details", ReportCell::Text(c.heading));
    AddFigure(engine, "Original Cost Price", amount(c.originalCost));
    AddFigure(engine, "Cost from Lessor", amount(c.costFromLessor));
    AddFigure(engine, "Capital Expenditure", amount(c.capitalExpenditure));
    AddFigure(engine, "Final Sales Price", amount(c.salesPrice));
    AddFigure(engine, "Applicable Luxury Limit", amount(c.luxuryLimit));
    AddFigure(engine, "Number of Lease Payments", ReportCell::Count(c.paymentCount));
    // The single payment uses Money's default form rather than the amount helper used for the
    // other dollar figures.
    AddFigure(engine, "Each Lease Payment", ReportCell::Money(c.payment));
    AddFigure(engine, "Date Lessor Acquired Car", date(c.lessorAcquired));
    AddFigure(engine, "Lease Start Date", date(c.leaseStart));
    AddFigure(engine, "Lease End Date", date(c.leaseEnd));
    AddFigure(engine, "Date of Transfer to Lessee", date(c.transferDate));
    AddFigure(engine, "Business Use (%)", ReportCell::Percent(c.businessUse));
    AddFigure(engine, "Deemed Cost of Car", amount(r.deemedCost));
    AddFigure(engine, "Termination Value", amount(RoundedToStep(r.terminationValue, 1, 0)));
    AddFigure(engine, "Number of Days in Lease Period", ReportCell::Count(static_cast<double>(r.leaseDays)));
    AddFigure(engine, "Number of Days Lessor Owned Car", ReportCell::Count(static_cast<double>(r.lessorDays)));
    AddFigure(engine, "[A] Notional Depreciation", amount(r.notionalDepreciation));
    AddFigure(engine, "[B] Actual Profit on Sale", amount(r.actualProfit));
    AddFigure(engine, "[C] Deductible Lease Charges", amount(r.deductibleLeaseCharges));
    // An empty cell stands for a missing assessable profit, matching the printed "N/A".
    AddFigure(engine, "Assessable Profit", r.assessableProfit ? amount(*r.assessableProfit) : ReportCell::Empty());
    // Marked done only after the last figure, once the whole report is in.
    engine.SetGenerationDone();
}

}  // namespace kaltor

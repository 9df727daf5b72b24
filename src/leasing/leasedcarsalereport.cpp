#include "leasing/leasedcarsalereport.h"

#include "shell/numbers.h"

namespace kaltor {

namespace {

std::string Amount(double value) { return FormatFixed(value, -10, 0.01); }

}  // namespace

LeasedCarSaleReport::LeasedCarSaleReport(LeasedCarSaleCase sale) : case_(std::move(sale)) {}

void LeasedCarSaleReport::Generate(ReportEngine& engine) {
    const DateSettings& dates = engine.Session().dates;
    NormaliseLeasedCarSaleDates(case_, dates);
    const LeasedCarSaleCase& c = case_;
    const std::optional<LeasedCarSaleResult> calculated = CalculateLeasedCarSale(c, dates);
    if (!calculated) {
        const auto problem = CheckLeasedCarSale(c, dates);
        throw ReportError(kInternalErrorNumber, problem ? problem->message : "The case cannot be calculated");
    }
    const LeasedCarSaleResult& r = *calculated;

    const std::string title = "SALE OF LEASED MOTOR VEHICLE REPORT";
    engine.BuildHeading({engine.Centred(title), engine.Centred(std::string(title.size(), '=')),
                         engine.Centred("Calculated on " + engine.Session().sessionDate), " ", "INPUT INFORMATION",
                         "================="});

    const std::string count = FormatFixed(c.paymentCount, -3, 0.01);
    const std::string payment = FormatFixed(c.payment, 8, 0.01);
    const std::string businessUse = FormatFixed(c.businessUse, 7, 0.01);
    const std::string rule = std::string(44, ' ');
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
    for (const std::string& line : lines) engine.AppendReportLine(line);
    if (r.assessableProfit) engine.AppendReportLine("    (Being the minimum of [A], [B] and [C] above)");
    engine.SetGenerationDone();
}

}  // namespace kaltor

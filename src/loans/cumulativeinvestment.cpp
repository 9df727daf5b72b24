/*
 * Accumulates an opening balance and a stream of inflation-grown payments at a fixed return. It
 * also prints the mode-11 report and defines the calculator's fields. Calculate runs
 * CalculateCumulativeInvestment, then turns a balance that is not finite into a refusal and resets
 * that balance to 0. PrepareReport calculates first. Unless that outcome stops, it gives the
 * report a copy of the case taken at that moment. The report class is reachable only through
 * MakeCumulativeInvestmentReport.
 */
#include "loans/cumulativeinvestment.h"

#include <algorithm>
#include <cmath>

#include "loans/paymentfrequency.h"
#include "report/reportengine.h"
#include "report/reporttable.h"
#include "shell/numbers.h"

namespace kaltor {

const char* const kCumulativeBalanceTooLarge = "the accumulated balance is beyond the range of numbers";

void CalculateCumulativeInvestment(CumulativeInvestmentCase& investment) {
    const double m = investment.paymentsPerYear > 0 ? investment.paymentsPerYear : 1;
    // The single-precision return is widened before scaling. For example, 6% with monthly payments
    // gives c = 1 + 6 x 0.01 / 12 = 1.005.
    const double c = 1 + static_cast<double>(investment.annualReturn) * 0.01 / m;
    // The inflation is a whole percent and is spread over the periods the same way as the return.
    const double q = 1 + investment.inflation * 0.01 / m;
    const int n = investment.paymentCount;
    // At the start of each period the payments earn for periods 1..n, at the end for 0..n-1.
    const bool atEnd = investment.paymentAtEnd == PaymentPoint::EndOfPeriod;
    // For example, with n = 3 the exponents are 0, 1 and 2 when paid at the end, and 1, 2 and 3
    // when paid at the start. With n = 0 either range is empty and the sum stays 0.
    const int from = atEnd ? 0 : 1;
    const int to = atEnd ? n - 1 : n;
    // Nothing times an overflowed factor is still nothing, not NaN.
    const double payment = static_cast<double>(investment.paymentType) * investment.periodicPayment;
    double sum = 0;
    if (payment != 0) {
        // Each payment grows by (q x c) to the power i. For example, P = 100, c = 1.1, q = 1 and n
        // = 2 paid at the end give 100 + 110 = 210.
        for (int i = from; i <= to; ++i) sum += payment * std::pow(q, i) * std::pow(c, i);
    }
    const double opening = investment.openingBalance;
    // A zero opening balance is skipped for the same reason as a zero payment. For example, O =
    // 1000 with c = 1.1 and n = 2 gives 1210, plus the 210 above, for a balance of 1420.
    double balance = (opening != 0 ? opening * std::pow(c, n) : 0) + sum;
    RoundToStep(balance, 0.01, 0);
    // Overflows in both directions leave no value: shown, like any overflow, as too wide.
    if (std::isnan(balance)) balance = HUGE_VAL;
    // A negative zero becomes 0 here, so a zero balance is not shown with a minus sign.
    investment.balance = balance == 0 ? 0 : balance;
}

std::string CumulativeBalanceText(double balance) { return FormatPicture(balance, "$##########.00"); }

namespace {

class CumulativeInvestmentReport : public ReportGenerator {
public:
    // The report keeps its own copy, so later edits to the case do not change a report already
    // prepared.
    explicit CumulativeInvestmentReport(const CumulativeInvestmentCase& investment) : investment_(investment) {}

    void Generate(ReportEngine& engine) override {
        const CumulativeInvestmentCase& c = investment_;
        const auto ff = [](double value, int width, double step) { return FormatFixed(value, width, step); };
        // The third heading line is a blank of the report's width; a negative width counts as 0.
        engine.BuildHeading({engine.Centred("Cumulative Investment"),
                             engine.Centred("Printed on - " + engine.Session().sessionDate),
                             std::string(static_cast<std::size_t>(std::max(engine.Width(), 0)), ' ')});

        // The payment's sign chooses between the contribution and the reduction captions, both in
        // the lines and in the figures.
        const bool reduction = c.paymentType == PaymentType::Reduction;
        engine.AppendReportLine("Opening Balance       - " + ff(c.openingBalance, 10, 0.01));
        engine.AppendReportLine(std::string(reduction ? "Periodic Reduction    - " : "Periodic Contribution - ") +
                                ff(c.periodicPayment, 10, 0.01));
        engine.AppendReportLine("Annual Return [%]     - " + ff(c.annualReturn, 6, 0.01) +
                                "           Inflation Rate [%]     - " + ff(c.inflation, 6, 0.01));
        engine.AppendReportLine("Number of Payments    - " + ff(c.paymentCount, 4, 1) +
                                (c.paymentAtEnd == PaymentPoint::EndOfPeriod ? "  (Paid at End of Period)"
                                                                             : "  (Paid at Start of Period)"));
        engine.AppendReportLine("Payments made " + ReportFrequencyWord(c.paymentsPerYear));
        engine.AppendReportLine(" ");
        // Unlike the input lines, the balance is printed with thousands separators.
        engine.AppendReportLine("ACCUMULATED BALANCE   - " + FormatMasked(c.balance, "$#,###,###,###.#0"));
        // These figures repeat the printed lines as table cells, in the same order.
        AddFigure(engine, "Opening Balance", ReportCell::Money(c.openingBalance));
        AddFigure(engine, reduction ? "Periodic Reduction" : "Periodic Contribution",
                  ReportCell::Money(c.periodicPayment));
        AddFigure(engine, "Annual Return (%)", ReportCell::Percent(static_cast<double>(c.annualReturn)));
        AddFigure(engine, "Inflation Rate (%)", ReportCell::Percent(c.inflation));
        AddFigure(engine, "Number of Payments", ReportCell::Count(c.paymentCount));
        AddFigure(engine, "Paid",
                  ReportCell::Text(c.paymentAtEnd == PaymentPoint::EndOfPeriod ? "End of Period" : "Start of Period"));
        AddFigure(engine, "Payments made", ReportCell::Text(ReportFrequencyWord(c.paymentsPerYear)));
        AddFigure(engine, "Accumulated Balance", ReportCell::Money(c.balance));
        engine.SetGenerationDone();
    }

private:
    CumulativeInvestmentCase investment_;
};

}  // namespace

std::unique_ptr<ReportGenerator> MakeCumulativeInvestmentReport(const CumulativeInvestmentCase& investment) {
    return std::make_unique<CumulativeInvestmentReport>(investment);
}

// ---- the rules --------------------------------------------------------------------

const FieldTable<CumulativeInvestmentCase>& CumulativeInvestmentCalculator::Fields() const {
    using F = CumulativeInvestmentCase;
    static const FieldTable<F> fields = [] {
        std::vector<long> frequencies;
        // Every listed frequency is offered, none filtered out.
        for (const PaymentFrequency& f : PaymentFrequencies()) frequencies.push_back(f.perYear);
        // A box that holds no number leaves its value as it was; the whole numbers round
        // halves to even.
        const auto number = [](const char* key, const char* meaning, int width, KeyKind keyKind, auto F::*member) {
            return MemberField({.key = key, .type = FieldType::Number, .width = width, .keyKind = keyKind,
                                .defaultText = "0", .meaning = meaning, .blankKeeps = true},
                               member);
        };
        return FieldTable<F>{
            number("openingBalance", "opening balance, dollars", 10, KeyKind::Decimal, &F::openingBalance),
            number("periodicPayment", "each periodic payment, dollars", 10, KeyKind::Decimal, &F::periodicPayment),
            number("inflation", "yearly growth of the payment, percent (rounded to whole, halves to even)", 8,
                   KeyKind::Decimal, &F::inflation),
            number("annualReturn", "annual return, percent", 6, KeyKind::Decimal, &F::annualReturn),
            number("paymentCount", "number of payments (rounded to whole, halves to even)", 4, KeyKind::Whole,
                   &F::paymentCount),
            MemberField({.key = "paymentsPerYear", .type = FieldType::Choice, .defaultText = "1",
                         .choices = frequencies, .meaning = "payments a year"},
                        &F::paymentsPerYear),
            MemberField({.key = "paymentAtEnd", .type = FieldType::Flag, .defaultText = "1",
                         .meaning = "1 paid at the end of each period, 0 at the start"},
                        &F::paymentAtEnd),
            MemberField({.key = "paymentType", .type = FieldType::Choice, .defaultText = "1", .choices = {1, -1},
                         .meaning = "1 contribution, -1 reduction"},
                        &F::paymentType),
            ResultField<F>("balance", "the accumulated balance (written by solve)",
                           [](const F& c) { return FieldNumberText(c.balance); }),
        };
    }();
    return fields;
}

Outcome CumulativeInvestmentCalculator::Calculate(Case& investment, const SessionState&) const {
    CalculateCumulativeInvestment(investment);
    if (!std::isfinite(investment.balance)) {
        // The balance is reset to 0 before the refusal, so no infinite figure is left behind in
        // the case.
        investment.balance = 0;
        return Problem::Refusal(kCumulativeBalanceTooLarge);
    }
    return std::nullopt;
}

Outcome CumulativeInvestmentCalculator::PrepareReport(Case& investment, const SessionState& session,
                                                      PreparedReport& report) const {
    Outcome outcome = Calculate(investment, session);
    // Only an outcome that stops blocks the report; any other outcome is still returned once the
    // report is set up.
    if (outcome && outcome->Stops()) return outcome;
    report = {kCumulativeInvestmentReportMode, kCumulativeInvestmentReportWidth,
              [investment] { return MakeCumulativeInvestmentReport(investment); }};
    return outcome;
}

// One shared instance, made on first call.
const CumulativeInvestmentCalculator& CumulativeInvestmentRules() {
    static const CumulativeInvestmentCalculator rules;
    return rules;
}

}  // namespace kaltor

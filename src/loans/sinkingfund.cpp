/*
 * Works out the level payment that builds a fund up to an amount over a term, the fund after a
 * chosen number of payments, and the present value of the amount, then prints them.
 * CalculateSinkingFund writes the three results into the case. SinkingFundCalculator supplies the
 * boxes and resets the payments counted to the whole term when the term or frequency is typed or
 * when no count is given. It also refuses a bad rate or term and warns when more payments are
 * counted than the term holds. PrepareReport recalculates and hands a copy of the case to
 * SinkingFundReport.
 */
#include "loans/sinkingfund.h"

#include <algorithm>
#include <cmath>

#include "loans/paymentfrequency.h"
#include "report/reportengine.h"
#include "report/reporttable.h"
#include "shell/numbers.h"

namespace kaltor {

const char* const kSinkingFundRateWarning = "Rate must be not be less than 0% or greater then 100%";
const char* const kSinkingFundTermWarning = "The term cannot be less than 0 years";

// Both counts are promoted to int before multiplying: 12 a year over the default 5 years gives 60,
// which is the default payments counted.
int SinkingFundPayments(const SinkingFundCase& fund) { return fund.paymentsPerYear * fund.termYears; }

bool TooManyPaymentsCounted(const SinkingFundCase& fund) {
    // True only when k exceeds N; counting exactly N payments is allowed.
    return SinkingFundPayments(fund) < fund.paymentsCounted;
}

std::string TooManyPaymentsText(int payments) {
    return "Must be less than or equal to total number of " + std::to_string(payments) + " payments";
}

// Both ends pass: a rate of 0 or of 100 is in range.
bool SinkingFundRateOutOfRange(float annualRate) { return annualRate < 0 || annualRate > 100; }

namespace {

// A result beyond the range of numbers is nothing rather than NaN or infinity.
double FiniteCents(double value) {
    const double rounded = Cents(value);
    return std::isfinite(rounded) ? rounded : 0;
}

}  // namespace

void CalculateSinkingFund(SinkingFundCase& fund) {
    const int payments = SinkingFundPayments(fund);
    const double m = fund.paymentsPerYear;
    // This is the rate per payment period: 12% a year paid monthly gives 0.01. With no payments a
    // year the rate is 0.
    const double i = m > 0 ? static_cast<double>(fund.annualRate) * 0.01 / m : 0;
    // The amount of 1 a period over n periods, ((1 + i)^n - 1) / i, or simply n when there is no
    // interest. With i = 0.01 and n = 60 it is about 81.67.
    const auto accumulation = [i](int n) { return i != 0 ? (std::pow(1 + i, n) - 1) / i : n; };

    const double s = accumulation(payments);
    // Continuing the example, an amount of 10000 gives a payment of 10000 / 81.67, about 122.44.
    fund.payment = payments > 0 && s != 0 ? FiniteCents(fund.amount / s) : 0;
    if (payments <= 0) fund.fundAfterPayments = 0;
    else if (fund.paymentsCounted == payments) fund.fundAfterPayments = FiniteCents(fund.amount);
    else fund.fundAfterPayments = FiniteCents(accumulation(fund.paymentsCounted) * fund.payment);
    // Discounts the amount over the whole term: 10000 / 1.01^60 is about 5504.50. With N = 0 the
    // power is 1, and the present value is the amount.
    fund.presentValue = FiniteCents(fund.amount / std::pow(1 + i, payments));
}

std::string SinkingFundMoney(double value) { return FormatMasked(value, "$########.#0"); }

namespace {

// Writes over the first characters of a line, keeping its length.
std::string Overwritten(std::string line, const std::string& text) {
    // Text longer than the line is cut to the line's length, so the line never grows.
    const std::size_t n = std::min(text.size(), line.size());
    line.replace(0, n, text, 0, n);
    return line;
}

class SinkingFundReport : public ReportGenerator {
public:
    explicit SinkingFundReport(const SinkingFundCase& fund) : fund_(fund) {}

    void Generate(ReportEngine& engine) override {
        const std::string sessionDate = engine.Session().sessionDate;
        engine.BuildHeading({engine.Centred("Sinking Fund & Present Value"),
                             engine.Centred("Printed on - " + sessionDate),
                             std::string(static_cast<std::size_t>(std::max(engine.Width(), 0)), ' ')});

        // The frequency word appears both in the printed lines and in the figure labels; it is
        // upper-cased for the payment line.
        const std::string word = ReportFrequencyWord(fund_.paymentsPerYear);
        const std::string counted = FormatFixed(fund_.paymentsCounted, 4, 1);
        const std::string amountMask = "$#,###,###,###.#0";
        // Each result line starts as 28 spaces and a dash before the figure, and Overwritten
        // writes the label over the spaces.
        const std::string lead = std::string(28, ' ') + "-";
        engine.AppendReportLine("Amount to Accumulate  - " + FormatFixed(fund_.amount, 10, 0.01));
        engine.AppendReportLine("Annual Interest [%]   - " + FormatFixed(fund_.annualRate, 6, 0.01));
        engine.AppendReportLine("Term [Years]          - " + FormatFixed(fund_.termYears, 6, 1));
        engine.AppendReportLine("Payment Terms " + word);
        engine.AppendReportLine("Total of Fund after Payments - " + counted);
        engine.AppendReportLine(" ");
        engine.AppendReportLine(
            Overwritten(lead + FormatMasked(fund_.payment, amountMask), ToUpper(word) + " PAYMENT"));
        engine.AppendReportLine(
            Overwritten(lead + FormatMasked(fund_.fundAfterPayments, amountMask), "TOTAL AFTER " + counted + " PAYMENTS"));
        engine.AppendReportLine("PRESENT VALUE               -" + FormatMasked(fund_.presentValue, amountMask));
        // The figures repeat the printed values as labelled cells, in the same order as the lines.
        AddFigure(engine, "Amount to Accumulate", ReportCell::Money(fund_.amount));
        AddFigure(engine, "Annual Interest (%)", ReportCell::Percent(static_cast<double>(fund_.annualRate)));
        AddFigure(engine, "Term (Years)", ReportCell::Count(fund_.termYears));
        AddFigure(engine, "Payment Terms", ReportCell::Text(word));
        AddFigure(engine, "Total of Fund after Payments", ReportCell::Count(fund_.paymentsCounted));
        AddFigure(engine, word + " Payment", ReportCell::Money(fund_.payment));
        // Trim removes any padding FormatFixed put around the count; the printed line keeps that
        // padding.
        AddFigure(engine, "Total after " + Trim(counted) + " Payments", ReportCell::Money(fund_.fundAfterPayments));
        AddFigure(engine, "Present Value", ReportCell::Money(fund_.presentValue));
        engine.SetGenerationDone();
    }

private:
    SinkingFundCase fund_;
};

}  // namespace

// The report keeps its own copy of the figures.
std::unique_ptr<ReportGenerator> MakeSinkingFundReport(const SinkingFundCase& fund) {
    return std::make_unique<SinkingFundReport>(fund);
}

// ---- the rules --------------------------------------------------------------------

const FieldTable<SinkingFundCase>& SinkingFundCalculator::Fields() const {
    using F = SinkingFundCase;
    // Built once, on the first call. The frequency choices are taken from the shared list, in its
    // order.
    static const FieldTable<F> fields = [] {
        std::vector<long> frequencies;
        for (const PaymentFrequency& f : PaymentFrequencies()) frequencies.push_back(f.perYear);
        // The boxes keep their value while they hold no number.
        return FieldTable<F>{
            MemberField({.key = "amount", .type = FieldType::Number, .width = 10, .keyKind = KeyKind::Decimal,
                         .defaultText = "0", .meaning = "amount to accumulate, dollars", .blankKeeps = true},
                        &F::amount),
            MemberField({.key = "annualRate", .type = FieldType::Number, .width = 6, .keyKind = KeyKind::Decimal,
                         .defaultText = "0", .meaning = "annual interest, percent (0 to 100)", .blankKeeps = true},
                        &F::annualRate),
            MemberField({.key = "termYears", .type = FieldType::Count, .width = 2, .keyKind = KeyKind::Whole,
                         .defaultText = "5", .meaning = "term in years", .blankKeeps = true},
                        &F::termYears),
            MemberField({.key = "paymentsPerYear", .type = FieldType::Choice, .defaultText = "12",
                         .choices = frequencies, .meaning = "payments a year"},
                        &F::paymentsPerYear),
            // Five characters: 99 years of daily payments are 36135.
            MemberField({.key = "paymentsCounted", .type = FieldType::Count, .width = 5, .keyKind = KeyKind::Whole,
                         .defaultText = "all",
                         .meaning = "payments counted for the fund total; default and most: paymentsPerYear x "
                                    "termYears",
                         .derived = true, .blankKeeps = true},
                        &F::paymentsCounted),
            ResultField<F>("payment", "the periodic payment (written by solve)",
                           [](const F& f) { return FieldNumberText(f.payment); }),
            ResultField<F>("fundAfterPayments", "the fund after paymentsCounted payments (written by solve)",
                           [](const F& f) { return FieldNumberText(f.fundAfterPayments); }),
            ResultField<F>("presentValue", "present value of the amount (written by solve)",
                           [](const F& f) { return FieldNumberText(f.presentValue); }),
        };
    }();
    return fields;
}

// A case that does not name paymentsCounted counts every payment of its term. A given value is
// kept even if it passes the term; Calculate then warns about it.
Outcome SinkingFundCalculator::Complete(Case& fund, const std::vector<std::string>& given,
                                        const SessionState&) const {
    if (std::find(given.begin(), given.end(), "paymentsCounted") == given.end()) {
        fund.paymentsCounted = SinkingFundPayments(fund);
    }
    return std::nullopt;
}

void SinkingFundCalculator::Typed(Case& fund, const std::string& key, const SessionState&) const {
    // Typing a new term or frequency replaces any typed count with N, so k has to be typed again
    // afterwards.
    if (key == "termYears" || key == "paymentsPerYear") fund.paymentsCounted = SinkingFundPayments(fund);
}

Outcome SinkingFundCalculator::Leave(const Case& fund, const std::string& key, const SessionState&) const {
    // Only the box being left is checked; keys other than annualRate and termYears always pass.
    if (key == "annualRate" && SinkingFundRateOutOfRange(fund.annualRate)) {
        return Problem::Refusal(kSinkingFundRateWarning, "annualRate");
    }
    // A term of 0 years is accepted and gives no payments.
    if (key == "termYears" && fund.termYears < 0) return Problem::Refusal(kSinkingFundTermWarning, "termYears");
    return std::nullopt;
}

Outcome SinkingFundCalculator::Calculate(Case& fund, const SessionState& session) const {
    // The rate is checked before the term. A refusal returns before anything is calculated, so the
    // previous results stay.
    for (const char* key : {"annualRate", "termYears"}) {
        if (Outcome refused = Leave(fund, key, session)) return refused;
    }
    CalculateSinkingFund(fund);
    // The figures stand; the user is still told that k passes the term.
    if (TooManyPaymentsCounted(fund)) {
        // A warning on the paymentsCounted box with N in its text, for example "total number of 60
        // payments".
        return Problem::Warn(TooManyPaymentsText(SinkingFundPayments(fund)), "paymentsCounted");
    }
    return std::nullopt;
}

Outcome SinkingFundCalculator::PrepareReport(Case& fund, const SessionState& session,
                                             PreparedReport& report) const {
    // Recalculates first, so the copy handed to the report carries fresh results; a stopping
    // outcome returns without setting report.
    Outcome outcome = Calculate(fund, session);
    if (outcome && outcome->Stops()) return outcome;
    report = {kSinkingFundReportMode, kSinkingFundReportWidth,
              [fund] { return MakeSinkingFundReport(fund); }};
    return outcome;
}

const SinkingFundCalculator& SinkingFundRules() {
    // One shared instance, created on first use.
    static const SinkingFundCalculator rules;
    return rules;
}

}  // namespace kaltor

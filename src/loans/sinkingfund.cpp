#include "loans/sinkingfund.h"

#include <algorithm>
#include <cmath>

#include "loans/paymentfrequency.h"
#include "report/reportengine.h"
#include "shell/numbers.h"

namespace kaltor {

const char* const kSinkingFundRateWarning = "Rate must be not be less than 0% or greater then 100%";

int SinkingFundPayments(const SinkingFundCase& fund) { return fund.paymentsPerYear * fund.termYears; }

bool TooManyPaymentsCounted(const SinkingFundCase& fund) {
    return SinkingFundPayments(fund) < fund.paymentsCounted;
}

std::string TooManyPaymentsText(int payments) {
    return "Must be less than or equal to total number of " + std::to_string(payments) + " payments";
}

bool SinkingFundRateOutOfRange(float annualRate) { return annualRate < 0 || annualRate > 100; }

namespace {

double Cents(double value) {
    RoundToStep(value, 0.01, 0);
    return std::isfinite(value) && value != 0 ? value : 0;
}

}  // namespace

void CalculateSinkingFund(SinkingFundCase& fund) {
    const int payments = SinkingFundPayments(fund);
    const double m = fund.paymentsPerYear;
    const double i = m > 0 ? static_cast<double>(fund.annualRate) * 0.01 / m : 0;
    const auto accumulation = [i](int n) { return i != 0 ? (std::pow(1 + i, n) - 1) / i : n; };

    const double s = accumulation(payments);
    fund.payment = payments > 0 && s != 0 ? Cents(fund.amount / s) : 0;
    if (payments <= 0) fund.fundAfterPayments = 0;
    else if (fund.paymentsCounted == payments) fund.fundAfterPayments = Cents(fund.amount);
    else fund.fundAfterPayments = Cents(accumulation(fund.paymentsCounted) * fund.payment);
    fund.presentValue = Cents(fund.amount / std::pow(1 + i, payments));
}

std::string SinkingFundMoney(double value) { return FormatMasked(value, "$########.#0"); }

void StoreSinkingFundFigures(const SinkingFundCase& fund, ReportContext& report) {
    report.SetFigure(1, fund.amount);
    report.SetFigure(2, fund.annualRate);
    report.SetFigure(3, fund.termYears);
    report.SetFigure(4, fund.paymentsPerYear);
    report.SetFigure(5, fund.paymentsCounted);
    report.SetFigure(6, fund.payment);
    report.SetFigure(7, fund.fundAfterPayments);
    report.SetFigure(8, fund.presentValue);
}

namespace {

// Writes over the first characters of a line, keeping its length.
std::string Overwritten(std::string line, const std::string& text) {
    const std::size_t n = std::min(text.size(), line.size());
    line.replace(0, n, text, 0, n);
    return line;
}

class SinkingFundReport : public ReportGenerator {
public:
    void Generate(ReportEngine& engine) override {
        const ReportContext& figures = engine.Session().report;
        const auto figure = [&figures](int position) { return figures.Figure(position); };
        const std::string sessionDate = engine.Session().sessionDate;
        engine.BuildHeading({engine.Centred("Sinking Fund & Present Value"),
                             engine.Centred("Printed on - " + sessionDate),
                             std::string(static_cast<std::size_t>(std::max(engine.Width(), 0)), ' ')});

        const short perYear = ToInt16(figure(4));
        const std::string word = ReportFrequencyWord(perYear);
        const std::string counted = FormatFixed(figure(5), 4, 1);
        const std::string amountMask = "$#,###,###,###.#0";
        const std::string lead = std::string(28, ' ') + "-";
        engine.AppendReportLine("Amount to Accumulate  - " + FormatFixed(figure(1), 10, 0.01));
        engine.AppendReportLine("Annual Interest [%]   - " + FormatFixed(figure(2), 6, 0.01));
        engine.AppendReportLine("Term [Years]          - " + FormatFixed(figure(3), 6, 1));
        engine.AppendReportLine("Payment Terms " + word);
        engine.AppendReportLine("Total of Fund after Payments - " + counted);
        engine.AppendReportLine(" ");
        engine.AppendReportLine(
            Overwritten(lead + FormatMasked(figure(6), amountMask), ToUpper(word) + " PAYMENT"));
        engine.AppendReportLine(
            Overwritten(lead + FormatMasked(figure(7), amountMask), "TOTAL AFTER " + counted + " PAYMENTS"));
        engine.AppendReportLine("PRESENT VALUE               -" + FormatMasked(figure(8), amountMask));
        engine.SetGenerationDone();
    }
};

}  // namespace

std::unique_ptr<ReportGenerator> MakeSinkingFundReport() { return std::make_unique<SinkingFundReport>(); }

}  // namespace kaltor

#include "loans/cumulativeinvestment.h"

#include <algorithm>
#include <cmath>

#include "loans/paymentfrequency.h"
#include "report/reportengine.h"
#include "shell/numbers.h"

namespace kaltor {

void CalculateCumulativeInvestment(CumulativeInvestmentCase& investment) {
    const double m = investment.paymentsPerYear > 0 ? investment.paymentsPerYear : 1;
    const double c = 1 + static_cast<double>(investment.annualReturn) * 0.01 / m;
    const double q = 1 + investment.inflation * 0.01 / m;
    const int n = investment.paymentCount;
    // At the start of each period the payments earn for periods 1..n, at the end for 0..n-1.
    const int from = investment.paymentAtEnd == 1 ? 0 : 1;
    const int to = investment.paymentAtEnd == 1 ? n - 1 : n;
    // Nothing times an overflowed factor is still nothing, not NaN.
    const double payment = investment.paymentType * investment.periodicPayment;
    double sum = 0;
    if (payment != 0) {
        for (int i = from; i <= to; ++i) sum += payment * std::pow(q, i) * std::pow(c, i);
    }
    const double opening = investment.openingBalance;
    double balance = (opening != 0 ? opening * std::pow(c, n) : 0) + sum;
    RoundToStep(balance, 0.01, 0);
    // Overflows in both directions leave no value: shown, like any overflow, as too wide.
    if (std::isnan(balance)) balance = HUGE_VAL;
    investment.balance = balance == 0 ? 0 : balance;
}

std::string CumulativeBalanceText(double balance) { return FormatPicture(balance, "$##########.00"); }

void StoreCumulativeInvestmentFigures(const CumulativeInvestmentCase& investment, ReportContext& report) {
    report.SetFigure(1, investment.openingBalance);
    report.SetFigure(2, investment.annualReturn);
    report.SetFigure(3, investment.paymentCount);
    report.SetFigure(4, investment.paymentsPerYear);
    report.SetFigure(5, investment.paymentAtEnd);
    report.SetFigure(6, investment.periodicPayment);
    report.SetFigure(7, investment.balance);
    report.SetFigure(8, investment.paymentType);
    report.SetFigure(9, investment.inflation);
}

namespace {

class CumulativeInvestmentReport : public ReportGenerator {
public:
    void Generate(ReportEngine& engine) override {
        const ReportContext& figures = engine.Session().report;
        const auto figure = [&figures](int position) { return figures.Figure(position); };
        const auto ff = [](double value, int width, double step) { return FormatFixed(value, width, step); };
        engine.BuildHeading({engine.Centred("Cumulative Investment"),
                             engine.Centred("Printed on - " + engine.Session().sessionDate),
                             std::string(static_cast<std::size_t>(std::max(engine.Width(), 0)), ' ')});

        const bool reduction = figure(8) == -1;
        engine.AppendReportLine("Opening Balance       - " + ff(figure(1), 10, 0.01));
        engine.AppendReportLine(std::string(reduction ? "Periodic Reduction    - " : "Periodic Contribution - ") +
                                ff(figure(6), 10, 0.01));
        engine.AppendReportLine("Annual Return [%]     - " + ff(figure(2), 6, 0.01) +
                                "           Inflation Rate [%]     - " + ff(figure(9), 6, 0.01));
        engine.AppendReportLine("Number of Payments    - " + ff(figure(3), 4, 1) +
                                (figure(5) == 1 ? "  (Paid at End of Period)" : "  (Paid at Start of Period)"));
        engine.AppendReportLine("Payments made " + ReportFrequencyWord(ToInt16(figure(4))));
        engine.AppendReportLine(" ");
        engine.AppendReportLine("ACCUMULATED BALANCE   - " + FormatMasked(figure(7), "$#,###,###,###.#0"));
        engine.SetGenerationDone();
    }
};

}  // namespace

std::unique_ptr<ReportGenerator> MakeCumulativeInvestmentReport() {
    return std::make_unique<CumulativeInvestmentReport>();
}

}  // namespace kaltor

#include "calculators/reportcatalog.h"

#include <memory>

#include "loans/cumulativeinvestment.h"
#include "loans/loanreport.h"
#include "loans/ruleof78.h"
#include "report/manualreport.h"

namespace kaltor {

namespace {

template <typename Generator>
ReportModeEntry FixedWidth(int width) {
    return {[width](const SessionState&) { return width; },
            [] { return std::make_unique<Generator>(); }};
}

}  // namespace

// One line per report mode, in mode order. A mode missing here shows
// "Report not available" in every reader.
void InstallReportGenerators(ReportModeTable& table) {
    // 1 loan repayments
    table.Register(kLoanReportMode, {LoanReportWidth, [] { return std::make_unique<LoanReport>(); }});

    // 2 variable loan: handed over by its calculator

    // 3 projected long service leave liability

    // 4 long service leave calculation

    // 5 sale of leased motor vehicle

    // 6 program manual
    table.Register(kManualReportMode, FixedWidth<ManualReport>(kManualReportWidth));

    // 7 capital profits schedule

    // 8 Rule of 78
    table.Register(kRuleOf78ReportMode,
                   {[](const SessionState&) { return kRuleOf78ReportWidth; }, MakeRuleOf78Report});

    // 9 column adder

    // 10 lease versus buy

    // 11 cumulative investment
    table.Register(kCumulativeInvestmentReportMode, {[](const SessionState&) { return kCumulativeInvestmentReportWidth; },
                                                     MakeCumulativeInvestmentReport});

    // 12 sinking fund: handed over by its calculator

    // 13 allocated pension

    // 14 Division 7A

    // 15 split-balance variable loan: handed over by its calculator
}

}  // namespace kaltor

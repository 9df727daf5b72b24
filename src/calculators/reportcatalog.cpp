#include "calculators/reportcatalog.h"

#include <memory>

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
    // 1 loan repayments: handed over by its calculator

    // 2 variable loan: handed over by its calculator

    // 3 projected long service leave liability

    // 4 long service leave calculation

    // 5 sale of leased motor vehicle

    // 6 program manual
    table.Register(kManualReportMode, FixedWidth<ManualReport>(kManualReportWidth));

    // 7 capital profits schedule

    // 8 Rule of 78: handed over by its calculator

    // 9 column adder

    // 10 lease versus buy

    // 11 cumulative investment: handed over by its calculator

    // 12 sinking fund: handed over by its calculator

    // 13 allocated pension

    // 14 Division 7A

    // 15 split-balance variable loan: handed over by its calculator
}

}  // namespace kaltor

// The general calculators at their largest: a full 500-row column adder tape read from
// an import file and printed, and the allocated pension limits with their 26-row report.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "benchsupport.h"
#include "general/allocatedpension.h"
#include "general/columnadder.h"
#include "general/columnadderimport.h"
#include "report/reportengine.h"
#include "shell/session.h"

namespace {

using namespace kaltor;

// 500 CSV records with a quoted description holding a comma.
std::string ImportText() {
    // CRLF records after a header line; the quoted field tests that a comma inside quotes does not
    // split the description.
    std::string text = "Date,Description,Amount\r\n";
    for (int i = 1; i <= kColumnAdderMaxRows; ++i) {
        // The fraction is i % 100 with no zero padding, so record 3 reads 21.3 and record 105
        // reads 735.5 rather than 735.05.
        text += "01/03/2024,\"Item " + std::to_string(i) + ", misc\"," + std::to_string(i * 7 % 1000) + "." +
                std::to_string(i % 100) + "\r\n";
    }
    return text;
}

void BM_ColumnAdderImport500(benchmark::State& state) {
    const std::string text = ImportText();
    std::size_t rows = 0;
    for (auto _ : state) {
        const ColumnAdderImport imported = ParseColumnAdderImport(text, kColumnAdderMaxRows);
        rows = imported.amounts.size();
        benchmark::DoNotOptimize(imported.amounts.data());
    }
    // The count comes from the last iteration, checked once the loop is done.
    if (rows != static_cast<std::size_t>(kColumnAdderMaxRows)) state.SkipWithError("not every record was read");
    state.SetItemsProcessed(state.iterations() * kColumnAdderMaxRows);
}

template <typename Generator, typename Case>
long WriteAndReadReport(int mode, int width, const Case& reportCase) {
    // The case is captured by value, so the generator the engine creates owns a copy and does not
    // depend on the caller's object living on.
    const PreparedReport report{mode, width, [reportCase] { return std::make_unique<Generator>(reportCase); }};
    SessionState session;
    session.sessionDate = "15/03/2024";
    session.dates = DateSettingsFor('d');
    ReportDimensions(session, report);
    QuietPlatform platform;
    ReportEngine engine(session, platform, report);
    engine.OpenReport();
    std::string text;
    long lines = 0;
    while (!engine.AtEnd() && engine.ReadNextLine(text)) ++lines;
    engine.CloseReport();
    return lines;
}

void BM_ColumnAdderReport500(benchmark::State& state) {
    ColumnAdder adder;
    adder.title = "A full tape";
    // The tape is imported and calculated once before the loop, so only writing and reading the
    // report is timed.
    adder.amounts = ParseColumnAdderImport(ImportText(), kColumnAdderMaxRows).amounts;
    CalculateColumnAdder(adder);
    long lines = 0;
    for (auto _ : state) {
        lines = WriteAndReadReport<ColumnAdderReport>(kColumnAdderReportMode, kColumnAdderReportWidth, adder);
    }
    // With kColumnAdderMaxRows at 500, the expected count is 503 lines.
    if (lines != kColumnAdderMaxRows + 3) state.SkipWithError("the report is not 503 lines");
}

void BM_AllocatedPensionWithReport(benchmark::State& state) {
    const DateSettings dates = DateSettingsFor('d');
    long lines = 0;
    for (auto _ : state) {
        // The pension is rebuilt and recalculated on each pass, so the calculation is timed
        // together with its report.
        AllocatedPension pension;
        pension.balance = 250000;
        pension.age = 67;
        pension.commencementDate = "15/07/2006";
        CalculateAllocatedPension(pension, dates);
        lines = WriteAndReadReport<AllocatedPensionReport>(kAllocatedPensionReportMode, kAllocatedPensionReportWidth,
                                                           pension);
    }
    if (lines != 8 + kAllocatedPensionReportYears) state.SkipWithError("the report is not 33 lines");
}

}  // namespace

BENCHMARK(BM_ColumnAdderImport500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ColumnAdderReport500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AllocatedPensionWithReport)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

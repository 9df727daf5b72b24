// A full Division 7A schedule: 500 movements after the opening row, calculated, reported
// to a text file with the audit trail, and stored and read back as an entity file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "benchsupport.h"
#include "div7a/benchmarkrates.h"
#include "div7a/d7mfile.h"
#include "div7a/div7acalculation.h"
#include "div7a/div7areport.h"
#include "report/textreport.h"
#include "shell/session.h"

namespace {

using namespace kaltor;

// The two years the case needs, as the shipped rate file gives them.
const BenchmarkRateTable& Rates() {
    static const BenchmarkRateTable rates({{2026, 8.37f, false, "ATO"}, {2027, 8.77f, false, "ATO"}});
    return rates;
}

// 2025-26 with a movement on most days: advances and repayments in turn.
Div7aCase FullSchedule() {
    Div7aCase entity;
    entity.clientName = "Benchmark Holdings Pty Ltd";
    entity.otherDetails = "500 movements";
    entity.startYearIndex = IndexOfYearEnd(2022);
    SelectCurrentYear(entity, IndexOfYearEnd(2027), Rates());
    entity.originalTerm = 7;
    entity.auditTrail = true;
    CommitOpeningBalance(entity, 250000);
    const long first = *entity.rows[0].date;
    for (int row = 1; row <= kDiv7aLastRow; ++row) {
        entity.rows[static_cast<std::size_t>(row)].date = first + row * 364L / kDiv7aLastRow;
        CommitAmount(entity, row, row % 3 == 0 ? 1500.0 : -650.25);
    }
    return entity;
}

void BM_Div7aCalculate500Rows(benchmark::State& state) {
    const Div7aCase entity = FullSchedule();
    for (auto _ : state) {
        Div7aCalculation out = CalculateDiv7a(entity, Rates());
        if (out.problem) {
            state.SkipWithError(out.problem->message.c_str());
            break;
        }
        benchmark::DoNotOptimize(out.result.minimumRepayment);
    }
    state.counters["rows"] = kDiv7aLastRow;
}
BENCHMARK(BM_Div7aCalculate500Rows)->Unit(benchmark::kMicrosecond);

void BM_Div7aCalculateAndReport500RowsToTextFile(benchmark::State& state) {
    const Div7aCase entity = FullSchedule();
    SessionState session;
    session.dates = DateSettingsFor('d');
    session.sessionDate = "13/12/2026";
    QuietPlatform platform;
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "kaltor_bench_div7a.txt";
    std::uintmax_t bytes = 0;
    for (auto _ : state) {
        Div7aCalculation out = CalculateDiv7a(entity, Rates());
        const bool estimated = Rates().IsEstimated(out.result.CurrentYear());
        const PreparedReport report{kDiv7aReportMode, kDiv7aReportWidth,
                                    [&out, estimated] { return std::make_unique<Div7aReport>(out.result, estimated); }};
        ReportEngine engine(session, platform, report);
        std::string error;
        if (!WriteReportTextFile(engine, path, &error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        bytes = std::filesystem::file_size(path);
    }
    std::filesystem::remove(path);
    state.SetBytesProcessed(state.iterations() * static_cast<long>(bytes));
    state.counters["file bytes"] = static_cast<double>(bytes);
    state.counters["peak KiB"] = PeakResidentKiB();
}
BENCHMARK(BM_Div7aCalculateAndReport500RowsToTextFile)->Unit(benchmark::kMillisecond);

void BM_Div7aStoreAndRetrieve500Rows(benchmark::State& state) {
    const Div7aCase entity = CalculateDiv7a(FullSchedule(), Rates()).result;
    const DateSettings dates = DateSettingsFor('d');
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "kaltor_bench_div7a";
    std::filesystem::create_directories(folder);
    for (auto _ : state) {
        const D7mStore store = StoreD7mFile(folder, "BENCH", entity, dates);
        const D7mRetrieve retrieve = RetrieveD7mFile(folder, "BENCH", dates, Div7aCase{});
        if (store.outcome != D7mOutcome::Done || retrieve.outcome != D7mOutcome::Done) {
            state.SkipWithError("the entity file did not go and come back");
            break;
        }
        benchmark::DoNotOptimize(retrieve.entity.rows[kDiv7aLastRow].amount);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_Div7aStoreAndRetrieve500Rows)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

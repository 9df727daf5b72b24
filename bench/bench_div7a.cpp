// A full Division 7A schedule: 500 movements after the opening row, calculated, reported
// to a text file with the audit trail, and stored and read back as an entity file; and the
// year-end run over a work folder of 300 entity files.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "benchsupport.h"
#include "div7a/benchmarkrates.h"
#include "div7a/d7mfile.h"
#include "div7a/div7acalculation.h"
#include "div7a/div7acalculator.h"
#include "div7a/div7areport.h"
#include "div7a/div7ayearend.h"
#include "report/textreport.h"
#include "shell/session.h"

namespace {

using namespace kaltor;

// The two years the case needs, as the shipped rate file gives them.
const BenchmarkRateTable& Rates() {
    // Built once on the first call and returned by reference, so every benchmark in the file
    // shares one table holding just these two entries.
    static const BenchmarkRateTable rates({{2026, 8.37f, false, "ATO"}, {2027, 8.77f, false, "ATO"}});
    return rates;
}

// 2025-26 with a movement on most days: advances and repayments in turn.
Div7aCase FullSchedule() {
    Div7aCase entity;
    entity.clientName = "Benchmark Holdings Pty Ltd";
    entity.otherDetails = "500 movements";
    entity.startYearIndex = IndexOfYearEnd(2022);
    // The current year is chosen before the opening balance is committed, and row 0's date is
    // dereferenced just below, so by then these two calls must have given it a value.
    SelectCurrentYear(entity, IndexOfYearEnd(2027), Rates());
    entity.originalTerm = 7;
    entity.auditTrail = true;
    CommitOpeningBalance(entity, 250000);
    const long first = *entity.rows[0].date;
    for (int row = 1; row <= kDiv7aLastRow; ++row) {
        // Multiplying before the integer division spreads the rows over 364 days. With
        // kDiv7aLastRow at 500, row 1 gives 364/500 = 0 (the opening row's day), row 2 gives 1 and
        // row 500 gives 364, so some rows share a day.
        entity.rows[static_cast<std::size_t>(row)].date = first + row * 364L / kDiv7aLastRow;
        // Every third row (3, 6, 9, …) gets 1500.0 and every other row -650.25.
        CommitAmount(entity, row, row % 3 == 0 ? 1500.0 : -650.25);
    }
    return entity;
}

void BM_Div7aCalculate500Rows(benchmark::State& state) {
    // The case is built once outside the loop, so only CalculateDiv7a is timed.
    const Div7aCase entity = FullSchedule();
    for (auto _ : state) {
        Div7aCalculation out = CalculateDiv7a(entity, Rates());
        // A calculation that reports a problem skips the benchmark and leaves the loop, so no
        // timing is reported for a failed case.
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
        // The generator lambda captures `out` by reference, so this PreparedReport and its engine
        // must not outlive the iteration in which `out` was calculated.
        const PreparedReport report{kDiv7aReportMode, kDiv7aReportWidth,
                                    [&out, estimated] { return std::make_unique<Div7aReport>(out.result, estimated); }};
        ReportEngine engine(session, platform, report);
        std::string error;
        if (!WriteReportTextFile(engine, path, &error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        // The same file is overwritten on every iteration, so this holds the size from the last
        // one.
        bytes = std::filesystem::file_size(path);
    }
    std::filesystem::remove(path);
    // Throughput is the iteration count times the last file's size, which assumes every iteration
    // writes the same bytes.
    state.SetBytesProcessed(state.iterations() * static_cast<long>(bytes));
    state.counters["file bytes"] = static_cast<double>(bytes);
    state.counters["peak KiB"] = PeakResidentKiB();
}
BENCHMARK(BM_Div7aCalculateAndReport500RowsToTextFile)->Unit(benchmark::kMillisecond);

void BM_Div7aStoreAndRetrieve500Rows(benchmark::State& state) {
    // The case is calculated before storing, so the file that goes out holds the calculated
    // results.
    const Div7aCase entity = CalculateDiv7a(FullSchedule(), Rates()).result;
    const DateSettings dates = DateSettingsFor('d');
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "kaltor_bench_div7a";
    std::filesystem::create_directories(folder);
    for (auto _ : state) {
        // Every iteration stores and retrieves the same folder and name, so each round trip
        // overwrites the previous file.
        const D7mStore store = StoreD7mFile(folder, "BENCH", entity, dates);
        const D7mRetrieve retrieve = RetrieveD7mFile(folder, "BENCH", dates, Div7aCase{});
        if (store.outcome != D7mOutcome::Done || retrieve.outcome != D7mOutcome::Done) {
            state.SkipWithError("the entity file did not go and come back");
            break;
        }
        // Reading the last row keeps the retrieve from being optimised away, and requires the
        // retrieved case to hold kDiv7aLastRow + 1 rows.
        benchmark::DoNotOptimize(retrieve.entity.rows[kDiv7aLastRow].amount);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_Div7aStoreAndRetrieve500Rows)->Unit(benchmark::kMillisecond);

// A work folder of 300 entity files for 2026-27: 100 clients of up to five loans each
// (made 2019-20 to 2025-26), each with twelve monthly movements in 2025-26; three files
// cannot be used (not an entity file, a bad date, another year).
constexpr int kYearEndFiles = 300;
// The unreadable files count within the 300, so the loop below writes 297 usable ones.
constexpr int kYearEndUnreadable = 3;
// What a practice waits for at most: the run's time is shown as a share of it.
constexpr double kYearEndLimitSeconds = 2.0;

std::filesystem::path YearEndFolder(const BenchmarkRateTable& rates) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "kaltor_bench_div7a_yearend";
    // The folder is emptied first, so files left by an earlier run cannot change the counts the
    // benchmark checks.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const DateSettings dates = DateSettingsFor('d');
    for (int file = 0; file < kYearEndFiles - kYearEndUnreadable; ++file) {
        Div7aCase entity;
        // Names repeat every 100 files: Client 0 is on files 0, 100 and 200, while Clients 97 to
        // 99 are each on only two files.
        entity.clientName = "Client " + std::to_string(file % 100) + " Pty Ltd";
        // The start year cycles through six year ends by file % 6.
        entity.startYearIndex = IndexOfYearEnd(2020 + file % 6);
        SelectCurrentYear(entity, IndexOfYearEnd(2027), rates);
        // Every seventh file (0, 7, 14, …) has a 25-year term; the rest have 7.
        entity.originalTerm = file % 7 == 0 ? 25 : 7;
        // The opening balance grows by 1375.5 per file: file 0 has 20000 and file 2 has 22751.
        CommitOpeningBalance(entity, 20000.0 + 1375.5 * file);
        const long first = *entity.rows[0].date;
        for (int row = 1; row <= 12; ++row) {
            entity.rows[static_cast<std::size_t>(row)].date = first + row * 30L;
            // Every fourth row (4, 8, 12) adds 500 and the others take -(100 + file), so file 5's
            // row 1 is -105.
            CommitAmount(entity, row, row % 4 == 0 ? 500.0 : -(100.0 + file));
        }
        entity = CalculateDiv7a(entity, rates).result;
        // Files are named L1000 to L1296, one per loop pass.
        StoreD7mFile(folder, "L" + std::to_string(1000 + file), entity, dates);
    }
    std::ofstream(folder / "BAD1.D7M", std::ios::binary) << "not an entity file\r\n";
    Div7aCase other;
    SelectCurrentYear(other, IndexOfYearEnd(2026), rates);
    // A case for an earlier year end, stored as a real entity file, which a year-end run for 2027
    // should count as unreadable.
    StoreD7mFile(folder, "OLDYEAR", other, dates);
    std::string bytes = D7mText(other, dates);
    // The first replace turns the first quoted "01/07/ into "31/07/. The second replace then turns
    // the first quoted "31/07/ (the one just made, unless one came earlier) into "31/02/, a day
    // that does not exist. If either find returns npos, replace throws.
    bytes.replace(bytes.find("\"01/07/"), 3, "\"31");
    bytes.replace(bytes.find("\"31/07/"), 6, "\"31/02/");
    // Binary mode writes the bytes as D7mText produced them, with no line-ending translation.
    std::ofstream(folder / "BADDATE.D7M", std::ios::binary) << bytes;
    return folder;
}

void BM_Div7aYearEnd300Files(benchmark::State& state) {
    SessionState session;
    session.programDirectory = std::string(KALTOR_SOURCE_DIR) + "/data/";
    // The rates come through the program's own lookup, as the window and kaltor-cli read them.
    const BenchmarkRatesLoad load = LoadSessionRates(session);
    // Without a rate table the benchmark stops before any folder is made.
    if (!load.table) {
        state.SkipWithError(load.problem.c_str());
        return;
    }
    const std::filesystem::path folder = YearEndFolder(*load.table);
    const DateSettings dates = DateSettingsFor('d');
    double seconds = 0;
    for (auto _ : state) {
        // Wall time from a steady clock covers the run, preparing the report and writing it, but
        // not the checks below.
        const auto start = std::chrono::steady_clock::now();
        const Div7aYearEndRun run = RunDiv7aYearEnd(folder, 2027, *load.table, dates);
        const PreparedReport report = PrepareDiv7aYearEndReport(run);
        QuietPlatform platform;
        ReportEngine engine(session, platform, report);
        std::string error;
        const std::filesystem::path out = folder / "yearend.txt";
        if (!WriteReportTextFile(engine, out, &error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (run.errors.size() != kYearEndUnreadable ||
            run.loans.size() != static_cast<std::size_t>(kYearEndFiles - kYearEndUnreadable)) {
            state.SkipWithError("the run did not find 297 loans and 3 unreadable files");
            break;
        }
    }
    std::filesystem::remove_all(folder);
    state.counters["files"] = kYearEndFiles;
    // The divisor is kept at least 1. An average of 0.5 s per run shows as 0.25 of the limit.
    const double runs = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["of 2 s limit"] = seconds / runs / kYearEndLimitSeconds;
}
BENCHMARK(BM_Div7aYearEnd300Files)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

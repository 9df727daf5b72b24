// The capital profits schedule of a large register written to a text file, and the sort the
// schedule starts with. Peak resident size is reported before and after each run, so that a
// register ten times larger can be seen to take about ten times the memory and no more.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "benchsupport.h"
#include "cgt/capitalprofitsschedule.h"
#include "cgt/schedulesort.h"
#include "report/csvreport.h"
#include "report/textreport.h"
#include "shell/dates.h"
#include "shell/session.h"

namespace {

using namespace kaltor;

// parcels rows in groups of 10: every tenth group pooled, every seventh row exempt, dates
// from 1986 on and sales from 1995 on, in random order.
CgtRegister LargeRegister(int parcels) {
    CgtRegister reg;
    reg.clientName = "Benchmark Superannuation Fund";
    reg.otherDetails = "Listed shares and units";
    reg.yearEnd = "30/06/2024";
    reg.entityType = EntityType::SuperFund;
    std::mt19937 random(1985);
    const long firstDay = ParcelDayNumber({1986, 1, 1});
    for (int i = 0; i < parcels; ++i) {
        const int group = i / 10;
        ParcelRow row;
        row.code = (group % 10 == 0 ? "*" : "") + std::string("C") + std::to_string(group);
        row.description = "Parcel " + std::to_string(i) + " of group " + std::to_string(group);
        row.exempt = i % 7 == 0;
        row.purchaseDate = firstDay + static_cast<long>(random() % 3000);
        row.saleDate = row.purchaseDate + static_cast<long>(random() % 9000);
        row.quantity = static_cast<double>(100 + random() % 5000);
        row.cost = static_cast<double>(1000 + random() % 100000);
        row.cpiPurchase = 70 + static_cast<double>(random() % 500) / 10.0;
        row.cpiSale = 123.4;
        row.salePrice = row.cost * (0.5 + static_cast<double>(random() % 200) / 100.0);
        reg.rows.push_back(std::move(row));
    }
    std::shuffle(reg.rows.begin(), reg.rows.end(), random);
    return reg;
}

void BM_ScheduleToTextFile(benchmark::State& state) {
    const int parcels = static_cast<int>(state.range(0));
    const double peakBefore = PeakResidentKiB();
    CgtRegister reg = LargeRegister(parcels);
    PrepareScheduleRows(reg);  // as the window does before it asks for the report
    SessionState session;
    session.dates = DateSettingsFor('d');
    session.sessionDate = "01/07/2024";
    session.resultsValid = true;
    const PreparedReport report{kCgtReportMode, CgtReportWidth(session),
                                [&reg] { return MakeCapitalProfitsSchedule(reg); }};
    ReportDimensions(session, report);
    QuietPlatform platform;
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "kaltor-bench-cgt.txt";

    for (auto _ : state) {
        ReportEngine engine(session, platform, report);
        std::string error;
        if (!WriteReportTextFile(engine, file, &error)) state.SkipWithError(error.c_str());
    }
    std::error_code ec;
    state.counters["parcels"] = parcels;
    state.counters["file_KiB"] = static_cast<double>(std::filesystem::file_size(file, ec)) / 1024.0;
    state.counters["peak_rss_before_KiB"] = peakBefore;
    state.counters["peak_rss_after_KiB"] = PeakResidentKiB();
    if (std::getenv("KALTOR_BENCH_KEEP") == nullptr) std::filesystem::remove(file, ec);
}

// The same schedule's table as a CSV file: under a second for 30,000 parcels.
void BM_ScheduleToCsv(benchmark::State& state) {
    const int parcels = static_cast<int>(state.range(0));
    CgtRegister reg = LargeRegister(parcels);
    PrepareScheduleRows(reg);
    SessionState session;
    session.dates = DateSettingsFor('d');
    session.sessionDate = "01/07/2024";
    session.resultsValid = true;
    const PreparedReport report{kCgtReportMode, CgtReportWidth(session),
                                [&reg] { return MakeCapitalProfitsSchedule(reg); }};
    QuietPlatform platform;
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "kaltor-bench-cgt.csv";
    for (auto _ : state) {
        ReportEngine engine(session, platform, report);
        std::string error;
        if (!WriteReportCsvFile(engine, file, &error)) state.SkipWithError(error.c_str());
    }
    std::error_code ec;
    state.counters["parcels"] = parcels;
    state.counters["file_KiB"] = static_cast<double>(std::filesystem::file_size(file, ec)) / 1024.0;
    std::filesystem::remove(file, ec);
}

// The sort alone, from a shuffled register and from one already in order (the usual case:
// the register keeps the schedule's order).
void BM_ScheduleSort(benchmark::State& state) {
    const CgtRegister shuffled = LargeRegister(static_cast<int>(state.range(0)));
    CgtRegister sorted = shuffled;
    SortParcelsForSchedule(sorted.rows);
    const CgtRegister& start = state.range(1) != 0 ? sorted : shuffled;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<ParcelRow> rows = start.rows;
        state.ResumeTiming();
        SortParcelsForSchedule(rows);
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["parcels"] = static_cast<double>(start.rows.size());
}

}  // namespace

BENCHMARK(BM_ScheduleToTextFile)->Arg(3'000)->Arg(30'000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScheduleToCsv)->Arg(30'000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScheduleSort)->Args({30'000, 0})->Args({30'000, 1})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

// The capital profits schedule of a large register written to a text file, and the sort the
// schedule starts with. Peak resident size is reported before and after each run, so that a
// register ten times larger can be seen to take about ten times the memory and no more.
// The schedule's CPU time is set beside that of dd copying the same bytes, and the memory a
// schedule of 15,000 and of 30,000 parcels takes is measured each in a process of its own.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "benchsupport.h"
#include "cgt/capitalprofitsschedule.h"
#include "cgt/incomeyearsummary.h"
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

// What the schedule of a register is written with: the session and the report, as the
// register's rules hand them over (the prepared register shared by the report's readers).
struct ScheduleRun {
    SessionState session;
    PreparedReport report;
    QuietPlatform platform;

    explicit ScheduleRun(int parcels) {
        CgtRegister reg = LargeRegister(parcels);
        PrepareScheduleRows(reg);
        auto prepared = std::make_shared<const CgtRegister>(std::move(reg));
        session.dates = DateSettingsFor('d');
        session.sessionDate = "01/07/2024";
        session.resultsValid = true;
        report = PreparedReport{kCgtReportMode, CgtReportWidth(session),
                                [prepared] { return MakeCapitalProfitsSchedule(prepared); }};
        ReportDimensions(session, report);
    }
    bool WriteTo(const std::filesystem::path& file, std::string& error) {
        ReportEngine engine(session, platform, report);
        return WriteReportTextFile(engine, file, &error);
    }
};

double CpuSeconds(clockid_t clock) {
    timespec now{};
    ::clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The CPU time (user and system) of a dd child copying `from` to `to` in blocks of 1 MiB
// and syncing the copy, as the schedule's file is synced; -1 when dd cannot be run.
double DdCpuSeconds(const std::filesystem::path& from, const std::filesystem::path& to) {
    const std::string in = "if=" + from.string();
    const std::string out = "of=" + to.string();
    std::vector<std::string> args = {"dd", in, out, "bs=1M", "conv=fsync", "status=none"};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (::posix_spawnp(&child, "dd", nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    rusage usage{};
    if (::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The schedule's CPU time beside dd's for the same bytes (the median of the runs of each).
void BM_ScheduleAgainstDd(benchmark::State& state) {
    ScheduleRun run(static_cast<int>(state.range(0)));
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "kaltor-bench-cgt-dd.txt";
    const std::filesystem::path copy = std::filesystem::temp_directory_path() / "kaltor-bench-cgt-dd.copy";
    std::vector<double> schedule, dd;
    for (auto _ : state) {
        const double start = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        std::string error;
        if (!run.WriteTo(file, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        schedule.push_back(CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - start);
        state.PauseTiming();
        dd.push_back(DdCpuSeconds(file, copy));
        state.ResumeTiming();
    }
    std::error_code ec;
    state.counters["file_KiB"] = static_cast<double>(std::filesystem::file_size(file, ec)) / 1024.0;
    state.counters["schedule_cpu_ms"] = Median(schedule) * 1000;
    if (std::find(dd.begin(), dd.end(), -1.0) != dd.end()) {
        state.SkipWithError("dd could not be run");
    } else {
        state.counters["dd_cpu_ms"] = Median(dd) * 1000;
        state.counters["schedule/dd"] = Median(dd) > 0 ? Median(schedule) / Median(dd) : 0;
    }
    std::filesystem::remove(file, ec);
    std::filesystem::remove(copy, ec);
}

// The memory a schedule takes, register included: a child process of its own resets its
// peak resident size, builds the register and writes the schedule; its peak less what it
// held at the start is the schedule's.
void BM_ScheduleMemory(benchmark::State& state) {
    const int parcels = static_cast<int>(state.range(0));
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "kaltor-bench-cgt-memory.txt";
    double grownKiB = -1;
    for (auto _ : state) {
        int channel[2];
        if (::pipe(channel) != 0) break;
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(channel[0]);
            const auto status = [](const char* key) {
                std::ifstream in("/proc/self/status");
                std::string word;
                while (in >> word) {
                    if (word == key) {
                        double kib = 0;
                        in >> kib;
                        return kib;
                    }
                    std::getline(in, word);
                }
                return 0.0;
            };
            if (std::FILE* reset = std::fopen("/proc/self/clear_refs", "w")) {
                std::fputs("5", reset);  // the peak starts again from what is resident now
                std::fclose(reset);
            }
            const double start = status("VmRSS:");
            double grown = -1;
            {
                ScheduleRun run(parcels);
                std::string error;
                if (run.WriteTo(file, error)) grown = status("VmHWM:") - start;
            }
            [[maybe_unused]] const ssize_t sent = ::write(channel[1], &grown, sizeof grown);
            ::_exit(0);
        }
        ::close(channel[1]);
        if (::read(channel[0], &grownKiB, sizeof grownKiB) != sizeof grownKiB) grownKiB = -1;
        ::close(channel[0]);
        ::waitpid(child, nullptr, 0);
    }
    std::error_code ec;
    std::filesystem::remove(file, ec);
    if (grownKiB < 0) state.SkipWithError("the child could not write the schedule");
    state.counters["parcels"] = parcels;
    state.counters["peak_growth_KiB"] = grownKiB;
    state.counters["KiB/parcel"] = grownKiB / parcels;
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

// The income year's summary of a large register: state.range(1) 0 keeps the register's
// own sale dates (a few thousand parcels sold in 2000-01), 1 puts every sale in 2000-01,
// so that every parcel bought before 21 September 1999 is a choice between indexation and
// the discount, with earlier years' losses to apply. The limit is one second; of_1s_limit
// is the time of one summary as a share of it.
void BM_IncomeYearSummary(benchmark::State& state) {
    const int parcels = static_cast<int>(state.range(0));
    CgtRegister reg = LargeRegister(parcels);
    reg.entityType = EntityType::Individual;
    reg.priorLosses = {{1998, 250000}, {1999, 1500000}, {2000, 400000}};
    if (state.range(1) == 1) {
        const long first = ParcelDayNumber({2000, 7, 1});
        for (std::size_t i = 0; i < reg.rows.size(); ++i) {
            ParcelRow& row = reg.rows[i];
            row.saleDate = first + static_cast<long>(i % 365);
            if (row.purchaseDate >= row.saleDate) row.purchaseDate = row.saleDate - 400;
        }
    }
    std::size_t sold = 0;
    double seconds = 0;
    for (auto _ : state) {
        const std::clock_t start = std::clock();
        const IncomeYearSummary summary = SummariseIncomeYear(reg, 2001, 123.4);
        seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
        benchmark::DoNotOptimize(summary.netCapitalGain);
        sold = summary.assets.size();
    }
    state.counters["parcels"] = parcels;
    state.counters["sold_in_year"] = static_cast<double>(sold);
    state.counters["of_1s_limit"] = seconds / 1.0;
}

BENCHMARK(BM_ScheduleToTextFile)->Arg(3'000)->Arg(30'000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScheduleToCsv)->Arg(30'000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScheduleSort)->Args({30'000, 0})->Args({30'000, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScheduleAgainstDd)->Arg(30'000)->Iterations(7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IncomeYearSummary)->Args({30'000, 0})->Args({30'000, 1})->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScheduleMemory)->Arg(15'000)->Arg(30'000)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

// Lease versus buy at its largest (50 years of weekly payments) as every keystroke in
// the window recalculates it, its report written the way the File button writes it,
// and the car limit file read and looked up.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "benchsupport.h"
#include "leasing/carlimittable.h"
#include "leasing/leasebuy.h"
#include "leasing/leasebuyreport.h"
#include "report/textreport.h"
#include "shell/session.h"

namespace {

using namespace kaltor;

// Term and payments per year are set to their maxima; ruleOf78 alone decides the hire purchase
// method.
LeaseBuyCase LongestCase(bool ruleOf78) {
    LeaseBuyCase c;
    c.title = "Benchmark";
    c.purchasePrice = 2500000;
    c.pvRate = 4;
    c.depreciationLimit = 2000000;
    c.taxRate = 30;
    c.opportunityCost = 5;
    c.termYears = kLeaseBuyMaxTerm;
    c.paymentsPerYear = kLeaseBuyMaxPaymentsPerYear;
    c.hpRuleOf78 = ruleOf78;
    c.cashDepRate = 10;
    c.leaseInitial = 50000;
    c.leaseRate = 6.5f;
    c.leaseResidual = 100000;
    c.hpInitial = 50000;
    c.hpRate = 7.25f;
    c.hpDepRate = 10;
    c.hpResidual = 100000;
    c.hpDepType = DepreciationType::PrimeCost;
    return c;
}

void BM_CalculateLeaseBuy(benchmark::State& state) {
    // Arg(0) and Arg(1) run the actuarial and Rule of 78 cases respectively.
    const LeaseBuyCase c = LongestCase(state.range(0) != 0);
    for (auto _ : state) {
        auto result = CalculateLeaseBuy(c);
        benchmark::DoNotOptimize(result);
    }
    state.SetLabel(state.range(0) != 0 ? "Rule of 78" : "actuarial");
}
BENCHMARK(BM_CalculateLeaseBuy)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_LeaseBuyReportToTextFile(benchmark::State& state) {
    SessionState session;
    QuietPlatform platform;
    const LeaseBuyCase c = LongestCase(true);
    // The case is captured by value, so each engine's generator works on its own copy.
    const PreparedReport report{kLeaseBuyReportMode, kLeaseBuyReportWidth,
                                [c] { return std::make_unique<LeaseBuyReport>(c); }};
    session.sessionDate = "01/07/2024";
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "kaltor_bench_leasing.txt";
    std::uintmax_t bytes = 0;
    for (auto _ : state) {
        ReportEngine engine(session, platform, report);
        std::string error;
        if (!WriteReportTextFile(engine, path, &error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        // Each iteration overwrites the file, so this is the last one's size.
        bytes = std::filesystem::file_size(path);
    }
    std::filesystem::remove(path);
    state.counters["file bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_LeaseBuyReportToTextFile)->Unit(benchmark::kMicrosecond);

void BM_CarLimitLoadAndLookUp(benchmark::State& state) {
    // The shipped file: in the data folder a full build copies beside the program, or in
    // the source tree above the build folder.
    std::error_code error;
    // The error_code overloads do not throw; if the executable cannot be resolved, the path is
    // empty and the lookup falls to the fallback below.
    const std::filesystem::path here = std::filesystem::canonical("/proc/self/exe", error).parent_path();
    std::filesystem::path path = here / "data" / kCarLimitFileName;
    if (!std::filesystem::exists(path, error)) path = here.parent_path() / "data" / kCarLimitFileName;
    double limit = 0;
    for (auto _ : state) {
        // The file is loaded on every pass, so reading and parsing it is timed along with the
        // lookup.
        const auto table = CarLimitTable::Load(path);
        if (!table) {
            state.SkipWithError("car limit file not readable");
            break;
        }
        auto found = table->LimitForDate({2024, 7, 1});
        benchmark::DoNotOptimize(found);
        // A date with no limit found records 0.
        limit = found ? found->limit : 0;
    }
    state.counters["limit"] = limit;
}
BENCHMARK(BM_CarLimitLoadAndLookUp)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

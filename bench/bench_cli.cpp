// kaltor-cli as a whole process: its start against a program that only loads QtCore, and
// 1,000 loan case files solved in one run against 1,000 runs of one case each. The CPU
// of each child (user + system, from wait4) is what is compared, so other work on the
// machine weighs little; the ratios are the figures to read.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Runs a program with its output thrown away; the CPU seconds it used, or -1.
double RunForCpu(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const std::string& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A folder of loan case files, one client each.
fs::path LoanFolder(int cases) {
    const fs::path folder = fs::temp_directory_path() / ("kaltor_bench_cli_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    for (int i = 1; i <= cases; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "client-%04d.ini", i);
        std::ofstream(folder / name) << "[LoanCase]\nclientName=Client " << i << "\nprincipal=" << 10000 + i * 37
                                     << "\nannualRate=" << 4 + (i % 40) / 10.0 << "\npaymentCount=" << 12 + i % 348
                                     << "\nunknown=4\n";
    }
    return folder;
}

void BM_StartAgainstQtCoreHello(benchmark::State& state) {
    const fs::path folder = LoanFolder(1);
    const std::string one = (folder / "client-0001.ini").string();
    double cli = 0;
    double hello = 0;
    long runs = 0;
    for (auto _ : state) {
        const double a = RunForCpu({KALTOR_CLI_PATH, "solve", one});
        const double b = RunForCpu({KALTOR_HELLO_PATH});
        if (a < 0 || b < 0) {
            state.SkipWithError("a run failed");
            break;
        }
        cli += a;
        hello += b;
        ++runs;
    }
    fs::remove_all(folder);
    if (runs == 0) return;
    state.counters["kaltor-cli solve ms CPU"] = cli / static_cast<double>(runs) * 1e3;
    state.counters["QtCore hello ms CPU"] = hello / static_cast<double>(runs) * 1e3;
    state.counters["ratio"] = hello > 0 ? cli / hello : 0;
}
BENCHMARK(BM_StartAgainstQtCoreHello)->Iterations(200)->Unit(benchmark::kMillisecond);

void BM_ThousandCasesOneRunAgainstThousandRuns(benchmark::State& state) {
    constexpr int kCases = 1000;
    const fs::path folder = LoanFolder(kCases);
    double together = 0;
    double apart = 0;
    for (auto _ : state) {
        together = RunForCpu({KALTOR_CLI_PATH, "solve", folder.string()});
        apart = 0;
        for (const auto& entry : fs::directory_iterator(folder)) {
            const double one = RunForCpu({KALTOR_CLI_PATH, "solve", entry.path().string()});
            if (one < 0) {
                apart = -1;
                break;
            }
            apart += one;
        }
        if (together <= 0 || apart < 0) {
            state.SkipWithError("a run failed");
            break;
        }
    }
    fs::remove_all(folder);
    state.counters["one run s CPU"] = together;
    state.counters["1000 runs s CPU"] = apart;
    state.counters["ratio"] = together > 0 ? apart / together : 0;
}
BENCHMARK(BM_ThousandCasesOneRunAgainstThousandRuns)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();

// Key lookups in a settings file of 5,000 records, each through a fresh IniFile as the
// windows make them (Settings(session)): the file is read once, not at every lookup.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "shell/inifile.h"

namespace {

using namespace kaltor;

std::filesystem::path LargeSettingsFile() {
    static const std::filesystem::path path = [] {
        std::string name = (std::filesystem::temp_directory_path() / "kaltor-bench-XXXXXX").string();
        const int fd = ::mkstemp(name.data());
        if (fd >= 0) ::close(fd);
        std::ofstream out(name, std::ios::binary);
        out << "[KALTOR]\r\n";
        for (int i = 0; i < 5000; ++i) out << "key" << i << "=value " << i << "\r\n";
        out << "iMinFont=9\r\n";
        out.close();
        // A file changed within the last second is read again at every lookup (its
        // times cannot yet tell a later change apart); the program's is older.
        ::sleep(2);
        return std::filesystem::path(name);
    }();
    return path;
}

void BM_SettingsLookup(benchmark::State& state) {
    const std::filesystem::path path = LargeSettingsFile();
    for (auto _ : state) {
        const IniFile settings(path);
        benchmark::DoNotOptimize(settings.ReadInt("KALTOR", "iMinFont", 7));
    }
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_SettingsLookup)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove(LargeSettingsFile(), ec);
    return 0;
}

// Spool throughput, and evidence that memory does not grow with report length:
// the process's peak resident size (VmHWM) is reported before and after each run.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "benchsupport.h"
#include "report/reportengine.h"
#include "shell/session.h"

namespace {

using namespace kaltor;

// Lines of 85 characters, all written in the first call like the real generators.
class LongReport : public ReportGenerator {
public:
    explicit LongReport(long lines) : lines_(lines) {}
    void Generate(ReportEngine& engine) override {
        engine.BuildHeading({engine.Centred("LONG REPORT"), engine.Centred("===========")});
        std::string line(85, ' ');
        for (long i = 1; i <= lines_; ++i) {
            const std::string number = std::to_string(i);
            line.replace(0, 10, 10, ' ');
            line.replace(10 - number.size(), number.size(), number);
            for (std::size_t c = 12; c < line.size(); ++c) line[c] = static_cast<char>('A' + (i + c) % 26);
            engine.AppendReportLine(line);
        }
        engine.SetGenerationDone();
    }

private:
    long lines_;
};

void BM_SpoolWriteThenRead(benchmark::State& state) {
    const long lines = static_cast<long>(state.range(0));
    const PreparedReport report{1, 85, [lines] { return std::make_unique<LongReport>(lines); }};
    SessionState session;
    ReportDimensions(session, report);
    QuietPlatform platform;

    const double peakBefore = PeakResidentKiB();
    long read = 0;
    std::int64_t bytes = 0;
    for (auto _ : state) {
        ReportEngine engine(session, platform, report);
        engine.OpenReport();
        std::string text;
        read = 0;
        while (!engine.AtEnd() && engine.ReadNextLine(text)) ++read;
        bytes = engine.WrittenEnd();
        // And all the way back, as the viewer does when paging up.
        while (engine.ReadPreviousLine(text)) benchmark::DoNotOptimize(text.data());
        engine.CloseReport();
    }
    if (read != lines) state.SkipWithError("not every line came back");
    state.counters["lines"] = static_cast<double>(read);
    state.counters["spool_MiB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
    state.counters["peak_rss_before_KiB"] = peakBefore;
    state.counters["peak_rss_after_KiB"] = PeakResidentKiB();
    state.SetItemsProcessed(state.iterations() * lines);
}

}  // namespace

BENCHMARK(BM_SpoolWriteThenRead)->Arg(10'000)->Arg(1'000'000)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

// The withholding engine as the quick tax calculator uses it: every keystroke loads the
// year's scales and calculates; opening the window reads the covered years of the four
// files; the reverse calculation runs the engine until the income settles. And a year
// end's worth of tax cases run one after another as kaltor-cli solve runs each.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "benchsupport.h"
#include "calculators/casefile.h"
#include "calculators/caserecords.h"
#include "shell/session.h"

#include "tax/periodtax.h"
#include "tax/quicktax.h"
#include "tax/taxcoverage.h"
#include "tax/taxscales.h"

namespace {

using namespace kaltor;

const std::string kData = std::string(KALTOR_SOURCE_DIR) + "/data";

// The newest year is the last block, so the whole file is read.
void BM_LoadAndCalculateNewestYear(benchmark::State& state) {
    TaxCase taxCase;
    taxCase.taxYear = 2027;
    taxCase.hecsDebt = true;
    taxCase.periodIncome = 1500;
    for (auto _ : state) {
        const TaxScaleLoad load = LoadTaxScales(kData, TaxFileKindFor(taxCase), taxCase.taxYear);
        benchmark::DoNotOptimize(CalculatePeriodTax(taxCase, load.tables));
    }
}
BENCHMARK(BM_LoadAndCalculateNewestYear)->Unit(benchmark::kMicrosecond);

void BM_CoverageOfTheFourFiles(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(ReadTaxScaleCoverage(kData));
}
BENCHMARK(BM_CoverageOfTheFourFiles)->Unit(benchmark::kMicrosecond);

// 10,000 calculations over every frequency and declaration, variations included.
void BM_CalculateGrid(benchmark::State& state) {
    const TaxScaleTables tables = LoadTaxScales(kData, TaxFileKind::Plain, 2027).tables;
    for (auto _ : state) {
        double total = 0;
        for (int i = 0; i < 10000; ++i) {
            TaxCase taxCase;
            taxCase.taxYear = 2027;
            taxCase.frequencyCode = kQuickTaxFrequencies[static_cast<std::size_t>(i % 7)];
            taxCase.periodIncome = 50.0 * i;
            taxCase.generalExemption = i % 3 != 0;
            taxCase.variationScale = static_cast<MedicareVariation>(i % 4);
            taxCase.dependants = static_cast<short>(i % 5);
            taxCase.annualRebates = i % 2 ? 500 : 0;
            total += CalculatePeriodTax(taxCase, tables).netTaxPayable;
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_CalculateGrid)->Unit(benchmark::kMillisecond);

void BM_ReverseCalculation(benchmark::State& state) {
    const TaxScaleTables tables = LoadTaxScales(kData, TaxFileKind::Hecs, 2027).tables;
    TaxCase taxCase;
    taxCase.taxYear = 2027;
    taxCase.hecsDebt = true;
    taxCase.frequencyCode = PayFrequency::Annual;
    for (auto _ : state) benchmark::DoNotOptimize(ReverseTaxCalculation(taxCase, tables, 40000));
}
BENCHMARK(BM_ReverseCalculation)->Unit(benchmark::kMicrosecond);

// Case files of every frequency, both debts, the variations and several years, as a
// practice's clients would give them.
std::vector<std::string> TaxCaseFiles(int count) {
    const char frequencies[] = {'W', 'B', 'H', 'F', 'M', 'Q', 'A'};
    std::vector<std::string> files;
    files.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        std::string text = "[TaxCase]\nclientName=Client " + std::to_string(i) + "\n";
        text += "periodIncome=" + std::to_string(100 + (i * 7919) % 250000) + "." + std::to_string(i % 100) + "\n";
        text += std::string("frequencyCode=") + frequencies[i % 7] + "\n";
        text += "taxYear=" + std::to_string(2023 + i % 5) + "\n";
        text += std::string("generalExemption=") + (i % 3 != 0 ? "Y" : "N") + "\n";
        text += std::string("hecsDebt=") + (i % 4 == 1 ? "Y" : "N") + "\n";
        text += std::string("sfssDebt=") + (i % 8 == 5 ? "Y" : "N") + "\n";
        const int variation = i % 5 == 0 ? 1 + i / 5 % 3 : 0;
        text += "variationScale=" + std::to_string(variation) + "\n";
        if (variation != 0) text += "dependants=" + std::to_string(i % 4) + "\n";
        text += "annualRebates=" + std::to_string(i % 2 ? 500 : 0) + "\n";
        files.push_back(std::move(text));
    }
    return files;
}

// Each case as kaltor-cli solve takes it: read into the calculator's record, its checks
// and derived keys, the calculation, the case printed back with its results. Each case
// starts from a copy of the run's session, which shares the data files it has read.
void BM_SolveTaxCases(benchmark::State& state) {
    const std::vector<std::string> files = TaxCaseFiles(static_cast<int>(state.range(0)));
    SessionState start;
    start.dates = DateSettingsFor('d');
    start.programDirectory = kData + "/";
    QuietPlatform platform;
    std::string problem;
    std::size_t printed = 0;
    for (auto _ : state) {
        for (const std::string& file : files) {
            SessionState session = start;
            CaseRecords cases;
            CaseContext context{session, cases};
            const CaseKind* kind = nullptr;
            CaseOutcome outcome = ReadCase(context, file, kind);
            if (outcome.Ok()) outcome = SolveCase(context, platform, *kind);
            if (!outcome.Ok()) {
                problem = outcome.message;
                break;
            }
            printed += PrintCase(context, *kind, true).size();
        }
    }
    benchmark::DoNotOptimize(printed);
    if (!problem.empty()) state.SkipWithError(problem.c_str());
    state.SetItemsProcessed(state.iterations() * static_cast<long>(files.size()));
    state.counters["cases"] = static_cast<double>(files.size());
}
BENCHMARK(BM_SolveTaxCases)->Arg(10'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// The withholding engine as the quick tax calculator uses it: every keystroke loads the
// year's scales and calculates; opening the window reads the covered years of the four
// files; the reverse calculation runs the engine until the income settles.
#include <benchmark/benchmark.h>

#include <string>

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

}  // namespace

BENCHMARK_MAIN();

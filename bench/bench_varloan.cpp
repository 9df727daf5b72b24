// Calculate over a full variable loan table: 201 dated rows, simple, compound and split.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "benchsupport.h"
#include "loans/splitloan.h"
#include "loans/variableloan.h"
#include "shell/dates.h"
#include "shell/session.h"

namespace {

using namespace kaltor;

// Monthly rows from 01/07/2010, the balance falling and the rate moving each month.
SessionState FullTable(int columns) {
    SessionState session;
    session.dates = DateSettingsFor('d');
    session.grid.Reset(VariableLoanTableRows(session), columns);
    CivilDate date{2010, 7, 1};
    for (int row = 0; row <= session.variableLoanRowLimit; ++row) {
        session.grid.Set(row, kVarDateColumn, GridCell::OfText(FormatDate(date, session.dates.longMask)));
        session.grid.Set(row, kVarBalanceColumn, GridCell::OfNumber(500000 - row * 2000.0));
        session.grid.Set(row, kVarRateColumn, GridCell::OfNumber(6 + (row % 24) * 0.125));
        if (columns == kSplitLoanColumns) {
            session.grid.Set(row, kSplitBalanceBColumn, GridCell::OfNumber(300000 - row * 1000.0));
        }
        date = AddMonths(date, 1);
    }
    return session;
}

void Run(benchmark::State& state, InterestMethod method, bool split) {
    SessionState session = FullTable(split ? kSplitLoanColumns : kVariableLoanColumns);
    QuietPlatform platform;
    VariableLoanTotals totals;
    for (auto _ : state) {
        int rowCount = LastRowWithDate(session.grid, VariableLoanRowLimit(session));
        const bool calculated = split ? CalculateSplitLoan(session.grid, rowCount, method, totals, session, platform)
                                      : CalculateVariableLoan(session.grid, rowCount, method, totals, session, platform);
        benchmark::DoNotOptimize(calculated);
        benchmark::DoNotOptimize(totals.interest);
    }
    if (platform.messages != 0) state.SkipWithError("the table did not calculate");
    state.counters["rows"] = session.variableLoanRowLimit + 1;
}

void BM_VariableLoanSimple(benchmark::State& state) { Run(state, InterestMethod::Simple, false); }
void BM_VariableLoanCompound(benchmark::State& state) { Run(state, InterestMethod::Compound, false); }
void BM_SplitLoanCompound(benchmark::State& state) { Run(state, InterestMethod::Compound, true); }

BENCHMARK(BM_VariableLoanSimple)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VariableLoanCompound)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SplitLoanCompound)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

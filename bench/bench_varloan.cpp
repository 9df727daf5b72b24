// Calculate over a full variable loan table: 201 dated rows, simple, compound and split.
#include <benchmark/benchmark.h>

#include "loans/splitloan.h"
#include "loans/variableloan.h"
#include "shell/dates.h"

namespace {

using namespace kaltor;

// Monthly rows from 01/07/2010, the balance falling and the rate moving each month.
VariableLoanTable FullTable(bool split, const DateSettings& dates) {
    VariableLoanTable loan;
    CivilDate date{2010, 7, 1};
    for (int row = 0; row <= kVariableLoanRowLimit; ++row) {
        VariableLoanRow& r = loan.rows[static_cast<std::size_t>(row)];
        r.date = DayNumber(FormatDate(date, dates.longMask), dates);
        r.balance = 500000 - row * 2000.0;
        r.rate = 6 + (row % 24) * 0.125;
        if (split) r.balanceB = 300000 - row * 1000.0;
        date = AddMonths(date, 1);
    }
    return loan;
}

void Run(benchmark::State& state, InterestMethod method, bool split) {
    const DateSettings dates = DateSettingsFor('d');
    const LoanTableRules& rules = split ? SplitLoanTableRules() : VariableLoanTableRules();
    VariableLoanTable loan = FullTable(split, dates);
    loan.method = method;
    bool failed = false;
    for (auto _ : state) {
        // What the Calculate button does: the row count fixed from the table, then the calculation.
        const Outcome outcome = rules.Calculate(loan, dates);
        failed = failed || outcome.has_value();
        benchmark::DoNotOptimize(loan.totals.interest);
    }
    if (failed) state.SkipWithError("the table did not calculate");
    state.counters["rows"] = kVariableLoanRowLimit + 1;
}

void BM_VariableLoanSimple(benchmark::State& state) { Run(state, InterestMethod::Simple, false); }
void BM_VariableLoanCompound(benchmark::State& state) { Run(state, InterestMethod::Compound, false); }
void BM_SplitLoanCompound(benchmark::State& state) { Run(state, InterestMethod::Compound, true); }

BENCHMARK(BM_VariableLoanSimple)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VariableLoanCompound)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SplitLoanCompound)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

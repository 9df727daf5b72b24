// The loan solver over a grid of mixed cases, and the longest periodic loan report
// written to a text file the way the File button writes it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "benchsupport.h"
#include "calculators/reportcatalog.h"
#include "loans/loanreport.h"
#include "loans/loansolver.h"
#include "report/textreport.h"
#include "shell/session.h"

namespace {

using namespace kaltor;

struct GridCase {
    LoanCase loan;
    short unknown;
};

// 10,000 cases: every kind and unknown, amounts from 1,000 to 500,000, rates to 20 %,
// terms to 30 years at every frequency; the unknown field is blanked as a user leaves it.
std::vector<GridCase> SolverGrid() {
    const short frequencies[] = {1, 2, 4, 12, 24, 26, 52, 365};
    std::vector<GridCase> grid;
    for (int index = 0; index < 10000; ++index) {
        LoanCase loan;
        loan.loanKind = static_cast<short>(1 + index % 3);
        const auto unknown = static_cast<short>(1 + (index / 3) % 5);
        loan.paymentsPerYear = frequencies[(index / 15) % 8];
        loan.principal = 1000 + (index * 7919) % 499000;
        loan.annualRate = 0.5 + (index * 31 % 1950) / 100.0;
        loan.paymentCount = static_cast<short>(1 + (index * 13) % 360);
        if (loan.loanKind == kLeaseLoan) {
            loan.residual = static_cast<double>(static_cast<long>(loan.principal * 0.1));
            loan.advanceCount = static_cast<short>(index % 2);
        }
        const double i = loan.annualRate * 0.01 / loan.paymentsPerYear;
        loan.instalment = RequiredInstalment(loan.loanKind, loan.principal, i, loan.paymentCount, loan.residual,
                                             loan.advanceCount)
                              .value_or(0);
        switch (unknown) {
        case kUnknownPrincipal: loan.principal = 0; break;
        case kUnknownRate: loan.annualRate = 0; break;
        case kUnknownCount: loan.paymentCount = 0; break;
        case kUnknownInstalment: loan.instalment = 0; break;
        default: loan.residual = 0; break;
        }
        grid.push_back({loan, unknown});
    }
    return grid;
}

void BM_SolveGrid(benchmark::State& state) {
    const std::vector<GridCase> grid = SolverGrid();
    long evaluations = 0;
    long solved = 0;
    for (auto _ : state) {
        for (const GridCase& c : grid) {
            const LoanSolveResult result = SolveLoan(c.loan, c.loan.loanKind, c.unknown);
            evaluations += result.evaluations;
            solved += result.status == SolveStatus::Solved ? 1 : 0;
            benchmark::DoNotOptimize(result.loan.instalment);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(grid.size()));
    state.counters["evaluations/case"] =
        static_cast<double>(evaluations) / static_cast<double>(state.iterations() * static_cast<long>(grid.size()));
    state.counters["solved share"] =
        static_cast<double>(solved) / static_cast<double>(state.iterations() * static_cast<long>(grid.size()));
}
BENCHMARK(BM_SolveGrid)->Unit(benchmark::kMillisecond);

// 9999 weekly payments of a lease with GST spread over the payments (the widest layout).
void BM_Report9999ToTextFile(benchmark::State& state) {
    SessionState session;
    QuietPlatform platform;
    ReportModeTable table;
    InstallReportGenerators(table);
    session.sessionDate = "01/07/2024";
    session.resultsValid = true;
    session.report.reportMode = kLoanReportMode;
    session.contractKind = 1;
    LoanCase& loan = session.loan;
    loan.clientName = "Benchmark";
    loan.loanKind = kLeaseLoan;
    loan.principal = 2500000;
    loan.annualRate = 6.5;
    loan.paymentCount = 9999;
    loan.paymentsPerYear = 52;
    loan.residual = 100000;
    loan.advanceCount = 1;
    loan.gstOn = true;
    loan.gstMethod = 3;
    loan.firstYearPayments = 20;
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "kaltor_bench_loans.txt";

    std::uintmax_t bytes = 0;
    for (auto _ : state) {
        LoanSolver(session, platform, kLeaseLoan, kUnknownInstalment);
        ReportEngine engine(session, platform, ReportForMode(session, table));
        std::string error;
        if (!WriteReportTextFile(engine, path, &error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        bytes = std::filesystem::file_size(path);
    }
    std::filesystem::remove(path);
    state.SetBytesProcessed(state.iterations() * static_cast<long>(bytes));
    state.counters["file bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Report9999ToTextFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

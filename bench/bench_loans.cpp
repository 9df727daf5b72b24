// The loan solver over a grid of mixed cases, the instalment of 10,000 loans beside
// numpy-financial's vectorised pmt on the same loans, and the longest periodic loan
// report written to a text file the way the File button writes it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "benchsupport.h"
#include "export/xlsxreport.h"
#include "loans/loanreport.h"
#include "loans/loansolver.h"
#include "report/textreport.h"
#include "shell/session.h"

namespace {

using namespace kaltor;

struct GridCase {
    LoanCase loan;
};

// 10,000 cases: every kind and unknown, amounts from 1,000 to 500,000, rates to 20 %,
// terms to 30 years at every frequency; the unknown field is blanked as a user leaves it.
std::vector<GridCase> SolverGrid() {
    const short frequencies[] = {1, 2, 4, 12, 24, 26, 52, 365};
    std::vector<GridCase> grid;
    for (int index = 0; index < 10000; ++index) {
        LoanCase loan;
        loan.loanKind = static_cast<LoanKind>(1 + index % 3);
        loan.unknown = static_cast<UnknownItem>(1 + (index / 3) % 5);
        loan.paymentsPerYear = frequencies[(index / 15) % 8];
        loan.principal = 1000 + (index * 7919) % 499000;
        loan.annualRate = 0.5 + (index * 31 % 1950) / 100.0;
        loan.paymentCount = static_cast<short>(1 + (index * 13) % 360);
        loan.advanceCount = PaymentTiming::Arrears;
        if (loan.loanKind == LoanKind::Lease) {
            loan.residual = static_cast<double>(static_cast<long>(loan.principal * 0.1));
            loan.advanceCount = static_cast<PaymentTiming>(index % 2);
        }
        const double i = loan.annualRate * 0.01 / loan.paymentsPerYear;
        loan.instalment = RequiredInstalment(loan.loanKind, loan.principal, i, loan.paymentCount, loan.residual,
                                             AdvancePayments(loan))
                              .value_or(0);
        switch (loan.unknown) {
        case UnknownItem::Principal: loan.principal = 0; break;
        case UnknownItem::Rate: loan.annualRate = 0; break;
        case UnknownItem::Count: loan.paymentCount = 0; break;
        case UnknownItem::Instalment: loan.instalment = 0; break;
        case UnknownItem::Residual: loan.residual = 0; break;
        }
        grid.push_back({loan});
    }
    return grid;
}

void BM_SolveGrid(benchmark::State& state) {
    const std::vector<GridCase> grid = SolverGrid();
    long evaluations = 0;
    long solved = 0;
    for (auto _ : state) {
        for (const GridCase& c : grid) {
            const LoanSolveResult result = LoanSolver(c.loan);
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

// 10,000 loans whose instalment is the unknown: compound loans, and leases paid in
// arrears or in advance with a residual, at every frequency. Each is the annuity that
// numpy-financial's pmt works out (a lease in advance is when='begin', its residual fv).
std::vector<LoanCase> PaymentLoans() {
    const short frequencies[] = {1, 2, 4, 12, 24, 26, 52, 365};
    std::vector<LoanCase> loans;
    for (int index = 0; index < 10000; ++index) {
        LoanCase loan;
        loan.clientName = "Client " + std::to_string(index) +
                          " of the practice, with a name past the short-string size";
        loan.loanKind = index % 2 == 0 ? LoanKind::Compound : LoanKind::Lease;
        loan.unknown = UnknownItem::Instalment;
        loan.paymentsPerYear = frequencies[index % 8];
        loan.principal = 1000 + (index * 7919) % 499000;
        loan.annualRate = 0.5 + (index * 31 % 1950) / 100.0;
        loan.paymentCount = static_cast<short>(1 + (index * 13) % 360);
        loan.advanceCount = PaymentTiming::Arrears;
        if (loan.loanKind == LoanKind::Lease) {
            loan.residual = static_cast<double>(static_cast<long>(loan.principal * 0.1));
            loan.advanceCount = static_cast<PaymentTiming>(index / 2 % 2);
        }
        loans.push_back(loan);
    }
    return loans;
}

// Loans a second of numpy-financial's pmt over the same loans as arrays (best of 50
// calls, the arrays built beforehand); nothing when python3 has no numpy-financial.
std::optional<double> NumpyFinancialPerSecond(const std::vector<LoanCase>& loans) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    const std::filesystem::path data = folder / "kaltor-bench-pmt.csv";
    const std::filesystem::path script = folder / "kaltor-bench-pmt.py";
    {
        std::ofstream out(data);
        out.precision(17);
        for (const LoanCase& loan : loans) {
            out << loan.annualRate * 0.01 / loan.paymentsPerYear << ',' << loan.paymentCount << ',' << loan.principal
                << ',' << -loan.residual << ',' << AdvancePayments(loan) << '\n';
        }
        std::ofstream code(script);
        code << "import sys, time\n"
                "try:\n"
                "    import numpy as np, numpy_financial as npf\n"
                "except ImportError:\n"
                "    sys.exit(3)\n"
                "rate, nper, pv, fv, when = np.loadtxt(sys.argv[1], delimiter=',', ndmin=2).T\n"
                "best = float('inf')\n"
                "for _ in range(50):\n"
                "    start = time.process_time()\n"
                "    npf.pmt(rate, nper, -pv, fv, when)\n"
                "    best = min(best, time.process_time() - start)\n"
                "print(len(rate) / best if best > 0 else 0)\n";
    }
    const std::string command = "python3 " + script.string() + " " + data.string() + " 2>/dev/null";
    std::optional<double> perSecond;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char line[128] = {};
        const bool got = std::fgets(line, sizeof line, pipe) != nullptr;
        if (::pclose(pipe) == 0 && got) perSecond = std::strtod(line, nullptr);
    }
    std::filesystem::remove(data);
    std::filesystem::remove(script);
    return perSecond;
}

// The instalment of each loan as the calculators' Calculate solves it, in the case
// itself (the instalment is the unknown, so solving again finds the same).
void BM_SolvePayment(benchmark::State& state) {
    std::vector<LoanCase> loans = PaymentLoans();
    double total = 0;
    long solved = 0;
    for (auto _ : state) {
        for (LoanCase& loan : loans) {
            solved += SolveLoan(loan).status == SolveStatus::Solved ? 1 : 0;
            total += loan.instalment;
        }
    }
    benchmark::DoNotOptimize(total);
    const double cases = static_cast<double>(state.iterations()) * static_cast<double>(loans.size());
    state.SetItemsProcessed(static_cast<std::int64_t>(cases));
    state.counters["solved share"] = static_cast<double>(solved) / cases;
    static const std::optional<double> numpy = NumpyFinancialPerSecond(loans);
    if (numpy) {
        state.counters["numpy_financial/s"] = *numpy;
        // Our loans a second over theirs (a rate counter divides by the CPU time).
        state.counters["ours/numpy_financial"] = benchmark::Counter(cases / *numpy, benchmark::Counter::kIsRate);
    } else {
        static const bool told = (std::cerr << "numpy-financial is not installed for python3: only our own figure "
                                               "is shown\n",
                                  true);
        benchmark::DoNotOptimize(told);
    }
}
BENCHMARK(BM_SolvePayment)->Unit(benchmark::kMillisecond);

// 9999 weekly payments of a lease with GST spread over the payments (the widest layout).
void BM_Report9999ToTextFile(benchmark::State& state) {
    SessionState session;
    QuietPlatform platform;
    session.sessionDate = "01/07/2024";
    LoanCase loan;
    loan.contractKind = ContractKind::Lease;
    loan.clientName = "Benchmark";
    loan.loanKind = LoanKind::Lease;
    loan.principal = 2500000;
    loan.annualRate = 6.5;
    loan.paymentCount = 9999;
    loan.paymentsPerYear = 52;
    loan.residual = 100000;
    loan.advanceCount = PaymentTiming::Advance;
    loan.gstOn = true;
    loan.gstMethod = GstMethod::InterestSpread;
    loan.firstYearPayments = 20;
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "kaltor_bench_loans.txt";

    std::uintmax_t bytes = 0;
    for (auto _ : state) {
        const LoanSolveResult solved = LoanSolver(loan);
        ReportEngine engine(session, platform, LoanReportOf(solved.loan));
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

// The same schedule's table as an Excel workbook: the report run, the workbook made and
// written through its safe output. Under a second on the build machine.
void BM_Report9999ToXlsx(benchmark::State& state) {
    SessionState session;
    QuietPlatform platform;
    session.sessionDate = "01/07/2024";
    LoanCase loan;
    loan.contractKind = ContractKind::Lease;
    loan.clientName = "Benchmark";
    loan.loanKind = LoanKind::Lease;
    loan.principal = 2500000;
    loan.annualRate = 6.5;
    loan.paymentCount = 9999;
    loan.paymentsPerYear = 52;
    loan.residual = 100000;
    loan.advanceCount = PaymentTiming::Advance;
    loan.gstOn = true;
    loan.gstMethod = GstMethod::InterestSpread;
    loan.firstYearPayments = 20;
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "kaltor_bench_loans.xlsx";

    std::uintmax_t bytes = 0;
    for (auto _ : state) {
        const LoanSolveResult solved = LoanSolver(loan);
        ReportEngine engine(session, platform, LoanReportOf(solved.loan));
        std::string error;
        if (!WriteReportXlsxFile(engine, path, &error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        bytes = std::filesystem::file_size(path);
    }
    std::filesystem::remove(path);
    state.counters["file bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Report9999ToXlsx)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
